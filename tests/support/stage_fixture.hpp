// Test fixture for the stage: the story fixture's game screen plus a background image,
// the three portrait slots and a main-menu root, and in-memory pictures and clips given
// to the resource loader by id (the engine fixture's HeadlessMixer hears the sources).
//
//   class Backgrounds : public StageFixture {};
//   TEST_F(Backgrounds, X) {
//     auto tex = GiveTexture("Backgrounds/01_cafe_interior");
//     AddStage([](TovalenRovuvuDE& s) { s.backgroundEntries.push_back({"", "Backgrounds/01_cafe_interior"}); });
//     story->ShowBackground("none");
//     EXPECT_EQ(ShownTexture(backgroundImage), tex);
//   }
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/assets/audio_clip.hpp"
#include "engine/assets/texture.hpp"
#include "engine/backend/headless/headless_mixer.hpp"
#include "support/story_fixture.hpp"

namespace tovalen {

class StageFixture : public StoryFixture {
 protected:
  StageFixture() {
    backgroundImage = MakeImage("BackgroundImage", gameRoot);
    leftPortrait = MakeImage("Portrait_Left", gameRoot);
    centerPortrait = MakeImage("Portrait_Center", gameRoot);
    rightPortrait = MakeImage("Portrait_Right", gameRoot);
    menuRoot = engine.CreateElement("MainMenuRoot", canvasElement);
  }

  // The story component with the stage references set; `configure` runs before creation
  TovalenRovuvuDE* AddStage(const std::function<void(TovalenRovuvuDE&)>& configure = {},
                            const std::string& script = "#NODE start\n你好") {
    return AddStory(script, [&](TovalenRovuvuDE& s) {
      s.backgroundImage = backgroundImage;
      s.leftPortrait = leftPortrait;
      s.centerPortrait = centerPortrait;
      s.rightPortrait = rightPortrait;
      s.menuRoot = menuRoot;
      if (configure) configure(s);
    });
  }

  // A 2 x 2 texture under the id, found by LoadTexture
  std::shared_ptr<tv::Texture> GiveTexture(const std::string& id) {
    auto texture = tv::Texture::Solid(2, 2, tv::Color::White());
    texture->path = id;
    resources.AddTexture(id, texture);
    return texture;
  }
  // A clip under the id, found by LoadAudioClip
  std::shared_ptr<tv::AudioClip> GiveClip(const std::string& id) {
    auto clip = std::make_shared<tv::AudioClip>(tv::AudioClip{id, "", 0});
    resources.AddAudioClip(id, clip);
    return clip;
  }

  // The texture an image shows, or null
  static std::shared_ptr<tv::Texture> ShownTexture(const tv::Image* image) {
    return image && image->sprite ? image->sprite->texture : nullptr;
  }
  // The mixer's record of a source (null before its first call)
  const tv::HeadlessMixer::SourceState* Heard(const tv::AudioSource* source) const {
    return source ? mixer.state(*source) : nullptr;
  }

  tv::Image* backgroundImage = nullptr;
  tv::Image* leftPortrait = nullptr;
  tv::Image* centerPortrait = nullptr;
  tv::Image* rightPortrait = nullptr;
  tv::Element* menuRoot = nullptr;

 private:
  tv::Image* MakeImage(const std::string& name, tv::Element* parent) {
    return engine.CreateElement(name, parent)->AddComponent<tv::Image>();
  }
};

}  // namespace tovalen
