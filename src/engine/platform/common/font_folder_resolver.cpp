#include "engine/platform/common/font_folder_resolver.hpp"
#include "engine/platform/file_read.hpp"

#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <filesystem>

namespace tv {
namespace {

bool IsFontFile(const std::filesystem::path& path) {
  std::string ext = PathUtf8(path.extension());
  for (char& c : ext) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  return ext == ".ttf" || ext == ".otf" || ext == ".ttc";
}

}  // namespace

FontFolderResolver::FontFolderResolver(const std::string& folder, std::vector<std::string> preferredChain)
    : preferred_(std::move(preferredChain)) {
  namespace fs = std::filesystem;
  std::vector<fs::path> files;
  for (const fs::path& file : FilesIn(Utf8Path(folder))) {
    if (IsFontFile(file)) files.push_back(file);
  }
  std::sort(files.begin(), files.end());
  for (const fs::path& file : files) faces_.emplace_back(FontFace{PathUtf8(file), 0}, std::string());
  // Each file's family name, read here, on the thread that makes the resolver: SDL_ttf is
  // not for two threads at once, and the game's build may resolve families on its own.
  // SDL_ttf counts its users: quit only what this started (the font library may be one)
  const bool started = TTF_WasInit() == 0 && TTF_Init() == 0;
  const bool ttf = started || TTF_WasInit() > 0;
  for (auto& [face, family] : faces_) {
    if (TTF_Font* font = ttf ? TTF_OpenFont(face.file.c_str(), 12) : nullptr) {
      if (const char* name = TTF_FontFaceFamilyName(font)) family = FoldFamily(name);
      TTF_CloseFont(font);
    }
  }
  if (started) TTF_Quit();
}

std::string FontFolderResolver::ResolveFamily(const std::string& family) {
  std::string folded = FoldFamily(family);
  if (folded.empty()) return {};
  for (const auto& [face, name] : faces_) {
    if (!folded.empty() && name == folded) return face.ToPath();
  }
  return {};
}

std::string FontFolderResolver::ResolveBuiltin(const std::string& name) {
  std::string family = name;
  if (std::size_t dot = family.rfind('.'); dot != std::string::npos) family.resize(dot);
  std::string path = ResolveFamily(family);
  if (path.empty() && !FallbackChain().empty()) path = FallbackChain().front().ToPath();
  return path;
}

// The preferred files the folder has, in their order; else every file in name order
const std::vector<FontFace>& FontFolderResolver::FallbackChain() {
  if (chain_.empty()) {
    for (const std::string& file : preferred_) {
      for (const auto& entry : faces_) {
        if (FoldFamily(PathUtf8(Utf8Path(entry.first.file).filename())) == FoldFamily(file)) {
          chain_.push_back(entry.first);
        }
      }
    }
    if (chain_.empty()) {
      for (const auto& entry : faces_) chain_.push_back(entry.first);
    }
  }
  return chain_;
}

std::vector<FontFace> FontFolderResolver::AllOutlineFaces() {
  std::vector<FontFace> faces;
  for (const auto& entry : faces_) faces.push_back(entry.first);
  return faces;
}

StyledFace FontFolderResolver::StyledVariant(const FontFace& regular, bool bold, bool italic) {
  return {regular, bold, italic};
}

}  // namespace tv
