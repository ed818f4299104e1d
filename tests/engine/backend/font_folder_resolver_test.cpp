// The resolver of platforms without a font service (the browser, Android), run on the desktop
// against a folder of the distribution's fonts
#include <SDL2/SDL_ttf.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <system_error>

#include "engine/platform/common/font_folder_resolver.hpp"

namespace tv {
namespace {

namespace fs = std::filesystem;

TEST(FontFolderResolver, FamiliesAreTheFolderFilesAndTheChainIsTheirNameOrder) {
  fs::path dir = fs::temp_directory_path() / ("font_folder_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  fs::copy_file("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", dir / "2-Latin.TTF");
  fs::copy_file("/usr/share/fonts/truetype/wqy/wqy-microhei.ttc", dir / "1-Cjk.ttc");
  fs::copy_file("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", dir / "notes.txt");  // not a font file name

  FontFolderResolver resolver(dir.string());
  const std::string cjk = (dir / "1-Cjk.ttc").string(), latin = (dir / "2-Latin.TTF").string();
  EXPECT_EQ(resolver.ResolveFamily("DejaVu Sans"), latin);
  EXPECT_EQ(resolver.ResolveFamily("dejavusans"), latin);  // case and spaces ignored
  EXPECT_EQ(resolver.ResolveFamily("WenQuanYi Micro Hei"), cjk);
  EXPECT_EQ(resolver.ResolveFamily("Noto Sans CJK SC"), "");  // not in the folder
  // A built-in name stands for its family when the folder has it, else the first file
  EXPECT_EQ(resolver.ResolveBuiltin("DejaVuSans.ttf"), latin);
  EXPECT_EQ(resolver.ResolveBuiltin("Arial.ttf"), cjk);
  ASSERT_EQ(resolver.FallbackChain().size(), 2u);
  EXPECT_EQ(resolver.FallbackChain()[0].file, cjk);
  EXPECT_EQ(resolver.FallbackChain()[1].file, latin);
  StyledFace bold = resolver.StyledVariant(resolver.FallbackChain()[0], true, false);
  EXPECT_TRUE(bold.syntheticBold);
  EXPECT_FALSE(bold.syntheticItalic);

  // A system's folder: the preferred files it has, in their order, stand for the fallback
  FontFolderResolver system(dir.string(), {"no-such.ttf", "2-latin.ttf", "1-CJK.TTC"});
  ASSERT_EQ(system.FallbackChain().size(), 2u);
  EXPECT_EQ(system.FallbackChain()[0].file, latin);
  EXPECT_EQ(system.ResolveBuiltin("Arial.ttf"), latin);

  // Reading the families leaves SDL_ttf as it found it: started by another user, it stays up
  ASSERT_EQ(TTF_Init(), 0);
  FontFolderResolver late(dir.string());
  EXPECT_EQ(late.ResolveFamily("DejaVu Sans"), latin);
  EXPECT_GT(TTF_WasInit(), 0);
  TTF_Quit();

  FontFolderResolver missing((dir / "none").string());
  EXPECT_EQ(missing.ResolveBuiltin("Arial.ttf"), "");
  EXPECT_TRUE(missing.FallbackChain().empty());
  std::error_code ec;
  fs::remove_all(dir, ec);
}

}  // namespace
}  // namespace tv
