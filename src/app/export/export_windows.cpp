// `tovalen export windows GAME OUT`: the Windows program (built by tools/setup --windows,
// found like the browser build) renamed after the game, with the game's icon written into
// its resources and marked windowed (no console window), ICU's data beside it, the DLLs
// it needs that Windows lacks, and the game with its fonts; packed as OUT.zip beside OUT.
#include <cstdio>
#include <set>

#include "app/export/export_commands.hpp"
#include "app/export/export_folder.hpp"
#include "app/export/pe_image.hpp"
#include "app/export/windows_icon.hpp"
#include "app/export/zip_archive.hpp"
#include "engine/assets/resource_path.hpp"

namespace tovalen::app {

namespace {

constexpr std::size_t LongestName = 80;  // bytes of the program's name before .exe

// Windows' own libraries: every system has them
bool IsSystemLibrary(std::string name) {
  for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  static const std::set<std::string> system = {
      "kernel32.dll", "user32.dll",   "gdi32.dll",    "winmm.dll",   "imm32.dll",    "ole32.dll",
      "oleaut32.dll", "version.dll",  "advapi32.dll", "setupapi.dll", "shell32.dll", "dinput8.dll",
      "usp10.dll",    "rpcrt4.dll",   "msvcrt.dll",   "ucrtbase.dll", "ntdll.dll",    "ws2_32.dll",
      "shlwapi.dll",  "comdlg32.dll", "comctl32.dll", "uxtheme.dll",  "dwmapi.dll",   "bcrypt.dll",
      "crypt32.dll",  "secur32.dll",  "hid.dll",      "cfgmgr32.dll", "opengl32.dll", "dbghelp.dll"};
  return system.contains(name) || name.starts_with("api-ms-win-");
}

// The title as a file name Windows keeps: its letters (any script), without the characters
// Windows forbids, runs of spaces made one, no leading or trailing dots and spaces, not a
// device name; empty when nothing is left
std::string WindowsFileName(const std::string& title) {
  std::string name;
  for (char c : title) {
    const auto u = static_cast<unsigned char>(c);
    const bool forbidden = u < 0x20 || std::string_view("<>:\"/\\|?*").find(c) != std::string_view::npos;
    if (forbidden || c == ' ') {
      if (!name.empty() && name.back() != ' ') name += ' ';
    } else {
      name += c;
    }
  }
  if (name.size() > LongestName) {
    std::size_t cut = LongestName;
    while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80) --cut;  // whole characters
    name.resize(cut);
  }
  const auto trim = [](char c) { return c == ' ' || c == '.'; };
  while (!name.empty() && trim(name.back())) name.pop_back();
  std::size_t start = 0;
  while (start < name.size() && trim(name[start])) ++start;
  name.erase(0, start);
  if (!name.empty() && !tv::IsConfinedId(name + ".exe")) name += '_';  // CON, NUL, COM1, ...
  return name;
}

// The program: --program, $TOVALEN_WINDOWS_PROGRAM, or build/windows/tovalen.exe above this program
fs::path FindWindowsProgram(const std::string& given) {
  return FindPrebuilt(given, "TOVALEN_WINDOWS_PROGRAM", fs::path("windows") / "tovalen.exe");
}

}  // namespace

std::string ExportedProgramName(const std::string& gameTitle, const fs::path& gameDir) {
  std::string name = WindowsFileName(gameTitle);
  if (name.empty()) name = WindowsFileName(fs::absolute(gameDir).lexically_normal().filename().string());
  if (name.empty()) name = WindowsFileName(fs::absolute(gameDir).lexically_normal().parent_path().filename().string());
  return name.empty() ? "game" : name;
}

