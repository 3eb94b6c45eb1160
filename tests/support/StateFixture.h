/*
 * Gives tests a quiet log and one shared clean-up. StateTest hands its TearDown to TearDownRun,
 * which destroys the run's single instances, shuts the engine down and then clears static state
 * such as overrides, scripted draws and the time scale, so the next test does not inherit them. A
 * fixture that overrides TearDown must still call this one, as PageTest does; one with another
 * base calls TearDownRun itself, as RunnerTest does.
 */
#pragma once

#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "game/backpack/ItemStorage.h"
#include "game/core/running.h"
#include "game/core/Information.h"
#include "game/core/sceneont.h"
#include "game/personal/TitleManager.h"
#include "game/skill/SkillManager.h"
#include "game/talent/TalentDataManager.h"

namespace testing_state {

// Tears down every persistent object of a run and the static tables, as a new game would.
inline void TearDownRun() {
  game::ItemStorage::DestroyInstance();
  game::SkillManager::DestroyInstance();
  game::TitleManager::DestroyInstance();
  game::sceneont::DestroyInstance();
  game::running::DestroyInstance();
  game::Information::DestroyInstance();
  engine::Engine::Shutdown();
  game::TalentDataManager::Reset();
  engine::Resources::ClearOverrides();
  engine::Random::ClearScript();
  engine::Time::SetTimeScale(1);
  engine::SceneManager::ClearRegistry();
}

class StateTest : public ::testing::Test {
 protected:
  void SetUp() override { engine::Log::SetQuiet(true); }
  void TearDown() override { TearDownRun(); }
  // A missing object or text component comes back as a marker string, so a comparison fails with
  // the reason in its message instead of dereferencing null.
  static std::string TextOf(const char* name) {
    engine::GameObject* object = engine::SceneManager::Find(name);
    if (!object) return "<missing " + std::string(name) + ">";
    engine::Text* text = object->GetComponent<engine::Text>();
    return text ? text->text() : "<no text>";
  }
};

}  // namespace testing_state
