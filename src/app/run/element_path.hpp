// Addresses scene elements for play scripts: by name ("Button_Start"), by repeated name
// ("Label#2": the second element of that name, depth first), and by path from a named
// element downwards ("SaveSlotGrid/#6" is the seventh child; "Button_Auto/Text").
// Usage (compiled in tests/usage_snippets_test.cpp):
//   tv::Element* e = tovalen::app::FindElementByPath(tree, "SaveSlotGrid/#6");
//
// The tree is every root of a scene in order, walked depth first, parent before children.
#pragma once

#include <string>
#include <vector>

namespace tv {
class Element;
class Scene;
}  // namespace tv

namespace tovalen::app {

// Every element of the scene, depth first, with its snapshot key (NAME, NAME#2, ...)
struct NamedElement {
  tv::Element* element;
  std::string key;
};
std::vector<NamedElement> ListElements(const tv::Scene& scene);

// Null when the path names nothing
tv::Element* FindElementByPath(const tv::Scene& scene, const std::string& path);

// The snapshot key of an element (its name, or NAME#k for the k-th of that name)
std::string ElementKey(const tv::Scene& scene, const tv::Element* element);

}  // namespace tovalen::app
