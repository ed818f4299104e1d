#include "engine/core/component.hpp"

#include "engine/core/element.hpp"
#include "engine/core/engine.hpp"

namespace tv {

Engine& Component::engine() const { return element_->engine(); }

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  // Not attached yet (a constructor may start disabled): the flag is read when it is
  if (element_) engine().RefreshActivation(element_);
}

bool Component::isActiveAndEnabled() const {
  return enabled_ && element_ && !element_->destroyed() && element_->activeInHierarchy();
}

RoutineHandle Component::StartRoutine(Routine routine) {
  // Like a scene engine: an inactive element cannot start routines
  if (!element_ || element_->destroyed() || !element_->activeInHierarchy()) return {};
  Engine& e = engine();
  return e.routines().Start(this, std::move(routine), e.routineClock());
}

void Component::StopRoutine(RoutineHandle handle) { engine().routines().Stop(handle); }

void Component::StopAllRoutines() { engine().routines().StopOwnedBy(this); }

}  // namespace tv
