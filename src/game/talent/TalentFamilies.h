#pragma once

#include <span>

#include "game/talent/TalentSystem.h"

namespace game {

// The talent handler families in the order they register. A family is one registration function
// that registers each of its talent names with TalentSystem::RegisterTalent (and sets the
// follow-up steps it owns). A name registered by two families keeps the earlier family's
// handler, so this order is part of the game's rules.
//
// How the talents that no fixed call reaches get their event:
// - "断体重生", "绝境", "深岩之眠" and "枯木逢春" (health thresholds): the damage-taken event, by one
//   rule (talentkit::IsLowHealthCheck): after every hit the owner takes they look at its health;
//   each fires once per battle, except that "深岩之眠" may sleep again once its 岩眠 has ended.
// - "睡眠" and "不灭狼魂": the low-health chain after damage, once per battle each.
// - The talents that change a hit before it lands are registered as such, with a handler of the
//   hit (TalentSystem::RegisterBeforeDamageTalent); every hit on their holder asks them
//   (TalentSystem::TriggerBeforeTakeDamage), and a damage field's round asks them as a tick,
//   which the per-hit ones sit out. The battle end is declared with TalentHooks::AtBattleEnd.
// - "月光狂暴": the owner's turn start; "感知": battle start.
class TalentFamilies {
 public:
  TalentFamilies() = delete;
  static std::span<const TalentFamily> All();
};

// One registration function per family, each defined in src/game/talent/families/.
void RegisterDamageChainFamily();        // damage-dealt chain and low-health chain
void RegisterRegenerationFamily();       // regeneration, survival and turn-start talents
void RegisterDefensiveFamily();          // defensive, proc and battle-end talents
void RegisterMoonlightScaleFamily();     // moonlight field and scale-armor regrowth
void RegisterBeastFamily();              // bird, acid, spider, plant, goblin and undead
void RegisterShadowFlowerScaleFamily();  // shadow, flower and scale
void RegisterDeepSeaFamily();            // deep-sea, trap, troll and construct
void RegisterRotFlourishFamily();        // rot-flourish switch
void RegisterRottenWoodFamily();         // rotten-wood bind
void RegisterShadowArmyFamily();         // shadow army, shadow domain and shadow armament
void RegisterWitheringFamily();          // withering, wolf, blade and demon
void RegisterBruteFamily();              // brute, spider-queen, puppet and mutation
void RegisterDevourerFamily();           // devourer, hard-skin, venom and sun
void RegisterOddityFamily();             // oddity, night, shell, ghost and slime

}  // namespace game
