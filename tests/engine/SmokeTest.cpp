/*
 * Takes one component from scene load through a timed routine to destruction and shutdown. The
 * probe writes the names of its lifecycle calls into a shared list and counts how far its routine
 * has got, while the test alone moves time forward by calling Frame.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/Ref.h"
#include "engine/Scene.h"
#include "engine/Time.h"

namespace {

std::vector<std::string> calls;

class Probe : public engine::Component {
 public:
  int steps = 0;
  engine::RoutineHandle handle;
  void Awake() override { calls.push_back("Awake"); }
  void OnEnable() override { calls.push_back("OnEnable"); }
  void Start() override { calls.push_back("Start"); }
  void Update() override { calls.push_back("Update"); }
  void OnDestroy() override { calls.push_back("OnDestroy"); }
  engine::Routine Count() {
    ++steps;
    co_await engine::WaitForSeconds{0.5};
    ++steps;
    co_await engine::NextFrame{};
    ++steps;
  }
};

TEST(EngineSmoke, LifecycleRoutinesAndDestroy) {
  calls.clear();
  engine::SceneManager::Register("S", [] { engine::GameObject::Create("probe")->AddComponent<Probe>(); });
  engine::SceneManager::LoadScene("S");
  auto* probe = engine::SceneManager::FindObjectOfType<Probe>();
  ASSERT_NE(probe, nullptr);
  EXPECT_EQ(calls, (std::vector<std::string>{"Awake", "OnEnable"}));
  engine::Ref<Probe> ref(probe);
  probe->handle = probe->StartRoutine(probe->Count());
  EXPECT_EQ(probe->steps, 1);
  // 0.3 s is short of the 0.5 s wait; the second frame brings the total to 0.6 s and the routine
  // moves on.
  engine::Engine::Frame(0.3f);
  EXPECT_EQ(probe->steps, 1);
  engine::Engine::Frame(0.3f);
  EXPECT_EQ(probe->steps, 2);
  engine::Engine::Frame(0.01f);
  EXPECT_EQ(probe->steps, 3);
  EXPECT_FALSE(probe->IsRunning(probe->handle));
  engine::Destroy(probe->gameObject());
  // The Ref turns false at Destroy itself, before another frame runs.
  EXPECT_FALSE(ref);
  engine::Engine::Frame(0.01f);
  EXPECT_EQ(calls.back(), "OnDestroy");
  EXPECT_EQ(calls[2], "Start");
  engine::Engine::Shutdown();
}

}  // namespace
