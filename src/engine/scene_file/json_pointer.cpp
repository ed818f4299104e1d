// JSON pointer building, value descriptions and element references for the scene loader
#include <functional>

#include "engine/scene_file/load_context.hpp"

namespace tv::scene {

// Escapes in one pass over the key, so the "~" of a fresh "~1" is not escaped again: joining "/x"
// and "a/b~c" gives "/x/a~1b~0c".
std::string PointerJoin(const std::string& pointer, const std::string& key) {
  std::string out = pointer + "/";
  for (char c : key) {
    if (c == '~') {
      out += "~0";
    } else if (c == '/') {
      out += "~1";
    } else {
      out += c;
    }
  }
  return out;
}

std::string PointerJoin(const std::string& pointer, std::size_t index) {
  return pointer + "/" + std::to_string(index);
}

std::string Describe(const nlohmann::json& value) {
  switch (value.type()) {
    case nlohmann::json::value_t::null: return "null";
    case nlohmann::json::value_t::boolean: return value.get<bool>() ? "true" : "false";
    case nlohmann::json::value_t::number_integer:
    case nlohmann::json::value_t::number_unsigned:
    case nlohmann::json::value_t::number_float: return value.dump();
    case nlohmann::json::value_t::string: {
      // The replace handler keeps dump from throwing on invalid UTF-8 while an error message is
      // being built.
      std::string s = value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
      // The 56 bytes kept include the opening quote; with three dots and a closing quote the
      // result is 60 long.
      if (s.size() > 60) s = s.substr(0, 56) + "...\"";
      return s;
    }
    case nlohmann::json::value_t::array: return value.empty() ? "an empty array" : "an array";
    case nlohmann::json::value_t::object: return value.empty() ? "an empty object" : "an object";
    default: return "a value of another kind";
  }
}

namespace {

// Gathers every match, parents before children, because the caller needs the count to tell a
// unique name from an ambiguous one.
void Collect(Element* e, const std::string& name, std::vector<Element*>& out) {
  if (e->name() == name) out.push_back(e);
  for (Element* c : e->children()) Collect(c, name, out);
}

}  // namespace

// A slash in the value selects the path search, otherwise the whole scene is searched by name.
// This works because BuildElement refuses element names containing a slash.
Element* ResolveElement(LoadContext& context, const std::string& value, const std::string& pointer) {
  std::vector<Element*> found;
  if (value.find('/') != std::string::npos) {
    // A path of names from a root; each step takes the first child of that name
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (true) {
      std::size_t slash = value.find('/', start);
      // For "A/B" the first round takes "A" and moves start to 2; the second finds no slash, takes
      // "B" and ends the loop.
      parts.push_back(value.substr(start, slash == std::string::npos ? std::string::npos : slash - start));
      if (slash == std::string::npos) break;
      start = slash + 1;
    }
    Element* at = nullptr;
    for (Element* root : context.scene->roots) {
      if (root->name() == parts[0] && !root->destroyed()) {
        at = root;
        break;
      }
    }
    // Does not backtrack: if two siblings share a name, only the first one's children are
    // searched, even when the rest of the path exists under the second. A missing step sets at to
    // null, which ends the loop and leads to the error below.
    for (std::size_t i = 1; at && i < parts.size(); ++i) {
      Element* next = nullptr;
      for (Element* c : at->children()) {
        if (c->name() == parts[i]) {
          next = c;
          break;
        }
      }
      at = next;
    }
    if (at) return at;
    throw SceneError(pointer, "expected the path of an element of this scene, found \"" + value + "\" (no such element)");
  }
  for (Element* root : context.scene->roots) Collect(root, value, found);
  if (found.size() == 1) return found.front();
  if (found.empty()) {
    throw SceneError(pointer, "expected the path or name of an element of this scene, found \"" + value +
                                  "\" (no element has that name)");
  }
  // At least two elements matched here, so found[1] exists.
  throw SceneError(pointer, "expected a name only one element carries, found \"" + value + "\" (" +
                                std::to_string(found.size()) + " elements have it: give a path such as \"" +
                                found[1]->Path() + "\")");
}

}  // namespace tv::scene
