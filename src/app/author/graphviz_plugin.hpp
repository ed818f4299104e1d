// The Graphviz renderer of `tovalen map` lives in its own shared library
// (libtovalen_graphviz.so, src/plugins/graphviz/), loaded with dlopen only when a map is
// rendered to .svg or .png, so no other command loads Graphviz at start-up.
//
//   GraphvizRenderFn render = LoadGraphvizRenderer(&error);
//   if (render) ok = render(dot.c_str(), "svg", "map.svg", buffer, sizeof buffer) == 0;
//
// The entry point is C: a NUL-terminated graph text, a Graphviz output format, a path;
// 0 on success, otherwise a one-line error written into the buffer.
#pragma once

#include <cstddef>
#include <string>

extern "C" {
using GraphvizRenderFn = int (*)(const char* dot, const char* format, const char* path, char* error,
                                 std::size_t errorSize);
}

namespace tovalen::app {

constexpr const char* GraphvizPluginFile = "libtovalen_graphviz.so";
constexpr const char* GraphvizRenderSymbol = "tovalen_graphviz_render";

// Loads the plugin once for the process (next to the executable, in ../lib/tovalen, or
// where this build made it); null with an error naming what is missing
GraphvizRenderFn LoadGraphvizRenderer(std::string* error);

}  // namespace tovalen::app
