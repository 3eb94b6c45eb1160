#pragma once

#include <functional>

#include "engine/Component.h"

namespace engine {
class GameObject;
}

namespace app {

// Hands input (taps, typed text, wheel turns) to the game inside a frame, the way a player's
// input reaches it: a listener that loads a scene then has the load deferred to the end of the
// frame instead of freeing the very button it is running on. One object in the kept scene,
// created on demand by the front end and the headless runner.
class EventSystem : public engine::Component {
 public:
  static constexpr const char* kObjectName = "EventSystem";

  // Queues an action for the next frame's update pass (creates the system when missing).
  static void Post(std::function<void()> action);
  // Makes sure the system exists; returns its object.
  static engine::GameObject* Ensure();
  // Drops queued actions (tests, shutdown).
  static void ClearQueue();
  static bool HasQueued();
  // Whether this object is the event system (the dump leaves it out).
  static bool IsSystemObject(const engine::GameObject* object);

 protected:
  void Update() override;
};

}  // namespace app
