#include "engine/backend/headless/software_screen.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "engine/backend/sdl/render/ui_renderer.hpp"
#include "engine/text/rich_text.hpp"
#include "engine/ui/mask.hpp"
#include "engine/ui/rect_layout.hpp"
#include "support/headless_fixture.hpp"
#include "support/ui_test_scene.hpp"

namespace tv {
namespace {

using S = testing::UiTestScene;

bool Near(Color a, Color b, float tolerance = 0.02f) {
  return std::fabs(a.r - b.r) <= tolerance && std::fabs(a.g - b.g) <= tolerance && std::fabs(a.b - b.b) <= tolerance;
}

class SoftwareScreenTest : public testing::EngineFixture {
 protected:
  void SetUp() override {
    display.Install(engine);
    scene = testing::BuildUiTestScene(engine);
    Step();
    ASSERT_TRUE(display.screen().Render(engine));
  }
  void TearDown() override {
    testing::EngineFixture::TearDown();
  }
  void ExpectRevealedPrefixInPlace();
  // Pixel at canvas coordinates (bottom-left origin; one unit is one pixel at 1920 x 1080)
  Color At(float x, float y) const {
    return display.screen().PixelAt(static_cast<int>(x), engine.screen.height - 1 - static_cast<int>(y));
  }
  // Columns of [x0, x1) on image row `row` whose pixel differs from the label's background
  std::pair<int, int> InkColumns(int x0, int x1, int row0, int row1, Color background) const {
    int lo = x1, hi = x0 - 1;
    for (int row = row0; row < row1; ++row) {
      for (int x = x0; x < x1; ++x) {
        if (!Near(display.screen().PixelAt(x, row), background, 0.1f)) {
          lo = std::min(lo, x);
          hi = std::max(hi, x);
        }
      }
    }
    return {lo, hi};
  }

