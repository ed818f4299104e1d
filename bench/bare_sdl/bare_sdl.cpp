// The yardstick for start-up time: a bare SDL program that opens the same window,
// draws one line of text with SDL_ttf and presents it. Prints the time from the start
// of main to the first present, like `window_scene_bench --report-first-frame`.
//
//   bare_sdl [FONT_FILE] [--frames N] [--fps N]
//
// With --fps it paces its frames as the game does (the floor of the wall-clock frame rows).
//
// The browser build of it (web/CMakeLists.txt) draws once and marks the first frame for
// the page, like the game's page does.
#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>

int main(int argc, char** argv) {
  auto started = std::chrono::steady_clock::now();
  std::string font = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";
  int frames = 1;
  int fps = 0;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--frames") == 0 && i + 1 < argc) {
      frames = std::atoi(argv[++i]);
    } else if (std::strcmp(argv[i], "--fps") == 0 && i + 1 < argc) {
      fps = std::atoi(argv[++i]);
    } else {
      font = argv[i];
    }
  }
  if (SDL_Init(SDL_INIT_VIDEO) != 0 || TTF_Init() != 0) {
    std::fprintf(stderr, "bare_sdl: %s\n", SDL_GetError());
    return 1;
  }
  SDL_Window* window = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1280, 720,
                                        SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC) : nullptr;
  TTF_Font* ttf = TTF_OpenFont(font.c_str(), 40);
  if (!renderer || !ttf) {
    std::fprintf(stderr, "bare_sdl: %s\n", SDL_GetError());
    return 1;
  }
  SDL_Surface* text = TTF_RenderUTF8_Blended(ttf, "你好，Tovalen！", SDL_Color{255, 255, 255, 255});
  SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, text);
  for (int f = 0; f < frames; ++f) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
    }
    SDL_SetRenderDrawColor(renderer, 20, 20, 30, 255);
    SDL_RenderClear(renderer);
    SDL_Rect dest{100, 100, text->w, text->h};
    SDL_RenderCopy(renderer, texture, nullptr, &dest);
    SDL_RenderPresent(renderer);
    if (fps > 0) {
      static const auto paceFrom = std::chrono::steady_clock::now();  // the first present
      auto due = paceFrom + std::chrono::microseconds(static_cast<long long>(f * 1e6 / fps));
      auto left = std::chrono::duration_cast<std::chrono::milliseconds>(due - std::chrono::steady_clock::now()).count();
      if (left > 0) SDL_Delay(static_cast<Uint32>(left));
    }
    if (f == 0) {
      double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
      SDL_RendererInfo info{};
      SDL_GetRendererInfo(renderer, &info);
      std::fprintf(stderr, "first-frame: %.1f ms (renderer %s)\n", ms, info.name);
#ifdef __EMSCRIPTEN__
      EM_ASM({
        if (typeof Tovalen !== 'undefined') Tovalen.firstFrameAt = performance.now();
      });
      // The page keeps showing the frame; nothing is torn down
      return 0;
#endif
    }
  }
  SDL_DestroyTexture(texture);
  SDL_FreeSurface(text);
  TTF_CloseFont(ttf);
  SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
  TTF_Quit();
  SDL_Quit();
  return 0;
}
