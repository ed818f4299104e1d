/*
 * Checks how a game screen is placed in a window's output and how points convert between them,
 * then looks up simulated devices by name. Window coordinates run down from the top and screen
 * coordinates up from the bottom, so each conversion scales and flips y.
 */
#include "engine/backend/sdl/window/viewport.hpp"

#include <gtest/gtest.h>

#include "engine/backend/sdl/window/device_profiles.hpp"

namespace tv {
namespace {

struct FitCase {
  Vec2 screen, output, window;
  RectF placed;
};

TEST(Viewport, FitsTheScreenIntoTheOutputCentred) {
  // The smaller of the two ratios sets the scale. For 2400x1080 in 1280x720 that is 0.533, giving
  // 1280x576 and bars of (720 - 576) / 2 = 72.
  const FitCase cases[] = {
      {{1920, 1080}, {1920, 1080}, {1920, 1080}, {0, 0, 1920, 1080}},
      {{2400, 1080}, {1280, 720}, {1280, 720}, {0, 72, 1280, 576}},    // bars above and below
      {{2048, 1536}, {1280, 720}, {1280, 720}, {160, 0, 960, 720}},    // bars left and right
      {{1920, 1080}, {2560, 1440}, {1280, 720}, {0, 0, 2560, 1440}},   // high-density display
  };
  for (const FitCase& c : cases) {
    Viewport vp = Viewport::Fit(c.screen, c.output, c.window);
    EXPECT_EQ(vp.placed, c.placed) << c.screen.x << "x" << c.screen.y << " in " << c.output.x << "x" << c.output.y;
  }
}

TEST(Viewport, WindowPointsMapToScreenPixelsAndBack) {
  Viewport hidpi = Viewport::Direct({2560, 1440}, {1280, 720});
  EXPECT_EQ(hidpi.WindowToScreen(640, 360), (Vec2{1280, 720}));
  EXPECT_EQ(hidpi.WindowToScreen(0, 0), (Vec2{0, 1440}));
  // At half scale the strip is 72 points high, and its top lies at 720 - 72 = 648.
  SDL_Rect r = hidpi.ScreenToWindow({0, 0, 2560, 144});  // bottom strip
  EXPECT_EQ(r.x, 0);
  EXPECT_EQ(r.y, 648);
  EXPECT_EQ(r.w, 1280);
  EXPECT_EQ(r.h, 72);
  EXPECT_TRUE(hidpi.direct());
  EXPECT_FALSE(Viewport::Fit({2400, 1080}, {1280, 720}, {1280, 720}).direct());
}

TEST(DeviceProfiles, NotchedPhoneHasALandscapeSafeArea) {
  const DeviceProfile* p = FindDeviceProfile("phone-notch");
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->width, 2400);
  EXPECT_EQ(p->height, 1080);
  EXPECT_TRUE(p->mobile);
  EXPECT_GT(p->safeArea.x, 100);  // the notch
  EXPECT_LT(p->safeArea.xMax(), 2400);
  // An unknown name gives null, while desktop exists with width 0.
  EXPECT_EQ(FindDeviceProfile("desktop")->width, 0);
  EXPECT_EQ(FindDeviceProfile("nokia"), nullptr);
  EXPECT_NE(DeviceProfileNames().find("phone-notch"), std::string::npos);
}

}  // namespace
}  // namespace tv
