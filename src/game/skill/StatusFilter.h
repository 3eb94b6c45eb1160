#pragma once

#include <array>
#include <string_view>

#include "game/skill/Combatant.h"

namespace game {

// Shared answers about statuses: which names no cleansing may remove, and who cannot bleed.
class StatusFilter {
 public:
  static constexpr std::array<std::string_view, 9> UnremovableStatusNames = {"祝福", "呓语", "愤怒", "灾祸", "灾难",
                                                                             "灾劫", "灾熵", "诅咒", "魔气"};

  static bool IsUnremovable(std::string_view statusName);
  // True for a player or an enemy holding the talent 腐血; false for no one.
  static bool IsImmuneToBleed(Combatant target);
};

}  // namespace game
