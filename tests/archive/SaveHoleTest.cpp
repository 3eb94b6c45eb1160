/*
 * Makes holes in saved files and checks that the load fills them with values a run can go on with,
 * turns to the backup, or refuses in words the player can read. The parameterised tests take the
 * player's member names from the record's own Visit, so a member added there gets its cases
 * without a change here. EditSave does the damage between SaveGame and LoadGame, and
 * ExpectALiveRunAtHome then plays on to show that the loaded run does not end at once. The last
 * tests fill a save with thousands of repeated or unknown entries and limit the log, the messages
 * and the next file.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <functional>
#include <string>
#include <vector>

#include "archive/SaveFixture.h"
#include "game/archive/PlayerSaveData.h"
#include "game/archive/SaveFields.h"
#include "game/archive/SaveMemberNames.h"
#include "game/archive/SkippedIds.h"

// A save with a member missing or null is mended or refused, never loaded as a dead run, and never
// becomes the backup; repeats and unknown ids in absurd numbers load quietly.
namespace {

using namespace savetest;

std::string Messages() { return game::Information::Instance()->GetAllMessages(); }
bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }
// Used to catch member names that slip into the player's text. In the default C locale the bytes
// of UTF-8 Chinese are not letters, and the unsigned char keeps them in the range that isalpha
// accepts.
bool HasLatin(const std::string& text) {
  return std::any_of(text.begin(), text.end(), [](unsigned char c) { return std::isalpha(c); });
}

// Collects the names a record's Visit lists.
struct MemberNames {
  std::vector<std::string> out;
  // The type is a template parameter because Visit hands over members of different types; the
  // value itself is not looked at.
  template <class T>
  void operator()(const char* key, T&) {
    out.push_back(key);
  }
};

// The members of the player's record, in file order.
std::vector<std::string> PlayerMembers() {
  // Visit needs an object to walk through, and a default one will do because only the names are
  // kept. No engine or run is needed, which matters since the cases are made before any SetUp.
  MemberNames names;
  game::PlayerSaveData record;
  game::PlayerSaveData::Visit(record, names);
  return names.out;
}

class SaveHoleTest : public SaveGameTest {
 protected:
  void TearDown() override {
    // Tests here count on starting without a backup: one left behind would be loaded where the
    // test expects the broken file to be mended.
    engine::Storage::Remove(GameSaveManager::BACKUP_FILE_NAME);
    SaveGameTest::TearDown();
  }
  // The saved file, changed by edit and written back.
  static void EditSave(const std::function<void(Json&)>& edit) {
    // The file has to exist and parse, so SaveGame comes first. The edited text goes straight to
    // Storage, so the manager does not take part and no backup is made from it.
    Json root = Json::parse(FileText());
    edit(root);
    ASSERT_TRUE(engine::Storage::WriteAtomic(GameSaveManager::SAVE_FILE_NAME, root.dump(2)));
  }
  // The loaded run on the home page for half a second of play (a fallen one would be on its way
  // to the end screen by then): it must still be there.
  static void ExpectALiveRunAtHome() {
    EXPECT_FALSE(game::running::HasFallen());
    engine::SceneManager::LoadScene("SampleScene");
    // 30 frames of a sixtieth of a second make the half second.
    for (int frame = 0; frame < 30; ++frame) engine::Engine::Frame(1.0f / 60);
    EXPECT_EQ(engine::SceneManager::ActiveSceneName(), "SampleScene") << Messages();
    EXPECT_GE(Player().playerhp, 1);
  }
};

// --- Every member of the player's record ---

struct HoleCase {
  std::string member;
  // Both forms are tried, because a key that is there with null takes another path through a JSON
  // reader than a key that is not there.
  bool null;  // held as null rather than left out
};

void PrintTo(const HoleCase& c, std::ostream* os) { *os << c.member << (c.null ? " null" : " missing"); }

class PlayerHoleTest : public SaveHoleTest, public ::testing::WithParamInterface<HoleCase> {
 protected:
  // GetParam is static, so the lambda can read the case without capturing the fixture.
  void MakeTheHole() {
    EditSave([](Json& j) {
      if (GetParam().null)
        j["playerData"][GetParam().member] = nullptr;
      else
        j["playerData"].erase(GetParam().member);
    });
  }
};

// Covers the path where nothing better can be loaded: the hole is filled, the log gives the
// member's path for the maintainer, and the player reads its name in words.
TEST_P(PlayerHoleTest, WithoutABackupIsMendedWithAWarningAndNeverBecomesTheBackup) {
  MakeRun();
  ASSERT_TRUE(Manager().SaveGame());
  // A first save has nothing to move aside. If a backup were there, the load below would take it
  // and no default would be filled in.
  ASSERT_FALSE(engine::Storage::Exists(GameSaveManager::BACKUP_FILE_NAME));
  MakeTheHole();
  const std::string path = "playerData." + GetParam().member;

  engine::LogCapture log;
  ASSERT_TRUE(Manager().LoadGame()) << Manager().LastMessage();
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "存档缺少成员，已补上默认值 " + path));
  EXPECT_TRUE(Has(Messages(), "存档中缺少" + game::SaveMemberNames::Of(path) + "，已按默认值补上。")) << Messages();
  // The raw member name belongs in the log only, so it must not turn up in the messages.
  EXPECT_FALSE(Has(Messages(), GetParam().member)) << Messages();
  ExpectALiveRunAtHome();

  // The mended file is no save the game wrote: the next save does not keep it as the backup.
  ASSERT_TRUE(Manager().SaveGame());
  // The save just made replaced the file with the hole. Had that file been moved to the backup,
  // the player's last resort would itself be a broken save.
  EXPECT_FALSE(engine::Storage::Exists(GameSaveManager::BACKUP_FILE_NAME));
}

// Here a complete older save exists, and it is preferred to mending the newer file. The price is
// the progress since that save: the name goes back from the second save's to the first one's.
TEST_P(PlayerHoleTest, WithAGoodBackupLoadsTheBackupWhichOutlivesANewGameAndASave) {
  MakeRun("备份里的");
  ASSERT_TRUE(Manager().SaveGame());
  const std::string good = FileText();
  Player().playername = "最新的";
  ASSERT_TRUE(Manager().SaveGame());
  // Makes sure the backup is the first save before the main file is spoiled, so the name found
  // after the load tells which of the two was read.
  ASSERT_EQ(FileText(GameSaveManager::BACKUP_FILE_NAME), good);
  MakeTheHole();

  ASSERT_TRUE(Manager().LoadGame()) << Manager().LastMessage();
  EXPECT_EQ(Player().playername, "备份里的");
  EXPECT_TRUE(Has(Messages(), "存档已损坏，无法读取（存档中缺少" +
                                  game::SaveMemberNames::Of("playerData." + GetParam().member) +
                                  "），已读取备份存档（上一次的存档）。"))
      << Messages();
  EXPECT_FALSE(game::running::HasFallen());

  // A new game and a save over the broken file: the good backup is still there.
  Manager().ClearAllPersistentObjects();
  // The run was torn down just above, so MakeRun builds on new objects. The save that follows
  // meets the broken file on disk and has to leave the backup alone.
  MakeRun("新游戏");
  ASSERT_TRUE(Manager().SaveGame());
  EXPECT_EQ(FileText(GameSaveManager::BACKUP_FILE_NAME), good);
}

std::vector<HoleCase> HoleCases() {
  std::vector<HoleCase> cases;
  // Two cases a member, first missing and then null.
  for (const std::string& member : PlayerMembers())
    for (bool null : {false, true}) cases.push_back({member, null});
  return cases;
}

INSTANTIATE_TEST_SUITE_P(EveryMember, PlayerHoleTest, ::testing::ValuesIn(HoleCases()),
                         [](const ::testing::TestParamInfo<HoleCase>& info) {
                           // GoogleTest wants unique names of letters, digits and underscores. The
                           // ending keeps the two cases of a member apart, as in playerhpMissing
                           // and playerhpNull.
                           return info.param.member + (info.param.null ? "Null" : "Missing");
                         });

// Erases many members at once, so that defaults which depend on each other are worked out
// together. Level, maximum health and vit stay in the file, and the health, maximum vit and
// experience limit have to follow from them rather than from a new player's values.
TEST_F(SaveHoleTest, MissingMembersOfThePlayerTakeDefaultsThatPlay) {
  MakeRun();
  Player().playerlevel = 3;
  Player().playermaxhp = 200;
  Player().playervit = 40;
  ASSERT_TRUE(Manager().SaveGame());
  EditSave([](Json& j) {
    for (const char* member :
         {"playername", "playerrace", "playerhp", "playeratk", "playerdef", "playerspd", "playermaxvit", "playersan",
          "playermaxsan", "playermaxexp", "playercri", "playerdmg", "isSlimeGod", "exploreCostMultiplier"})
      j["playerData"].erase(member);
  });
  ASSERT_TRUE(Manager().LoadGame()) << Manager().LastMessage();
  const game::playerattributes& p = Player();
  EXPECT_EQ(p.playername, "无");
  EXPECT_EQ(p.playerrace, "哥布林");
  EXPECT_FALSE(p.isSlimeGod);
  EXPECT_EQ(p.playerhp, 200);  // full health of the saved maximum
  EXPECT_EQ(p.playeratk, 10);
  EXPECT_EQ(p.playerdef, 10);
  EXPECT_EQ(p.playerspd, 10);
  EXPECT_EQ(p.playermaxvit, 40);  // the maximum of a missing one is the current value
  EXPECT_EQ(p.playervit, 40);
  EXPECT_EQ(p.playermaxsan, 100);  // both missing: the goblin's
  EXPECT_EQ(p.playersan, 100);
  // The limit grows by a fifth with each level: 100 at level 1, 100 x 1.2 = 120 at level 2, 120 x
  // 1.2 = 144 at level 3.
  EXPECT_EQ(p.playermaxexp, 144);  // what level 3 asks for: 100, 120, 144
  EXPECT_FLOAT_EQ(p.playercri, 0.1f);
  EXPECT_FLOAT_EQ(p.playerdmg, 1.5f);
  EXPECT_FLOAT_EQ(p.exploreCostMultiplier, 1.0f);
  // With this many gaps the line names three members and gives the total, here the 14 erased
  // above, so it stays short however many are missing.
  EXPECT_TRUE(Has(Messages(), "存档中缺少角色名字、角色种族、角色升级所需经验等 14 项，已按默认值补上。"))
      << Messages();
}

// --- The other records ---

struct OtherHoleCase {
  const char* name;
  // Makes the hole in the parsed save. The member has to be one the loader can mend, since the
  // test expects the load to succeed.
  std::function<void(Json&)> edit;
  const char* said;  // the member as the player reads it
  // Looks at the mended value in the loaded run.
  std::function<void()> check;
};

void PrintTo(const OtherHoleCase& c, std::ostream* os) { *os << c.name; }

class OtherHoleTest : public SaveHoleTest, public ::testing::WithParamInterface<OtherHoleCase> {};

TEST_P(OtherHoleTest, IsMendedWithAWarning) {
  MakeRun();
  ASSERT_TRUE(Manager().SaveGame());
  EditSave(GetParam().edit);
  ASSERT_TRUE(Manager().LoadGame()) << Manager().LastMessage();
  EXPECT_TRUE(Has(Messages(), std::string("存档中缺少") + GetParam().said + "，已按默认值补上。")) << Messages();
  // Runs straight after the load, before the next step changes the scene and lets time pass.
  GetParam().check();
  ExpectALiveRunAtHome();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OtherHoleTest,
    ::testing::Values(
        OtherHoleCase{"ClockHour", [](Json& j) { j["timeData"].erase("Hour"); }, "时刻",
                      [] { EXPECT_EQ(game::sceneont::Instance()->Hour, 9); }},
        // A sub-area without its region would be nowhere: both are the start's.
        OtherHoleCase{"ClockSubArea", [](Json& j) { j["timeData"]["Environment"] = nullptr; }, "所在区域",
                      [] {
                        // The saved sub-area belongs to some region, and filling in only one of
                        // the pair could give a place that does not exist, so both are looked at.
                        EXPECT_EQ(game::sceneont::Instance()->Location, "维瑟瑞亚中部");
                        EXPECT_EQ(game::sceneont::Instance()->Environment, "溪谷密林");
                      }},
        OtherHoleCase{"ItemQuantity", [](Json& j) { j["inventoryItems"][0].erase("quantity"); }, "背包物品的数量",
                      [] { EXPECT_EQ(game::ItemStorage::Instance()->GetItemCount(90003), 1); }},
        OtherHoleCase{"ItemId", [](Json& j) { j["inventoryItems"][0]["itemId"] = nullptr; }, "背包物品的编号",
                      [] {
                        // Without an id nobody can tell what the row was, so that row is lost,
                        // while the other row still gives its 2 pieces.
                        EXPECT_FALSE(game::ItemStorage::Instance()->HasItem(90003));
                        EXPECT_EQ(game::ItemStorage::Instance()->GetItemCount(90001), 2);
                      }},
        OtherHoleCase{"PassiveNameAndEffect",
                      [](Json& j) {
                        // The entry is the second passive, 50003. Both members can be worked out
                        // again from its id, so the check compares them with the table row and not
                        // with fixed text.
                        j["passivesData"][1].erase("passiveName");
                        j["passivesData"][1]["currentEffect"] = nullptr;
                      },
                      "被动名称、被动效果",
                      [] {
                        ASSERT_FALSE(game::PassiveManager::Instance()->PlayerPassives.empty());
                        const auto& passive = game::PassiveManager::Instance()->PlayerPassives.back();
                        const auto* row = game::PassiveManager::Instance()->GetPassiveConfig(passive.PassiveID);
                        ASSERT_TRUE(row);
                        EXPECT_EQ(passive.PassiveName, row->PassiveName);
                        // The effect text is made from the row and the level, and this passive is
                        // at level 1.
                        EXPECT_EQ(passive.CurrentEffect, game::PlayerPassiveData::CalculateEffectText(row, 1));
                      }},
        OtherHoleCase{"SkillLists",
                      [](Json& j) {
                        // Two holes in one record give one line that names both. It puts the skill
                        // points first, whatever the order of the edits.
                        j["skillData"].erase("equippedSkillIDs");
                        j["skillData"].erase("skillPoints");
                      },
                      "技能点、携带的技能",
                      [] {
                        EXPECT_EQ(game::SkillManager::Instance()->SkillPoints, 0);
                        // With the carried list gone the run must still have a skill to fight
                        // with, so an empty list would be wrong here even though no list was
                        // saved.
                        ASSERT_FALSE(game::SkillManager::Instance()->EquippedSkills.empty());
                      }},
        OtherHoleCase{"WornTitle", [](Json& j) { j["titleData"].erase("equippedTitleID"); }, "佩戴的称号",
                      [] { EXPECT_TRUE(game::TitleManager::Instance()->GetEquippedTitle()); }}),
    [](const ::testing::TestParamInfo<OtherHoleCase>& info) { return std::string(info.param.name); });

// --- What the player reads of a refused save ---

TEST_F(SaveHoleTest, ARefusalNamesTheMemberInWordsAndLogsItsPath) {
  // One way to spoil a save, with the two texts it has to give: one for the player, in words, and
  // one for the log, with the path and the index.
  struct Case {
    std::function<void(Json&)> edit;
    const char* said;
    const char* logged;
  };
  // These faults are not holes that a default can fill: a value of the wrong type, a whole record
  // gone, or a list or root of the wrong shape. With no backup the load has to refuse each of
  // them.
  const Case cases[] = {
      {[](Json& j) { j["playerData"]["playerhp"] = "many"; }, "存档中的角色生命值类型不对",
       "playerData.playerhp 的类型不对"},
      {[](Json& j) { j.erase("skillData"); }, "存档中缺少技能数据", "缺少 skillData"},
      {[](Json& j) { j["inventoryItems"][1]["quantity"] = 1.5; }, "存档中的背包物品的数量类型不对",
       "inventoryItems[1].quantity 的类型不对"},
      {[](Json& j) { j["passivesData"] = Json::object(); }, "存档中的被动数据格式不对", "passivesData 不是数组"},
      {[](Json& j) { j["timeData"]["Hour"] = true; }, "存档中的时刻类型不对", "timeData.Hour 的类型不对"},
      {[](Json& j) { j = Json::array(); }, "文件内容残缺或不是存档", "根不是对象"},
  };
  MakeRun();
  // Saves only once, so there is no backup that a refused load could turn to.
  ASSERT_TRUE(Manager().SaveGame());
  const std::string good = FileText();
  for (const Case& c : cases) {
    // Each round starts from the good text again; otherwise the faults would pile up and the first
    // one found would hide the others.
    ASSERT_TRUE(engine::Storage::WriteAtomic(GameSaveManager::SAVE_FILE_NAME, good));
    EditSave(c.edit);
    engine::LogCapture log;
    EXPECT_FALSE(Manager().LoadGame());
    EXPECT_EQ(Manager().LastMessage(), std::string("存档已损坏，无法读取（") + c.said + "）。当前进度未改变。");
    // The exact comparison above covers the text of today's cases; this one states the rule behind
    // it, that no member name or path reaches the player.
    EXPECT_FALSE(HasLatin(Manager().LastMessage())) << Manager().LastMessage();
    EXPECT_TRUE(log.Contains(LogLevel::Error, std::string("存档解析失败！") + c.logged)) << c.logged;
  }
  // EditSave parses the file and writes valid JSON, so a text that breaks off in the middle has to
  // be written directly.
  ASSERT_TRUE(engine::Storage::WriteAtomic(GameSaveManager::SAVE_FILE_NAME, "{\"playerData\": {"));
  EXPECT_FALSE(Manager().LoadGame());
  EXPECT_EQ(Manager().LastMessage(), "存档已损坏，无法读取（文件内容残缺或不是存档）。当前进度未改变。");
}

// --- Always a way to attack ---

TEST_F(SaveHoleTest, ASaveWithNothingCarriedCarriesAnOwnedSkillThatAttacks) {
  struct Case {
    // The ids put into the file for the carried and the other owned skills, in that order.
    std::vector<int> equipped, unequipped;
    const char* carried;
  };
  // 飘影 (10009) deals no damage; 火域 (10003) does.
  const Case cases[] = {{{}, {10009, 10003}, "火域"}, {{}, {10009}, "撞击"}, {{424242}, {424243}, "撞击"}};
  // The three cases go from choosing to giving. With 10009 and 10003 owned, the second is carried
  // because it does damage, though it is listed later. With only 10009, or with unknown ids alone,
  // no owned skill can attack and 撞击 is given.
  MakeRun();
  ASSERT_TRUE(Manager().SaveGame());
  const std::string good = FileText();
  for (const Case& c : cases) {
    ASSERT_TRUE(engine::Storage::WriteAtomic(GameSaveManager::SAVE_FILE_NAME, good));
    EditSave([&](Json& j) {
      j["skillData"]["equippedSkillIDs"] = c.equipped;
      j["skillData"]["unEquippedSkillIDs"] = c.unequipped;
    });
    ASSERT_TRUE(Manager().LoadGame()) << Manager().LastMessage();
    const game::SkillManager& skills = *game::SkillManager::Instance();
    // One skill is enough to be able to fight; the other owned ones are not to be carried along
    // with it.
    ASSERT_EQ(skills.EquippedSkills.size(), 1u) << c.carried;
    EXPECT_EQ(skills.EquippedSkills.front()->SkillName, c.carried);
    EXPECT_TRUE(Has(Messages(), std::string("存档中没有携带的技能，已携带「") + c.carried + "」。")) << Messages();
  }
}

// --- The round trip keeps every member ---

// Every member of the record as the file writes it.
template <class R>
nlohmann::ordered_json Members(const R& record) {
  // The writer keeps the members in the order Visit names them and in the form the file uses, so a
  // comparison sees what would be saved and not the C++ value.
  game::SaveFields::Writer writer;
  R::Visit(record, writer);
  return writer.out;
}

// The members whose values are the same in both.
std::vector<std::string> SameMembers(const nlohmann::ordered_json& a, const nlohmann::ordered_json& b) {
  // A key that is only in one of the two is passed over, so this finds equal values and does not
  // report missing members.
  std::vector<std::string> same;
  for (auto it = a.begin(); it != a.end(); ++it)
    if (b.contains(it.key()) && b[it.key()] == it.value()) same.push_back(it.key());
  return same;
}

// A member that is written but never read back goes unnoticed while it holds its default. So the
// test first moves the saved members off their defaults, proves that it did, and only then
// compares the run before and after a load.
TEST_F(SaveHoleTest, EverySavedMemberComesBackFromAValueThatIsNotItsDefault) {
  MakeRun();
  game::playerattributes& p = Player();
  p.playerrace = "史莱姆神";
  p.playerlevel = 7;
  p.playerexp = 11;
  p.playermaxexp = 250;
  p.playermaxhp = 480;
  p.playeratk = 21;
  p.playerdef = 13;
  p.playerspd = 17;
  p.playermaxvit = 90;
  p.playervit = 40;
  p.playermaxmny = 91;
  p.playermny = 41;
  p.playercri = 0.25f;
  p.playerdmg = 2.5f;
  p.playermaxres = 92;
  p.playerres = 42;
  p.playermaxsan = 93;
  p.playersan = 43;
  p.sameOriginFusionValue = 37.5f;
  p.isSlimeGod = true;
  p.hasSplitUsed = true;
  p.exploreCostMultiplier = 0.75f;
  p.gatherCostReduceDurationMinutes = 120;
  p.TotalMnyConsumed = 9;
  game::PassiveManager::Instance()->AddPlayerPassive(50022);
  ASSERT_EQ(game::PassiveManager::Instance()->PlayerPassives.size(), 3u);
  // A third passive is added because its MercyRemaining can be given a value. The reference points
  // into the list, so no passive may be added while it is in use.
  game::PlayerPassiveData& mercy = game::PassiveManager::Instance()->PlayerPassives.back();
  mercy.CurrentLevel = 2;
  mercy.CurrentProficiency = 3;
  mercy.MaxProficiency = 40;
  mercy.MercyRemaining = 2;
  game::sceneont& clock = *game::sceneont::Instance();
  clock.Year = 731;
  clock.SeasonDay = 11;
  clock.Season = "秋";
  clock.Weather = "小雨";
  clock.SunMoon = "阴";
  clock.Visibility = 60;
  clock.Location = "维瑟瑞亚北部";
  clock.Environment = "北境松林";  // a place is always a sub-area of its region

  game::PlayerSaveData saved, fresh;
  saved.FillFromPlayer(p);
  fresh.FillFromPlayer(game::playerattributes());
  // The result has to be empty. A member added to the record but not set above appears here by
  // name, which tells the maintainer what this test still needs.
  EXPECT_EQ(SameMembers(Members(saved), Members(fresh)), std::vector<std::string>{});
  const auto savedMercy = Members(game::PlayerPassiveSaveData(mercy));
  // The same proof for a passive's record, held against a default one.
  EXPECT_EQ(SameMembers(savedMercy, Members(game::PlayerPassiveSaveData())), std::vector<std::string>{});
  const std::string before = Capture();

  ASSERT_TRUE(Manager().SaveGame());
  // Removes the run that still holds the values, so after the load they can have come only from
  // the file.
  Manager().ClearAllPersistentObjects();  // a new game in between
  // The clock has no default record to compare with here, so the new run's clock serves as one.
  // For example the year is 730 there against 731 in the save, and the day 10 against 11.
  const Json startClock = Json::parse(Capture())["timeData"];
  for (auto it = startClock.begin(); it != startClock.end(); ++it)
    EXPECT_NE(Json::parse(before)["timeData"][it.key()], it.value()) << it.key();
  ASSERT_TRUE(Manager().LoadGame()) << Manager().LastMessage();
  EXPECT_EQ(Capture(), testsupport::AfterLoad(before));
}

// --- Absurd sizes ---

TEST_F(SaveHoleTest, RepeatsAreMergedWithOneWarningEach) {
  MakeRun();
  ASSERT_TRUE(Manager().SaveGame());
  EditSave([](Json& j) {
    // A copy, not a reference: the pushes below let the array grow, which can move its elements,
    // and the copy is also changed to level 3 later.
    Json passive = j["passivesData"][0];
    Json& passives = j["passivesData"];
    for (int i = 0; i < 3000; ++i) passives.push_back(passive);
    passive["currentLevel"] = 3;
    // With this entry there are 3001 repeats of the first passive. Since it comes last, a merge
    // that kept the first copy would stay at level 1 and fail the check below.
    passives.push_back(passive);  // the best copy is kept
    Json& talents = j["playerData"]["talentIDs"];
    for (int i = 0; i < 3000; ++i) talents.push_back(40002);
    // This skill is already in the carried list, so the repeats also cross from one list to the
    // other.
    for (int i = 0; i < 3000; ++i) j["skillData"]["unEquippedSkillIDs"].push_back(10003);
    for (int i = 0; i < 3000; ++i) j["titleData"]["unlockedTitleIDs"].push_back(2);
    for (int i = 0; i < 3000; ++i) j["inventoryItems"].push_back({{"itemId", 90001}, {"quantity", 1}});
  });
  engine::LogCapture log;
  ASSERT_TRUE(Manager().LoadGame()) << Manager().LastMessage();
  const auto& passives = game::PassiveManager::Instance()->PlayerPassives;
  ASSERT_EQ(passives.size(), 2u);
  EXPECT_EQ(passives.front().CurrentLevel, 3);
  EXPECT_EQ(Player().playerTalents.size(), 2u);
  const game::SkillManager& skills = *game::SkillManager::Instance();
  // Both lists together hold the three skills of MakeRun, so 10003 is owned once and not once in
  // each list.
  EXPECT_EQ(skills.EquippedSkills.size() + skills.UnEquippedSkills.size(), 3u);
  EXPECT_EQ(game::TitleManager::Instance()->GetUnlockedTitleIDs(), (std::vector<int>{1, 2}));
  // The 99 places are shared by all items. The 5 pieces of 90003 come first and leave 94 for
  // 90001, though the file asks for 2 + 3000 of them.
  EXPECT_EQ(game::ItemStorage::Instance()->GetItemCount(90001), 99 - 5);  // the rest did not fit
  for (const char* line : {"存档中有 3001 个重复的被动，已合并", "存档中有 3000 个重复的天赋，已合并",
                           "存档中有 3000 个重复的技能，已合并", "存档中有 3000 个重复的称号，已合并",
                           "存档中有 3000 个重复的物品行，已合并"})
    EXPECT_TRUE(log.Contains(LogLevel::Warning, line)) << line;
  // Leaves room for a few other warnings, but fails if repeats are reported one by one.
  EXPECT_LT(log.Count(LogLevel::Warning), 20u);
}

TEST_F(SaveHoleTest, UnknownIdsAndAHugeLogLoadQuietlyAndTheNextSaveIsSmall) {
  MakeRun();
  ASSERT_TRUE(Manager().SaveGame());
  EditSave([](Json& j) {
    // The ids count up, so they are all different and cannot be merged as repeats; the load has to
    // deal with 2000 unknown ones in each list.
    for (int i = 0; i < 2000; ++i) j["inventoryItems"].push_back({{"itemId", 7000000 + i}, {"quantity", 1}});
    for (int i = 0; i < 2000; ++i) j["playerData"]["talentIDs"].push_back(8000000 + i);
    for (int i = 0; i < 2000; ++i) j["skillData"]["unEquippedSkillIDs"].push_back(9000000 + i);
    // These keys are not ids at all. They get a warning of their own and are not part of the total
    // that the player reads.
    for (int i = 0; i < 2000; ++i) j["skillData"]["skillLevels"]["技能" + std::to_string(i)] = 1;
    // One line of 2 MiB between two short ones, so the log has to be held down by the length of a
    // line and not only by the number of lines.
    j["informationMessages"] = "前\n" + std::string(2u << 20, 'x') + "\n后";
  });
  engine::LogCapture log;
  ASSERT_TRUE(Manager().LoadGame()) << Manager().LastMessage();
  size_t catalogueReads = 0, longest = 0;
  for (const engine::LogEntry& entry : log.entries()) {
    // Starting the restore sets the count back to zero, so reads of the catalogue made earlier in
    // the load do not matter.
    if (Has(entry.message, "开始恢复物品")) catalogueReads = 0;  // from the restore on
    if (Has(entry.message, "物品数据缓存加载完成")) ++catalogueReads;
    // Info lines are left out, so the length limit applies to warnings and anything graver.
    if (entry.level != LogLevel::Info) longest = std::max(longest, entry.message.size());
  }
  EXPECT_EQ(catalogueReads, 1u);  // read again once for all the unknown ids
  // Each of the three kinds may list kListed ids and add one line for the rest; the 5 leaves room
  // for other warnings.
  EXPECT_LT(log.Count(LogLevel::Warning), 3u * (game::SkippedIds::kListed + 1) + 5);
  EXPECT_LT(longest, 1000u);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "存档的技能等级中有 2000 项不属于任何技能，已跳过。"));
  // Of the 2000 ids of a kind 10 are listed by number, which leaves 1990 for the closing line.
  for (const char* what : {"物品ID", "天赋ID", "技能ID"})
    EXPECT_TRUE(log.Contains(LogLevel::Warning, std::string("另有 1990 个") + what)) << what;
  // Three lists with 2000 unknown ids each make 6000. Only the start of the log is printed on
  // failure, because the log may be very long.
  EXPECT_TRUE(Has(Messages(), "存档中有 6000 项内容已不存在，已跳过。")) << Messages().substr(0, 200);
  for (size_t start = 0, end; start < Messages().size(); start = end + 1) {
    // find gives npos on the last line, and min turns that into the end of the text, so the line
    // is measured and the loop then stops. The limit is counted in characters and the length in
    // bytes; a Chinese character takes three bytes in UTF-8.
    end = std::min(Messages().find('\n', start), Messages().size());
    EXPECT_LE(end - start, 3 * game::Information::MAX_LINE_CHARACTERS) << "a line of " << end - start << " bytes";
  }
  ASSERT_TRUE(Manager().SaveGame());
  // Neither the unknown ids nor the cut part of the log may come back with the next save, or the
  // file would stay huge for good.
  EXPECT_LT(FileText().size(), 50000u);
}

}  // namespace
