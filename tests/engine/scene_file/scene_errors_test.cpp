// Broken scene files: each error names the file, the JSON pointer and what was expected,
// and nothing of the scene is left behind.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/config.hpp"
#include "engine/core/engine.hpp"
#include "engine/scene_file/scene_loader.hpp"
#include "scene_file_test_support.hpp"
#include "support/headless_fixture.hpp"

namespace tv::testing {
namespace {

// A game-like component with a list of records, references inside records and a text list
class Roster : public Component {
 public:
  // One record of the "entries" list. A record without "weight" keeps 1, and "where" is filled
  // from an element name or path, which has to match an element of the same scene.
  struct Entry {
    std::string id;
    float weight = 1;
    Handle<Element> where;
  };
  // Both lists start empty. The tests here compare only error messages, so nothing reads these
  // values back.
  std::vector<Entry> entries;
  std::vector<std::string> tags;
};

class SceneErrors : public EngineFixture {
 protected:
  // The loader finds component types by the name in the file, so both types must be registered
  // before the first load. gtest builds a new fixture for each test, so this registration is
  // repeated per test and has to work a second time in the same process.
  SceneErrors() {
    RegisterClickCounter();
    // The lambda receives the base class; the static_cast holds because this function is
    // registered for "Roster" alone. The names read here also decide which settings are accepted:
    // a key that is not asked for is reported as an unknown setting name, so a new field needs its
    // own read call here.
    scene::RegisterComponentType<Roster>("Roster", [](Component& c, scene::SettingsReader& r) {
      auto& roster = static_cast<Roster&>(c);
      // Runs once per record, with a reader placed on that record. This is how the index gets into
      // the pointer: a wrong weight in the second record is reported at
      // /settings/entries/1/weight.
      r.ReadList<Roster::Entry>("entries", roster.entries, [](scene::SettingsReader& rr, Roster::Entry& e) {
        rr.Read("id", e.id);
        rr.Read("weight", e.weight);
        rr.ReadRef("where", e.where);
      });
      // Each entry of the list is checked by itself, so in ["x", 4] the error points at
      // /settings/tags/1 and not at the list.
      r.Read("tags", roster.tags);
    });
  }
};

// One element "A" under a canvas, carrying the given component JSON
std::string WithComponent(const std::string& component, const std::string& extraElements = "") {
  // The component always ends up at /elements/0/children/0/components/0, a pointer that the
  // expected messages spell out. extraElements is pasted behind "A" as further children of the
  // canvas, so a non-empty value must begin with a comma.
  return R"({"name": "S", "elements": [{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
            {"name": "A", "components": [)" +
         component + "]}" + extraElements + "]}]}";
}

// A scene whose only root starts a chain of `depth` elements
std::string NestedElements(int depth) {
  // The root counts as the first level. A depth of 3 opens two elements with a "children" list,
  // puts a childless one inside and closes the two again; a depth of 1 gives the root alone.
  std::string text = R"({"name": "S", "elements": [)";
  for (int i = 1; i < depth; ++i) text += R"({"name": "e", "children": [)";
  text += R"({"name": "e"})";
  // Has to run as often as the opening loop above, or the text would be a syntax error instead of
  // a nesting error.
  for (int i = 1; i < depth; ++i) text += "]}";
  return text + "]}";
}
// Here depth counts the steps below the root, one less than the levels in NestedElements:
// NestedPointer(2) is /elements/0/children/0/children/0, the third level. The deepest element of
// NestedElements(n + 1) is therefore at NestedPointer(n).
std::string NestedPointer(int depth) {
  std::string p = "/elements/0";
  for (int i = 0; i < depth; ++i) p += "/children/0";
  return p;
}

// Loads one broken text after the other and compares the complete message, so any change to the
// wording of a loader error has to be made in this table too. Each text carries a single fault,
// because a load reports one error.
TEST_F(SceneErrors, TableOfBrokenFiles) {
  struct Case {
    const char* label;
    std::string text;
    std::string error;  // the whole message after "bad.scene.json: "
  };
  // Where WithComponent puts the component under test. Cases about the scene or a plain element
  // write their own pointer instead.
  const std::string c0 = "/elements/0/children/0/components/0";
  // References are looked up in the whole scene, including elements after the referring one. A
  // text with a slash is taken as a path and gets a different message from a bare name. In the
  // ambiguous case "Row" exists as Canvas/Row and Canvas/Box/Row, and the message suggests the
  // second. The nesting case builds MaxElementDepth + 1 levels, so the error sits on the first
  // element beyond the limit; its message has 100 written out and must be kept in step with the
  // constant.
  const Case cases[] = {
      {"wrong type", WithComponent(R"({"type": "ClickCounter", "settings": {"step": "abc"}})"),
       c0 + "/settings/step: expected a whole number, found \"abc\""},
      {"fraction for a whole number", WithComponent(R"({"type": "ClickCounter", "settings": {"step": 1.5}})"),
       c0 + "/settings/step: expected a whole number, found 1.5"},
      {"unknown setting name", WithComponent(R"({"type": "ClickCounter", "settings": {"stepp": 2}})"),
       c0 + "/settings/stepp: unknown setting name \"stepp\""},
      {"dangling reference", WithComponent(R"({"type": "ScrollRect", "settings": {"content": "Nowhere"}})"),
       c0 + "/settings/content: expected the path or name of an element of this scene, found \"Nowhere\" (no "
            "element has that name)"},
      {"dangling path", WithComponent(R"({"type": "ScrollRect", "settings": {"viewport": "Canvas/B"}})"),
       c0 + "/settings/viewport: expected the path of an element of this scene, found \"Canvas/B\" (no such element)"},
      {"reference to an element without the component",
       WithComponent(R"({"type": "InputField", "settings": {"textComponent": "Canvas"}})"),
       c0 + "/settings/textComponent: expected an element carrying Text, found \"Canvas\" (that element has no Text)"},
      {"ambiguous name",
       WithComponent(R"({"type": "ScrollRect", "settings": {"content": "Row"}})",
                     R"(, {"name": "Row"}, {"name": "Box", "children": [{"name": "Row"}]})"),
       c0 + "/settings/content: expected a name only one element carries, found \"Row\" (2 elements have it: give a "
            "path such as \"Canvas/Box/Row\")"},
      {"bad value in a list of records",
       WithComponent(R"({"type": "Roster", "settings": {"entries": [{"id": "a"}, {"id": "b", "weight": true}]}})"),
       c0 + "/settings/entries/1/weight: expected a number, found true"},
      {"unknown key in a record",
       WithComponent(R"({"type": "Roster", "settings": {"entries": [{"id": "a", "wieght": 2}]}})"),
       c0 + "/settings/entries/0/wieght: unknown setting name \"wieght\""},
      {"dangling reference in a record",
       WithComponent(R"({"type": "Roster", "settings": {"entries": [{"id": "a", "where": "Gone"}]}})"),
       c0 + "/settings/entries/0/where: expected the path or name of an element of this scene, found \"Gone\" (no "
            "element has that name)"},
      {"record that is no object", WithComponent(R"({"type": "Roster", "settings": {"entries": [3]}})"),
       c0 + "/settings/entries/0: expected a record (object), found 3"},
      {"text list with a number", WithComponent(R"({"type": "Roster", "settings": {"tags": ["x", 4]}})"),
       c0 + "/settings/tags/1: expected a text, found 4"},
      {"colour out of range", WithComponent(R"({"type": "Image", "settings": {"color": [1, 2, 0]}})"),
       c0 + "/settings/color/1: expected a number from 0 to 1, found 2"},
      {"unknown enum name", WithComponent(R"({"type": "Text", "settings": {"alignment": "Middle"}})"),
       c0 +
           "/settings/alignment: expected one of \"UpperLeft\", \"UpperCenter\", \"UpperRight\", \"MiddleLeft\", "
           "\"MiddleCenter\", \"MiddleRight\", \"LowerLeft\", \"LowerCenter\", \"LowerRight\", found \"Middle\""},
      {"unknown method of a listener",
       WithComponent(R"({"type": "Button", "settings": {"onClick": [{"target": "Counter", "component": "ClickCounter", "method": "Reset"}]}})",
                     R"(, {"name": "Counter", "components": [{"type": "ClickCounter"}]})"),
       c0 + "/settings/onClick/0/method: unknown method \"Reset\" of \"ClickCounter\" (known: Count)"},
      {"listener target without that component",
       WithComponent(R"({"type": "Button", "settings": {"onClick": [{"target": "Canvas", "component": "ClickCounter", "method": "Count"}]}})"),
       c0 + "/settings/onClick/0/component: expected a component that \"Canvas\" carries, found \"ClickCounter\""},
      {"listener without a method",
       WithComponent(R"({"type": "Button", "settings": {"onClick": [{"target": "Canvas", "component": "Canvas"}]}})"),
       c0 + "/settings/onClick/0: expected a \"method\" in the listener"},
      {"settings that are no object", WithComponent(R"({"type": "Image", "settings": [1]})"),
       c0 + "/settings: expected the settings (object), found an array"},
      {"unknown component key", WithComponent(R"({"type": "Image", "setting": {}})"),
       c0 + "/setting: unknown component key \"setting\" (expected one of \"type\", \"enabled\", \"settings\")"},
      {"component without a type", WithComponent(R"({"settings": {}})"), c0 + ": expected a \"type\" naming the component type"},
      {"element without a name", R"({"name": "S", "elements": [{"active": true}]})",
       "/elements/0: expected a \"name\" for the element"},
      {"element name with a slash", R"({"name": "S", "elements": [{"name": "a/b"}]})",
       "/elements/0/name: expected an element name without '/', found \"a/b\""},
      {"unknown element key", R"({"name": "S", "elements": [{"name": "A", "childs": []}]})",
       "/elements/0/childs: unknown element key \"childs\" (expected one of \"name\", \"active\", \"hideFlags\", "
       "\"rect\", \"components\", \"children\")"},
      {"active that is no bool", R"({"name": "S", "elements": [{"name": "A", "active": "no"}]})",
       "/elements/0/active: expected true or false, found \"no\""},
      {"rect with offsets and size", R"({"name": "S", "elements": [{"name": "A", "rect": {"offsetMin": [0, 0], "size": [1, 1]}}]})",
       "/elements/0/rect: expected either offsetMin/offsetMax or anchoredPosition/size, not both"},
      {"rect vector of one number", R"({"name": "S", "elements": [{"name": "A", "rect": {"pivot": [0.5]}}]})",
       "/elements/0/rect/pivot: expected a 2D vector [x, y], found an array"},
      {"no elements", R"({"name": "S"})", "/elements: expected an array of elements, found nothing"},
      {"not an object", R"([1, 2])", "(top level): expected a scene (object), found an array"},
      {"unknown top-level key", R"({"name": "S", "elements": [], "camera": {}})",
       "/camera: unknown scene key \"camera\" (expected one of \"name\", \"gameId\", \"gameTitle\", \"icon\", "
       "\"themeColor\", \"mediaMemoryMB\", \"elements\", \"textAssets\")"},
      {"title that is empty", R"({"name": "S", "gameTitle": "", "elements": []})",
       "/gameTitle: expected the game's title (1 to 120 bytes of text without control characters), found \"\""},
      {"title with a line break", R"({"name": "S", "gameTitle": "a\nb", "elements": []})",
       "/gameTitle: expected the game's title (1 to 120 bytes of text without control characters), found \"a\\nb\""},
      {"icon outside the resources", R"({"name": "S", "icon": "../x", "elements": []})",
       "/icon: expected a picture id inside the resources folder (\"Icons/app\"), found \"../x\""},
      {"theme colour by name", R"({"name": "S", "themeColor": "red", "elements": []})",
       "/themeColor: expected a colour \"#rrggbb\", found \"red\""},
      {"game id with a slash", R"({"name": "S", "gameId": "a/b", "elements": []})",
       "/gameId: expected a game id (1 to 64 letters, digits, '.', '-' or '_', beginning with a letter or digit), "
       "found \"a/b\""},
      {"game id of dots", R"({"name": "S", "gameId": "..", "elements": []})",
       "/gameId: expected a game id (1 to 64 letters, digits, '.', '-' or '_', beginning with a letter or digit), "
       "found \"..\""},
      {"game id that is no text", R"({"name": "S", "gameId": 7, "elements": []})",
       "/gameId: expected a game id (1 to 64 letters, digits, '.', '-' or '_', beginning with a letter or digit), "
       "found 7"},
      {"media memory below the range", R"({"name": "S", "mediaMemoryMB": 8, "elements": []})",
       "/mediaMemoryMB: expected a whole number of MB from 16 to 4096, found 8"},
      {"media memory that is no whole number", R"({"name": "S", "mediaMemoryMB": 64.5, "elements": []})",
       "/mediaMemoryMB: expected a whole number of MB from 16 to 4096, found 64.5"},
      {"text asset that is no text", R"({"name": "S", "elements": [], "textAssets": {"a": 1}})",
       "/textAssets/a: expected a text, found 1"},
      {"a setting given twice (the last would silently win)",
       WithComponent(R"({"type": "Image", "settings": {"color": [1, 1, 1, 1], "color": [0, 0, 0, 1]}})"),
       c0 + "/settings: the key \"color\" is given twice"},
      {"elements nested too deep", NestedElements(config::MaxElementDepth + 1),
       NestedPointer(config::MaxElementDepth) + ": elements nested deeper than 100 levels"},
  };
  // All cases share one engine, so a failed load must leave it fit for the next one. The label is
  // printed on failure, as the loop alone would not tell which case broke.
  for (const Case& c : cases) {
    scene::LoadResult r = scene::LoadSceneText(engine, c.text, "bad.scene.json");
    EXPECT_EQ(r.scene, nullptr) << c.label;
    // Compared in full, not by prefix, so a second error or trailing text added to the message
    // would fail here.
    EXPECT_EQ(r.error, "bad.scene.json: " + c.error) << c.label;
  }
}

// The list of known types grows with every registration, so only the start of the message and two
// of its names are checked: one registered by this fixture and one that belongs to the engine.
TEST_F(SceneErrors, UnknownComponentTypeListsTheKnownOnes) {
  scene::LoadResult r = scene::LoadSceneText(engine, WithComponent(R"({"type": "Sparkle"})"), "x.json");
  ASSERT_EQ(r.scene, nullptr);
  // rfind with position 0 can match only at the very start, so a result of 0 means "begins with"
  // and a miss gives npos.
  EXPECT_EQ(r.error.rfind("x.json: /elements/0/children/0/components/0/type: unknown component type \"Sparkle\" (known: ", 0), 0u)
      << r.error;
  EXPECT_NE(r.error.find("ClickCounter"), std::string::npos);
  EXPECT_NE(r.error.find("VerticalLayoutGroup"), std::string::npos);
}

// Covers the failures that come before any element is looked at, which is why these messages have
// no JSON pointer: bad syntax, a number that cannot be held, and a file that cannot be opened or
// read.
TEST_F(SceneErrors, SyntaxErrorsAndMissingFilesNameThePlace) {
  scene::LoadResult r = scene::LoadSceneText(engine, "{\"name\": \"S\",\n  \"elements\": [tru]}", "s.json");
  EXPECT_EQ(r.scene, nullptr);
  EXPECT_EQ(r.error.rfind("s.json: parse error at line 2, column ", 0), 0u) << r.error;
  // 1e400 is valid JSON syntax but beyond the largest double, about 1.8e308, so the parser itself
  // refuses it and the rect is never read.
  r = scene::LoadSceneText(engine, R"({"name": "S", "elements": [{"name": "A", "rect": {"pivot": [1e400, 0]}}]})", "n.json");
  EXPECT_EQ(r.scene, nullptr);
  EXPECT_EQ(r.error, "n.json: number overflow parsing '1e400'");
  r = scene::LoadSceneFile(engine, SceneFixture("does-not-exist.json"));
  EXPECT_EQ(r.scene, nullptr);
  // Searched for anywhere in the message, because the path before the file name depends on
  // TOVALEN_SOURCE_DIR.
  EXPECT_NE(r.error.find("does-not-exist.json: cannot read the file (No such file or directory)"), std::string::npos);
  // A read that fails part-way is a read error, not a syntax error at some line
  r = scene::LoadSceneFile(engine, "/proc/self/mem");
  // On Linux this file opens normally, but reading from offset 0 fails with an I/O error since
  // address 0 is not mapped. It reaches the failure after a successful open, unlike the missing
  // file above.
  EXPECT_EQ(r.error, "/proc/self/mem: cannot read the file (Input/output error)");
}

// Fails a load at its last element and checks that the engine shows no trace of it, then loads a
// correct file into the same engine.
TEST_F(SceneErrors, NothingIsHalfBuilt) {
  // The counter is a global that earlier tests in the process may have raised, so it is reset
  // before counting.
  clickCounterAwakes = 0;
  // The error comes from the last element; everything before it was already built
  std::string text = WithComponent(R"({"type": "ClickCounter"})",
                                   R"(, {"name": "Late", "components": [{"type": "ScrollRect", "settings": {"content": "Gone"}}]})");
  // Taken before the load and compared as a difference, so elements that the fixture may own do
  // not matter.
  std::size_t before = engine.allElements().size();
  scene::LoadResult r = scene::LoadSceneText(engine, text, "bad.scene.json");
  ASSERT_EQ(r.scene, nullptr);
  // Proves the order inside a load: references are resolved for the whole scene before the first
  // Awake, so a dangling one stops the load while no component has run code yet.
  EXPECT_EQ(clickCounterAwakes, 0);  // no Awake ran in the half scene
  EXPECT_EQ(engine.FindActiveElement("A"), nullptr);
  EXPECT_EQ(engine.FindActiveComponent<ClickCounter>(), nullptr);
  for (const auto& s : engine.scenes()) EXPECT_FALSE(s->loaded);
  // The element count is compared only after a Step. Right after the failed load the test promises
  // just that the elements cannot be found and that no scene counts as loaded.
  Step();
  EXPECT_EQ(engine.allElements().size(), before);

  // The same file without the fault loads, and Awake runs once
  text = WithComponent(R"({"type": "ClickCounter"})", R"(, {"name": "Late"})");
  r = scene::LoadSceneText(engine, text, "good.scene.json");
  ASSERT_TRUE(r) << r.error;
  // The failed load left the counter at 0, so this 1 belongs to the second load alone.
  EXPECT_EQ(clickCounterAwakes, 1);
}

}  // namespace
}  // namespace tv::testing
