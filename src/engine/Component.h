#pragma once

#include <string>
#include <string_view>

#include "engine/Object.h"
#include "engine/Routine.h"

namespace engine {

class GameObject;

// Base of every behaviour attached to a GameObject. The engine calls the hooks in this order:
// Awake when the component is created (deferred to the end of the build while a scene is being
// built, and to the first activation for an inactive object), OnEnable, Start before the first
// Update, Update every frame while active and enabled, LateUpdate after the frame's routines have
// run (what a page shows of the frame's changes), OnDisable, and OnDestroy when the object is
// freed at the end of the frame in which Destroy was called.
class Component : public Object {
 public:
  Component() = default;
  ~Component() override = default;

  GameObject* gameObject() const { return owner_; }
  // The name of the object this component sits on.
  const std::string& name() const;

  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  bool isActiveAndEnabled() const;

  // Starts a routine owned by this component: it runs at once up to its first suspension and
  // stops when this component's object is destroyed or deactivated.
  RoutineHandle StartRoutine(Routine routine);
  void StopRoutine(RoutineHandle handle);
  void StopAllRoutines();
  bool IsRunning(RoutineHandle handle) const;

  // Short kind name for the object tree dump ("Button", "Text", ...); empty for game components.
  virtual std::string_view KindName() const { return {}; }
  // Extra text for the dump (a label's text, a slider's value, ...).
  virtual std::string DumpText() const { return {}; }

 protected:
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}

 private:
  friend class GameObject;
  friend class Lifecycle;
  GameObject* owner_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool enabledCalled_ = false;  // OnEnable ran and OnDisable has not yet
};

}  // namespace engine
