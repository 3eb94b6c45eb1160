#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/Format.h"

// What an action really changed, for the messages that tell the player about it: a meter that is
// already full gains nothing, and a message must not claim otherwise.
namespace game {

// How far a value moves while apply runs, once every clamp has had its say.
template <class Apply>
int ChangeIn(const int& field, Apply&& apply) {
  const int before = field;
  std::forward<Apply>(apply)();
  return field - before;
}

// The changes part of a message, "体力+3，精神值-2": signed amounts joined by "，", and a change of
// zero left out.
class ChangeList {
 public:
  void Add(const std::string& label, int change, const std::string& suffix = "") {
    if (change == 0) return;
    if (!text_.empty()) text_ += "，";
    text_ += label;
    text_ += engine::FormatSigned(change);
    text_ += suffix;
  }
  bool empty() const { return text_.empty(); }
  const std::string& text() const { return text_; }

 private:
  std::string text_;
};

// The meters an action that takes time may move, each watched from before the action: the lines
// then name each meter's net change over the whole action, the clock's drains included, and a
// meter that ends where it began is left out.
class MeterWatch {
 public:
  void Watch(const char* name, const int& field) { meters_.push_back({name, &field, field}); }
  // What grew, "11 生命值、9 体力", in the order watched; empty when nothing did.
  std::string Gains() const { return Join(+1, ""); }
  // What fell, "8 点饥饿值、3 点精神值"; empty when nothing did.
  std::string Losses() const { return Join(-1, "点"); }

 private:
  struct Meter {
    const char* name;
    const int* field;
    int before;
  };
  std::string Join(int sign, const char* unit) const {
    std::string out;
    for (const Meter& m : meters_) {
      const long long change = sign * (static_cast<long long>(*m.field) - m.before);
      if (change <= 0) continue;
      if (!out.empty()) out += "、";
      out += std::to_string(change) + " " + unit + m.name;
    }
    return out;
  }
  std::vector<Meter> meters_;
};

}  // namespace game
