/*
 * Names the elements of a scene and finds them again from such names. ListElements walks the
 * living roots and gives out the keys; ElementKey and the first step of FindElementByPath both
 * search that list, so keys printed for a scene also resolve in it while the tree stays unchanged.
 */
#include "app/run/element_path.hpp"

#include <charconv>
#include <unordered_map>

#include "engine/core/element.hpp"
#include "engine/text/utf8.hpp"

namespace tovalen::app {

namespace {

// The count per name is shared across all roots and taken before the children are visited, so a
// parent is numbered ahead of a child with the same name.
void Walk(tv::Element* e, std::unordered_map<std::string, int>& seen, std::vector<NamedElement>& out) {
  int n = ++seen[e->name()];
  out.push_back({e, n == 1 ? e->name() : e->name() + "#" + std::to_string(n)});
  for (tv::Element* c : e->children()) Walk(c, seen, out);
}

bool ParseIndex(const std::string& s, std::size_t from, int* value) {
  if (from >= s.size()) return false;
  auto [p, ec] = std::from_chars(s.data() + from, s.data() + s.size(), *value);
  return ec == std::errc() && p == s.data() + s.size() && *value >= 0;
}

// Checks all direct children before going deeper, so a near match wins over a deeper one in an
// earlier branch.
tv::Element* FindDescendant(tv::Element* root, const std::string& name) {
  for (tv::Element* c : root->children()) {
    if (c->name() == name) return c;
  }
  for (tv::Element* c : root->children()) {
    if (tv::Element* found = FindDescendant(c, name)) return found;
  }
  return nullptr;
}

}  // namespace

std::vector<NamedElement> ListElements(const tv::Scene& scene) {
  std::vector<NamedElement> out;
  std::unordered_map<std::string, int> seen;
  for (tv::Element* root : scene.roots) {
    if (!root->destroyed()) Walk(root, seen, out);
  }
  return out;
}

std::string ElementKey(const tv::Scene& scene, const tv::Element* element) {
  for (const NamedElement& n : ListElements(scene)) {
    if (n.element == element) return n.key;
  }
  return element->name();
}

tv::Element* FindElementByPath(const tv::Scene& scene, const std::string& path) {
  std::vector<std::string> steps = tv::text::Split(path, '/');
  if (steps.empty() || steps[0].empty()) return nullptr;
  tv::Element* current = nullptr;
  for (const NamedElement& n : ListElements(scene)) {
    if (n.key == steps[0]) {
      current = n.element;
      break;
    }
  }
  for (std::size_t i = 1; current && i < steps.size(); ++i) {
    const std::string& step = steps[i];
    int index = 0;
    // This index counts from 0, unlike the 1-based NAME#k of the first step. Text after '#' that
    // is not a valid index falls through to the name search.
    if (!step.empty() && step[0] == '#' && ParseIndex(step, 1, &index)) {
      const auto& children = current->children();
      current = index < static_cast<int>(children.size()) ? children[static_cast<std::size_t>(index)] : nullptr;
    } else {
      current = step.empty() ? nullptr : FindDescendant(current, step);
    }
  }
  return current;
}

}  // namespace tovalen::app
