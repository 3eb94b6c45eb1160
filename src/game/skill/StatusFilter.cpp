/*
 * Answers both questions by searching names: a fixed list for removal, and the talents of
 * whichever side the combatant holds for bleeding.
 */
#include "game/skill/StatusFilter.h"

#include <algorithm>

#include "game/battle/EnemyData.h"
#include "game/player/playerattributes.h"

namespace game {

namespace {
constexpr std::string_view kBleedImmunityTalent = "腐血";

// A template, so one search serves both talent lists; null entries are skipped.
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
  // The player is tested first; the enemy counts only without one.
  if (target.player) return HoldsTalentNamed(target.player->playerTalents, kBleedImmunityTalent);
  if (target.enemy) return HoldsTalentNamed(target.enemy->EnemyTalents, kBleedImmunityTalent);
  return false;
}

}  // namespace game
