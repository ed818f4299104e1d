/*
 * Feeds scene texts to the loader and checks how each kind of setting arrives in a component.
 * Showcase has a field for each kind, and the fixture registers one read call per setting and
 * fills a resource folder with a texture, a clip and two texts. The tests then load a scene that
 * gives all those settings, one that gives none, and a series with one bad setting each. The last
 * test covers fonts, which are resolved through a service that must be set on the engine before
 * the load.
 */
#include "engine/scene_file/settings_reader.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include "engine/assets/resource_loader.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/core/engine.hpp"
#include "engine/scene_file/scene_loader.hpp"
#include "engine/ui/font.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "scene_file_test_support.hpp"
#include "support/headless_fixture.hpp"

namespace tv::testing {
namespace {

// Every kind of designer setting a game component has
class Showcase : public Component {
 public:
  // A clip given as null in the file leaves music empty and is no error, unlike an id that is not
  // found.
  struct Rule {
    std::string keyword;
    std::shared_ptr<AudioClip> music;
  };
  // The starting values differ from those in ShowcaseScene, so a setting that was skipped shows up
  // as a wrong value.
  bool flag = false;
  int count = 7;
  float volume = 0.5f;
  std::string title = "default";
  std::vector<std::string> ids;
  Color tint;
  Vec2 point;
  // One field per way to give a text: written in place, by name from the scene's "textAssets"
  // (twice, to check sharing), and by resource id.
  std::shared_ptr<TextAsset> inlineText, namedText, namedAgain, resourceText;
  std::shared_ptr<Sprite> picture, cut;
  std::vector<Rule> rules;
  // Handles take a path or a name in the file. For a component type the reader finds the element
  // first and then the component on it.
  Handle<Text> label;
  Handle<AudioSource> channel;
  Handle<Element> root;
  Text* presetLabel = nullptr;
  enum class Mode { Slow, Fast } mode = Mode::Slow;
};

class SettingsReaderTest : public EngineFixture {
 protected:
  // Registration and resources both have to be in place before a load, because ids are looked up
  // while the settings are read.
  SettingsReaderTest() {
    scene::RegisterComponentType<Showcase>("Showcase", [](Component& c, scene::SettingsReader& r) {
      auto& s = static_cast<Showcase&>(c);
      r.Read("flag", s.flag);
      r.Read("count", s.count);
      r.Read("volume", s.volume);
      r.Read("title", s.title);
      r.Read("ids", s.ids);
      r.Read("tint", s.tint);
      r.Read("point", s.point);
      r.Read("inlineText", s.inlineText);
      r.Read("namedText", s.namedText);
      r.Read("namedAgain", s.namedAgain);
      r.Read("resourceText", s.resourceText);
      r.Read("picture", s.picture);
      r.Read("cut", s.cut);
      r.ReadList("rules", s.rules, [](scene::SettingsReader& rr, Showcase::Rule& rule) {
        rr.Read("keyword", rule.keyword);
        rr.Read("music", rule.music);
      });
      r.ReadRef("label", s.label);
      r.ReadRef("channel", s.channel);
      r.ReadRef("root", s.root);
      // The pairs are the complete set of names the file may use for this setting.
      r.ReadEnum("mode", s.mode, {{"Slow", Showcase::Mode::Slow}, {"Fast", Showcase::Mode::Fast}});
    });
    ResourceLoader& loader = UseResources();
    // The 8 by 4 size matters: a picture given by its id alone becomes a sprite over the whole
    // texture, which the test recognises by the width 8.
    loader.AddTexture("Backgrounds/01_cafe_interior", Texture::Solid(8, 4, Color::White()));
    loader.AddAudioClip("Audio/rain", std::make_shared<AudioClip>());
    WriteResource("PrivacyPolicy.txt", "政策正文");
    WriteResource("Locked.txt", "读不到");
    // The file stays in place but cannot be opened, which gives the "cannot be read" message and
    // not "not found".
    std::filesystem::permissions(loader.resourcesRoot() / "Locked.txt", std::filesystem::perms::none);
  }
};

// A raw string, so the \n in "Story" reaches the JSON parser as an escape and becomes a line break
// there. "label" is given as a path and "channel" as a bare name, and both point to children that
// come later in the text.
constexpr const char* ShowcaseScene = R"({
  "name": "S",
  "textAssets": {"Story": "@1\n第一行"},
  "elements": [
    {"name": "Game", "components": [{"type": "Showcase", "settings": {
      "flag": true, "count": -3, "volume": 0.25, "title": "标题", "ids": ["a", "b"],
      "tint": [0.5, 0.25, 1], "point": [3, -4.5],
      "inlineText": {"text": "直接写的"}, "namedText": {"asset": "Story"}, "namedAgain": {"asset": "Story"},
      "resourceText": "PrivacyPolicy",
      "picture": "Backgrounds/01_cafe_interior",
      "cut": {"texture": "Backgrounds/01_cafe_interior", "rect": [0, 0, 4, 4], "pivot": [0.5, 0], "pixelsPerUnit": 50},
      "rules": [{"keyword": "cafe", "music": "Audio/rain"}, {"keyword": "rain", "music": null}],
      "label": "Game/Label", "channel": "Music", "root": "Game", "mode": "Fast"
    }}], "children": [
      {"name": "Label", "components": [{"type": "Text"}]},
      {"name": "Music", "components": [{"type": "AudioSource", "settings": {"loop": true, "volume": 0.55, "clip": "Audio/rain"}}]}
    ]}
  ]
})";

