// The platform layer in the browser: one thread, the game's own fonts, the page's safe
// area, and the marks and snapshot the page reads for its tests and measurements. The
// store (store_persist.cpp) and the main loop (main_loop.cpp) have files of their own.
#include <emscripten.h>

#include <cstdlib>
#include <string>
#include <utility>

#include "engine/platform/common/font_folder_resolver.hpp"
#include "engine/platform/common/no_host_bridge.hpp"
#include "engine/platform/platform.hpp"

namespace tv {

std::unique_ptr<AndroidBridge> CreatePlatformAndroidBridge() { return std::make_unique<NoHostAndroidBridge>(); }

namespace platform {
namespace {

std::function<std::string()> snapshot;

// The page's safe area (CSS env(safe-area-inset-*), on the #safe element of web/shell.html)
// in CSS pixels: left, top, right, bottom
EM_JS(void, PageSafeInsets, (float* insets), {
  var safe = document.getElementById('safe');
  var r = safe ? safe.getBoundingClientRect() : null;
  var v = r ? [r.left, r.top, window.innerWidth - r.right, window.innerHeight - r.bottom] : [0, 0, 0, 0];
  for (var i = 0; i < 4; i++) HEAPF32[(insets >> 2) + i] = Math.max(0, v[i] || 0);
});

}  // namespace

void StartProgram(int*, char***) {}

// The build has no threads
bool HasWorkerThreads() { return false; }
bool BuildsGameOnOwnThread() { return false; }

// The page mounts its persistent storage there (and names the store's file itself)
std::string DataFolder() { return "/persist"; }

// The page's files are in memory already: SDL reads them directly
MappedFile::MappedFile(const std::string&) {}
MappedFile::~MappedFile() = default;

// The game's own fonts (the page's copy of resources/Fonts; TOVALEN_FONT_DIR for tests)
std::unique_ptr<SystemFontResolver> MakeSystemFontResolver() {
  const char* dir = std::getenv("TOVALEN_FONT_DIR");
  return std::make_unique<FontFolderResolver>(dir && *dir ? dir : "/game/resources/Fonts");
}

void PrepareSdl() {}
void BeforeWindowOpens(Orientation) {}

RectF SafeArea(int width, int height, int cssWidth, int cssHeight) {
  float inset[4] = {0, 0, 0, 0};
  PageSafeInsets(inset);
  float sx = cssWidth > 0 ? float(width) / float(cssWidth) : 1.0f;
  float sy = cssHeight > 0 ? float(height) / float(cssHeight) : 1.0f;
  float left = inset[0] * sx, top = inset[1] * sy, right = inset[2] * sx, bottom = inset[3] * sy;
  if (left + right >= float(width) || top + bottom >= float(height)) return {0, 0, float(width), float(height)};
  return {left, bottom, float(width) - left - right, float(height) - top - bottom};
}

bool LacksGpu() { return false; }

void NoteFirstFrame() {
  EM_ASM({
    if (typeof Tovalen !== 'undefined') Tovalen.firstFrameAt = performance.now();
  });
}

void NoteGameLoaded(std::function<std::string()> makeSnapshot) {
  snapshot = std::move(makeSnapshot);
  EM_ASM({
    if (typeof Tovalen !== 'undefined') Tovalen.gameLoadedAt = performance.now();
  });
}

// The page offers no speech yet
bool Speak(const std::string&) { return false; }
void StopSpeaking() {}

EM_JS(int, PagePending, (const char* path), {
  return (typeof Tovalen !== 'undefined' && Tovalen.pending && Tovalen.pending(UTF8ToString(path))) ? 1 : 0;
});
EM_JS(void, PageArriving, (const char* stem, char* out, int size), {
  var found = (typeof Tovalen !== 'undefined' && Tovalen.arriving) ? Tovalen.arriving(UTF8ToString(stem)) : '';
  stringToUTF8(found, out, size);
});
EM_JS(void, PageWant, (const char* paths), {
  if (typeof Tovalen !== 'undefined' && Tovalen.want) Tovalen.want(UTF8ToString(paths).split('\n').filter(Boolean));
});
EM_JS(void, PageWaiting, (int on), {
  if (typeof Tovalen !== 'undefined' && Tovalen.waiting) Tovalen.waiting(!!on);
});

bool FileArrived(const std::string& path) { return PagePending(path.c_str()) == 0; }

std::string ArrivingFile(const std::string& pathWithoutExtension) {
  char found[2048] = {};
  PageArriving(pathWithoutExtension.c_str(), found, sizeof found);
  return found;
}

void WantFiles(const std::vector<std::string>& paths) {
  std::string joined;
  for (const std::string& p : paths) joined += p + "\n";
  PageWant(joined.c_str());
}

void ShowWaitingForFiles(bool waiting) { PageWaiting(waiting ? 1 : 0); }

}  // namespace platform
}  // namespace tv

// The state snapshot as JSON text (valid until the next call); "null" before the game loaded
extern "C" EMSCRIPTEN_KEEPALIVE const char* tovalen_snapshot() {
  static std::string text;
  text = tv::platform::snapshot ? tv::platform::snapshot() : "null";
  return text.c_str();
}
