#include "engine/Engine.h"

#include "engine/Application.h"
#include "engine/Input.h"
#include "engine/Lifecycle.h"
#include "engine/Log.h"
#include "engine/Routine.h"
#include "engine/Scene.h"
#include "engine/Time.h"

namespace engine {

void Engine::Frame(float dt) {
  if (inFrame_) {
    Log::Error("Engine::Frame was called from inside a frame; ignored");
    return;
  }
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

void Engine::EndDispatch() {
  if (dispatchDepth_ > 0) --dispatchDepth_;
  if (dispatchDepth_ == 0 && !inFrame_) SceneManager::ApplyPendingLoad();
}

void Engine::Shutdown() {
  SceneManager::UnloadAll();
  Lifecycle::Reset();
  Routines::Clear();
  Time::Reset();
  Input::EndFrame();
  Application::ResetQuit();
  inFrame_ = false;
  dirty_ = true;
}

}  // namespace engine
