// The platform layer on Windows: threads, the user's application data folder, files
// mapped into memory, the system's font folder behind the game's own fonts, and a main
// loop that sleeps between frames. Paths are UTF-8 throughout: the program's manifest
// makes UTF-8 its code page, and what takes wide characters gets them converted here.
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#include <shellapi.h>
#include <shlobj.h>

#include <SDL2/SDL.h>
#include <unicode/putil.h>
#include <unicode/udata.h>

#include <cstdio>
#include <string>
#include <vector>

#include "engine/platform/common/font_folder_resolver.hpp"
#include "engine/platform/common/no_host_bridge.hpp"
#include "engine/platform/common/sleeping_loop.hpp"
#include "engine/platform/platform.hpp"
#include "engine/platform/windows/wide_path.hpp"

namespace tv {

std::unique_ptr<AndroidBridge> CreatePlatformAndroidBridge() { return std::make_unique<NoHostAndroidBridge>(); }

namespace platform {

namespace {

// ICU's data file (icudt*.dat) beside the program, mapped through the wide API and handed
// to ICU: ICU opens a data folder through the ANSI code page, which may not hold the
// folder's name. Without the file ICU is pointed at the folder and says what it lacks
void UseIcuDataBesideProgram() {
  std::wstring folder = Wide(ExecutablePath());
  folder.resize(folder.find_last_of(L"\\/") + 1);
  WIN32_FIND_DATAW found{};
  HANDLE search = FindFirstFileW((folder + L"icudt*.dat").c_str(), &found);
  if (search != INVALID_HANDLE_VALUE) {
    FindClose(search);
    static MappedFile data(Utf8((folder + found.cFileName).c_str()));  // ICU keeps the pointer
    UErrorCode status = U_ZERO_ERROR;
    if (data.data()) udata_setCommonData(data.data(), &status);
    if (data.data() && U_SUCCESS(status)) return;
  }
  static std::string icuFolder = Utf8(folder.c_str());
  u_setDataDirectory(icuFolder.c_str());
}

}  // namespace

// The arguments as UTF-8 (the narrow ones Windows passes are in the ANSI code page, which
// may not hold them); the console speaks UTF-8 as the program does; ICU's data (the break
// rules, built with the program) lies beside the executable; SDL is started by our main
void StartProgram(int* argc, char*** argv) {
  int n = 0;
  if (LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &n)) {
    static std::vector<std::string> utf8;
    static std::vector<char*> pointers;
    for (int i = 0; i < n; ++i) utf8.push_back(Utf8(wide[i]));
    for (std::string& arg : utf8) pointers.push_back(arg.data());
    pointers.push_back(nullptr);
    LocalFree(wide);
    *argc = n;
    *argv = pointers.data();
  }
  SetConsoleOutputCP(CP_UTF8);
  // An exported game is a windowed program: started from a console it has no output of its
  // own, so `<game>.exe run` prints to the console it was started from
  if (!GetStdHandle(STD_OUTPUT_HANDLE) && AttachConsole(ATTACH_PARENT_PROCESS)) {
    std::freopen("CONOUT$", "w", stdout);
    std::freopen("CONOUT$", "w", stderr);
  }
  UseIcuDataBesideProgram();
  SDL_SetMainReady();
}

bool HasWorkerThreads() { return true; }
bool BuildsGameOnOwnThread() { return true; }

// The user's roaming application data folder (%APPDATA%)
std::string DataFolder() {
  PWSTR path = nullptr;
  std::string folder;
  if (SHGetKnownFolderPath(FOLDERID_RoamingAppData, KF_FLAG_CREATE, nullptr, &path) == S_OK) folder = Utf8(path);
  CoTaskMemFree(path);
  return folder;
}

bool KeepsStoreInMemory() { return false; }
void PersistCommittedStore() {}
PersistProblem LastPersistProblem() { return PersistProblem::None; }

MappedFile::MappedFile(const std::string& path) {
  HANDLE file = CreateFileW(WidePath(path).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return;
  LARGE_INTEGER size{};
  if (GetFileSizeEx(file, &size) && size.QuadPart > 0 && size.QuadPart <= INT_MAX) {
    if (HANDLE mapping = CreateFileMappingW(file, nullptr, PAGE_READONLY, 0, 0, nullptr)) {
      data_ = MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, 0);
      if (data_) size_ = static_cast<std::size_t>(size.QuadPart);
      CloseHandle(mapping);  // the view keeps the mapping
    }
  }
  CloseHandle(file);
}

MappedFile::~MappedFile() {
  if (data_) UnmapViewOfFile(data_);
}

// The system's font folder (the game's own font files come first in every chain); for
// what a label's fonts lack: Chinese (Microsoft YaHei, SimSun), Latin (Segoe UI, Arial),
// emoji (Segoe UI Emoji), as the system falls back
std::unique_ptr<SystemFontResolver> MakeSystemFontResolver() {
  wchar_t windows[MAX_PATH] = {};
  UINT n = GetWindowsDirectoryW(windows, MAX_PATH);
  std::string folder = n > 0 && n < MAX_PATH ? Utf8(windows) + "\\Fonts" : "C:\\Windows\\Fonts";
  return std::make_unique<FontFolderResolver>(
      folder, std::vector<std::string>{"msyh.ttc", "simsun.ttc", "segoeui.ttf", "arial.ttf", "seguiemj.ttf"});
}

// Sharp text on high-density displays: the window's pixels are the display's
void PrepareSdl() { SDL_SetHint(SDL_HINT_WINDOWS_DPI_AWARENESS, "permonitorv2"); }

void BeforeWindowOpens(Orientation) {}
RectF SafeArea(int width, int height, int, int) { return {0, 0, float(width), float(height)}; }
bool LacksGpu() { return false; }

int RunMainLoop(std::unique_ptr<MainLoop> loop) { return RunSleepingLoop(*loop); }

// Speech (SAPI) is not wired up yet: reading aloud is unavailable here
bool Speak(const std::string&) { return false; }
void StopSpeaking() {}

void NoteFirstFrame() {}
void NoteGameLoaded(std::function<std::string()>) {}

// Every file of the game is here
bool FileArrived(const std::string&) { return true; }
std::string ArrivingFile(const std::string&) { return {}; }
void WantFiles(const std::vector<std::string>&) {}
void ShowWaitingForFiles(bool) {}

}  // namespace platform
}  // namespace tv
