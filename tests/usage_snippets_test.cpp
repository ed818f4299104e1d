// The usage snippets of the headers, compiled and run. A header whose opening comment says
// "Usage (compiled in tests/usage_snippets_test.cpp):" shows lines that stand here as they
// are (UsageSnippetsCheck.HeadersShowWhatIsHere checks it), so a snippet cannot go stale.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <SDL2/SDL_hints.h>

#include "app/author/lint.hpp"
#include "app/author/placeholder_marks.hpp"
#include "app/author/story_analysis.hpp"
#include "app/play/play_options.hpp"
#include "app/run/element_path.hpp"
#include "app/run/play_script.hpp"
#include "app/run/snapshot.hpp"
#include "app/session/game_script.hpp"
#include "app/session/game_session.hpp"
#include "app/session/scene_check.hpp"
#include "app/session/story_place.hpp"
#include "engine/assets/audio_clip.hpp"
#include "engine/assets/clip_length.hpp"
#include "engine/assets/resource_path.hpp"
#include "engine/assets/sprite.hpp"
#include "engine/assets/text_asset.hpp"
#include "engine/assets/texture.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/audio/mixer.hpp"
#include "engine/backend/frame_driver.hpp"
#include "engine/backend/headless/headless_loop.hpp"
#include "engine/backend/headless/headless_mixer.hpp"
#include "engine/backend/sdl/audio/sound_decoder.hpp"
#include "engine/backend/sdl/window/device_profiles.hpp"
#include "engine/backend/sdl/window/viewport.hpp"
#include "engine/config.hpp"
#include "engine/core/component.hpp"
#include "engine/core/element.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/math.hpp"
#include "engine/core/not_copied.hpp"
#include "engine/platform/common/orientation_hint.hpp"
#include "engine/platform/desktop/speech_desktop.hpp"
#include "engine/platform/file_read.hpp"
#include "engine/platform/input.hpp"
#include "engine/platform/log.hpp"
#include "engine/platform/screen.hpp"
#include "engine/prefs/pref_store.hpp"
#include "engine/routine/routine.hpp"
#include "engine/scene_file/game_id.hpp"
#include "engine/scene_file/game_presentation.hpp"
#include "engine/scene_file/json_reader.hpp"
#include "engine/scene_file/scene_loader.hpp"
#include "engine/text/base64.hpp"
#include "engine/text/text_decode.hpp"
#include "engine/text/utf8.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/camera.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/canvas_group.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/focus_navigation.hpp"
#include "engine/ui/font.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/input_field.hpp"
#include "engine/ui/layout_group.hpp"
#include "engine/ui/mask.hpp"
#include "engine/ui/rect_layout.hpp"
#include "engine/ui/scroll_rect.hpp"
#include "engine/ui/text.hpp"
#include "game/ads/scripted_ad_sdk.hpp"
#include "game/game_components.hpp"
#include "game/records/history_pages.hpp"
#include "game/records/save_record.hpp"
#include "game/records/save_slots.hpp"
#include "game/records/seen_lines.hpp"
#include "game/shell/ui_table.hpp"
#include "game/stage/keyword_guess.hpp"
#include "game/story/ordered_map.hpp"
#include "game/story/script_parser.hpp"
#include "game/story/story_commands.hpp"
#include "game/story/story_component.hpp"
#include "game/story/story_defaults.hpp"
#include "game/story/story_model.hpp"
#include "game/story/story_settings.hpp"
#include "game/story/story_variables.hpp"
#include "game/ui/safe_area_fitter.hpp"
#include "support/headless_fixture.hpp"

