#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/Event.h"
#include "game/core/single.h"
#include "game/personal/TitleData.h"

namespace game {

// The title table, the titles unlocked in this run (in unlock order) and the worn one. Lives
// across scene loads until the save game's teardown. A manager that comes into being in the home
// scene unlocks and wears the default title "异界旅者".
class TitleManager : public single<TitleManager> {
 public:
  void UnlockTitle(int titleID);
  // Wears an unlocked title and shows it on the stat display.
  void EquipTitle(int titleID);
  std::vector<int> GetUnlockedTitleIDs() const { return unlockedTitleIDs; }
  // The records of the unlocked ids in unlock order (ids without a record are skipped).
  std::vector<TitleData> GetUnlockedTitles() const;
  // Restores the saved titles; wears the saved one, else the first unlocked one.
  void SetTitleData(const std::vector<int>& unlockedIDs, int equippedID);
  const TitleData* GetTitleDataByID(int titleID) const;
  const TitleData* GetTitleDataByName(const std::string& titleName) const;
  // The worn title, or null.
  const TitleData* GetEquippedTitle() const;
  const std::vector<TitleData>& GetAllTitles() const { return allTitles; }

  // The rows of the title table as a manager reads them: none when it is missing or not an array.
  static std::vector<TitleData> ReadTitleTable();

  // Raised after an unlock or a restore, so that an open title screen rebuilds its list.
  static engine::Event<>& OnTitleListChanged();

 protected:
  void Awake() override;

 private:
  void LoadTitles();
  void SetUpDefaultTitle();
  bool IsUnlocked(int titleID) const;
  void Wear(const TitleData& title);

  std::vector<TitleData> allTitles;
  std::vector<int> unlockedTitleIDs;
  std::optional<size_t> equippedTitle;  // index into allTitles
};

}  // namespace game
