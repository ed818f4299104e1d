#include "app/author/lint.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/commands.hpp"
#include "app/new_game/new_game.hpp"

namespace tovalen::app {
namespace {

namespace fs = std::filesystem;

fs::path FixtureDir() {
  const char* root = std::getenv("TOVALEN_SOURCE_DIR");
  return fs::path(root ? root : ".") / "tests" / "app" / "fixtures" / "lint";
}

// "LINE CODE" for every finding, sorted
std::vector<std::string> Keys(const std::vector<LintFinding>& findings) {
  std::vector<std::string> keys;
  for (const LintFinding& f : findings) keys.push_back(std::to_string(f.line) + " " + f.code);
  std::sort(keys.begin(), keys.end());
  return keys;
}

// The expectations a fixture states in its own comments (see clean.txt)
std::vector<std::string> ExpectedKeys(const std::string& text) {
  std::vector<std::string> keys, waiting;
  std::size_t number = 0, pos = 0;
  while (pos <= text.size()) {
    std::size_t end = text.find('\n', pos);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(pos, end - pos);
    pos = end + 1;
    ++number;
    if (line.starts_with("// expect file: ")) {
      keys.push_back("0 " + line.substr(16));
    } else if (line.starts_with("// expect: ")) {
      waiting.push_back(line.substr(11));
    } else {
      for (const std::string& code : waiting) keys.push_back(std::to_string(number) + " " + code);
      waiting.clear();
    }
  }
  std::sort(keys.begin(), keys.end());
  return keys;
}

std::vector<LintFinding> LintText(const std::string& text, const std::string& file = "s.txt") {
  return LintScript(AnalyzeScript(text), file);
}

const LintFinding* FindCode(const std::vector<LintFinding>& findings, const std::string& code) {
  for (const LintFinding& f : findings) {
    if (f.code == code) return &f;
  }
  return nullptr;
}

// Each fixture holds one kind of finding and says where lint must report it
TEST(Lint, EveryFixtureGivesExactlyTheFindingsItExpects) {
  int fixtures = 0;
  for (const auto& entry : fs::directory_iterator(FixtureDir())) {
    if (entry.path().extension() != ".txt") continue;
    ++fixtures;
    std::string error;
    std::optional<std::string> text = ReadScriptFile(entry.path().string(), &error);
    ASSERT_TRUE(text) << error;
    EXPECT_EQ(Keys(LintText(*text)), ExpectedKeys(*text)) << entry.path().filename();
  }
  EXPECT_GE(fixtures, 14);
}

// The bundled demo story must stay clean: information only
TEST(Lint, DemoStoryIsClean) {
  const char* root = std::getenv("TOVALEN_SOURCE_DIR");
  fs::path demo = fs::path(root ? root : ".") / "content" / "resources" / "Tovalen_AllRoutes.txt";
  std::string error;
  std::optional<std::string> text = ReadScriptFile(demo.string(), &error);
  ASSERT_TRUE(text) << error;
  std::vector<LintFinding> findings = LintText(*text, demo.string());
  for (const LintFinding& f : findings) {
    EXPECT_EQ(f.severity, LintSeverity::Info) << FormatFinding(f);
  }
  EXPECT_EQ(LintExitStatus(findings), 0);
}

TEST(Lint, MessagesNameWhatTheParserDidInstead) {
  struct Case {
    const char* script;
    const char* code;
    const char* fragment;
  };
  const Case cases[] = {
      {"#NODE a\n@BGmorning\nx", "bg-read-as-bgm", "music id \"orning\"; put a space after the keyword (\"@BG morning\""},
      {"#NODE a\n@CHOICE 走 → a\nx", "choice-without-arrow", "only the ASCII \"->\" is the arrow"},
      {"#NODE a | t | NEXT=b\nx\n#NODE b\ny", "next-with-separator", "read as \"=b\" (write \"NEXT b\")"},
      {"#NODE a\n@CHOICE 走 -> far\nx", "missing-target", "leads to \"far\", which names no node: the first node \"a\""},
      {"#NODE a\nx\n@BG 雨\n#NODE b\ny", "dropped-command", "\"@BG 雨\" is dropped: no dialogue line follows it before the header at line 4"},
      {"#NODE a\nx\n@SFX door", "dropped-command", "before the end of the script"},
      {"#NODE a\nx\n#NODE b\ny\n#NODE a\nz", "duplicate-node", "the block at line 1 (1 line) is lost"},
      {"一\n二\n#NODE prologue\nz", "duplicate-node", "its 2 lines are lost"},
      {"#NODE a | NEXT b\nx\n#NODE b\ny", "next-in-title", "write \"#NODE a | title | NEXT b\""},
      {"@CHAR s 希尔薇\n@CHAR m 我\n#NODE a\ns：你好", "unused-character", "character \"m\" is defined but no line"},
      {"@CHAR s 希尔薇\n#NODE a\ns：你好\nsy：嗯", "undefined-character", "speaker \"sy\" looks like a character id"},
      {"#NODE a\nx\n@RETURN", "return-outside-call", "which no @CALL leads to"},
      {"#NODE a\n@CALL b\nx\n#NODE b\ny\n@JUMP a\n@RETURN", "unreachable-return", "follows an unconditional @JUMP"},
      {"#NODE a\n@IF x\ny\n#NODE b\nz", "if-without-end", "no @END closes it in this node"},
      {"#NODE a\n@END\nx", "block-without-if", "without an open @IF block"},
      {"#NODE a\n@WAIT soon\nx", "bad-command", "write \"@WAIT seconds\""},
      {"#NODE a\n@SHAKE 3\nx", "unknown-command", "unknown command \"@SHAKE\": the line is ignored (commands: @BG @BGM @AMB @SFX @CLEAR @NEXT @CHOICE @VOICE @SET @JUMP @IF @ELSE @END @CHAR @SHOW @HIDE @WAIT @WINDOW @CALL @RETURN @ENDING)"},
  };
  for (const Case& c : cases) {
    auto findings = LintText(c.script);
    const LintFinding* f = FindCode(findings, c.code);
    ASSERT_NE(f, nullptr) << c.script;
    EXPECT_NE(f->message.find(c.fragment), std::string::npos) << f->message;
  }
}

TEST(Lint, LineNumbersFollowEveryKindOfLineEnd) {
  // CRLF, a lone CR and LF each end one line
  auto findings = LintText("#NODE prologue\r\nx\r@SHAKE\ny\n@ZOOM\nz");
  EXPECT_EQ(Keys(findings), (std::vector<std::string>{"1 story-end", "3 unknown-command", "5 unknown-command"}));
}

TEST(Lint, InformationAloneIsClean) {
  std::vector<LintFinding> infos = {{"s", 1, LintSeverity::Info, "story-end", "m"}};
  EXPECT_EQ(LintExitStatus(infos), 0);
  infos.push_back({"s", 2, LintSeverity::Warning, "unknown-command", "m"});
  EXPECT_EQ(LintExitStatus(infos), 1);
  EXPECT_EQ(FormatFinding(infos[1]), "s:2: warning: m [unknown-command]");
  EXPECT_EQ(FormatFinding({"scene.json", 0, LintSeverity::Info, "c", "m"}), "scene.json: info: m [c]");
}

TEST(Lint, ScriptFindingsComeFirstThenOtherFilesByLine) {
  std::vector<LintFinding> f = {{"b.json", 0, LintSeverity::Warning, "x", ""},
                                {"story.txt", 9, LintSeverity::Warning, "y", ""},
                                {"a.json", 0, LintSeverity::Warning, "z", ""},
                                {"story.txt", 2, LintSeverity::Warning, "w", ""}};
  SortFindings(f, "story.txt");
  std::vector<std::string> codes;
  for (const LintFinding& x : f) codes.push_back(x.code);
  EXPECT_EQ(codes, (std::vector<std::string>{"w", "y", "z", "x"}));
}

// The command: exit status, text and JSON output
class LintCommandTest : public ::testing::Test {
 protected:
  int Run(const Args& args) {
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    int status = LintCommand(args);
    out = ::testing::internal::GetCapturedStdout();
    err = ::testing::internal::GetCapturedStderr();
    return status;
  }
  std::string Fixture(const char* name) { return (FixtureDir() / name).string(); }
  std::string out, err;
};

TEST_F(LintCommandTest, ExitStatusIsCleanWarningsOrUnreadable) {
  EXPECT_EQ(Run({Fixture("clean.txt")}), 0) << out;
  EXPECT_NE(out.find("0 warnings, 2 infos"), std::string::npos) << out;
  EXPECT_EQ(Run({Fixture("unknown_command.txt")}), 1);
  EXPECT_NE(out.find("unknown_command.txt:4: warning: unknown command \"@SHAKE\""), std::string::npos) << out;
  EXPECT_EQ(Run({Fixture("no_such_file.txt")}), 2);
  EXPECT_NE(err.find("no_such_file.txt: cannot open"), std::string::npos) << err;
  EXPECT_EQ(Run({FixtureDir().string()}), 2);
  EXPECT_EQ(Run({}), 2);
  EXPECT_EQ(Run({Fixture("clean.txt"), "--game"}), 2);
  EXPECT_EQ(Run({Fixture("clean.txt"), "--bogus"}), 2);
  EXPECT_EQ(Run({Fixture("clean.txt"), "--game", Fixture("no_such_game")}), 2);
  EXPECT_NE(err.find("game folder not found"), std::string::npos) << err;
}

TEST_F(LintCommandTest, JsonIsTheSameFindingsAsAnArray) {
  EXPECT_EQ(Run({Fixture("missing_target.txt"), "--json"}), 1);
  nlohmann::json j = nlohmann::json::parse(out);
  ASSERT_TRUE(j.is_array());
  ASSERT_EQ(j.size(), 4u);
  EXPECT_EQ(j[0]["file"], Fixture("missing_target.txt"));
  EXPECT_EQ(j[0]["line"], 2);
  EXPECT_EQ(j[0]["severity"], "warning");
  EXPECT_EQ(j[0]["code"], "missing-target");
  EXPECT_EQ(j[3]["severity"], "info");
  EXPECT_EQ(Run({Fixture("clean.txt"), "--json"}), 0);
  EXPECT_EQ(nlohmann::json::parse(out).size(), 2u);
}

// Invalid UTF-8 is repaired as the game repairs it, so JSON output never fails
TEST_F(LintCommandTest, InvalidUtf8AndByteOrderMarkAreReadAsTheGameReadsThem) {
  fs::path file = fs::temp_directory_path() / ("tovalen_lint_utf8_" + std::to_string(::getpid()) + ".txt");
  {
    std::ofstream o(file, std::ios::binary);
    o << "\xEF\xBB\xBF#NODE prologue\n@SHAKE\xFF\xFE 1\nx\n";
  }
  EXPECT_EQ(Run({file.string(), "--json"}), 1);
  nlohmann::json j = nlohmann::json::parse(out);
  ASSERT_EQ(j.size(), 2u);  // the header is a header despite the byte order mark
  EXPECT_EQ(j[0]["code"], "story-end");
  EXPECT_EQ(j[1]["code"], "unknown-command");
  EXPECT_EQ(j[1]["line"], 2);
  EXPECT_NE(j[1]["message"].get<std::string>().find("\uFFFD"), std::string::npos);
  fs::remove(file);
}

TEST_F(LintCommandTest, Utf16ScriptIsDecodedAndLintSaysSo) {
  fs::path file = fs::temp_directory_path() / ("tovalen_lint_utf16_" + std::to_string(::getpid()) + ".txt");
  {
    const std::u16string text = u"#NODE prologue\n@SHAKE 1\n林：你好\n";
    std::ofstream o(file, std::ios::binary);
    o << "\xFF\xFE";
    for (char16_t c : text) o << static_cast<char>(c & 0xFF) << static_cast<char>(c >> 8);
  }
  EXPECT_EQ(Run({file.string(), "--json"}), 1);
  nlohmann::json j = nlohmann::json::parse(out);
  ASSERT_EQ(j.size(), 3u) << out;
  EXPECT_EQ(j[0]["code"], "encoding");
  EXPECT_EQ(j[0]["message"], "read as UTF-16 LE (byte order mark) and converted to UTF-8");
  EXPECT_EQ(j[1]["code"], "story-end");
  EXPECT_EQ(j[2]["code"], "unknown-command");
  EXPECT_EQ(j[2]["line"], 2);
  fs::remove(file);
}

// Without a mark a UTF-16 file reads as garbled UTF-8: lint says what it looks like
TEST_F(LintCommandTest, Utf16WithoutAByteOrderMarkGetsAHint) {
  fs::path file = fs::temp_directory_path() / ("tovalen_lint_utf16_bare_" + std::to_string(::getpid()) + ".txt");
  const std::u16string text = u"#NODE prologue\n林：你好\n";
  for (bool bigEndian : {false, true}) {
    {
      std::ofstream o(file, std::ios::binary);
      for (char16_t c : text) {
        const char lo = static_cast<char>(c & 0xFF), hi = static_cast<char>(c >> 8);
        o << (bigEndian ? hi : lo) << (bigEndian ? lo : hi);
      }
    }
    Run({file.string(), "--json"});
    nlohmann::json j = nlohmann::json::parse(out);
    ASSERT_FALSE(j.empty()) << out;
    EXPECT_EQ(j[0]["code"], "utf16-without-mark");
    EXPECT_NE(j[0]["message"].get<std::string>().find(bigEndian ? "UTF-16 BE" : "UTF-16 LE"), std::string::npos);
  }
  // Plain UTF-8 and UTF-16 with a mark get no such hint
  EXPECT_EQ(Run({Fixture("clean.txt"), "--json"}), 0);
  EXPECT_EQ(out.find("utf16-without-mark"), std::string::npos);
  fs::remove(file);
}

// With a game: the game's registries, resolution, placements and settings
TEST_F(LintCommandTest, GameChecksUseTheLoadedGame) {
  fs::path game = FixtureDir() / "game";
  std::string script = (game / "story.txt").string();
  std::string scene = (game / "scene" / "default.scene.json").string();
  EXPECT_EQ(Run({script, "--game", game.string(), "--json"}), 1) << err;
  std::vector<std::string> got;
  for (const auto& f : nlohmann::json::parse(out)) {
    std::string where = f["file"] == scene ? "scene" : f["file"] == script ? "script" : "other";
    got.push_back(where + ":" + std::to_string(f["line"].get<int>()) + " " + f["code"].get<std::string>() + " " +
                  f["severity"].get<std::string>());
  }
  std::vector<std::string> expected = {
      "script:0 game-script info",                  // the game itself finds no script
      // The game starts at "start", so the first node is the unreachable one
      "script:1 unreachable-node warning",
      "script:7 audio-without-clip warning",        // @SFX nope; theme (registry) and rain (Audio/) exist
      "script:10 speaker-without-portrait warning",  // shen; lin has one, player never does
      "script:11 speaker-without-portrait info",     // 广播, a plain name
      "script:12 background-default-guess warning",  // none; harbour_id exact, 雨夜街口 by its guess
      "script:15 story-end info",
      "script:16 background-flat-colour warning",    // 面包店 guesses the bakery, which is not registered
      "scene:0 scene-shows-nothing warning",         // a canvas with no screens at all
      "scene:0 audio-without-clip warning",          // mainMenuBgmId
      "scene:0 audio-without-clip warning",          // the scene music rule's ambience
      "scene:0 ad-trigger-without-node warning",     // chapter_99; game_entry is the first-screen trigger
      "scene:0 publishing-placeholder info",         // privacyContact only, a reminder while writing
  };
  EXPECT_EQ(got, expected) << out;
  EXPECT_NE(out.find("ad_gone"), std::string::npos);
  EXPECT_NE(out.find("privacyContact"), std::string::npos);
}

// A game that never set its media id, and one that set 0: no SDK would initialise
TEST_F(LintCommandTest, GameWithoutAMediaIdIsReported) {
  fs::path game = fs::temp_directory_path() / ("tovalen_lint_media_" + std::to_string(::getpid()));
  fs::remove_all(game);
  fs::copy(FixtureDir() / "game", game, fs::copy_options::recursive);
  fs::path scene = game / "scene" / "default.scene.json";
  nlohmann::json original = nlohmann::json::parse(std::ifstream(scene));
  for (bool given : {false, true}) {
    nlohmann::json patched = original;
    for (auto& element : patched["elements"]) {
      if (!element.contains("components")) continue;
      for (auto& component : element["components"]) {
        if (component["type"] != "TovalenTapTapInterstitialAds") continue;
        if (given) component["settings"]["mediaId"] = 0;
        else component["settings"].erase("mediaId");
      }
    }
    std::ofstream(scene) << patched.dump();
    Run({(game / "story.txt").string(), "--game", game.string(), "--json"});
    int reported = 0;
    for (const auto& f : nlohmann::json::parse(out)) {
      if (f["code"] != "ad-media-id-not-configured") continue;
      ++reported;
      EXPECT_EQ(f["severity"], "warning");
      EXPECT_NE(f["message"].get<std::string>().find("mediaId is not configured"), std::string::npos);
    }
    EXPECT_EQ(reported, 1) << given << out;
  }
  fs::remove_all(game);
}

// One setting of the story component in a scene file
void SetStorySetting(const fs::path& scene, const char* name, const nlohmann::json& value) {
  nlohmann::json j = nlohmann::json::parse(std::ifstream(scene));
  for (auto& element : j["elements"]) {
    if (element["name"] == "Story") element["components"][0]["settings"][name] = value;
  }
  std::ofstream(scene) << j.dump();
}

// Without SCRIPT the game's own script is checked and named; a game made by `new` is
// clean. Its privacy panel shows no disclosure block (no advertising), so nothing of the
// block is asked for; with the block on, --publish turns the reminder of the block's
// names into one warning per setting
TEST_F(LintCommandTest, GameAloneChecksTheScriptTheGameLoads) {
  fs::path game = fs::temp_directory_path() / ("tovalen_lint_new_" + std::to_string(::getpid()));
  fs::remove_all(game);
  std::string error;
  ASSERT_TRUE(WriteNewGame(game, {}, &error)) << error;
  const std::string script = (game / "resources" / "Tovalen_AllRoutes.txt").string();

  EXPECT_EQ(Run({"--game", game.string()}), 0) << out;
  EXPECT_NE(out.find(script + ": info: the script that game " + game.string() + " loads [game-script]"), std::string::npos)
      << out;
  EXPECT_EQ(out.find("privacy-panel setting"), std::string::npos) << out;
  EXPECT_EQ(out.find("ad setting"), std::string::npos) << out;  // advertising is off
  auto publishingWarnings = [&] {
    EXPECT_EQ(Run({"--game", game.string(), "--publish", "--json"}), 1);  // the privacy texts' marks
    int n = 0;
    for (const auto& f : nlohmann::json::parse(out)) {
      n += f["code"] == "publishing-placeholder" && f["severity"] == "warning";
    }
    return n;
  };
  EXPECT_EQ(publishingWarnings(), 0);

  SetStorySetting(game / "scene" / "default.scene.json", "showInspectorDisclosureInPrivacyPanel", true);
  EXPECT_EQ(Run({"--game", game.string()}), 0) << out;
  EXPECT_NE(out.find("info: 2 privacy-panel settings still hold placeholders (privacyContact, "
                     "privacySettingsPanelName)"),
            std::string::npos)
      << out;
  EXPECT_EQ(publishingWarnings(), 2);

  Run({Fixture("clean.txt"), "--game", game.string()});
  EXPECT_NE(out.find("clean.txt: info: the game does not load this file: it loads " + script), std::string::npos)
      << out;

  fs::remove(script);
  EXPECT_EQ(Run({"--game", game.string()}), 1);
  EXPECT_NE(out.find("the game finds no story script"), std::string::npos) << out;
  fs::remove_all(game);
}

// About to publish a new game with advertising off and the panel's disclosure block on:
// the ad SDK's names are not asked for, the block's others are, and every mark `new` left in the privacy texts is named
// where it stands, in a file or in a text the scene gives
TEST_F(LintCommandTest, PublishNamesEveryMarkLeftInThePrivacyTexts) {
  fs::path game = fs::temp_directory_path() / ("tovalen_lint_publish_" + std::to_string(::getpid()));
  fs::remove_all(game);
  std::string error;
  ASSERT_TRUE(WriteNewGame(game, {}, &error)) << error;
  const fs::path scene = game / "scene" / "default.scene.json";
  const fs::path resources = game / "resources";
  auto setStory = [&](const char* name, const nlohmann::json& value) { SetStorySetting(scene, name, value); };
  setStory("showInspectorDisclosureInPrivacyPanel", true);  // the block that names the settings below
  setStory("privacyContact", "author@example.com");
  setStory("privacySettingsPanelName", "设置");
  // The exit status as if the template's leftovers (the next test) were replaced
  auto publish = [&] {
    Run({"--game", game.string(), "--publish", "--json"});
    std::vector<std::string> got;
    for (const auto& f : nlohmann::json::parse(out)) {
      // The template's own texts and files: the next test
      if (f["severity"] == "warning" && f["code"] != "template-placeholder") {
        got.push_back(fs::path(f["file"].get<std::string>()).filename().string() + ":" +
                      std::to_string(f["line"].get<int>()) + " " + f["code"].get<std::string>() + " " +
                      f["message"].get<std::string>());
      }
    }
    return std::make_pair(got.empty() ? 0 : 1, got);
  };
  const std::string held = " text still holds the placeholder ";
  const std::string write = ": write the real text before publishing";
  auto [status, got] = publish();
  EXPECT_EQ(status, 1) << out;
  const std::vector<std::string> expected = {
      "PrivacyPolicy.txt:3 privacy-text-placeholder the privacy policy" + held + "\"【待设置 更新日期】\"" + write,
      "PrivacyPolicy.txt:5 privacy-text-placeholder the privacy policy" + held + "\"【待设置 开发者名称】\"" + write,
      "PrivacyPolicy.txt:13 privacy-text-placeholder the privacy policy" + held +
          "\"【待设置 如果接入了广告或其他 SDK，在这里写明它们的名称、用途和收集的信息，并同步修改 "
          "ThirdPartySDKDisclosure.txt】\"" + write,
      "PrivacyPolicy.txt:17 privacy-text-placeholder the privacy policy" + held +
          "\"【待设置 联系方式，例如电子邮箱】\"" + write,
      "ThirdPartySDKDisclosure.txt:5 privacy-text-placeholder the SDK disclosure" + held +
          "\"【待设置 接入 SDK 后，在这里逐一列出：SDK 名称、提供方、用途、收集的信息、隐私政策链接】\"" + write,
  };
  EXPECT_EQ(got, expected) << out;
  EXPECT_NE(out.find("advertising is off, so the ad SDK's names need not be set (adSdkProductName, "
                     "adSdkPackageName, adSdkDeveloperName, adSdkPrivacyPolicyUrl)"),
            std::string::npos)
      << out;

  // Filled in: clean. A policy given in the scene is checked where the scene gives it
  std::ofstream(resources / "PrivacyPolicy.txt") << "隐私政策\n\n本游戏不收集任何个人信息。\n";
  std::ofstream(resources / "ThirdPartySDKDisclosure.txt") << "本游戏没有接入第三方 SDK。\r\n";
  std::tie(status, got) = publish();
  EXPECT_EQ(status, 0) << out;
  setStory("privacyPolicyAsset", nlohmann::json{{"text", "隐私政策\r\n【待设置 更新日期】"}});
  std::tie(status, got) = publish();
  EXPECT_EQ(status, 1) << out;
  EXPECT_EQ(got, (std::vector<std::string>{"default.scene.json:0 privacy-text-placeholder setting privacyPolicyAsset, "
                                           "line 2: the privacy policy" + held + "\"【待设置 更新日期】\"" + write}))
      << out;
  fs::remove_all(game);
}


// About to publish, what `new` wrote and the game still holds is named: the credits' and
// the intro's placeholder texts, the template's pictures and tune; replaced, it is not
TEST_F(LintCommandTest, PublishNamesTheTemplatesTextsPicturesAndTuneLeftInTheGame) {
  fs::path game = fs::temp_directory_path() / ("tovalen_lint_template_" + std::to_string(::getpid()));
  fs::remove_all(game);
  std::string error;
  ASSERT_TRUE(WriteNewGame(game, {}, &error)) << error;
  auto leftovers = [&] {
    Run({"--game", game.string(), "--publish", "--json"});
    std::vector<std::string> got;
    for (const auto& f : nlohmann::json::parse(out)) {
      if (f["code"] != "template-placeholder") continue;
      const std::string message = f["message"].get<std::string>();
      got.push_back(fs::path(f["file"].get<std::string>()).filename().string() + " " +
                    message.substr(0, message.find(' ', 10)));
    }
    std::sort(got.begin(), got.end());
    return got;
  };
  EXPECT_EQ(leftovers(), (std::vector<std::string>{"default.scene.json the credits", "default.scene.json the intro's",
                                                   "home.png this is the", "street.png this is the",
                                                   "theme.wav this is the", "xiaoyu.png this is the"}))
      << out;
  std::ofstream(game / "resources" / "Backgrounds" / "home.png", std::ios::binary) << "not the template";
  EXPECT_EQ(leftovers().size(), 5u) << out;
  // Without --publish, no word of it
  Run({"--game", game.string()});
  EXPECT_EQ(out.find("template-placeholder"), std::string::npos) << out;
  fs::remove_all(game);
}

}  // namespace
}  // namespace tovalen::app

