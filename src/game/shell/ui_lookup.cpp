// Finding scene elements and UI components by element name: the canvas tree first
// (inactive included, depth first), then for elements the active ones, then every
// element in memory that belongs to a loaded scene and is not hidden. Names compare
// exactly. Linear walks: used at creation and when panels open, never per frame.
#include "engine/core/engine.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/input_field.hpp"
#include "engine/ui/text.hpp"
#include "game/story/story_component.hpp"

namespace tovalen {

namespace {

// A node before its children, children in sibling order; elements waiting for their
// deferred destruction are gone already
template <class Visit>
tv::Element* WalkDepthFirst(tv::Element* node, const Visit& visit) {
  if (!node || node->destroyed()) return nullptr;
  if (visit(*node)) return node;
  for (tv::Element* child : node->children()) {
    if (tv::Element* found = WalkDepthFirst(child, visit)) return found;
  }
  return nullptr;
}

// Held in memory as part of a loaded scene and shown in its tree: templates, assets
// and hidden helpers are passed over by the full scan
bool InLoadedSceneAndNotHidden(const tv::Element& e) {
  return !e.destroyed() && e.scene() && e.scene()->loaded && e.hideFlags == tv::HideNone;
}

template <class T>
T* ComponentOfKind(const tv::Element& e) {
  return e.GetComponent<T>();
}

}  // namespace

tv::Element* TovalenRovuvuDE::FindElementByName(const std::string& name) {
  if (name.empty()) return nullptr;
  if (canvas && canvas->element()) {
    tv::Element* found = WalkDepthFirst(canvas->element(), [&](const tv::Element& e) { return e.name() == name; });
    if (found) return found;
  }
  if (tv::Element* active = engine().FindActiveElement(name)) return active;
  for (tv::Element* e : engine().allElements()) {
    if (e && e->name() == name && InLoadedSceneAndNotHidden(*e)) return e;
  }
  return nullptr;
}

template <class T>
T* TovalenRovuvuDE::FindComponentByName(const std::string& name) {
  if (name.empty()) return nullptr;
  if (canvas && canvas->element()) {
    // An element of that name without a component of the kind is passed over
    tv::Element* found = WalkDepthFirst(canvas->element(), [&](const tv::Element& e) {
      return e.name() == name && ComponentOfKind<T>(e) != nullptr;
    });
    if (found) return ComponentOfKind<T>(*found);
  }
  // No search among the active elements for components
  for (tv::Element* e : engine().allElements()) {
    if (!e || e->name() != name || !InLoadedSceneAndNotHidden(*e)) continue;
    if (T* c = ComponentOfKind<T>(*e)) return c;
  }
  return nullptr;
}

template tv::Text* TovalenRovuvuDE::FindComponentByName<tv::Text>(const std::string&);
template tv::Image* TovalenRovuvuDE::FindComponentByName<tv::Image>(const std::string&);
template tv::Button* TovalenRovuvuDE::FindComponentByName<tv::Button>(const std::string&);
template tv::InputField* TovalenRovuvuDE::FindComponentByName<tv::InputField>(const std::string&);

}  // namespace tovalen
