/*
 * Keeps a component's enabled flag and hands the consequences to Lifecycle, and routine work to
 * Routines.
 */
#include "engine/Component.h"

#include "engine/GameObject.h"
#include "engine/Lifecycle.h"

namespace engine {

const std::string& Component::name() const {
  static const std::string empty;
  return owner_ ? owner_->name : empty;
}

// The flag changes before Lifecycle is told, so isActiveAndEnabled already answers with the new
// state during that call. Setting the current value again notifies nobody.
void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  Lifecycle::EnabledChanged(this);
}

bool Component::isActiveAndEnabled() const {
  return enabled_ && owner_ && !IsDestroyed() && owner_->activeInHierarchy();
}

RoutineHandle Component::StartRoutine(Routine routine) { return Routines::Start(this, std::move(routine)); }
void Component::StopRoutine(RoutineHandle handle) { Routines::Stop(handle); }
void Component::StopAllRoutines() { Routines::StopAllOf(id()); }
bool Component::IsRunning(RoutineHandle handle) const { return Routines::IsRunning(handle); }

}  // namespace engine
