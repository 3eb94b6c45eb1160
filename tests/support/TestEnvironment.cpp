#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>

#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Storage.h"

namespace {

// Every test run gets a fresh private folder (never the player's saves), a quiet log and a
// fixed random seed.
class TestEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    std::filesystem::path base = std::filesystem::temp_directory_path() /
                                 ("survival-rpg-test-" + std::to_string(::getpid()));
    std::filesystem::remove_all(base);
    std::filesystem::create_directories(base);
    root_ = base.string();
    engine::Storage::SetRoot(root_);
    engine::Log::SetQuiet(true);
    engine::Random::Seed(12345);
  }
  void TearDown() override {
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }

 private:
  std::string root_;
};

const auto* const environment = ::testing::AddGlobalTestEnvironment(new TestEnvironment);

}  // namespace
