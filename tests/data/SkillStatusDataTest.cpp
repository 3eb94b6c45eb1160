#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/Resources.h"
#include "game/skill/SkillData.h"
#include "game/skill/SkillEffectFactory.h"

namespace {

std::vector<game::SkillData> LoadSkills() {
  auto text = engine::Resources::LoadText("SkillTable");
  if (!text) return {};
  std::string error;
  auto rows = game::ReadSkillTable(*text, &error);
  EXPECT_TRUE(rows) << error;
  return rows ? *rows : std::vector<game::SkillData>{};
}

TEST(SkillStatusDataTest, SkillTableReadsWithIdsThatAreUniqueAndReal) {
  auto skills = LoadSkills();
  ASSERT_FALSE(skills.empty());
  std::set<int> ids;
  std::set<std::string> names;
  for (const auto& skill : skills) {
    EXPECT_TRUE(ids.insert(skill.ID).second) << "duplicate id " << skill.ID;
    EXPECT_TRUE(names.insert(skill.SkillName).second) << "duplicate name " << skill.SkillName;
    EXPECT_NE(skill.ID, 999) << skill.SkillName;
    EXPECT_GT(skill.ID, 0) << skill.SkillName;
    EXPECT_FALSE(skill.SkillName.empty()) << skill.ID;
  }
}

TEST(SkillStatusDataTest, EverySkillHasItsLevelsFilled) {
  for (const auto& skill : LoadSkills()) {
    SCOPED_TRACE(skill.SkillName);
    EXPECT_GE(skill.LevelMax, 1);
    EXPECT_GE(skill.Level, 1);
    EXPECT_LE(skill.Level, skill.LevelMax);
    const size_t levels = static_cast<size_t>(std::max(skill.LevelMax, 0));
    EXPECT_GE(skill.ConsumeVit.size(), levels);
    EXPECT_GE(skill.ConsumeMny.size(), levels);
    EXPECT_GE(skill.Upgradeskillpoints.size(), levels > 0 ? levels - 1 : 0);
    for (const auto* values : {&skill.SkillHit, &skill.SkillDamage, &skill.SkillSpeedBonus, &skill.SkillAttackBonus,
                               &skill.SkillDamageReduction, &skill.SkillRestoresHealth, &skill.SkillDefenseBonus,
                               &skill.SkillSpeedReduction, &skill.SkillEvasionBonus})
      EXPECT_GE(values->size(), levels);
    EXPECT_GE(skill.SkillNumber.size(), levels);
    for (size_t k = 0; k + 1 < levels && k < skill.Upgradeskillpoints.size(); ++k)
      EXPECT_GT(skill.Upgradeskillpoints[k], 0) << "level " << k + 1 << " upgrades for free";
    for (float hit : skill.SkillHit) {
      EXPECT_GE(hit, 0.0f);
      EXPECT_LE(hit, 1.0f);
    }
  }
}

TEST(SkillStatusDataTest, TheStarterAndEveryNamedEffectHaveARow) {
  std::set<std::string> names;
  for (const auto& skill : LoadSkills()) names.insert(skill.SkillName);
  EXPECT_TRUE(names.count("撞击"));
  for (std::string_view special : game::SkillEffectFactory::kSpecialSkillNames)
    EXPECT_TRUE(names.count(std::string(special))) << special;
}

}  // namespace
