// The scene's own labels and the element paths that name them
#include <unordered_map>

#include "engine/core/element.hpp"
#include "engine/text/utf8.hpp"
#include "engine/ui/text.hpp"
#include "game/translation/translation_ids.hpp"

namespace tovalen {

namespace {

// A letter of some script: ASCII letters, and beyond ASCII everything but the
// blocks of punctuation, symbols and full-width signs ("1 / 1", "－" and "＋"
// are not translated)
bool IsLetter(char32_t c) {
  if (c < 0x80) return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
  // U+00D7 and U+00F7 are the multiplication and division signs, which sit among the accented
  // Latin letters.
  if (c < 0xC0 || c == 0xD7 || c == 0xF7) return false;
  if (c >= 0x2000 && c <= 0x2BFF) return false;
  if (c >= 0x3000 && c <= 0x303F) return false;
  if (c >= 0xFE30 && c <= 0xFE4F) return false;
  // The three full-width ranges leave U+FF21 to U+FF3A and U+FF41 to U+FF5A out, so full-width
  // Latin letters still count as letters.
  if (c >= 0xFF00 && c <= 0xFF20) return false;
  if (c >= 0xFF3B && c <= 0xFF40) return false;
  if (c >= 0xFF5B && c <= 0xFF65) return false;
  return c != 0xFFFD;
}

bool HasLetter(std::string_view s) {
  for (std::size_t i = 0; i < s.size();) {
    if (IsLetter(tv::text::DecodeNext(s, i))) return true;
  }
  return false;
}

// Counts the names under all live roots before a path is asked for, because a name is known to be
// unique only after the whole scene has been walked. The at() lookups throw for a name or root
// that was not counted.
class PathMaker {
 public:
  explicit PathMaker(const tv::Scene& scene) {
    std::unordered_map<std::string, int> seen;
    for (tv::Element* root : scene.roots) {
      if (!root->destroyed()) Count(root, seen);
    }
  }

  // Climbs from the element to the nearest anchor or to its root, collecting steps leaf first,
  // then joins them in reverse. With a unique Menu holding two children named Label, the second
  // becomes "Menu/#1".
  std::string PathOf(const tv::Element* e) const {
    std::vector<std::string> steps;
    for (; e; e = e->parent()) {
      if (IsAnchor(e)) {
        steps.push_back(e->name());
        break;
      }
      if (!e->parent()) {
        // A root that is no anchor takes its numbered key, such as "Panel#2" for the second Panel
        // met in the walk.
        steps.push_back(keys_.at(e));
        break;
      }
      steps.push_back(StepTo(e));
    }
    std::string path;
    for (auto it = steps.rbegin(); it != steps.rend(); ++it) {
      if (!path.empty()) path += '/';
      path += *it;
    }
    return path;
  }

 private:
  void Count(const tv::Element* e, std::unordered_map<std::string, int>& seen) {
    int n = ++seen[e->name()];
    keys_[e] = n == 1 ? e->name() : e->name() + "#" + std::to_string(n);
    // Each visit overwrites the count, so it is the scene's total only once the constructor is
    // done.
    counts_[e->name()] = n;
    for (const tv::Element* c : e->children()) Count(c, seen);
  }

  bool IsAnchor(const tv::Element* e) const {
    const std::string& name = e->name();
    // A leading # would read as an index and a slash as two steps, so such names cannot anchor a
    // path.
    return !name.empty() && name[0] != '#' && name.find('/') == std::string::npos && counts_.at(name) == 1;
  }

  // The child by its name when it is the first of that name among its siblings,
  // else by index
  static std::string StepTo(const tv::Element* e) {
    const std::string& name = e->name();
    const auto& siblings = e->parent()->children();
    bool byName = !name.empty() && name[0] != '#' && name.find('/') == std::string::npos;
    for (std::size_t i = 0; i < siblings.size(); ++i) {
      if (siblings[i] == e) return byName ? name : "#" + std::to_string(i);
      if (siblings[i]->name() == name) byName = false;
    }
    return name;
  }

  std::unordered_map<const tv::Element*, std::string> keys_;
  std::unordered_map<std::string, int> counts_;
};

void Walk(tv::Element* e, const tv::Element* keep, const PathMaker& paths, std::vector<SceneText>& out) {
  if (e == keep) return;
  if (const tv::Text* label = e->GetComponent<tv::Text>(); label && HasLetter(label->text)) {
    std::string path = paths.PathOf(e);
    // Braced members are initialized left to right, so the id is built before the path is moved
    // from.
    out.push_back({SceneTextId(path), std::move(path), label->text, e});
  }
  for (tv::Element* c : e->children()) Walk(c, keep, paths, out);
}

}  // namespace

std::vector<SceneText> SceneTextsOf(const tv::Scene& scene, const tv::Element* keepAsWritten) {
  PathMaker paths(scene);
  std::vector<SceneText> out;
  for (tv::Element* root : scene.roots) {
    if (!root->destroyed()) Walk(root, keepAsWritten, paths, out);
  }
  return out;
}

}  // namespace tovalen