namespace tovalen::app {
namespace {

std::string JumpChain(int jumps) {
  std::string s;
  for (int i = 0; i < jumps; ++i) s += "#NODE n" + std::to_string(i) + "\n@JUMP n" + std::to_string(i + 1) + "\n";
  return s + "#NODE n" + std::to_string(jumps) + "\n终点\n";
}

std::string LongValueRepeated(int references) {
  std::string s = "#NODE a\n@SET long = \"" + std::string(2000, 'x') + "\"\n";
  for (int i = 0; i < references; ++i) s += "{long}";
  return s + "\n";
}

std::string NameTokens(int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += "【玩家名】";
  return s;
}

// Limits the game keeps, which lint must report where a script reaches them
TEST(Lint, ReportsWhatTheGameCutsOrStops) {
  struct Case {
    const char* name;
    std::string script;
    const char* code;  // null: no finding of that code
    const char* absent;
  };
  const Case cases[] = {
      // The game follows 10,000 jumps without a line, and stops at the next
      {"10,000 jumps", JumpChain(10'000), nullptr, "jump-chain-too-long"},
      {"10,001 jumps", JumpChain(10'001), "jump-chain-too-long", nullptr},
      // A line shows at most 64 KB once filled in
      {"30 long values", LongValueRepeated(30), nullptr, "text-amplification"},
      {"40 long values", LongValueRepeated(40), "text-amplification", nullptr},
      {"names in a choice", "#NODE a\n@CHOICE " + NameTokens(1400) + " -> a\n", "text-amplification", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<LintFinding> findings = LintText(c.script);
    if (c.code) {
      EXPECT_NE(FindCode(findings, c.code), nullptr);
    }
    if (c.absent) {
      EXPECT_EQ(FindCode(findings, c.absent), nullptr);
    }
  }
}

TEST(Lint, AConditionThousandsOfCharactersLongIsShownByItsStart) {
  const std::string condition = "a >= " + std::string(200'000, '(');
  std::vector<LintFinding> findings = LintText("#NODE a\n@IF " + condition + " -> a\n文\n");
  const LintFinding* f = FindCode(findings, "bad-condition");
  ASSERT_NE(f, nullptr);
  EXPECT_LT(f->message.size(), 400u) << f->message.substr(0, 400);
  EXPECT_NE(f->message.find("a >= ((("), std::string::npos);
}

}  // namespace
}  // namespace tovalen::app
