#pragma once

#include <span>

#include "game/talent/TalentSystem.h"

namespace game {

// The talent handler families in the order they register. A family is one registration function
// that registers each of its talent names with TalentSystem::RegisterTalent (and sets the
// follow-up steps it owns). A name registered by two families keeps the earlier family's
// handler, so this order is part of the game's rules.
class TalentFamilies {
 public:
  TalentFamilies() = delete;
  static std::span<const TalentFamily> All();
};

// One registration function per family, each defined in src/game/talent/families/.
void RegisterDamageChainFamily();          // damage-dealt chain and low-health chain
void RegisterRegenerationFamily();         // regeneration, survival and turn-start talents
void RegisterDefensiveFamily();            // defensive, proc and battle-end talents
void RegisterMoonlightScaleFamily();       // moonlight field and scale-armor regrowth
void RegisterBeastFamily();                // bird, acid, spider, plant, goblin and undead
void RegisterShadowFlowerScaleFamily();    // shadow, flower and scale
void RegisterDeepSeaFamily();              // deep-sea, trap, troll and construct
void RegisterRotFlourishFamily();          // rot-flourish switch
void RegisterRottenWoodFamily();           // rotten-wood bind
void RegisterShadowArmyFamily();           // shadow army, shadow domain and shadow armament
void RegisterWitheringFamily();            // withering, wolf, blade and demon
void RegisterBruteFamily();                // brute, spider-queen, puppet and mutation
void RegisterDevourerFamily();             // devourer, hard-skin, venom and sun
void RegisterOddityFamily();               // oddity, night, shell, ghost and slime

}  // namespace game