namespace {

using namespace tovalen;

// What a snippet's error path says: kept, and returned
std::string failure;
// Assigning to the shared string and returning the result lets a snippet report and leave in one
// expression, as in return Fail(...). The text stays until the next call, so a test that reads
// failure has to do so after its own call and before another.
std::string Fail(const std::string& message) { return failure = message; }

// The variable must be set in the environment of the test run: getenv gives null for a missing
// one, and a path must not be built from a null pointer.
std::filesystem::path SourceDir() { return std::getenv("TOVALEN_SOURCE_DIR"); }

// Snippets name the demo's files from the source folder
struct InSourceFolder {
  // A member initialiser runs before the constructor's body, so this holds the folder that was
  // current before the switch.
  std::filesystem::path before = std::filesystem::current_path();
  InSourceFolder() { std::filesystem::current_path(SourceDir()); }
  // The working folder belongs to the whole process. Restoring it in the destructor also covers a
  // test that leaves early through an ASSERT, so that later tests do not start in the source
  // folder.
  ~InSourceFolder() { std::filesystem::current_path(before); }
};

// A file of the demo game into a loader's resources root
void CopyDemoResource(const tv::ResourceLoader& loader, const std::string& file) {
  // copy_file does not create folders, so the parent has to exist first; create_directories is
  // content when it is already there.
  std::filesystem::create_directories((loader.resourcesRoot() / file).parent_path());
  // Without copy options an existing target is an error and throws, so each file can be copied
  // once into a given resources root.
  std::filesystem::copy_file(SourceDir() / "content/resources" / file, loader.resourcesRoot() / file);
}

// gtest builds a new fixture object for each TEST_F, so a scene, element or log entry made by one
// snippet is not seen by the next. The snippets that build their own engine use plain TEST
// instead.
class UsageSnippets : public tv::testing::EngineFixture {
 protected:
  // The base class is constructed before this initialiser runs, so its engine is ready to create
  // the scene.
  tv::Scene* scene = engine.CreateScene("Main");
};

// engine/text/utf8.hpp
TEST_F(UsageSnippets, Utf8) {
  std::string s = "𝄞名字";
  // Counts UTF-16 units, not bytes: each of the three characters takes one unit, while the same
  // text is seven bytes of UTF-8.
  int n = tv::text::Utf16Length("你好a");            // 3
  // The clef lies outside the basic plane and takes two units, the other two characters one each:
  // four in all. A limit of 5 therefore returns the whole string.
  std::string p = tv::text::Utf16Prefix(s, 5);        // never splits a surrogate pair
  // U+3000 is the ideographic space, which a trim of ASCII blanks would leave in place; here it
  // goes together with the ordinary spaces around the name.
  std::string t = tv::text::TrimUnicode("\u3000 名字 ");
  EXPECT_EQ(n, 3);
  EXPECT_EQ(p, s);
  EXPECT_EQ(t, "名字");
}

// engine/text/base64.hpp
TEST_F(UsageSnippets, Base64) {
  // The length is given because the third byte is zero: built from the literal alone, the string
  // would end after two bytes and the round trip would not cover binary data.
  std::string bytes("\xff\xd8\x00jpeg", 7);
  std::string text = tv::text::Base64Encode(bytes);
  std::optional<std::string> back = tv::text::Base64Decode(text);   // nullopt: not base64
  EXPECT_EQ(back, bytes);
  // The text has a space, which is outside the base64 alphabet, and its ten characters are no
  // multiple of four. The refusal is an empty optional, which a caller can tell from decoded data
  // of length zero.
  EXPECT_FALSE(tv::text::Base64Decode("not base64"));
}

// engine/text/text_decode.hpp
TEST_F(UsageSnippets, TextDecode) {
  // After the two bytes of the mark each pair is low byte first: 60 4F is U+4F60 and 7D 59 is
  // U+597D. The mark itself does not reach the decoded text.
  std::string bytes("\xff\xfe\x60\x4f\x7d\x59", 6);  // UTF-16 LE with its mark: 你好
  tv::text::Encoding encoding;
  std::string text = tv::text::DecodeTextFile(bytes, &encoding);
  EXPECT_EQ(encoding, tv::text::Encoding::Utf16LE);
  EXPECT_EQ(text, "你好");
}

// engine/core/math.hpp
TEST_F(UsageSnippets, Math) {
  tv::Vec2 p{10, 20};
  tv::RectF r{0, 0, 100, 50};      // x, y from the bottom-left, y up
  // The point passes on both axes: 10 lies between 0 and 100, and 20 between 0 and 50.
  bool in = r.Contains(p);
  EXPECT_TRUE(in);
}

// engine/core/engine.hpp
TEST(UsageSnippetsEngine, Engine) {
  tv::Engine engine;
  tv::Scene* scene = engine.CreateScene("Main");
  tv::Element* root = engine.CreateElement("Canvas", nullptr, scene);
  engine.Step(tv::config::FrameStep);   // one frame
  EXPECT_EQ(root->scene(), scene);
  EXPECT_EQ(engine.clock.frameCount(), 1);
}

// engine/core/element.hpp
TEST_F(UsageSnippets, Element) {
  tv::Element* canvasElement = engine.CreateElement("Canvas", nullptr, scene);
  tv::Element* box = engine.CreateElement("Box", canvasElement);
  auto* img = box->AddComponent<tv::Image>();
  // Switching an element off leaves its components attached: the image is still found below, while
  // the element no longer counts as active in the hierarchy.
  box->SetActive(false);
  EXPECT_EQ(box->GetComponent<tv::Image>(), img);
  EXPECT_FALSE(box->activeInHierarchy());
}

// engine/core/component.hpp
class Spinner : public tv::Component {
 public:
  float angle = 0;
  // The copy constructor of the concrete class carries every field over, so a duplicate continues
  // from the same angle. A subclass that inherited this without overriding it would be cloned as a
  // plain Spinner.
  std::unique_ptr<Component> Clone() const override { return std::make_unique<Spinner>(*this); }
  // Scaling by the frame's time makes this 90 degrees per second whatever the frame length.
  void Update() override { angle += engine().clock.deltaTime() * 90; }
};

TEST_F(UsageSnippets, Component) {
  tv::Element* element = engine.CreateElement("Wheel", nullptr, scene);
  element->AddComponent<Spinner>();
  // Six frames turn the wheel by 9 degrees, which at 90 per second is 0.1 s, or 1/60 s a frame.
  // The tolerance below absorbs the rounding of the float sum.
  Step(6);
  EXPECT_NEAR(element->GetComponent<Spinner>()->angle, 9, 0.01);
  // No frame runs between the duplication and the check, so the 9 degrees on the copy come from
  // Clone and not from its own Update.
  tv::Element* copy = engine.Duplicate(*element);
  EXPECT_NEAR(copy->GetComponent<Spinner>()->angle, 9, 0.01);
}

// engine/core/handle.hpp
TEST_F(UsageSnippets, Handle) {
  tv::Element* element = engine.CreateElement("Label", nullptr, scene);
  element->AddComponent<tv::Text>();
  tv::Handle<tv::Text> label = element->GetComponent<tv::Text>();
  if (label) label->text = "...";      // does nothing once the element is destroyed
  tv::Text* raw = label;                // a raw pointer lives no longer than one call
  EXPECT_EQ(raw->text, "...");
  // Destruction takes effect at the end of the frame, hence the Step before the handle is tested.
  // The raw pointer must not be touched after that, since unlike the handle it does not turn null.
  engine.Destroy(element);
  Step();
  EXPECT_FALSE(label);
}

// engine/core/not_copied.hpp
struct Dragged {
  struct Drag { bool active = false; tv::Vec2 start; };
  // Suits state that belongs to one object, such as a gesture in progress: a copy of the
  // surrounding struct starts with a default Drag instead of taking this one over.
  tv::NotCopied<Drag> drag_;          // drag_.active: it is a Drag
  // A callback often captures the object it was made for, so a copied one would act on the
  // original; wrapped, it is empty in the copy.
  tv::NotCopied<std::function<void()>> onDone;
  int setting = 0;
};

TEST_F(UsageSnippets, NotCopied) {
  Dragged a;
  a.drag_.active = true;
  a.onDone = [] {};
  a.setting = 4;
  // The implicit copy constructor goes member by member. The two wrapped members start afresh, so
  // the drag is inactive and the function empty, and the plain int arrives as 4. No hand-written
  // copy constructor is needed.
  Dragged b = a;
  EXPECT_FALSE(b.drag_.active);
  EXPECT_FALSE(b.onDone);
  EXPECT_EQ(b.setting, 4);
}

// engine/platform/log.hpp
TEST_F(UsageSnippets, Log) {
  int warnings = 0;
  engine.log.Info("story: loaded 12 nodes");
  engine.log.Warning("prefs: store was corrupt, started a fresh one");
  // The comparison yields a bool that is added as 0 or 1, so the Info entry adds nothing. The
  // total of 1 also requires that the fixture's own set-up logged no warning.
  for (const tv::LogEntry& e : engine.log.entries()) warnings += e.level == tv::LogLevel::Warning;
  EXPECT_EQ(warnings, 1);
}

// engine/platform/file_read.hpp
TEST_F(UsageSnippets, FileRead) {
  std::string path = "/nonexistent/a.txt";
  std::string bytes, error;
  // ReadWholeFile supplies the reason alone, so the caller puts the path in front. The result of
  // Fail is dropped here because the test reads the stored message instead.
  if (!tv::ReadWholeFile(path, &bytes, &error)) Fail(path + ": cannot read (" + error + ")");
  EXPECT_EQ(failure, "/nonexistent/a.txt: cannot read (No such file or directory)");
}

// engine/routine/routine.hpp
class Blinker : public tv::Component {
 public:
  tv::RoutineHandle handle;
  // The image pointer lives in the coroutine frame across the waits, so the image has to exist for
  // as long as the routine can be resumed.
  tv::Routine Blink(tv::Image* img) {
    // Each pass flips the alpha between 1 and 0 and then gives control back for half a second. The
    // loop has no exit of its own: it ends when its frame is destroyed. Without the wait it would
    // not return.
    for (;;) { img->color.a = 1 - img->color.a; co_await tv::WaitForSeconds{0.5f}; }
  }
  void Start() override {
    auto* img = element()->GetComponent<tv::Image>();
    // Since the first pass runs inside this call, the alpha is already 0 when Start returns. The
    // handle is kept because Stop needs it to name the routine.
    handle = StartRoutine(Blink(img));   // first pass runs now, up to the first wait
  }
  void Stop() {
    StopRoutine(handle);                 // destroys the coroutine frame
  }
};

TEST_F(UsageSnippets, Routine) {
  tv::Element* element = engine.CreateElement("Lamp", nullptr, scene);
  auto* img = element->AddComponent<tv::Image>();
  auto* blinker = element->AddComponent<Blinker>();
  // This frame runs Start and with it the first pass, which takes the alpha from 1 to 0.
  Step();
  EXPECT_EQ(img->color.a, 0);
  // Thirty frames of 1/60 s make up the half second of the wait, so the second pass has run and
  // the alpha is 1 again.
  Step(30);
  EXPECT_EQ(img->color.a, 1);
  blinker->Stop();
  Step(60);
  EXPECT_EQ(img->color.a, 1);
}

// engine/assets/resource_path.hpp
TEST_F(UsageSnippets, ResourcePath) {
  tv::ResourceLoader& loader = UseResources();
  WriteResource("Audio/rain.ogg", "x");
  std::filesystem::path root = loader.resourcesRoot();
  // The id carries no extension, so the candidates are listed here; the file written above matches
  // the first one.
  const std::string_view exts[] = {".ogg", ".wav"};
  std::vector<std::filesystem::path> opened;
  auto Open = [&](const std::filesystem::path& file) { opened.push_back(file); };
  // The result is an optional path, empty when nothing matches, so a file is opened only inside
  // this condition.
  if (auto file = tv::ResolveConfined(root, "Audio/rain", exts)) Open(*file);
  tv::IsConfinedId("../etc/passwd");   // false
  EXPECT_EQ(opened.size(), 1u);
  EXPECT_FALSE(tv::IsConfinedId("../etc/passwd"));
}

// engine/assets/texture.hpp
TEST_F(UsageSnippets, Texture) {
  std::shared_ptr<tv::Texture> t = tv::Texture::Solid(4, 4, tv::Color::White());
  tv::Color c = t->GetPixel(0, 0);
  // Copied before the write, since the counter lives in the texture and changes with it. The check
  // asks just for a different value, so nothing depends on the size of the step.
  std::uint64_t before = t->version;
  t->SetPixel(1, 1, tv::Color::Black());   // bumps version
  EXPECT_EQ(c.r, 1);
  EXPECT_NE(t->version, before);
}

// engine/scene_file/json_reader.hpp
std::string ReadScene(const std::string& file, const std::string& text) {
  // Success is the empty string; a failure is the file name followed by the reader's own text,
  // which already says where in the document the problem is.
  tv::JsonRead r = tv::ReadJson(text);
  if (!r.ok()) return Fail(file + ": " + r.error);
  return "";
}

TEST_F(UsageSnippets, JsonReader) {
  EXPECT_EQ(ReadScene("a.json", "{\"k\": 1}"), "");
  // A key given twice is an error here, not a silent choice of one of the two values, and the
  // message names both the place and the key.
  EXPECT_EQ(ReadScene("a.json", "{\"k\": 1, \"k\": 2}"), "a.json: (top level): the key \"k\" is given twice");
}

// engine/scene_file/game_id.hpp
std::string ReadId(const std::string& file, const nlohmann::json& sceneJson) {
  // The id and the failure message come back through the same string, so the result alone does not
  // tell them apart; the tests below know which one to expect.
  tv::scene::GameIdResult id = tv::scene::ReadGameId(sceneJson);
  if (!id.error.empty()) return Fail(file + ": /gameId: " + id.error);
  return id.id;
}

TEST_F(UsageSnippets, GameId) {
  EXPECT_EQ(ReadId("a.json", {{"gameId", "spring-letters"}}), "spring-letters");
  // An id with a path step in it is refused. The check looks for the prefix and leaves the wording
  // of the reason free.
  EXPECT_NE(ReadId("a.json", {{"gameId", "../x"}}).find("a.json: /gameId: "), std::string::npos);
}

// engine/ui/rect_layout.hpp
TEST_F(UsageSnippets, RectLayout) {
  tv::Element* root = engine.CreateElement("Canvas", nullptr, scene);
  root->AddComponent<tv::Canvas>();
  tv::Element* el = engine.CreateElement("Panel", root);
  el->rect.anchorMin = {0, 0};
  // Anchors are fractions of the parent: from 0 to 0.5 across is the left half, 960 of 1920 units,
  // and from 0 to 1 is the full height.
  el->rect.anchorMax = {0.5f, 1};
  tv::RectF parentRect{0, 0, 1920, 1080};
  // This form takes the parent as an argument and needs no scene tree. The next one walks the real
  // parents and arrives at the same 960, because the fixture's canvas is 1920 units wide.
  tv::RectF r = tv::ComputeRect(el->rect, parentRect);  // pure, canvas units
  tv::RectF w = tv::WorldRect(*el);    // canvas units, through the parent chain
  tv::RectF s = tv::ScreenRect(*el);   // pixels, bottom-left origin, y up
  EXPECT_EQ(r.width, 960);
  EXPECT_EQ(w.width, 960);
  EXPECT_EQ(s.width, engine.screen.width / 2);
}

// engine/ui/canvas.hpp
TEST_F(UsageSnippets, Canvas) {
  tv::Element* root = engine.CreateElement("Canvas", nullptr, scene);
  auto* canvas = root->AddComponent<tv::Canvas>();
  tv::RectF r = canvas->CanvasRect();    // {0, 0, width, height} in canvas units
  EXPECT_EQ(r.x, 0);
  EXPECT_GT(r.width, 0);
}

// engine/ui/canvas_group.hpp
TEST_F(UsageSnippets, CanvasGroup) {
  tv::Element* root = engine.CreateElement("Menu", nullptr, scene);
  auto* group = root->AddComponent<tv::CanvasGroup>();
  group->alpha = 0.5f;                 // the whole subtree drawn half transparent
  group->drawWhileInactive = true;     // a closed screen still drawn while it fades out
  EXPECT_EQ(root->GetComponent<tv::CanvasGroup>()->alpha, 0.5f);
}

// engine/ui/button.hpp
class Game : public tv::Component {
 public:
  int started = 0;
  void StartNewGame() { ++started; }
  void Bind(tv::Element* el) {
    auto* b = el->AddComponent<tv::Button>();
    // Clearing first means that binding the same button twice still leaves one listener, so a
    // click starts one game and not two.
    b->onClick.RemoveAllListeners();          // drops code-attached listeners only
    // The owner is passed in and handed back as the argument, so the lambda captures nothing and
    // holds no pointer of its own to the component.
    b->onClick.AddListener(*this, [](Game& game) { game.StartNewGame(); });
  }
};

TEST_F(UsageSnippets, Button) {
  auto* game = engine.CreateElement("Game", nullptr, scene)->AddComponent<Game>();
  tv::Element* el = engine.CreateElement("NewGame", nullptr, scene);
  game->Bind(el);
  // Click calls the listeners before it returns: the count is checked with no frame in between.
  el->GetComponent<tv::Button>()->Click();
  EXPECT_EQ(game->started, 1);
}

// engine/ui/focus_navigation.hpp
TEST_F(UsageSnippets, FocusNavigation) {
  tv::Element* panelRoot = engine.CreateElement("Canvas", nullptr, scene);
  panelRoot->AddComponent<tv::Canvas>();
  int clicks = 0;
  // With y pointing up, the first choice at 300 is above the second at 100, so a move down from
  // the first leads to the second.
  for (float y : {300.0f, 100.0f}) {
    tv::Element* el = engine.CreateElement("Choice", panelRoot);
    el->rect.offsetMin = {-50, y};
    el->rect.offsetMax = {50, y + 40};
    // Each button gets a Game component of its own as the listener's owner. The counter is
    // captured by reference, which holds because the click happens inside this test.
    el->AddComponent<tv::Button>()->onClick.AddListener(*el->AddComponent<Game>(), [&](Game&) { ++clicks; });
  }
  tv::Button* current = panelRoot->children()[0]->GetComponent<tv::Button>();
  std::vector<tv::Button*> buttons = tv::FocusableButtons(*panelRoot);
  // The result may be null, so it is tested before use. Starting from the upper button, Down gives
  // the second entry of the list.
  tv::Button* next = tv::MoveFocus(buttons, current, tv::FocusMove::Down);
  if (next) next->Click();   // Return
  EXPECT_EQ(next, buttons[1]);
  EXPECT_EQ(clicks, 1);
}

// engine/backend/frame_driver.hpp
TEST(UsageSnippetsEngine, FrameDriver) {
  tv::Engine engine;
  tv::KeyCode key = tv::Key::Space;
  double dt = tv::config::FrameStep;
  tv::FrameDriver frames(engine);
  frames.Open();                                 // 1. the frame's input starts
  frames.feed().KeyDown(engine.input, key);      // 2. the frame's events, as they come
  frames.Close(dt);                              // 3. touches published, one tick, sound
  // Read after Close but before another Open starts new input, so the press still counts as this
  // frame's.
  EXPECT_TRUE(engine.input.GetKeyDown(key));
}

// engine/backend/headless/headless_loop.hpp
TEST(UsageSnippetsEngine, HeadlessLoop) {
  tv::Engine engine;
  tv::HeadlessLoop loop(engine);                        // opens the first frame
  // The constructor has already opened a frame, so events can be fed straight away. Frame closes
  // it and opens the next, which means events fed after that call belong to the following frame.
  loop.feed().KeyDown(engine.input, tv::Key::Space);    // the frame's events
  loop.Frame();                                         // Close (touches, Step, mixer), Open
  EXPECT_EQ(engine.clock.frameCount(), 1);
}

// engine/backend/sdl/window/device_profiles.hpp
TEST(UsageSnippetsEngine, DeviceProfiles) {
  const tv::DeviceProfile* p = tv::FindDeviceProfile("phone-notch");
  // The lookup answers an unknown name with null, and the list of known names goes into the
  // message so that a mistyped one can be corrected.
  if (!p) std::cerr << "unknown device; known: " << tv::DeviceProfileNames() << "\n";
  ASSERT_NE(p, nullptr);
  EXPECT_FALSE(tv::FindDeviceProfile("pager"));
}

// engine/backend/sdl/window/viewport.hpp
TEST(UsageSnippetsEngine, Viewport) {
  float mouseX = 640, mouseY = 360;
  // The 2400 pixel wide screen is shown across the window's 1280, a scale of about 0.533. The
  // window's centre (640, 360) thus maps to the screen's centre (1200, 540), and the output
  // rectangle is 1280 wide.
  tv::Viewport vp = tv::Viewport::Fit({2400, 1080}, {1280, 720}, {1280, 720});
  tv::Vec2 p = vp.WindowToScreen(mouseX, mouseY);   // pixels from the bottom-left
  SDL_Rect dest = vp.OutputRect();                  // where the image is copied
  EXPECT_NEAR(p.x, 1200, 1);
  EXPECT_NEAR(p.y, 540, 1);
  EXPECT_EQ(dest.w, 1280);
}

// engine/core/rect_transform.hpp
TEST_F(UsageSnippets, RectTransform) {
  tv::Element* el = engine.CreateElement("Panel", nullptr, scene);
  el->rect.anchorMin = {0, 0}; el->rect.anchorMax = {1, 1};   // stretch
  el->rect.offsetMin = {10, 10}; el->rect.offsetMax = {-10, -10};
  // The size delta is the upper offset minus the lower one, -10 - 10 = -20: with stretched anchors
  // it is the difference from the parent's size, so the panel is 20 units narrower than its
  // parent.
  tv::Vec2 size = el->rect.SizeDelta();
  EXPECT_EQ(size.x, -20);
}

// engine/platform/clock.hpp
TEST_F(UsageSnippets, Clock) {
  Step(2);
  float dt = engine.clock.deltaTime();
  // Has to be read before the switch to the wall clock below. Until then real time advances by the
  // frame step alone, which is why exactly two steps can be expected.
  double now = engine.clock.realTimeSinceStartup();
  engine.clock.FollowMonotonicClock();   // a window: real time is the wall clock
  EXPECT_FLOAT_EQ(dt, static_cast<float>(tv::config::FrameStep));
  EXPECT_DOUBLE_EQ(now, 2 * tv::config::FrameStep);
}

// engine/platform/input.hpp
TEST_F(UsageSnippets, Input) {
  bool menuClosed = false;
  auto CloseMenu = [&] { menuClosed = true; };
  std::vector<tv::Vec2> touched;
  // The callback runs while the frame is open, so the key and the finger belong to the frame that
  // is then stepped. The touch can be read afterwards because closing the frame publishes it.
  StepFrame([&](tv::Input&) {
    frames.feed().KeyDown(engine.input, tv::Key::Escape);
    frames.feed().FingerDown(1, {5, 6});
  });
  if (engine.input.GetKeyDown(tv::Key::Escape)) CloseMenu();
  for (int i = 0; i < engine.input.touchCount(); ++i) { const tv::Touch& t = engine.input.GetTouch(i); touched.push_back(t.position); }
  EXPECT_TRUE(menuClosed);
  EXPECT_EQ(touched.size(), 1u);
}

// engine/backend/headless/headless_mixer.hpp
TEST(UsageSnippetsEngine, HeadlessMixer) {
  tv::Engine engine;
  tv::Element* element = engine.CreateElement("Sound", nullptr, engine.CreateScene("Main"));
  auto* source = element->AddComponent<tv::AudioSource>();
  auto clip = std::make_shared<tv::AudioClip>("Audio/click");
  // Declared after the engine, so it is destroyed before it; the pointer has to be cleared at the
  // end of the test for that reason.
  tv::HeadlessMixer mixer;  engine.mixer = &mixer;
  source->PlayOneShot(clip, 0.65f);
  std::string played = mixer.oneShots().back().clipPath;      // "Audio/click"
  EXPECT_EQ(played, "Audio/click");
  engine.mixer = nullptr;  // the mixer goes before the engine
}

// game/records/save_record.hpp
TEST(UsageSnippetsGame, SaveRecord) {
  VNSave s{"chapter_01", 3, "zu", "cafe", "daily_loop", ""};
  std::string stored = WriteSaveRecord(s);   // {"nodeId":"chapter_01","lineIndex":3,...}
  VNSave back = ReadSaveRecord(stored);      // == s
  EXPECT_EQ(back, s);
  // Checks the stored text as well as the round trip: the order of the first two keys and the
  // unquoted number are part of the format.
  EXPECT_TRUE(stored.starts_with("{\"nodeId\":\"chapter_01\",\"lineIndex\":3,"));
}

// game/records/save_slots.hpp
TEST(UsageSnippetsGame, SaveSlots) {
  SaveSlotKey(7);                 // "TovalenRovuvuDE_Save_7"
  // Rounds up: 45 slots at 10 a page are four full pages and one with the remaining five.
  SavePageCount(45, 10);          // 5
  EmptySlotLabel(7);              // "07   空存档"
  EXPECT_EQ(SaveSlotKey(7), "TovalenRovuvuDE_Save_7");
  EXPECT_EQ(SavePageCount(45, 10), 5);
  EXPECT_EQ(EmptySlotLabel(7), "07   空存档");
}

// game/records/history_pages.hpp
TEST(UsageSnippetsGame, HistoryPages) {
  std::vector<std::string> history = {"林：早", "旁白：雨停了"};
  // An empty speaker stands for narration, and the entry gets the narrator's label in front of the
  // full-width colon.
  std::string e = HistoryEntry("", "晚上八点");          // "旁白：晚上八点"
  // Both entries go on one page with these arguments, so the result is a single string with a
  // blank line between them.
  auto pages = BuildHistoryPageTexts(history, 8, 1000);  // entries joined by "\n\n"
  EXPECT_EQ(e, "旁白：晚上八点");
  EXPECT_EQ(pages, std::vector<std::string>{"林：早\n\n旁白：雨停了"});
}

// game/stage/keyword_guess.hpp
TEST(UsageSnippetsGame, KeywordGuess) {
  IsDefaultBackgroundGuess("雨夜街口");  // false: the street and night groups
  IsDefaultBackgroundGuess("none");      // true: the default cafe interior
  EXPECT_FALSE(IsDefaultBackgroundGuess("雨夜街口"));
  EXPECT_TRUE(IsDefaultBackgroundGuess("none"));
}

// game/story/ordered_map.hpp
TEST(UsageSnippetsGame, OrderedMap) {
  std::vector<std::string> keys;
  auto Use = [&](const std::string& key, const VNNode&) { keys.push_back(key); };
  tovalen::OrderedMap<VNNode> nodes;
  // The reference is bound to show what Set returns; it is not read after the later calls.
  VNNode& n = nodes.Set("a", VNNode{});     // a later Set("a", ...) keeps n's place
  nodes.Set("b", VNNode{});
  // Setting an existing key replaces its value in place. Were it appended or moved, the loop below
  // would not give a, b.
  nodes.Set("a", VNNode{});
  for (const auto& entry : nodes) Use(entry.key, entry.value());
  EXPECT_EQ(keys, (std::vector<std::string>{"a", "b"}));
  (void)n;
}

// game/story/script_parser.hpp
TEST(UsageSnippetsGame, ScriptParser) {
  std::string text = "#NODE a\n你好\n#NODE b\n再见\n";
  std::vector<std::string> ids;
  NodeMap nodes;                       // cleared by the caller
  ParseScript(text, nodes);
  for (const auto& e : nodes) ids.push_back(e.key);   // in the order the script defined them
  EXPECT_EQ(ids, (std::vector<std::string>{"a", "b"}));
}

// game/story/story_model.hpp
TEST(UsageSnippetsGame, StoryModel) {
  NodeMap nodes;
  // The full-width colon splits the line: what stands before it becomes the speaker, what follows
  // becomes the text.
  ParseScript("#NODE a\n林：你好", nodes);
  // Find returns a pointer, used unchecked because the node was parsed just above. The line is
  // copied, so it does not depend on the map afterwards.
  VNLine l = nodes.Find("a")->lines[0];   // speakerName "林", text "你好"
  EXPECT_EQ(l.speakerName, "林");
  EXPECT_EQ(l.text, "你好");
}

// game/story/story_variables.hpp
TEST(UsageSnippetsGame, StoryVariables) {
  StoryVariables vars;
  // The variable does not exist yet and counts as 0, so adding 2 makes it 2.
  ApplySet(*ParseSet("好感度 += 2").set, vars);        // 好感度 = 2
  // The bound is inclusive, so a value of 2 passes. The name secret was not set anywhere and
  // counts as false, which makes its negation true.
  ParsedCondition c = ParseCondition("好感度 >= 2 and not secret");
  // The parsed condition is optional, so it is tested before it is dereferenced; text that does
  // not parse then simply does not hold.
  bool go = c.condition && c.condition->Holds(vars);     // true
  InterpolateVariables("好感度：{好感度}", vars);         // "好感度：2"
  EXPECT_TRUE(go);
  EXPECT_EQ(InterpolateVariables("好感度：{好感度}", vars), "好感度：2");
}

// game/story/story_commands.hpp
TEST(UsageSnippetsGame, StoryCommands) {
  VNNode node;
  VNLine pending;
  bool hasPending = false;
  ScriptDefinitions definitions;
  std::vector<OpenIfBlock> blocks;
  // The target refers to the five locals above, so a command writes straight into them. That is
  // how pending gets its music id below, and why the locals must outlive the target.
  CommandTarget target{node, pending, hasPending, definitions, blocks};
  // The word @BG is also a prefix of this line, yet the match has to be the longer command; the
  // keyword checked below proves it.
  const StoryCommand* c = MatchStoryCommand("@BGM rain");   // the @BGM row
  // Argument removes the command word and leaves rain. The row's apply stores that in the pending
  // line and returns which command it was.
  CommandKeyword k = c->apply(c->Argument("@BGM rain"), target);   // a CommandTarget
  std::string list = StoryCommandWords();                   // "@BG @BGM @AMB ..."
  EXPECT_EQ(k, CommandKeyword::Bgm);
  EXPECT_EQ(pending.bgmId, "rain");
  EXPECT_NE(list.find("@BGM"), std::string::npos);
}

// app/play/play_options.hpp
int Play(const tovalen::app::Args& args) {
  using namespace tovalen::app;
  PlayRequest request;
  // A value means the program should stop with that status; an empty optional means the request is
  // filled in and play can go on.
  if (std::optional<int> status = ReadPlayOptions(args, &request, stdout, stderr)) return *status;
  // Two different results, so that the test can see from outside whether the option reached the
  // request.
  return request.sdl.mute ? 10 : 11;
}

TEST(UsageSnippetsApp, PlayOptions) { EXPECT_EQ(Play({"--mute"}), 10); }

// app/run/play_script.hpp
int ReadPlay(const std::string& text, std::vector<std::string>& names) {
  tovalen::app::PlayScript script;
  std::string error;
  // The names are collected after the whole text has parsed, so a script that fails adds nothing
  // to the list.
  if (!tovalen::app::ParsePlayScript(text, "demo.play", &script, &error)) return 2;
  for (const auto& cmd : script.commands) names.push_back(cmd.name);
  return 0;
}

TEST(UsageSnippetsApp, PlayScript) {
  std::vector<std::string> names;
  EXPECT_EQ(ReadPlay("start\nframes 2\n", names), 0);
  EXPECT_EQ(names, (std::vector<std::string>{"start", "frames"}));
  // There is no command called fly, so parsing fails and the status is 2.
  EXPECT_EQ(ReadPlay("fly away\n", names), 2);
}

// app/author/story_analysis.hpp
TEST(UsageSnippetsApp, StoryAnalysis) {
  using namespace tovalen::app;
  std::filesystem::path dir = std::filesystem::temp_directory_path() / "tovalen_usage_snippets";
  std::filesystem::create_directories(dir);
  // The stream is a temporary that is destroyed at the end of this statement. The file is
  // therefore flushed and closed before it is read back below.
  std::ofstream(dir / "story.txt") << "#NODE prologue | 序章 | NEXT river\n你好\n#NODE river\n河\n";
  std::filesystem::path before = std::filesystem::current_path();
  // Lets the snippet name the script without a folder, as it would be typed next to the file.
  std::filesystem::current_path(dir);
  std::vector<std::string> targets;
  std::string id = "river";
  int endings = 0;
  std::string error;
  auto text = ReadScriptFile("story.txt", &error);          // as the game reads it
  StoryAnalysis a = AnalyzeScript(*text, "prologue");
  // The story has one edge, from the NEXT of prologue to river.
  for (const StoryEdge& e : a.edges) targets.push_back(e.to);   // NEXT and choices
  // The node river has neither a NEXT nor choices, so it is in the set of ends.
  if (a.ends.contains(id)) ++endings;                       // the story ends after it
  // Back to the old folder before the temporary one is deleted, so that the process is not left in
  // a folder that no longer exists.
  std::filesystem::current_path(before);
  std::filesystem::remove_all(dir);
  EXPECT_EQ(targets, std::vector<std::string>{"river"});
  EXPECT_EQ(endings, 1);
}

// app/author/lint.hpp
TEST(UsageSnippetsApp, Lint) {
  using namespace tovalen::app;
  std::string text = "#NODE prologue | 序章 | NEXT nowhere\n你好\n";
  StoryAnalysis a = AnalyzeScript(text);
  // The NEXT leads to a node the script does not define. This is a warning, so the exit status is
  // 1.
  std::vector<LintFinding> findings = LintScript(a, "story.txt");
  int status = LintExitStatus(findings);       // 0 clean, 1 warnings
  EXPECT_EQ(status, 1);
}

// app/author/placeholder_marks.hpp
TEST(UsageSnippetsApp, PlaceholderMarks) {
  using namespace tovalen::app;
  std::string policyText = "联系：\n【待设置 公司名称】\n";
  std::vector<std::size_t> lines;
  auto Report = [&](std::size_t line, const std::string&) { lines.push_back(line); };
  for (const PlaceholderMark& m : FindPlaceholderMarks(policyText)) Report(m.line, m.text);
  EXPECT_EQ(lines, std::vector<std::size_t>{2});
}

// engine/audio/audio_source.hpp
TEST_F(UsageSnippets, AudioSource) {
  tv::ResourceLoader& loader = UseResources();
  CopyDemoResource(loader, "Audio/main_loop.ogg");
  tv::Element* element = engine.CreateElement("Music", nullptr, scene);
  auto* music = element->AddComponent<tv::AudioSource>();
  music->clip = loader.LoadAudioClip("Audio/main_loop");
  music->loop = true; music->volume = 0.55f; music->Play();
  EXPECT_TRUE(music->isPlaying());
}

// engine/audio/mixer.hpp
TEST(UsageSnippetsEngine, Mixer) {
  // Declared before the engine, so it outlives it, and the engine's pointer needs no clearing at
  // the end.
  tv::HeadlessMixer mixer;
  tv::Engine engine;
  auto* source = engine.CreateElement("Music", nullptr, engine.CreateScene("Main"))->AddComponent<tv::AudioSource>();
  source->clip = std::make_shared<tv::AudioClip>("Audio/rain");
  engine.mixer = &mixer;        // optional: with no mixer nothing sounds
  source->Play();               // -> mixer.SourcePlay(*source)
  EXPECT_TRUE(mixer.state(*source)->playing);
}

// engine/ui/camera.hpp
TEST_F(UsageSnippets, Camera) {
  auto* cam = engine.CreateElement("Main Camera", nullptr, scene)->AddComponent<tv::Camera>();
  cam->isMainCamera = true; cam->backgroundColor = tv::Color::Black();
  EXPECT_TRUE(cam->isMainCamera);
}

// engine/ui/event_system.hpp
TEST_F(UsageSnippets, EventSystem) {
  tv::Element* root = engine.CreateElement("Canvas", nullptr, scene);
  root->AddComponent<tv::Canvas>();
  tv::Element* button = engine.CreateElement("Button", root);
  // Stretched over the whole canvas, so the test point is inside whatever the canvas size. The
  // root carries no image and is not among the hits.
  button->rect.anchorMin = {0, 0};
  button->rect.anchorMax = {1, 1};
  button->AddComponent<tv::Image>();
  tv::Vec2 screenPoint{100, 100};
  std::vector<tv::Element*> hits;
  engine.CreateElement("EventSystem", nullptr, scene)->AddComponent<tv::EventSystem>();
  tv::EventSystem* es = tv::EventSystem::current(engine);
  for (const tv::RaycastHit& hit : es->RaycastAll(screenPoint)) hits.push_back(hit.element);
  EXPECT_EQ(hits, std::vector<tv::Element*>{button});
}

// engine/ui/graphic.hpp
TEST_F(UsageSnippets, Graphic) {
  tv::Element* el = engine.CreateElement("Picture", nullptr, scene);
  el->AddComponent<tv::Image>();
  int targets = 0;
  // Asking for the base class finds the Image, so code can work on any drawn component without
  // knowing its type.
  if (auto* g = el->GetComponent<tv::Graphic>(); g && g->raycastTarget) ++targets;
  EXPECT_EQ(targets, 1);
}

// engine/ui/image.hpp
TEST_F(UsageSnippets, Image) {
  tv::ResourceLoader& resources = UseResources();
  CopyDemoResource(resources, "Backgrounds/01_cafe_interior.jpg");
  tv::Element* el = engine.CreateElement("Background", nullptr, scene);
  auto* img = el->AddComponent<tv::Image>();
  img->sprite = resources.LoadSprite("Backgrounds/01_cafe_interior");
  img->type = tv::Image::ImageType::Filled; img->fillAmount = 0.4f;
  EXPECT_TRUE(img->sprite);
}

// engine/ui/input_field.hpp
TEST_F(UsageSnippets, InputField) {
  tv::Element* el = engine.CreateElement("Name", nullptr, scene);
  std::string name = "林小雨在雨中等待着";
  auto* field = el->AddComponent<tv::InputField>();
  // The limit has to be set before the text, since SetText applies it: the name has nine
  // characters and the last one is cut off.
  field->characterLimit = 8; field->SetText(name);
  field->ActivateInputField();   // keyboard focus; opens the on-screen keyboard on a phone
  EXPECT_EQ(field->text, "林小雨在雨中等待");
}

// engine/ui/layout_group.hpp
TEST_F(UsageSnippets, LayoutGroup) {
  tv::Element* container = engine.CreateElement("List", nullptr, scene);
  tv::Element* button = engine.CreateElement("Item", container);
  auto* list = container->AddComponent<tv::VerticalLayoutGroup>();
  list->spacing = 12; list->childControlHeight = true;
  button->AddComponent<tv::LayoutElement>()->preferredHeight = 80;
  EXPECT_EQ(button->GetComponent<tv::LayoutElement>()->preferredHeight, 80);
}

// engine/ui/mask.hpp
TEST_F(UsageSnippets, Mask) {
  tv::Element* el = engine.CreateElement("Viewport", nullptr, scene);
  el->AddComponent<tv::Image>();                       // the mask's shape
  el->AddComponent<tv::Mask>()->showMaskGraphic = false;
  EXPECT_FALSE(el->GetComponent<tv::Mask>()->showMaskGraphic);
}

// engine/ui/scroll_rect.hpp
TEST_F(UsageSnippets, ScrollRect) {
  tv::Element* el = engine.CreateElement("History", nullptr, scene);
  tv::Element* viewportEl = engine.CreateElement("Viewport", el);
  tv::Element* contentEl = engine.CreateElement("Content", viewportEl);
  auto* scroll = el->AddComponent<tv::ScrollRect>();
  scroll->viewport = viewportEl; scroll->content = contentEl;
  scroll->horizontal = false; scroll->movementType = tv::ScrollRect::MovementType::Clamped;
  EXPECT_EQ(static_cast<tv::Element*>(scroll->content), contentEl);
}

// engine/ui/text.hpp
TEST_F(UsageSnippets, Text) {
  tv::Element* el = engine.CreateElement("Start", nullptr, scene);
  auto font = tv::Font::GetBuiltin("Arial.ttf");
  auto* label = el->AddComponent<tv::Text>();
  label->font = font; label->fontSize = 24;
  label->alignment = tv::TextAnchor::MiddleCenter; label->text = "开始";
  EXPECT_EQ(label->text, "开始");
}

// engine/platform/screen.hpp
TEST_F(UsageSnippets, Screen) {
  engine.device.isMobile = true;
  tv::RectF safe = engine.screen.safeArea;     // pixels from the bottom-left
  if (engine.device.isMobile) engine.screen.orientation = tv::Orientation::LandscapeLeft;
  EXPECT_EQ(safe.width, engine.screen.width);
  EXPECT_EQ(engine.screen.orientation, tv::Orientation::LandscapeLeft);
}

// engine/assets/resource_loader.hpp
TEST_F(UsageSnippets, ResourceLoader) {
  InSourceFolder here;
  tv::ResourceLoader loader(&engine.log);
  loader.SetResourcesRoot("content/resources");
  auto pic = loader.LoadSprite("Backgrounds/01_cafe_interior");   // .png, .jpg, ...
  // A relative root is resolved against the working folder, which is why the switch to the source
  // folder has to last until the picture is loaded.
  ASSERT_TRUE(pic);
}

// engine/scene_file/scene_loader.hpp
int LoadDemoScene(tv::Engine& engine) {
  tv::scene::LoadResult r = tv::scene::LoadSceneFile(engine, "content/scene/default.scene.json");
  // A null scene is the sign of failure, with the reason in error. The path is relative, so the
  // caller must be in the source folder, and it sets the engine's resources first.
  if (!r.scene) { std::fprintf(stderr, "%s\n", r.error.c_str()); return 1; }
  return 0;
}

// game/game_components.hpp
TEST_F(UsageSnippets, GameComponents) {
  InSourceFolder here;
  tv::ResourceLoader loader(&engine.log);
  loader.SetResourcesRoot("content/resources");
  engine.resources = &loader;
  tovalen::RegisterGameComponentTypes();
  tv::scene::LoadSceneFile(engine, "content/scene/default.scene.json");
  // The scene made by the fixture plus the one from the file.
  EXPECT_EQ(engine.scenes().size(), 2u);
  // Registration takes no engine, so the component types registered above serve this second one
  // too.
  tv::Engine another;
  another.resources = &loader;
  EXPECT_EQ(LoadDemoScene(another), 0);
}

// game/story/story_settings.hpp
TEST_F(UsageSnippets, StorySettings) {
  InSourceFolder here;
  tv::ResourceLoader loader(&engine.log);
  loader.SetResourcesRoot("content/resources");
  engine.resources = &loader;
  tovalen::RegisterStoryComponentType();   // once, before loading a scene file
  tv::scene::LoadSceneFile(engine, "content/scene/default.scene.json");
  EXPECT_EQ(engine.scenes().size(), 2u);
}

// engine/scene_file/game_presentation.hpp
std::string ReadLook(const std::string& file, const nlohmann::json& sceneJson) {
  tv::scene::PresentationResult p = tv::scene::ReadPresentation(sceneJson);
  // The result brings the JSON pointer of the offending value with it, so one message format
  // serves all the settings.
  if (!p.error.empty()) return Fail(file + ": " + p.pointer + ": " + p.error);
  return "";
}

TEST(UsageSnippetsEngine, GamePresentation) {
  // An object without any of the settings is valid. In the next check the number 5 is no colour,
  // so the message points at that key.
  EXPECT_EQ(ReadLook("a.json", nlohmann::json::object()), "");
  EXPECT_TRUE(ReadLook("a.json", {{"themeColor", 5}}).starts_with("a.json: /themeColor: "));
}

// game/story/story_component.hpp
TEST_F(UsageSnippets, StoryComponent) {
  tv::Element* storyElement = engine.CreateElement("Story", nullptr, scene);
  engine.BeginSceneLoad();              // settings first: Awake waits for EndSceneLoad
  auto* story = storyElement->AddComponent<tovalen::TovalenRovuvuDE>();
  // Must come before EndSceneLoad: the creation steps read the script there, so an asset set later
  // would miss the load.
  story->scriptAsset = std::make_shared<tv::TextAsset>(tv::TextAsset{"s", "#NODE a\n你好"});
  engine.EndSceneLoad();                // creation steps (load the script, ...)
  engine.Step(tv::config::FrameStep);   // start steps, then the first frame
  EXPECT_TRUE(story->nodes.Contains("a"));
}

// game/shell/ui_table.hpp
TEST_F(UsageSnippets, UiTable) {
  using namespace tovalen;
  auto& story = *engine.CreateElement("Story", nullptr, scene)->AddComponent<TovalenRovuvuDE>();
  story.settingsRoot = engine.CreateElement("SettingsPopup", nullptr, scene);
  for (const UiRef& ref : UiTable) {
    // Rows of other roles give null without calling Root. An overlay's root may be null as well,
    // since this story has just its settings popup set, hence the check before SetActive.
    tv::Element* root = ref.role == UiRole::Overlay ? ref.Root(story) : nullptr;
    if (root) root->SetActive(false);
  }
  // The name is looked up from the pointer to member, so it works without a component and even
  // though menuRoot was not set here.
  std::string name = UiElementName(&TovalenRovuvuDE::menuRoot);  // "MainMenuRoot"
  EXPECT_FALSE(story.settingsRoot->activeSelf());
  EXPECT_EQ(name, "MainMenuRoot");
}

// app/session/game_session.hpp
TEST(UsageSnippetsApp, GameSession) {
  InSourceFolder here;
  int frames = 0;
  // The return type is spelled out because the branches return a string and a literal, from which
  // a lambda cannot deduce one type.
  auto play = [&]() -> std::string {
    std::string error;
    tovalen::app::GameOptions options;  options.gameDir = "content";
    tovalen::app::GameSession session;
    if (!session.Load(options, &error)) return Fail(error);
    session.loop.Frame();               // one frame of tv::config::FrameStep
    // The session is local to the lambda and ends with it, so the count is copied out before
    // returning.
    frames = session.engine.clock.frameCount();
    return "";
  };
  EXPECT_EQ(play(), "");
  EXPECT_EQ(frames, 1);
}

// app/run/element_path.hpp
TEST(UsageSnippetsApp, ElementPath) {
  InSourceFolder here;
  std::string error;
  tovalen::app::GameSession session;
  tovalen::app::GameOptions options;
  options.gameDir = "content";
  ASSERT_TRUE(session.Load(options, &error)) << error;
  const tv::Scene& tree = *session.scene;
  tv::Element* e = tovalen::app::FindElementByPath(tree, "SaveSlotGrid/#6");
  ASSERT_NE(e, nullptr);
}

// engine/assets/text_asset.hpp
TEST_F(UsageSnippets, TextAsset) {
  tv::ResourceLoader& loader = UseResources();
  WriteResource("PrivacyPolicy.txt", "隐私政策");
  std::vector<std::string> shown;
  auto Show = [&](const std::string& text) { shown.push_back(text); };
  std::shared_ptr<tv::TextAsset> t = loader.LoadText("PrivacyPolicy");
  // A missing file gives a null asset and an empty file gives an empty text; both are passed over.
  if (t && !t->text.empty()) Show(t->text);
  EXPECT_EQ(shown, std::vector<std::string>{"隐私政策"});
}

// engine/assets/sprite.hpp
TEST_F(UsageSnippets, Sprite) {
  tv::ResourceLoader& loader = UseResources();
  CopyDemoResource(loader, "Backgrounds/01_cafe_interior.jpg");
  auto tex = loader.LoadTexture("Backgrounds/01_cafe_interior");
  // The rectangle is taken from the texture's own size and so covers the whole picture. The
  // conversions are written out because a braced list allows no narrowing to float.
  auto pic = tv::Sprite::Create(tex, {0, 0, float(tex->width()), float(tex->height())},
                                {0.5f, 0.0f}, 100);
  EXPECT_EQ(pic->rect.width, float(tex->width()));
}

// engine/assets/clip_length.hpp
TEST(UsageSnippetsEngine, ClipLength) {
  InSourceFolder here;
  // The file does not exist, and the answer is 0 and not an error, so a caller has to treat 0 as
  // an unknown length and not as a silent clip.
  double s = tv::ProbeClipLength("/res/Audio/rain.ogg");   // 0 when unknown
  EXPECT_EQ(s, 0);
  EXPECT_GT(tv::ProbeClipLength("content/resources/Audio/rain.ogg"), 0);
}

// engine/ui/font.hpp
TEST_F(UsageSnippets, Font) {
  auto* label = engine.CreateElement("Title", nullptr, scene)->AddComponent<tv::Text>();
  auto font = tv::Font::CreateDynamicFontFromOSFont({"Noto Sans CJK SC", "Arial"}, 24);
  // A font object comes back even when none of the names is installed, so the flag is tested and
  // not the pointer. The label ends up with a font on machines without either of them.
  if (!font->resolved) font = tv::Font::GetBuiltin("Arial.ttf");
  label->font = font;
  EXPECT_TRUE(label->font);
}

// engine/platform/common/orientation_hint.hpp
TEST_F(UsageSnippets, OrientationHint) {
  engine.screen.orientation = tv::Orientation::LandscapeLeft;
  SDL_SetHint(SDL_HINT_ORIENTATIONS, tv::OrientationHint(engine.screen.orientation));
  EXPECT_STREQ(SDL_GetHint(SDL_HINT_ORIENTATIONS), "LandscapeLeft");
}

// engine/platform/desktop/speech_desktop.hpp
TEST(UsageSnippetsEngine, SpeechDesktop) {
  // Only the argument list is built; nothing is spoken or written by these calls. The text is an
  // argument of its own at the end, so it needs no shell quoting.
  std::vector<std::string> argv = tv::platform::SpeechCommand("你好", "");   // plays it
  tv::platform::SpeechCommand("你好", "/tmp/a.wav");                          // writes it
  EXPECT_EQ(argv.back(), "你好");
}

// engine/backend/sdl/audio/sound_decoder.hpp
TEST(UsageSnippetsEngine, SoundDecoder) {
  InSourceFolder here;
  tv::Log log;
  // The warning below is expected, so it is kept off the test output; the log still stores it for
  // the check.
  log.echoToStderr = false;
  // Read counts frames, not samples, and a frame has one float per channel. For 1024 frames this
  // leaves room for up to eight channels.
  float buffer[1024 * 8];
  std::string error;
  auto decoder = tv::OpenSoundDecoder("/res/Audio/rain.ogg", error);
  // A null decoder means failure, with the reason in error; the caller adds the context.
  if (!decoder) log.Warning("audio: cannot decode ...: " + error);
  EXPECT_TRUE(log.Contains("audio: cannot decode"));
  decoder = tv::OpenSoundDecoder("content/resources/Audio/rain.ogg", error);
  ASSERT_TRUE(decoder) << error;
  std::size_t n = decoder->Read(buffer, 1024);   // frames; 0 at the end
  EXPECT_EQ(n, 1024u);
}

// game/records/seen_lines.hpp
TEST(UsageSnippetsGame, SeenLines) {
  auto store = tv::PrefStore::OpenInMemory();
  // A plain pointer into the store, which has to stay alive for as long as it is used.
  tv::PrefStore* prefs = store.get();
  VNLine line;
  line.text = "你好";
  SeenLines seen;
  seen.Load(*prefs);                        // once, before the first question
  std::uint64_t key = SeenLines::KeyOf("prologue", line);
  if (!seen.Contains(key)) seen.Add(key, prefs);   // written, committed by the next Save
  SeenLines again;
  // The second object reads the same open store, so it sees the key before any Save has committed
  // it.
  again.Load(*prefs);
  EXPECT_TRUE(again.Contains(key));
}

// game/ui/safe_area_fitter.hpp
TEST_F(UsageSnippets, SafeAreaFitter) {
  tv::Element* root = engine.CreateElement("Canvas", nullptr, scene);
  root->AddComponent<tv::Canvas>();
  engine.screen.width = 800;
  engine.screen.height = 400;
  root->AddComponent<tovalen::TovalenSafeAreaFitter>();   // fits at once
  // The new area starts 40 pixels from the left of an 800 pixel screen, so the left anchor becomes
  // 40 / 800 = 0.05. It takes the Step below to apply it.
  engine.screen.safeArea = {40, 0, 720, 400};            // next frame re-fits
  tovalen::RegisterSafeAreaFitterComponentType();        // for scene files
  Step();
  EXPECT_NEAR(root->rect.anchorMin.x, 0.05, 1e-4);
}

// game/ads/scripted_ad_sdk.hpp
TEST(UsageSnippetsGame, ScriptedAdSdk) {
  std::string error;
  auto sdk = std::make_shared<tovalen::ScriptedAdSdk>();
  sdk->SetInitMode(tovalen::ScriptedAdSdk::Mode::SyncOk);   // the next initialisations succeed inside the call
  sdk->CompleteLoad(true, "", &error);                      // the oldest waiting load succeeds
  sdk->CloseShown(&error);                                  // the shown advertisement raises closed
  // The one string is passed to both calls, so the check shows that a request with nothing to act
  // on is reported through it.
  EXPECT_NE(error, "");  // nothing was waiting to load or shown
}

// game/story/story_defaults.hpp
TEST(UsageSnippetsGame, StoryDefaults) {
  using namespace tovalen::app;
  std::string text = "#NODE prologue\n你好\n";
  AnalyzeScript(text, tovalen::DefaultStartNodeId);
}

// The demo game loaded headless, for the app's snippets
class UsageSnippetsSession : public ::testing::Test {
 protected:
  // Loading is done here and not in a constructor because ASSERT_TRUE returns from the function. A
  // fatal failure in SetUp also keeps the test body from running on a session that did not load.
  void SetUp() override {
    tovalen::app::GameOptions options;
    // Built from the source folder, so these tests do not have to change the working folder.
    options.gameDir = (SourceDir() / "content").string();
    std::string error;
    ASSERT_TRUE(session.Load(options, &error)) << error;
  }
  tovalen::app::GameSession session;
};

// app/session/story_place.hpp
TEST_F(UsageSnippetsSession, StoryPlace) {
  using namespace tovalen::app;
  // The index counts from 0, so 2 is the third line of the node.
  OpenStoryAt(*session.story, {"river", 2});           // a new playthrough at line 3
  std::optional<StoryPlace> place = CurrentPlace(*session.story);     // before a reload
  // ...
  ShowStoryAt(*session.story, *place);                  // the same node and line again
  ASSERT_TRUE(place);
  EXPECT_EQ(CurrentPlace(*session.story)->nodeId, place->nodeId);
  EXPECT_EQ(CurrentPlace(*session.story)->line, place->line);
}

// app/session/scene_check.hpp
TEST_F(UsageSnippetsSession, SceneCheck) {
  using namespace tovalen::app;
  std::vector<std::string> warnings;
  auto warn = [&](const std::string& problem) { warnings.push_back(problem); };
  for (const std::string& problem : ScreensShowingNothing(*session.story)) warn(problem);
  EXPECT_EQ(warnings, std::vector<std::string>{});
}

// app/run/snapshot.hpp
TEST_F(UsageSnippetsSession, Snapshot) {
  nlohmann::json s = tovalen::app::BuildSnapshot(session, false);
  s["story"]["currentNode"];   // node id or null
  EXPECT_TRUE(s["story"].contains("currentNode"));
}

// app/session/game_script.hpp
TEST_F(UsageSnippetsSession, GameScript) {
  using namespace tovalen::app;
  bool fallback = false;
  GameScript script = FindGameScript(session);
  if (!script.found) fallback = true;   // the game plays its one-line fallback story
  std::printf("%s\n", script.where.c_str());   // "content/resources/Tovalen_AllRoutes.txt"
  EXPECT_FALSE(fallback);
  // Compares the end alone, because the path begins with the source folder of the machine the test
  // runs on.
  EXPECT_TRUE(script.where.ends_with("content/resources/Tovalen_AllRoutes.txt"));
}

// Every header that says its snippet is compiled here shows lines that stand here in that
// order, within a few lines of each other (each line compared without its indentation)
std::string Trimmed(const std::string& line) {
  std::size_t a = line.find_first_not_of(" \t");
  if (a == std::string::npos) return "";
  // A carriage return at the end is dropped too, so a file with Windows line ends compares equal
  // to one without.
  std::size_t b = line.find_last_not_of(" \t\r");
  return line.substr(a, b - a + 1);
}

// Looks for the snippet as an ordered run that may have other lines in between, such as
// expectations. Each line equal to the first one is tried as a start. The snippet must not be
// empty, since its first line is read unconditionally.
bool StandsHere(const std::vector<std::string>& here, const std::vector<std::string>& snippet) {
  constexpr std::size_t Window = 40;
  for (std::size_t start = 0; start < here.size(); ++start) {
    if (here[start] != snippet[0]) continue;
    std::size_t at = start, matched = 1;
    // The distance is measured from the last line found, which moves on with each match: after a
    // match at index 100 the next may stand at 140 at the latest. A long snippet can thus span
    // more than the window, but its lines cannot be gathered from unrelated tests far apart.
    for (std::size_t i = start + 1; i < here.size() && i <= at + Window && matched < snippet.size(); ++i) {
      // The whole trimmed line has to agree, including a comment at its end, so changing such a
      // comment means changing it in the header too.
      if (here[i] == snippet[matched]) at = i, ++matched;
    }
    if (matched == snippet.size()) return true;
  }
  return false;
}

TEST(UsageSnippetsCheck, HeadersShowWhatIsHere) {
  const std::filesystem::path source = std::getenv("TOVALEN_SOURCE_DIR");
  const std::string marker = "// Usage (compiled in tests/usage_snippets_test.cpp):";
  std::vector<std::string> here;
  {
    std::ifstream in(source / "tests/usage_snippets_test.cpp");
    for (std::string line; std::getline(in, line);) here.push_back(Trimmed(line));
  }
  // A stream that could not be opened yields no lines and raises no error; this catches a wrong
  // source folder before every header is reported as different.
  ASSERT_FALSE(here.empty());
  int headers = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(source / "src")) {
    if (entry.path().extension() != ".hpp") continue;
    std::ifstream in(entry.path());
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    // The marker has to be the whole line. A header that words it differently is skipped, not
    // reported.
    auto at = std::find_if(lines.begin(), lines.end(), [&](const std::string& l) { return Trimmed(l) == marker; });
    if (at == lines.end()) continue;
    ++headers;
    std::vector<std::string> snippet;
    // Starts after the marker and takes lines with two slashes and at least three spaces; the
    // first other line ends the snippet, even a bare comment line. Cutting off the slashes and
    // trimming leaves the code as it stands in the tests.
    for (++at; at != lines.end() && at->starts_with("//   "); ++at) snippet.push_back(Trimmed(at->substr(2)));
    const std::string name = std::filesystem::relative(entry.path(), source).string();
    // Also guards the search below, which needs a first line to look for.
    ASSERT_FALSE(snippet.empty()) << name << ": no snippet after the usage line";
    // An expectation and not an assertion, so one run lists all the headers whose snippets differ.
    EXPECT_TRUE(StandsHere(here, snippet)) << name << ": its snippet is not in tests/usage_snippets_test.cpp as shown:\n  "
                                 << snippet.front();
  }
  // Without this the test would pass with nothing compared, for example after a change to the
  // wording of the marker.
  EXPECT_GT(headers, 0);
}

}  // namespace
