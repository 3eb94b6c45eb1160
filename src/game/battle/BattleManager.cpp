#include "game/battle/BattleManager.h"

#include <algorithm>

#include "engine/Log.h"

namespace game {

const std::set<std::string, std::less<>> BattleManager::StackBasedPositiveStatus = {"祝福", "呓语", "魔气", "饱腹",
                                                                                    "繁茂", "鼓舞", "绿叶"};
const std::set<std::string, std::less<>> BattleManager::StackBasedNegativeStatus = {"呓语", "污染", "枯竭", "落叶"};

BattleManager::BattleManager() : playerPassives(&ownPlayerPassives_), enemyPassives(&ownEnemyPassives_) {}
BattleManager::~BattleManager() = default;

void BattleManager::Awake() {}
void BattleManager::Start() {}
void BattleManager::OnDestroy() {}

int BattleManager::GetScaleWrathStacks(const playerattributes* who) const {
  auto it = scaleWrathStacks.find(who);
  return it == scaleWrathStacks.end() ? 0 : it->second;
}
void BattleManager::SetScaleWrathStacks(const playerattributes* who, int stacks) { scaleWrathStacks[who] = stacks; }
int BattleManager::GetWaterSpiritStoredDamage(const playerattributes* who) const {
  auto it = waterSpiritStoredDamage.find(who);
  return it == waterSpiritStoredDamage.end() ? 0 : it->second;
}
void BattleManager::SetWaterSpiritStoredDamage(const playerattributes* who, int value) {
  waterSpiritStoredDamage[who] = value;
}
void BattleManager::SetMimicryBonus(int atk, int def, int spd) {
  mimicryBonusAtk = atk;
  mimicryBonusDef = def;
  mimicryBonusSpd = spd;
}
void BattleManager::ResetMimicryBonus() {}
void BattleManager::UndoMimicryBonusSilently() {}
bool BattleManager::CheckIsNight() const { return IsNight(); }
bool BattleManager::IsNight() { return false; }
bool BattleManager::IsDay() { return true; }
void BattleManager::AddBattleInfo(const std::string& message) { engine::Log::Info("[战斗信息] " + message); }
void BattleManager::UpdatePlayerUI() {}
void BattleManager::UpdateEnemyUI() {}
void BattleManager::UpdateStatusUI(const StatusList&, engine::Text*) {}
void BattleManager::GenerateSkillButtons() {}
void BattleManager::OnSkillSelected(std::shared_ptr<SkillData>) {}
void BattleManager::OnEscapeButtonClick() {}
void BattleManager::DebugPrintPlayerStats() {}
void BattleManager::UpdateShadowArmamentAtEnd() {}

BattleManager::StatusList& BattleManager::StatusesOf(Combatant side) {
  return side.IsPlayer() ? playerStatuses : enemyStatuses;
}

int BattleManager::RemoveAllStatuses(StatusList& list, std::string_view name) {
  auto before = list.size();
  std::erase_if(list, [&](const std::shared_ptr<Status>& s) { return s && s->StatusName == name; });
  return static_cast<int>(before - list.size());
}

std::shared_ptr<Status> BattleManager::FindStatus(const StatusList& list, std::string_view name) {
  for (const auto& s : list)
    if (s && s->StatusName == name) return s;
  return nullptr;
}

}  // namespace game
