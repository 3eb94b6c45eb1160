#pragma once

#include <vector>

#include "engine/Object.h"

namespace engine {

class Component;
class GameObject;

// The engine's side of the object lifecycle: deferred creation callbacks while a scene is built,
// activation and deactivation walks, and the end-of-frame destruction flush.
class Lifecycle {
 public:
  static void Attached(Component* component);
  static void ActivationChanged(GameObject* object, bool wasActiveInHierarchy);
  static void EnabledChanged(Component* component);
  static void FlagForDestruction(GameObject* object);
  static void FlagForDestruction(Component* component);
  // Frees everything flagged so far (and whatever their OnDestroy flags in turn).
  static void FlushDestroyed();

  static void BeginSceneBuild();
  // Runs the creation callbacks deferred during the build, in creation order.
  static void EndSceneBuild();
  static bool Building();
  // Runs a component's deferred creation callback now (and OnEnable), if it has not run yet.
  static void EnsureAwake(Component* component);

  // Start, Update and LateUpdate passes of one frame.
  static void StartPass();
  static void UpdatePass();
  static void LateUpdatePass();
  // Forgets a build in progress and anything queued (after every scene was freed).
  static void Reset();

 private:
  static void AwakeAndEnable(Component* component);
  static void Disable(Component* component);
  static void DestroyNow(GameObject* object);
};

}  // namespace engine
