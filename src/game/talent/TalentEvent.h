#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

namespace game {

// What a talent handler is told about the event that reached it. It takes one of four forms:
// nothing (low health, battle end, most direct calls), a text ("BattleStart", "TurnStart"), a
// boxed amount (a direct call with a number), or an amount with a tag ("DamageDealt",
// "DamageTaken", "Heal"). A dispatcher builds a fresh one for every talent it asks; handlers
// never keep it. A hit about to land is no event of this kind: only a talent registered as a
// before-damage one is asked about it, with an IncomingHit.
class TalentEvent {
 public:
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

  bool IsNull() const { return form_ == Form::Null; }
  bool IsText(std::string_view text) const { return form_ == Form::Text && text_ == text; }
  bool IsBattleStart() const { return IsText(kBattleStart); }
  bool IsTurnStart() const { return IsText(kTurnStart); }
  bool IsTagged(std::string_view tag) const { return form_ == Form::Tagged && text_ == tag; }
  bool IsDamageDealt() const { return IsTagged(kDamageDealt); }
  bool IsDamageTaken() const { return IsTagged(kDamageTaken); }
  bool IsHeal() const { return IsTagged(kHeal); }
  bool IsBoxed() const { return form_ == Form::Boxed; }

  // The number the event carries: the amount of a tagged event, the boxed value of a direct
  // call; 0 for the other forms.
  int Amount() const { return amount_; }
  // The text of a text event or the tag of a tagged one; empty otherwise.
  std::string_view Tag() const { return text_; }

 private:
  enum class Form { Null, Text, Boxed, Tagged };

  Form form_ = Form::Null;
  std::string text_;
  int amount_ = 0;
};

// A hit about to land on a before-damage talent's holder, as the talent is asked about it.
class IncomingHit {
 public:
  using DamageSetter = std::function<void(int)>;

  IncomingHit(int damage, DamageSetter setter) : damage_(damage), setter_(std::move(setter)) {}

  // The damage this talent is offered: as it came in, or what the chain before it left.
  int Amount() const { return damage_; }
  // Offers the damage this talent wants the hit to do (see TalentSystem::TriggerBeforeTakeDamage
  // for which offer wins).
  void SetDamage(int damage) const {
    if (setter_) setter_(damage);
  }

 private:
  int damage_;
  DamageSetter setter_;
};

}  // namespace game
