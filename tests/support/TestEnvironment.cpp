#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <system_error>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/Storage.h"

// The test program's surroundings: saves go to a fresh temporary folder for each run of the
// program (never the player's own folder), the log stays quiet, and the random source starts from
// the same seed before every test. After every test the engine's state it left behind is cleared:
// objects and the single instances on them, routines, registered scene builders, scripted draws
// and resource overrides. The game's static tables and catalogues are not: a fixture that changes
// them puts them back itself. `make test` runs the tests once more in one process in a shuffled
// order, so a test that leans on another's leftovers fails there.
namespace {

constexpr uint64_t kTestSeed = 12345;

class EngineTestEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    std::error_code ec;
    std::string pattern = (std::filesystem::temp_directory_path(ec) / "survival-rpg-tests-XXXXXX").string();
    if (ec) pattern = "/tmp/survival-rpg-tests-XXXXXX";
    if (char* made = ::mkdtemp(pattern.data())) {
      root_ = made;
    } else {
      root_ = pattern.substr(0, pattern.size() - 6) + std::to_string(::getpid());
      std::filesystem::create_directories(root_, ec);
    }
    engine::Storage::SetRoot(root_);
    engine::Log::SetQuiet(true);
    engine::Random::Seed(kTestSeed);
  }

  void TearDown() override {
    engine::Engine::Shutdown();
    std::error_code ec;
    if (!root_.empty()) std::filesystem::remove_all(root_, ec);
  }

 private:
  std::string root_;
};

class StateReset : public ::testing::EmptyTestEventListener {
 public:
  void OnTestStart(const ::testing::TestInfo&) override {
    engine::Random::ClearScript();
    engine::Random::Seed(kTestSeed);
  }
  void OnTestEnd(const ::testing::TestInfo&) override {
    engine::Engine::Shutdown();
    engine::SceneManager::ClearRegistry();
    engine::Random::ClearScript();
    engine::Resources::ClearOverrides();
  }
};

const bool registered = [] {
  ::testing::AddGlobalTestEnvironment(new EngineTestEnvironment);
  ::testing::UnitTest::GetInstance()->listeners().Append(new StateReset);
  return true;
}();

}  // namespace
