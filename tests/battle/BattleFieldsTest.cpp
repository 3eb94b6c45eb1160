/*
 * Exercises the single field slot of the battle controller: how a skill field is placed, replaced,
 * paid for, acted out and ended. A test fills the slot through TrySetPlayerField or
 * TrySetEnemyField, calls ProcessCurrentField by hand as the start of a round, then reads health,
 * mental power, statuses and the battle log. The slot, its caster, the unique field flags and the
 * shadow talent sets are shared state, so the tests that loop over cases reset what they touch
 * before each one. For statuses the call order matters: the field acts first, then
 * ProcessStatusesAtStart, the turns, and ProcessStatusesAtEnd.
 */
#include <functional>

#include "battle/BattleStepFixture.h"
#include "engine/ui/Text.h"
#include "game/skill/SkillManager.h"

namespace {

using battlesteps::BattleStepTest;
using game::BattleManager;
using game::SkillData;

class BattleFieldsTest : public BattleStepTest {
 protected:
  // Sets only what the slot reads from the skill in these tests, its name and level. Strength,
  // upkeep and kind are passed to the TrySet calls separately.
  static SkillData Field(const std::string& name, int level) {
    SkillData skill;
    skill.SkillName = name;
    skill.Level = level;
    skill.LevelMax = 10;
    return skill;
  }
  // Must be called before RefreshPage, which writes the field's name into this text. The component
  // belongs to its game object, so the returned pointer is only for reading.
  engine::Text* AttachLabel() {
    auto* text = engine::GameObject::Create("FieldName")->AddComponent<engine::Text>();
    bm->fieldNameText = text;
    return text;
  }
};

TEST_F(BattleFieldsTest, PlacingLogsAndLabelsTheField) {
  engine::Text* label = AttachLabel();
  bm->RefreshPage();  // what the page does at the end of each frame
  EXPECT_EQ(label->text(), "领域：无");
  ASSERT_TRUE(bm->TrySetPlayerField(Field("火域", 2), 0.3f, 6, "Damage"));
  EXPECT_TRUE(Logged("释放领域 [火域]！"));
  ASSERT_TRUE(bm->currentField);
  EXPECT_EQ(bm->currentField->FieldName, "火域");
  EXPECT_EQ(bm->currentField->Level, 2);
  EXPECT_EQ(bm->currentField->MnyCostPerTurn, 6);
  EXPECT_FLOAT_EQ(bm->currentField->Value, 0.3f);
  EXPECT_EQ(bm->currentField->FieldType, "Damage");
  EXPECT_EQ(bm->currentFieldCaster, Me());
  bm->RefreshPage();
  EXPECT_EQ(label->text(), "领域：火域");
  EXPECT_EQ(player.playermny, 100) << "placing a field charges nothing";

  bm->CancelCurrentField();
  EXPECT_TRUE(Logged("领域 [火域] 已消失。"));
  EXPECT_FALSE(bm->currentField);
  EXPECT_TRUE(bm->currentFieldCaster.IsEmpty());
  bm->RefreshPage();
  EXPECT_EQ(label->text(), "领域：无");
}

// The field in force has level 3: level 2 is refused and leaves both field and caster as they
// were, level 3 replaces it as an equal, and level 4 overrides it. Each outcome has its own log
// line.
TEST_F(BattleFieldsTest, ALowerLevelCannotReplaceTheFieldInForce) {
  struct Case {
    int level;
    bool placed;
    const char* line;
  };
  const Case cases[] = {
      {2, false, "领域等级不足，无法覆盖当前领域 [冰场] Lv.3"},
      {3, true, "覆盖了当前领域 [冰场]，同等级覆盖。"},
      {4, true, "覆写了领域 [冰场]，新领域 [念力场] 生效！"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    // Emptying the slot directly writes no end line and keeps the last case's field out of the
    // level comparison, so the level 3 field is always placed into an empty slot.
    bm->currentField.reset();
    ASSERT_TRUE(bm->TrySetEnemyField(Field("冰场", 3), 0.15f, 5, "Slow"));
    EXPECT_EQ(bm->currentFieldCaster, Foe());
    // Drops the lines of the enemy's placement, so the checks below see only what the second
    // placement wrote.
    log.Clear();
    EXPECT_EQ(bm->TrySetPlayerField(Field("念力场", c.level), 0.2f, 7, "Slow"), c.placed);
    EXPECT_TRUE(Logged(c.line));
    EXPECT_EQ(bm->currentField->FieldName, c.placed ? "念力场" : "冰场");
    EXPECT_EQ(bm->currentFieldCaster, c.placed ? Me() : Foe());
    EXPECT_FALSE(Logged("领域 [冰场] 已消失。")) << "a replaced field goes without an end line";
  }
}

TEST_F(BattleFieldsTest, NoSkillFieldWhileAUniqueFieldIsInForce) {
  // One entry for each source that HasAnyUniqueField must notice: four flags on the controller and
  // two talent sets that hold the player.
  const std::vector<std::function<void()>> uniques = {
      [&] { bm->isRainFieldActive = true; },
      [&] { bm->isFlowerBurialActive = true; },
      [&] { bm->isWebFieldActive = true; },
      [&] { bm->isLifeTreeActive = true; },
      [&] { game::TalentSystem::Run()._armyOfShadowActive.Add(&player); },
      [&] { game::TalentSystem::Run()._shadowDomainActive.Add(&player); },
  };
  for (size_t k = 0; k < uniques.size(); ++k) {
    SCOPED_TRACE(k);
    // Switches all the sources off again, so that a refusal in this round of the loop can come
    // only from the one turned on next.
    bm->isRainFieldActive = bm->isFlowerBurialActive = bm->isWebFieldActive = bm->isLifeTreeActive = false;
    game::TalentSystem::ResetAll();
    EXPECT_FALSE(bm->HasAnyUniqueField());
    uniques[k]();
    EXPECT_TRUE(bm->HasAnyUniqueField());
    log.Clear();
    // The slot is empty and level 10 is the skill's maximum, so no level comparison could explain
    // the refusal.
    EXPECT_FALSE(bm->TrySetPlayerField(Field("火域", 10), 0.3f, 6, "Damage"));
    EXPECT_TRUE(Logged("当前已有独特领域存在，无法释放技能领域！"));
    EXPECT_FALSE(bm->currentField);
  }
}

TEST_F(BattleFieldsTest, CancellingEndsTheShadowFieldsButNotTheNest) {
  game::TalentSystem::Run()._armyOfShadowActive.Add(&player);
  game::TalentSystem::Run()._shadowDomainActive.Add(&player);
  // The poison stands beside the shadow buff to show that cancelling removes the buff by name and
  // does not clear the whole list.
  bm->playerStatuses = {Make("影之领域·增益", game::StatusType::Buff), Make("中毒")};
  bm->isSpiderNestActive = true;
  bm->CancelCurrentField();
  EXPECT_FALSE(game::TalentSystem::IsArmyOfShadowActive(&player));
  EXPECT_FALSE(game::TalentSystem::IsShadowDomainActive(&player));
  EXPECT_TRUE(Logged("影之军势领域消散。"));
  EXPECT_TRUE(Logged("影之领域消散。"));
  EXPECT_FALSE(BattleManager::HasStatus(bm->playerStatuses, "影之领域·增益"));
  EXPECT_TRUE(BattleManager::HasStatus(bm->playerStatuses, "中毒"));
  EXPECT_TRUE(bm->isSpiderNestActive);
  EXPECT_FALSE(Logged("已消失")) << "no field was in the slot";
}

// The nest has both an entry in the slot and its own flag. A skill field takes over the entry,
// even at level 1, while the flag stays on, so the nest itself goes on.
TEST_F(BattleFieldsTest, ASkillFieldReplacesTheSpiderNestEntry) {
  auto nest = std::make_unique<game::FieldInfo>();
  nest->FieldName = std::string(BattleManager::SPIDER_NEST_FIELD_NAME);
  bm->currentField = std::move(nest);
  bm->isSpiderNestActive = true;
  EXPECT_TRUE(bm->TrySetPlayerField(Field("冰场", 1), 0.15f, 5, "Slow"));
  EXPECT_TRUE(Logged("覆盖了当前领域 [蛛巢]，同等级覆盖。"));
  EXPECT_TRUE(bm->isSpiderNestActive);
}

// Upkeep is 6. With exactly 6 the caster pays down to 0 and the field still acts; with 5 nothing
// is taken, the field ends and no damage is dealt. Both sides follow the same rule.
TEST_F(BattleFieldsTest, UpkeepIsPaidToTheLastPointAndEndsTheFieldWhenShort) {
  struct Case {
    bool playerCasts;
    int mny;
    bool lasts;
  };
  const Case cases[] = {{true, 6, true}, {true, 5, false}, {false, 6, true}, {false, 5, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.playerCasts << " " << c.mny);
    bm->currentField.reset();
    // Both sides start from full values in each case, because damage and upkeep from the case
    // before would shift the expected totals.
    player.playermny = enemy->EnemyMny = 100;
    enemy->EnemyHp = 200;
    player.playerhp = 100;
    if (c.playerCasts)
      ASSERT_TRUE(bm->TrySetPlayerField(Field("火域", 1), 0.3f, 6, "Damage"));
    else
      ASSERT_TRUE(bm->TrySetEnemyField(Field("火域", 1), 0.3f, 6, "Damage"));
    (c.playerCasts ? player.playermny : enemy->EnemyMny) = c.mny;
    log.Clear();
    bm->ProcessCurrentField();
    const int left = c.playerCasts ? player.playermny : enemy->EnemyMny;
    if (c.lasts) {
      EXPECT_EQ(left, 0);
      EXPECT_TRUE(bm->currentField);
      // Player: 50 x 0.3 = 15; enemy: 30 x 0.3 = 9.
      if (c.playerCasts) {
        EXPECT_EQ(enemy->EnemyHp, 185);
        EXPECT_TRUE(Logged("领域 [火域] 造成 15 点伤害！"));
      } else {
        EXPECT_EQ(player.playerhp, 91);
        EXPECT_TRUE(Logged("敌人的领域 [火域] 造成 9 点伤害！"));
      }
    } else {
      EXPECT_EQ(left, 5);
      EXPECT_FALSE(bm->currentField);
      EXPECT_TRUE(Logged(c.playerCasts ? "精神力不足，领域 [火域] 终止！" : "敌人精神力不足，领域 [火域] 终止！"));
      EXPECT_TRUE(Logged("领域 [火域] 已消失。"));
      EXPECT_EQ(enemy->EnemyHp, 200);
      EXPECT_EQ(player.playerhp, 100);
    }
  }
}

// The buff raises the player's attack of 50 by half to 75, and 75 x 0.3 = 22.5 rounds to the even
// 22. An upkeep of 0 keeps mental power out of the test.
TEST_F(BattleFieldsTest, ADamageFieldCountsTheCastersAttackBuffsAndNeverDealsLessThanOne) {
  bm->playerStatuses = {
      std::make_shared<game::Status>(game::Status::Bonus("攻击增强", game::StatusType::Buff, 3, 0.5f))};
  ASSERT_TRUE(bm->TrySetPlayerField(Field("火域", 1), 0.3f, 0, "Damage"));
  bm->ProcessCurrentField();
  EXPECT_EQ(enemy->EnemyHp, 200 - 22) << "round(75 x 0.3) = 22 (half to even)";

  // 75 x 0.001 = 0.075 would round to 0, so the lower bound of 1 decides the damage.
  bm->currentField->Value = 0.001f;
  enemy->EnemyHp = 200;
  bm->ProcessCurrentField();
  EXPECT_EQ(enemy->EnemyHp, 199);
}

// The field deals 50 x 0.3 = 15 to an enemy with 10 health. Health stops at 0, and
// ProcessCurrentField itself must lead to the death check, since nothing else is called here.
TEST_F(BattleFieldsTest, ADamageFieldThatFellsTheEnemyEndsTheBattle) {
  enemy->EnemyHp = 10;
  ASSERT_TRUE(bm->TrySetPlayerField(Field("火域", 1), 0.3f, 0, "Damage"));
  bm->ProcessCurrentField();
  EXPECT_EQ(enemy->EnemyHp, 0);
  EXPECT_TRUE(bm->isBattleEnd);
}

TEST_F(BattleFieldsTest, ASlowFieldSlowsTheOtherSideForTheRoundItActsIn) {
  ASSERT_TRUE(bm->TrySetEnemyField(Field("冰场", 1), 0.15f, 5, "Slow"));
  bm->ProcessCurrentField();
  auto slow = BattleManager::FindStatus(bm->playerStatuses, "减速");
  ASSERT_TRUE(slow);
  EXPECT_FLOAT_EQ(slow->SpeedReduction, 0.15f);
  EXPECT_EQ(slow->Type, game::StatusType::Debuff);
  EXPECT_EQ(enemy->EnemyMny, 45);
  EXPECT_TRUE(Logged("敌人的领域 [冰场] 降低了你的速度！"));

  // The round start's status pass comes after the field: the slow still stands for the turn
  // order and both turns, and outlasts the round end.
  bm->ProcessStatusesAtStart();
  EXPECT_EQ(bm->GetSpeedAfterStatus(100, bm->playerStatuses), 85);
  bm->ProcessStatusesAtEnd();
  EXPECT_TRUE(BattleManager::HasStatus(bm->playerStatuses, "减速"));

  // The next round start renews it while the field stands; once the field is gone it ends at
  // the round start after.
  bm->ProcessCurrentField();
  bm->ProcessStatusesAtStart();
  EXPECT_EQ(bm->GetSpeedAfterStatus(100, bm->playerStatuses), 85);
  bm->CancelCurrentField();
  bm->ProcessStatusesAtEnd();
  // The slot is empty by now, so this call renews nothing, and the status pass after it lets the
  // slow run out.
  bm->ProcessCurrentField();
  bm->ProcessStatusesAtStart();
  EXPECT_FALSE(BattleManager::HasStatus(bm->playerStatuses, "减速"));

  ASSERT_TRUE(bm->TrySetPlayerField(Field("念力场", 1), 0.2f, 7, "Slow"));
  bm->ProcessCurrentField();
  EXPECT_TRUE(BattleManager::HasStatus(bm->enemyStatuses, "减速"));
  EXPECT_EQ(player.playermny, 93);
  EXPECT_TRUE(Logged("你的领域 [念力场] 降低了敌人的速度！"));
}

// The field's slow is 15% for 2 rounds and is merged into a slow already held: the larger
// reduction and the longer duration win separately, and -1 turns counts as longest. So 10% for 3
// rounds becomes 15% for 3 rounds.
TEST_F(BattleFieldsTest, TheIceFieldNeverCutsALongerOrStrongerSlowShort) {
  // The destructor also runs when an ASSERT leaves the test early, so the skill manager does not
  // outlive it.
  struct DropSkills {
    ~DropSkills() { game::SkillManager::DestroyInstance(); }
  } dropSkills;
  const SkillData* iceField = game::SkillManager::Instance()->GetSkillById(10010);  // 冰场: 15%
  const SkillData* iceArrow = game::SkillManager::Instance()->GetSkillById(10033);  // 寒冰箭: 10%, 3 rounds
  ASSERT_TRUE(iceField && iceArrow);
  struct Case {
    const char* what;
    float heldReduction;
    int heldTurns;
    float reductionAfter;
    int turnsAfter;
  } cases[] = {
      {"a weaker, longer slow keeps its rounds", 0.1f, 3, 0.15f, 3},
      {"a stronger one keeps its strength", 0.5f, 2, 0.5f, 2},
      {"a permanent one stays permanent", 0.3f, -1, 0.3f, -1},
      {"a shorter, weaker one is renewed", 0.05f, 1, 0.15f, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    bm->enemyStatuses.clear();
    bm->currentField.reset();
    enemy->EnemyHp = enemy->EnemyMaxHp;
    // Casting the arrow creates the slow the way a battle does. Its strength and duration are then
    // overwritten with the values of the case.
    RunToEnd(bm->StartRoutine(game::SkillEffectFactory::Instance().ExecuteEffect(*iceArrow, Me(), Foe(), bm)));
    auto held = BattleManager::FindStatus(bm->enemyStatuses, "减速");
    ASSERT_TRUE(held);
    EXPECT_EQ(held->RemainingTurns, 3);
    held->SpeedReduction = c.heldReduction;
    held->RemainingTurns = c.heldTurns;
    RunToEnd(bm->StartRoutine(game::SkillEffectFactory::Instance().ExecuteEffect(*iceField, Me(), Foe(), bm)));
    bm->ProcessCurrentField();
    ASSERT_EQ(bm->enemyStatuses.size(), 1u);
    // The same status object must still be in the list: the field changes the held slow in place
    // and adds no second one.
    EXPECT_EQ(bm->enemyStatuses[0], held);
    EXPECT_FLOAT_EQ(held->SpeedReduction, c.reductionAfter);
    EXPECT_EQ(held->RemainingTurns, c.turnsAfter);
  }

  // An enemy that refuses statuses keeps the slow it had, untouched by the field.
  GiveEnemy("活化构装体");
  auto held = BattleManager::FindStatus(bm->enemyStatuses, "减速");
  ASSERT_TRUE(held);
  // Weaker and shorter than the field's own slow, so a renewal would show as 0.15 and 2 rounds.
  held->SpeedReduction = 0.05f;
  held->RemainingTurns = 1;
  bm->ProcessCurrentField();
  EXPECT_FLOAT_EQ(held->SpeedReduction, 0.05f);
  EXPECT_EQ(held->RemainingTurns, 1);
}

TEST_F(BattleFieldsTest, AFieldOfAnEnemyThatLeftTheBattleEnds) {
  ASSERT_TRUE(bm->TrySetEnemyField(Field("火域", 1), 0.3f, 6, "Damage"));
  // The copy has equal values but is another object. The field's caster is the old one, so the
  // field must end before it deals its 9 damage.
  bm->currentEnemy = std::make_shared<game::EnemyData>(*enemy);
  bm->ProcessCurrentField();
  EXPECT_FALSE(bm->currentField);
  EXPECT_EQ(player.playerhp, 100);
}

}  // namespace
