#include "engine/backend/sdl/audio/mix_core.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>

namespace tv {
namespace {

constexpr int Rate = 1000;  // a slow device: one frame a millisecond
constexpr std::int16_t Full = 20000;

// A constant signal of `frames` frames (stereo), endless when frames < 0
class Constant : public SoundReader {
 public:
  explicit Constant(long frames = -1) : left_(frames) {}
  std::size_t Read(std::int16_t* out, std::size_t frames) override {
    std::size_t n = left_ < 0 ? frames : std::min<std::size_t>(frames, static_cast<std::size_t>(left_));
    if (left_ >= 0) left_ -= static_cast<long>(n);
    for (std::size_t i = 0; i < n * 2; ++i) out[i] = Full;
    return n;
  }

 private:
  long left_;
};

// The first sample of a block of `frames` mixed now, as a share of the signal
float Heard(MixCore& core, std::size_t frames = 100) {
  std::vector<std::int16_t> out(frames * 2, 0);
  core.Mix(out.data(), frames);
  return static_cast<float>(out.back()) / Full;
}

TEST(MixCore, AVoicePlaysAtItsLevelFromTheStartAndThroughItsFade) {
  struct Case {
    const char* what;
    float level;
    float fade;
  } cases[] = {{"cut in", 0.3f, 0}, {"faded in", 0.3f, 0.05f}, {"silent", 0, 0}, {"silent, faded in", 0, 0.05f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MixCore core({Rate, 2});
    core.Add(1, std::make_unique<Constant>(), c.level, c.fade);
    if (c.fade > 0) {
      EXPECT_LT(Heard(core, 10), c.level * 0.5f + 1e-3f) << "a fade-in rises towards the level";
    }
    // Past the fade, the level set, not the device's full volume
    for (int i = 0; i < 3; ++i) Heard(core);
    EXPECT_NEAR(Heard(core), c.level, 1e-3f);
    EXPECT_NEAR(core.Gain(1), c.level, 1e-3f);
  }
}

TEST(MixCore, ALevelChangedDuringAFadeHoldsWhenTheFadeEnds) {
  MixCore core({Rate, 2});
  core.Add(1, std::make_unique<Constant>(), 1.0f, 1.0f);
  Heard(core);  // a tenth of the fade
  core.SetLevel(1, 0);
  EXPECT_NEAR(Heard(core), 0, 1e-3f) << "the new level takes effect within its short ramp";
  for (int i = 0; i < 12; ++i) Heard(core);
  EXPECT_NEAR(Heard(core), 0, 1e-3f);
  core.SetLevel(1, 0.4f);
  Heard(core);
  EXPECT_NEAR(Heard(core), 0.4f, 1e-3f);
}

TEST(MixCore, AFadeOutEndsTheVoiceAlsoRightAfterItsFadeInBegan) {
  MixCore core({Rate, 2});
  // Replaced before any of its fade-in was mixed: gone at once
  core.Add(1, std::make_unique<Constant>(), 0.5f, 1.0f);
  core.FadeOut(1, 1.0f);
  EXPECT_FALSE(core.Sounding(1));
  // Replaced part-way into its fade-in: it fades out and ends
  core.Add(2, std::make_unique<Constant>(), 0.5f, 1.0f);
  Heard(core);
  core.FadeOut(2, 0.2f);
  EXPECT_TRUE(core.Sounding(2));
  for (int i = 0; i < 3; ++i) Heard(core);
  EXPECT_FALSE(core.Sounding(2));
  EXPECT_EQ(Heard(core), 0);
  EXPECT_EQ(core.TakeRetired().size(), 2u);
}

TEST(MixCore, VoicesSumWithSaturationAndEndWithTheirSound) {
  MixCore core({Rate, 2});
  core.Add(1, std::make_unique<Constant>(), 1.0f, 0);
  core.Add(2, std::make_unique<Constant>(50), 1.0f, 0);  // ends within the first block
  std::vector<std::int16_t> out(200, 0);
  core.Mix(out.data(), 100);
  EXPECT_EQ(out[0], 32767) << "two full signals clip instead of wrapping";
  EXPECT_EQ(out[199], Full);
  EXPECT_TRUE(core.Sounding(1));
  EXPECT_FALSE(core.Sounding(2));
  EXPECT_EQ(core.Level(2), -1);
  core.Remove(1);
  EXPECT_EQ(core.voiceCount(), 0u);
}

}  // namespace
}  // namespace tv
