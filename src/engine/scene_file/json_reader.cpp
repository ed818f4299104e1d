/*
 * Parses JSON text through a SAX handler that checks each event before passing it to the library's
 * tree builder. The handler keeps one frame per open object or array, which serves the depth
 * limit, the duplicate-key check and the pointer in messages. A callback that returns false stops
 * the parse, and ReadJson then returns the recorded error with a null value.
 */
#include "engine/scene_file/json_reader.hpp"

#include <set>
#include <string>
#include <vector>

#include "engine/scene_file/load_context.hpp"

namespace tv {

namespace {

using json = nlohmann::json;

// The library's tree builder, with a check of depth and keys before each step
class BoundedSax {
 public:
  BoundedSax(json& root, int maxDepth) : dom_(root, false), maxDepth_(maxDepth) {}

  bool null() { return Value() && dom_.null(); }
  bool boolean(bool v) { return Value() && dom_.boolean(v); }
  bool number_integer(json::number_integer_t v) { return Value() && dom_.number_integer(v); }
  bool number_unsigned(json::number_unsigned_t v) { return Value() && dom_.number_unsigned(v); }
  bool number_float(json::number_float_t v, const json::string_t& s) { return Value() && dom_.number_float(v, s); }
  bool string(json::string_t& v) { return Value() && dom_.string(v); }
  bool binary(json::binary_t& v) { return Value() && dom_.binary(v); }

  bool start_object(std::size_t n) {
    // Value() runs first so that a container inside an array is counted before Enter() may need
    // its pointer. The new frame is pushed only after both, so it does not appear in that pointer.
    if (!Value() || !Enter()) return false;
    frames_.push_back({true, {}, 0, {}});
    return dom_.start_object(n);
  }
  bool key(json::string_t& k) {
    Frame& f = frames_.back();
    // The set belongs to one object's frame, so the same key may appear again in a nested or
    // sibling object.
    if (!f.keys.insert(k).second) {
      error_ = Pointer(false) + ": the key \"" + k + "\" is given twice";
      return false;
    }
    f.key = k;
    return dom_.key(k);
  }
  bool end_object() {
    frames_.pop_back();
    return dom_.end_object();
  }
  bool start_array(std::size_t n) {
    if (!Value() || !Enter()) return false;
    frames_.push_back({false, {}, 0, {}});
    return dom_.start_array(n);
  }
  bool end_array() {
    frames_.pop_back();
    return dom_.end_array();
  }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) {
    error_ = e.what();  // with line and column
    return false;
  }

  const std::string& error() const { return error_; }

 private:
  struct Frame {
    bool object;
    std::string key;        // of the member being read
    std::size_t index = 0;  // of the next array element
    std::set<std::string, std::less<>> keys;
  };

  // A value starts in the current frame: arrays count their elements
  bool Value() {
    if (!frames_.empty() && !frames_.back().object) ++frames_.back().index;
    return true;
  }
  bool Enter() {
    // The frames are the containers already open: with a limit of 2, "[[" is accepted and a third
    // "[" is refused.
    if (static_cast<int>(frames_.size()) < maxDepth_) return true;
    error_ = Pointer() + ": nested deeper than " + std::to_string(maxDepth_) + " levels";
    return false;
  }
  // The pointer of the value being read ("" at the top); without the member's key, of the
  // object being read
  std::string Pointer(bool withMemberKey = true) const {
    std::string out;
    for (std::size_t i = 0; i < frames_.size(); ++i) {
      const Frame& f = frames_[i];
      if (!withMemberKey && i + 1 == frames_.size()) break;
      // Value() has already moved index past the current element, hence the minus one: in
      // {"a":[1,{ the inner object has index 2 and the pointer "/a/1". The zero case keeps the
      // unsigned subtraction from wrapping.
      out = f.object ? scene::PointerJoin(out, f.key) : scene::PointerJoin(out, f.index == 0 ? 0 : f.index - 1);
    }
    return out.empty() ? "(top level)" : out;
  }

  nlohmann::detail::json_sax_dom_parser<json> dom_;
  int maxDepth_;
  std::vector<Frame> frames_;
  std::string error_;
};

}  // namespace

JsonRead ReadJson(std::string_view text, int maxDepth) {
  JsonRead result;
  // The handler builds straight into result.value, so a failed parse can leave a partial tree
  // there, which is cleared at the end.
  BoundedSax sax(result.value, maxDepth);
  try {
    const bool ok = json::sax_parse(text.begin(), text.end(), &sax);
    if (ok) return result;
    result.error = sax.error();
  } catch (const json::exception& e) {
    // The tree builder can itself throw, so errors arrive here as well as through the handler.
    result.error = e.what();
  }
  // Drop the library's "[json.exception.parse_error.101] " prefix
  if (std::size_t close = result.error.find("] ");
      result.error.rfind("[json.exception", 0) == 0 && close != std::string::npos) {
    result.error = result.error.substr(close + 2);
  }
  // ok() looks only at the error text, so a failure must never leave it empty.
  if (result.error.empty()) result.error = "not valid JSON";
  result.value = nullptr;
  return result;
}

}  // namespace tv