TEST_F(SettingsReaderTest, ReadsEveryKindOfSetting) {
  scene::LoadResult r = scene::LoadSceneText(engine, ShowcaseScene, "showcase.json");
  ASSERT_TRUE(r) << r.error;
  Element* game = r.scene->roots[0];
  auto* s = game->GetComponent<Showcase>();
  EXPECT_TRUE(s->flag);
  EXPECT_EQ(s->count, -3);
  EXPECT_EQ(s->volume, 0.25f);
  EXPECT_EQ(s->title, "标题");
  EXPECT_EQ(s->ids, (std::vector<std::string>{"a", "b"}));
  // The file gives three numbers, so alpha is filled in as 1.
  EXPECT_EQ(s->tint, (Color{0.5f, 0.25f, 1, 1}));
  EXPECT_EQ(s->point, (Vec2{3, -4.5f}));
  EXPECT_EQ(s->inlineText->text, "直接写的");
  EXPECT_EQ(s->namedText->text, "@1\n第一行");
  // Compares the pointers, not the texts: two settings naming the same entry must get the same
  // object.
  EXPECT_EQ(s->namedText, s->namedAgain);  // one asset, shared
  EXPECT_EQ(s->resourceText->text, "政策正文");
  ASSERT_NE(s->picture, nullptr);
  EXPECT_EQ(s->picture->rect.width, 8);
  ASSERT_NE(s->cut, nullptr);
  EXPECT_EQ(s->cut->rect, (RectF{0, 0, 4, 4}));
  EXPECT_EQ(s->cut->pivot, (Vec2{0.5f, 0}));
  EXPECT_EQ(s->cut->pixelsPerUnit, 50);
  ASSERT_EQ(s->rules.size(), 2u);
  EXPECT_EQ(s->rules[0].keyword, "cafe");
  EXPECT_NE(s->rules[0].music, nullptr);
  EXPECT_EQ(s->rules[1].music, nullptr);
  EXPECT_EQ(s->label.get(), game->children()[0]->GetComponent<Text>());
  EXPECT_EQ(s->channel.get(), game->children()[1]->GetComponent<AudioSource>());
  EXPECT_TRUE(s->channel->loop);
  // The AudioSource and the rule name the same id and must hold the same clip object.
  EXPECT_EQ(s->channel->clip, s->rules[0].music);
  EXPECT_EQ(s->root.get(), game);
  EXPECT_EQ(s->mode, Showcase::Mode::Fast);
}

// The component has no "settings" key at all, which is allowed and leaves the values from the
// class, with references empty.
TEST_F(SettingsReaderTest, AbsentSettingsKeepDefaults) {
  scene::LoadResult r = scene::LoadSceneText(
      engine, R"({"name": "S", "elements": [{"name": "G", "components": [{"type": "Showcase"}]}]})", "s.json");
  ASSERT_TRUE(r) << r.error;
  auto* s = r.scene->roots[0]->GetComponent<Showcase>();
  EXPECT_EQ(s->count, 7);
  EXPECT_EQ(s->title, "default");
  EXPECT_EQ(s->label, nullptr);
}

