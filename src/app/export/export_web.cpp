// `tovalen export web GAME OUT`: the engine's browser build (made once by tools/setup
// --web) with the game's files under content-hashed names, fonts cut to the game's
// characters, a page, a web app manifest with icons and a service worker. What the page
// holds is in docs/publishing.md.
#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <optional>
#include <set>

#include <nlohmann/json.hpp>

#include "app/author/html_text.hpp"
#include "app/export/export_commands.hpp"
#include "app/export/export_folder.hpp"
#include "app/export/font_subset.hpp"
#include "app/export/web_icons.hpp"
#include "engine/assets/game_fonts.hpp"
#include "engine/text/utf8.hpp"

namespace tovalen::app {

namespace {

using nlohmann::json;

constexpr const char* EngineManifest = "engine.json";

// The engine's browser build: --engine, $TOVALEN_WEB_ENGINE, or build/web-engine above the program
fs::path FindWebEngine(const std::string& given) {
  if (!given.empty()) return given;
  if (const char* env = std::getenv("TOVALEN_WEB_ENGINE"); env && *env) return env;
  const fs::path manifest = FindPrebuilt({}, nullptr, fs::path("web-engine") / EngineManifest);
  return manifest.empty() ? manifest : manifest.parent_path();
}

std::string Extension(const std::string& path) {
  std::string ext = fs::path(path).extension().string();
  for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return ext;
}

bool IsPicture(const std::string& ext) { return ext == ".png" || ext == ".jpg" || ext == ".jpeg"; }
bool IsAnyPicture(const std::string& ext) { return IsPicture(ext) || ext == ".webp" || ext == ".bmp"; }
bool IsAudio(const std::string& ext) { return ext == ".ogg" || ext == ".wav" || ext == ".mp3" || ext == ".flac"; }

// The first bytes of a PNG or JPEG up to the end of what its header reader needs (the
// size): the page puts them in place of a picture not fetched yet, so the game knows every
// picture's size from the start. Empty when the picture has no such header.
std::string HeaderPrefix(const std::string& bytes, const std::string& ext) {
  if (ext == ".png") return bytes.size() >= 33 ? bytes.substr(0, 33) : std::string();
  // JPEG: markers up to and through the frame header (SOF0..SOF15 but DHT, JPG, DAC)
  std::size_t i = 2;
  if (bytes.size() < 4 || static_cast<unsigned char>(bytes[0]) != 0xFF || static_cast<unsigned char>(bytes[1]) != 0xD8)
    return {};
  while (i + 4 <= bytes.size()) {
    if (static_cast<unsigned char>(bytes[i]) != 0xFF) return {};
    const unsigned char m = static_cast<unsigned char>(bytes[i + 1]);
    if (m == 0xFF) {
      ++i;
      continue;
    }
    const std::size_t len = (std::size_t(static_cast<unsigned char>(bytes[i + 2])) << 8) | static_cast<unsigned char>(bytes[i + 3]);
    const std::size_t end = i + 2 + len;
    if (end > bytes.size()) return {};
    if (m >= 0xC0 && m <= 0xCF && m != 0xC4 && m != 0xC8 && m != 0xCC) return bytes.substr(0, end);
    i = end;
  }
  return {};
}

std::string Base64(const std::string& bytes) {
  static const char* table = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  std::size_t i = 0;
  for (; i + 2 < bytes.size(); i += 3) {
    unsigned v = (unsigned(static_cast<unsigned char>(bytes[i])) << 16) | (unsigned(static_cast<unsigned char>(bytes[i + 1])) << 8) |
                 static_cast<unsigned char>(bytes[i + 2]);
    for (int k = 18; k >= 0; k -= 6) out += table[(v >> k) & 63];
  }
  if (i < bytes.size()) {
    unsigned v = unsigned(static_cast<unsigned char>(bytes[i])) << 16;
    if (i + 1 < bytes.size()) v |= unsigned(static_cast<unsigned char>(bytes[i + 1])) << 8;
    out += table[(v >> 18) & 63];
    out += table[(v >> 12) & 63];
    out += i + 1 < bytes.size() ? table[(v >> 6) & 63] : '=';
    out += '=';
  }
  return out;
}

// A gzip copy beside a file that compresses, for servers that send pre-compressed files
bool WriteGzipBeside(const fs::path& file, const std::string& bytes, std::string* error) {
  const std::string gz = file.string() + ".gz";
  gzFile f = gzopen(gz.c_str(), "wb9");
  if (!f) {
    *error = "cannot write " + gz;
    return false;
  }
  const bool ok = gzwrite(f, bytes.data(), static_cast<unsigned>(bytes.size())) == static_cast<int>(bytes.size());
  if (gzclose(f) != Z_OK || !ok) {
    *error = "cannot write " + gz;
    return false;
  }
  std::error_code ec;
  if (fs::file_size(gz, ec) + 64 > bytes.size()) fs::remove(gz, ec);  // no gain
  return true;
}

// JSON that may stand inside a <script> element
std::string ScriptJson(const json& j) {
  std::string s = j.dump(-1, ' ', false, json::error_handler_t::replace);
  std::string out;
  for (char c : s) {
    if (c == '<') {
      out += "\\u003c";
    } else {
      out += c;
    }
  }
  return out;
}

void ReplaceAll(std::string& s, const std::string& from, const std::string& to) {
  for (std::size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size())) s.replace(at, from.size(), to);
}

// A short name for the home screen: the title cut to 12 characters
std::string ShortName(const std::string& title) {
  std::string out;
  std::size_t i = 0, n = 0;
  while (i < title.size() && n < 12) {
    tv::text::AppendUtf8(out, tv::text::DecodeNext(title, i));
    ++n;
  }
  return out;
}

class WebExport {
 public:
  WebExport(ExportGame& game, fs::path engine, fs::path out) : g_(game), engine_(std::move(engine)), out_(std::move(out)) {}

