/*
 * Runs engine frames by hand and checks what input each frame's Update saw. Events enter a feed
 * either inside an open frame or, with the headless loop, before its next frame. The probe's
 * Update then appends a snapshot to seen, and the tests read it by frame index, so they assert its
 * size first.
 */
#include "engine/backend/frame_driver.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "engine/backend/headless/headless_loop.hpp"
#include "support/headless_fixture.hpp"

namespace tv {
namespace {

// What each frame's Update saw of the input
class InputProbe : public Component {
 public:
  struct Seen {
    bool spaceDown = false;
    std::vector<Touch> touches;
  };
  void Update() override { seen.push_back({engine().input.GetKeyDown(Key::Space), engine().input.touches()}); }
  std::vector<Seen> seen;
};

class FrameDriverTest : public testing::EngineFixture {
 protected:
  InputProbe* probe = engine.CreateElement("Probe")->AddComponent<InputProbe>();
};

TEST_F(FrameDriverTest, TheFramesEventsReachItsUpdateAndTheMixerFollowsTheStep) {
  frames.Open();
  frames.feed().KeyDown(engine.input, Key::Space);
  frames.feed().FingerDown(42, {10, 20});
  // Close runs this frame's Update and Step runs another whole frame, which gives the two
  // snapshots and two mixer updates expected below.
  frames.Close(config::FrameStep);
  Step();
  ASSERT_EQ(probe->seen.size(), 2u);
  EXPECT_TRUE(probe->seen[0].spaceDown);
  ASSERT_EQ(probe->seen[0].touches.size(), 1u);
  EXPECT_EQ(probe->seen[0].touches[0].phase, TouchPhase::Began);
  EXPECT_FALSE(probe->seen[1].spaceDown);  // the next frame's Open cleared the press
  ASSERT_EQ(probe->seen[1].touches.size(), 1u);
  EXPECT_EQ(probe->seen[1].touches[0].phase, TouchPhase::Stationary);
  EXPECT_EQ(mixer.updates(), 2);
}

TEST_F(FrameDriverTest, TouchesSetDirectlyStandUntilTheFeedTracksAFinger) {
  StepFrame([](Input& in) { in.SetTouches({{3, TouchPhase::Began, {5, 5}}}); });
  StepFrame([&](Input&) { frames.feed().FingerDown(1, {7, 7}); });
  ASSERT_EQ(probe->seen.size(), 2u);
  ASSERT_EQ(probe->seen[0].touches.size(), 1u);
  EXPECT_EQ(probe->seen[0].touches[0].fingerId, 3);
  ASSERT_EQ(probe->seen[1].touches.size(), 1u);  // the feed's fingers replace them
  // The feed's finger is at x 7; a 5 here would mean the touch set directly had survived.
  EXPECT_EQ(probe->seen[1].touches[0].position.x, 7);
}

TEST_F(FrameDriverTest, HeadlessLoopFeedsBetweenFramesIntoTheNextFrame) {
  HeadlessLoop loop(engine);
  // No frame is open yet, so the press has to wait in the input until the first Frame.
  loop.feed().KeyDown(engine.input, Key::Space);
  loop.Frame();
  loop.Frame();
  ASSERT_EQ(probe->seen.size(), 2u);
  EXPECT_TRUE(probe->seen[0].spaceDown);
  EXPECT_FALSE(probe->seen[1].spaceDown);
  EXPECT_DOUBLE_EQ(engine.clock.time(), 2 * config::FrameStep);
}

}  // namespace
}  // namespace tv
