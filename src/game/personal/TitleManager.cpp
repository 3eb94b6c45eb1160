/*
 * Loads the title table, records which titles the run has unlocked and remembers the worn one as
 * an index into that table. Awake loads the table before anything else, since unlocking, wearing
 * and restoring look their title up there. Unlocking and restoring announce the change through one
 * shared event, while wearing passes the title's name to the run state for display.
 */
#include "game/personal/TitleManager.h"

#include <algorithm>

#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "game/core/running.h"

namespace game {

// A function-local static is created on first use, so listeners can subscribe before a manager
// exists.
engine::Event<>& TitleManager::OnTitleListChanged() {
  static engine::Event<> event;
  return event;
}

void TitleManager::Awake() {
  single::Awake();
  // An object that the base did not register stops here, so it neither loads the table nor changes
  // the worn title.
  if (!IsRegistered()) return;
  LoadTitles();
  if (engine::SceneManager::ActiveSceneName() == "SampleScene") SetUpDefaultTitle();
}

void TitleManager::LoadTitles() {
  allTitles = ReadTitleTable();
  if (!allTitles.empty()) engine::Log::Info("成功加载" + std::to_string(allTitles.size()) + "个称号配置");
}

std::vector<TitleData> TitleManager::ReadTitleTable() {
  std::vector<TitleData> titles;
  auto text = engine::Resources::LoadText("TitleCollection");
  if (!text) {
    engine::Log::Error("TitleCollection.json文件不存在于Resources文件夹！");
    return titles;
  }
  std::string error;
  auto root = engine::json::Parse(engine::json::StripBom(*text), &error);
  if (!root || !root->is_array()) {
    engine::Log::Error("TitleCollection.json不是有效的称号数组：" + error);
    return titles;
  }
  engine::json::ForEachRow("TitleCollection.json", *root, [&](const engine::json::Json& row) {
    TitleData title;
    ReadGeneral(row, title);
    titles.push_back(std::move(title));
  });
  return titles;
}

void TitleManager::SetUpDefaultTitle() {
  const TitleData* title = GetTitleDataByName("异界旅者");
  if (!title) {
    engine::Log::Error("未找到初始称号「异界旅者」配置！");
    return;
  }
  int id = title->ID;
  // Unlocking comes first because EquipTitle refuses an id that is not in the unlocked list.
  UnlockTitle(id);
  EquipTitle(id);
  engine::Log::Info("初始称号「异界旅者」已解锁并佩戴");
}

bool TitleManager::IsUnlocked(int titleID) const {
  return std::find(unlockedTitleIDs.begin(), unlockedTitleIDs.end(), titleID) != unlockedTitleIDs.end();
}

void TitleManager::UnlockTitle(int titleID) {
  // A repeated or unknown id changes nothing and raises no event.
  if (IsUnlocked(titleID) || !GetTitleDataByID(titleID)) return;
  unlockedTitleIDs.push_back(titleID);
  engine::Log::Info("称号ID" + std::to_string(titleID) + "已解锁");
  OnTitleListChanged().Invoke();
}

// The title must be an element of allTitles itself, because the index is its distance from the
// start: the fourth row gives 3. A copy, such as GetUnlockedTitles returns, would give a
// meaningless index.
void TitleManager::Wear(const TitleData& title) {
  equippedTitle = static_cast<size_t>(&title - allTitles.data());
  running::Instance()->UpdateTitleUI(title.TitleName);
}

void TitleManager::EquipTitle(int titleID) {
  const TitleData* title = GetTitleDataByID(titleID);
  if (title && IsUnlocked(titleID)) {
    engine::Log::Info("已佩戴称号：" + title->TitleName);
    Wear(*title);
    return;
  }
  engine::Log::Error("称号ID" + std::to_string(titleID) + "未解锁或不存在，无法佩戴");
}

std::vector<TitleData> TitleManager::GetUnlockedTitles() const {
  std::vector<TitleData> out;
  for (int id : unlockedTitleIDs)
    if (const TitleData* title = GetTitleDataByID(id)) out.push_back(*title);
  return out;
}

// With unlocked ids 3 and 5 and a saved id of 9, title 3 is worn, provided it has a record.
void TitleManager::SetTitleData(const std::vector<int>& unlockedIDs, int equippedID) {
  unlockedTitleIDs = unlockedIDs;
  const TitleData* saved = GetTitleDataByID(equippedID);
  if (saved && IsUnlocked(equippedID)) {
    Wear(*saved);
  } else if (!unlockedTitleIDs.empty()) {
    const TitleData* first = GetTitleDataByID(unlockedTitleIDs.front());
    if (first) {
      Wear(*first);
    } else {
      equippedTitle.reset();
    }
  }
  OnTitleListChanged().Invoke();
}

// The first match wins; the pointer aims into allTitles and holds only until the table is loaded
// again.
const TitleData* TitleManager::GetTitleDataByID(int titleID) const {
  for (const TitleData& title : allTitles)
    if (title.ID == titleID) return &title;
  return nullptr;
}

const TitleData* TitleManager::GetTitleDataByName(const std::string& titleName) const {
  for (const TitleData& title : allTitles)
    if (title.TitleName == titleName) return &title;
  return nullptr;
}

const TitleData* TitleManager::GetEquippedTitle() const { return equippedTitle ? &allTitles[*equippedTitle] : nullptr; }

}  // namespace game