  bool Run(std::string* error) {
    error_ = error;
    std::string manifestText;
    if (!ReadBytes(engine_ / EngineManifest, &manifestText)) {
      return Fail("no engine build in " + engine_.string() + " (tools/setup --web builds it)");
    }
    engineInfo_ = json::parse(manifestText, nullptr, false);
    if (!engineInfo_.is_object()) return Fail(engine_.string() + "/" + EngineManifest + " is damaged; build it again");
    return Engine() && GameFiles() && Fonts() && Icons() && Manifest() && Page() && Worker() &&
           MarkExportFolder(out_, "web", error_);
  }

  std::size_t files() const { return written_; }

 private:
  bool Fail(std::string text) {
    *error_ = std::move(text);
    return false;
  }

  // Writes bytes under a content-hashed name below folder; returns the URL relative to the page
  std::optional<std::string> Put(const std::string& folder, const std::string& stem, const std::string& ext,
                                 const std::string& bytes, bool compress, bool precache = true) {
    const std::string name = folder + "/" + (stem.empty() ? "" : stem + ".") + ContentHash(bytes) + ext;
    const fs::path file = out_ / name;
    std::error_code ec;
    if (!fs::exists(file, ec)) {
      if (!WriteBytes(file, bytes, error_)) return std::nullopt;
      if (compress && !WriteGzipBeside(file, bytes, error_)) return std::nullopt;
      ++written_;
    }
    if (precache) precache_.push_back(name);
    allBytes_ += bytes;
    return name;
  }

  bool Engine() {
    for (const char* key : {"js", "wasm", "icu"}) {
      const std::string name = engineInfo_.value(key, "");
      std::string bytes;
      if (name.empty() || !ReadBytes(engine_ / name, &bytes)) return Fail("the engine build lacks its " + std::string(key) + " file");
      fs::path n(name);
      auto url = Put("e", n.stem().string(), n.extension().string(), bytes, true);
      if (!url) return false;
      config_["engine"][key] = *url;
    }
    config_["engine"]["icuName"] = engineInfo_.value("icu", "");
    return true;
  }

