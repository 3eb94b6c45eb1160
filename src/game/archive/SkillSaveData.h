#pragma once

#include <map>
#include <vector>

namespace game {

// The skill inventory in the save file: the points, the carried and the other owned skills by id
// in list order, and each owned skill's level (written as an object with the ids as keys).
class SkillSaveData {
 public:
  int skillPoints = 0;
  std::vector<int> equippedSkillIDs;
  std::vector<int> unEquippedSkillIDs;
  std::map<int, int> skillLevels;

  // The members other than skillLevels, which has a shape of its own.
  template <class Self, class V>
  static void Visit(Self& s, V& v) {
    v("skillPoints", s.skillPoints);
    v("equippedSkillIDs", s.equippedSkillIDs);
    v("unEquippedSkillIDs", s.unEquippedSkillIDs);
  }
};

}  // namespace game
