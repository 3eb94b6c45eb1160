#pragma once

#include <optional>
#include <string>

#include "engine/Component.h"
#include "engine/Ref.h"

namespace game {

class sceneont;

// The one save slot and the run's teardown. Saving writes the whole run to "gamesave.json" in
// the private folder (atomically; the previous save, when it reads as a good save, is kept as
// "gamesave.bak.json", and one that is not and that this run did not come from is kept aside
// under another name); loading checks the whole file and the tables it needs before it touches
// anything, falls back to the backup with a message when the main file is damaged or unreadable,
// then tears the run down and fills fresh objects from it. The teardown (new game, load, exit to menu) destroys every persistent object of the
// run and empties every per-run table. Made on first use, it survives scene loads and the teardown.
class GameSaveManager : public engine::Component {
 public:
  static constexpr const char* SAVE_FILE_NAME = "gamesave.json";
  static constexpr const char* BACKUP_FILE_NAME = "gamesave.bak.json";

  static GameSaveManager* Instance();
  static std::string SavePath();

  // True when the file was written; the player reads the outcome in the message log.
  bool SaveGame();
  // True when the file (or, with a message, the backup) was read and restored. When neither reads,
  // nothing changes: neither the run nor the files.
  bool LoadGame();
  void ClearAllPersistentObjects();
  void ExitToStartMenu();
  bool HasSaveFile() const;

  // The home-log line of a load: the game day and the place the loaded clock stands at.
  static std::string LoadedLine(const sceneont& clock);

  // What the last save or load told the player ("游戏已保存！", "存档已损坏……").
  const std::string& LastMessage() const { return lastMessage_; }

 protected:
  void Awake() override;

 private:
  // Shows a line in the run's message log when there is a run.
  void Tell(const std::string& message);
  static void ResetPerRunTables();
  static inline engine::Ref<GameSaveManager> _instance;
  std::string lastMessage_;
  // The main file as the last load found it (its text's hash, and whether it loaded with nothing
  // changed), until a save replaces it; and whether the run in progress came from it (until the
  // next teardown: a new game or the way back to the menu leaves it behind).
  struct LoadedMain {
    size_t hash = 0;
    bool whole = false;
  };
  std::optional<LoadedMain> loadedMain_;
  bool runFromMain_ = false;
};

}  // namespace game
