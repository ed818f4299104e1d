// Stage: the next line's pictures decoded ahead (engine/assets/picture_preloader.hpp).
// The next line is the node's next one, or at the node's end the first line of its NEXT
// successor; routing commands and choices may lead elsewhere, which then decodes when shown.
#include "engine/assets/resource_loader.hpp"
#include "engine/core/engine.hpp"
#include "game/story/story_component.hpp"

namespace tovalen {

void TovalenRovuvuDE::PreloadNextLinePictures() {
  tv::ResourceLoader* resources = element() ? engine().resources : nullptr;
  if (!resources || !currentNode) return;
  // What was decoded for this line goes to its textures before the frame draws it
  resources->preloader.Collect();
  std::size_t next = static_cast<std::size_t>(currentLineIndex) + 1;
  const VNNode* node = currentNode;
  if (next >= node->lines.size()) {
    node = node->nextNodeId.empty() ? nullptr : nodes.Find(node->nextNodeId);
    next = 0;
  }
  if (!node || next >= node->lines.size()) return;
  VNLine line = node->lines[next];
  std::vector<std::shared_ptr<tv::Texture>> pictures;
  if (auto sprite = ResolveBackgroundSprite(line.backgroundId)) pictures.push_back(sprite->texture);
  if (auto sprite = PortraitSprite(line.speakerId, line.expression)) pictures.push_back(sprite->texture);
  resources->preloader.Request(pictures);
}

}  // namespace tovalen
