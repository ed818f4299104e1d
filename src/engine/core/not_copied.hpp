// NotCopied<T>: a member that a copy of its owner starts afresh. Components copy their
// settings through a defaulted copy constructor (Clone); their runtime state — pointer
// and drag state, caches, listeners attached in code, what is playing — is held in
// NotCopied members, so the copy constructor resets it without listing any field.
// Usage (compiled in tests/usage_snippets_test.cpp):
//   struct Drag { bool active = false; tv::Vec2 start; };
//   tv::NotCopied<Drag> drag_;          // drag_.active: it is a Drag
//   tv::NotCopied<std::function<void()>> onDone;
//
// It is a T (class types only) in every use but one: copying, moving or assigning a
// NotCopied gives a value-initialised T, never the other's value. Reading one into a
// plain T (`T t = member;`) copies its value as usual; `auto t = member;` does not.
#pragma once

#include <type_traits>

namespace tv {

template <class T>
  requires std::is_class_v<T>
class NotCopied : public T {
 public:
  using T::T;
  NotCopied() = default;
  NotCopied(const NotCopied&) : T() {}
  NotCopied& operator=(const NotCopied&) {
    static_cast<T&>(*this) = T();
    return *this;
  }
  using T::operator=;
};

}  // namespace tv
