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

}  // namespace game
