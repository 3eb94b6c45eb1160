/*
 * Loads the evolution table into one static list and answers questions about it by race and by
 * evolutions already made. The lookups never load anything themselves, so LoadEvolutionData has to
 * succeed first; until then no race has a row.
 */
#include "game/evolution/EvolutionManager.h"

#include "engine/Json.h"
#include "engine/Log.h"
#include "engine/Resources.h"

namespace game {

void EvolutionManager::LoadEvolutionData() {
  if (isLoaded) return;
  allEvolutions.clear();
  auto text = engine::Resources::LoadText("EvolutionChain");
  if (!text) {
    engine::Log::Error("未找到 EvolutionChain.json 文件！");
    return;
  }
  std::string error;
  auto root = engine::json::Parse(engine::json::StripBom(*text), &error);
  if (!root || !root->is_array()) {
    // An unreadable table counts as missing: nothing evolves, and the next call tries again.
    engine::Log::Error("EvolutionChain.json 不是有效的进化链数组：" + error);
    return;
  }
  engine::json::ForEachRow("EvolutionChain.json", *root, [&](const engine::json::Json& element) {
    EvolutionChainData row;
    ReadGeneral(element, row);
    allEvolutions.push_back(std::move(row));
  });
  isLoaded = true;
  engine::Log::Info("进化链加载成功，共 " + std::to_string(allEvolutions.size()) + " 条记录");
}

const EvolutionChainData* EvolutionManager::GetEvolutionByRace(const std::string& race) {
  for (const EvolutionChainData& row : allEvolutions)
    if (row.Race == race) return &row;
  return nullptr;
}

bool EvolutionManager::CanEvolve(const std::string& race, int evolveCount) {
  // The count is of evolutions already made, so 2 still allows the third and 3 allows none.
  return evolveCount <= 2 && GetEvolutionByRace(race) != nullptr;
}

int EvolutionManager::GetRequiredLevelForNextEvolve(int evolveCount) {
  if (evolveCount < 0 || evolveCount > 2) return 999;
  return 10 + 10 * evolveCount;
}

void EvolutionManager::Reset() {
  allEvolutions.clear();
  isLoaded = false;
}

}  // namespace game
