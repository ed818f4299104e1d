// Fonts where the device offers no font service to the game (the browser, Android,
// Windows): the font files of one folder stand for every family they name, and the
// fallback chain is the preferred files the folder has, in their order, or else every file
// in name order (see engine/platform/system_fonts.hpp).
//
//   tv::FontFolderResolver resolver("/game/resources/Fonts");
//   tv::FontFolderResolver windows("C:\\Windows\\Fonts", {"msyh.ttc", "segoeui.ttf"});
//   std::string path = resolver.ResolveFamily("WenQuanYi Micro Hei");   // a file of the folder, or ""
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/platform/system_fonts.hpp"

namespace tv {

class FontFolderResolver final : public SystemFontResolver {
 public:
  explicit FontFolderResolver(const std::string& folder, std::vector<std::string> preferredChain = {});

  std::string ResolveFamily(const std::string& family) override;
  std::string ResolveBuiltin(const std::string& name) override;
  const std::vector<FontFace>& FallbackChain() override;
  std::vector<FontFace> AllOutlineFaces() override;
  // The folder holds one face per family: bold and italic are synthesised
  StyledFace StyledVariant(const FontFace& regular, bool bold, bool italic) override;

 private:
  // Each file with its family name, folded
  std::vector<std::pair<FontFace, std::string>> faces_;
  std::vector<std::string> preferred_;  // file names, compared as family names are
  std::vector<FontFace> chain_;
};

}  // namespace tv
