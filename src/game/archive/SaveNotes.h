#pragma once

#include <string>
#include <vector>

namespace game {

// Notes a load takes about a save (members held to their range, members that were missing): it
// counts every note but keeps only the first few, so that a save with millions of odd rows
// cannot make the load's memory or its log grow with it.
class SaveNotes {
 public:
  static constexpr size_t kKept = 20;

  void Add(std::string note) {
    ++count_;
    if (kept_.size() < kKept) kept_.push_back(std::move(note));
  }
  bool empty() const { return count_ == 0; }
  // Every note added, also those not kept.
  size_t size() const { return count_; }
  const std::vector<std::string>& Kept() const { return kept_; }
  std::vector<std::string>::const_iterator begin() const { return kept_.begin(); }
  std::vector<std::string>::const_iterator end() const { return kept_.end(); }

 private:
  std::vector<std::string> kept_;
  size_t count_ = 0;
};

}  // namespace game
