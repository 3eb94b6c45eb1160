/*
 * Loads the skill table and runs the inventory built from it. Table rows stay as they were read; a
 * gained skill is a separate copy that moves between the carried and the uncarried list and is
 * upgraded there. Moves identify a skill by its object address while ownership goes by ID, so a
 * move needs the pointer held in a list, not a table row. A successful equip, unequip, upgrade or
 * gain ends by asking an open skill page to redraw.
 */
#include "game/skill/SkillManager.h"

#include <algorithm>
#include <limits>
#include <string>

#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/Scene.h"

namespace game {

namespace {

using SkillList = std::vector<std::shared_ptr<SkillData>>;

// Compares addresses, not IDs: a table row or another copy of the same skill is not found.
SkillList::iterator FindObject(SkillList& list, const SkillData* skill) {
  return std::find_if(list.begin(), list.end(), [skill](const auto& owned) { return owned.get() == skill; });
}

bool HoldsId(const SkillList& list, int id) {
  return std::any_of(list.begin(), list.end(), [id](const auto& owned) { return owned && owned->ID == id; });
}

SkillPageView* FindSkillPage() { return engine::SceneManager::FindObjectOfType<SkillPageView>(); }

}  // namespace

void SkillManager::Awake() {
  single::Awake();
  if (!IsRegistered()) return;  // a duplicate removes itself
  // The table must come first: the starter skill is copied from one of its rows.
  LoadSkillConfig();
  InitPlayerSkills();
}

void SkillManager::LoadSkillConfig() {
  // Cleared before reading, so a failed load leaves no rows: GetSkillById then returns null and
  // the random draw returns -1.
  allSkillConfig.clear();
  auto text = engine::Resources::LoadText("SkillTable");
  if (!text) {
    engine::Log::Error("[SkillManager] 未找到技能配置表SkillTable！");
    return;
  }
  std::string error;
  auto rows = ReadSkillTable(*text, &error);
  if (!rows) {
    engine::Log::Error("[SkillManager] JSON解析失败：" + error + "\n");
    return;
  }
  if (rows->empty()) {
    engine::Log::Error("[SkillManager] SkillTable.json解析为空！请检查JSON格式");
    return;
  }
  allSkillConfig = std::move(*rows);
  engine::Log::Info("[SkillManager] 成功加载" + std::to_string(allSkillConfig.size()) + "个技能配置");
}

void SkillManager::InitPlayerSkills() {
  EquippedSkills.clear();
  UnEquippedSkills.clear();
  const SkillData* starter = GetStarterSkill();
  if (!starter) {
    engine::Log::Error("[SkillManager] 配置表中未找到初始技能「撞击」！");
    return;
  }
  // A copy, so that upgrading the player's skill leaves the table row unchanged.
  EquippedSkills.push_back(std::make_shared<SkillData>(*starter));
  engine::Log::Info("[SkillManager] 初始化初始技能：撞击");
}

const SkillData* SkillManager::GetStarterSkill() const {
  auto starter = std::find_if(allSkillConfig.begin(), allSkillConfig.end(),
                              [](const SkillData& row) { return row.SkillName == "撞击"; });
  return starter == allSkillConfig.end() ? nullptr : &*starter;
}

void SkillManager::AddSkillPoints(int count) {
  // With neither the count nor the total negative, the subtraction below cannot overflow.
  if (count < 0) return;
  // Saturate instead of wrapping round on an absurd total.
  SkillPoints =
      count > std::numeric_limits<int>::max() - SkillPoints ? std::numeric_limits<int>::max() : SkillPoints + count;
  engine::Log::Info("获得" + std::to_string(count) + "技能点，当前总技能点：" + std::to_string(SkillPoints));
  // Without the skill page open nothing shows the points: the page reads them when it opens.
  if (SkillPageView* page = FindSkillPage()) {
    page->UpdateSkillPointsUI();
    page->UpdateAllSkillUI();
  }
}

bool SkillManager::EquipSkill(const SkillData* skill) {
  if (!skill || static_cast<int>(EquippedSkills.size()) >= MaxEquippedSkillCount) return false;
  auto it = FindObject(UnEquippedSkills, skill);
  if (it == UnEquippedSkills.end()) return false;
  // Moving the pointer out leaves an empty slot for the erase to remove; erasing first would
  // invalidate the iterator.
  std::shared_ptr<SkillData> moved = std::move(*it);
  UnEquippedSkills.erase(it);
  EquippedSkills.push_back(std::move(moved));
  NotifyUIUpdate();
  return true;
}

bool SkillManager::IsLastCarriedSkill(const SkillData* skill) const {
  return skill && EquippedSkills.size() == 1 && EquippedSkills.front().get() == skill;
}

bool SkillManager::UnEquipSkill(const SkillData* skill) {
  if (!skill || IsLastCarriedSkill(skill)) return false;
  auto it = FindObject(EquippedSkills, skill);
  if (it == EquippedSkills.end()) return false;
  std::shared_ptr<SkillData> moved = std::move(*it);
  EquippedSkills.erase(it);
  UnEquippedSkills.push_back(std::move(moved));
  NotifyUIUpdate();
  return true;
}

bool SkillManager::UpgradeSkill(SkillData* skill) {
  // Checked before the cost, because the cost is 0 at the highest level and would pass the points
  // test.
  if (!skill || skill->Level >= skill->LevelMax) return false;
  // Read before the level rises, since the cost belongs to the current level. With 5 points and a
  // cost of 3, 2 remain; a cost missing from the table counts as 0, which makes the upgrade free.
  int cost = skill->GetUpgradeCost();
  if (SkillPoints < cost) return false;
  SkillPoints -= cost;
  skill->Upgrade();
  NotifyUIUpdate();
  return true;
}

void SkillManager::GainNewSkill(int skillID) {
  const SkillData* row = GetSkillById(skillID);
  if (!row) {
    engine::Log::Warning("[SkillManager] 不存在ID为" + std::to_string(skillID) + "的技能配置");
    return;
  }
  if (IsSkillOwned(skillID)) {
    engine::Log::Info("[SkillManager] 已拥有技能[" + row->SkillName + "]（ID:" + std::to_string(skillID) +
                      "），无需重复添加");
    return;
  }
  auto copy = std::make_shared<SkillData>(*row);
  // With four carried the copy becomes the fifth; with five it goes to the other list. The log
  // lines take the name from the row because the copy has been moved away.
  if (static_cast<int>(EquippedSkills.size()) < MaxEquippedSkillCount) {
    EquippedSkills.push_back(std::move(copy));
    engine::Log::Info("[SkillManager] 获得新技能[" + row->SkillName + "]，已自动装备");
  } else {
    UnEquippedSkills.push_back(std::move(copy));
    engine::Log::Info("[SkillManager] 获得新技能[" + row->SkillName + "]，已加入未携带列表（携带栏已满）");
  }
  NotifyUIUpdate();
}

bool SkillManager::IsSkillOwned(int skillID) const {
  return HoldsId(EquippedSkills, skillID) || HoldsId(UnEquippedSkills, skillID);
}

std::vector<int> SkillManager::GetAllSkillIDs() const {
  std::vector<int> ids;
  ids.reserve(allSkillConfig.size());
  for (const SkillData& row : allSkillConfig) ids.push_back(row.ID);
  return ids;
}

int SkillManager::GetRandomUnownedSkillID() const {
  std::vector<int> candidates;
  for (const SkillData& row : allSkillConfig)
    if (!IsSkillOwned(row.ID)) candidates.push_back(row.ID);
  // An empty list must stop here, as the upper bound below would be -1. With three candidates the
  // bounds are 0 and 2, the first and last index.
  if (candidates.empty()) return -1;
  int pick = engine::Random::Range(0, static_cast<int>(candidates.size()) - 1);
  return candidates[static_cast<size_t>(pick)];
}

// The result points into allSkillConfig, so it is good only until LoadSkillConfig replaces the
// rows.
const SkillData* SkillManager::GetSkillById(int id) const {
  for (const SkillData& row : allSkillConfig)
    if (row.ID == id) return &row;
  return nullptr;
}

void SkillManager::NotifyUIUpdate() {
  // Skills change on other pages too (a battle's reward, a talent, a loaded save): the skill page
  // reads the inventory when it opens, so only an open one has anything to redraw.
  if (SkillPageView* page = FindSkillPage()) page->UpdateAllSkillUI();
}

}  // namespace game
