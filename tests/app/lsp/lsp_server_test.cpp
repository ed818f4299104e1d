/*
 * Drives the language server from end to end: each test queues framed messages in an
 * LspConversation, calls Run once, then checks the replies and published diagnostics. Nothing
 * reaches the server before Run, so checks on replies have to come after it. The game fixture of
 * the lint tests supplies scene, portraits, pictures and music, while the script text comes from
 * didOpen and may differ from the file on disk. Positions are zero-based lines and UTF-16 columns,
 * so an edit to a sample text shifts the numbers expected further down.
 */
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include <gtest/gtest.h>

#include "app/author/lsp/features.hpp"
#include "app/author/lsp/file_uri.hpp"
#include "app/lsp/lsp_conversation.hpp"
#include "engine/text/utf8.hpp"
#include "game/story/story_commands.hpp"

namespace tovalen::app::lsp {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// The path is made absolute because file URIs are built from it, and a file URI has no notion of a
// working directory. Without the environment variable the tests must run from the source root.
fs::path GameDir() {
  const char* root = std::getenv("TOVALEN_SOURCE_DIR");
  return fs::absolute(fs::path(root ? root : ".") / "tests" / "app" / "fixtures" / "lint" / "game");
}
// Diagnostics are looked up by exact string comparison of URIs, so these must be spelled just as
// the server spells them when it publishes.
std::string ScriptUri() { return UriFromPath((GameDir() / "story.txt").string()); }
std::string SceneUri() { return UriFromPath((GameDir() / "scene" / "default.scene.json").string()); }

// Lines are numbered from 0 as the protocol numbers them; "𠮷" is two UTF-16 units
const char* const Script =
    "#NODE start | 开始 | NEXT 第二\n"        // 0
    "@BG harbour_id\n"                       // 1
    "@BGM theme\n"                           // 2
    "林[lin,Left,smile]：你好，{好感}。\n"    // 3: 好感 at units 22..24
    "沈[shen,Right]：嗯。\n"                  // 4: shen at 2..6, no portrait
    "@SET 好感 += 1\n"                        // 5
    "@CHOICE 𠮷走 -> 第二\n"                  // 6: 第二 at 15..17
    "@CHOICE 留 -> start if 好感 >= 1\n"      // 7
    "旁白：选吧。\n"                          // 8
    "#NODE 第二 | 二\n"                       // 9: 第二 at 6..8
    "@JUMP start\n";                          // 10

// A range within one line, with the end column exclusive as in the protocol: RangeOf(9, 6, 8)
// covers columns 6 and 7, the two characters of 第二 after "#NODE ".
json RangeOf(int line, int from, int to) {
  return {{"start", {{"line", line}, {"character", from}}}, {"end", {{"line", line}, {"character", to}}}};
}

// Returns the first diagnostic with the code, or null. The pointer leads into the array passed in,
// so that array must outlive it; the callers keep the published lists in a local vector.
const json* FindCode(const json& diagnostics, const std::string& code) {
  for (const json& d : diagnostics) {
    if (d["code"] == code) return &d;
  }
  return nullptr;
}

TEST(LspServer, InitializeAnnouncesUtf16AndIncrementalSync) {
  LspConversation c;
  c.Initialize();
  EXPECT_EQ(c.Run(), 0);
  const json& caps = c.Reply(1)["result"]["capabilities"];
  EXPECT_EQ(caps["positionEncoding"], "utf-16");
  // 2 is the protocol's value for incremental sync: the client sends changed ranges instead of the
  // whole text.
  EXPECT_EQ(caps["textDocumentSync"]["change"], 2);
  for (const char* provider : {"definitionProvider", "referencesProvider", "hoverProvider", "documentSymbolProvider"}) {
    EXPECT_EQ(caps[provider], true) << provider;
  }
  EXPECT_TRUE(caps["completionProvider"].contains("triggerCharacters"));
  // Run itself sends the shutdown request under id 9999, and the protocol answers it with a null
  // result.
  EXPECT_EQ(c.Reply(9999)["result"], nullptr);
}

// didOpen publishes lint's findings of the game at the name they are about; an
// incremental change (in UTF-16 columns, on a Chinese line) publishes them again
TEST(LspServer, DiagnosticsFollowEveryChangeWithoutSaving) {
  LspConversation c;
  c.Initialize();
  c.Open(ScriptUri(), Script);
  c.Change(ScriptUri(), 2, 4, 2, 6, "lin");  // 沈[lin,Right]: a character with a portrait
  c.Change(ScriptUri(), 3, 1, 4, 14, "雨夜的面包店");  // guesses a bakery the game lacks
  c.Run();
  std::vector<json> published = c.Diagnostics(ScriptUri());
  // One list for didOpen and one for each of the two changes, so index 0 is the text as opened, 1
  // is after the portrait fix and 2 is after the background edit.
  ASSERT_EQ(published.size(), 3u);

  const json* portrait = FindCode(published[0], "speaker-without-portrait");
  ASSERT_NE(portrait, nullptr) << published[0].dump(1);
  EXPECT_EQ(portrait->at("range"), RangeOf(4, 2, 6));
  // Severity 2 is a warning in the protocol, where 1 is an error.
  EXPECT_EQ(portrait->at("severity"), 2);
  EXPECT_EQ(portrait->at("source"), "tovalen");
  EXPECT_EQ(FindCode(published[0], "background-flat-colour"), nullptr);

  EXPECT_EQ(FindCode(published[1], "speaker-without-portrait"), nullptr) << published[1].dump(1);
  const json* flat = FindCode(published[2], "background-flat-colour");
  ASSERT_NE(flat, nullptr) << published[2].dump(1);
  // The new name has six characters and starts after "@BG ", so it covers columns 4 to 10,
  // although the name it replaced reached column 14.
  EXPECT_EQ(flat->at("range"), RangeOf(1, 4, 10));

  // The scene's own findings go to the scene file
  std::vector<json> scene = c.Diagnostics(SceneUri());
  // The scene may be published more than once as the script changes, so only the latest list is
  // examined and the count is left open.
  ASSERT_FALSE(scene.empty());
  EXPECT_NE(FindCode(scene.back(), "scene-shows-nothing"), nullptr);
}

TEST(LspServer, DefinitionReferencesAndHover) {
  LspConversation c;
  c.Initialize();
  c.Open(ScriptUri(), Script);
  // 𠮷 takes columns 8 and 9, which puts 第二 at 15 to 17. Counted in code points the name would end
  // at 16, and this request would point just past it.
  c.Request(2, "textDocument/definition", LspConversation::At(ScriptUri(), 6, 16));  // 第二 after 𠮷
  c.Request(3, "textDocument/definition", LspConversation::At(ScriptUri(), 3, 23));  // {好感}
  c.Request(4, "textDocument/definition", LspConversation::At(ScriptUri(), 3, 3));   // lin
  json refs = LspConversation::At(ScriptUri(), 5, 6);
  refs["context"] = {{"includeDeclaration", true}};
  c.Request(5, "textDocument/references", refs);
  c.Request(6, "textDocument/hover", LspConversation::At(ScriptUri(), 1, 6));
  c.Request(7, "textDocument/hover", LspConversation::At(ScriptUri(), 2, 5));
  c.Request(8, "textDocument/definition", LspConversation::At(ScriptUri(), 8, 1));  // narration: nothing
  // A change before the target: 走 becomes 逃走, so 第二 moves one unit right
  c.Change(ScriptUri(), 2, 6, 10, 11, "逃走");
  // After the change 第二 stands at 16 to 18. Column 17 was the end of the name before and is now
  // its second character, so the answer depends on the edited text.
  c.Request(9, "textDocument/definition", LspConversation::At(ScriptUri(), 6, 17));
  c.Request(10, "textDocument/documentSymbol", {{"textDocument", {{"uri", ScriptUri()}}}});
  c.Run();

  EXPECT_EQ(c.Reply(2)["result"], json::array({{{"uri", ScriptUri()}, {"range", RangeOf(9, 6, 8)}}}));
  EXPECT_EQ(c.Reply(3)["result"], json::array({{{"uri", ScriptUri()}, {"range", RangeOf(5, 5, 7)}}}));
  const json& row = c.Reply(4)["result"];
  ASSERT_EQ(row.size(), 1u) << row.dump();
  // A character id without a @CHAR line is defined by its portrait row, so the answer leaves the
  // script and points into the scene file.
  EXPECT_EQ(row[0]["uri"], SceneUri());
  EXPECT_EQ(row[0]["range"]["start"]["line"], 13);  // "portraitEntries": [{"characterId": "lin", ...
  std::vector<int> lines;
  for (const json& l : c.Reply(5)["result"]) lines.push_back(l["range"]["start"]["line"]);
  EXPECT_EQ(lines, (std::vector<int>{3, 5, 7}));
  const std::string background = c.Reply(6)["result"]["contents"]["value"];
  EXPECT_NE(background.find("harbour.bmp"), std::string::npos) << background;
  EXPECT_NE(background.find("pixels"), std::string::npos) << background;
  EXPECT_NE(c.Reply(7)["result"]["contents"]["value"].get<std::string>().find("theme_file.wav"), std::string::npos);
  EXPECT_EQ(c.Reply(8)["result"], nullptr);
  EXPECT_EQ(c.Reply(9)["result"], json::array({{{"uri", ScriptUri()}, {"range", RangeOf(9, 6, 8)}}}));
  const json& symbols = c.Reply(10)["result"];
  ASSERT_EQ(symbols.size(), 2u);
  EXPECT_EQ(symbols[1]["name"], "第二");
  EXPECT_EQ(symbols[1]["selectionRange"], RangeOf(9, 6, 8));
}

TEST(LspServer, CompletionOffersWhatEachPlaceTakes) {
  // The draft lies inside the game folder, which lets the server offer the game's backgrounds,
  // portraits and music next to the names the draft defines itself.
  const std::string uri = UriFromPath((GameDir() / "draft.txt").string());
  const std::string text =
      "#NODE c | c\n"            // 0
      "林[lin,Left,smile]：嗨\n"  // 1
      "@SET 好感 = 1\n"           // 2
      "@\n"                       // 3
      "@JUMP \n"                  // 4
      "@BG har\n"                 // 5
      "林[\n"                     // 6
      "林[lin,Left,\n"            // 7
      "@BGM \n"                   // 8
      "旁白：{\n"                 // 9
      "@IF \n"                    // 10
      "@CHOICE 去 -> \n"          // 11
      "#NODE d | d | NEXT \n";    // 12
  // The expected labels must be among those offered; further labels do not fail the test.
  struct Case {
    int line;
    std::vector<std::string> expected;
  };
  // Taken from the command table instead of a written list, so a command added there is required
  // in completion without a change here.
  std::vector<std::string> commands;
  for (const StoryCommand& cmd : StoryCommands()) commands.emplace_back(cmd.word);
  const Case cases[] = {
      {3, commands},
      {4, {"c", "d"}},
      {5, {"harbour_id", "Backgrounds/harbour", "Backgrounds/01_cafe_interior"}},
      {6, {"lin"}},
      {7, {"smile"}},
      {8, {"stop", "theme", "rain", "theme_file"}},
      {9, {"好感"}},
      {10, {"好感"}},
      {11, {"c", "d"}},
      {12, {"c", "d"}},
  };
  LspConversation c;
  c.Initialize();
  c.Open(uri, text);
  LineIndex lines(text);
  for (const Case& k : cases) {
    c.Request(100 + k.line, "textDocument/completion",
              LspConversation::At(uri, k.line, tv::text::Utf16Length(lines.Line(k.line))));
  }
  c.Run();
  for (const Case& k : cases) {
    std::set<std::string> labels;
    for (const json& item : c.Reply(100 + k.line)["result"]["items"]) labels.insert(item["label"]);
    for (const std::string& e : k.expected) EXPECT_TRUE(labels.contains(e)) << "line " << k.line << ": " << e;
  }
  // The edit replaces the word typed so far
  for (const json& item : c.Reply(105)["result"]["items"]) {
    if (item["label"] == "harbour_id") {
      EXPECT_EQ(item["textEdit"]["range"], RangeOf(5, 4, 7));
    }
  }
}

// Characters defined with @CHAR and nodes named by @CALL, as the story command table reads them
TEST(LspServer, CharactersAndCallsFollowTheCommandTable) {
  const std::string text =
      "@CHAR 夏 林知夏 color=#c8ffc8 portrait=lin\n"  // 0
      "#NODE start | 开始\n"                           // 1
      "夏：你好。\n"                                     // 2
      "@CALL 支线\n"                                     // 3
      "@SHOW \n"                                         // 4
      "@CALL \n"                                         // 5
      "旁白：回来了。\n"                                 // 6
      "#NODE 支线 | 支\n"                                // 7
      "夏[,Left,smile]：嗯。\n"                          // 8
      "@RETURN\n";                                       // 9
  LspConversation c;
  c.Initialize();
  c.Open(ScriptUri(), text);
  c.Request(2, "textDocument/definition", LspConversation::At(ScriptUri(), 2, 0));  // 夏 speaks
  c.Request(3, "textDocument/definition", LspConversation::At(ScriptUri(), 3, 7));  // @CALL 支线
  c.Request(4, "textDocument/completion", LspConversation::At(ScriptUri(), 4, 6));
  c.Request(5, "textDocument/completion", LspConversation::At(ScriptUri(), 5, 6));
  json refs = LspConversation::At(ScriptUri(), 0, 6);
  refs["context"] = {{"includeDeclaration", true}};
  c.Request(6, "textDocument/references", refs);
  c.Request(7, "textDocument/hover", LspConversation::At(ScriptUri(), 2, 0));
  c.Run();
  // The range is the id in "@CHAR 夏", columns 6 to 7. Only the first definition is compared, so
  // more may follow it.
  EXPECT_EQ(c.Reply(2)["result"][0], json({{"uri", ScriptUri()}, {"range", RangeOf(0, 6, 7)}})) << c.Reply(2).dump();
  EXPECT_EQ(c.Reply(3)["result"], json::array({{{"uri", ScriptUri()}, {"range", RangeOf(7, 6, 8)}}}));
  auto labels = [&](int id) {
    std::set<std::string> out;
    for (const json& item : c.Reply(id)["result"]["items"]) out.insert(item["label"]);
    return out;
  };
  EXPECT_TRUE(labels(4).contains("夏"));
  EXPECT_TRUE(labels(4).contains("lin"));  // the scene's portrait row
  EXPECT_TRUE(labels(5).contains("支线"));
  std::vector<int> lines;
  for (const json& l : c.Reply(6)["result"]) {
    // References can also lie in other files, so the list is narrowed to the script before its
    // lines are compared.
    if (l["uri"] == ScriptUri()) lines.push_back(l["range"]["start"]["line"]);
  }
  EXPECT_EQ(lines, (std::vector<int>{0, 2, 8}));
  // Its portrait is the one @CHAR names
  EXPECT_NE(c.Reply(7)["result"]["contents"]["value"].get<std::string>().find("lin.bmp"), std::string::npos)
      << c.Reply(7).dump();
}

TEST(LspServer, RenameANodeOrAVariableAcrossTheScript) {
  LspConversation c;
  c.Initialize();
  c.Open(ScriptUri(), Script);
  // A rename is answered with edits for the client to apply. No change is sent back here, so the
  // requests that follow still see the original script.
  c.Request(2, "textDocument/rename", {{"textDocument", {{"uri", ScriptUri()}}},
                                        {"position", {{"line", 9}, {"character", 7}}},
                                        {"newName", "第三"}});
  c.Request(3, "textDocument/rename", {{"textDocument", {{"uri", ScriptUri()}}},
                                        {"position", {{"line", 5}, {"character", 6}}},
                                        {"newName", "心情"}});
  c.Request(4, "textDocument/prepareRename", LspConversation::At(ScriptUri(), 10, 7));
  // Three names that must be refused for the node 第二: the id of another node, one containing the
  // header's separator, and an empty one.
  for (auto [id, name] : {std::pair{5, "start"}, std::pair{6, "a|b"}, std::pair{7, ""}}) {
    c.Request(id, "textDocument/rename", {{"textDocument", {{"uri", ScriptUri()}}},
                                          {"position", {{"line", 9}, {"character", 7}}},
                                          {"newName", name}});
  }
  c.Run();
  const json& node = c.Reply(2)["result"]["changes"][ScriptUri()];
  // The comparison is of whole arrays, so the edits must come in document order: the NEXT target,
  // the choice target, then the header itself.
  EXPECT_EQ(node, json::array({{{"range", RangeOf(0, 24, 26)}, {"newText", "第三"}},
                               {{"range", RangeOf(6, 15, 17)}, {"newText", "第三"}},
                               {{"range", RangeOf(9, 6, 8)}, {"newText", "第三"}}}))
      << node.dump();
  std::vector<int> lines;
  for (const json& e : c.Reply(3)["result"]["changes"][ScriptUri()]) lines.push_back(e["range"]["start"]["line"]);
  EXPECT_EQ(lines, (std::vector<int>{3, 5, 7}));
  EXPECT_EQ(c.Reply(4)["result"]["placeholder"], "start");
  EXPECT_EQ(c.Reply(5)["error"]["code"], -32803);  // a node of that id exists
  EXPECT_EQ(c.Reply(6)["error"]["code"], -32602);
  EXPECT_EQ(c.Reply(7)["error"]["code"], -32602);
}

// Bad input is answered with the protocol's error and the server goes on
TEST(LspServer, MalformedMessagesAreAnsweredNeverFatal) {
  LspConversation c;
  c.Request(2, "textDocument/hover", LspConversation::At(ScriptUri(), 0, 0));  // before initialize
  // The length is right for the five bytes that follow, so the frame itself is sound and only its
  // JSON fails to parse. The two frames after it fail in their headers: one has no length, the
  // other a length that is not a number.
  c.Raw("Content-Length: 5\r\n\r\nnot j");
  c.Raw("X-Other: 1\r\n\r\n");
  c.Raw("Content-Length: many\r\n\r\n");
  c.Initialize();
  c.Send({{"jsonrpc", "1.0"}, {"id", 3}, {"method", "initialize"}});
  c.Request(4, "no/such/method", json::object());
  // A notification carries no id and so gets no reply; what counts is that the requests after it
  // are still answered.
  c.Notify("no/such/notification", json::object());
  c.Request(5, "textDocument/definition", {{"textDocument", {{"uri", ScriptUri()}}}});  // no position
  c.Request(6, "textDocument/definition", LspConversation::At("file:///nowhere.txt", 0, 0));
  c.Open(ScriptUri(), Script);
  c.Notify("textDocument/didChange", {{"textDocument", {{"uri", ScriptUri()}, {"version", 2}}},
                                      {"contentChanges", {{{"range", "bad"}, {"text", "x"}}}}});
  // Sent after the malformed change to show which text the server holds: the target is still found
  // at its old position.
  c.Request(7, "textDocument/definition", LspConversation::At(ScriptUri(), 6, 16));
  EXPECT_EQ(c.Run(), 0);

  EXPECT_EQ(c.Reply(2)["error"]["code"], -32002);
  int parseErrors = 0;
  // A message that cannot be parsed has no readable id, so its error carries a null one and Reply
  // cannot find it by number. The three raw frames above account for the count of 3.
  for (const json& m : c.received) parseErrors += m.contains("error") && m["error"]["code"] == -32700 && m["id"].is_null();
  EXPECT_EQ(parseErrors, 3);
  EXPECT_EQ(c.Reply(3)["error"]["code"], -32600);
  EXPECT_EQ(c.Reply(4)["error"]["code"], -32601);
  EXPECT_EQ(c.Reply(5)["error"]["code"], -32602);
  EXPECT_EQ(c.Reply(6)["error"]["code"], -32602);
  // The malformed change left the text as it was
  EXPECT_EQ(c.Reply(7)["result"][0]["range"], RangeOf(9, 6, 8));
  EXPECT_EQ(c.Reply(9999)["result"], nullptr);

  LspConversation abrupt;
  abrupt.Initialize();
  // The exit is sent by hand and Run(false) adds nothing, so the server sees exit without a
  // shutdown request and must return 1 instead of 0.
  abrupt.Notify("exit", nullptr);
  EXPECT_EQ(abrupt.Run(false), 1);  // exit without shutdown
}

TEST(LspServer, HugeOrBinaryFilesAreRefusedWithADiagnostic) {
  // The zero bytes come from the count constructor, because a string literal would be cut at its
  // first zero byte.
  const std::string binary = "PK\x03\x04" + std::string(200, '\0') + "#NODE a\n";
  std::string huge;
  // Reserving only saves reallocations. The loop below sets the size: it adds 26 bytes at a time
  // and stops once the text is larger than 16 MiB, so it passes that mark by 26 bytes at most.
  huge.reserve(MaxMessageBytes / 3);
  while (huge.size() <= (std::size_t{16} << 20)) huge += "#NODE a | 很长的故事\n";
  LspConversation c;
  c.Initialize();
  c.Open("file:///tmp/binary.txt", binary);
  c.Open("file:///tmp/huge.txt", huge);
  c.Request(2, "textDocument/completion", LspConversation::At("file:///tmp/binary.txt", 0, 0));
  c.Run();
  for (const char* uri : {"file:///tmp/binary.txt", "file:///tmp/huge.txt"}) {
    std::vector<json> published = c.Diagnostics(uri);
    ASSERT_EQ(published.size(), 1u) << uri;
    // Exactly one finding: a refused file gets the refusal alone, with no lint findings about its
    // contents.
    ASSERT_EQ(published[0].size(), 1u) << uri;
    EXPECT_EQ(published[0][0]["code"], "file-refused") << uri;
  }
  // The document is open but refused, so the request fails with -32803; a document that was not
  // opened gives -32602, as the malformed-message test shows.
  EXPECT_EQ(c.Reply(2)["error"]["code"], -32803);
}

// A scene that does not load is reported where its error points, from the editor's text
TEST(LspServer, SceneErrorsPointIntoTheEditedScene) {
  std::ifstream file(GameDir() / "scene" / "default.scene.json");
  std::string scene((std::istreambuf_iterator<char>(file)), {});
  const std::string key = "\"startNodeId\": \"start\",";
  // Guards the replace below, which would throw if the fixture no longer held this text.
  ASSERT_NE(scene.find(key), std::string::npos);
  // The extra setting goes on the same line and ends with a comma, so the JSON stays well formed
  // and no later line moves. Only the unknown name can be at fault, and the error must point to
  // this line.
  scene.replace(scene.find(key), key.size(), key + " \"colour\": 1,");
  LspConversation c;
  c.Initialize();
  c.Open(ScriptUri(), Script);
  c.Open(SceneUri(), scene, "json");
  c.Run();
  // Opening the script may already have published findings for the scene as it is on disk, so the
  // error is looked for in the last list.
  std::vector<json> published = c.Diagnostics(SceneUri());
  ASSERT_FALSE(published.empty());
  const json* error = FindCode(published.back(), "scene-error");
  ASSERT_NE(error, nullptr) << published.back().dump(1);
  EXPECT_NE(error->at("message").get<std::string>().find("unknown setting name \"colour\""), std::string::npos);
  EXPECT_EQ(error->at("range")["start"]["line"], 12);
  // The script is checked again, alone: no more findings of the game
  std::vector<json> script = c.Diagnostics(ScriptUri());
  // The first list comes from opening the script with the scene still sound, the second from
  // opening the edited scene.
  ASSERT_EQ(script.size(), 2u);
  EXPECT_NE(FindCode(script[0], "speaker-without-portrait"), nullptr);
  EXPECT_EQ(FindCode(script[1], "speaker-without-portrait"), nullptr);
}

}  // namespace
}  // namespace tovalen::app::lsp
