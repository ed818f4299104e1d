#include "app/author/graphviz_plugin.hpp"

#include <filesystem>
#include <mutex>
#include <vector>

#include "engine/platform/platform.hpp"

namespace tovalen::app {

namespace {

namespace fs = std::filesystem;

std::vector<fs::path> PluginCandidates() {
  std::vector<fs::path> out;
  fs::path exe = tv::platform::ExecutablePath();
  if (!exe.empty()) {
    out.push_back(exe.parent_path() / GraphvizPluginFile);
    out.push_back(exe.parent_path().parent_path() / "lib" / "tovalen" / GraphvizPluginFile);
  }
#ifdef TOVALEN_GRAPHVIZ_PLUGIN_BUILT
  // Test programs live elsewhere in the build tree than the plugin they were built with
  out.emplace_back(TOVALEN_GRAPHVIZ_PLUGIN_BUILT);
#endif
  return out;
}

}  // namespace

GraphvizRenderFn LoadGraphvizRenderer(std::string* error) {
  static std::once_flag once;
  static GraphvizRenderFn render = nullptr;
  static std::string failure;
  std::call_once(once, [] {
    std::vector<fs::path> candidates = PluginCandidates();
    for (const fs::path& path : candidates) {
      std::error_code ec;
      if (!fs::exists(path, ec)) continue;
      // Never closed: Graphviz keeps its context for the process
      std::string why;
      void* lib = tv::platform::LoadSharedLibrary(path.string(), &why);
      if (!lib) {
        failure = "cannot load the Graphviz renderer: " + why;
        return;
      }
      render = reinterpret_cast<GraphvizRenderFn>(tv::platform::FindSymbol(lib, GraphvizRenderSymbol));
      if (!render) failure = path.string() + ": no " + GraphvizRenderSymbol;
      return;
    }
    failure = std::string("the Graphviz renderer (") + GraphvizPluginFile +
              ") is not installed next to tovalen; write a .dot file instead";
  });
  if (!render && error) *error = failure;
  return render;
}

}  // namespace tovalen::app
