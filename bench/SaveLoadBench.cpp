#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

#include "app/headless/Runner.h"
#include "engine/Engine.h"
#include "engine/Json.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Storage.h"
#include "game/archive/GameSaveManager.h"
#include "game/archive/SaveData.h"
#include "game/battle/BattleDataTransfer.h"
#include "game/battle/BattleManager.h"
#include "game/battle/EnemyDataManager.h"
#include "game/core/running.h"
#include "game/passive/PassiveManager.h"

// Absurd saves a hand or a tool could make: each must load (and fight) in a few seconds with a
// few lines of log. Each case reports what the load wrote to the log at the levels that reach
// standard error (stderr_MB) and the size of the save written right after it (next_save_MB).
namespace {

using Json = nlohmann::json;

// A private folder of the benchmark's own and a game without a window.
class Game {
 public:
  Game() {
    engine::Log::SetQuiet(true);
    root_ = std::filesystem::temp_directory_path() / ("save-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(root_);
    engine::Storage::SetRoot(root_.string());
    app::HeadlessRunner::Options options;
    options.seed = 7;
    runner_ = std::make_unique<app::HeadlessRunner>(options);
  }
  ~Game() {
    runner_.reset();
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }
  app::HeadlessRunner& runner() { return *runner_; }

 private:
  std::filesystem::path root_;
  std::unique_ptr<app::HeadlessRunner> runner_;
};

// A good save of a new run with `rows` spliced into its backpack (JSON array elements, comma
// separated) and edit applied to the rest.
std::string MakeSave(const std::string& rows, const std::function<void(Json&)>& edit = {}) {
  game::GameSaveManager::Instance()->ClearAllPersistentObjects();
  game::running::Instance();
  game::SaveData data;
  data.CaptureFromGame();
  Json root = Json::parse(data.Serialize());
  root["inventoryItems"] = Json::array({"ROWS"});
  if (edit) edit(root);
  std::string text = root.dump(1);
  const std::string marker = "\"ROWS\"";
  text.replace(text.find(marker), marker.size(), rows);
  return text;
}

std::string Repeat(const std::string& row, size_t bytes) {
  std::string rows;
  rows.reserve(bytes + row.size() + 2);
  while (rows.size() < bytes) rows += (rows.empty() ? "" : ",\n") + row;
  return rows;
}

// Loads the text as the save file; counts the log bytes that standard error would show and the
// size of the next save.
void LoadIt(benchmark::State& state, const std::string& text, const std::function<void()>& after = {}) {
  size_t loud = 0, nextSave = 0;
  for (auto _ : state) {
    state.PauseTiming();
    engine::Storage::WriteAtomic(game::GameSaveManager::SAVE_FILE_NAME, text);
    engine::Storage::Remove(game::GameSaveManager::BACKUP_FILE_NAME);
    engine::LogCapture log;
    state.ResumeTiming();
    bool loaded = game::GameSaveManager::Instance()->LoadGame();
    if (after) after();
    state.PauseTiming();
    if (!loaded) state.SkipWithError(game::GameSaveManager::Instance()->LastMessage().c_str());
    loud = 0;
    for (const engine::LogEntry& entry : log.entries())
      if (entry.level != engine::LogLevel::Info) loud += entry.message.size() + 12;
    game::GameSaveManager::Instance()->SaveGame();
    nextSave = engine::Storage::Read(game::GameSaveManager::SAVE_FILE_NAME).value_or("").size();
    state.ResumeTiming();
  }
  state.counters["save_MB"] = static_cast<double>(text.size()) / 1e6;
  state.counters["stderr_MB"] = static_cast<double>(loud) / 1e6;
  state.counters["next_save_MB"] = static_cast<double>(nextSave) / 1e6;
}

void BM_LoadAHundredMegabytesOfItemRows(benchmark::State& state) {
  Game game;
  // Rows of items the table has, and a log line of twenty million characters.
  const std::string text = MakeSave(Repeat("{\"itemId\": 90001, \"quantity\": 1}", 100u << 20),
                                    [](Json& j) { j["informationMessages"] = std::string(20u << 20, 'x'); });
  LoadIt(state, text);
}
BENCHMARK(BM_LoadAHundredMegabytesOfItemRows)->Unit(benchmark::kSecond)->Iterations(2);

void BM_LoadAHundredThousandUnknownItemIds(benchmark::State& state) {
  Game game;
  std::string rows;
  for (int i = 0; i < 100000; ++i)
    rows += (i ? ",\n" : "") + std::string("{\"itemId\": ") + std::to_string(7000000 + i) + ", \"quantity\": 1}";
  LoadIt(state, MakeSave(rows));
}
BENCHMARK(BM_LoadAHundredThousandUnknownItemIds)->Unit(benchmark::kSecond)->Iterations(2);

// A hundred thousand copies of one passive, one talent, one skill and one title, loaded and then
// taken into a battle up to the player's first choice.
void BM_FightWithAHundredThousandCopiesOfAPassive(benchmark::State& state) {
  Game game;
  const std::string text = MakeSave("{\"itemId\": 90001, \"quantity\": 1}", [](Json& j) {
    Json passive = {{"passiveID", 50001},      {"passiveName", "精神掌控"}, {"currentLevel", 1},
                    {"currentProficiency", 0}, {"maxProficiency", 10},      {"currentEffect", ""},
                    {"mercyRemaining", -1}};
    j["passivesData"] = Json::array();
    for (int i = 0; i < 100000; ++i) {
      j["passivesData"].push_back(passive);
      j["playerData"]["talentIDs"].push_back(40001);
      j["skillData"]["unEquippedSkillIDs"].push_back(10003);
      j["titleData"]["unlockedTitleIDs"].push_back(1);
    }
  });
  bool fought = false;
  LoadIt(state, text, [&] {
    game::BattleDataTransfer::CurrentEnemy = game::EnemyDataManager::GetEnemyByName("灰背狼");
    engine::SceneManager::LoadScene("Battle Page");
    for (int frame = 0; frame < 60 * 30; ++frame) {
      engine::Engine::Frame(1.0f / 60);
      auto* battle = engine::SceneManager::FindObjectOfType<game::BattleManager>();
      if (battle && battle->isWaitingForAction && battle->isPlayerTurn) {
        fought = true;
        break;
      }
    }
  });
  if (!fought) state.SkipWithError("the battle never asked for the player's choice");
}
BENCHMARK(BM_FightWithAHundredThousandCopiesOfAPassive)->Unit(benchmark::kSecond)->Iterations(2);

}  // namespace
