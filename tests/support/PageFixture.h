#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "support/StateFixture.h"
#include "game/evolution/EvolutionManager.h"
#include "game/passive/PassiveManager.h"
#include "scenes/Scenes.h"

namespace testsupport {

// A fixture for the pages opened from the home scene: the game's scenes are registered, a page is
// reached from the home scene (where the run's title is set up), and after each test the whole run
// is torn down as a new game would.
class PageTest : public testing_state::StateTest {
 protected:
  void TearDown() override {
    game::PassiveManager::DestroyInstance();
    game::EvolutionManager::Reset();
    StateTest::TearDown();
  }

  // Loads the home scene, then the page, and lets the page start.
  void OpenFromHome(const std::string& page) {
    scenes::RegisterAll();
    engine::SceneManager::LoadScene("SampleScene");
    engine::Engine::Frame(0.01f);
    engine::SceneManager::LoadScene(page);
    Frames(2);
  }

  static void Frames(int count) {
    for (int i = 0; i < count; ++i) engine::Engine::Frame(1.0f / 60.0f);
  }

  // An object of the loaded scenes by name, shown or hidden.
  static engine::GameObject* Find(const std::string& name) { return engine::SceneManager::Find(name, true); }
  static engine::GameObject* FindUnder(const std::string& parent, const std::string& path) {
    engine::GameObject* root = Find(parent);
    return root ? root->FindChild(path) : nullptr;
  }

  static bool Shown(const std::string& name) {
    engine::GameObject* object = Find(name);
    return object && object->activeInHierarchy();
  }

  // A tap on a button as a player makes it: false when it is hidden, disabled or missing.
  static bool Tap(engine::GameObject* object) {
    auto* button = object ? object->GetComponent<engine::Button>() : nullptr;
    return button && button->Click();
  }
  static bool Tap(const std::string& name) { return Tap(Find(name)); }

  static std::string Label(engine::GameObject* object) {
    if (!object) return "<missing>";
    if (auto* own = object->GetComponent<engine::Text>()) return own->text();
    auto* child = object->GetComponentInChildren<engine::Text>(true);
    return child ? child->text() : "<no text>";
  }
  static std::string Label(const std::string& name) { return Label(Find(name)); }

  // Live (not yet destroyed) children of an object.
  static size_t LiveChildren(const std::string& name) {
    engine::GameObject* parent = Find(name);
    if (!parent) return 0;
    size_t count = 0;
    for (const auto& child : parent->children())
      if (!child->IsDestroyed()) ++count;
    return count;
  }
};

}  // namespace testsupport
