#pragma once

#include <string>
#include <utility>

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

}  // namespace game
