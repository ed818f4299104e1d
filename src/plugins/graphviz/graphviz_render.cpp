// libtovalen_graphviz.so: lays out and renders a story map's graph with Graphviz (libgvc).
// Loaded by `tovalen map` (app/author/graphviz_plugin.hpp) only when it writes .svg or .png.
#include <graphviz/gvc.h>

#include <cstdio>

#include "app/author/graphviz_plugin.hpp"

namespace {

int Fail(char* error, std::size_t size, const char* message, const char* detail = "") {
  if (size > 0) std::snprintf(error, size, "%s%s", detail, message);
  return 1;
}

}  // namespace

extern "C" __attribute__((visibility("default"))) int tovalen_graphviz_render(const char* dot, const char* format,
                                                                              const char* path, char* error,
                                                                              std::size_t errorSize) {
  // One context for the process: the Pango plugin keeps a pointer into the context's
  // font-name cache, so a second context after freeing the first reads freed memory
  static GVC_t* const gvc = gvContext();
  Agraph_t* g = agmemread(dot);
  if (!g) return Fail(error, errorSize, "graphviz could not read the graph");
  int status = 0;
  if (gvLayout(gvc, g, "dot") != 0) {
    status = Fail(error, errorSize, "graphviz layout failed");
  } else {
    if (gvRenderFilename(gvc, g, format, path) != 0) {
      char prefix[1024];
      std::snprintf(prefix, sizeof prefix, "%s: graphviz could not render ", path);
      status = Fail(error, errorSize, format, prefix);
    }
    gvFreeLayout(gvc, g);
  }
  agclose(g);
  return status;
}
