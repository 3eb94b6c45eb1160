#include "app/headless/Runner.h"
#include "game/battle/BattleDataTransfer.h"
#include "game/battle/EnemyDataManager.h"
#include "game/core/running.h"
#include "game/skill/SkillManager.h"

namespace app {

// `enemy NAME`: rolls that enemy from the enemy table into the battle hand-over slot, so that a
// following `scene Battle Page` starts a fight against it. A script that starts straight in a
// battle gets a run (a rolled player with the starter skill) on the way.
void AddEnemyCommand(HeadlessRunner& runner) {
  runner.AddCommand("enemy", [](HeadlessRunner&, const std::string& name) {
    if (name.empty()) return CommandResult::Fail("enemy: which enemy?");
    std::unique_ptr<game::EnemyData> enemy = game::EnemyDataManager::GetEnemyByName(name);
    if (!enemy) return CommandResult::Fail("enemy: no enemy named \"" + name + "\" in the enemy table");
    std::string line = "enemy " + enemy->EnemyName + ": hp " + std::to_string(enemy->EnemyHp) + "/" +
                       std::to_string(enemy->EnemyMaxHp) + " atk " + std::to_string(enemy->EnemyAtk) + " def " +
                       std::to_string(enemy->EnemyDef) + " spd " + std::to_string(enemy->EnemySpd);
    game::running::Instance();
    game::SkillManager::Instance();
    game::BattleDataTransfer::CurrentEnemy = std::move(enemy);
    return CommandResult::Ok(line);
  });
}

}  // namespace app
