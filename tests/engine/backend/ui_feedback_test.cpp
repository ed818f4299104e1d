// What the player sees of UI state: button tints, seamless pieces, the scroll bar,
// drawn by the real renderer into the headless screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include <SDL2/SDL.h>

#include <cstring>

#include "engine/backend/headless/software_screen.hpp"
#include "engine/backend/sdl/window/sdl_input.hpp"
#include "engine/backend/sdl/window/viewport.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/content_size_fitter.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/input_field.hpp"
#include "engine/ui/rect_layout.hpp"
#include "support/headless_fixture.hpp"
#include "support/ui_test_scene.hpp"

namespace tv {
namespace {

using testing::AddImage;
using testing::Place;
using testing::Stretch;

// Every test builds its elements under one canvas at constant pixel size, so the numbers given to
// Place are also the pixel coordinates that At reads, with y counted up from the bottom.
class UiFeedbackTest : public testing::EngineFixture {
 protected:
  void SetUp() override {
    display.Install(engine);
    scene = engine.CreateScene("Feedback");
    canvasElement = engine.CreateElement("Canvas", nullptr, scene);
    canvas = canvasElement->AddComponent<Canvas>();
    canvas->scaleMode = Canvas::ScaleMode::ConstantPixelSize;
    engine.CreateElement("EventSystem", nullptr, scene)->AddComponent<EventSystem>();
    // The white backdrop is what shows through translucent colours, so fading an image makes its
    // pixels lighter. The disabled-button and strip tests measure against it.
    AddImage(Stretch(engine.CreateElement("Background", canvasElement)), Color::White());
  }
  // At flips y with this height, so set the size before drawing or reading pixels.
  void Screen(int width, int height) {
    engine.screen.width = width;
    engine.screen.height = height;
  }
  // One frame with input set by feed, then a drawing of it
  void Frame(const std::function<void(Input&)>& feed = [](Input&) {}) {
    StepFrame(feed);
    // ASSERT_TRUE needs a function that returns void, and a failure leaves Frame only: the calling
    // test carries on after it.
    ASSERT_TRUE(display.screen().Render(engine));
  }
  // Pixel at bottom-left coordinates
  Color At(int x, int y) const { return display.screen().PixelAt(x, engine.screen.height - 1 - y); }

