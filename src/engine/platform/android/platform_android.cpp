// The platform layer on Android: SDL runs the game inside its activity. Worker threads,
// but the game builds on SDL's thread (the host's calls stay there); the app's internal
// storage; the system's font folder; the landscape lock set before the window exists.
#include <SDL2/SDL.h>
#include <SDL2/SDL_system.h>

#include "engine/platform/common/font_folder_resolver.hpp"
#include "engine/platform/common/orientation_hint.hpp"
#include "engine/platform/common/sleeping_loop.hpp"
#include "engine/platform/platform.hpp"

namespace tv::platform {

void StartProgram(int*, char***) {}

bool HasWorkerThreads() { return true; }
bool BuildsGameOnOwnThread() { return false; }

std::string DataFolder() {
  const char* path = SDL_AndroidGetInternalStoragePath();
  return path ? path : "";
}

bool KeepsStoreInMemory() { return false; }
void PersistCommittedStore() {}
PersistProblem LastPersistProblem() { return PersistProblem::None; }

// A game's files are assets inside the package, which SDL reads; nothing is mapped
MappedFile::MappedFile(const std::string&) {}
MappedFile::~MappedFile() = default;

std::unique_ptr<SystemFontResolver> MakeSystemFontResolver() {
  return std::make_unique<FontFolderResolver>("/system/fonts");
}

void PrepareSdl() {}

// SDL reads the allowed orientations when it makes the window, which is before the game
// exists: this is the screen's own orientation, the one lockLandscapeOnMobile writes
void BeforeWindowOpens(Orientation orientation) { SDL_SetHint(SDL_HINT_ORIENTATIONS, OrientationHint(orientation)); }

// The window fills the display; SDL reports no insets of its own here
RectF SafeArea(int width, int height, int, int) { return {0, 0, float(width), float(height)}; }

bool LacksGpu() { return false; }

int RunMainLoop(std::unique_ptr<MainLoop> loop) { return RunSleepingLoop(*loop); }

void NoteFirstFrame() {}
void NoteGameLoaded(std::function<std::string()>) {}

// Android's text-to-speech is not reached through the bridge yet
bool Speak(const std::string&) { return false; }
void StopSpeaking() {}

// Every file of the game is here
bool FileArrived(const std::string&) { return true; }
std::string ArrivingFile(const std::string&) { return {}; }
void WantFiles(const std::vector<std::string>&) {}
void ShowWaitingForFiles(bool) {}

}  // namespace tv::platform
