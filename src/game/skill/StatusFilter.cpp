#include "game/skill/StatusFilter.h"

#include <algorithm>

#include "game/player/playerattributes.h"
#if __has_include("game/battle/EnemyData.h")
#include "game/battle/EnemyData.h"
#define GAME_HAS_ENEMY_DATA 1
#endif

namespace game {

namespace {
constexpr std::string_view kBleedImmunityTalent = "腐血";

template <class List>
bool HoldsTalentNamed(const List& talents, std::string_view name) {
  return std::any_of(talents.begin(), talents.end(),
                     [name](const auto& talent) { return talent && talent->TalentName == name; });
}
}  // namespace

bool StatusFilter::IsUnremovable(std::string_view statusName) {
  return std::find(UnremovableStatusNames.begin(), UnremovableStatusNames.end(), statusName) !=
         UnremovableStatusNames.end();
}

bool StatusFilter::IsImmuneToBleed(Combatant target) {
  if (target.player) return HoldsTalentNamed(target.player->playerTalents, kBleedImmunityTalent);
#ifdef GAME_HAS_ENEMY_DATA
  if (target.enemy) return HoldsTalentNamed(target.enemy->EnemyTalents, kBleedImmunityTalent);
#endif
  return false;
}

}  // namespace game
