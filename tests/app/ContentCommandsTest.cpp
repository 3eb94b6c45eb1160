/*
 * Sends give-skill, give-talent and give lines to the runner and compares the answer text with
 * what the skill manager, the player and the item storage then hold. Each test notes a count,
 * checks what an accepted command adds to it, and then expects refused lines to leave it
 * unchanged.
 */
#include <gtest/gtest.h>

#include "game/backpack/ItemStorage.h"
#include "game/core/running.h"
#include "game/player/playerattributes.h"
#include "game/skill/SkillManager.h"
#include "game/talent/TalentDataManager.h"
#include "support/RunnerFixture.h"

namespace {

// The script commands that hand the player a skill or items of the tables.
class ContentCommandsTest : public testsupport::RunnerTest<> {
 protected:
  // Returns the result without asserting on it, so that a test can also expect a refusal.
  app::CommandResult Do(const std::string& line) { return runner->Execute(line); }
};

TEST_F(ContentCommandsTest, GiveSkillAddsTheRowByIdOrName) {
  // The row pointers are used after the loop, so GetAllSkillConfigs has to return lasting storage,
  // not a temporary copy.
  game::SkillManager* skills = game::SkillManager::Instance();
  const game::SkillData* ice = nullptr;
  const game::SkillData* triple = nullptr;
  for (const auto& row : skills->GetAllSkillConfigs()) {
    if (row.SkillName == "冰盾") ice = &row;
    if (row.SkillName == "三连击") triple = &row;
  }
  ASSERT_TRUE(ice && triple);
  // Owned beforehand, the skill would be answered with "owned already" instead of "carried".
  ASSERT_FALSE(skills->IsSkillOwned(ice->ID));

  app::CommandResult result = Do("give-skill " + std::to_string(ice->ID));
  ASSERT_TRUE(result.ok) << result.output;
  EXPECT_TRUE(skills->IsSkillOwned(ice->ID));
  EXPECT_EQ(result.output, "skill 冰盾 (" + std::to_string(ice->ID) + "): carried");
  result = Do("give-skill 三连击");
  ASSERT_TRUE(result.ok) << result.output;
  EXPECT_TRUE(skills->IsSkillOwned(triple->ID));
  // Taken once both skills are in. Ice was given by id and is now repeated by name, so an
  // unchanged total shows that both forms reach the same skill.
  const size_t owned = skills->EquippedSkills.size() + skills->UnEquippedSkills.size();
  result = Do("give-skill 冰盾");
  EXPECT_TRUE(result.ok);
  EXPECT_EQ(result.output, "skill 冰盾 (" + std::to_string(ice->ID) + "): owned already");
  EXPECT_EQ(skills->EquippedSkills.size() + skills->UnEquippedSkills.size(), owned);

  // No argument, an unknown id, an unknown name and a negative id are each refused.
  for (const char* bad : {"give-skill", "give-skill 1", "give-skill 不存在的技能", "give-skill -5"})
    EXPECT_FALSE(Do(bad).ok) << bad;
  EXPECT_EQ(skills->EquippedSkills.size() + skills->UnEquippedSkills.size(), owned);
}

TEST_F(ContentCommandsTest, GiveTalentLetsThePlayerHoldTheRowByIdOrName) {
  game::playerattributes* player = game::running::Instance()->player.get();
  ASSERT_TRUE(player);
  // Talents of another race than the player's, so that the roll cannot have given them.
  game::TalentRef byId, byName;
  for (const game::TalentRef& row : game::TalentDataManager::GetAllTalents()) {
    // The first row that passes fills byId, the second byName, and then the loop ends. Talents
    // already held are passed over, since giving them would add nothing to the count.
    if (row->Race == player->playerrace || player->HasTalentId(row->id)) continue;
    (byId ? byName : byId) = row;
    if (byName) break;
  }
  ASSERT_TRUE(byId && byName);
  const size_t before = player->playerTalents.size();

  app::CommandResult result = Do("give-talent " + std::to_string(byId->id));
  ASSERT_TRUE(result.ok) << result.output;
  EXPECT_EQ(result.output, "talent " + byId->TalentName + " (" + std::to_string(byId->id) + "): held");
  result = Do("give-talent " + byName->TalentName);
  ASSERT_TRUE(result.ok) << result.output;
  // New talents go to the end in the order given: with 3 held before, byId lands at index 3 and
  // byName at index 4.
  ASSERT_EQ(player->playerTalents.size(), before + 2);
  EXPECT_EQ(player->playerTalents[before], byId) << "the catalogue's own row";
  EXPECT_EQ(player->playerTalents[before + 1], byName);

  result = Do("give-talent " + byName->TalentName);
  EXPECT_TRUE(result.ok);
  EXPECT_EQ(result.output, "talent " + byName->TalentName + " (" + std::to_string(byName->id) + "): held already");
  for (const char* bad : {"give-talent", "give-talent 不存在的天赋", "give-talent 0", "give-talent 99999999"})
    EXPECT_FALSE(Do(bad).ok) << bad;
  EXPECT_EQ(player->playerTalents.size(), before + 2);
}

TEST_F(ContentCommandsTest, GiveAddsItemsByNameOrIdAsManyAsFit) {
  game::ItemStorage* storage = game::ItemStorage::Instance();
  const int berry = storage->GetItemIdByName("野莓");
  ASSERT_GT(berry, 0);
  // The checks are relative to this count, so berries the player already has do no harm.
  const int before = storage->GetItemCount(berry);
  app::CommandResult result = Do("give 野莓 3");
  ASSERT_TRUE(result.ok) << result.output;
  EXPECT_EQ(storage->GetItemCount(berry), before + 3);
  EXPECT_EQ(result.output, "item 野莓 (" + std::to_string(berry) + "): +3, " + std::to_string(before + 3) + " owned");
  // Without a number the command gives one, which takes the total from before + 3 to before + 4.
  ASSERT_TRUE(Do("give " + std::to_string(berry)).ok);
  EXPECT_EQ(storage->GetItemCount(berry), before + 4);

  // An amount has to be a positive number, so 0, x and -1 are refused, as are a missing item, an
  // unknown name and the id 0.
  for (const char* bad : {"give", "give 不存在的物品 2", "give 野莓 0", "give 野莓 x", "give 野莓 -1", "give 0"})
    EXPECT_FALSE(Do(bad).ok) << bad;
  EXPECT_EQ(storage->GetItemCount(berry), before + 4);

  // More than the backpack holds: what fits goes in, and the answer says how many did not.
  const int room = storage->GetRemainingCapacity();
  // A partial gift still counts as a success. With room for 20, the line asks for 25: 20 go in,
  // the remaining capacity drops to 0 and 5 are reported as left over.
  result = Do("give 野莓 " + std::to_string(room + 5));
  ASSERT_TRUE(result.ok) << result.output;
  EXPECT_EQ(storage->GetRemainingCapacity(), 0);
  EXPECT_NE(result.output.find("(5 did not fit)"), std::string::npos) << result.output;
}

}  // namespace
