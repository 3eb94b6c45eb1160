/*
 * Loads the talent table on first use and answers lookups by race, by id or at random from that
 * one list. Each lookup calls LoadAllTalents first, directly or through GetTalentsByRace, so
 * callers need no loading step of their own.
 */
#include "game/talent/TalentDataManager.h"

#include "engine/Json.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Resources.h"

namespace game {

void TalentDataManager::LoadAllTalents() {
  if (allTalents) return;
  // Engaged before the file is read, so a missing or malformed table leaves an empty list: later
  // calls neither retry nor log again, and the lookups can dereference it.
  allTalents.emplace();
  auto text = engine::Resources::LoadText("TalentTree");
  if (!text) {
    engine::Log::Error("Resources文件夹中未找到TalentTree.json文件！");
    return;
  }
  std::string error;
  auto root = engine::json::Parse(engine::json::StripBom(*text), &error);
  if (!root || !root->is_array()) {
    engine::Log::Error("TalentTree.json不是有效的天赋数组：" + error);
    return;
  }
  allTalents->reserve(root->size());
  engine::json::ForEachRow("TalentTree.json", *root, [&](const engine::json::Json& row) {
    auto talent = std::make_shared<TalentData>();
    ReadGeneral(row, *talent);
    allTalents->push_back(std::move(talent));
  });
}

std::vector<TalentRef> TalentDataManager::GetTalentsByRace(const std::string& race) {
  LoadAllTalents();
  std::vector<TalentRef> out;
  for (const auto& talent : *allTalents)
    if (talent->Race == race) out.push_back(talent);
  return out;
}

TalentRef TalentDataManager::GetRandomTalentByRace(const std::string& race) {
  auto talents = GetTalentsByRace(race);
  if (talents.empty()) {
    engine::Log::Warning("种族" + race + "没有对应的天赋数据！");
    return nullptr;
  }
  // Both ends count, hence the minus one: three talents give an index from 0 to 2.
  int index = engine::Random::Range(0, static_cast<int>(talents.size()) - 1);
  return talents[static_cast<size_t>(index)];
}

TalentRef TalentDataManager::GetTalentById(int id) {
  LoadAllTalents();
  for (const auto& talent : *allTalents)
    if (talent->id == id) return talent;
  return nullptr;
}

const std::vector<TalentRef>& TalentDataManager::GetAllTalents() {
  LoadAllTalents();
  return *allTalents;
}

void TalentDataManager::Reset() { allTalents.reset(); }

}  // namespace game
