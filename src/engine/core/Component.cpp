/*
 * Keeps a component's enabled flag in step with its OnEnable and OnDisable hooks, and passes
 * routine calls to the current scheduler with the component as owner.
 */
#include "engine/core/Component.hpp"

#include "engine/core/Engine.hpp"
#include "engine/core/SceneObject.hpp"

namespace engine {

Component::~Component() = default;

const std::string& Component::name() const { return owner_->name; }

bool Component::isActiveAndEnabled() const {
  return enabled_ && !destroyed_ && owner_ && owner_->activeInHierarchy();
}

void Component::SetEnabled(bool on) {
  if (enabled_ == on) return;
  enabled_ = on;
  // Only the flag changes in these states; no hook runs.
  if (!awoken_ || destroyed_ || !owner_->activeInHierarchy()) return;
  if (on && !enableCalled_) {
    // Set before the hook, so that a SetEnabled(false) made inside OnEnable still gets its
    // OnDisable.
    enableCalled_ = true;
    OnEnable();
  } else if (!on && enableCalled_) {
    enableCalled_ = false;
    OnDisable();
  }
}

RoutineHandle Component::StartRoutine(Routine routine) {
  // Like the object it lives on, an inactive component cannot run routines.
  if (!owner_ || !owner_->activeInHierarchy() || destroyed_) return {};
  return RoutineScheduler::Current().Start(this, std::move(routine));
}

void Component::StopRoutine(RoutineHandle h) { RoutineScheduler::Current().Stop(h); }
void Component::StopAllRoutines() { RoutineScheduler::Current().StopAll(this); }

}  // namespace engine
