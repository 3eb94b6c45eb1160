#pragma once

#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "engine/Routine.h"
#include "game/skill/ISkillEffect.h"

namespace game {

// Picks a skill's effect by the skill's name. The skills with effects of their own (the list in
// SpecialSkillEffects.cpp) get one shared effect object each; every other name gets a new
// table-driven DefaultSkillEffect. Created on first use and kept for the process.
class SkillEffectFactory {
 public:
  // Whether using a special skill attacks the other side.
  enum class Kind { Support, Strike };
  // One skill with an effect of its own: its name in the skill table, how its effect object is
  // made, and whether it strikes.
  struct SpecialEffect {
    std::string_view name;
    std::shared_ptr<ISkillEffect> (*create)();
    Kind kind = Kind::Support;
  };
  // The skills with effects of their own, in registration order. Defined in
  // SpecialSkillEffects.cpp, the one place where the special effect classes are listed.
  static std::span<const SpecialEffect> SpecialEffects();
  // The entry of a special skill name, or null for a skill of the default effect.
  static const SpecialEffect* FindSpecialEffect(std::string_view skillName);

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
  // Whether using the skill attacks the other side: a special skill listed as a strike (三连击,
  // 快速打击), and a table-driven skill that strikes (damage at its level, no healing). Fields,
  // buffs, shields and stances do not.
  static bool IsStrike(const SkillData& skill);

 private:
  SkillEffectFactory();
  std::map<std::string, std::shared_ptr<ISkillEffect>, std::less<>> skillEffects;
};

}  // namespace game
