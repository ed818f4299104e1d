/*
 * Compares the generated scene schema with the setting descriptions, with the copy committed for
 * the editor and with a sample of expected values. The generator takes an optional list: given
 * one, it reports description problems there; given null, it just returns the schema. A new
 * setting therefore needs its help row first and then a regenerated copy, or the first two tests
 * fail.
 */
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "app/commands.hpp"

namespace tovalen::app {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

fs::path SourceDir() {
  // When the variable is unset, the working directory has to be the source root.
  const char* root = std::getenv("TOVALEN_SOURCE_DIR");
  return fs::path(root ? root : ".");
}

// Every setting the loader reads has its help, and no help names a setting it does not read
TEST(SceneSchema, EverySettingTheLoaderReadsIsDescribed) {
  std::vector<std::string> problems;
  GameSceneSchema(&problems);
  // Each problem is a non-fatal failure of its own, so one run lists them all.
  for (const std::string& p : problems) {
    ADD_FAILURE() << p
                  << " — give each setting a row in its type's help table (src/game/story/story_settings_help.cpp, "
                     "src/game/ads/interstitial_ads_settings_help.cpp, src/engine/scene_file/builtin_components_help.cpp), "
                     "then build/release/tovalen schema > editors/vscode/schemas/scene.schema.json";
  }
}

TEST(SceneSchema, CommittedCopyIsTheGeneratedOne) {
  const fs::path committed = SourceDir() / "editors" / "vscode" / "schemas" / "scene.schema.json";
  std::ifstream in(committed);
  // A missing file stops here with its path, not as a parse exception below.
  ASSERT_TRUE(in) << committed;
  // Parsed values are compared, so layout and key order in the file do not matter. EXPECT_TRUE
  // also keeps a mismatch from printing both documents.
  EXPECT_TRUE(json::parse(in) == GameSceneSchema(nullptr))
      << "the committed schema is out of date: build/release/tovalen schema > editors/vscode/schemas/scene.schema.json";
}

// The schema carries what the reads say: kind, default, range, choices, records, references
TEST(SceneSchema, SettingsCarryKindDefaultRangeAndDescription) {
  const json schema = GameSceneSchema(nullptr);
  // On a const json, [] requires the key to exist; it neither adds one nor returns null.
  const json& defs = schema["definitions"];
  const json& story = defs["TovalenRovuvuDE"]["properties"];
  EXPECT_EQ(story["typewriterInterval"]["type"], "number");
  EXPECT_EQ(story["typewriterInterval"]["default"], 0.025);
  EXPECT_EQ(story["typewriterInterval"]["minimum"], 0);
  EXPECT_EQ(story["typewriterInterval"]["maximum"], 0.15);
  EXPECT_FALSE(story["typewriterInterval"]["description"].get<std::string>().empty());
  EXPECT_EQ(story["startNodeId"]["default"], "prologue");
  EXPECT_EQ(story["saveSlotCount"]["type"], "integer");
  // A setting that may be null lists two types.
  EXPECT_EQ(story["portraitEntries"]["items"]["properties"]["characterId"]["type"], json({"string", "null"}));
  EXPECT_EQ(story["portraitEntries"]["items"]["additionalProperties"], false);
  EXPECT_NE(story["bodyText"]["description"].get<std::string>().find("Text"), std::string::npos);
  // A list's default is its rows as the component starts with them
  EXPECT_FALSE(story["privacyInspectorChecklist"]["default"].empty());
  EXPECT_EQ(defs["Image"]["properties"]["type"]["enum"], json({"Simple", "Filled"}));
  EXPECT_EQ(defs["Text"]["properties"]["alignment"]["default"], "UpperLeft");
  EXPECT_TRUE(defs["rect"]["properties"].contains("anchoredPosition"));
  EXPECT_TRUE(defs["VerticalLayoutGroup"]["properties"]["padding"]["properties"].contains("left"));
  // Each registered type's settings are selected by its "type"
  bool found = false;
  // Each entry visited before the match must have the whole "if" path, since [] here needs
  // existing keys; the "then" path is read only for the matching type.
  for (const json& c : defs["component"]["allOf"]) {
    found = found || (c["if"]["properties"]["type"]["const"] == "TovalenTapTapInterstitialAds" &&
                      c["then"]["properties"]["settings"]["$ref"] == "#/definitions/TovalenTapTapInterstitialAds");
  }
  EXPECT_TRUE(found);
}

}  // namespace
}  // namespace tovalen::app
