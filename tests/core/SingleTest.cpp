/*
 * Checks the base class that gives a component one shared instance, using a small component that
 * records its own Awake. The instance is made on the first read or taken from the scene if one is
 * already there, and it then survives scene loads. A later copy gives way to it.
 */
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/Scene.h"
#include "game/core/single.h"

namespace {

class Keeper : public game::single<Keeper> {
 public:
  int awakeCount = 0;
  Keeper* seenInAwake = nullptr;
  void Awake() override {
    // The base call comes first, and the Instance() read below must then already give this object.
    single::Awake();
    ++awakeCount;
    seenInAwake = Instance();
  }
};

class SingleTest : public ::testing::Test {
 protected:
  void TearDown() override {
    // Loading another scene does not end the instance, so it is destroyed explicitly before the
    // engine shuts down.
    Keeper::DestroyInstance();
    engine::Engine::Shutdown();
  }
};

TEST_F(SingleTest, CreatesOnFirstReadAndReturnsTheSameAfter) {
  Keeper* first = Keeper::Instance();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->gameObject()->name, "Keeper");
  EXPECT_EQ(first->seenInAwake, first);
  EXPECT_EQ(Keeper::Instance(), first);
  EXPECT_EQ(first->gameObject()->scene(), engine::SceneManager::KeptScene());
}

TEST_F(SingleTest, DuplicateInALaterSceneDestroysItselfAndSurvivorStays) {
  Keeper* first = Keeper::Instance();
  engine::SceneManager::Register("WithKeeper", [] { engine::GameObject::Create("dup")->AddComponent<Keeper>(); });
  engine::SceneManager::LoadScene("WithKeeper");
  EXPECT_EQ(Keeper::Instance(), first);
  // The copy is looked for only after a frame has run.
  engine::Engine::Frame(0.01f);
  EXPECT_EQ(engine::SceneManager::Find("dup"), nullptr);
  EXPECT_EQ(Keeper::Instance(), first);
}

TEST_F(SingleTest, FoundInSceneBeforeItsAwakeIsKeptAcrossLoads) {
  engine::SceneManager::Register("Early", [] {
    engine::GameObject::Create("placed")->AddComponent<Keeper>();
    Keeper::Instance();  // read by another component while the scene is still being built
  });
  engine::SceneManager::Register("Next", [] {});
  engine::SceneManager::LoadScene("Early");
  Keeper* placed = Keeper::Instance();
  // The name shows that the placed component was found: one made on demand would be called
  // "Keeper".
  EXPECT_EQ(placed->gameObject()->name, "placed");
  EXPECT_EQ(placed->awakeCount, 1);
  engine::SceneManager::LoadScene("Next");
  EXPECT_EQ(Keeper::Instance(), placed);
}

TEST_F(SingleTest, AfterTeardownANewInstanceIsMadeEvenInTheSameFrame) {
  Keeper* first = Keeper::Instance();
  engine::Ref<Keeper> old(first);
  Keeper::DestroyInstance();
  EXPECT_FALSE(old);
  Keeper* second = Keeper::Instance();
  EXPECT_NE(second, first);
  EXPECT_EQ(second->awakeCount, 1);
}

}  // namespace
