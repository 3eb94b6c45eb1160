/*
 * Keeps the enemy table in one static vector and rolls fresh enemies from its rows. Lookups by
 * place and by name load the table first if needed: the text is wrapped, parsed into rows and
 * stored, and a flag then stops further reads. The chosen row goes through one helper that copies
 * it and rolls the copy, so the stored rows stay as the table gave them. Row pointers handed out
 * point into the static vector and hold only until it is replaced or reset.
 */
#include "game/battle/EnemyDataManager.h"

#include <algorithm>

#include "engine/Json.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Resources.h"

namespace game {

namespace {

// Static because GetAllEnemies returns a reference, which must still be valid after the call.
const std::vector<EnemyData>& EmptyTable() {
  static const std::vector<EnemyData> empty;
  return empty;
}

// The copy is made first so that the roll writes into the new object and leaves the table row
// untouched.
std::unique_ptr<EnemyData> RollFrom(const EnemyData& row) {
  std::unique_ptr<EnemyData> enemy = row.CopyTableRow();
  enemy->GenerateRandomAttributes();
  return enemy;
}

}  // namespace

std::optional<EnemyDataList> EnemyDataManager::ParseTable(std::string_view text) {
  // The array becomes the value of one member: [{"ID":1}] turns into {"enemies":[{"ID":1}]}.
  std::string wrapped = "{\"enemies\":";
  wrapped += text;
  wrapped += "}";
  std::string error;
  auto root = engine::json::Parse(wrapped, &error);
  if (!root) {
    engine::json::ReportUnreadable("EnemyAttributeTable.json", "不是有效的JSON（" + error + "）");
    return std::nullopt;
  }
  const engine::json::Json* enemies = engine::json::Field(*root, "enemies");
  // Valid JSON of another kind, such as a single object, gets past the parser and is turned away
  // here.
  if (!enemies || !enemies->is_array()) {
    engine::json::ReportUnreadable("EnemyAttributeTable.json", "不是JSON数组");
    return std::nullopt;
  }
  EnemyDataList list;
  list.enemies.reserve(enemies->size());
  engine::json::ForEachRow("EnemyAttributeTable.json", *enemies, [&](const engine::json::Json& element) {
    EnemyData row;
    ReadSimple(element, row);
    list.enemies.push_back(std::move(row));
  });
  return list;
}

void EnemyDataManager::LoadAllEnemies() {
  if (isLoaded) return;
  auto text = engine::Resources::LoadText("EnemyAttributeTable");
  if (!text) {
    engine::Log::Error("无法在Resources文件夹中找到 EnemyAttributeTable.json 文件！");
    // An empty vector is put in place, so readers find a table with no rows.
    allEnemies.emplace();
    return;  // not marked as loaded: the next request tries again
  }
  engine::Log::Info("成功加载EnemyAttributeTable.json，文件内容长度：" + std::to_string(text->size()));
  auto parsed = ParseTable(*text);
  if (!parsed) {
    engine::Log::Error("JSON解析失败，返回null");
    allEnemies.emplace();
  } else {
    allEnemies = std::move(parsed->enemies);
    engine::Log::Info("成功解析敌人数据，共 " + std::to_string(allEnemies->size()) + " 个敌人");
    size_t shown = std::min<size_t>(3, allEnemies->size());
    for (size_t i = 0; i < shown; ++i) {
      const EnemyData& row = (*allEnemies)[i];
      engine::Log::Info("示例敌人 " + std::to_string(i + 1) + ": ID=" + std::to_string(row.ID) +
                        ", 名称=" + row.EnemyName + ", 位置=" + row.Refreshlocation);
    }
  }
  // Also reached after a failed parse, so unreadable text is not read again until Reset.
  isLoaded = true;
}

std::vector<const EnemyData*> EnemyDataManager::GetEnemiesByLocation(const std::string& location) {
  if (!isLoaded) LoadAllEnemies();
  std::vector<const EnemyData*> rows;
  if (!allEnemies || allEnemies->empty()) {
    engine::Log::Error("敌人数据为空！");
    return rows;
  }
  for (const EnemyData& row : *allEnemies)
    if (row.Refreshlocation == location) rows.push_back(&row);
  engine::Log::Info("环境 [" + location + "] 找到 " + std::to_string(rows.size()) + " 个敌人");
  if (!rows.empty()) return rows;
  engine::Log::Warning("未找到环境 [" + location + "] 的敌人，使用所有敌人作为备选（共 " +
                       std::to_string(allEnemies->size()) + " 个）");
  // The fallback applies no filter, so rows marked unique come back as well.
  for (const EnemyData& row : *allEnemies) rows.push_back(&row);
  return rows;
}

std::unique_ptr<EnemyData> EnemyDataManager::GetRandomEnemyByLocation(const std::string& location) {
  std::vector<const EnemyData*> rows = GetEnemiesByLocation(location);
  if (rows.empty()) {
    engine::Log::Error("无法获取环境 [" + location + "] 的敌人");
    return nullptr;
  }
  // Both ends can be drawn, hence the minus one: three rows give an index from 0 to 2.
  int index = engine::Random::Range(0, static_cast<int>(rows.size()) - 1);
  const EnemyData& row = *rows[static_cast<size_t>(index)];
  engine::Log::Info("随机选择敌人模板：" + row.EnemyName + " (ID:" + std::to_string(row.ID) + ")");
  std::unique_ptr<EnemyData> enemy = RollFrom(row);
  engine::Log::Info("生成敌人：" + enemy->EnemyName);
  return enemy;
}

std::unique_ptr<EnemyData> EnemyDataManager::GetEnemyByName(const std::string& enemyName) {
  if (!isLoaded) LoadAllEnemies();
  if (!allEnemies || allEnemies->empty()) {
    engine::Log::Error("敌人数据为空！");
    return nullptr;
  }
  // The name must match exactly; of several rows with one name, the first in the table wins.
  auto it = std::find_if(allEnemies->begin(), allEnemies->end(),
                         [&enemyName](const EnemyData& row) { return row.EnemyName == enemyName; });
  if (it == allEnemies->end()) {
    engine::Log::Warning("未找到名称为 [" + enemyName + "] 的敌人");
    return nullptr;
  }
  std::unique_ptr<EnemyData> enemy = RollFrom(*it);
  engine::Log::Info("通过名称获取敌人：" + enemyName);
  return enemy;
}

std::vector<std::string> EnemyDataManager::GetAllLocations() {
  if (!isLoaded) LoadAllEnemies();
  std::vector<std::string> locations;
  for (const EnemyData& row : GetAllEnemies())
    if (std::find(locations.begin(), locations.end(), row.Refreshlocation) == locations.end())
      locations.push_back(row.Refreshlocation);
  return locations;
}

// Does not load by itself, unlike the lookups above.
const std::vector<EnemyData>& EnemyDataManager::GetAllEnemies() { return allEnemies ? *allEnemies : EmptyTable(); }

// Row pointers and references taken earlier dangle after this. Enemies already rolled are separate
// objects and stay valid.
void EnemyDataManager::Reset() {
  allEnemies.reset();
  isLoaded = false;
}

}  // namespace game