  HeadlessDisplay display;
  Scene* scene = nullptr;
  Element* canvasElement = nullptr;
  Canvas* canvas = nullptr;
};

float Brightness(Color c) { return c.r + c.g + c.b; }

TEST_F(UiFeedbackTest, ButtonLooksHoveredPressedAndDisabled) {
  Screen(800, 400);
  Element* e = Place(engine.CreateElement("Button", canvasElement), 100, 100, 200, 100);
  AddImage(e, {0.2f, 0.4f, 0.6f, 1});
  auto* button = e->AddComponent<Button>();
  // The button spans x 100 to 300 and y 100 to 200: the first point is its centre, where the
  // pixels are sampled too, and the second misses it on both axes.
  const Vec2 inside{200, 150}, outside{600, 300};

  Frame();
  Color normal = At(200, 150);
  Frame([&](Input& in) { in.SetMousePosition(inside); });
  Color hovered = At(200, 150);
  // No position is given here: the pointer stays where the previous frame left it, over the
  // button.
  Frame([&](Input& in) { in.PressMouse(); });
  Color pressed = At(200, 150);
  Frame([&](Input& in) {
    in.ReleaseMouse();
    in.SetMousePosition(outside);
  });
  EXPECT_FALSE(button->isHovered());
  EXPECT_NEAR(At(200, 150).b, normal.b, 0.01f) << "back to normal once the pointer leaves";
  button->interactable = false;
  Frame([&](Input& in) { in.SetMousePosition(inside); });
  Color disabled = At(200, 150);

  EXPECT_NEAR(normal.b, 0.6f, 0.02f) << "at rest the button shows its own colour";
  EXPECT_GT(Brightness(hovered), Brightness(normal) + 0.1f);
  EXPECT_LT(Brightness(pressed), Brightness(normal) - 0.1f);
  // Not interactable: dim and faded into the white behind it, and never hovered
  EXPECT_FALSE(button->isHovered());
  // Red starts near 0.2, so a tint that only darkened could not pass 0.4; white has to show
  // through. The blue limit then shows that the button has not vanished into the white altogether.
  EXPECT_GT(disabled.r, normal.r + 0.2f);
  EXPECT_LT(disabled.b, 0.95f);
}

TEST_F(UiFeedbackTest, LabelOfAButtonThatIsNotInteractableFades) {
  Screen(800, 400);
  Element* e = Place(engine.CreateElement("Button", canvasElement), 100, 100, 400, 150);
  AddImage(e, {0, 0, 0, 1});
  auto* button = e->AddComponent<Button>();
  // The disabled tint must be opaque as well as white. A translucent one would let the white
  // backdrop through the black image, and brightest() would measure that instead of the label.
  button->colors.disabledColor = {1, 1, 1, 1};  // the image stays black: only the label changes
  auto* label = Stretch(engine.CreateElement("Label", e))->AddComponent<Text>();
  label->text = "■■■■";
  label->fontSize = 80;
  label->color = Color::White();
  label->alignment = TextAnchor::MiddleCenter;
  // Samples every second pixel, 10 in from the button's edges. The image is black, so the highest
  // green comes from the label; its solid block glyphs give samples free of edge smoothing.
  auto brightest = [&] {
    float best = 0;
    for (int y = 110; y < 240; y += 2) {
      for (int x = 110; x < 490; x += 2) best = std::max(best, At(x, y).g);
    }
    return best;
  };
  Frame();
  float enabled = brightest();
  button->interactable = false;
  Frame();
  EXPECT_GT(enabled, 0.95f);
  EXPECT_LT(brightest(), 0.8f);
}

TEST_F(UiFeedbackTest, TouchesShowNoHover) {
  Screen(800, 400);
  Element* e = Place(engine.CreateElement("Button", canvasElement), 100, 100, 200, 100);
  auto* button = e->AddComponent<Button>();
  AddImage(e, {0.2f, 0.4f, 0.6f, 1});
  // The touch begins at the button's centre. The pressed check proves that it hit, so the missing
  // hover cannot be explained by a miss.
  Frame([&](Input& in) { in.SetTouches({Touch{0, TouchPhase::Began, {200, 150}}}); });
  EXPECT_FALSE(button->isHovered());
  EXPECT_TRUE(button->isPressed());
}

// Twelve translucent strips side by side across a parent whose width does not divide
// into whole pixels: each column must be covered exactly once
TEST_F(UiFeedbackTest, StripsSideBySideLeaveNoSeamAtAnyWidth) {
  // At 1366 the parent is 819.6 pixels wide and a strip 68.3. At 2400 a strip is exactly 120
  // pixels, but the parent starts at 31.2, so the edges still fall between pixels.
  for (int width : {2250, 2400, 1366, 1943, 1280}) {
    SCOPED_TRACE("screen width " + std::to_string(width));
    Screen(width, 200);
    Element* parent = engine.CreateElement("Strips", canvasElement);
    parent->rect.anchorMin = {0.013f, 0};
    parent->rect.anchorMax = {0.613f, 1};
    for (int i = 0; i < 12; ++i) {
      Element* strip = engine.CreateElement("Strip", parent);
      // One strip's right anchor and the next one's left anchor come from the same division, so
      // they are the same float and any seam must come from the drawing.
      strip->rect.anchorMin = {i / 12.0f, 0};
      strip->rect.anchorMax = {(i + 1) / 12.0f, 1};
      // Half-opaque black makes both errors visible: over white, a column covered once is about
      // 0.5, one covered twice about 0.25 and one left out 1.
      AddImage(strip, {0, 0, 0, 0.5f});
    }
    Frame();
    // Stays a pixel inside the parent's outer edges, where partial cover is legitimate. At 1366
    // the edges are 17.76 and 837.36, so columns 19 to 835 are compared with column 19.
    int x0 = static_cast<int>(std::ceil(width * 0.013f)) + 1;
    int x1 = static_cast<int>(std::floor(width * 0.613f)) - 1;
    int seams = 0;
    for (int x = x0; x < x1; ++x) {
      if (std::fabs(At(x, 100).r - At(x0, 100).r) > 0.01f) ++seams;
    }
    EXPECT_EQ(seams, 0);
    // The canvas is shared by all widths, so these strips have to go before the next set is laid
    // over the same area.
    engine.Destroy(parent);
    Frame();
  }
}

TEST_F(UiFeedbackTest, ScrollBarShowsOnlyWhileTheContentIsTaller) {
  Screen(800, 600);
  Element* view = Place(engine.CreateElement("View", canvasElement), 100, 100, 400, 300);
  AddImage(view, {0, 0, 0, 1});
  auto* scroll = view->AddComponent<ScrollRect>();
  scroll->scrollbarColor = {1, 0, 0, 1};
  Element* content = engine.CreateElement("Content", view);
  // Both vertical anchors and the pivot sit at the view's top edge, so the y of the size delta is
  // the content's height and growth extends downwards. The x of 0 keeps it as wide as the view.
  content->rect.anchorMin = {0, 1};
  content->rect.anchorMax = {1, 1};
  content->rect.pivot = {0.5f, 1};
  content->rect.SetSizeDelta({0, 200});
  scroll->content = content;

  // The bar's column: just inside the viewport's right edge
  auto redRows = [&] {
    int rows = 0;
    // Each matching row adds 1. High red tells the bar from the black view, and low green tells it
    // from the white backdrop.
    for (int y = 100; y < 400; ++y) rows += At(490, y).r > 0.9f && At(490, y).g < 0.1f;
    return rows;
  };
  Frame();
  EXPECT_EQ(redRows(), 0) << "content shorter than the view: no bar";

  content->rect.SetSizeDelta({0, 1200});  // a quarter of it shows
  Frame();
  int atTop = redRows();
  // The expected thumb is a quarter of a length 12 shorter than the view: 288 / 4 = 72 rows, give
  // or take 3.
  EXPECT_NEAR(atTop, (300 - 12) / 4, 3);
  EXPECT_GT(At(490, 390).r, 0.9f) << "at the top of the content the thumb is at the top";
  // A vertical position of 0 is the bottom of the content, so the thumb must leave row 390 and
  // reach row 110.
  scroll->SetNormalizedPosition({0, 0});
  Frame();
  EXPECT_GT(At(490, 110).r, 0.9f) << "at the bottom, at the bottom";
  EXPECT_LT(At(490, 390).r, 0.1f);
}

TEST_F(UiFeedbackTest, FittedContentIsAsTallAsItsTextSoTheLastLineCanBeReached) {
  Screen(800, 600);
  Element* view = Place(engine.CreateElement("View", canvasElement), 100, 100, 400, 300);
  auto* scroll = view->AddComponent<ScrollRect>();
  scroll->movementType = ScrollRect::MovementType::Clamped;
  Element* content = engine.CreateElement("Content", view);
  content->rect.anchorMin = {0, 1};
  content->rect.anchorMax = {1, 1};
  content->rect.pivot = {0.5f, 1};
  // Only a starting height: the fitter has to replace it, upwards for twenty lines and later to
  // below 100 for one.
  content->rect.SetSizeDelta({0, 100});
  content->AddComponent<ContentSizeFitter>();
  scroll->content = content;
  Element* textElement = Stretch(engine.CreateElement("Text", content));
  textElement->rect.offsetMin = {10, 20};  // insets kept as margins
  textElement->rect.offsetMax = {-10, -20};
  auto* text = textElement->AddComponent<Text>();
  text->fontSize = 30;
  text->verticalOverflow = VerticalWrapMode::Overflow;
  std::string lines;
  for (int i = 0; i < 20; ++i) lines += "第" + std::to_string(i + 1) + "行\n";
  text->text = lines;
  Frame();
  float tall = content->rect.SizeDelta().y;
  EXPECT_GT(tall, 20 * 30 + 40) << "twenty lines of 30 units and both margins";
  // Allows up to 48 units a line, so the height must lie between 640 and 1000.
  EXPECT_LT(tall, 20 * 30 * 1.6f + 40);
  scroll->SetNormalizedPosition({0, 0});
  Frame();
  // Both values are bottom edges. They meet only if the scroll range follows the fitted height
  // rather than the initial 100.
  EXPECT_NEAR(WorldRect(*content).y, WorldRect(*view).y, 0.5f) << "the bottom of the text reaches the view";

  text->text = "一行";
  Frame();
  // The fitter must shrink too: one line of at most 48 units plus margins of 40 makes 88. That is
  // shorter than the view, so there is no thumb to report.
  EXPECT_LT(content->rect.SizeDelta().y, 100);
  float bottom = 0, size = 0;
  EXPECT_FALSE(scroll->VerticalThumb(&bottom, &size));
}

// The window path: SDL's text events through SdlInput into a focused field
TEST_F(UiFeedbackTest, PendingCompositionIsUnderlinedAndCommittedOnConfirm) {
  Screen(1000, 500);
  Element* fieldElement = Place(engine.CreateElement("NameField", canvasElement), 100, 300, 600, 100);
  AddImage(fieldElement, {0.1f, 0.1f, 0.1f, 1});
  auto* field = fieldElement->AddComponent<InputField>();
  auto* label = Stretch(engine.CreateElement("NameFieldText", fieldElement))->AddComponent<Text>();
  label->fontSize = 40;
  label->alignment = TextAnchor::MiddleCenter;
  field->textComponent = label;
  Element* confirm = Place(engine.CreateElement("Confirm", canvasElement), 100, 50, 200, 100);
  AddImage(confirm, {0.3f, 0.3f, 0.3f, 1});
  std::string stored;
  auto* confirmButton = confirm->AddComponent<Button>();
  // Reads the field's text at the moment of the click, so stored shows whether the composition was
  // committed before the listener ran.
  confirmButton->onClick.AddListener(*confirmButton, [&](Button&) { stored = field->text; });

  SdlInput sdl(frames.feed());
  Viewport viewport = Viewport::Direct({1000, 500}, {1000, 500});
  // Feeds SDL events through the same translation as a real window. Unlike Frame it draws nothing,
  // since the checks below read text and rectangles, not pixels.
  auto frame = [&](std::initializer_list<SDL_Event> events) {
    StepFrame([&](Input&) {
      for (const SDL_Event& e : events) sdl.Apply(e, engine, viewport);
    });
  };
  SDL_Event typed{};
  typed.type = SDL_TEXTINPUT;
  std::strcpy(typed.text.text, "小");
  SDL_Event composing{};
  composing.type = SDL_TEXTEDITING;
  std::strcpy(composing.edit.text, "林");
  auto mouse = [](Uint32 type) {
    SDL_Event e{};
    e.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = 200;
    // With a window 500 high this is y 100 from the bottom, inside the button's 50 to 150.
    e.button.y = 400;  // window pixels from the top: the confirm button
    return e;
  };

  field->ActivateInputField();
  frame({typed});
  frame({composing});
  // The composition is shown in the label but is not yet part of the field's text.
  EXPECT_EQ(field->text, "小");
  EXPECT_EQ(label->text, "小林");
  // The test never creates the two elements it looks up; they are found by the label element's
  // name plus a suffix, once typing has begun.
  auto named = [&](const std::string& name) -> Element* {
    for (Element* e : engine.allElements()) {
      if (e->name() == name) return e;
    }
    return nullptr;
  };
  Element* underline = named("NameFieldText_Composition");
  Element* caret = named("NameFieldText_Caret");
  ASSERT_NE(underline, nullptr);
  ASSERT_NE(caret, nullptr);
  EXPECT_TRUE(underline->activeSelf());
  EXPECT_TRUE(caret->activeSelf());
  RectF under = ScreenRect(*underline), box = ScreenRect(*label->element());
  EXPECT_GT(under.width, 20) << "about one character wide";
  EXPECT_LT(under.width, 60);
  // The label is centred on x 400. Two characters about 40 wide run from 360 to 440, so the second
  // starts at the middle of the box.
  EXPECT_GE(under.x, box.x + box.width / 2 - 1) << "under the second character only";
  EXPECT_LE(under.height, 4);
  EXPECT_GE(ScreenRect(*caret).x, under.x + under.width - 1) << "the caret follows the composition";

  // 确定 while the composition is pending: the field commits it first
  frame({mouse(SDL_MOUSEBUTTONDOWN)});
  // The release comes in a frame of its own, so the button sees a press and then a click.
  frame({mouse(SDL_MOUSEBUTTONUP)});
  EXPECT_EQ(stored, "小林");
  EXPECT_FALSE(field->isFocused());
  // The pointers found earlier are used again: the two elements are switched off after the commit,
  // not destroyed.
  EXPECT_FALSE(underline->activeSelf());
  EXPECT_FALSE(caret->activeSelf());
}

}  // namespace
}  // namespace tv
