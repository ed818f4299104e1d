// The Linux desktop's fonts through fontconfig (see engine/platform/system_fonts.hpp).
//
//   tv::FontConfigResolver resolver;              // fontconfig starts loading at once
//   std::string path = resolver.ResolveFamily("Noto Sans CJK SC");
//
// Fontconfig loads its configuration on a thread of its own from the constructor on; the
// first query waits for it (see WaitUntilLoaded).
#pragma once

#include <map>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/platform/system_fonts.hpp"

namespace tv {

class FontConfigResolver final : public SystemFontResolver {
 public:
  FontConfigResolver();
  ~FontConfigResolver() override;
  FontConfigResolver(const FontConfigResolver&) = delete;
  FontConfigResolver& operator=(const FontConfigResolver&) = delete;

  std::string ResolveFamily(const std::string& family) override;
  std::string ResolveBuiltin(const std::string& name) override;
  const std::vector<FontFace>& FallbackChain() override;
  std::vector<FontFace> AllOutlineFaces() override;
  StyledFace StyledVariant(const FontFace& regular, bool bold, bool italic) override;

 private:
  // Fontconfig reads its configuration and font caches (a few milliseconds) on a thread
  // started by the constructor, while the caller goes on with what needs no font; every
  // query waits for it first. Nothing else in the process calls fontconfig meanwhile, and
  // the thread writes only the members it fills before the first query reads them.
  void WaitUntilLoaded();
  std::thread loader_;
  // Every family name of every installed font, folded, and the fallback chain: read once,
  // on the loading thread
  const std::set<std::string>& InstalledFamilies();
  const std::vector<FontFace>& BuildFallbackChain();
  std::set<std::string> installedFamilies_;
  bool installedFamiliesRead_ = false;

  std::map<std::string, std::string> familyCache_;
  std::map<std::string, std::string> builtinCache_;
  std::map<std::pair<FontFace, int>, StyledFace> styleCache_;
  std::vector<FontFace> chain_;
  bool chainBuilt_ = false;
};

}  // namespace tv
