#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace game {

// What a talent handler is told about the event that reached it. It takes one of five forms:
// nothing (low health, battle end, most direct calls), a text ("BattleStart", "TurnStart"), a
// boxed amount (a direct call with a number), an amount with a tag ("DamageDealt",
// "DamageTaken", "Heal"), or the incoming damage with a setter (before damage). A dispatcher
// builds a fresh one for every talent it asks; handlers never keep it.
class TalentEvent {
 public:
  using DamageSetter = std::function<void(int)>;

  static constexpr std::string_view kBattleStart = "BattleStart";
  static constexpr std::string_view kTurnStart = "TurnStart";
  static constexpr std::string_view kDamageDealt = "DamageDealt";
  static constexpr std::string_view kDamageTaken = "DamageTaken";
  static constexpr std::string_view kHeal = "Heal";

  // The empty event.
  TalentEvent() = default;

  static TalentEvent Text(std::string_view text);
  static TalentEvent Boxed(int value);
  static TalentEvent Tagged(int amount, std::string_view tag);
  static TalentEvent BeforeDamage(int incomingDamage, DamageSetter setter);

  bool IsNull() const { return form_ == Form::Null; }
  bool IsText(std::string_view text) const { return form_ == Form::Text && text_ == text; }
  bool IsBattleStart() const { return IsText(kBattleStart); }
  bool IsTurnStart() const { return IsText(kTurnStart); }
  bool IsTagged(std::string_view tag) const { return form_ == Form::Tagged && text_ == tag; }
  bool IsDamageDealt() const { return IsTagged(kDamageDealt); }
  bool IsDamageTaken() const { return IsTagged(kDamageTaken); }
  bool IsHeal() const { return IsTagged(kHeal); }
  bool IsBeforeDamage() const { return form_ == Form::BeforeDamage; }
  bool IsBoxed() const { return form_ == Form::Boxed; }

  // The number the event carries: the amount of a tagged event, the incoming damage before
  // damage, the boxed value of a direct call; 0 for the other forms.
  int Amount() const { return amount_; }
  // The text of a text event or the tag of a tagged one; empty otherwise.
  std::string_view Tag() const { return text_; }
  // Before damage: offers the damage this talent wants the hit to do. The last call made by any
  // talent of the defender wins. Does nothing on the other forms.
  void SetDamage(int damage) const;

 private:
  enum class Form { Null, Text, Boxed, Tagged, BeforeDamage };

  Form form_ = Form::Null;
  std::string text_;
  int amount_ = 0;
  DamageSetter setter_;
};

}  // namespace game
