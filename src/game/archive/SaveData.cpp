#include "game/archive/SaveData.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "engine/Log.h"
#include "engine/Math.h"
#include "game/archive/SaveFields.h"
#include "game/archive/SaveMemberNames.h"
#include "game/archive/SaveRanges.h"
#include "game/archive/SkippedIds.h"
#include "game/backpack/ItemStorage.h"
#include "game/core/Information.h"
#include "game/core/running.h"
#include "game/core/sceneont.h"
#include "game/evolution/EvolutionManager.h"
#include "game/map/WorldMap.h"
#include "game/passive/PassiveManager.h"
#include "game/personal/TitleManager.h"
#include "game/skill/SkillManager.h"

namespace game {
namespace {

using engine::json::Json;
using OrderedJson = SaveFields::OrderedJson;

template <class Self, class V>
void VisitTime(Self& s, V& v) {
  v("Year", s.Year);
  v("SeasonDay", s.SeasonDay);
  v("Season", s.Season);
  v("Hour", s.Hour);
  v("Min", s.Min);
  v("Weather", s.Weather);
  v("SunMoon", s.SunMoon);
  v("Visibility", s.Visibility);
  v("Location", s.Location);
  v("Environment", s.Environment);
}

template <class R>
OrderedJson Write(const R& record) {
  SaveFields::Writer writer;
  R::Visit(record, writer);
  return std::move(writer.out);
}

// The state of one Parse: where the first failure is told (the player's words and the log's),
// and the members found missing.
struct ParseContext {
  std::string& error;
  std::string* detail;
  SaveNotes& holes;

