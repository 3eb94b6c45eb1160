#pragma once

#include <array>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/Routine.h"
#include "game/skill/ISkillEffect.h"

namespace game {

// Picks a skill's effect by the skill's name. The fifteen skills with effects of their own get
// one shared effect object each; every other name gets a new table-driven DefaultSkillEffect.
// Created on first use and kept for the process.
class SkillEffectFactory {
 public:
  // The skills with effects of their own, in registration order.
  static constexpr std::array<std::string_view, 15> kSpecialSkillNames = {
      "风行", "火域",   "振奋", "恐吓", "淬毒",   "冰盾",     "治愈光环", "飘影",
      "冰场", "念力场", "水盾", "清神", "三连击", "快速打击", "格挡反击"};

  static SkillEffectFactory& Instance();
  // Forgets the factory; the next Instance() builds it afresh (test fixtures).
  static void Reset();

  // Stores one new object of each special effect under its name, then logs how many there are.
  void RegisterAllEffects();
  // Stores or replaces the effect of a name.
  void RegisterEffect(const std::string& skillName, std::shared_ptr<ISkillEffect> effect);
  bool IsSpecialSkill(std::string_view skillName) const;
  // The registered object, or a new DefaultSkillEffect for any other name.
  std::shared_ptr<ISkillEffect> GetEffect(std::string_view skillName) const;

  // Looks up the skill's effect, runs its Execute routine to the end, then ends.
  engine::Routine ExecuteEffect(SkillData skill, Combatant caster, Combatant target, BattleManager* battleManager);
  std::string GetSkillDescription(const SkillData& skill) const;
  bool IsSkillAvailable(const SkillData& skill, Combatant caster) const;
  // Whether using the skill attacks the other side: 三连击, 快速打击, and a table-driven skill that
  // strikes (damage at its level, no healing). Fields, buffs, shields and stances do not.
  static bool IsStrike(const SkillData& skill);

  // The effect object of one special skill name, or null while that effect is not built: such a
  // name then falls to the default effect. Defined in SpecialSkillEffects.cpp, the one place
  // where the special effect classes are listed.
  static std::shared_ptr<ISkillEffect> CreateSpecialEffect(std::string_view skillName);

 private:
  SkillEffectFactory();
  std::map<std::string, std::shared_ptr<ISkillEffect>, std::less<>> skillEffects;
};

}  // namespace game
