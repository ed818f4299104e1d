/*
 * Checks the component that keeps a UI element inside the part of the screen free of notches and
 * rounded corners. It divides the safe area's edges by the screen size and writes the results as
 * the element's anchors. It does this as soon as it is added or enabled, and later on a frame
 * where the safe area or the screen size differs from the last one it used. The tests therefore
 * set the screen first, then add the component or step a frame, and read the rectangle back.
 */
#include "game/ui/safe_area_fitter.hpp"

#include <gtest/gtest.h>

#include "engine/scene_file/component_registry.hpp"

#include "support/headless_fixture.hpp"

namespace tovalen {
namespace {

class SafeAreaFitter : public tv::testing::EngineFixture {
 protected:
  SafeAreaFitter() {
    scene = engine.CreateScene("Main");
    panel = engine.CreateElement("Panel", nullptr, scene);
  }
  // Writes the values straight into the engine and announces nothing: a fitter already in place
  // notices them on the next Step.
  void SetScreen(int w, int h, tv::RectF safe) {
    engine.screen.width = w;
    engine.screen.height = h;
    engine.screen.safeArea = safe;
  }
  tv::Scene* scene = nullptr;
  tv::Element* panel = nullptr;
};

TEST_F(SafeAreaFitter, FitsAnchorsToTheSafeAreaAndZeroesOffsets) {
  // The left edge is 40 / 800 = 0.05 and the right edge (40 + 720) / 800 = 0.95. Vertically the
  // area covers the full height, so the anchors run from 0 to 1.
  SetScreen(800, 400, {40, 0, 720, 400});
  panel->rect.offsetMin = {5, 6};
  panel->rect.offsetMax = {-7, -8};
  // A value unlike the centre, to show that fitting leaves the pivot alone.
  panel->rect.pivot = {0.25f, 0.75f};
  auto* fitter = panel->AddComponent<TovalenSafeAreaFitter>();
  EXPECT_FLOAT_EQ(panel->rect.anchorMin.x, 0.05f);
  EXPECT_FLOAT_EQ(panel->rect.anchorMin.y, 0.0f);
  EXPECT_FLOAT_EQ(panel->rect.anchorMax.x, 0.95f);
  EXPECT_FLOAT_EQ(panel->rect.anchorMax.y, 1.0f);
  EXPECT_EQ(panel->rect.offsetMin, (tv::Vec2{0, 0}));
  EXPECT_EQ(panel->rect.offsetMax, (tv::Vec2{0, 0}));
  EXPECT_EQ(panel->rect.pivot, (tv::Vec2{0.25f, 0.75f}));
  EXPECT_EQ(fitter->lastSafeArea, (tv::RectF{40, 0, 720, 400}));
  EXPECT_EQ(fitter->lastScreenSize, (tv::Vec2{800, 400}));
}

TEST_F(SafeAreaFitter, WholeScreenSafeAreaFillsTheParent) {
  SetScreen(1920, 1080, {0, 0, 1920, 1080});
  panel->AddComponent<TovalenSafeAreaFitter>();
  EXPECT_EQ(panel->rect.anchorMin, (tv::Vec2{0, 0}));
  EXPECT_EQ(panel->rect.anchorMax, (tv::Vec2{1, 1}));
}

TEST_F(SafeAreaFitter, RefitsOnTheFrameThatSeesAChangeAndOnlyThen) {
  SetScreen(800, 400, {0, 0, 800, 400});
  panel->AddComponent<TovalenSafeAreaFitter>();
  // Unchanged safe area: the rectangle is not written again
  panel->rect.anchorMin = {0.3f, 0.3f};
  // The 0.3 anchors serve as a marker: they survive only if the fitter writes nothing in this
  // frame.
  Step();
  EXPECT_EQ(panel->rect.anchorMin, (tv::Vec2{0.3f, 0.3f}));
  // Rotation: new screen size and safe area
  SetScreen(400, 800, {0, 40, 400, 720});
  Step();
  EXPECT_FLOAT_EQ(panel->rect.anchorMin.x, 0.0f);
  EXPECT_FLOAT_EQ(panel->rect.anchorMin.y, 0.05f);
  EXPECT_FLOAT_EQ(panel->rect.anchorMax.y, 0.95f);
  // A change of the screen size alone also re-fits
  panel->rect.anchorMin = {0.3f, 0.3f};
  engine.screen.width = 401;
  Step();
  EXPECT_FLOAT_EQ(panel->rect.anchorMin.x, 0.0f);
}

TEST_F(SafeAreaFitter, ReEnablingRefitsAtOnce) {
  SetScreen(800, 400, {0, 0, 800, 400});
  auto* fitter = panel->AddComponent<TovalenSafeAreaFitter>();
  // The screen does not change while the fitter is off, so the fit after enabling cannot depend on
  // a difference from the remembered values.
  fitter->SetEnabled(false);
  panel->rect.anchorMin = {0.3f, 0.3f};
  fitter->SetEnabled(true);
  EXPECT_EQ(panel->rect.anchorMin, (tv::Vec2{0, 0}));
}

TEST_F(SafeAreaFitter, ZeroScreenSizeSkipsUntilARealSizeArrives) {
  // Dividing by a zero size would give anchors that are not finite numbers, so the fitter leaves
  // the rectangle as it is and tries again on later frames.
  SetScreen(0, 0, {0, 0, 0, 0});
  panel->rect.anchorMin = {0.3f, 0.3f};
  auto* fitter = panel->AddComponent<TovalenSafeAreaFitter>();
  EXPECT_EQ(panel->rect.anchorMin, (tv::Vec2{0.3f, 0.3f}));
  EXPECT_EQ(fitter->lastScreenSize, (tv::Vec2{0, 0}));
  Step();
  EXPECT_EQ(panel->rect.anchorMin, (tv::Vec2{0.3f, 0.3f}));
  SetScreen(800, 400, {40, 0, 720, 400});
  Step();
  EXPECT_FLOAT_EQ(panel->rect.anchorMin.x, 0.05f);
}

TEST_F(SafeAreaFitter, SceneFilesCreateItByTypeName) {
  // Has to come before the lookup, which searches by the name a scene file would contain.
  RegisterSafeAreaFitterComponentType();
  const tv::scene::ComponentType* type = tv::scene::FindComponentType("TovalenSafeAreaFitter");
  ASSERT_NE(type, nullptr);
  tv::Component* made = type->factory(*panel);
  EXPECT_NE(dynamic_cast<TovalenSafeAreaFitter*>(made), nullptr);
  // The finder must return the very component that the factory attached, not another one.
  EXPECT_EQ(type->finder(*panel), made);
}

}  // namespace
}  // namespace tovalen
