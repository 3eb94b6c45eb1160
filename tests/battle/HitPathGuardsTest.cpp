#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "battle/BattleFixture.h"
#include "game/battle/EnemyDataManager.h"
#include "game/talent/TalentDataManager.h"
#include "support/CaseName.h"
#include "support/LogLines.h"

// Every kind of hit the enemy's side deals to the player, crossed with every guard the player can
// hold: each guard meets each hit kind on the one hit path, with the outcome its own text promises.
// Battles on the battle page with the talent, skill, status and passive tables' own rows.

namespace {

using battletest::BattleTest;
using game::BattleManager;
using game::TalentEvent;
using game::TalentSystem;

enum class Kind { Attack, Hit, Tick, Reflect };

struct HitCase {
  const char* name;
  Kind kind;
  int enemyTalent;  // the talent the enemy holds, or 0
  int enemySkill;   // the enemy's only skill, or 0
  // Makes the hit happen in the running battle.
  std::function<void(BattleManager&)> fire;
};

// What the state was before the hit.
struct Before {
  int hp, vit, enemyHp, puppet, stored;
  size_t logSize;
};

struct GuardCase {
  const char* label;
  friend void PrintTo(const GuardCase& g, std::ostream* os) { *os << g.label; }
  int talent = 0;   // a talent of the player
  int passive = 0;  // a passive of the player
  // Puts the guard's status on, after the battle began.
  std::function<void(BattleManager&, game::playerattributes&)> arm;
  // Checks the guard's outcome after a hit of the case.
  std::function<void(BattleManager&, game::playerattributes&, const HitCase&, const Before&, const std::string& newLog)>
      check;
};

std::shared_ptr<game::Status> Catalogue(const char* name) {
  auto copy = game::StatusManager::GetStatusCopy(name);
  EXPECT_NE(copy, nullptr) << name;
  return copy ? copy : std::make_shared<game::Status>();
}

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

std::string BattleLog(const BattleManager& bm) { return bm.battleInfoText ? bm.battleInfoText->text() : std::string(); }

bool Has(const BattleManager& bm, const char* name) { return BattleManager::HasStatus(bm.playerStatuses, name); }

void Talent(BattleManager& bm, const char* name, const TalentEvent& event, bool targetPlayer = true) {
  game::EnemyData* enemy = bm.currentEnemy.get();
  TalentSystem::TriggerTalent(enemy, targetPlayer ? game::Combatant(bm.player) : game::Combatant(), &bm, name, event);
}

TalentEvent Dealt() { return TalentEvent::Tagged(40, TalentEvent::kDamageDealt); }

void EnemyTurn(BattleManager& bm) {
  engine::RoutineHandle turn = bm.StartRoutine(bm.EnemyTurn());
  for (int frame = 0; frame < 240 && bm.IsRunning(turn); ++frame) engine::Engine::Frame(1.0f / 60);
}

void Assist(BattleManager& bm, std::shared_ptr<game::Status> status) {
  bm.AddStatusToTarget(bm.currentEnemy.get(), std::move(status));
  TalentSystem::TriggerOnDamageDealt(bm.currentEnemy.get(), bm.player, &bm, 40);
}

std::shared_ptr<game::Status> Named(const char* name) {
  return std::make_shared<game::Status>(game::Status::Bonus(name, game::StatusType::Buff, -1));
}

const std::vector<HitCase>& HitCases() {
  static const std::vector<HitCase> cases = {
      {"普通攻击", Kind::Attack, 0, 0, EnemyTurn},
      {"神力冲撞", Kind::Hit, 40210, 0, EnemyTurn},
      {"战争冲锋", Kind::Hit, 40194, 0, EnemyTurn},
      {"舍身蜂针", Kind::Hit, 40195, 0, EnemyTurn},
      {"撕咬", Kind::Hit, 0, 10024, EnemyTurn},
      {"三连击", Kind::Hit, 0, 10014, EnemyTurn},
      {"快速打击", Kind::Hit, 0, 10015, EnemyTurn},
      {"翎羽风暴", Kind::Hit, 40185, 0, [](BattleManager& bm) { Talent(bm, "翎羽风暴", Dealt()); }},
      {"扶摇直上", Kind::Hit, 40186, 0, [](BattleManager& bm) { Talent(bm, "扶摇直上", Dealt()); }},
      {"熔岩喷吐", Kind::Hit, 40136, 0,
       [](BattleManager& bm) { Talent(bm, "熔岩喷吐", TalentEvent::Text(TalentEvent::kTurnStart), false); }},
      {"龙息", Kind::Hit, 40137, 0,
       [](BattleManager& bm) { Talent(bm, "龙息", TalentEvent::Text(TalentEvent::kTurnStart), false); }},
      {"狩猎", Kind::Hit, 40169, 0, [](BattleManager& bm) { Talent(bm, "狩猎", Dealt()); }},
      {"蓄力扑击", Kind::Hit, 40041, 0, [](BattleManager& bm) { Talent(bm, "蓄力扑击", Dealt()); }},
      {"藤蔓鞭挞", Kind::Hit, 40224, 0, [](BattleManager& bm) { Talent(bm, "藤蔓鞭挞", Dealt()); }},
      {"人马一体", Kind::Hit, 40193, 0,
       [](BattleManager& bm) { Talent(bm, "人马一体", TalentEvent::Tagged(40, TalentEvent::kDamageTaken)); }},
      {"风暴之翼", Kind::Hit, 40188, 0, [](BattleManager& bm) { Talent(bm, "风暴之翼", Dealt()); }},
      {"狂野连击", Kind::Hit, 40175, 0, [](BattleManager& bm) { Talent(bm, "狂野连击", Dealt()); }},
      {"充能爆发", Kind::Hit, 0, 0, [](BattleManager& bm) { Assist(bm, Named("充能爆发")); }},
      {"鼓舞爆发", Kind::Hit, 0, 0, [](BattleManager& bm) { Assist(bm, Named("鼓舞爆发")); }},
      {"藤鞭", Kind::Hit, 0, 0, [](BattleManager& bm) { Assist(bm, Catalogue("藤鞭")); }},
      {"逃跑失败", Kind::Hit, 0, 0,
       [](BattleManager& bm) {
         engine::Random::ClearScript();
         engine::Random::PushDraw(0.99);  // the flight fails
         for (int i = 0; i < 2000; ++i) engine::Random::PushDraw(0.0);
         bm.OnEscapeButtonClick();
         for (int frame = 0; frame < 180 && !Contains(BattleLog(bm), "受到了 "); ++frame)
           engine::Engine::Frame(1.0f / 60);
       }},
      {"敌人的荆棘", Kind::Reflect, 40057, 0,
       [](BattleManager& bm) { bm.ApplyThorns(bm.currentEnemy.get(), bm.player, 50); }},
      {"火域", Kind::Tick, 0, 0,
       [](BattleManager& bm) {
         const game::SkillData* row = game::SkillManager::Instance()->GetSkillById(10003);
         ASSERT_NE(row, nullptr);
         bm.StartRoutine(
             game::SkillEffectFactory::Instance().ExecuteEffect(*row, bm.currentEnemy.get(), bm.player, &bm));
         engine::Engine::Frame(1.0f / 60);
         bm.ProcessCurrentField();
       }},
      {"中毒", Kind::Tick, 0, 0,
       [](BattleManager& bm) {
         bm.AddStatusToTarget(bm.player, Catalogue("中毒"));
         bm.ProcessStatusEffect(bm.playerStatuses, true);
       }},
  };
  return cases;
}

bool IsHit(const HitCase& c) { return c.kind != Kind::Tick; }

// A status guard spends itself on a hit and sits out a tick.
GuardCase Spent(const char* label, std::shared_ptr<game::Status> (*make)(const char*), const char* name,
                const char* line) {
  GuardCase g;
  g.label = label;
  g.arm = [make, name](BattleManager& bm, game::playerattributes& p) { bm.AddStatusToTarget(&p, make(name)); };
  g.check = [name, line](BattleManager& bm, game::playerattributes&, const HitCase& c, const Before&,
                         const std::string& log) {
    if (IsHit(c)) {
      EXPECT_FALSE(Has(bm, name)) << "the guard was not spent";
      EXPECT_TRUE(Contains(log, line)) << log;
    } else {
      EXPECT_TRUE(Has(bm, name)) << "a tick spent the guard";
    }
  };
  return g;
}

GuardCase Immune(const char* label, const char* name) {
  GuardCase g;
  g.label = label;
  g.arm = [name](BattleManager& bm, game::playerattributes& p) { bm.AddStatusToTarget(&p, Catalogue(name)); };
  g.check = [](BattleManager&, game::playerattributes& p, const HitCase&, const Before& before,
               const std::string& log) {
    EXPECT_EQ(p.playerhp, before.hp) << log;
    EXPECT_TRUE(Contains(log, "状态：免疫所有伤害！")) << log;
  };
  return g;
}

std::shared_ptr<game::Status> Reduction(const char* name) {
  auto s = std::make_shared<game::Status>(game::Status::Bonus(name, game::StatusType::Buff, -1));
  s->DamageReduction = 0.5f;
  return s;
}

// A guard the player owns as a talent or a passive.
GuardCase Owned(const char* label, int talent, int passive, decltype(GuardCase::arm) arm,
                decltype(GuardCase::check) check) {
  GuardCase g;
  g.label = label;
  g.talent = talent;
  g.passive = passive;
  g.arm = std::move(arm);
  g.check = std::move(check);
  return g;
}

std::vector<GuardCase> Guards() {
  std::vector<GuardCase> guards = {
      Spent("Block", Reduction, "格挡", "格挡生效"),
      Spent("Toughness", Catalogue, "坚韧", "坚韧生效"),
      Spent("ScaleArmour", Catalogue, "鳞甲", "鳞甲生效"),
      Spent("IceArmour", Reduction, "冰甲", "冰甲减免"),
      Spent("StoneArmour", Catalogue, "石甲", "【石甲】抵挡了"),
      Spent("FlowerShield", Catalogue, "花盾", "花盾抵挡了"),
      Immune("Undying", "不灭"),
      Immune("Formless", "无形"),
  };
  // 水灵护体
  guards.push_back(Owned(
      "WaterSpirit", 40138, 0, nullptr,
      [](BattleManager& bm, game::playerattributes& p, const HitCase& c, const Before& before, const std::string& log) {
        if (IsHit(c)) {
          EXPECT_GT(bm.GetWaterSpiritStoredDamage(&p), before.stored) << log;
          EXPECT_EQ(p.playerhp, before.hp) << log;
        } else {
          EXPECT_EQ(bm.GetWaterSpiritStoredDamage(&p), before.stored);
        }
      }));

  // 人偶剧场: "敌人的普通攻击被剧场抵挡"
  guards.push_back(Owned(
      "PuppetTheater", 40166, 0, nullptr,
      [](BattleManager& bm, game::playerattributes& p, const HitCase& c, const Before& before, const std::string& log) {
        if (c.kind == Kind::Attack) {
          EXPECT_EQ(bm.puppetTheaterDurability, before.puppet - 1);
          EXPECT_EQ(p.playerhp, before.hp) << log;
        } else {
          EXPECT_EQ(bm.puppetTheaterDurability, before.puppet);
        }
      }));

  // 朽木替身
  guards.push_back(Owned(
      "RottenWood", 40099, 0, nullptr,
      [](BattleManager&, game::playerattributes& p, const HitCase& c, const Before& before, const std::string& log) {
        if (IsHit(c)) {
          EXPECT_TRUE(Contains(log, "朽木替身：免疫了本次伤害！")) << log;
          EXPECT_EQ(p.playerhp, before.hp) << log;
        } else {
          EXPECT_FALSE(Contains(log, "朽木替身")) << log;
        }
      }));

  // 荒芜甲壳: absorbs a normal attack, restores on every hit taken
  guards.push_back(Owned(
      "BarrenShell", 40110, 0, nullptr,
      [](BattleManager&, game::playerattributes& p, const HitCase& c, const Before& before, const std::string& log) {
        EXPECT_EQ(Contains(log, "荒芜甲壳：吸收"), c.kind == Kind::Attack) << log;
        if (IsHit(c))
          EXPECT_GE(p.playervit, before.vit + 12) << log;
        else
          EXPECT_EQ(p.playervit, before.vit);
      }));

  // 忍耐
  guards.push_back(Owned(
      "Endurance", 0, 50018,
      [](BattleManager&, game::playerattributes& p) {
        p.playerhp = 2;
        p.playervit = p.playermny = 5000;
      },
      [](BattleManager&, game::playerattributes& p, const HitCase& c, const Before& before, const std::string& log) {
        if (IsHit(c))
          EXPECT_EQ(p.playerhp, 1) << log;
        else
          EXPECT_EQ(p.playervit, before.vit);
      }));

  // 绝对防御: "受到敌人的任何一次攻击…完全抵挡该次伤害…持续伤害和领域伤害不会触发"
  guards.push_back(
      Owned("AbsoluteDefense", 40022, 0, nullptr,
            [](BattleManager&, game::playerattributes&, const HitCase& c, const Before&, const std::string& log) {
              EXPECT_EQ(Contains(log, "绝对防御：完全抵挡了本次伤害！"), IsHit(c)) << log;
            }));

  // 荆棘
  guards.push_back(Owned(
      "Thorns", 40057, 0, nullptr,
      [](BattleManager& bm, game::playerattributes&, const HitCase& c, const Before& before, const std::string& log) {
        if (c.kind == Kind::Attack || c.kind == Kind::Hit)
          EXPECT_TRUE(Contains(log, "荆棘反伤：敌人受到")) << log;
        else
          EXPECT_FALSE(Contains(log, "荆棘反伤：敌人受到")) << log;  // a reflection reflects nothing
        (void)bm;
        (void)before;
      }));
  return guards;
}

class HitPathTest : public BattleTest {
 protected:
  void TearDown() override {
    engine::Random::ClearScript();
    BattleTest::TearDown();
  }
  // A battle against an enemy that deals the case's hit, with every draw 0 (every chance taken,
  // no dodge, no crit); the player, as fast as the enemy, waits for its choice. Null on failure.
  BattleManager* Begin(const HitCase& c) {
    player->playermaxhp = player->playerhp = 1000;
    player->playerspd = 1;
    auto enemy = MakeEnemy(5000, 60, 1);
    enemy->EnemyMaxVit = enemy->EnemyVit = enemy->EnemyMaxMny = enemy->EnemyMny = 500;
    if (c.enemyTalent) enemy->EnemyTalents.push_back(game::TalentDataManager::GetTalentById(c.enemyTalent));
    if (c.enemySkill) {
      const game::SkillData* row = game::SkillManager::Instance()->GetSkillById(c.enemySkill);
      if (!row) return nullptr;
      enemy->EnemySkills = {std::make_shared<game::SkillData>(*row)};
    }
    if (c.enemyTalent == 40195) enemy->EnemyHp = 300;  // 舍身蜂针 wants its holder low
    engine::Random::ClearScript();
    for (int i = 0; i < 4000; ++i) engine::Random::PushDraw(0.0);
    BattleManager* bm = StartBattle(enemy);
    return bm && RunUntil(WaitingForChoice) ? bm : nullptr;
  }
  static void Leave() {
    engine::SceneManager::LoadScene("SampleScene");
    engine::Engine::Frame(1.0f / 60);
  }
};

class HitPathGuardsTest : public HitPathTest, public ::testing::WithParamInterface<GuardCase> {};

TEST_P(HitPathGuardsTest, MeetsEveryKindOfHit) {
  const GuardCase& guard = GetParam();
  auto* passives = engine::GameObject::Create("PassiveManager")->AddComponent<game::PassiveManager>();
  for (const HitCase& c : HitCases()) {
    SCOPED_TRACE(c.name);
    TalentSystem::ResetAll();
    passives->PlayerPassives.clear();
    if (guard.passive) {
      game::PlayerPassiveData owned;
      owned.PassiveID = guard.passive;
      owned.CurrentLevel = 1;
      passives->PlayerPassives.push_back(owned);
    }
    player->playerTalents.clear();
    if (guard.talent) player->playerTalents.push_back(game::TalentDataManager::GetTalentById(guard.talent));
    player->playermaxvit = player->playermaxmny = 5000;
    player->playervit = player->playermny = 10;
    BattleManager* bm = Begin(c);
    ASSERT_NE(bm, nullptr) << Log();
    if (guard.arm) guard.arm(*bm, *player);
    const Before before{player->playerhp,
                        player->playervit,
                        bm->currentEnemy->EnemyHp,
                        bm->puppetTheaterDurability,
                        bm->GetWaterSpiritStoredDamage(player),
                        Log().size()};
    c.fire(*bm);
    const std::string newLog = Log().substr(std::min(before.logSize, Log().size()));
    ASSERT_FALSE(newLog.empty()) << "the hit did not happen";
    guard.check(*bm, *player, c, before, newLog);
    // A hit a guard took whole was told by the guard: no line claims a blow of nothing.
    for (const std::string& line : testsupport::ZeroClaims(newLog)) ADD_FAILURE() << "claims nothing: " << line;
    Leave();
  }
}

INSTANTIATE_TEST_SUITE_P(Guards, HitPathGuardsTest, ::testing::ValuesIn(Guards()),
                         [](const ::testing::TestParamInfo<GuardCase>& info) { return std::string(info.param.label); });

// Without any guard every kind of hit takes health off the player: none of them is a no-op the
// table above would pass by accident.
TEST_F(HitPathTest, EveryKindOfHitHurtsAnUnguardedPlayer) {
  for (const HitCase& c : HitCases()) {
    SCOPED_TRACE(c.name);
    TalentSystem::ResetAll();
    player->playerTalents.clear();
    BattleManager* bm = Begin(c);
    ASSERT_NE(bm, nullptr) << Log();
    c.fire(*bm);
    EXPECT_LT(player->playerhp, 1000) << Log();
    Leave();
  }
}

// ---------- Played with the enemy table's own rows ----------

// The game's row of that name, made a little easier to keep alive for a few rounds.
std::shared_ptr<game::EnemyData> Row(const char* name) {
  std::shared_ptr<game::EnemyData> enemy = game::EnemyDataManager::GetEnemyByName(name);
  EXPECT_NE(enemy, nullptr) << name;
  return enemy;
}

size_t Count(const std::string& text, const std::string& part) {
  size_t n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++n;
  return n;
}

// Plays rounds: the player's strike each turn, until the round or the battle is over.
void PlayRounds(BattleManager& bm, int rounds) {
  ASSERT_FALSE(bm.playerSkills.empty()) << "the player has no skill to strike with";
  for (int i = 0; i < 60 * 10 * rounds && bm.GetCurrentRound() <= rounds && !bm.isBattleEnd; ++i) {
    if (bm.isWaitingForAction && bm.isPlayerTurn && bm.GetCurrentRound() <= rounds)
      bm.OnSkillSelected(bm.playerSkills.front());
    engine::Engine::Frame(1.0f / 60);
  }
}

// A turn-start talent acts once a round, in its holder's own turn; a normal attack raises its
// holder's damage-dealt talents once.
TEST_F(HitPathTest, TurnStartTalentsActOnceARoundAndANormalAttackFiresItsTalentsOnce) {
  player->playermaxhp = player->playerhp = 100000;
  player->playerspd = 1;
  auto enemy = MakeEnemy(100000, 30, 1);
  enemy->EnemyTalents = {game::TalentDataManager::GetTalentById(40136),   // 熔岩喷吐
                         game::TalentDataManager::GetTalentById(40185)};  // 翎羽风暴
  strike->damage = 1;
  engine::Random::ClearScript();
  for (int i = 0; i < 4000; ++i) engine::Random::PushDraw(0.0);  // every chance taken, no dodge, no crit
  BattleManager* bm = StartBattle(enemy);
  ASSERT_NE(bm, nullptr);
  ASSERT_NO_FATAL_FAILURE(PlayRounds(*bm, 3));
  const std::string log = Log();
  EXPECT_EQ(Count(log, "熔岩喷吐：造成"), 3u) << log;
  EXPECT_EQ(Count(log, "测试狼 造成了"), 3u) << log;
  EXPECT_EQ(Count(log, "翎羽风暴追加"), 3u) << log;  // once per normal attack, never from an extra hit
}

// 截肢再生's fifth fall below a quarter is "直接死亡": 断体重生 ("受到攻击后生命低于30%时…回复45%最大生命")
// does not bring 峡谷巨蜥 back. The lizard holds both, whatever its roll gave it, 断体重生 first, so
// that it would be the first talent asked after the hit.
TEST_F(HitPathTest, ACanyonLizardDeclaredDeadStaysDead) {
  std::shared_ptr<game::EnemyData> lizard = Row("峡谷巨蜥");
  ASSERT_NE(lizard, nullptr);
  lizard->EnemyTalents = {game::TalentDataManager::GetTalentById(40248), game::TalentDataManager::GetTalentById(40247)};
  ASSERT_TRUE(TalentSystem::HasTalent(lizard.get(), "截肢再生") && TalentSystem::HasTalent(lizard.get(), "断体重生"));
  lizard->EnemyHp = lizard->EnemyMaxHp;
  BattleManager* bm = StartBattle(lizard);
  ASSERT_NE(bm, nullptr);
  ASSERT_TRUE(RunUntil(WaitingForChoice)) << Log();
  TalentSystem::Battle()._severedRegenerationRemaining.Set(lizard.get(), 1);  // its last regrowth is spent
  bm->StrikeEnemy(player, lizard->EnemyHp - 1, BattleManager::HitKind::Skill);
  EXPECT_TRUE(Contains(Log(), "已无再生能力，直接死亡！")) << Log();
  EXPECT_FALSE(Contains(Log(), "断体重生")) << Log();
  EXPECT_EQ(lizard->EnemyHp, 0);
  EXPECT_TRUE(bm->isBattleEnd);
  ASSERT_TRUE(RunUntil([] { return Contains(Log(), "战斗胜利！"); }, 3)) << Log();
  EXPECT_EQ(lizard->EnemyHp, 0);
}

// 雪狐 casts 飘影 again and again: it ends with the player's turn it guarded and never stacks.
TEST_F(HitPathTest, ASnowFoxsShadowNeverStacks) {
  std::shared_ptr<game::EnemyData> fox = Row("雪狐");
  ASSERT_NE(fox, nullptr);
  const game::SkillData* shadow = game::SkillManager::Instance()->GetSkillById(10009);
  ASSERT_NE(shadow, nullptr);
  fox->EnemySkills = {std::make_shared<game::SkillData>(*shadow)};  // its 飘影 every turn
  fox->EnemyVit = fox->EnemyMaxVit = fox->EnemyMny = fox->EnemyMaxMny = 1000;
  player->playermaxhp = player->playerhp = 100000;
  strike->damage = 1;
  BattleManager* bm = StartBattle(fox);
  ASSERT_NE(bm, nullptr);
  for (int i = 0; i < 60 * 60 && bm->GetCurrentRound() <= 6 && !bm->isBattleEnd; ++i) {
    auto held = BattleManager::FindStatus(bm->enemyStatuses, "飘影");
    ASSERT_TRUE(!held || held->Stacks == 1) << Log();
    if (WaitingForChoice()) bm->OnSkillSelected(FirstSkill());
    engine::Engine::Frame(1.0f / 60);
  }
  EXPECT_GE(Count(Log(), "雪狐 使用了【飘影】！"), 4u) << Log();
  EXPECT_TRUE(Contains(Log(), "敌人的飘影状态随你的回合结束而消失。")) << Log();
  EXPECT_FALSE(Contains((bm->enemyBuffText ? bm->enemyBuffText->text() : std::string()), "飘影 x"));
}

// 峭壁石像's 石甲: "战斗开始时获得4层[石甲]，每层抵挡一次攻击70%的伤害并反弹10%" on the player's hits
// too: four hits take 30% and send a tenth back, the fifth lands whole.
TEST_F(HitPathTest, AStoneGolemsArmourTakesFourHitsAndSendsATenthBack) {
  std::shared_ptr<game::EnemyData> golem = Row("峭壁石像");
  ASSERT_NE(golem, nullptr);
  golem->EnemyMaxHp = golem->EnemyHp = 100000;
  player->playermaxhp = player->playerhp = 100000;
  BattleManager* bm = StartBattle(golem);
  ASSERT_NE(bm, nullptr);
  ASSERT_TRUE(RunUntil(WaitingForChoice)) << Log();
  auto armour = BattleManager::FindStatus(bm->enemyStatuses, "石甲");
  ASSERT_NE(armour, nullptr) << Log();
  EXPECT_EQ(armour->Stacks, 4);
  for (int hit = 1; hit <= 5; ++hit) {
    SCOPED_TRACE(hit);
    const int enemyBefore = golem->EnemyHp, playerBefore = player->playerhp;
    bm->StrikeEnemy(player, 100, BattleManager::HitKind::Skill);
    EXPECT_EQ(enemyBefore - golem->EnemyHp, hit <= 4 ? 30 : 100) << Log();
    EXPECT_EQ(playerBefore - player->playerhp, hit <= 4 ? 10 : 0) << Log();
  }
  EXPECT_EQ(BattleManager::FindStatus(bm->enemyStatuses, "石甲"), nullptr);
  EXPECT_EQ(Count(Log(), "敌人的【石甲】抵挡了 70 点伤害！"), 4u) << Log();
  EXPECT_EQ(Count(Log(), "石甲反伤：你受到 10 点伤害！"), 4u) << Log();
}

// "每次造成伤害时": a blow that 绝对防御 blocked did no damage, so no vine lashes after it.
TEST_F(HitPathTest, ABlockedBlowRaisesNoExtraHit) {
  player->playerTalents = {game::TalentDataManager::GetTalentById(40022)};  // 绝对防御
  BattleManager* bm = Begin({"藤蔓鞭挞", Kind::Hit, 40224, 0, EnemyTurn});
  ASSERT_NE(bm, nullptr) << Log();
  EnemyTurn(*bm);
  EXPECT_TRUE(Contains(Log(), "绝对防御：完全抵挡了本次伤害！")) << Log();
  EXPECT_FALSE(Contains(Log(), "藤蔓鞭挞")) << Log();
  EXPECT_EQ(player->playerhp, 1000);
}

}  // namespace
