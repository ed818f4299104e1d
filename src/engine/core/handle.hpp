// Handles: long-lived references to an element or a component that resolve to the
// object, or to nothing once it is destroyed.
// Usage (compiled in tests/usage_snippets_test.cpp):
//   tv::Handle<tv::Text> label = element->GetComponent<tv::Text>();
//   if (label) label->text = "...";      // does nothing once the element is destroyed
//   tv::Text* raw = label;                // a raw pointer lives no longer than one call
//
// A handle keeps the target's engine and its key: the element id, or the component's
// instance id. Keys are never reused, so a key is its own generation; resolving is one
// look-up in the engine's id map, which element creation and destruction keep. A target
// marked by Engine::Destroy already resolves to nothing. A handle must not outlive its
// engine (handles held by components die with it).
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "engine/core/component.hpp"
#include "engine/core/element.hpp"

namespace tv {

namespace handle_detail {
bool ElementLive(const Engine* engine, std::uint64_t id);
bool ComponentLive(const Engine* engine, std::uint64_t instanceId);
}  // namespace handle_detail

template <class T>
class Handle {
  // T may be incomplete where a handle is declared (headers forward-declare the UI types)
  static constexpr bool IsElement = std::is_same_v<std::remove_const_t<T>, Element>;

 public:
  Handle() = default;
  Handle(std::nullptr_t) {}
  // Implicit, so `ref = element->GetComponent<Text>()` reads as it does with a pointer
  Handle(T* target) {
    static_assert(IsElement || std::is_base_of_v<Component, T>, "a handle refers to an element or a component");
    if (!target) return;
    if constexpr (IsElement) {
      engine_ = &target->engine();
      key_ = target->id();
    } else {
      if (!target->element()) return;  // not attached: nothing to refer to
      engine_ = &target->engine();
      key_ = target->instanceId();
    }
    target_ = target;
  }
  template <class U>
    requires(std::is_convertible_v<U*, T*> && !std::is_same_v<U, T>)
  Handle(const Handle<U>& other) : Handle(static_cast<T*>(other.get())) {}

  // The target, or null once it is destroyed
  T* get() const {
    if (!target_) return nullptr;
    if constexpr (IsElement) {
      return handle_detail::ElementLive(engine_, key_) ? target_ : nullptr;
    } else {
      return handle_detail::ComponentLive(engine_, key_) ? target_ : nullptr;
    }
  }
  operator T*() const { return get(); }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  void reset() { *this = Handle(); }

 private:
  const Engine* engine_ = nullptr;
  std::uint64_t key_ = 0;
  T* target_ = nullptr;
};

}  // namespace tv
