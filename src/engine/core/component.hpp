// Components: behaviour attached to an element, called by the engine's lifecycle.
// Usage (compiled in tests/usage_snippets_test.cpp):
//   class Spinner : public tv::Component {
//     void Update() override { angle += engine().clock.deltaTime() * 90; }
//   };
//   element->AddComponent<Spinner>();
//
// Lifecycle: Awake once (at creation when the element is active in the hierarchy,
// otherwise when it first becomes so), OnEnable each time it becomes enabled and
// active, Start once before its first Update, Update once per frame while enabled
// and active, LateUpdate after the frame's routines (layout), OnDisable, OnDestroy.
// Routines started here are stopped when the element is deactivated or destroyed;
// disabling the component alone leaves them running (they keep their schedule).
//
// Copies (Engine::Duplicate) go through Clone, which a copyable component writes with its
// implicit copy constructor:
//
//   std::unique_ptr<Component> Clone() const override { return std::make_unique<Spinner>(*this); }
//
// so its settings are copied as they are declared, listed nowhere else; runtime state that
// a copy must not carry is held in NotCopied members (engine/core/not_copied.hpp). The
// Component part is copied by its protected copy constructor: a copy starts detached,
// with no lifecycle call made and no routine.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/routine/routine.hpp"

namespace tv {

class Element;
class Engine;

class Component {
 public:
  Component() = default;
  Component& operator=(const Component&) = delete;
  virtual ~Component() = default;

  Element* element() const { return element_; }
  Engine& engine() const;
  // Unique among the components an engine ever held (0 until attached); handles keep it
  std::uint64_t instanceId() const { return seq_; }

  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  bool isActiveAndEnabled() const;

  // Routines
  // Runs the routine's first pass at once; the handle is empty if it already finished
  RoutineHandle StartRoutine(Routine routine);
  void StopRoutine(RoutineHandle handle);
  void StopAllRoutines();

  // Lifecycle
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}

  // Components with a lower order update first; the UI dispatcher uses it to run
  // before every other component. Equal orders keep creation order.
  virtual int UpdateOrder() const { return 0; }

  // Copy for Engine::Duplicate; components that cannot be copied return null and are
  // left out of the copy. References to other elements are copied as they are.
  virtual std::unique_ptr<Component> Clone() const { return nullptr; }

 protected:
  // For Clone: nothing of the original's attachment or lifecycle is taken over (Duplicate
  // gives the copy the original's enabled flag)
  Component(const Component&) {}

 private:
  friend class Engine;
  friend class Element;
  Element* element_ = nullptr;
  std::uint64_t seq_ = 0;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool enabledCalled_ = false;  // OnEnable ran without a matching OnDisable
};

}  // namespace tv