TEST_F(SettingsReaderTest, ResourceAndAssetErrors) {
  struct Case {
    const char* settings;
    const char* error;
  };
  // Each entry is a single "key": value piece that the loop wraps into a scene. 3000000000 is a
  // whole number but exceeds the 32-bit maximum 2147483647, so it gets its own message. "G" in the
  // last case does exist, and the error is that it carries no Text.
  const Case cases[] = {
      {R"("picture": "Backgrounds/99_none")",
       "/settings/picture: expected the id of a picture under the resources root, found \"Backgrounds/99_none\" (not found)"},
      {R"("picture": "../outside")",
       "/settings/picture: expected the id of a picture under the resources root, found \"../outside\" (not found)"},
      {R"("resourceText": "Missing")",
       "/settings/resourceText: expected the id of a text under the resources root, found \"Missing\" (not found)"},
      // There, but it cannot be read now (as after an I/O error at open); root reads it all the same
      {R"("resourceText": "Locked")",
       "/settings/resourceText: expected the id of a text under the resources root, found \"Locked\" (it cannot be read: "
       "Permission denied)"},
      {R"("namedText": {"asset": "Nope"})",
       "/settings/namedText/asset: expected the name of an entry of the scene's \"textAssets\", found \"Nope\""},
      {R"("inlineText": {"text": "a", "asset": "Story"})",
       "/settings/inlineText: expected exactly one of \"text\" and \"asset\""},
      {R"("cut": {"texture": "Backgrounds/01_cafe_interior", "rect": [0, 0, 4]})",
       "/settings/cut/rect: expected [x, y, width, height], found an array"},
      {R"("rules": [{"keyword": "x", "music": "Audio/none"}])",
       "/settings/rules/0/music: expected the id of an audio clip under the resources root, found \"Audio/none\" (not found)"},
      {R"("tint": "#12345")",
       "/settings/tint: expected a colour [r, g, b] or [r, g, b, a] of numbers from 0 to 1, or \"#RRGGBB[AA]\", found \"#12345\""},
      {R"("count": 3000000000)", "/settings/count: expected a whole number that fits 32 bits, found 3000000000"},
      {R"("label": "G")", "/settings/label: expected an element carrying Text, found \"G\" (that element has no Text)"},
  };
  for (const Case& c : cases) {
    // File permissions do not stop root, so the locked file would load and the case would fail
    // without any fault in the loader.
    if (::geteuid() == 0 && std::string(c.settings).find("Locked") != std::string::npos) continue;
    std::string text = std::string(R"({"name": "S", "textAssets": {"Story": "x"}, "elements": [{"name": "G", "components": [{"type": "Showcase", "settings": {)") +
                       c.settings + "}}]}]}";
    scene::LoadResult r = scene::LoadSceneText(engine, text, "f.json");
    EXPECT_EQ(r.scene, nullptr) << c.settings;
    // The component sits on a root element here, so the pointer has no "children" part.
    EXPECT_EQ(r.error, std::string("f.json: /elements/0/components/0") + c.error) << c.settings;
  }
}

TEST_F(SettingsReaderTest, FontsResolveThroughTheEngineServiceAndAreShared) {
  // Knows one family and answers with an empty string for others. "SimHei" therefore finds nothing
  // and the search moves on to the second family of the list, whose path the test expects.
  struct Resolver : FontResolver {
    std::string ResolveFamily(const std::string& f) override { return f == "Noto Sans CJK SC" ? "/fonts/noto.ttc" : ""; }
    std::string ResolveBuiltin(const std::string&) override { return "/fonts/sans.ttf"; }
  } resolver;
  engine.fonts = &resolver;
  scene::LoadResult r = scene::LoadSceneText(engine, R"({"name": "S", "elements": [
      {"name": "A", "components": [{"type": "Text", "settings": {"font": {"families": ["SimHei", "Noto Sans CJK SC"], "size": 24}}}]},
      {"name": "B", "components": [{"type": "Text", "settings": {"font": {"families": ["SimHei", "Noto Sans CJK SC"], "size": 24}}}]},
      {"name": "C", "components": [{"type": "Text", "settings": {"font": "Arial.ttf"}}]}
    ]})", "fonts.json");
  ASSERT_TRUE(r) << r.error;
  auto a = r.scene->roots[0]->GetComponent<Text>()->font;
  EXPECT_TRUE(a->resolved);
  EXPECT_EQ(a->resolvedPath, "/fonts/noto.ttc");
  // Elements A and B ask for the same families and size, so they must share one font object.
  EXPECT_EQ(a, r.scene->roots[1]->GetComponent<Text>()->font);
  EXPECT_EQ(r.scene->roots[2]->GetComponent<Text>()->font->resolvedPath, "/fonts/sans.ttf");
  // The resolver is a local object, so the engine's pointer to it is cleared before it goes out of
  // scope.
  engine.fonts = nullptr;
}

}  // namespace
}  // namespace tv::testing
