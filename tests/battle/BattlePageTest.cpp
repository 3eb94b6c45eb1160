#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>

#include "engine/Engine.h"
#include "flows/BattleFlowFixture.h"
#include "game/skill/StatusManager.h"
#include "game/talent/TalentDataManager.h"

// The battle page as the player reads it: its panels against the battle's state.

namespace {

using game::BattleManager;

class BattlePageTest : public battleflow::BattleRunTest {
 protected:
  // A status panel as it reads for a list: each status with its stacks and turns, one a line.
  static std::string Shown(const BattleManager::StatusList& list) {
    std::string text = "状态：";
    for (const auto& s : list) {
      text += s->StatusName;
      if (s->Stacks > 1) text += " x" + std::to_string(s->Stacks);
      if (s->RemainingTurns > 0) text += " (" + std::to_string(s->RemainingTurns) + "回合)";
      text += "\n";
    }
    if (text.back() == '\n') text.pop_back();
    return text;
  }
  static std::string TextOf(const engine::Ref<engine::Text>& text) { return text ? text->text() : "<none>"; }
  // The battle page of a run of seed 5, stepped until it waits for the player's first choice.
  BattleManager* OpenAtTheFirstChoice() {
    StartWith(5);
    runner->Execute("scene Battle Page");
    BattleManager* bm = nullptr;
    for (int i = 0; i < 600 && !(bm && bm->isWaitingForAction && bm->isPlayerTurn); ++i) {
      runner->Frames(1);
      bm = Controller();
    }
    return bm;
  }
  void GiveTalents(std::initializer_list<const char*> names) {
    for (const char* name : names)
      for (const game::TalentRef& talent : game::TalentDataManager::GetAllTalents())
        if (talent && talent->TalentName == name) player->playerTalents.push_back(talent);
    ASSERT_EQ(player->playerTalents.size(), names.size());
  }
};

// The table's wolf, made sturdy, against a player whose talents change statuses in their handlers
// (腐蚀唾液 puts 3 stacks of 碎甲 on the wolf when it is hit, 皮肤排毒 takes a stack of 中毒 off at each
// turn start) and whose skill takes the wolf's health: after every frame, each panel shows what the
// state says, and the frame whose log tells a stack count shows that count beside it.
TEST_F(BattlePageTest, AfterEveryFrameOfAFightThePanelsShowTheState) {
  StartWith(31);
  GiveTalents({"腐蚀唾液", "皮肤排毒"});
  player->playermaxhp = player->playerhp = 3000;
  player->playeratk = 12;
  Ok("scene Battle Page");
  runner->Frames(2);
  BattleManager* bm = Controller();
  ASSERT_NE(bm, nullptr);
  ASSERT_NE(bm->currentEnemy, nullptr);
  ASSERT_FALSE(bm->playerSkills.empty()) << "the player has no skill to tap";
  bm->currentEnemy->EnemyMaxHp = bm->currentEnemy->EnemyHp = 2000;
  auto withStacks = [](const char* name, int stacks) {
    auto status = game::StatusManager::GetStatusCopy(name);
    if (status) status->Stacks = stacks;
    return status;
  };
  ASSERT_TRUE(bm->AddStatusToTarget(game::Combatant(bm->currentEnemy.get()), withStacks("碎甲", 3)));
  ASSERT_TRUE(bm->AddStatusToTarget(game::Combatant(player), withStacks("中毒", 4)));

  // The new lines of the log that name a stack count left (2 or more), each checked against the
  // panel as it reads after the frame; the number of them.
  size_t read = BattleLog().size();
  auto toldBeside = [&](const std::string& log, const std::string& prefix, const std::string& suffix,
                        const std::string& status, const engine::Ref<engine::Text>& panel) {
    int told = 0;
    for (size_t at = log.find(prefix, read); at != std::string::npos; at = log.find(prefix, at + 1)) {
      const size_t digits = at + prefix.size();
      const int left = std::stoi(log.substr(digits, log.find(suffix, digits) - digits));
      if (left < 2) continue;
      ++told;
      EXPECT_TRUE(Has(TextOf(panel), status + " x" + std::to_string(left)))
          << log.substr(at, prefix.size() + 8) << " beside\n"
          << TextOf(panel);
    }
    return told;
  };
  int wornDown = 0, detoxed = 0;
  for (int frame = 0; frame < 60 * 60 && Controller() == bm && bm->currentRound <= 6; ++frame) {
    if (bm->isWaitingForAction && bm->isPlayerTurn) {
      Ok("click SkillButton_" + bm->playerSkills.front()->SkillName);  // the tap and its frame
    } else {
      runner->Frames(1);
    }
    if (Controller() != bm) break;
    SCOPED_TRACE("round " + std::to_string(bm->currentRound) + ", frame " + std::to_string(frame));
    const game::EnemyData& enemy = *bm->currentEnemy;
    ASSERT_EQ(TextOf(bm->enemyBuffText), Shown(bm->enemyStatuses));
    ASSERT_EQ(TextOf(bm->playerBuffText), Shown(bm->playerStatuses));
    ASSERT_EQ(TextOf(bm->enemyHpText),
              "生命：" + std::to_string(enemy.EnemyHp) + "/" + std::to_string(enemy.EnemyMaxHp));
    ASSERT_EQ(TextOf(bm->playerHpText), std::to_string(player->playerhp) + "/" + std::to_string(player->playermaxhp));
    ASSERT_EQ(TextOf(bm->playerMnyText),
              std::to_string(player->playermny) + "/" + std::to_string(player->playermaxmny));
    // The runner reads the same page.
    Ok("expect-text EnemyHpText 生命：" + std::to_string(enemy.EnemyHp) + "/" + std::to_string(enemy.EnemyMaxHp));

    const std::string log = BattleLog();
    wornDown += toldBeside(log, "敌人碎甲层数减1，剩余 ", " 层", "碎甲", bm->enemyBuffText);
    detoxed += toldBeside(log, "皮肤排毒：清除1层中毒，剩余", "层", "中毒", bm->playerBuffText);
    read = log.size();
  }
  EXPECT_GE(wornDown, 1) << "the armour break never wore down to a count of 2 or more\n" << BattleLog();
  EXPECT_GE(detoxed, 1) << "the detox never left 2 stacks or more\n" << BattleLog();
}

// The enemy's panel reads as the player's does: attack, defence and speed after the enemy's
// statuses (the speed the turn order goes by), and 心灵支配's [暗示] among its statuses.
TEST_F(BattlePageTest, TheEnemysPanelShowsItsValuesAfterItsStatusesAndItsHints) {
  BattleManager* bm = OpenAtTheFirstChoice();
  ASSERT_TRUE(bm && bm->isWaitingForAction) << BattleLog();
  GiveTalents({"心灵支配"});
  game::EnemyData& wolf = *bm->currentEnemy;
  wolf.EnemyAtk = 100;
  wolf.EnemyDef = 50;
  wolf.EnemySpd = 20;
  wolf.EnemyMny = 0;
  bm->enemyStatuses = {
      std::make_shared<game::Status>(game::Status::Bonus("攻击增强", game::StatusType::Buff, -1, 0.3f, 0, 0.5f)),
      std::make_shared<game::Status>(game::Status::Reduction("碎甲", game::StatusType::Debuff, 0, 0, 0.2f, 0, 0)),
  };
  engine::Random::Script({0.0, 0.0, 0.0});
  for (int i = 0; i < 3; ++i)
    game::TalentSystem::TriggerTalent(player, {}, bm, "心灵支配", game::TalentEvent::Text(game::TalentEvent::kTurnStart));
  runner->Frames(1);
  EXPECT_EQ(TextOf(bm->enemyAtkText), "攻击：130");
  EXPECT_EQ(TextOf(bm->enemyDefText), "防御：32");  // (1 - 0.2) x 50 x (1 - 0.2)
  EXPECT_EQ(TextOf(bm->enemySpdText), "速度：30");
  EXPECT_EQ(TextOf(bm->enemyBuffText), Shown(bm->enemyStatuses) + "\n暗示 x3");
}

// Waiting for the player's choice, the page asks for no frame of its own: it is stepped at the
// clock's pace (a game minute a second), not at sixty frames a second, and stays as it was.
TEST_F(BattlePageTest, APageWaitingForAChoiceStepsOnlyAtTheClocksPace) {
  BattleManager* bm = OpenAtTheFirstChoice();
  ASSERT_TRUE(bm && bm->isWaitingForAction) << BattleLog();
  const std::string log = BattleLog();
  // The window's loop with nothing coming in: each step when the game says one is due.
  int steps = 0;
  for (double now = 0; now < 10; ++steps) {
    const double due = engine::Engine::SecondsUntilDue();
    ASSERT_LT(due, std::numeric_limits<double>::infinity()) << "the clock keeps turning in battle";
    const double step = std::max(due, 1.0 / 60);
    now += step;
    engine::Engine::Frame(static_cast<float>(step));
  }
  EXPECT_LE(steps, 3 * 10 + 2) << "a page at rest is not stepped every frame";
  EXPECT_EQ(BattleLog(), log);
  EXPECT_TRUE(bm->isWaitingForAction);
}

}  // namespace
