#include <gtest/gtest.h>

#include "engine/platform/common/orientation_hint.hpp"

namespace tv {
namespace {

// SDL's names, which its Android window reads from SDL_HINT_ORIENTATIONS
TEST(OrientationHint, NamesTheOrientationsSdlAllows) {
  EXPECT_STREQ(OrientationHint(Screen{}.orientation), "LandscapeLeft");  // the landscape lock
  EXPECT_STREQ(OrientationHint(Orientation::LandscapeRight), "LandscapeRight");
  EXPECT_STREQ(OrientationHint(Orientation::Portrait), "Portrait");
  EXPECT_STREQ(OrientationHint(Orientation::PortraitUpsideDown), "PortraitUpsideDown");
  EXPECT_STREQ(OrientationHint(Orientation::AutoRotation), "LandscapeLeft LandscapeRight Portrait PortraitUpsideDown");
  EXPECT_STREQ(OrientationHint(Orientation::Unknown), "");
}

}  // namespace
}  // namespace tv
