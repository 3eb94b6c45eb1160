#include <charconv>
#include <optional>
#include <string>

#include "app/headless/Runner.h"
#include "game/backpack/ItemStorage.h"
#include "game/core/running.h"
#include "game/player/playerattributes.h"
#include "game/skill/SkillManager.h"
#include "game/talent/TalentDataManager.h"
#include "game/talent/TalentSystem.h"

// Testing tools: content added to the tables can be tried in a run without editing a save.

namespace app {

namespace {

// A whole decimal number in [lo, hi], or nothing.
std::optional<int> WholeNumber(const std::string& text, int lo, int hi) {
  int value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || value < lo || value > hi) return std::nullopt;
  return value;
}

// The skill table's row named by an id or a skill name, or null.
const game::SkillData* FindSkill(const game::SkillManager& skills, const std::string& what) {
  if (auto id = WholeNumber(what, 1, 2147483647)) return skills.GetSkillById(*id);
  for (const game::SkillData& row : skills.GetAllSkillConfigs())
    if (row.SkillName == what) return &row;
  return nullptr;
}

// The talent table's row named by an id or a talent name, or null.
game::TalentRef FindTalent(const std::string& what) {
  if (auto id = WholeNumber(what, 1, 2147483647))
    if (game::TalentRef row = game::TalentDataManager::GetTalentById(*id)) return row;
  for (const game::TalentRef& row : game::TalentDataManager::GetAllTalents())
    if (row && row->TalentName == what) return row;
  return nullptr;
}

}  // namespace

// `give-talent ID` (an id or a name of the talent table): the player holds that talent from now
// on, whatever its race, so a new talent can be tried in the next battle.
// `give-skill ID` (an id or a name of the skill table): the player gains that skill, carried
// while fewer than five are carried. `give ITEM N` (a name or an id of the item table; N is 1
// when left out): N of that item go into the backpack, as many as fit.
void AddContentCommands(HeadlessRunner& runner) {
  runner.AddCommand("give-skill", [](HeadlessRunner&, const std::string& what) {
    if (what.empty()) return CommandResult::Fail("give-skill: which skill? (an id or a name of the skill table)");
    game::running::Instance();
    game::SkillManager* skills = game::SkillManager::Instance();
    const game::SkillData* row = FindSkill(*skills, what);
    if (!row) return CommandResult::Fail("give-skill: no skill \"" + what + "\" in the skill table");
    const std::string name = row->SkillName + " (" + std::to_string(row->ID) + ")";
    if (skills->IsSkillOwned(row->ID)) return CommandResult::Ok("skill " + name + ": owned already");
    skills->GainNewSkill(row->ID);
    if (!skills->IsSkillOwned(row->ID)) return CommandResult::Fail("give-skill: " + name + " was not added");
    bool carried = false;
    for (const auto& skill : skills->EquippedSkills) carried = carried || (skill && skill->ID == row->ID);
    return CommandResult::Ok("skill " + name + (carried ? ": carried" : ": owned, not carried (five are carried)"));
  });

  runner.AddCommand("give-talent", [](HeadlessRunner&, const std::string& what) {
    if (what.empty()) return CommandResult::Fail("give-talent: which talent? (an id or a name of the talent table)");
    game::playerattributes* player = game::running::Instance()->player.get();
    if (!player) return CommandResult::Fail("give-talent: the run has no player");
    game::TalentRef row = FindTalent(what);
    if (!row) return CommandResult::Fail("give-talent: no talent \"" + what + "\" in the talent table");
    const std::string name = row->TalentName + " (" + std::to_string(row->id) + ")";
    if (player->HasTalentId(row->id)) return CommandResult::Ok("talent " + name + ": held already");
    player->playerTalents.push_back(row);
    game::TalentSystem::EnsureRegistered();
    if (!game::TalentSystem::HasHandler(row->TalentName))
      return CommandResult::Ok("talent " + name + ": held, but it has no handler and does nothing in battle");
    return CommandResult::Ok("talent " + name + ": held");
  });

  runner.AddCommand("give", [](HeadlessRunner&, const std::string& args) {
    auto [what, countText] = SplitFirst(args);
    if (what.empty()) return CommandResult::Fail("give: which item? (give ITEM N)");
    std::optional<int> count = countText.empty() ? std::optional<int>(1) : WholeNumber(countText, 1, 1000000);
    if (!count) return CommandResult::Fail("give: not a count: \"" + countText + "\"");
    game::running::Instance();
    game::ItemStorage* storage = game::ItemStorage::Instance();
    int id = storage->GetItemIdByName(what);
    if (id < 0) id = WholeNumber(what, 1, 2147483647).value_or(-1);
    std::optional<game::ItemStorage::ItemData> item = id > 0 ? storage->GetItemDataById(id) : std::nullopt;
    if (!item) return CommandResult::Fail("give: no item \"" + what + "\" in the item table");
    const int added = storage->AddItem(item, *count);
    std::string line = "item " + item->ItemName + " (" + std::to_string(item->ID) + "): +" + std::to_string(added) +
                       ", " + std::to_string(storage->GetItemCount(item->ID)) + " owned";
    if (added < *count) line += " (" + std::to_string(*count - added) + " did not fit)";
    return CommandResult::Ok(line);
  });
}

}  // namespace app