int ExportWindows(const fs::path& gameDir, const fs::path& outGiven, const std::string& programGiven) {
  ExportGame game;
  std::string error;
  auto fail = [&](int status) {
    std::fprintf(stderr, "tovalen export windows: %s\n", error.c_str());
    return status;
  };
  const fs::path program = FindWindowsProgram(programGiven);
  std::error_code ec;
  if (program.empty() || !fs::is_regular_file(program, ec)) {
    error = program.empty() ? "no Windows program found (build/windows/tovalen.exe)"
                            : "no Windows program at " + program.string();
    error += "; build it with tools/setup --windows, or give --program FILE (or $TOVALEN_WINDOWS_PROGRAM)";
    return fail(2);
  }
  std::string image;
  std::vector<PeResource> resources;
  std::vector<std::string> imports;
  if (!ReadBytes(program, &image)) {
    error = "cannot read " + program.string();
    return fail(1);
  }
  if (!ReadPeResources(image, &resources, &error) || !PeImportedLibraries(image, &imports, &error)) {
    error = program.string() + ": " + error;
    return fail(1);
  }
  // ICU's data (the line-break rules) and the DLLs Windows lacks lie beside the program
  std::vector<fs::path> beside;
  for (const fs::directory_entry& e : fs::directory_iterator(program.parent_path(), ec)) {
    const std::string name = e.path().filename().string();
    if (name.starts_with("icudt") && name.ends_with(".dat")) beside.push_back(e.path());
  }
  if (beside.empty()) {
    error = "ICU's data (icudt*.dat) is not beside " + program.string() + "; build it again with tools/setup --windows";
    return fail(1);
  }
  std::size_t libraries = 0;
  for (const std::string& dll : imports) {
    if (IsSystemLibrary(dll)) continue;
    const fs::path file = program.parent_path() / dll;
    if (!fs::is_regular_file(file, ec)) {
      error = program.string() + " needs " + dll + ", which is not beside it";
      return fail(1);
    }
    beside.push_back(file);
    ++libraries;
  }
  if (!CheckGameForExport(gameDir, game, &error)) {
    error = gameDir.string() + ": " + error;
    return fail(1);
  }
  const fs::path out = fs::absolute(outGiven, ec).lexically_normal();
  if (!PrepareExportFolder(out, "windows", &error)) return fail(2);

  // The icon, and no console window for a player; read back, so an icon that did not
  // take is an error and never a program with the engine's own
  std::vector<IconPicture> icon;
  if (!MakeWindowsIcon(game.iconFile, game.themeColor, &icon, &error)) return fail(1);
  SetPeIcon(resources, icon);
  std::vector<PeResource> written;
  if (!WritePeResources(image, resources, &error) || !SetPeWindowedSubsystem(image, &error) ||
      !ReadPeResources(image, &written, &error)) {
    error = "cannot write the icon into " + program.filename().string() + ": " + error;
    return fail(1);
  }
  if (PeIconSides(written) != std::vector<int>(std::begin(WindowsIconSides), std::end(WindowsIconSides))) {
    error = "the icon written into the program does not read back";
    return fail(1);
  }
  const std::string name = ExportedProgramName(game.gameTitle, gameDir) + ".exe";
  if (!WriteBytes(out / name, image, &error)) return fail(1);
  for (const fs::path& file : beside) {
    if (!CopyFileTo(file, out / file.filename(), &error)) return fail(1);
  }
  if (!CopyGameWithFonts(gameDir, out / "game", &error)) return fail(1);
  if (!MarkExportFolder(out, "windows", &error)) return fail(1);
  const fs::path archive = out.string() + ".zip";
  if (!ZipFolder(out, archive, &error)) return fail(1);
  std::printf("exported \"%s\" to %s (%s; %s) and %s\n", game.title.c_str(), out.c_str(), name.c_str(),
              libraries ? (std::to_string(libraries) + (libraries == 1 ? " DLL" : " DLLs") + " beside it").c_str()
                        : "a static build: no DLLs but Windows' own",
              archive.c_str());
  return 0;
}

}  // namespace tovalen::app
