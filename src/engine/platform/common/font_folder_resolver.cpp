#include "engine/platform/common/font_folder_resolver.hpp"

#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <filesystem>

namespace tv {
namespace {

bool IsFontFile(const std::filesystem::path& path) {
  std::string ext = path.extension().string();
  for (char& c : ext) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  return ext == ".ttf" || ext == ".otf" || ext == ".ttc";
}

}  // namespace

FontFolderResolver::FontFolderResolver(const std::string& folder) {
  namespace fs = std::filesystem;
  std::error_code ec;
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(folder, ec)) {
    if (entry.is_regular_file(ec) && IsFontFile(entry.path())) files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());
  bool ttf = TTF_WasInit() > 0 || TTF_Init() == 0;
  for (const fs::path& file : files) {
    FontFace face{file.string(), 0};
    std::string family;
    if (TTF_Font* font = ttf ? TTF_OpenFont(face.file.c_str(), 12) : nullptr) {
      if (const char* name = TTF_FontFaceFamilyName(font)) family = FoldFamily(name);
      TTF_CloseFont(font);
    }
    faces_.emplace_back(face, family);
  }
  if (ttf) TTF_Quit();
}

std::string FontFolderResolver::ResolveFamily(const std::string& family) {
  std::string folded = FoldFamily(family);
  for (const auto& [face, name] : faces_) {
    if (!folded.empty() && name == folded) return face.ToPath();
  }
  return {};
}

std::string FontFolderResolver::ResolveBuiltin(const std::string& name) {
  std::string family = name;
  if (std::size_t dot = family.rfind('.'); dot != std::string::npos) family.resize(dot);
  std::string path = ResolveFamily(family);
  if (path.empty() && !faces_.empty()) path = faces_.front().first.ToPath();
  return path;
}

const std::vector<FontFace>& FontFolderResolver::FallbackChain() {
  if (chain_.empty()) {
    for (const auto& entry : faces_) chain_.push_back(entry.first);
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
