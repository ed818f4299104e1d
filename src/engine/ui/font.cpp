/*
 * Builds Font objects by asking a resolver for file paths at creation time. The short factory
 * overloads pass on the current resolver, and the longer ones take it as an argument. Nothing here
 * revisits a font afterwards, so changing the resolver affects only fonts made later.
 */
#include "engine/ui/font.hpp"

#include <algorithm>

namespace tv {

namespace {
// Not owned: whoever sets it must reset it to null before the resolver is destroyed.
FontResolver* currentResolver = nullptr;
}

void SetCurrentFontResolver(FontResolver* resolver) { currentResolver = resolver; }
FontResolver* CurrentFontResolver() { return currentResolver; }

void FontResolver::SetTextLanguage(std::string tag, const std::vector<std::string>& families) {
  std::string file;
  for (const std::string& family : families) {
    // The assignment inside the condition leaves file empty after a failed lookup, so when no
    // family is found the previous language file is cleared below.
    if (!family.empty() && !(file = ResolveFamily(family)).empty()) break;
  }
  textLanguage_ = std::move(tag);
  languageFontFile_ = std::move(file);
}

std::shared_ptr<Font> Font::CreateDynamicFontFromOSFont(std::vector<std::string> families, int size) {
  return CreateDynamicFontFromOSFont(std::move(families), size, currentResolver);
}

std::shared_ptr<Font> Font::CreateDynamicFontFromOSFont(std::vector<std::string> families, int size,
                                                        FontResolver* resolver) {
  auto font = std::make_shared<Font>();
  font->families = std::move(families);
  font->size = size;
  // With no resolver the request is still recorded, and resolved stays false.
  if (resolver) {
    for (const std::string& family : font->families) {
      if (family.empty()) continue;
      std::string path = resolver->ResolveFamily(family);
      if (path.empty()) continue;
      // Two families may map onto one file (fontconfig substitutes); keep it once
      if (std::find(font->resolvedPaths.begin(), font->resolvedPaths.end(), path) == font->resolvedPaths.end()) {
        font->resolvedPaths.push_back(std::move(path));
      }
    }
  }
  // Set from the list after the loop, so resolvedPath equals its first entry.
  font->resolved = !font->resolvedPaths.empty();
  if (font->resolved) font->resolvedPath = font->resolvedPaths.front();
  return font;
}

std::shared_ptr<Font> Font::GetBuiltin(std::string name) { return GetBuiltin(std::move(name), currentResolver); }

std::shared_ptr<Font> Font::GetBuiltin(std::string name, FontResolver* resolver) {
  auto font = std::make_shared<Font>();
  font->builtinName = std::move(name);
  if (resolver && !font->builtinName.empty()) {
    std::string path = resolver->ResolveBuiltin(font->builtinName);
    if (!path.empty()) {
      font->resolved = true;
      // Copied before the next line moves path away; swapping the two would leave resolvedPath
      // without a reliable value.
      font->resolvedPath = path;
      font->resolvedPaths.push_back(std::move(path));
    }
  }
  return font;
}

}  // namespace tv
