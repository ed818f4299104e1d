/*
 * Turns an analysed story into Graphviz DOT text and saves it as text or as a picture. StoryMapDot
 * writes the nodes first, each with a table from NodeLabel, then the edges, which look up the
 * names given to the nodes. Ad marks, such as those from AdMarksOf, are matched to nodes by
 * trigger node id. RenderStoryMap takes the finished text and lets the path's extension choose
 * between a plain file and the Graphviz plugin.
 */
#include "app/author/story_map.hpp"

#include <cstdio>
#include <fstream>
#include <unordered_map>

#include "app/author/graphviz_plugin.hpp"
#include "app/author/html_text.hpp"
#include "engine/text/utf8.hpp"
#include "game/ads/interstitial_ads.hpp"
#include "engine/platform/file_read.hpp"


namespace tovalen::app {

namespace {

constexpr const char* Font = "WenQuanYi Micro Hei,Noto Sans CJK SC,sans-serif";
constexpr std::size_t MaxBackgroundsShown = 6;
constexpr int WrapWidth = 14;  // code points per label line
constexpr const char* Legend =
    "black: NEXT   blue: choice   purple: @JUMP / @IF (with its condition)\n"
    "red dashed: target names no node (the first node starts)   "
    "orange: ad placement   grey: unreachable from the start node";

// Text inside a Graphviz HTML-like label
std::string Html(std::string_view s) { return HtmlEscape(s); }

// Escaped, broken into lines of at most `width` code points
std::string HtmlWrapped(std::string_view s, int width) {
  std::string out;
  std::size_t i = 0;
  int column = 0;
  while (i < s.size()) {
    std::size_t start = i;
    tv::text::DecodeNext(s, i);
    // The break goes in only when another code point follows a full row, so at width 14 a text of
    // 14 gets none and one of 15 is split into 14 and 1.
    if (column == width) {
      out += "<BR/>";
      column = 0;
    }
    // Escaping comes after cutting, so an escaped character counts as one column and is never
    // split by a break.
    out += Html(s.substr(start, i - start));
    ++column;
  }
  return out;
}

std::string Plural(std::size_t n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

// The label brings its own outer angle brackets, which mark it as HTML-like in DOT, so the caller
// must not quote it. A null `ad` leaves out the ad row.
std::string NodeLabel(const StoryAnalysis& a, const std::string& id, const VNNode& node, const AdMark* ad) {
  bool reachable = a.reachable.contains(id);
  bool start = id == a.startNode;
  const char* head = !reachable ? "#d9d9d9" : start ? "#b9e4b9" : "#d6e4f5";
  const char* ink = reachable ? "#222222" : "#8a8a8a";
  std::string font = std::string("<FONT COLOR=\"") + ink + "\">";
  std::string small = std::string("<FONT POINT-SIZE=\"10\" COLOR=\"") + ink + "\">";

  std::string l = std::string("<<TABLE BORDER=\"1\" CELLBORDER=\"0\" CELLSPACING=\"0\" CELLPADDING=\"4\" COLOR=\"") +
                  (reachable ? "#4a4a4a" : "#a0a0a0") + "\" BGCOLOR=\"" + (reachable ? "#ffffff" : "#efefef") + "\">";
  std::string title = id.empty() ? "(empty id)" : id;
  l += std::string("<TR><TD BGCOLOR=\"") + head + "\">" + font + "<B>" + (start ? "▶ " : "") + Html(title) +
       "</B></FONT></TD></TR>";
  // A title equal to the id would only show the same text twice.
  if (node.title != node.nodeId) l += "<TR><TD>" + font + HtmlWrapped(node.title, WrapWidth) + "</FONT></TD></TR>";
  std::string count = Plural(node.lines.size(), "line", "lines");
  if (!reachable) count += " · unreachable";
  l += "<TR><TD>" + small + count + "</FONT></TD></TR>";

  std::vector<std::string> bgs = a.BackgroundsOf(node);
  if (!bgs.empty()) {
    std::string rows;
    for (std::size_t i = 0; i < bgs.size() && i < MaxBackgroundsShown; ++i) {
      rows += "· " + Html(bgs[i]) + "<BR ALIGN=\"LEFT\"/>";
    }
    // With 8 backgrounds, six are listed and the last row reads "+2 more".
    if (bgs.size() > MaxBackgroundsShown) rows += "+" + std::to_string(bgs.size() - MaxBackgroundsShown) + " more<BR ALIGN=\"LEFT\"/>";
    l += "<TR><TD ALIGN=\"LEFT\" BALIGN=\"LEFT\">" + small + rows + "</FONT></TD></TR>";
  }
  if (ad) {
    l += "<TR><TD BGCOLOR=\"#f7c873\"><FONT POINT-SIZE=\"10\">AD " + Html(ad->placementId) + "</FONT></TD></TR>";
  }
  return l + "</TABLE>>";
}

// A quoted DOT string
std::string DotString(std::string_view s) {
  std::string out = "\"";
  for (char c : s) {
    // Newlines pass through as they are, since DOT allows them inside quotes; Legend relies on
    // this.
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

}  // namespace

std::vector<AdMark> AdMarksOf(const TovalenTapTapInterstitialAds* ads) {
  std::vector<AdMark> marks;
  // Stays empty when `ads` is given; otherwise the map shows the default placements, made with the
  // placeholder slot id.
  const std::vector<InterstitialPlacement> defaults =
      ads ? std::vector<InterstitialPlacement>{}
          : TovalenTapTapInterstitialAds::DefaultPlacements(PlaceholderInterstitialSlotId);
  for (const InterstitialPlacement& p : ads ? ads->placements : defaults) {
    if (p.enabled) marks.push_back(AdMark{p.triggerNodeId, p.placementId});
  }
  return marks;
}

std::string StoryMapDot(const StoryAnalysis& a, const std::vector<AdMark>& ads) {
  std::unordered_map<std::string, std::string> names;
  std::unordered_map<std::string, const AdMark*> adAt;
  // The first mark for a node wins, so a second placement with the same trigger is not drawn. The
  // map points into `ads`, which must outlive it.
  for (const AdMark& m : ads) adAt.try_emplace(m.triggerNodeId, &m);

  std::string d = "digraph story {\n";
  d += std::string("  graph [rankdir=TB, bgcolor=\"white\", pad=0.25, nodesep=0.35, ranksep=0.5, fontname=") +
       DotString(Font) + ", fontsize=10, labelloc=b, label=" + DotString(Legend) + "];\n";
  d += std::string("  node [shape=plain, fontname=") + DotString(Font) + ", fontsize=12];\n";
  d += std::string("  edge [fontname=") + DotString(Font) + ", fontsize=10, color=\"#4a4a4a\", arrowsize=0.7];\n";

  std::size_t index = 0;
  bool anyEnd = false;
  for (const auto& entry : a.nodes) {
    std::string name = "n";
    name += std::to_string(index++);
    // Story ids may hold characters that DOT identifiers cannot, so nodes are named n0, n1 and so
    // on by position, and the id appears only in the label.
    names[entry.key] = name;
    auto ad = adAt.find(entry.key);
    d += "  " + name + " [label=" + NodeLabel(a, entry.key, entry.value(), ad == adAt.end() ? nullptr : ad->second) +
         "];\n";
  }
  if (!a.startNode.empty()) {
    d += "  start [shape=circle, label=\"start\", style=filled, fillcolor=\"#2e7d32\", fontcolor=\"white\", "
         "fontsize=10, width=0.5, fixedsize=true];\n";
    d += "  start -> " + names[a.startNode] + " [color=\"#2e7d32\", penwidth=1.5];\n";
  }
  for (const StoryEdge& e : a.edges) {
    std::string attrs;
    std::string condition = e.condition.empty() ? "" : "if " + Html(e.condition);
    if (e.choice) {
      attrs = "color=\"#1f5fa8\", fontcolor=\"#1f5fa8\", label=<" + HtmlWrapped(e.label, WrapWidth) +
              (condition.empty() ? "" : "<BR/><I>" + condition + "</I>") + ">";
    } else if (e.jump) {
      // Calls come here too, since BuildGraph sets `jump` for them; without a condition the label
      // is "jump".
      attrs = "color=\"#7b1fa2\", fontcolor=\"#7b1fa2\", style=bold, label=<" +
              (condition.empty() ? std::string("jump") : condition) + ">";
    }
    // Replaces the attributes chosen above instead of adding to them. A choice "Go" to a missing
    // n9 keeps its text and reads "Go", then "no node n9 → first node"; a condition is no longer
    // shown.
    if (e.fallback) {
      std::string what = e.target.empty() ? "empty target" : "no node " + Html(e.target);
      attrs = "color=\"#c62828\", fontcolor=\"#c62828\", style=dashed, label=<" +
              (e.choice ? HtmlWrapped(e.label, WrapWidth) + "<BR/>" : std::string()) + what + " → first node>";
    }
    // Must come last: Graphviz keeps the later value of a repeated attribute, so grey overrides
    // the line colour while the label and its colour stay.
    if (!a.reachable.contains(e.from)) attrs += std::string(attrs.empty() ? "" : ", ") + "color=\"#b0b0b0\"";
    // Both ends must be keys of a.nodes, as operator[] would give an empty name for others.
    // BuildGraph ensures it by sending unknown targets to the first node.
    d += "  " + names[e.from] + " -> " + names[e.to] + (attrs.empty() ? "" : " [" + attrs + "]") + ";\n";
  }
  // Walks the nodes rather than `a.ends`, an unordered set, so the output follows the story's
  // iteration order.
  for (const auto& entry : a.nodes) {
    if (!a.ends.contains(entry.key)) continue;
    anyEnd = true;
    d += "  " + names[entry.key] + " -> end [color=\"#6d4c41\"];\n";
  }
  // DOT lets the edges above name "end" before it is described; without endings no stray circle is
  // drawn.
  if (anyEnd) {
    d += "  end [shape=doublecircle, label=\"end\", style=filled, fillcolor=\"#6d4c41\", fontcolor=\"white\", "
         "fontsize=10, width=0.45, fixedsize=true];\n";
  }
  return d + "}\n";
}

bool RenderStoryMap(const std::string& dot, const std::string& path, std::string* error) {
  // "Map.SVG" gives ".svg" after lowering; a path under four characters gives "" and ends as an
  // unknown format.
  std::string ext = path.size() >= 4 ? path.substr(path.size() - 4) : "";
  for (char& c : ext) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  if (ext == ".dot") {
    std::ofstream out(tv::Utf8Path(path), std::ios::binary);
    out << dot;
    // Closing flushes the buffer, so a write that fails only then is still seen by the check
    // below.
    out.close();
    if (!out) {
      *error = path + ": cannot write";
      return false;
    }
    return true;
  }
  // Checked before the plugin is loaded, so a wrong extension is reported even where Graphviz is
  // not installed.
  if (ext != ".svg" && ext != ".png") {
    *error = path + ": unknown format (expected .svg, .png or .dot)";
    return false;
  }
  GraphvizRenderFn render = LoadGraphvizRenderer(error);
  if (!render) return false;
  // Cairo renders the Chinese text through Pango; the core renderer writes the SVG
  const char* format = ext == ".png" ? "png:cairo" : "svg";
  // Starts as an empty string, so it can be read after a failure even if the renderer wrote
  // nothing into it.
  char message[1200] = "";
  if (render(dot.c_str(), format, path.c_str(), message, sizeof message) != 0) {
    *error = message;
    return false;
  }
  return true;
}

}  // namespace tovalen::app
