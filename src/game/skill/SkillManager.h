#pragma once

#include <memory>
#include <vector>

#include "game/core/single.h"
#include "game/skill/SkillData.h"

namespace game {

// What the skill page offers the inventory: the inventory asks the page in the loaded scenes to
// redraw after a change. The skill page component (SkillUIManager) implements it.
class SkillPageView {
 public:
  virtual ~SkillPageView() = default;
  virtual void UpdateSkillPointsUI() = 0;
  virtual void UpdateAllSkillUI() = 0;
};

// Everything the player owns of skills for a run: the skill table, the carried skills (at most
// five), the other owned skills and the unspent skill points. One per run, kept across scene
// loads; the save game's teardown (new game, load, exit to menu) ends it.
class SkillManager : public single<SkillManager> {
 public:
  static constexpr int MaxEquippedSkillCount = 5;
  // The stand-in skill the skill page shows when nothing is owned ("测试技能"); it has no table
  // row and is never saved.
  static constexpr int PlaceholderSkillId = 999;

  // The rows of the skill table in file order; never changed after loading.
  std::vector<SkillData> allSkillConfig;
  // Owned skills are copies of table rows; each object is in exactly one of the two lists.
  std::vector<std::shared_ptr<SkillData>> EquippedSkills;
  std::vector<std::shared_ptr<SkillData>> UnEquippedSkills;
  int SkillPoints = 0;

  void LoadSkillConfig();
  // Starts the inventory with the starter skill 撞击, carried.
  void InitPlayerSkills();
  // The table row of the starter skill 撞击 (the first of that name), or null.
  const SkillData* GetStarterSkill() const;
  void AddSkillPoints(int count);
  // Moves an owned, uncarried skill to the end of the carried list; false when five are carried.
  bool EquipSkill(const SkillData* skill);
  // Moves a carried skill to the end of the other list; false when it is not carried or is the
  // last carried one (a battle without a skill could not be won).
  bool UnEquipSkill(const SkillData* skill);
  bool IsLastCarriedSkill(const SkillData* skill) const;
  // Spends the cost of the next level and raises the skill; false at the highest level or
  // without enough points.
  bool UpgradeSkill(SkillData* skill);
  // Adds a copy of the table row with that id: carried while fewer than five are carried.
  void GainNewSkill(int skillID);
  bool IsSkillOwned(int skillID) const;
  std::vector<int> GetAllSkillIDs() const;
  // A uniformly drawn id of a table row the player does not own, or -1.
  int GetRandomUnownedSkillID() const;
  // The table row itself (not a copy), or null.
  const SkillData* GetSkillById(int id) const;
  const std::vector<SkillData>& GetAllSkillConfigs() const { return allSkillConfig; }
  void NotifyUIUpdate();

 protected:
  void Awake() override;
};

}  // namespace game
