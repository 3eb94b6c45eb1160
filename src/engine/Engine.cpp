#include "engine/Engine.h"

#include "engine/Input.h"
#include "engine/Lifecycle.h"
#include "engine/Routine.h"
#include "engine/Scene.h"
#include "engine/Time.h"

namespace engine {

void Engine::Frame(float dt) {
  inFrame_ = true;
  Time::BeginFrame(dt);
  Lifecycle::StartPass();
  Lifecycle::UpdatePass();
  Routines::Tick();
  Lifecycle::FlushDestroyed();
  inFrame_ = false;
  SceneManager::ApplyPendingLoad();
  Input::EndFrame();
}

void Engine::Shutdown() {
  SceneManager::UnloadAll();
  Routines::Clear();
  Time::Reset();
  Input::EndFrame();
  dirty_ = true;
}

}  // namespace engine
