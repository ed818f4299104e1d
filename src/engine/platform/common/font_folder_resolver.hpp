// Fonts where the device offers none to the game (the browser, Android): the font files
// of one folder stand for every family they name, and the fallback chain is those files
// in name order (see engine/platform/system_fonts.hpp).
//
//   tv::FontFolderResolver resolver("/game/resources/Fonts");
//   std::string path = resolver.ResolveFamily("WenQuanYi Micro Hei");   // a file of the folder, or ""
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/platform/system_fonts.hpp"

namespace tv {

class FontFolderResolver final : public SystemFontResolver {
 public:
  explicit FontFolderResolver(const std::string& folder);

  std::string ResolveFamily(const std::string& family) override;
  std::string ResolveBuiltin(const std::string& name) override;
  const std::vector<FontFace>& FallbackChain() override;
  std::vector<FontFace> AllOutlineFaces() override;
  // The folder holds one face per family: bold and italic are synthesised
  StyledFace StyledVariant(const FontFace& regular, bool bold, bool italic) override;

 private:
  // Each file with its family name, folded
  std::vector<std::pair<FontFace, std::string>> faces_;
  std::vector<FontFace> chain_;
};

}  // namespace tv
