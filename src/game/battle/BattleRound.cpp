#include "game/battle/BattleManager.h"

namespace game {

engine::Routine BattleManager::BattleRound() { co_return; }
engine::Routine BattleManager::PlayerTurn() { co_return; }
engine::Routine BattleManager::ExecutePlayerAction(std::shared_ptr<SkillData>) { co_return; }

}  // namespace game
