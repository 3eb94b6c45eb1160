/*
 * Gives tests of talent families short calls that each send one talent a single event on the
 * inherited controller `bm`. They go through TriggerTalent, so the owner must hold the talent and
 * its handler must be registered beforehand, or the call does nothing.
 */
#pragma once

#include <memory>
#include <string>

#include "battle/BattleStepFixture.h"
#include "game/talent/TalentEvent.h"
#include "game/talent/TalentSystem.h"

namespace talentsteps {

// A talent family's handlers called one event at a time, on a controller without its scene.
class TalentStepTest : public battlesteps::BattleStepTest {
 protected:
  // Differs from Taken only in the tag, which is how a handler tells the two kinds of damage
  // apart.
  void Dealt(game::Combatant owner, game::Combatant target, const std::string& talent, int amount) {
    game::TalentSystem::TriggerTalent(owner, target, bm, talent,
                                      game::TalentEvent::Tagged(amount, game::TalentEvent::kDamageDealt));
  }
  void Taken(game::Combatant owner, game::Combatant target, const std::string& talent, int amount) {
    game::TalentSystem::TriggerTalent(owner, target, bm, talent,
                                      game::TalentEvent::Tagged(amount, game::TalentEvent::kDamageTaken));
  }
  // A start event has no second party, so the target is left empty.
  void TurnStart(game::Combatant owner, const std::string& talent) {
    game::TalentSystem::TriggerTalent(owner, {}, bm, talent, game::TalentEvent::Text(game::TalentEvent::kTurnStart));
  }
  void BattleStart(game::Combatant owner, const std::string& talent) {
    game::TalentSystem::TriggerTalent(owner, {}, bm, talent, game::TalentEvent::Text(game::TalentEvent::kBattleStart));
  }
  std::shared_ptr<game::Status> Find(game::Combatant side, const std::string& name) {
    return game::BattleManager::FindStatus(bm->StatusesOf(side), name);
  }
};

}  // namespace talentsteps
