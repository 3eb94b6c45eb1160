#include "game/talent/TalentFamilies.h"

#include <vector>

namespace game {

std::span<const TalentFamily> TalentFamilies::All() {
  // One line per family, in this order: regeneration, survival and turn-start talents; defensive,
  // proc and battle-end talents; moonlight and scale armor; bird, acid, spider, plant, goblin and
  // undead; shadow, flower and scale; deep-sea, trap, troll and construct; rot-flourish;
  // rotten-wood; shadow army, domain and armament; withering, wolf, blade and demon; brute,
  // spider-queen, puppet and mutation; devourer, hard-skin, venom and sun; oddity, night, shell,
  // ghost and slime.
  static const std::vector<TalentFamily> families = {};
  return families;
}

}  // namespace game