  HeadlessDisplay display;
  testing::UiTestScene scene;
};

TEST_F(SoftwareScreenTest, ImageIsTheScreenSize) {
  EXPECT_EQ(display.screen().width(), 1920);
  EXPECT_EQ(display.screen().height(), 1080);
  EXPECT_TRUE(Near(At(5, 5), S::Background));
}

TEST_F(SoftwareScreenTest, HalfFilledBarEndsAtItsMiddle) {
  float midY = S::BarY + S::BarH / 2;
  EXPECT_TRUE(Near(At(S::BarX + 1, midY), S::BarColor));
  EXPECT_TRUE(Near(At(S::BarX + S::BarW / 2 - 1, midY), S::BarColor));
  EXPECT_TRUE(Near(At(S::BarX + S::BarW / 2, midY), S::BarBack));
  EXPECT_TRUE(Near(At(S::BarX + S::BarW - 1, midY), S::BarBack));

  scene.barFill->fillAmount = 0.25f;
  Step();
  display.screen().Render(engine);
  EXPECT_TRUE(Near(At(S::BarX + S::BarW / 4 - 1, midY), S::BarColor));
  EXPECT_TRUE(Near(At(S::BarX + S::BarW / 4, midY), S::BarBack));

  scene.barFill->fillOrigin = 1;  // from the right
  Step();
  display.screen().Render(engine);
  EXPECT_TRUE(Near(At(S::BarX + S::BarW * 0.75f - 1, midY), S::BarBack));
  EXPECT_TRUE(Near(At(S::BarX + S::BarW * 0.75f + 1, midY), S::BarColor));
}

TEST_F(SoftwareScreenTest, MaskClipsScrolledContentToTheViewport) {
  float x = S::ViewX + S::ViewW / 2 - 200;  // left of the row labels
  float viewTop = S::ViewY + S::ViewH;
  // Row 0 reaches ScrollBy units above the viewport; only the part inside is drawn
  EXPECT_TRUE(Near(At(x, viewTop - 2), S::RowColors[0]));
  EXPECT_TRUE(Near(At(x, viewTop + 2), S::Background));
  EXPECT_TRUE(Near(At(x, viewTop + S::ScrollBy - 5), S::Background));
  // Row 3 is cut at the bottom edge
  EXPECT_TRUE(Near(At(x, S::ViewY + 2), S::RowColors[3]));
  EXPECT_TRUE(Near(At(x, S::ViewY - 2), S::Background));
  // Rows sit where the scroll offset puts them
  EXPECT_TRUE(Near(At(x, viewTop + S::ScrollBy - S::RowH + 5), S::RowColors[0]));
  EXPECT_TRUE(Near(At(x, viewTop + S::ScrollBy - S::RowH - 5), S::RowColors[1]));
  // The mask's own white image is hidden
  EXPECT_FALSE(Near(At(S::ViewX + 2, S::ViewY + S::ViewH / 2), Color::White()));
}

TEST_F(SoftwareScreenTest, PreservedAspectPictureIsLetterboxed) {
  float cx = S::PictureX + S::PictureSize / 2;
  float cy = S::PictureY + S::PictureSize / 2;
  Color frame{0.3f, 0.3f, 0.3f, 1};
  // 400 x 400 rectangle, 2:1 picture: 400 x 200 in the middle, frame colour above and below
  EXPECT_TRUE(Near(At(cx, S::PictureY + 50), frame));
  EXPECT_TRUE(Near(At(cx, S::PictureY + S::PictureSize - 50), frame));
  EXPECT_TRUE(Near(At(S::PictureX + 100, cy), S::PictureLeft));
  EXPECT_TRUE(Near(At(S::PictureX + 300, cy), S::PictureRight));

  scene.picture->preserveAspect = false;  // stretched over the whole square
  Step();
  display.screen().Render(engine);
  EXPECT_TRUE(Near(At(S::PictureX + 100, S::PictureY + 50), S::PictureLeft));
}

TEST_F(SoftwareScreenTest, RightAlignedTextEndsAtTheRectangleEdge) {
  int row0 = engine.screen.height - static_cast<int>(S::LabelY + S::LabelH);
  int row1 = engine.screen.height - static_cast<int>(S::LabelY);
  int x0 = static_cast<int>(S::LabelX), x1 = static_cast<int>(S::LabelX + S::LabelW);
  auto [lo, hi] = InkColumns(x0, x1, row0, row1, S::Background);
  ASSERT_LE(lo, hi) << "no text drawn";
  EXPECT_GE(hi, x1 - 8);
  EXPECT_GT(lo, x0 + S::LabelW / 2);

  scene.rightAligned->alignment = TextAnchor::MiddleCenter;
  Step();
  display.screen().Render(engine);
  auto [clo, chi] = InkColumns(x0, x1, row0, row1, S::Background);
  EXPECT_NEAR((clo + chi) / 2.0, (x0 + x1) / 2.0, 6);
}

TEST_F(SoftwareScreenTest, WrappedTextStaysInsideItsBox) {
  // Body text box: ink inside the black box area, none right of it
  int boxRight = 120 + 900;
  int row0 = engine.screen.height - 900, row1 = engine.screen.height - 500;
  auto [lo, hi] = InkColumns(120, 1190, row0, row1, Color{0.045f, 0.05f, 0.063f, 1});
  ASSERT_LE(lo, hi);
  EXPECT_LT(hi, boxRight - 10);
}

TEST_F(SoftwareScreenTest, LaterSiblingsDrawOverEarlierOnesAndInactiveElementsNotAtAll) {
  // The inactive magenta cover is not drawn; activating it covers everything
  EXPECT_FALSE(Near(At(960, 540), {1, 0, 1, 1}));
  scene.hidden->SetActive(true);
  Step();
  display.screen().Render(engine);
  EXPECT_TRUE(Near(At(960, 540), {1, 0, 1, 1}));
  EXPECT_TRUE(Near(At(S::BarX + 10, S::BarY + 10), {1, 0, 1, 1}));
}

TEST_F(SoftwareScreenTest, UnchangedFrameNeedsNoDrawingAndTextIsLaidOutOnce) {
  UiRenderer* ui = display.screen().renderer();
  int layouts = ui->texts().layoutsBuilt();
  int uploads = ui->textures().uploads();
  Step();
  EXPECT_FALSE(ui->Prepare(engine));
  EXPECT_EQ(ui->texts().layoutsBuilt(), layouts);
  EXPECT_EQ(ui->textures().uploads(), uploads);
  // A colour change redraws without laying the text out again
  scene.wrapped->color = Color{1, 0, 0, 1};
  EXPECT_TRUE(ui->Prepare(engine));
  EXPECT_EQ(ui->texts().layoutsBuilt(), layouts);
  // A text change lays out that label only
  ui->Render();
  scene.wrapped->text = "换了";
  EXPECT_TRUE(ui->Prepare(engine));
  EXPECT_EQ(ui->texts().layoutsBuilt(), layouts + 1);
}

TEST_F(SoftwareScreenTest, ChangedTexturePixelsAreUploadedAgain) {
  UiRenderer* ui = display.screen().renderer();
  int uploads = ui->textures().uploads();
  auto& tex = scene.picture->sprite->texture;
  for (int y = 0; y < tex->height(); ++y) {
    for (int x = 0; x < tex->width(); ++x) tex->SetPixel(x, y, Color{0, 1, 0, 1});
  }
  Step();
  display.screen().Render(engine);
  EXPECT_EQ(ui->textures().uploads(), uploads + 1);
  EXPECT_TRUE(Near(At(S::PictureX + 100, S::PictureY + S::PictureSize / 2), Color{0, 1, 0, 1}));
}

// Redrawing only the changed region must give exactly the picture of a full redraw
TEST_F(SoftwareScreenTest, PartialRedrawEqualsAFullRedraw) {
  UiRenderer* ui = display.screen().renderer();
  SDL_Surface* s = display.screen().surface();
  auto snapshot = [&] {
    std::vector<Uint32> pixels(static_cast<std::size_t>(s->w) * static_cast<std::size_t>(s->h));
    for (int y = 0; y < s->h; ++y) {
      const Uint32* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
      std::copy(row, row + s->w, pixels.begin() + static_cast<std::ptrdiff_t>(y) * s->w);
    }
    return pixels;
  };
  const std::function<void()> changes[] = {
      [&] { scene.wrapped->text = "短了"; },
      [&] { scene.barFill->fillAmount = 0.8f; },
      [&] { scene.scrollContent->rect.SetAnchoredPosition({0, S::ScrollBy + 35}); },
      [&] { scene.rightAligned->color = Color{1, 0.5f, 0, 0.5f}; },
      [&] { scene.picture->element()->SetActive(false); },
      [&] { scene.hidden->SetActive(true); },
      [&] { scene.hidden->SetActive(false); },
  };
  for (const auto& change : changes) {
    change();
    Step();
    display.screen().Render(engine);  // partial
    std::vector<Uint32> partial = snapshot();
    ui->Invalidate();
    display.screen().Render(engine);  // full
    ASSERT_EQ(partial, snapshot());
  }
}

// A long text in a masked viewport: only the lines in view are rasterised, the rest as
// they scroll in, and what is drawn equals a full redraw at every step
TEST_F(SoftwareScreenTest, TextBelowTheViewportIsRasterisedWhenItScrollsIn) {
  using testing::AddImage, testing::AddLabel, testing::Place, testing::Stretch;
  Element* view = Place(engine.CreateElement("LongView", scene.canvas), 1100, 620, 700, 200);
  Element* viewport = Stretch(engine.CreateElement("Viewport", view));
  AddImage(viewport, Color::White());
  viewport->AddComponent<Mask>()->showMaskGraphic = false;
  Element* content = Place(engine.CreateElement("Content", viewport), 0, -1800, 700, 2000);
  // 40 lines of 12 characters each, no character used twice
  std::string text;
  for (char32_t cp = U'丁'; cp < U'丁' + 40 * 12; ++cp) {
    char utf8[4] = {char(0xE0 | (cp >> 12)), char(0x80 | ((cp >> 6) & 0x3F)), char(0x80 | (cp & 0x3F)), 0};
    text += utf8;
    if ((cp - U'丁') % 12 == 11) text += "\n";
  }
  AddLabel(content, text, 36, TextAnchor::UpperLeft, Color::White(), testing::GameLikeFont());
  UiRenderer* ui = display.screen().renderer();
  SDL_Surface* s = display.screen().surface();
  auto snapshot = [&] {
    std::vector<Uint32> pixels(static_cast<std::size_t>(s->w) * static_cast<std::size_t>(s->h));
    for (int y = 0; y < s->h; ++y) {
      const Uint32* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
      std::copy(row, row + s->w, pixels.begin() + static_cast<std::ptrdiff_t>(y) * s->w);
    }
    return pixels;
  };
  int before = ui->atlas().rasterisedCount();
  Step();
  display.screen().Render(engine);
  // About four lines show in the 200-unit viewport: far fewer than 480 glyphs
  int first = ui->atlas().rasterisedCount() - before;
  EXPECT_GT(first, 3 * 12);
  EXPECT_LT(first, 10 * 12);
  for (float up : {300.0f, 800.0f, 1800.0f, 0.0f}) {  // content moved up by this much
    content->rect.offsetMin.y = -1800 + up;
    content->rect.offsetMax.y = 200 + up;
    Step();
    display.screen().Render(engine);
    std::vector<Uint32> drawn = snapshot();
    ui->Invalidate();
    display.screen().Render(engine);
    ASSERT_EQ(drawn, snapshot()) << up;
  }
  // Scrolled through to the end: every line has been rasterised, once
  int all = ui->atlas().rasterisedCount() - before;
  EXPECT_GT(all, first);
  EXPECT_LE(all, 40 * 12);
}

// A label revealing a prefix of its text draws exactly the finished text's pixels there
// (nothing moved to another place or line) and nothing of its markup, however it is
// aligned: a prefix laid out on its own sits elsewhere in a centred or right-aligned label
TEST_F(SoftwareScreenTest, RevealedPrefixDrawsTheFinishedTextInPlace) {
  for (TextAnchor alignment : {TextAnchor::UpperLeft, TextAnchor::MiddleCenter, TextAnchor::LowerRight}) {
    SCOPED_TRACE(static_cast<int>(alignment));
    scene.wrapped->alignment = alignment;
    ExpectRevealedPrefixInPlace();
  }
}

void SoftwareScreenTest::ExpectRevealedPrefixInPlace() {
  SDL_Surface* s = display.screen().surface();
  auto render = [&](int visible) {
    scene.wrapped->visibleCharacters = visible;
    Step();
    display.screen().Render(engine);
    std::vector<Uint32> pixels(static_cast<std::size_t>(s->w) * static_cast<std::size_t>(s->h));
    for (int y = 0; y < s->h; ++y) {
      const Uint32* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
      std::copy(row, row + s->w, pixels.begin() + static_cast<std::ptrdiff_t>(y) * s->w);
    }
    return pixels;
  };
  // Half-way into the coloured word, past the size tag: on a later line than it started
  std::u16string visible = ParseRichText(scene.wrapped->text, RichTextStyle{}, true).text;
  const int midColour = static_cast<int>(visible.find(u"彩")) + 1;
  const std::vector<Uint32> none = render(0);
  const std::vector<Uint32> full = render(-1);
  for (int shown : {1, 25, midColour}) {
    const std::vector<Uint32> part = render(shown);
    std::size_t drawn = 0, strays = 0;
    for (std::size_t i = 0; i < part.size(); ++i) {
      if (part[i] == none[i]) continue;
      ++drawn;
      if (part[i] != full[i]) ++strays;
    }
    EXPECT_GT(drawn, 0u) << shown;
    // Only where the last shown glyph's edge meets its hidden neighbour's may a pixel differ
    EXPECT_LE(strays * 50, drawn) << shown;
    EXPECT_NE(part, full) << shown;
  }
}

TEST_F(SoftwareScreenTest, ScreenshotIsAPngOfTheScreen) {
  const char* keep = std::getenv("TOVALEN_SHOT");
  std::filesystem::path file = keep ? std::filesystem::path(keep) : TempDir() / "shot.png";
  std::string error;
  ASSERT_TRUE(display.Screenshot(engine, file.string(), &error)) << error;
  EXPECT_GT(std::filesystem::file_size(file), 1000u);
  EXPECT_FALSE(display.Screenshot(engine, (TempDir() / "missing" / "x.png").string(), &error));
  EXPECT_NE(error.find("missing"), std::string::npos);
}

}  // namespace
}  // namespace tv
