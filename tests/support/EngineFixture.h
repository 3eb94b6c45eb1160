#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/Scene.h"

namespace testsupport {

// A fixture for tests that make objects or scenes: after each test every scene, routine and
// registered scene builder is gone again.
class EngineFixture : public ::testing::Test {
 protected:
  void TearDown() override {
    engine::Engine::Shutdown();
    engine::SceneManager::ClearRegistry();
  }
};

// The order in which callbacks ran, as "who.what" entries.
inline std::vector<std::string>& Calls() {
  static std::vector<std::string> calls;
  return calls;
}

}  // namespace testsupport
