#pragma once

#include <string>

#include "engine/Log.h"

namespace game {

// The saved ids a table no longer has, as a restore skips them: the first few are logged one by
// one ("物品ID 7 不存在于Item.json中，跳过"), the rest only counted and summed up by Finish, so
// that a save of a hundred thousand unknown ids loads quietly.
class SkippedIds {
 public:
  static constexpr int kListed = 10;

  // what: "物品ID"; where: "Item.json" (the warning reads what + id + " 不存在于" + where + "中，跳过").
  SkippedIds(std::string what, std::string where) : what_(std::move(what)), where_(std::move(where)) {}

  void Add(int id) {
    if (++count_ <= kListed) engine::Log::Warning(what_ + " " + std::to_string(id) + " 不存在于" + where_ + "中，跳过");
  }
  // Logs how many were skipped without a line of their own.
  void Finish() const {
    if (count_ > kListed)
      engine::Log::Warning("另有 " + std::to_string(count_ - kListed) + " 个" + what_ + "不存在于" + where_ +
                           "中，已跳过（未逐个列出）");
  }
  int count() const { return count_; }

 private:
  std::string what_, where_;
  int count_ = 0;
};

}  // namespace game
