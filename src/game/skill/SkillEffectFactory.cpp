/*
 * Finds the effect object for a skill's name and forwards execution, description and availability
 * to it. These three go through GetEffect, so an unregistered name falls back to the default
 * effect. IsStrike asks the fixed list of special effects instead, so a name added only through
 * RegisterEffect is judged there by its table values. Registered objects are shared by all uses of
 * a skill, so state kept in one would carry over between casts.
 */
#include "game/skill/SkillEffectFactory.h"

#include "engine/Log.h"
#include "game/skill/DefaultSkillEffect.h"

namespace game {

namespace {
std::unique_ptr<SkillEffectFactory>& Slot() {
  // Built on the first call, so the order of static initialisation across files does not matter.
  static std::unique_ptr<SkillEffectFactory> slot;
  return slot;
}
}  // namespace

SkillEffectFactory::SkillEffectFactory() { RegisterAllEffects(); }

SkillEffectFactory& SkillEffectFactory::Instance() {
  auto& slot = Slot();
  // Uses new directly because the constructor is private and std::make_unique could not reach it.
  if (!slot) slot.reset(new SkillEffectFactory());
  return *slot;
}

// References obtained from Instance() dangle after this and must be fetched again.
void SkillEffectFactory::Reset() { Slot().reset(); }

const SkillEffectFactory::SpecialEffect* SkillEffectFactory::FindSpecialEffect(std::string_view skillName) {
  for (const SpecialEffect& entry : SpecialEffects())
    if (entry.name == skillName) return &entry;
  return nullptr;
}

void SkillEffectFactory::RegisterAllEffects() {
  for (const SpecialEffect& entry : SpecialEffects()) {
    // An entry whose create returns null is skipped, so the logged count can be lower than the
    // list's length.
    if (auto effect = entry.create()) RegisterEffect(std::string(entry.name), std::move(effect));
  }
  engine::Log::Info("[SkillEffectFactory] 已注册 " + std::to_string(skillEffects.size()) + " 个特殊技能效果");
}

void SkillEffectFactory::RegisterEffect(const std::string& skillName, std::shared_ptr<ISkillEffect> effect) {
  if (!effect) return;
  skillEffects[skillName] = std::move(effect);
}

bool SkillEffectFactory::IsSpecialSkill(std::string_view skillName) const {
  return skillEffects.find(skillName) != skillEffects.end();
}

std::shared_ptr<ISkillEffect> SkillEffectFactory::GetEffect(std::string_view skillName) const {
  auto it = skillEffects.find(skillName);
  if (it != skillEffects.end()) return it->second;
  return std::make_shared<DefaultSkillEffect>();
}

engine::Routine SkillEffectFactory::ExecuteEffect(SkillData skill, Combatant caster, Combatant target,
                                                  BattleManager* battleManager) {
  // The effect object stays alive in this frame for as long as its routine runs.
  std::shared_ptr<ISkillEffect> effect = GetEffect(skill.SkillName);
  co_await effect->Execute(skill, caster, target, battleManager);
}

std::string SkillEffectFactory::GetSkillDescription(const SkillData& skill) const {
  return GetEffect(skill.SkillName)->GetDescription(skill);
}

bool SkillEffectFactory::IsStrike(const SkillData& skill) {
  if (const SpecialEffect* special = FindSpecialEffect(skill.SkillName)) return special->kind == Kind::Strike;
  const int i = skill.LevelIndex();
  // Damage defaults to 0 here, so a row without any is no strike. Damage 1.2 with healing 0.3 is
  // none either.
  return SkillData::GetArrayValue(skill.SkillDamage, i, 0.0f) > 0 &&
         SkillData::GetArrayValue(skill.SkillRestoresHealth, i, 0.0f) <= 0;
}

bool SkillEffectFactory::IsSkillAvailable(const SkillData& skill, Combatant caster) const {
  return GetEffect(skill.SkillName)->IsAvailable(skill, caster);
}

}  // namespace game
