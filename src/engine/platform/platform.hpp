// The platform layer: everything that differs between the platforms the engine runs on,
// behind one interface. Each platform implements it in its own folder,
// engine/platform/<name>/ (desktop, web, android, windows), and CMake's TOVALEN_PLATFORM
// picks the one that is built; engine/platform/common/ holds what all of them share and
// posix/ what the POSIX systems share. A new port copies engine/platform/template/ and
// fills in each function.
//
//   if (tv::platform::HasWorkerThreads()) StartDecodeWorker();
//   auto fonts = tv::platform::MakeSystemFontResolver();
//   return tv::platform::RunMainLoop(std::move(loop));   // the exit status, or never returns
//
// Invariants: no code outside engine/platform/ tests which platform it is built for; it
// asks this interface. Every function may be called from the main thread; those marked
// "any thread" from others too.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/screen.hpp"

namespace tv {
class SystemFontResolver;
}  // namespace tv

namespace tv::platform {

// The program
// First thing in main: what the platform needs before anything else runs (the console's
// code page, where ICU's data lies); argv may be replaced by the same arguments in UTF-8
void StartProgram(int* argc, char*** argv);

// The running program's own file (what ships beside it lies in its folder); empty where
// the platform does not say
std::string ExecutablePath();
// A shared library loaded for the process's life (null and the reason when it cannot be),
// and a function of it (null when it has none of that name)
void* LoadSharedLibrary(const std::string& path, std::string* error);
void* FindSymbol(void* library, const char* name);

// Threads
// Whether worker threads may be started (decoding pictures and sounds ahead); any thread
bool HasWorkerThreads();
// Whether the game's build runs on a thread of its own while the window opens
bool BuildsGameOnOwnThread();

// The data folder: where a game's preference store lives, below "tovalen/"; empty when
// the platform gives none (then the store stays in memory)
std::string DataFolder();

// Whether new files can be made in an existing folder
bool FolderWritable(const std::string& folder);
// Whether a system error number means the disk or the user's quota is full
bool IsNoSpaceError(int systemErrno);

// The preference store's file
// Whether the file lives in memory and is copied to persistent storage after each commit
bool KeepsStoreInMemory();
// Called after every successful commit of a store kept in a file
void PersistCommittedStore();
enum class PersistProblem { None, NoSpace, NoAccess };
// Why the last copy to persistent storage was refused; None until one is and once one succeeds
PersistProblem LastPersistProblem();

// Reading a game file: a read-only mapping of its bytes where the platform maps files,
// else empty (the caller then reads the file through SDL, which also reaches packaged assets)
class MappedFile {
 public:
  MappedFile() = default;
  explicit MappedFile(const std::string& path);
  ~MappedFile();
  MappedFile(const MappedFile&) = delete;
  MappedFile& operator=(const MappedFile&) = delete;
  const void* data() const { return data_; }
  std::size_t size() const { return size_; }

 private:
  void* data_ = nullptr;
  std::size_t size_ = 0;
};

// Fonts: the device's own (fontconfig on a Linux desktop), or the game's font folder only
std::unique_ptr<SystemFontResolver> MakeSystemFontResolver();

// The window
// Before SDL starts (hints that must precede it, services it must not start)
void PrepareSdl();
// Before the window is made: the orientation the screen is locked to (Android reads it then)
void BeforeWindowOpens(Orientation orientation);
// The safe area of a screen of width × height pixels shown in a window of windowWidth ×
// windowHeight points: what the platform reports, else the whole screen
RectF SafeArea(int width, int height, int windowWidth, int windowHeight);
// Whether the window's GL would rasterise on the CPU (a desktop without a GPU render node)
bool LacksGpu();

// The main loop. RunMainLoop calls Frame until it returns false, waiting between frames as
// the loop says, and returns result(); where the platform drives the loop itself (the
// browser) it does not return
class MainLoop {
 public:
  virtual ~MainLoop() = default;
  virtual bool Frame() = 0;
  // Milliseconds to wait before the next frame (0: none), and whether the loop is idle
  // (nothing changes until an event or a routine wakes up)
  virtual int waitMilliseconds() const = 0;
  virtual bool idleWait() const = 0;
  virtual int result() const = 0;
};
int RunMainLoop(std::unique_ptr<MainLoop> loop);

// Speech: reads a text aloud through the platform's speech (a Chinese voice), stopping
// what it read before; false where the platform has none
bool Speak(const std::string& text);
void StopSpeaking();

// The page around the game (the browser): marks for its measurements, and the snapshot it
// may ask for; nothing elsewhere
void NoteFirstFrame();
void NoteGameLoaded(std::function<std::string()> snapshot);

// Files still on their way: in the browser a game's pictures and sounds stream in after
// the first screen (web/stream.js); until a picture arrives its file holds only its
// header. Elsewhere every file is always here and these do nothing.
bool FileArrived(const std::string& path);
// The file on its way for a path without extension (".../Audio/rain" for rain.ogg); empty
// when none is (a sound has no header to stand in for it)
std::string ArrivingFile(const std::string& pathWithoutExtension);
// The files the game needs next, most urgent first; replaces the previous list
void WantFiles(const std::vector<std::string>& paths);
// The page's small loading mark (shown once a wait passes 300 ms) on or off
void ShowWaitingForFiles(bool waiting);

}  // namespace tv::platform
