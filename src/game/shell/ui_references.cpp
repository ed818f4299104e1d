// Filling the UI references by element name. A reference given with the scene is kept;
// only empty ones are looked up, in the order of the UI table (shell/ui_table.hpp).
#include <type_traits>
#include <variant>

#include "engine/core/engine.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/input_field.hpp"
#include "engine/ui/text.hpp"
#include "game/shell/ui_table.hpp"

namespace tovalen {

namespace {

template <class T>
struct HandleTarget;
template <class T>
struct HandleTarget<tv::Handle<T>> {
  using type = T;
};

}  // namespace

void TovalenRovuvuDE::AutoFindUIReferences() {
  for (const UiRef& ref : UiTable) FindUIReference(ref);
}

void TovalenRovuvuDE::FindUIReference(const UiRef& ref) {
  std::visit(
      [&]<class H>(H TovalenRovuvuDE::*member) {
        using T = typename HandleTarget<H>::type;
        H& slot = this->*member;
        if constexpr (std::is_same_v<T, tv::Canvas>) {
          if (!slot) slot = engine().FindActiveComponent<tv::Canvas>();
        } else if constexpr (std::is_same_v<T, tv::Element>) {
          // A container is the element's node, the parent of buttons built at run time
          if (!slot) slot = FindElementByName(ref.element);
        } else {
          if constexpr (std::is_same_v<T, tv::Text>) {
            if (ref.lookup == UiLookup::ButtonLabel) {
              // The button is looked up on every run; its label is taken only while empty
              tv::Button* button = FindComponentByName<tv::Button>(ref.element);
              if (!slot && button) slot = button->element()->GetComponentInChildren<tv::Text>(true);
              return;
            }
          }
          if (!slot) slot = FindComponentByName<T>(ref.element);
        }
      },
      ref.member);
}

}  // namespace tovalen
