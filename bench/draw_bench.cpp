// Per-frame drawing cost of a busy game screen at 1920 x 1080 (see busy_scene.hpp).
//
//   build/release/bench/draw_bench                      # software renderer only
//   DISPLAY=:99 build/release/bench/draw_bench          # also the window renderer
//
// UnchangedFrame: the walk that finds a frame unchanged (what an idle frame costs).
// TypewriterStep: one more character of the body text: layout of that label and a draw
// of the changed region into the software surface (which keeps its pixels).
// SoftwareRedraw: a full redraw into the software surface (CPU rasterisation of every
// pixel, the upper bound; pictures come from copies made at their drawn size). WindowRedraw: a full redraw through the window's renderer
// (command submission; with a GPU the pixels are not CPU work), flushed, not presented.
// WindowFrame: the same presented without vsync, counting the CPU time of every thread.
#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "busy_scene.hpp"
#include "engine/backend/headless/software_screen.hpp"
#include "engine/backend/sdl/render/ui_renderer.hpp"
#include "engine/config.hpp"
#include "engine/text/utf8.hpp"

namespace {

struct Fixture {
  tv::HeadlessDisplay display;
  tv::Engine engine;
  bench::BusyScene scene;
  Fixture() {
    engine.log.echoToStderr = false;
    display.Install(engine);
    scene = bench::BuildBusyScene(engine);
    engine.Step(tv::config::FrameStep);
    display.screen().Render(engine);  // glyphs rasterised, textures uploaded
  }
};

void UnchangedFrame(benchmark::State& state) {
  Fixture f;
  tv::UiRenderer* ui = f.display.screen().renderer();
  for (auto _ : state) {
    bool changed = ui->Prepare(f.engine);
    benchmark::DoNotOptimize(changed);
  }
  state.counters["commands"] = ui->commandCount();
}
BENCHMARK(UnchangedFrame)->Unit(benchmark::kMicrosecond);

void TypewriterStep(benchmark::State& state) {
  Fixture f;
  tv::UiRenderer* ui = f.display.screen().renderer();
  std::string full = bench::BusyLine;
  int units = tv::text::Utf16Length(full);
  int shown = units / 2;
  for (auto _ : state) {
    shown = shown % units + 1;
    f.scene.body->text = tv::text::Utf16Prefix(full, shown);
    ui->Prepare(f.engine);
    ui->Render();
  }
}
BENCHMARK(TypewriterStep)->Unit(benchmark::kMicrosecond);

void SoftwareRedraw(benchmark::State& state) {
  Fixture f;
  tv::UiRenderer* ui = f.display.screen().renderer();
  ui->Prepare(f.engine);
  for (auto _ : state) {
    ui->Invalidate();  // everything, not only what changed
    ui->Render();
  }
}
BENCHMARK(SoftwareRedraw)->Unit(benchmark::kMicrosecond);

// Window renderer: full redraws, flushed (WindowRedraw) or presented without vsync
// (WindowFrame, process CPU time: a software GL driver rasterises on its own threads)
void WindowDraw(benchmark::State& state, bool present) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    state.SkipWithError("no display for a window renderer");
    return;
  }
  SDL_Window* window = SDL_CreateWindow("draw_bench", 0, 0, 1920, 1080, present ? 0 : SDL_WINDOW_HIDDEN);
  SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED) : nullptr;
  if (!renderer) {
    state.SkipWithError("no window renderer");
    if (window) SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return;
  }
  SDL_RendererInfo info{};
  SDL_GetRendererInfo(renderer, &info);
  {
    Fixture f;
    tv::UiRenderer ui(renderer, f.display.fonts());
    ui.Draw(f.engine);
    SDL_RenderFlush(renderer);
    for (auto _ : state) {
      ui.Render();
      present ? SDL_RenderPresent(renderer) : (void)SDL_RenderFlush(renderer);
    }
    state.SetLabel(std::string("renderer ") + info.name);
  }
  SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}
void WindowRedraw(benchmark::State& state) { WindowDraw(state, false); }
void WindowFrame(benchmark::State& state) { WindowDraw(state, true); }
BENCHMARK(WindowRedraw)->Unit(benchmark::kMicrosecond);
BENCHMARK(WindowFrame)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime()->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
