// `tovalen map`: the story as a graph. One box per node (id, title, number of lines,
// the backgrounds it shows), arrows for NEXT successors and for choices (labelled with
// the choice text), the start node and the ad placement nodes marked, unreachable nodes
// grey. The .dot text is written here; Graphviz (libgvc) lays it out and renders it.
//
//   std::string dot = StoryMapDot(AnalyzeScript(text), {{"chapter_08", "ad_01_chapter_08"}});
//   RenderStoryMap(dot, "map.svg", &error);    // .svg, .png or .dot by the extension
#pragma once

#include <string>
#include <vector>

#include "app/author/story_analysis.hpp"

namespace tovalen {
class TovalenTapTapInterstitialAds;
}  // namespace tovalen

namespace tovalen::app {

// A node where an interstitial ad may show
struct AdMark {
  std::string triggerNodeId;
  std::string placementId;
};

// The enabled placements of a controller; the defaults when it is null
std::vector<AdMark> AdMarksOf(const TovalenTapTapInterstitialAds* ads);

std::string StoryMapDot(const StoryAnalysis& analysis, const std::vector<AdMark>& ads);

// Writes the graph to `path` in the format its extension names; false with an error
bool RenderStoryMap(const std::string& dot, const std::string& path, std::string* error);

}  // namespace tovalen::app
