/*
 * Turns save-file paths into the words shown to the player. A path first loses its array indexes
 * and is cut to two parts, then it is looked up whole in the member table; failing that, its first
 * part is looked up in the record table, and a fixed phrase covers the rest. List sends each path
 * through this lookup, drops repeated names and appends a total. Both tables are built on first
 * use and only read afterwards.
 */
#include "game/archive/SaveMemberNames.h"

#include <algorithm>
#include <unordered_map>

namespace game {
namespace {

const std::unordered_map<std::string_view, std::string_view>& Records() {
  // Keys and values are views, so they must point at text that outlives the table, as string
  // literals do.
  static const std::unordered_map<std::string_view, std::string_view> names = {
      {"playerData", "角色数据"},         {"inventoryItems", "背包物品"}, {"skillData", "技能数据"},
      {"passivesData", "被动数据"},       {"titleData", "称号数据"},      {"timeData", "时间数据"},
      {"informationMessages", "消息记录"}};
  return names;
}

const std::unordered_map<std::string_view, std::string_view>& Members() {
  // Keys must have the form Normalised returns, a record, one dot and a member, in the exact case
  // of the file. A key with an index or a second dot would not be found.
  static const std::unordered_map<std::string_view, std::string_view> names = {
      {"playerData.playername", "角色名字"},
      {"playerData.playerrace", "角色种族"},
      {"playerData.playerlevel", "角色等级"},
      {"playerData.playerexp", "角色经验"},
      {"playerData.playermaxexp", "角色升级所需经验"},
      {"playerData.playerhp", "角色生命值"},
      {"playerData.playermaxhp", "角色生命上限"},
      {"playerData.playeratk", "角色攻击"},
      {"playerData.playerdef", "角色防御"},
      {"playerData.playerspd", "角色速度"},
      {"playerData.playervit", "角色体力"},
      {"playerData.playermaxvit", "角色体力上限"},
      {"playerData.playermny", "角色精神力"},
      {"playerData.playermaxmny", "角色精神力上限"},
      {"playerData.playercri", "角色暴击率"},
      {"playerData.playerdmg", "角色暴击伤害"},
      {"playerData.playerres", "角色饥饿值"},
      {"playerData.playermaxres", "角色饥饿值上限"},
      {"playerData.playersan", "角色精神值"},
      {"playerData.playermaxsan", "角色精神值上限"},
      {"playerData.talentIDs", "角色天赋"},
      {"playerData.evolveCount", "角色进化次数"},
      {"playerData.sameOriginFusionValue", "一族同源的融合值"},
      {"playerData.isSlimeGod", "史莱姆神的标记"},
      {"playerData.hasSplitUsed", "分裂的使用记录"},
      {"playerData.isHungerLocked", "饱腹状态"},
      {"playerData.hungerLockRemainingMinutes", "饱腹状态的剩余时间"},
      {"playerData.gatherCostMultiplier", "采集消耗倍率"},
      {"playerData.exploreCostMultiplier", "探索消耗倍率"},
      {"playerData.gatherCostReduceDurationMinutes", "采集减耗的剩余时间"},
      {"playerData.TotalVitConsumed", "累计消耗的体力"},
      {"playerData.TotalMnyConsumed", "累计消耗的精神力"},
      {"inventoryItems.itemId", "背包物品的编号"},
      {"inventoryItems.quantity", "背包物品的数量"},
      {"skillData.skillPoints", "技能点"},
      {"skillData.equippedSkillIDs", "携带的技能"},
      {"skillData.unEquippedSkillIDs", "未携带的技能"},
      {"skillData.skillLevels", "技能等级"},
      {"passivesData.passiveID", "被动的编号"},
      {"passivesData.passiveName", "被动名称"},
      {"passivesData.currentLevel", "被动等级"},
      {"passivesData.currentProficiency", "被动熟练度"},
      {"passivesData.maxProficiency", "被动升级所需熟练度"},
      {"passivesData.currentEffect", "被动效果"},
      {"passivesData.mercyRemaining", "被动的剩余次数"},
      {"titleData.unlockedTitleIDs", "已解锁的称号"},
      {"titleData.equippedTitleID", "佩戴的称号"},
      {"timeData.Year", "年份"},
      {"timeData.SeasonDay", "季节中的日子"},
      {"timeData.Season", "季节"},
      {"timeData.Hour", "时刻"},
      {"timeData.Min", "分钟"},
      {"timeData.Weather", "天气"},
      {"timeData.SunMoon", "天象"},
      {"timeData.Visibility", "能见度"},
      {"timeData.Location", "所在地区"},
      {"timeData.Environment", "所在区域"}};
  return names;
}

// "inventoryItems[3].quantity" → "inventoryItems.quantity"; "skillData.skillLevels.10003" →
// "skillData.skillLevels".
std::string Normalised(std::string_view path) {
  std::string out;
  out.reserve(path.size());
  for (size_t i = 0; i < path.size(); ++i) {
    if (path[i] == '[') {
      size_t close = path.find(']', i);
      // An unclosed bracket ends the copy: "inventoryItems[3" gives "inventoryItems", which still
      // finds its record.
      if (close == std::string_view::npos) break;
      i = close;
      continue;
    }
    out += path[i];
  }
  // Only the first two parts name a member.
  if (size_t first = out.find('.'); first != std::string::npos)
    if (size_t second = out.find('.', first + 1); second != std::string::npos) out.resize(second);
  // In "skillData.skillLevels.10003" the dots are at 9 and 21, so the text is cut to 21
  // characters. A path with fewer than two dots keeps its full length.
  return out;
}

}  // namespace

std::string SaveMemberNames::Of(std::string_view path) {
  const std::string member = Normalised(path);
  if (auto it = Members().find(member); it != Members().end()) return std::string(it->second);
  // Without a dot, find gives npos and substr takes the whole text, so a bare "playerData" is its
  // own record.
  const std::string record = member.substr(0, member.find('.'));
  if (auto it = Records().find(record); it != Records().end()) return std::string(it->second);
  return "存档内容";
}

std::string SaveMemberNames::List(const std::vector<std::string>& paths, size_t total) {
  std::vector<std::string> names;
  for (const std::string& path : paths) {
    std::string name = Of(path);
    // Repeats are judged by the translated name: "inventoryItems[3].quantity" and
    // "inventoryItems[7].quantity" give one entry.
    if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(std::move(name));
  }
  const size_t shown = std::min<size_t>(names.size(), 3);
  std::string text;
  for (size_t i = 0; i < shown; ++i) text += (i ? "、" : "") + names[i];
  // The total counts paths, not names, and a caller that passes 0 gets the number of paths. Two
  // paths with the same name therefore show that name followed by "等 2 项", and five different
  // names show three and "等 5 项".
  total = std::max(total, paths.size());
  if (total > shown) text += "等 " + std::to_string(total) + " 项";
  return text;
}

}  // namespace game
