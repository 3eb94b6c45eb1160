#pragma once

#include <vector>

namespace game {

// The titles in the save file: the unlocked ids in unlock order and the worn one (0: none).
class TitleSaveData {
 public:
  std::vector<int> unlockedTitleIDs;
  int equippedTitleID = 0;

  template <class Self, class V>
  static void Visit(Self& s, V& v) {
    v("unlockedTitleIDs", s.unlockedTitleIDs);
    v("equippedTitleID", s.equippedTitleID);
  }
};

}  // namespace game
