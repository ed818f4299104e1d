// Text assets: a named UTF-8 text, loaded from the resources or given with the scene.
// Usage (compiled in tests/usage_snippets_test.cpp):
//   std::shared_ptr<tv::TextAsset> t = loader.LoadText("PrivacyPolicy");
//   if (t && !t->text.empty()) Show(t->text);
//
// The text is valid UTF-8 (repaired where it was read); shared via std::shared_ptr.
#pragma once

#include <string>

namespace tv {

struct TextAsset {
  std::string name;
  std::string text;
};

}  // namespace tv
