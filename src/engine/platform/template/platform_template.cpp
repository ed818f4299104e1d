// The platform layer for a new port: copy this folder to engine/platform/<name>/, name the
// platform in CMake (TOVALEN_PLATFORM, and a cmake/<name>.cmake mapping its libraries as
// cmake/web.cmake does), and answer each function for the platform. Every answer here is
// the safe one that works anywhere SDL runs: one thread, the game's own fonts, no mapped
// files, the whole window as the safe area, a loop that sleeps between frames. A POSIX
// system also builds engine/platform/posix/ (files, shared libraries, folder access);
// another writes those too (engine/platform/windows/ shows how). The test build compiles
// this file, so it stays complete as the interface grows.
#include <SDL2/SDL.h>

#include "engine/platform/common/font_folder_resolver.hpp"
#include "engine/platform/common/no_host_bridge.hpp"
#include "engine/platform/common/sleeping_loop.hpp"
#include "engine/platform/platform.hpp"

namespace tv {

// The consent bridge: a host application's stored answer (Android's activity), or none
std::unique_ptr<AndroidBridge> CreatePlatformAndroidBridge() { return std::make_unique<NoHostAndroidBridge>(); }

namespace platform {

// Set-up before anything else runs (a console's code page, data files beside the program)
void StartProgram(int*, char***) {}

// Threads: true once std::thread works on the platform (pictures and sounds then decode
// ahead); the game's build may run beside the window's start where SDL allows it
bool HasWorkerThreads() { return false; }
bool BuildsGameOnOwnThread() { return false; }

// Where the platform keeps an application's files (SDL_GetPrefPath is a portable start)
std::string DataFolder() {
  char* path = SDL_GetPrefPath("", "");
  std::string folder = path ? path : "";
  SDL_free(path);
  return folder;
}

// A store whose file is in memory needs a copy to persistent storage after each commit
bool KeepsStoreInMemory() { return false; }
void PersistCommittedStore() {}
PersistProblem LastPersistProblem() { return PersistProblem::None; }

// Map files where the platform can (fonts are read from the mapping), else leave empty
MappedFile::MappedFile(const std::string&) {}
MappedFile::~MappedFile() = default;

// The device's fonts, or the game's own font folder
std::unique_ptr<SystemFontResolver> MakeSystemFontResolver() {
  return std::make_unique<FontFolderResolver>("resources/Fonts");
}

// SDL hints that must be set before SDL_Init
void PrepareSdl() {}
// Where the window's orientation must be known before it exists (SDL_HINT_ORIENTATIONS)
void BeforeWindowOpens(Orientation) {}
// The display's cut-outs and rounded corners, in screen pixels from the bottom-left
RectF SafeArea(int width, int height, int, int) { return {0, 0, float(width), float(height)}; }
// True where SDL's accelerated renderer would rasterise on the CPU
bool LacksGpu() { return false; }

int RunMainLoop(std::unique_ptr<MainLoop> loop) { return RunSleepingLoop(*loop); }

// A page or host around the game that measures or inspects it
void NoteFirstFrame() {}
void NoteGameLoaded(std::function<std::string()>) {}

// Read the text with the platform's speech where it has one
bool Speak(const std::string&) { return false; }
void StopSpeaking() {}

// Every file of the game is here
bool FileArrived(const std::string&) { return true; }
std::string ArrivingFile(const std::string&) { return {}; }
void WantFiles(const std::vector<std::string>&) {}
void ShowWaitingForFiles(bool) {}

}  // namespace platform
}  // namespace tv