  // Refuses the file: "存档中的<member><problem>" for the player, "<path><logText>" for the log.
  bool Refuse(const std::string& path, const char* problem, const char* logText) {
    error = "存档中的" + SaveMemberNames::Of(path) + problem;
    if (detail) *detail = path + logText;
    return false;
  }
};

std::string EntryPath(std::string_view record, long index) {
  std::string path(record);
  if (index >= 0) path += "[" + std::to_string(index) + "]";
  return path;
}

// Reads one record; the paths of its missing members go into entryHoles.
template <class R>
bool ReadRecord(const Json& json, std::string_view record, long index, R& out, ParseContext& context,
                std::vector<std::string>& entryHoles) {
  if (!json.is_object()) return context.Refuse(EntryPath(record, index), "格式不对", " 不是对象");
  std::string bad;
  SaveFields::Reader reader(json, record, index, bad, &entryHoles);
  R::Visit(out, reader);
  if (!bad.empty()) return context.Refuse(bad, "类型不对", " 的类型不对");
  return true;
}

// Reads a record whose missing members all keep their defaults.
template <class R>
bool ReadWholeRecord(const Json& json, std::string_view record, R& out, ParseContext& context) {
  std::vector<std::string> entryHoles;
  if (!ReadRecord(json, record, -1, out, context, entryHoles)) return false;
  for (std::string& hole : entryHoles) context.holes.Add(std::move(hole));
  return true;
}

// Reads an array of records; mend(record, member) gives a missing member its default.
template <class R, class Mend>
bool ReadArray(const Json& json, std::string_view name, std::vector<R>& out, ParseContext& context, Mend mend) {
  if (!json.is_array()) return context.Refuse(std::string(name), "格式不对", " 不是数组");
  out.clear();
  out.reserve(json.size());
  std::vector<std::string> entryHoles;
  for (size_t i = 0; i < json.size(); ++i) {
    R record;
    entryHoles.clear();
    if (!ReadRecord(json[i], name, static_cast<long>(i), record, context, entryHoles)) return false;
    for (std::string& hole : entryHoles) {
      mend(record, std::string_view(hole).substr(hole.rfind('.') + 1));
      context.holes.Add(std::move(hole));
    }
    out.push_back(std::move(record));
  }
  return true;
}

// A member of the root: null when absent or null.
const Json* Member(const Json& root, const char* key) {
  const Json* member = engine::json::Field(root, key);
  return member && !member->is_null() ? member : nullptr;
}

bool ReadSkills(const Json& json, SkillSaveData& out, ParseContext& context, std::vector<std::string>& warnings) {
  if (!ReadWholeRecord(json, "skillData", out, context)) return false;
  const Json* levels = engine::json::Field(json, "skillLevels");
  if (!levels || levels->is_null()) {
    // Every skill keeps its table row's level.
    context.holes.Add("skillData.skillLevels");
    return true;
  }
  if (!levels->is_object()) return context.Refuse("skillData.skillLevels", "格式不对", " 不是对象");
  size_t badKeys = 0;
  for (auto it = levels->begin(); it != levels->end(); ++it) {
    const std::string& key = it.key();
    int level = 0;
    if (!engine::json::Read(&it.value(), level))
      return context.Refuse("skillData.skillLevels." + key.substr(0, 40), "类型不对", " 的类型不对");
    char* end = nullptr;
    errno = 0;
    long id = std::strtol(key.c_str(), &end, 10);
    if (key.empty() || *end != '\0' || errno != 0 || id < INT_MIN || id > INT_MAX) {
      ++badKeys;
      continue;
    }
    out.skillLevels[static_cast<int>(id)] = level;
  }
  if (badKeys > 0) warnings.push_back("存档的技能等级中有 " + std::to_string(badKeys) + " 项不属于任何技能，已跳过。");
  return true;
}

// The experience the next level asks for at a level, as the level-ups of play raise it from 100.
int MaxExpAtLevel(int level) {
  int maxExp = 100;
  for (int at = 1; at < level && maxExp < INT_MAX; ++at)
    maxExp = std::max(engine::RoundToInt(static_cast<float>(maxExp) * 1.2f), 1);
  return maxExp;
}

// Keeps the first of each repeated value, in order; returns how many were dropped.
size_t DropRepeats(std::vector<int>& ids, std::unordered_set<int>& seen) {
  const size_t before = ids.size();
  std::erase_if(ids, [&](int id) { return !seen.insert(id).second; });
  return before - ids.size();
}

// Appends copies of the skill table rows of these ids, with their saved levels held to the row's
// highest level.
int RestoreSkillList(SkillManager& skills, const std::vector<int>& ids, const std::map<int, int>& levels,
                     std::vector<std::shared_ptr<SkillData>>& list, SaveRanges& ranges, SkippedIds& unknown) {
  int skipped = 0;
  for (int id : ids) {
    // The skill page's stand-in is not content an older save could have lost.
    if (id == SkillManager::PlaceholderSkillId) continue;
    const SkillData* row = skills.GetSkillById(id);
    if (!row) {
      unknown.Add(id);
      ++skipped;
      continue;
    }
    auto copy = std::make_shared<SkillData>(*row);
    if (auto level = levels.find(id); level != levels.end()) {
      copy->Level = level->second;
      ranges.Level(copy->Level, copy->LevelMax, "skillData.skillLevels." + std::to_string(id));
    }
    list.push_back(std::move(copy));
  }
  return skipped;
}

bool Attacks(const SkillData& skill) {
  return SkillData::GetArrayValue(skill.SkillDamage, skill.LevelIndex(), 0.0f) > 0;
}

// A battle needs a way to attack: with nothing carried, the first owned skill that deals damage is
// carried, and without one the starter skill. Returns the line for the player, or nothing.
std::optional<std::string> CarrySomethingThatAttacks(SkillManager& skills) {
  if (!skills.EquippedSkills.empty()) return std::nullopt;
  auto& owned = skills.UnEquippedSkills;
  auto attacker = std::find_if(owned.begin(), owned.end(), [](const auto& skill) { return skill && Attacks(*skill); });
  if (attacker != owned.end()) {
    skills.EquippedSkills.push_back(*attacker);
    owned.erase(attacker);
  } else {
    const SkillData* starter = skills.GetStarterSkill();
    if (!starter) {
      engine::Log::Error("存档中没有携带的技能，技能表中也没有初始技能「撞击」");
      return std::nullopt;
    }
    skills.EquippedSkills.push_back(std::make_shared<SkillData>(*starter));
  }
  const std::string& name = skills.EquippedSkills.front()->SkillName;
  engine::Log::Warning("存档中没有携带的技能，已携带：" + name);
  return "存档中没有携带的技能，已携带「" + name + "」。";
}

// The clock's missing members take the fresh clock's values; a place is only whole with both its
// region and its sub-area, so when either is missing both are the fresh clock's.
TimeSaveData MendClock(TimeSaveData saved, const TimeSaveData& fresh, const std::vector<std::string>& holes) {
  auto lacks = [&](std::string_view member) { return std::find(holes.begin(), holes.end(), member) != holes.end(); };
  if (lacks("Year")) saved.Year = fresh.Year;
  if (lacks("SeasonDay")) saved.SeasonDay = fresh.SeasonDay;
  if (lacks("Season")) saved.Season = fresh.Season;
  if (lacks("Hour")) saved.Hour = fresh.Hour;
  if (lacks("Min")) saved.Min = fresh.Min;
  if (lacks("Weather")) saved.Weather = fresh.Weather;
  if (lacks("SunMoon")) saved.SunMoon = fresh.SunMoon;
  if (lacks("Visibility")) saved.Visibility = fresh.Visibility;
  if (lacks("Location") || lacks("Environment")) {
    saved.Location = fresh.Location;
    saved.Environment = fresh.Environment;
  }
  return saved;
}

// What a passive record lacks (a hand-edited file) comes from its table row at its level.
void FillFromTable(PlayerPassiveData& passive, const PassiveConfigData& row) {
  if (passive.PassiveName.empty()) passive.PassiveName = row.PassiveName;
  if (passive.CurrentEffect.empty())
    passive.CurrentEffect = PlayerPassiveData::CalculateEffectText(&row, passive.CurrentLevel);
  const size_t at = static_cast<size_t>(passive.CurrentLevel - 1);
  if (passive.MaxProficiency == 0 && at < row.ProficiencyMax.size()) passive.MaxProficiency = row.ProficiencyMax[at];
}

// The races a player can be: those a character is rolled as, those it evolves into, and the slime
// god. Nothing when one of their tables does not read: then no race is taken for unknown.
std::optional<std::unordered_set<std::string>> KnownRaces() {
  const std::vector<playerattributes::PlayerRaceTemplate> templates = playerattributes::LoadRaceTemplates();
  EvolutionManager::LoadEvolutionData();
  if (templates.empty() || !EvolutionManager::IsLoaded()) return std::nullopt;
  std::unordered_set<std::string> races{"史莱姆神"};
  for (const auto& row : templates) races.insert(row.playerrace);
  for (const EvolutionChainData& row : EvolutionManager::AllEvolutions())
    races.insert({row.Race, row.EvolutionBranch1, row.EvolutionBranch2});
  return races;
}

// The place is a sub-area of its region on the world map; true also when the map does not read.
bool IsKnownPlace(const TimeSaveData& clock) {
  std::optional<std::vector<WorldMap::Region>> regions = WorldMap::Load();
  if (!regions || regions->empty()) return true;
  return std::any_of(regions->begin(), regions->end(), [&](const WorldMap::Region& region) {
    return region.Region == clock.Location &&
           std::find(region.SubAreas.begin(), region.SubAreas.end(), clock.Environment) != region.SubAreas.end();
  });
}

}  // namespace

void SaveData::MendUnknownRaceAndPlace(TimeSaveData& clock, const TimeSaveData& fresh) {
  std::string& race = playerData.playerrace;
  if (std::optional<std::unordered_set<std::string>> races = KnownRaces(); races && !races->count(race)) {
    const std::string mended = playerData.isSlimeGod ? "史莱姆神" : "哥布林";
    engine::Log::Warning("存档中的种族 " + race.substr(0, 60) + " 不存在，已改为 " + mended);
    notices.push_back("存档中的种族「" + running::CleanName(race) + "」不存在，已改为「" + mended + "」。");
    race = mended;
  }
  if (!IsKnownPlace(clock)) {
    engine::Log::Warning("存档中的所在区域 " + clock.Location.substr(0, 60) + "/" + clock.Environment.substr(0, 60) +
                         " 不存在，已改为 " + fresh.Location + "/" + fresh.Environment);
    notices.push_back("存档中的所在区域「" + running::CleanName(clock.Environment) + "」不存在，已改为「" +
                      fresh.Environment + "」。");
    clock.Location = fresh.Location;
    clock.Environment = fresh.Environment;
  }
}

std::string SaveData::Serialize() const {
  OrderedJson root = OrderedJson::object();
  root["playerData"] = Write(playerData);
  root["inventoryItems"] = OrderedJson::array();
  for (const ItemSaveData& item : inventoryItems) root["inventoryItems"].push_back(Write(item));
  OrderedJson skills = Write(skillData);
  OrderedJson levels = OrderedJson::object();
  // The levels in list order: carried skills first, then the others.
  for (const auto* list : {&skillData.equippedSkillIDs, &skillData.unEquippedSkillIDs})
    for (int id : *list)
      if (auto level = skillData.skillLevels.find(id); level != skillData.skillLevels.end())
        levels[std::to_string(id)] = level->second;
  skills["skillLevels"] = std::move(levels);
  root["skillData"] = std::move(skills);
  if (passivesData) {
    root["passivesData"] = OrderedJson::array();
    for (const PlayerPassiveSaveData& passive : *passivesData) root["passivesData"].push_back(Write(passive));
  } else {
    root["passivesData"] = nullptr;
  }
  root["titleData"] = titleData ? Write(*titleData) : OrderedJson(nullptr);
  SaveFields::Writer time;
  VisitTime(timeData, time);
  root["timeData"] = std::move(time.out);
  root["informationMessages"] = informationMessages ? OrderedJson(*informationMessages) : OrderedJson(nullptr);
  // Broken UTF-8 in a text (a name from an old save, say) is replaced rather than failing the save.
  return root.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

std::optional<SaveData> SaveData::Parse(std::string_view text, std::string& error, std::string* detail) {
  SaveData data;
  ParseContext context{error, detail, data.holes};
  auto refuseFile = [&](const char* logText) -> std::optional<SaveData> {
    error = "文件内容残缺或不是存档";
    if (detail) *detail = logText;
    return std::nullopt;
  };
  std::string parseError;
  std::optional<Json> root = engine::json::Parse(engine::json::StripBom(text), &parseError);
  if (!root) return refuseFile("不是有效的JSON");
  if (!root->is_object()) return refuseFile("根不是对象");
  for (const char* required : {"playerData", "inventoryItems", "skillData", "timeData"}) {
    if (!Member(*root, required)) {
      error = "存档中缺少" + SaveMemberNames::Of(required);
      if (detail) *detail = std::string("缺少 ") + required;
      return std::nullopt;
    }
  }
  std::vector<std::string> playerHoles;
  if (!ReadRecord(*Member(*root, "playerData"), "playerData", -1, data.playerData, context, playerHoles))
    return std::nullopt;
  data.MendPlayer(playerHoles);
  for (std::string& hole : playerHoles) data.holes.Add(std::move(hole));
  // A row without its id names no item: it is left out here (its hole is told), not counted among
  // the ids the item table no longer has.
  std::unordered_set<size_t> idlessRows;
  auto mendItem = [&](ItemSaveData& item, std::string_view member) {
    if (member == "quantity") item.quantity = 1;
    if (member == "itemId") idlessRows.insert(data.inventoryItems.size());  // the row being read
  };
  if (!ReadArray(*Member(*root, "inventoryItems"), "inventoryItems", data.inventoryItems, context, mendItem))
    return std::nullopt;
  if (!idlessRows.empty()) {
    std::vector<ItemSaveData> rows;
    rows.reserve(data.inventoryItems.size() - idlessRows.size());
    for (size_t row = 0; row < data.inventoryItems.size(); ++row)
      if (!idlessRows.count(row)) rows.push_back(data.inventoryItems[row]);
    data.inventoryItems = std::move(rows);
  }
  if (!ReadSkills(*Member(*root, "skillData"), data.skillData, context, data.warnings)) return std::nullopt;
  if (const Json* passives = Member(*root, "passivesData")) {
    data.passivesData.emplace();
    // A missing name, effect or requirement is taken from the passive table at the restore.
    if (!ReadArray(*passives, "passivesData", *data.passivesData, context, [](auto&, std::string_view) {}))
      return std::nullopt;
  }
  if (const Json* titles = Member(*root, "titleData")) {
    data.titleData.emplace();
    if (!ReadWholeRecord(*titles, "titleData", *data.titleData, context)) return std::nullopt;
  }
  const Json& time = *Member(*root, "timeData");
  if (!time.is_object()) return (context.Refuse("timeData", "格式不对", " 不是对象"), std::nullopt);
  std::string bad;
  std::vector<std::string> clockHoles;
  SaveFields::Reader timeReader(time, "timeData", -1, bad, &clockHoles);
  VisitTime(data.timeData, timeReader);
  if (!bad.empty()) return (context.Refuse(bad, "类型不对", " 的类型不对"), std::nullopt);
  for (std::string& hole : clockHoles) {
    data.clockHoles.push_back(hole.substr(hole.find('.') + 1));
    data.holes.Add(std::move(hole));
  }
  if (const Json* messages = Member(*root, "informationMessages")) {
    std::string log;
    if (!engine::json::Read(messages, log))
      return (context.Refuse("informationMessages", "类型不对", " 的类型不对"), std::nullopt);
    data.informationMessages = std::move(log);
  }
  data.HoldToRanges();
  data.MergeRepeats();
  data.NoteWhatTheRestoreCuts();
  return data;
}

// A member of the player's record that the file lacks gets a default that plays: full meters, the
// start values of a new character, and for a maximum its current value (the goblin's 100 when both
// are missing). No default leaves the character dead or without attack.
void SaveData::MendPlayer(const std::vector<std::string>& paths) {
  if (paths.empty()) return;
  std::unordered_set<std::string_view> missing;
  for (const std::string& path : paths) missing.insert(std::string_view(path).substr(path.find('.') + 1));
  PlayerSaveData& p = playerData;
  auto lacks = [&](std::string_view member) { return missing.count(member) > 0; };
  if (lacks("playername")) p.playername = "无";
  if (lacks("isSlimeGod")) p.isSlimeGod = !lacks("playerrace") && p.playerrace == "史莱姆神";
  if (lacks("playerrace")) p.playerrace = p.isSlimeGod ? "史莱姆神" : "哥布林";
  if (lacks("playerlevel")) p.playerlevel = 1;
  if (lacks("playerexp")) p.playerexp = 0;
  if (lacks("playermaxexp")) p.playermaxexp = MaxExpAtLevel(p.playerlevel);
  auto pool = [&](int& current, int& max, std::string_view currentName, std::string_view maxName) {
    if (lacks(maxName)) max = !lacks(currentName) && current >= 1 ? current : 100;
    if (lacks(currentName)) current = max;
  };
  pool(p.playerhp, p.playermaxhp, "playerhp", "playermaxhp");
  pool(p.playervit, p.playermaxvit, "playervit", "playermaxvit");
  pool(p.playermny, p.playermaxmny, "playermny", "playermaxmny");
  pool(p.playerres, p.playermaxres, "playerres", "playermaxres");
  pool(p.playersan, p.playermaxsan, "playersan", "playermaxsan");
  for (auto [member, value] :
       {std::pair{"playeratk", &p.playeratk}, {"playerdef", &p.playerdef}, {"playerspd", &p.playerspd}})
    if (lacks(member)) *value = 10;
  if (lacks("playercri")) p.playercri = 0.1f;
  if (lacks("playerdmg")) p.playerdmg = 1.5f;
  if (lacks("isHungerLocked")) p.isHungerLocked = p.hungerLockRemainingMinutes > 0;
  // The others start at zero, false and 1 as in a new character, which the record's defaults are.
}

void SaveData::HoldToRanges() {
  SaveRanges ranges(adjusted);
  PlayerSaveData& p = playerData;
  const std::string player = "playerData.";
  auto atLeast = [&](int& value, int lo, const char* name) { ranges.Int(value, lo, INT_MAX, player + name); };
  // A maximum of at least 1 and the current value within 0 and it.
  auto pool = [&](int& current, int& max, const char* currentName, const char* maxName) {
    atLeast(max, 1, maxName);
    ranges.Int(current, 0, max, player + currentName);
  };
  atLeast(p.playerlevel, 1, "playerlevel");
  pool(p.playerexp, p.playermaxexp, "playerexp", "playermaxexp");
  // Health may stay past its maximum: 暴怒 raises it so at the start of every battle. A loaded run
  // never starts dead.
  atLeast(p.playermaxhp, 1, "playermaxhp");
  atLeast(p.playerhp, 1, "playerhp");
  pool(p.playervit, p.playermaxvit, "playervit", "playermaxvit");
  pool(p.playermny, p.playermaxmny, "playermny", "playermaxmny");
  pool(p.playerres, p.playermaxres, "playerres", "playermaxres");
  pool(p.playersan, p.playermaxsan, "playersan", "playermaxsan");
  atLeast(p.playeratk, 0, "playeratk");
  atLeast(p.playerdef, 0, "playerdef");
  atLeast(p.playerspd, 0, "playerspd");
  // Crit chance and crit damage as factors (0.1 is 10 %), as far as the record holds them.
  ranges.Float(p.playercri, 0, playerattributes::kMaxCritFactor, 0.1f, player + "playercri");
  ranges.Float(p.playerdmg, 0, playerattributes::kMaxCritFactor, 1.5f, player + "playerdmg");
  atLeast(p.evolveCount, 0, "evolveCount");
  ranges.Float(p.sameOriginFusionValue, 0, 1000, 0, player + "sameOriginFusionValue");
  atLeast(p.hungerLockRemainingMinutes, 0, "hungerLockRemainingMinutes");
  ranges.Float(p.gatherCostMultiplier, 0, 100, 1, player + "gatherCostMultiplier");
  ranges.Float(p.exploreCostMultiplier, 0, 100, 1, player + "exploreCostMultiplier");
  atLeast(p.gatherCostReduceDurationMinutes, 0, "gatherCostReduceDurationMinutes");
  atLeast(p.TotalVitConsumed, 0, "TotalVitConsumed");
  atLeast(p.TotalMnyConsumed, 0, "TotalMnyConsumed");

  for (size_t i = 0; i < inventoryItems.size(); ++i)
    if (inventoryItems[i].quantity < 0)
      ranges.Int(inventoryItems[i].quantity, 0, INT_MAX, "inventoryItems[" + std::to_string(i) + "].quantity");
  ranges.Int(skillData.skillPoints, 0, INT_MAX, "skillData.skillPoints");
  if (passivesData) {
    for (size_t i = 0; i < passivesData->size(); ++i) {
      PlayerPassiveSaveData& passive = (*passivesData)[i];
      if (passive.currentLevel >= 1 && passive.currentProficiency >= 0 && passive.maxProficiency >= 0 &&
          passive.mercyRemaining >= -1)
        continue;
      const std::string at = "passivesData[" + std::to_string(i) + "].";
      ranges.Int(passive.currentLevel, 1, INT_MAX, at + "currentLevel");
      ranges.Int(passive.currentProficiency, 0, INT_MAX, at + "currentProficiency");
      ranges.Int(passive.maxProficiency, 0, INT_MAX, at + "maxProficiency");
      ranges.Int(passive.mercyRemaining, -1, INT_MAX, at + "mercyRemaining");
    }
  }
  if (titleData) ranges.Int(titleData->equippedTitleID, 0, INT_MAX, "titleData.equippedTitleID");
  // A missing part of the clock takes the fresh clock's value at the restore: it is told as
  // missing, not as out of range.
  auto clock = [&](int& value, int lo, int hi, const char* member) {
    if (std::find(clockHoles.begin(), clockHoles.end(), member) == clockHoles.end())
      ranges.Int(value, lo, hi, std::string("timeData.") + member);
  };
  clock(timeData.Year, 0, sceneont::kMaxYear, "Year");
  clock(timeData.SeasonDay, 1, sceneont::kDaysPerSeason, "SeasonDay");
  clock(timeData.Hour, 0, 23, "Hour");
  clock(timeData.Min, 0, 59, "Min");
  clock(timeData.Visibility, 0, 100, "Visibility");

  const std::string name = running::CleanName(p.playername);
  if (name != p.playername) {
    warnings.push_back("存档中的名字含有不能显示的字符或过长，已整理为「" + name + "」。");
    p.playername = name;
  }
}

// The game never writes an id twice; a file that does has its repeats merged, so that a hand-made
// save of a million copies loads and fights as one.
void SaveData::MergeRepeats() {
  auto note = [&](size_t count, const char* what) {
    if (count > 0) warnings.push_back("存档中有 " + std::to_string(count) + " 个重复的" + what + "，已合并。");
  };
  // Items: the first row of an id holds the sum of its rows.
  std::unordered_map<int, size_t> rowOf;
  std::vector<ItemSaveData> items;
  for (const ItemSaveData& item : inventoryItems) {
    auto [it, added] = rowOf.emplace(item.itemId, items.size());
    if (added)
      items.push_back(item);
    else
      items[it->second].quantity = engine::SatAdd(items[it->second].quantity, item.quantity);
  }
  note(inventoryItems.size() - items.size(), "物品行");
  inventoryItems = std::move(items);

  std::unordered_set<int> seen;
  note(DropRepeats(playerData.talentIDs, seen), "天赋");
  // A skill is owned once: a carried copy wins over an uncarried one.
  seen.clear();
  size_t skillRepeats = DropRepeats(skillData.equippedSkillIDs, seen);
  skillRepeats += DropRepeats(skillData.unEquippedSkillIDs, seen);
  note(skillRepeats, "技能");
  if (titleData) {
    seen.clear();
    note(DropRepeats(titleData->unlockedTitleIDs, seen), "称号");
  }
  if (passivesData) {
    // The first place of a passive keeps the copy of the highest level and proficiency.
    std::unordered_map<int, size_t> placeOf;
    std::vector<PlayerPassiveSaveData> passives;
    for (PlayerPassiveSaveData& passive : *passivesData) {
      auto [it, added] = placeOf.emplace(passive.passiveID, passives.size());
      if (added) {
        passives.push_back(std::move(passive));
        continue;
      }
      PlayerPassiveSaveData& kept = passives[it->second];
      if (std::pair(passive.currentLevel, passive.currentProficiency) >
          std::pair(kept.currentLevel, kept.currentProficiency))
        kept = std::move(passive);
    }
    note(passivesData->size() - passives.size(), "被动");
    *passivesData = std::move(passives);
  }
}

void SaveData::NoteWhatTheRestoreCuts() {
  // The game never holds more than the backpack's capacity, a stack past its most, nor an empty one.
  long long total = 0;
  for (const ItemSaveData& item : inventoryItems) {
    if (item.quantity < 1 || item.quantity > ItemStorage::MAX_SINGLE_ITEM_QUANTITY) ++changedAtLoad;
    total += item.quantity;
  }
  if (total > ItemStorage::MAX_BACKPACK_CAPACITY) ++changedAtLoad;
  // Nor a log longer, or with longer lines, than the message log keeps.
  if (informationMessages && !informationMessages->empty()) {
    const std::string& log = *informationMessages;
    if (Information::BoundLineLength(Information::TrimToLastLines(log, Information::MAX_MESSAGES),
                                     Information::MAX_LINE_CHARACTERS) != log)
      ++changedAtLoad;
  }
}

void SaveData::LogWarnings() const {
  auto logNotes = [](const SaveNotes& notes, const std::string& prefix, const char* more) {
    for (const std::string& note : notes) engine::Log::Warning(prefix + note);
    if (notes.size() > notes.Kept().size())
      engine::Log::Warning("另有 " + std::to_string(notes.size() - notes.Kept().size()) + more);
  };
  logNotes(holes, "存档缺少成员，已补上默认值 ", " 个缺少的成员已补上默认值（未逐个列出）");
  logNotes(adjusted, "存档数值超出范围，已修正 ", " 项超出范围的数值已修正（未逐项列出）");
  for (const std::string& warning : warnings) engine::Log::Warning(warning);
}

void SaveData::CaptureFromGame() {
  running* run = single<running>::Instance();
  if (run->player) playerData.FillFromPlayer(*run->player);

  inventoryItems.clear();
  for (const auto& [id, info] : single<ItemStorage>::Instance()->GetAllItems())
    if (info) inventoryItems.emplace_back(id, info->quantity);

  SkillManager* skills = single<SkillManager>::Instance();
  skillData = {};
  skillData.skillPoints = skills->SkillPoints;
  // The skill page's stand-in has no table row and stays out of the save.
  auto saved = [](const std::shared_ptr<SkillData>& skill) {
    return skill && skill->ID != SkillManager::PlaceholderSkillId;
  };
  for (const auto& skill : skills->EquippedSkills)
    if (saved(skill)) skillData.equippedSkillIDs.push_back(skill->ID);
  for (const auto& skill : skills->UnEquippedSkills)
    if (saved(skill)) skillData.unEquippedSkillIDs.push_back(skill->ID);
  for (const auto* list : {&skills->EquippedSkills, &skills->UnEquippedSkills})
    for (const auto& skill : *list)
      if (saved(skill)) skillData.skillLevels[skill->ID] = skill->Level;

  passivesData.emplace();
  if (PassiveManager* passives = PassiveManager::Instance())
    for (const PlayerPassiveData& passive : passives->PlayerPassives) passivesData->emplace_back(passive);

  TitleManager* titles = single<TitleManager>::Instance();
  titleData.emplace();
  titleData->unlockedTitleIDs = titles->GetUnlockedTitleIDs();
  const TitleData* worn = titles->GetEquippedTitle();
  titleData->equippedTitleID = worn ? worn->ID : 0;

  timeData = single<sceneont>::Instance()->GetTimeData();
  informationMessages = single<Information>::Instance()->GetAllMessages();
}

int SaveData::RestoreToGame() {
  int skipped = 0;
  SaveRanges ranges(adjusted);

  sceneont* clock = single<sceneont>::Instance();
  const TimeSaveData freshClock = clock->GetTimeData();
  TimeSaveData savedClock = MendClock(timeData, freshClock, clockHoles);
  MendUnknownRaceAndPlace(savedClock, freshClock);

  running* run = single<running>::Instance();
  if (run->player) {
    size_t before = playerData.talentIDs.size();
    playerData.RestoreToPlayer(*run->player);
    skipped += static_cast<int>(before - run->player->playerTalents.size());
  }

  ItemStorage* storage = single<ItemStorage>::Instance();
  const int savedCount = static_cast<int>(inventoryItems.size());
  engine::Log::Info("开始恢复物品，共 " + std::to_string(savedCount) + " 种");
  storage->ClearObtainedItems();
  int restored = 0;
  bool reloaded = false;
  SkippedIds unknownItems("物品ID", "Item.json");
  for (const ItemSaveData& item : inventoryItems) {
    std::optional<ItemStorage::ItemData> record = storage->GetItemDataById(item.itemId);
    if (!record && !reloaded) {
      // The catalogue is read again once, not once for every unknown id.
      storage->LoadAllItemDataToCache();
      reloaded = true;
      record = storage->GetItemDataById(item.itemId);
    }
    if (!record) {
      unknownItems.Add(item.itemId);
      ++skipped;
      continue;
    }
    const std::string idText = std::to_string(item.itemId), countText = std::to_string(item.quantity);
    const int added = storage->AddItem(record, item.quantity);
    if (added > 0) {
      ++restored;
      engine::Log::Info("恢复物品成功: ID=" + idText + ", 数量=" + countText);
    } else {
      ++changedAtLoad;
      engine::Log::Warning("恢复物品失败: ID=" + idText + ", 数量=" + countText +
                           "（可能背包容量不足或超过单物品上限）");
    }
    if (added < item.quantity) leftBehind.push_back(record->ItemName + " x" + std::to_string(item.quantity - added));
  }
  unknownItems.Finish();
  engine::Log::Info("物品恢复完成，成功 " + std::to_string(restored) + "/" + std::to_string(savedCount) + " 种");
  engine::Log::Info("当前背包总物品数: " + std::to_string(storage->GetTotalItemCount()) +
                    ", 种类: " + std::to_string(storage->GetItemTypesCount()));

  SkillManager* skills = single<SkillManager>::Instance();
  skills->EquippedSkills.clear();
  skills->UnEquippedSkills.clear();
  SkippedIds unknownSkills("技能ID", "技能表");
  skipped += RestoreSkillList(*skills, skillData.equippedSkillIDs, skillData.skillLevels, skills->EquippedSkills,
                              ranges, unknownSkills);
  skipped += RestoreSkillList(*skills, skillData.unEquippedSkillIDs, skillData.skillLevels, skills->UnEquippedSkills,
                              ranges, unknownSkills);
  unknownSkills.Finish();
  if (std::optional<std::string> carried = CarrySomethingThatAttacks(*skills)) notices.push_back(*carried);
  skills->SkillPoints = skillData.skillPoints;

  if (passivesData) {
    if (PassiveManager* passives = PassiveManager::Instance()) {
      passives->PlayerPassives.clear();
      for (size_t i = 0; i < passivesData->size(); ++i) {
        PlayerPassiveData passive = (*passivesData)[i].ToPassive();
        if (const PassiveConfigData* row = passives->GetPassiveConfig(passive.PassiveID)) {
          ranges.Level(passive.CurrentLevel, row->LevelMax, "passivesData[" + std::to_string(i) + "].currentLevel");
          FillFromTable(passive, *row);
        }
        passives->PlayerPassives.push_back(std::move(passive));
      }
    } else {
      engine::Log::Warning("PassiveManager 未就绪，被动未恢复");
    }
  }

  if (titleData) {
    TitleManager* titles = single<TitleManager>::Instance();
    titles->SetTitleData(titleData->unlockedTitleIDs, titleData->equippedTitleID);
    const TitleData* worn = titles->GetEquippedTitle();
    // A saved worn title the table does not have.
    if (titleData->equippedTitleID != 0 && (worn ? worn->ID : 0) != titleData->equippedTitleID) ++changedAtLoad;
  }
  clock->RestoreTimeData(savedClock);
  if (clock->Season != savedClock.Season) ++changedAtLoad;  // a season the calendar does not have
  if (informationMessages && !informationMessages->empty())
    single<Information>::Instance()->RestoreMessages(*informationMessages);
  changedAtLoad += static_cast<size_t>(skipped);
  return skipped;
}

}  // namespace game
