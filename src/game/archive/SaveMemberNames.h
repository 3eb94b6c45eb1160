#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace game {

// What the player reads about a member of the save file. The engine log names members by their
// path in the file ("playerData.playerhp", "inventoryItems[3].quantity"); the message log and the
// panels say what that member is in the game's words ("角色生命值"), never the path.
class SaveMemberNames {
 public:
  // The member's name in the player's words; a path it does not know gives the name of its record
  // ("角色数据"), and a path of no known record "存档内容".
  static std::string Of(std::string_view path);
  // Up to three names of these members, joined with "、", without repeats, then "等 N 项" when
  // the total (at least the paths given) is more than the names shown.
  static std::string List(const std::vector<std::string>& paths, size_t total = 0);
};

}  // namespace game
