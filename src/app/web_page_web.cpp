#include "app/web_page.hpp"

#include <emscripten.h>

#include <string>

#include "app/game_session.hpp"
#include "app/snapshot.hpp"

namespace tovalen::app {
namespace {
tv::Engine* pageEngine = nullptr;
GameServices* pageServices = nullptr;
}  // namespace

void PublishToPage(tv::Engine& engine, GameServices& services) {
  pageEngine = &engine;
  pageServices = &services;
  EM_ASM({
    if (typeof Tovalen !== 'undefined') Tovalen.gameLoadedAt = performance.now();
  });
}

}  // namespace tovalen::app

// The state snapshot as JSON text (valid until the next call); "null" before the game loaded
extern "C" EMSCRIPTEN_KEEPALIVE const char* tovalen_snapshot() {
  using namespace tovalen::app;
  static std::string text;
  text = pageEngine && pageServices ? BuildSnapshot(*pageEngine, *pageServices, false).dump() : "null";
  return text.c_str();
}