  // The scene, the texts and the fonts are fetched before the game starts, with the
  // pictures the scene itself shows; everything else streams in the order the story
  // first names it
  bool GameFiles() {
    std::string scene, script;
    ReadBytes(g_.game->sceneFile, &scene);
    script = g_.game->script.text;
    std::vector<json> first, later;
    std::vector<std::pair<std::size_t, json>> ordered;
    std::set<std::string> shown;  // the ids of the pictures the scene's screens show
    for (const auto& [id, pointer] : ScenePictures(g_.game->sceneFile)) shown.insert(id);
    if (!g_.icon.empty()) shown.insert(g_.icon);
    for (const char* folder : {"scene", "resources", "data"}) {
      for (const std::string& rel : FilesBelow(g_.dir / folder)) {
        const std::string path = std::string(folder) + "/" + rel;
        if (path.starts_with("resources/" + std::string(tv::GameFontsFolder) + "/")) continue;  // cut below
        std::string bytes;
        if (!ReadBytes(g_.dir / path, &bytes)) return Fail("cannot read " + (g_.dir / path).string());
        const std::string ext = Extension(rel);
        const bool media = IsAnyPicture(ext) || IsAudio(ext);
        auto url = Put("g", "", ext, bytes, !media, false);
        if (!url) return false;
        json entry = {{"p", path}, {"u", *url}, {"s", bytes.size()}};
        // The id a script or the scene names it by: the path below resources/ without extension
        std::string id = rel.substr(0, rel.size() - ext.size());
        const bool named = shown.contains(id);
        // Texts, fonts, the scene's own pictures and pictures without a size header come first
        std::string stub = IsPicture(ext) && !named ? HeaderPrefix(bytes, ext) : std::string();
        if (!media || (IsAnyPicture(ext) && stub.empty())) {
          precache_.push_back(*url);
          first.push_back(entry);
          continue;
        }
        if (!stub.empty()) entry["h"] = Base64(stub);
        std::size_t at = script.find(id);
        const std::string base = fs::path(id).filename().string();
        if (at == std::string::npos) at = script.find(base);
        if (at == std::string::npos) at = script.size() + (scene.find("\"" + id + "\"") != std::string::npos ? 0 : 1);
        ordered.emplace_back(at, entry);
      }
    }
    // Translations are texts too: the game picks its language before the first line
    for (const std::string& path : TranslationFiles(g_.dir)) {
      std::string bytes;
      if (!ReadBytes(g_.dir / path, &bytes)) return Fail("cannot read " + (g_.dir / path).string());
      auto url = Put("g", "", ".po", bytes, true);
      if (!url) return false;
      first.push_back({{"p", path}, {"u", *url}, {"s", bytes.size()}});
    }
    std::stable_sort(ordered.begin(), ordered.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (auto& [at, entry] : ordered) later.push_back(entry);
    for (json& e : first) {
      e["f"] = 1;
      files_.push_back(e);
    }
    for (json& e : later) files_.push_back(e);
    return true;
  }

  // The game's own fonts cut to its characters; without a CJK font among them, the
  // system's CJK font (and, for a game with no fonts, its Latin one) cut the same way
  bool Fonts() {
    const std::u32string chars = GameCharacters(g_.dir);
    std::u32string cjk;
    for (char32_t c : chars) {
      if (IsCjk(c)) cjk += c;
    }
    std::vector<std::pair<std::string, std::pair<fs::path, unsigned>>> fonts;  // name in the page, file, face
    std::size_t covered = 0;
    for (const std::string& file : tv::FindGameFontFiles(g_.dir / "resources")) {
      fonts.push_back({fs::path(file).stem().string() + ".ttf", {file, 0}});
      covered = std::max(covered, FontCoverage(file, 0, cjk));
    }
    const bool ownFonts = !fonts.empty();
    if (!cjk.empty() && covered < cjk.size()) {
      unsigned index = 0;
      fs::path system = SystemFont(true, &index);
      if (system.empty()) return Fail("the game shows CJK text, ships no CJK font and fontconfig finds none");
      fonts.push_back({std::string(ownFonts ? "zz-1-" : "1-") + system.stem().string() + "-subset.ttf", {system, index}});
    }
    if (!ownFonts) {
      unsigned index = 0;
      fs::path latin = SystemFont(false, &index);
      if (!latin.empty()) fonts.push_back({"2-" + latin.stem().string() + "-subset.ttf", {latin, index}});
    }
    for (const auto& [name, source] : fonts) {
      std::string bytes;
      if (!SubsetFont(source.first, source.second, chars, &bytes, error_)) return false;
      auto url = Put("g", "", ".ttf", bytes, true);
      if (!url) return false;
      files_.insert(files_.begin(), json{{"p", "resources/" + std::string(tv::GameFontsFolder) + "/" + name},
                                         {"u", *url}, {"s", bytes.size()}, {"f", 1}});
    }
    return true;
  }

  bool Icons() {
    struct Icon {
      int side;
      bool maskable;
    };
    for (Icon icon : {Icon{192, false}, Icon{512, false}, Icon{512, true}}) {
      std::string png;
      if (!MakeIconPng(g_.iconFile, icon.side, icon.maskable, g_.themeColor, &png, error_)) return false;
      auto url = Put("icons", std::string(icon.maskable ? "maskable-" : "icon-") + std::to_string(icon.side), ".png", png, false);
      if (!url) return false;
      icons_.push_back({{"src", *url}, {"sizes", std::to_string(icon.side) + "x" + std::to_string(icon.side)},
                        {"type", "image/png"}, {"purpose", icon.maskable ? "maskable" : "any"}});
    }
    return true;
  }

  bool Manifest() {
    json m = {{"name", g_.title},
              {"short_name", ShortName(g_.title)},
              {"id", "./"},
              {"start_url", "./"},
              {"scope", "./"},
              {"display", "fullscreen"},
              {"orientation", "landscape"},
              {"background_color", g_.themeColor},
              {"theme_color", g_.themeColor},
              {"icons", icons_}};
    const std::string text = m.dump(1, ' ', false, json::error_handler_t::replace) + "\n";
    allBytes_ += text;
    return WriteBytes(out_ / "manifest.webmanifest", text, error_);
  }

  bool Page() {
    std::string page;
    if (!ReadBytes(engine_ / engineInfo_.value("page", "page.html"), &page)) return Fail("the engine build lacks its page");
    std::string stream;
    if (!ReadBytes(engine_ / engineInfo_.value("stream", "stream.js"), &stream)) return Fail("the engine build lacks its loader");
    config_["files"] = files_;
    config_["version"] = ContentHash(allBytes_);
    ReplaceAll(page, "{{TITLE}}", HtmlEscape(g_.title));
    ReplaceAll(page, "{{THEME_COLOR}}", g_.themeColor);
    ReplaceAll(page, "{{ICON}}", icons_[0]["src"].get<std::string>());
    ReplaceAll(page, "{{CONFIG}}", ScriptJson(config_));
    ReplaceAll(page, "{{STREAM}}", stream);
    allBytes_ += page;
    return WriteBytes(out_ / "index.html", page, error_);
  }

  // The worker's cache is named after everything the export holds: a new export makes a
  // new cache and the worker drops the old one
  bool Worker() {
    std::string worker;
    if (!ReadBytes(engine_ / engineInfo_.value("worker", "sw.js"), &worker)) return Fail("the engine build lacks its worker");
    // Kept at install: the page, the engine, the icons and the first screen's files (just
    // fetched: the browser's HTTP cache has them); the rest as the page streams them
    json shell = {"./", "index.html", "manifest.webmanifest"};
    std::set<std::string> seen;  // the same content twice is one file (and addAll refuses repeats)
    for (const std::string& url : precache_) {
      if (seen.insert(url).second) shell.push_back(url);
    }
    ReplaceAll(worker, "{{VERSION}}", ContentHash(allBytes_));
    ReplaceAll(worker, "{{SHELL}}", ScriptJson(shell));
    return WriteBytes(out_ / "sw.js", worker, error_);
  }

  ExportGame& g_;
  fs::path engine_, out_;
  std::string* error_ = nullptr;
  json engineInfo_, config_ = json::object(), files_ = json::array(), icons_ = json::array();
  std::vector<std::string> precache_;
  std::string allBytes_;
  std::size_t written_ = 0;
};

}  // namespace

int ExportWeb(const fs::path& gameDir, const fs::path& out, const std::string& engineDir) {
  const auto started = std::chrono::steady_clock::now();
  ExportGame game;
  std::string error;
  const fs::path engine = FindWebEngine(engineDir);
  if (engine.empty()) {
    std::fprintf(stderr, "tovalen export web: no engine build found; build it with tools/setup --web, or give --engine DIR\n");
    return 2;
  }
  if (!CheckGameForExport(gameDir, game, &error)) {
    std::fprintf(stderr, "tovalen export web: %s: %s\n", gameDir.c_str(), error.c_str());
    return 1;
  }
  if (!PrepareExportFolder(out, "web", &error)) {
    std::fprintf(stderr, "tovalen export web: %s\n", error.c_str());
    return 2;
  }
  WebExport web(game, engine, out);
  if (!web.Run(&error)) {
    std::fprintf(stderr, "tovalen export web: %s\n", error.c_str());
    return 1;
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  std::printf("exported \"%s\" to %s (%zu files, %.1f s); serve it with tools/serve-web %s\n", game.title.c_str(),
              out.c_str(), web.files(), seconds, out.c_str());
  return 0;
}

}  // namespace tovalen::app
