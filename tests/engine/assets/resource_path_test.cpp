/*
 * Checks that ids cannot lead out of the folders given to the loader, at two levels. A table tests
 * the rule on the id text alone, without touching the disk. The fixture then puts real files
 * beside the roots and tries ids and symlinks that would reach them, because a link can leave the
 * root under a harmless name.
 */
#include "engine/assets/resource_path.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/headless_fixture.hpp"

namespace {

namespace fs = std::filesystem;

TEST(ResourcePath, ConfinedIdTable) {
  struct Case {
    std::string id;
    bool confined;
  };
  // The rule works on each part between slashes. Device names match regardless of case and
  // extension, so "con.ogg" fails, but only as a whole, so "console" and "com10" pass.
  const Case cases[] = {
      {"Backgrounds/01_cafe_interior", true},
      {"PrivacyPolicy", true},
      {"Audio/雨夜", true},
      {"a.b/c..d", true},  // dots inside a name are just characters
      {"%2e%2e/x", true},  // a literal folder name, not an escape
      {"../etc/passwd", false},
      {"/etc/passwd", false},
      {"a/../../x", false},
      {"a/..", false},
      {"a\\..\\b", false},
      {std::string("a\0b", 3), false},
      {"C:/x", false},
      {"c:x", false},
      {"a//b", false},
      {"a/", false},
      {"", false},
      {".", false},
      {"./a", false},
      {"a/./b", false},
      {"..", false},
      // Names Windows reads as devices, streams or another file, on every platform alike
      {"Audio/CON", false},
      {"Audio/con.ogg", false},
      {"nul", false},
      {"a/Com1.png", false},
      {"lpt9", false},
      {"a:b", false},
      {"Audio/rain:stream", false},
      {"name.", false},
      {"name ", false},
      {"\\\\server\\share\\x", false},
      {"//server/share/x", false},
      {"Audio/console", true},
      {"com10", true},
      {"Audio/aux_rain", true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(tv::IsConfinedId(c.id), c.confined) << "id: " << c.id;
  }
}

// Hostile ids and symlinks against a real folder: a secret lies next to the root
class ResourceConfinement : public tv::testing::EngineFixture {
 protected:
  void SetUp() override {
    UseResources();
    // These files really exist where the bad ids point, so a null result means a refusal and not
    // merely a missing file.
    WriteFile(TempDir() / "secret.txt", "outside");
    WriteFile(TempDir() / "etc" / "passwd", "outside");
    WriteResource("inside.txt", "inside");
    WriteDataFile("inside.txt", "inside");
  }
};

TEST_F(ResourceConfinement, HostileIdsFindNothing) {
  tv::ResourceLoader& loader = UseResources();
  const fs::path secret = TempDir() / "secret.txt";
  // An absolute id matters because joining it to a root with std::filesystem drops the root. The
  // ids with a zero byte state their length, since a C file call would stop at that byte and open
  // "inside.txt".
  const std::string hostile[] = {
      "../secret",
      "../secret.txt",
      "../etc/passwd",
      secret.string(),
      (TempDir() / "secret").string(),
      "a/../../secret",
      "inside/../../secret",
      "..\\secret",
      "a\\..\\..\\secret",
      std::string("inside\0/../../secret", 20),
      std::string("inside.txt\0", 11),
      "C:/secret",
      "Resources/../secret",
      "a//secret",
      "",
      ".",
      "..",
      "%2e%2e/secret",
      std::string(5000, 'a'),  // longer than any file name
  };
  for (const std::string& id : hostile) {
    EXPECT_EQ(loader.LoadText(id), nullptr) << id;
    EXPECT_EQ(loader.LoadTexture(id), nullptr) << id;
    EXPECT_EQ(loader.LoadAudioClip(id), nullptr) << id;
    EXPECT_FALSE(loader.DataFileExists(id)) << id;
    EXPECT_FALSE(loader.ReadDataFile(id).has_value()) << id;
  }
  // The confined neighbours still work
  ASSERT_NE(loader.LoadText("inside"), nullptr);
  EXPECT_EQ(loader.ReadDataFile("inside.txt"), "inside");
}

// The ids here pass the text rule, so only resolving the link shows that the target is outside.
// Both a linked file and a file below a linked folder are tried.
TEST_F(ResourceConfinement, SymlinkLeavingTheRootIsRefused) {
  tv::ResourceLoader& loader = UseResources();
  const fs::path root = loader.resourcesRoot();
  fs::create_symlink(TempDir() / "secret.txt", root / "escape.txt");
  fs::create_directory_symlink(TempDir() / "etc", root / "etc");
  fs::create_symlink(TempDir() / "secret.txt", loader.dataRoot() / "escape.txt");

  EXPECT_EQ(loader.LoadText("escape"), nullptr);
  EXPECT_EQ(loader.LoadText("etc/passwd"), nullptr);
  EXPECT_FALSE(loader.DataFileExists("escape.txt"));
  EXPECT_FALSE(loader.ReadDataFile("escape.txt").has_value());
}

// What counts is where the path ends, not whether a link is on the way.
TEST_F(ResourceConfinement, SymlinkInsideTheRootIsFollowed) {
  tv::ResourceLoader& loader = UseResources();
  const fs::path root = loader.resourcesRoot();
  fs::create_directories(root / "Real");
  WriteFile(root / "Real" / "note.txt", "linked");
  fs::create_directory_symlink(root / "Real", root / "Alias");
  auto text = loader.LoadText("Alias/note");
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->text, "linked");
}

TEST_F(ResourceConfinement, RootGivenWithDotsStillConfines) {
  // A root spelled with ".." and a trailing slash resolves to the same folder
  tv::ResourceLoader loader;
  loader.SetResourcesRoot(TempDir() / "Resources" / ".." / "Resources" / "");
  ASSERT_NE(loader.LoadText("inside"), nullptr);
  EXPECT_EQ(loader.LoadText("../secret"), nullptr);
  // A sibling folder whose name starts with the root's name is outside it
  WriteFile(TempDir() / "Resources2" / "x.txt", "sibling");
  // As plain text, the root's path is a prefix of the sibling's path, so the check must compare
  // whole path components.
  fs::create_symlink(TempDir() / "Resources2" / "x.txt", TempDir() / "Resources" / "x.txt");
  EXPECT_EQ(loader.LoadText("x"), nullptr);
}

// An empty root joined with an id would give a relative path, to be looked up in the working
// directory.
TEST(ResourcePath, UnsetRootFindsNothing) {
  tv::ResourceLoader loader;
  EXPECT_EQ(loader.LoadText("inside"), nullptr);
  EXPECT_FALSE(loader.DataFileExists("inside.txt"));
}

}  // namespace
