// Text made safe inside HTML (and Graphviz's HTML-like labels): & < > " escaped, a tab
// as a space.
#pragma once

#include <string>
#include <string_view>

namespace tovalen::app {

inline std::string HtmlEscape(std::string_view s) {
  std::string out;
  for (char c : s) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\t': out += ' '; break;
      default: out += c;
    }
  }
  return out;
}

}  // namespace tovalen::app
