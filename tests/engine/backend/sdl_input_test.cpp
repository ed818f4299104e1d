/*
 * Feeds hand-built SDL events through SdlInput and checks what engine.input reports for the frame
 * that received them. The event helpers zero an SDL_Event and fill in just the fields a test
 * needs; Frame then applies a list of them inside one StepFrame. Key and button edges, scroll and
 * touch phases belong to a single frame, so the asserts after a Frame call describe that frame,
 * and the order and number of Frame calls, empty ones included, are part of what is tested.
 */
#include "engine/backend/sdl/window/sdl_input.hpp"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstring>

#include "engine/backend/sdl/window/viewport.hpp"
#include "support/headless_fixture.hpp"

namespace tv {
namespace {

SDL_Event KeyEvent(Uint32 type, SDL_Keycode key, bool repeat = false) {
  SDL_Event e{};
  e.type = type;
  e.key.keysym.sym = key;
  e.key.repeat = repeat ? 1 : 0;
  return e;
}

// SDL gives finger positions as fractions of the window from its top left, not in pixels as for
// the mouse.
SDL_Event FingerEvent(Uint32 type, SDL_FingerID id, float x, float y) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.fingerId = id;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}

SDL_Event MouseButton(Uint32 type, int x, int y, Uint32 which = 0) {
  SDL_Event e{};
  e.type = type;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.x = x;
  e.button.y = y;
  e.button.which = which;
  return e;
}

class SdlInputTest : public testing::EngineFixture {
 protected:
  // One frame with these events
  void Frame(std::initializer_list<SDL_Event> events) {
    StepFrame([&](Input&) {
      // Events are applied in list order within the same step, with the viewport as it is at that
      // moment, so a test may replace the viewport before calling Frame.
      for (const SDL_Event& e : events) input.Apply(e, engine, viewport);
    });
  }
  SdlInput input{frames.feed()};
  // Window and screen have the same size, so the scale is 1 and only y changes: window y 50
  // becomes 500 - 50 = 450.
  Viewport viewport = Viewport::Direct({1000, 500}, {1000, 500});
};

TEST_F(SdlInputTest, KeysUseSdlCodesAndTheBackKeyIsEscape) {
  Frame({KeyEvent(SDL_KEYDOWN, SDLK_SPACE), KeyEvent(SDL_KEYDOWN, SDLK_LCTRL), KeyEvent(SDL_KEYDOWN, SDLK_AC_BACK)});
  EXPECT_TRUE(engine.input.GetKeyDown(Key::Space));
  EXPECT_TRUE(engine.input.GetKey(Key::LeftControl));
  EXPECT_TRUE(engine.input.GetKeyDown(Key::Escape));
  // LeftControl gets no event here, so it must stay held from the frame before.
  Frame({KeyEvent(SDL_KEYDOWN, SDLK_SPACE, /*repeat=*/true), KeyEvent(SDL_KEYUP, SDLK_AC_BACK)});
  EXPECT_FALSE(engine.input.GetKeyDown(Key::Space));  // OS key repeat is no new press
  EXPECT_TRUE(engine.input.GetKeyUp(Key::Escape));
  EXPECT_TRUE(engine.input.GetKey(Key::LeftControl));
}

TEST_F(SdlInputTest, BackspaceRepeatsWhileTyping) {
  input.textInputActive = true;
  Frame({KeyEvent(SDL_KEYDOWN, SDLK_BACKSPACE)});
  // The repeat needs a frame of its own: in the first frame the real press alone would satisfy the
  // check.
  Frame({KeyEvent(SDL_KEYDOWN, SDLK_BACKSPACE, true)});
  EXPECT_TRUE(engine.input.GetKeyDown(Key::Backspace));
}

TEST_F(SdlInputTest, MousePositionIsFlippedToBottomLeft) {
  Frame({MouseButton(SDL_MOUSEBUTTONDOWN, 100, 50)});
  EXPECT_TRUE(engine.input.GetMouseButtonDown());
  EXPECT_EQ(engine.input.mousePosition(), (Vec2{100, 450}));
  Frame({MouseButton(SDL_MOUSEBUTTONUP, 100, 50)});
  EXPECT_TRUE(engine.input.GetMouseButtonUp());
  // Mouse events made up from touches are ignored
  Frame({MouseButton(SDL_MOUSEBUTTONDOWN, 10, 10, SDL_TOUCH_MOUSEID)});
  EXPECT_FALSE(engine.input.GetMouseButtonDown());
}

TEST_F(SdlInputTest, APressKeepsWhereItWentDown) {
  SDL_Event move{};
  move.type = SDL_MOUSEMOTION;
  move.motion.x = 300;
  move.motion.y = 50;
  // Both events land in one frame: the position follows the later motion, while the down position
  // keeps the press.
  Frame({MouseButton(SDL_MOUSEBUTTONDOWN, 100, 50), move});
  EXPECT_EQ(engine.input.mousePosition(), (Vec2{300, 450}));
  EXPECT_EQ(engine.input.mouseDownPosition(), (Vec2{100, 450}));
}

TEST_F(SdlInputTest, FingersBecomeTouchesWithPhases) {
  // x is 0.5 * 1000 = 500; y is 0.25 * 500 = 125 from the top, so 375 from the bottom. SDL's id 77
  // is reported as finger 0.
  Frame({FingerEvent(SDL_FINGERDOWN, 77, 0.5f, 0.25f)});
  ASSERT_EQ(engine.input.touchCount(), 1);
  EXPECT_EQ(engine.input.GetTouch(0).phase, TouchPhase::Began);
  EXPECT_EQ(engine.input.GetTouch(0).fingerId, 0);
  EXPECT_EQ(engine.input.GetTouch(0).position, (Vec2{500, 375}));

  // A held finger sends no events, so an empty frame must turn Began into Stationary.
  Frame({});
  EXPECT_EQ(engine.input.GetTouch(0).phase, TouchPhase::Stationary);
  Frame({FingerEvent(SDL_FINGERMOTION, 77, 0.6f, 0.25f), FingerEvent(SDL_FINGERDOWN, 78, 0.1f, 0.1f)});
  ASSERT_EQ(engine.input.touchCount(), 2);
  EXPECT_EQ(engine.input.GetTouch(0).phase, TouchPhase::Moved);
  EXPECT_EQ(engine.input.GetTouch(1).phase, TouchPhase::Began);
  EXPECT_EQ(engine.input.GetTouch(1).fingerId, 1);

  // The lifted finger stays listed for this frame so that Ended can be seen, and is dropped in the
  // next. The other touch then moves to index 0 but keeps fingerId 1: an index does not identify a
  // finger.
  Frame({FingerEvent(SDL_FINGERUP, 77, 0.6f, 0.25f)});
  ASSERT_EQ(engine.input.touchCount(), 2);
  EXPECT_EQ(engine.input.GetTouch(0).phase, TouchPhase::Ended);
  Frame({});
  ASSERT_EQ(engine.input.touchCount(), 1);
  EXPECT_EQ(engine.input.GetTouch(0).fingerId, 1);
}

TEST_F(SdlInputTest, AFingerOnTheScreenMeansTheDeviceSupportsTouch) {
  // A browser page starts without a touch device; its first touch adds one
  engine.input.touchSupported = false;
  Frame({FingerEvent(SDL_FINGERDOWN, 3, 0.5f, 0.5f)});
  EXPECT_TRUE(engine.input.touchSupported);
}

TEST_F(SdlInputTest, WithoutMultiTouchOnlyTheFirstFingerCounts) {
  engine.input.multiTouchEnabled = false;
  // The touch kept is the first: (0.2 * 1000, 500 - 0.2 * 500) = (200, 400). The second would have
  // been at (800, 100).
  Frame({FingerEvent(SDL_FINGERDOWN, 1, 0.2f, 0.2f), FingerEvent(SDL_FINGERDOWN, 2, 0.8f, 0.8f)});
  ASSERT_EQ(engine.input.touchCount(), 1);
  EXPECT_EQ(engine.input.GetTouch(0).position, (Vec2{200, 400}));
}

TEST_F(SdlInputTest, TapWithinOneFrameEndsInTheNext) {
  // Down and up arrive together, yet one touch has one phase per frame, so the end is held over:
  // Began, then Ended, then gone.
  Frame({FingerEvent(SDL_FINGERDOWN, 5, 0.5f, 0.5f), FingerEvent(SDL_FINGERUP, 5, 0.5f, 0.5f)});
  ASSERT_EQ(engine.input.touchCount(), 1);
  EXPECT_EQ(engine.input.GetTouch(0).phase, TouchPhase::Began);
  Frame({});
  ASSERT_EQ(engine.input.touchCount(), 1);
  EXPECT_EQ(engine.input.GetTouch(0).phase, TouchPhase::Ended);
  Frame({});
  EXPECT_EQ(engine.input.touchCount(), 0);
}

TEST_F(SdlInputTest, WheelStepsAddUpWithinAFrameAndLeavingTheWindowEndsHover) {
  auto wheel = [](float y, Uint32 direction) {
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.preciseY = y;
    e.wheel.y = static_cast<Sint32>(y);
    e.wheel.direction = direction;
    return e;
  };
  Frame({wheel(1, SDL_MOUSEWHEEL_NORMAL), wheel(2, SDL_MOUSEWHEEL_NORMAL)});
  EXPECT_FLOAT_EQ(engine.input.mouseScrollDelta().y, 3);
  // A flipped direction reverses the sign, so a step of 1 counts as -1.
  Frame({wheel(1, SDL_MOUSEWHEEL_FLIPPED)});
  EXPECT_FLOAT_EQ(engine.input.mouseScrollDelta().y, -1);
  Frame({});
  EXPECT_FLOAT_EQ(engine.input.mouseScrollDelta().y, 0);

  SDL_Event motion{};
  motion.type = SDL_MOUSEMOTION;
  SDL_Event leave{};
  leave.type = SDL_WINDOWEVENT;
  leave.window.event = SDL_WINDOWEVENT_LEAVE;
  // The pointer must first be present, or the check after leaving would prove nothing.
  Frame({motion});
  EXPECT_TRUE(engine.input.mousePresent());
  Frame({leave});
  EXPECT_FALSE(engine.input.mousePresent());
}

TEST_F(SdlInputTest, TextAndCompositionReachTheInput) {
  SDL_Event edit{};
  edit.type = SDL_TEXTEDITING;
  std::strcpy(edit.edit.text, "ni");
  SDL_Event text{};
  text.type = SDL_TEXTINPUT;
  std::strcpy(text.text.text, "你");
  Frame({edit});
  EXPECT_EQ(engine.input.composition(), "ni");
  Frame({text});
  EXPECT_EQ(engine.input.textInput(), "你");
}

TEST_F(SdlInputTest, LosingFocusReleasesEverythingHeld) {
  SDL_Event focus{};
  focus.type = SDL_WINDOWEVENT;
  focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  Frame({KeyEvent(SDL_KEYDOWN, SDLK_LCTRL), MouseButton(SDL_MOUSEBUTTONDOWN, 1, 1),
         FingerEvent(SDL_FINGERDOWN, 1, 0.5f, 0.5f)});
  // The cancelled touch is still listed in this frame, as an ended one is, so its phase can be
  // read.
  Frame({focus});
  EXPECT_FALSE(engine.input.GetKey(Key::LeftControl));
  EXPECT_FALSE(engine.input.GetMouseButton());
  ASSERT_EQ(engine.input.touchCount(), 1);
  EXPECT_EQ(engine.input.GetTouch(0).phase, TouchPhase::Canceled);
  EXPECT_FALSE(input.anythingHeld());
}

TEST_F(SdlInputTest, LetterboxedScreenMapsThroughTheViewport) {
  // A 2400 x 1080 phone shown in a 1200 x 800 window: 1200 x 540 image, 130-pixel bars
  viewport = Viewport::Fit({2400, 1080}, {1200, 800}, {1200, 800});
  // The scale is 1200 / 2400 = 0.5. x is 600 / 0.5 = 1200; y is (400 - 130) / 0.5 = 540 from the
  // top, and 1080 - 540 = 540 from the bottom.
  Frame({MouseButton(SDL_MOUSEBUTTONDOWN, 600, 400)});
  EXPECT_EQ(engine.input.mousePosition(), (Vec2{1200, 540}));
  // Window y 130 is the image's top edge, just below the bar, so it maps to the full height of
  // 1080.
  Frame({MouseButton(SDL_MOUSEBUTTONDOWN, 0, 130)});
  EXPECT_EQ(engine.input.mousePosition(), (Vec2{0, 1080}));
}

}  // namespace
}  // namespace tv
