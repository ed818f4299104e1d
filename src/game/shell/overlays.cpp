// Overlays: the open-overlay test. An overlay is open exactly while its root's own
// active flag is set; the parents' state does not matter.
#include "engine/core/element.hpp"
#include "game/story/story_component.hpp"

namespace tovalen {

bool TovalenRovuvuDE::AnyOverlayOpen() const {
  for (const tv::Element* root : {saveLoadRoot, historyRoot, settingsRoot, galleryRoot}) {
    if (root && root->activeSelf()) return true;
  }
  return false;
}

}  // namespace tovalen
