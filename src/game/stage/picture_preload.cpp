// Stage: the pictures of what may come next decoded ahead
// (engine/assets/picture_preloader.hpp), most likely first: the node's next few lines (past
// its end, its NEXT successor's; up to a line with choices, which leads away), the first
// line of each node a jump or a choice on those lines may lead to. The preloader takes them in that order while its share of the memory
// budget lasts.
#include <algorithm>

#include "engine/assets/resource_loader.hpp"
#include "engine/core/engine.hpp"
#include "engine/platform/platform.hpp"
#include "game/story/story_component.hpp"

namespace tovalen {
namespace {

// Lines ahead of the current one whose pictures are asked for
constexpr std::size_t LinesAhead = 3;

}  // namespace

std::vector<std::shared_ptr<tv::Texture>> TovalenRovuvuDE::UpcomingPictures() {
  std::vector<std::shared_ptr<tv::Texture>> pictures;
  if (!currentNode || currentLineIndex < 0) return pictures;
  auto add = [&](const std::shared_ptr<tv::Sprite>& sprite) {
    if (sprite && sprite->texture && std::find(pictures.begin(), pictures.end(), sprite->texture) == pictures.end()) {
      pictures.push_back(sprite->texture);
    }
  };
  auto addLine = [&](const VNLine& line) {
    add(ResolveBackgroundSprite(line.backgroundId));
    add(PortraitSprite(line.speakerId, line.expression));
  };
  std::vector<std::string> branches;  // nodes a jump or a choice may lead to, in order
  auto addBranch = [&](const std::string& id) {
    if (!id.empty() && std::find(branches.begin(), branches.end(), id) == branches.end()) branches.push_back(id);
  };
  const VNNode* node = currentNode;
  std::size_t index = static_cast<std::size_t>(currentLineIndex);
  // A line with choices leads to their targets, not to the lines after it
  bool choice = false;
  for (const VNChoice& c : node->lines[index].choices) {
    addBranch(c.targetNodeId);
    choice = true;
  }
  for (std::size_t ahead = 0; ahead < LinesAhead && node && !choice; ++ahead) {
    ++index;
    for (const VNNodeCommand& command : node->commands) {
      if (command.beforeLine == index && command.kind != VNNodeCommand::Kind::Set) addBranch(command.targetNodeId);
    }
    if (index >= node->lines.size()) {
      node = node->nextNodeId.empty() ? nullptr : nodes.Find(node->nextNodeId);
      index = 0;
      if (!node || node->lines.empty()) break;
    }
    VNLine line = node->lines[index];
    addLine(line);
    for (const VNChoice& c : line.choices) {
      addBranch(c.targetNodeId);
      choice = true;
    }
  }
  for (const std::string& id : branches) {
    const VNNode* target = nodes.Find(id);
    if (target && !target->lines.empty()) addLine(target->lines[0]);
  }
  return pictures;
}

void TovalenRovuvuDE::PreloadNextLinePictures() {
  tv::ResourceLoader* resources = element() ? engine().resources : nullptr;
  if (!resources || !currentNode) return;
  // What was decoded for this line goes to its textures before the frame draws it
  resources->preloader.Collect();
  std::vector<std::shared_ptr<tv::Texture>> upcoming = UpcomingPictures();
  // A streamed page fetches them before the rest of the game's files
  std::vector<std::string> files;
  for (const auto& t : upcoming) {
    if (!t->filePath().empty()) files.push_back(t->filePath());
  }
  tv::platform::WantFiles(files);
  resources->preloader.Request(upcoming);
}

}  // namespace tovalen
