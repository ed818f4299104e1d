#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>
#include <gtest/gtest.h>

#include <fontconfig/fontconfig.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

#include "engine/assets/game_fonts.hpp"
#include "engine/backend/sdl/fonts/font_file.hpp"
#include "engine/backend/sdl/fonts/font_library.hpp"
#include "engine/backend/sdl/fonts/glyph_atlas.hpp"
#include "engine/platform/desktop/fontconfig_resolver.hpp"
#include "engine/platform/log.hpp"
#include "engine/ui/font.hpp"

namespace tv {
namespace {

// The set-up script installs DejaVu and WenQuanYi Micro Hei; these tests rely on them
class Fonts : public ::testing::Test {
 protected:
  FontConfigResolver resolver;
};

TEST_F(Fonts, FamiliesResolveOnlyWhenInstalled) {
  std::string dejavu = resolver.ResolveFamily("DejaVu Sans");
  ASSERT_FALSE(dejavu.empty());
  EXPECT_TRUE(std::filesystem::exists(FontFace::Parse(dejavu).file));
  EXPECT_EQ(resolver.ResolveFamily("dejavusans"), dejavu);  // case and spaces ignored
  EXPECT_EQ(resolver.ResolveFamily("No Such Family 4711"), "");
  EXPECT_EQ(resolver.ResolveFamily(""), "");
  EXPECT_FALSE(resolver.ResolveFamily("WenQuanYi Micro Hei").empty());
  EXPECT_FALSE(resolver.ResolveFamily("文泉驿微米黑").empty());  // any of its names
}

TEST_F(Fonts, FamilyListFallsThroughToTheFirstInstalledFamily) {
  auto font = Font::CreateDynamicFontFromOSFont({"No Such Family", "WenQuanYi Micro Hei", "DejaVu Sans"}, 24,
                                                &resolver);
  ASSERT_TRUE(font->resolved);
  EXPECT_EQ(font->resolvedPath, resolver.ResolveFamily("WenQuanYi Micro Hei"));
  EXPECT_EQ(font->resolvedPaths.size(), 2u);
}

TEST_F(Fonts, BuiltinArialIsASystemSans) {
  std::string path = resolver.ResolveBuiltin("Arial.ttf");
  ASSERT_FALSE(path.empty());
  EXPECT_TRUE(std::filesystem::exists(FontFace::Parse(path).file));
  EXPECT_FALSE(resolver.ResolveBuiltin("LegacyRuntime.ttf").empty());
}

// The process's fontconfig configuration replaced, for its lifetime, by one that knows
// only the given font files (and maps sans-serif to DejaVu Sans), so a test does not
// depend on the machine's other fonts
class OwnFontSet {
 public:
  explicit OwnFontSet(const std::vector<std::string>& files) {
    FcInit();
    dir_ = std::filesystem::temp_directory_path() / ("tovalen-fonts-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_ / "fonts");
    for (const std::string& f : files) {
      std::filesystem::create_symlink(f, dir_ / "fonts" / std::filesystem::path(f).filename());
    }
    std::ofstream(dir_ / "fonts.conf") << "<?xml version=\"1.0\"?><fontconfig><dir>" << (dir_ / "fonts").string()
                                        << "</dir><cachedir>" << (dir_ / "cache").string()
                                        << "</cachedir><alias><family>sans-serif</family><prefer><family>"
                                           "DejaVu Sans</family></prefer></alias></fontconfig>\n";
    previous_ = FcConfigReference(nullptr);
    FcConfig* own = FcConfigCreate();
    ok_ = FcConfigParseAndLoad(own, reinterpret_cast<const FcChar8*>((dir_ / "fonts.conf").c_str()), FcTrue) &&
          FcConfigBuildFonts(own) && FcConfigSetCurrent(own);
    FcConfigDestroy(own);  // the current configuration holds its own reference
  }
  ~OwnFontSet() {
    FcConfigSetCurrent(previous_);
    FcConfigDestroy(previous_);
    std::filesystem::remove_all(dir_);
  }
  bool ok() const { return ok_; }

 private:
  std::filesystem::path dir_;
  FcConfig* previous_ = nullptr;
  bool ok_ = false;
};

// A Chinese font first (the game's text is Chinese), then the Latin sans-serif, each only
// when installed, whatever else the machine has
TEST(FontFallback, ChainIsTheChineseFontThenTheLatinSans) {
  const std::string dejavu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  const std::string wqy = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";
  struct Case {
    std::vector<std::string> installed;
    std::vector<std::string> chain;
  };
  for (const Case& c : {Case{{dejavu, wqy}, {wqy, dejavu}}, Case{{dejavu}, {dejavu}}}) {
    OwnFontSet fonts(c.installed);
    ASSERT_TRUE(fonts.ok());
    FontConfigResolver resolver;
    std::vector<std::string> chain;
    for (const FontFace& face : resolver.FallbackChain()) chain.push_back(std::filesystem::path(face.file).filename());
    std::vector<std::string> expected;
    for (const std::string& f : c.chain) expected.push_back(std::filesystem::path(f).filename());
    EXPECT_EQ(chain, expected);
  }
}

TEST_F(Fonts, BoldUsesTheFamilysBoldFaceOrSynthesises) {
  FontFace dejavu = FontFace::Parse(resolver.ResolveFamily("DejaVu Sans"));
  StyledFace bold = resolver.StyledVariant(dejavu, true, false);
  EXPECT_NE(bold.face, dejavu);
  EXPECT_FALSE(bold.syntheticBold);
  FontFace wqy = FontFace::Parse(resolver.ResolveFamily("WenQuanYi Micro Hei"));
  StyledFace wqyBold = resolver.StyledVariant(wqy, true, true);
  EXPECT_EQ(wqyBold.face, wqy);  // no bold or italic face: SDL_ttf makes them
  EXPECT_TRUE(wqyBold.syntheticBold);
  EXPECT_TRUE(wqyBold.syntheticItalic);
}

TEST(FontFace, ParsesCollectionIndex) {
  EXPECT_EQ(FontFace::Parse("/f/a.ttc#1"), (FontFace{"/f/a.ttc", 1}));
  EXPECT_EQ(FontFace::Parse("/f/a.ttf"), (FontFace{"/f/a.ttf", 0}));
  EXPECT_EQ(FontFace::Parse("/f/a#b.ttf"), (FontFace{"/f/a#b.ttf", 0}));
  EXPECT_EQ((FontFace{"/f/a.ttc", 2}).ToPath(), "/f/a.ttc#2");
  EXPECT_EQ((FontFace{"/f/a.ttc", 0}).ToPath(), "/f/a.ttc");
}

TEST_F(Fonts, EachCodePointComesFromTheFirstFaceThatHasIt) {
  FontLibrary library(resolver);
  ASSERT_TRUE(library.valid());
  auto latin = Font::CreateDynamicFontFromOSFont({"DejaVu Sans"}, 24, &resolver);
  int chain = library.ChainFor(latin.get());
  RichTextStyle style{.size = 30};
  FontLibrary::Glyph a = library.GlyphFont(chain, U'A', style);
  FontLibrary::Glyph han = library.GlyphFont(chain, U'中', style);
  ASSERT_NE(a.font, nullptr);
  ASSERT_NE(han.font, nullptr);
  EXPECT_NE(a.fontId, han.fontId);  // DejaVu has no Han characters
  EXPECT_TRUE(TTF_GlyphIsProvided32(han.font, U'中'));
  EXPECT_GT(library.Measure(chain, U'中', style).advance, library.Measure(chain, U'i', style).advance);
  // A format character no font draws takes no room and draws nothing
  EXPECT_EQ(library.GlyphFont(chain, U'\U000E0001', style).font, nullptr);
  EXPECT_EQ(library.Measure(chain, U'\U000E0001', style).advance, 0);
  // Sizes beyond the limit are clamped, not rasterised as asked
  GlyphMeasure huge = library.Measure(chain, U'A', RichTextStyle{.size = 100000});
  EXPECT_LE(huge.lineHeight, MaxFontPixelSize * 2);
}

TEST_F(Fonts, GlyphsAreRasterisedOnceAndTheAtlasStartsOverWhenFull) {
  FontLibrary library(resolver);
  SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(target);
  ASSERT_NE(renderer, nullptr);
  {
    GlyphAtlas atlas(renderer, 128, 1, 128);
    int chain = library.ChainFor(nullptr);
    RichTextStyle style{.size = 40};
    FontLibrary::Glyph g = library.GlyphFont(chain, U'你', style);
    const AtlasGlyph* first = atlas.Get(g.font, g.fontId, U'你');
    ASSERT_NE(first, nullptr);
    ASSERT_NE(first->page, nullptr);
    EXPECT_GT(first->source.w, 10);
    EXPECT_LT(first->offsetY, 0);  // ink above the baseline
    EXPECT_EQ(atlas.Get(g.font, g.fontId, U'你'), first);
    EXPECT_EQ(atlas.rasterisedCount(), 1);
    // A space has no ink and no slot
    FontLibrary::Glyph space = library.GlyphFont(chain, U' ', style);
    EXPECT_EQ(atlas.Get(space.font, space.fontId, U' ')->page, nullptr);
    // A 128-pixel page holds a handful of 40-pixel glyphs; then the atlas starts over
    std::uint64_t generation = atlas.generation();
    for (char32_t cp = U'一'; cp < U'一' + 40; ++cp) {
      FontLibrary::Glyph h = library.GlyphFont(chain, cp, style);
      const AtlasGlyph* placed = atlas.Get(h.font, h.fontId, cp);
      ASSERT_NE(placed, nullptr);
      EXPECT_NE(placed->page, nullptr);
    }
    EXPECT_GT(atlas.generation(), generation);
    EXPECT_EQ(atlas.pageCount(), 1);
  }
  SDL_DestroyRenderer(renderer);
  SDL_FreeSurface(target);
}

TEST_F(Fonts, GlyphAtlasGrowsItsPagesWithinItsBudget) {
  FontLibrary library(resolver);
  SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(target);
  ASSERT_NE(renderer, nullptr);
  {
    // Pages of 64, 128 and 256 pixels fit a budget of two 256-pixel pages; a fourth does not
    GlyphAtlas atlas(renderer, 256, 2, 64);
    int chain = library.ChainFor(nullptr);
    RichTextStyle style{.size = 40};
    FontLibrary::Glyph g = library.GlyphFont(chain, U'你', style);
    const AtlasGlyph* first = atlas.Get(g.font, g.fontId, U'你');
    ASSERT_TRUE(first && first->page);
    EXPECT_EQ(atlas.pagePixels(), 64 * 64);
    std::uint64_t generation = atlas.generation();
    std::vector<int> sides(1);
    SDL_QueryTexture(first->page, nullptr, nullptr, &sides[0], nullptr);
    for (char32_t cp = U'一'; atlas.generation() == generation; ++cp) {
      ASSERT_LT(cp, U'一' + 200) << "never started over";
      FontLibrary::Glyph h = library.GlyphFont(chain, cp, style);
      const AtlasGlyph* placed = atlas.Get(h.font, h.fontId, cp);
      ASSERT_TRUE(placed && placed->page);
      if (atlas.generation() != generation) break;
      int side = 0;
      SDL_QueryTexture(placed->page, nullptr, nullptr, &side, nullptr);
      if (sides.empty() || sides.back() != side) sides.push_back(side);
      // Earlier glyphs stay where they are while the atlas grows
      EXPECT_EQ(atlas.Get(g.font, g.fontId, U'你'), first);
    }
    EXPECT_EQ(sides, (std::vector<int>{64, 128, 256}));
    EXPECT_LE(atlas.pagePixels(), 256 * 256);  // started over with small pages again
  }
  SDL_DestroyRenderer(renderer);
  SDL_FreeSurface(target);
}

TEST_F(Fonts, DamagedFontFileIsSkippedWithOneWarning) {
  const std::filesystem::path damaged = std::filesystem::temp_directory_path() / "tovalen-damaged-font.ttf";
  {
    std::FILE* f = std::fopen(damaged.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fputs("\x00\x01\x00\x00 not really a font", f);
    std::fclose(f);
  }
  auto font = std::make_shared<Font>();
  font->resolved = true;
  font->resolvedPath = damaged.string();
  font->resolvedPaths = {damaged.string()};
  Log log;
  log.echoToStderr = false;
  FontLibrary fonts(resolver);
  fonts.SetLog(&log);
  const int chain = fonts.ChainFor(font.get());
  RichTextStyle style;
  style.size = 24;
  // Text still draws, from the next font that opens; the damaged file is named once
  EXPECT_NE(fonts.GlyphFont(chain, U'你', style).font, nullptr);
  EXPECT_GT(fonts.Measure(chain, U'A', style).advance, 0);
  ASSERT_EQ(log.entries().size(), 1u);
  EXPECT_NE(log.entries()[0].text.find("fonts: cannot open " + damaged.string()), std::string::npos);
  std::filesystem::remove(damaged);
}

// A font opened over the shared mapping draws exactly what one opened from its path does
TEST_F(Fonts, FontFileStreamDrawsAsTheFileItself) {
  FontFace face = FontFace::Parse(resolver.ResolveFamily("WenQuanYi Micro Hei"));
  ASSERT_TRUE(face.valid());
  FontFile file(face.file);
  EXPECT_TRUE(file.mapped());
  ASSERT_EQ(TTF_Init(), 0);
  for (int size : {13, 40}) {
    TTF_Font* mapped = TTF_OpenFontIndexRW(file.OpenStream(), 1, size, face.index);
    TTF_Font* direct = TTF_OpenFontIndex(face.file.c_str(), size, face.index);
    ASSERT_TRUE(mapped && direct);
    for (char32_t cp : {U'你', U'A', U'。', U'g'}) {
      int a[5] = {}, b[5] = {};
      ASSERT_EQ(TTF_GlyphMetrics32(mapped, cp, &a[0], &a[1], &a[2], &a[3], &a[4]), 0);
      ASSERT_EQ(TTF_GlyphMetrics32(direct, cp, &b[0], &b[1], &b[2], &b[3], &b[4]), 0);
      EXPECT_TRUE(std::equal(a, a + 5, b)) << "metrics of U+" << std::hex << std::uint32_t(cp);
      SDL_Surface* x = TTF_RenderGlyph32_Blended(mapped, cp, SDL_Color{255, 255, 255, 255});
      SDL_Surface* y = TTF_RenderGlyph32_Blended(direct, cp, SDL_Color{255, 255, 255, 255});
      ASSERT_TRUE(x && y);
      ASSERT_EQ(x->h * x->pitch, y->h * y->pitch);
      EXPECT_EQ(std::memcmp(x->pixels, y->pixels, static_cast<std::size_t>(x->h * x->pitch)), 0);
      SDL_FreeSurface(x);
      SDL_FreeSurface(y);
    }
    TTF_CloseFont(mapped);
    TTF_CloseFont(direct);
  }
  TTF_Quit();
  // A file that is not there gives no stream, and SDL's error names it
  FontFile missing("/nonexistent/tovalen-font.ttf");
  EXPECT_FALSE(missing.mapped());
  EXPECT_EQ(missing.OpenStream(), nullptr);
  EXPECT_NE(std::string(SDL_GetError()).find("/nonexistent/tovalen-font.ttf"), std::string::npos);
}

// The sizes of a face share one opened font: used in turn, each measures, kerns and
// draws exactly as that face opened at that size alone
TEST_F(Fonts, SizesOfOneFaceUsedInTurnDrawAtTheirOwnSize) {
  FontLibrary library(resolver);
  ASSERT_TRUE(library.valid());
  auto wqy = Font::CreateDynamicFontFromOSFont({"WenQuanYi Micro Hei"}, 24, &resolver);
  int chain = library.ChainFor(wqy.get());
  const FontFace face = library.chainFaces(chain).front();  // has every code point below
  struct Case {
    int size;
    char32_t cp;
  };
  const Case cases[] = {{13, U'你'}, {40, U'你'}, {13, U'A'}, {64, U'g'}, {40, U'。'}, {13, U'你'}, {64, U'永'}};
  for (const Case& c : cases) {
    RichTextStyle style{.size = c.size};
    GlyphMeasure measured = library.Measure(chain, c.cp, style);
    FontLibrary::Glyph g = library.GlyphFont(chain, c.cp, style);
    ASSERT_NE(g.font, nullptr);
    TTF_Font* alone = TTF_OpenFontIndex(face.file.c_str(), c.size, face.index);
    ASSERT_NE(alone, nullptr);
    int a[5] = {}, b[5] = {};
    ASSERT_EQ(TTF_GlyphMetrics32(g.font, c.cp, &a[0], &a[1], &a[2], &a[3], &a[4]), 0);
    ASSERT_EQ(TTF_GlyphMetrics32(alone, c.cp, &b[0], &b[1], &b[2], &b[3], &b[4]), 0);
    EXPECT_TRUE(std::equal(a, a + 5, b)) << "size " << c.size << " U+" << std::hex << std::uint32_t(c.cp);
    EXPECT_EQ(measured.advance, float(b[4]));
    EXPECT_EQ(library.metrics(g.fontId).ascent, TTF_FontAscent(alone));
    SDL_Surface* x = TTF_RenderGlyph32_Blended(g.font, c.cp, SDL_Color{255, 255, 255, 255});
    SDL_Surface* y = TTF_RenderGlyph32_Blended(alone, c.cp, SDL_Color{255, 255, 255, 255});
    ASSERT_TRUE(x && y);
    ASSERT_EQ(x->h * x->pitch, y->h * y->pitch);
    EXPECT_EQ(std::memcmp(x->pixels, y->pixels, static_cast<std::size_t>(x->h * x->pitch)), 0);
    SDL_FreeSurface(x);
    SDL_FreeSurface(y);
    TTF_CloseFont(alone);
  }
  EXPECT_EQ(library.openedFontCount(), 3);  // an id per size, for the atlas and the metrics
  EXPECT_EQ(library.openedFaceCount(), 1);  // one font of the face opened
}

// A game folder's own font files come first in every label's chain: a dynamic font, a
// built-in one and a label without a font all draw with them
TEST_F(Fonts, GameFontFilesComeBeforeTheSystemFamilies) {
  namespace fs = std::filesystem;
  fs::path root = fs::temp_directory_path() / ("tovalen_game_fonts_" + std::to_string(::getpid()));
  fs::create_directories(root / "Fonts" / "nested");
  FontFace dejavu = FontFace::Parse(resolver.ResolveFamily("DejaVu Sans"));
  ASSERT_TRUE(dejavu.valid());
  fs::copy_file(dejavu.file, root / "Fonts" / "b_game.TTF");
  fs::copy_file(dejavu.file, root / "Fonts" / "a_game.otf");
  fs::copy_file(dejavu.file, root / "Fonts" / "nested" / "c.ttf");  // only the folder itself counts
  std::ofstream(root / "Fonts" / "README.txt") << "not a font";

  std::vector<std::string> files = FindGameFontFiles(root);
  ASSERT_EQ(files.size(), 2u);
  EXPECT_EQ(fs::path(files[0]).filename(), "a_game.otf");
  EXPECT_EQ(fs::path(files[1]).filename(), "b_game.TTF");
  EXPECT_TRUE(FindGameFontFiles(root / "missing").empty());

  resolver.SetGameFontFiles(files);
  FontLibrary library(resolver);
  auto cjk = Font::CreateDynamicFontFromOSFont({"WenQuanYi Micro Hei"}, 24, &resolver);
  auto builtin = Font::GetBuiltin("Arial.ttf", &resolver);
  for (const Font* font : std::initializer_list<const Font*>{cjk.get(), builtin.get(), nullptr}) {
    const std::vector<FontFace>& faces = library.chainFaces(library.ChainFor(font));
    ASSERT_GE(faces.size(), 3u);
    EXPECT_EQ(faces[0].file, files[0]);
    EXPECT_EQ(faces[1].file, files[1]);
    // The system faces still supply what the game's font lacks
    FontLibrary::Glyph han = library.GlyphFont(library.ChainFor(font), U'中', RichTextStyle{.size = 20});
    ASSERT_NE(han.font, nullptr);
    EXPECT_TRUE(TTF_GlyphIsProvided32(han.font, U'中'));
  }
  int chain = library.ChainFor(cjk.get());
  FontLibrary::Glyph a = library.GlyphFont(chain, U'A', RichTextStyle{.size = 20});
  EXPECT_EQ(a.fontId, library.GlyphFont(library.ChainFor(nullptr), U'A', RichTextStyle{.size = 20}).fontId);
  fs::remove_all(root);
}

// The text language's face leads every chain, ahead of the label's CJK families; a
// language of no installed family changes no chain, and a new language gives a new chain
TEST_F(Fonts, TheTextLanguagesFaceLeadsEveryChain) {
  FontLibrary library(resolver);
  auto cjk = Font::CreateDynamicFontFromOSFont({"WenQuanYi Micro Hei"}, 24, &resolver);
  const int chinese = library.ChainFor(cjk.get());
  RichTextStyle style{.size = 20};
  const int cjkLatin = library.GlyphFont(chinese, U'A', style).fontId;

  resolver.SetTextLanguage("en", {"No Such Family 4711", "DejaVu Sans", "WenQuanYi Micro Hei"});
  EXPECT_EQ(resolver.textLanguage(), "en");
  ASSERT_EQ(resolver.languageFontFile(), resolver.ResolveFamily("DejaVu Sans"));  // the first installed only
  const int english = library.ChainFor(cjk.get());
  EXPECT_NE(english, chinese);
  EXPECT_EQ(library.chainFaces(english).front(), FontFace::Parse(resolver.ResolveFamily("DejaVu Sans")));
  EXPECT_NE(library.GlyphFont(english, U'A', style).fontId, cjkLatin);
  // Han characters still come from the CJK face
  FontLibrary::Glyph han = library.GlyphFont(english, U'中', style);
  ASSERT_NE(han.font, nullptr);
  EXPECT_TRUE(TTF_GlyphIsProvided32(han.font, U'中'));

  resolver.SetTextLanguage("xx", {"No Such Family 4711"});
  EXPECT_EQ(resolver.languageFontFile(), "");
  EXPECT_EQ(library.ChainFor(cjk.get()), chinese);
  resolver.SetTextLanguage("", {});
  EXPECT_EQ(library.ChainFor(nullptr), library.ChainFor(nullptr));
}

}  // namespace
}  // namespace tv
