// A window showing a fixed scene through the real SDL loop (RunSdlGame): for the
// first-frame and idle measurements (bench/first_frame.sh, bench/idle_cpu.sh) and for
// screenshots of the drawing under a display (e.g. Xvfb).
//
//   window_scene_bench [--scene busy|test|typing] [--frames N] [--seconds S] [--screenshot FILE]
//                      [--device NAME] [--size W H] [--report-first-frame] [--no-vsync]
//
// "test" is the drawing-test scene (wrapped CJK/Latin text, a preserved-aspect picture,
// a half-filled bar, a masked scroll view); "busy" a game-like screen; nothing in
// either animates, so once drawn the loop sits idle. "typing" is the busy screen with
// its body text typing itself out at 40 characters a second, over and over.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "../tests/support/ui_test_scene.hpp"
#include "busy_scene.hpp"
#include "engine/backend/sdl/window/sdl_game.hpp"
#include "engine/text/utf8.hpp"

namespace {

// Types the label's text one UTF-16 unit every 25 ms, then starts again after a pause
class Typewriter : public tv::Component {
 public:
  explicit Typewriter(tv::Text* label) : label_(label), full_(label->text) {}
  void Start() override { StartRoutine(Type()); }

 private:
  tv::Routine Type() {
    for (;;) {
      int units = tv::text::Utf16Length(full_);
      for (int i = 1; i <= units; ++i) {
        label_->text = tv::text::Utf16Prefix(full_, i);
        co_await tv::WaitForSeconds{0.025f};
      }
      co_await tv::WaitForSeconds{1.0f};
    }
  }
  tv::Text* label_;
  std::string full_;
};

}  // namespace

int main(int argc, char** argv) {
  tv::SdlOptions options;
  std::string scene = "busy";
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    auto next = [&]() -> const char* {
      if (i + 1 >= argc) {
        std::fprintf(stderr, "window_scene_bench: %s needs a value\n", a.c_str());
        std::exit(2);
      }
      return argv[++i];
    };
    if (a == "--scene") scene = next();
    else if (a == "--frames") options.quitAfterFrames = std::atoi(next());
    else if (a == "--seconds") options.quitAfterSeconds = std::atof(next());
    else if (a == "--screenshot") options.screenshotPath = next();
    else if (a == "--device") options.device = next();
    else if (a == "--size") {
      options.width = std::atoi(next());
      options.height = std::atoi(next());
    } else if (a == "--report-first-frame") options.reportFirstFrame = true;
    else if (a == "--no-vsync") options.vsync = false;
    else {
      std::fprintf(stderr, "window_scene_bench: unknown option %s\n", a.c_str());
      return 2;
    }
  }
  if (options.quitAfterFrames == 0 && options.quitAfterSeconds == 0) options.quitAfterSeconds = 10;
  if (scene != "busy" && scene != "test" && scene != "typing") {
    std::fprintf(stderr, "window_scene_bench: unknown scene %s (busy, test or typing)\n", scene.c_str());
    return 2;
  }
  return tv::RunSdlGame(options, [&](tv::Engine& engine) {
    if (scene == "test") {
      tv::testing::BuildUiTestScene(engine);
    } else {
      bench::BusyScene busy = bench::BuildBusyScene(engine);
      if (scene == "typing") busy.body->element()->AddComponent<Typewriter>(busy.body);
    }
    return true;
  });
}
