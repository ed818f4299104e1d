// The platform layer on a Linux desktop: threads, the XDG data folder, files mapped into
// memory, fontconfig, no bus daemon started for SDL, a GPU check for the renderer, and a
// main loop that sleeps until the next event or wake-up
#include <SDL2/SDL.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "engine/platform/common/no_host_bridge.hpp"
#include "engine/platform/common/sleeping_loop.hpp"
#include "engine/platform/desktop/fontconfig_resolver.hpp"
#include "engine/platform/desktop/session_bus.hpp"
#include "engine/platform/platform.hpp"

namespace tv {

std::unique_ptr<AndroidBridge> CreatePlatformAndroidBridge() { return std::make_unique<NoHostAndroidBridge>(); }

namespace platform {

void StartProgram(int*, char***) {}

bool HasWorkerThreads() { return true; }
bool BuildsGameOnOwnThread() { return true; }

// $XDG_DATA_HOME (an absolute one; a relative value is invalid and ignored), else
// ~/.local/share
std::string DataFolder() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg && xdg[0] == '/') return xdg;
  const char* home = std::getenv("HOME");
  if (!home || !*home) {
    const passwd* pw = getpwuid(getuid());
    home = pw ? pw->pw_dir : nullptr;
  }
  if (!home || !*home) return {};
  return (std::filesystem::path(home) / ".local" / "share").string();
}

// SQLite's commit in the file is durable by itself
bool KeepsStoreInMemory() { return false; }
void PersistCommittedStore() {}
PersistProblem LastPersistProblem() { return PersistProblem::None; }

MappedFile::MappedFile(const std::string& path) {
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return;
  struct stat st {};
  if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0 && st.st_size <= INT_MAX) {
    void* data = mmap(nullptr, static_cast<std::size_t>(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
    if (data != MAP_FAILED) {
      data_ = data;
      size_ = static_cast<std::size_t>(st.st_size);
    }
  }
  close(fd);  // the mapping stays valid without the descriptor
}

MappedFile::~MappedFile() {
  if (data_) munmap(data_, size_);
}

std::unique_ptr<SystemFontResolver> MakeSystemFontResolver() { return std::make_unique<FontConfigResolver>(); }

void PrepareSdl() { KeepBusFromAutolaunching(); }

// Desktop windows have no orientation
void BeforeWindowOpens(Orientation) {}

RectF SafeArea(int width, int height, int, int) { return {0, 0, float(width), float(height)}; }

// X11 or Wayland with no GPU render node: any GL there is a CPU rasteriser
bool LacksGpu() {
  const char* driver = SDL_GetCurrentVideoDriver();
  if (!driver || (std::strcmp(driver, "x11") != 0 && std::strcmp(driver, "wayland") != 0)) return false;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", ec)) {
    if (entry.path().filename().string().starts_with("renderD")) return false;
  }
  return true;
}

int RunMainLoop(std::unique_ptr<MainLoop> loop) { return RunSleepingLoop(*loop); }

void NoteFirstFrame() {}
void NoteGameLoaded(std::function<std::string()>) {}

// Every file of the game is here
bool FileArrived(const std::string&) { return true; }
std::string ArrivingFile(const std::string&) { return {}; }
void WantFiles(const std::vector<std::string>&) {}
void ShowWaitingForFiles(bool) {}

}  // namespace platform
}  // namespace tv
