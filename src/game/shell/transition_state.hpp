// Drawing-only transitions of the story component: what the stage and the screens looked
// like when last drawn, and the fades running over them. State (pictures, active flags,
// ids) always changes at once; these records only steer canvas groups' alpha.
//
//   story.LateUpdate();   // compares the looks with the last frame's, starts and steps fades
//
// Plain data; the operations are the story component's (shell/transitions.cpp,
// stage/stage_transitions.cpp).
#pragma once

#include <array>
#include <memory>
#include <vector>

#include "engine/assets/sprite.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/math.hpp"
#include "game/story/story_line.hpp"

namespace tv {
class CanvasGroup;
class Element;
class Image;
}  // namespace tv

namespace tovalen {

// An image as it was drawn: enough to redraw it in a ghost while it fades out
struct DrawnLook {
  bool shown = false;  // active in the hierarchy with something to draw
  std::shared_ptr<tv::Sprite> sprite;
  tv::Color color;
  bool preserveAspect = false;

  bool SamePicture(const DrawnLook& o) const {
    return shown == o.shown && (!shown || (sprite == o.sprite && color == o.color));
  }
};

// A canvas group's alpha moving towards a target
struct GroupFade {
  tv::Handle<tv::CanvasGroup> group;  // gone: the fade is dropped
  float from = 0;
  float to = 1;
  float seconds = 0;
  float elapsed = 0;
  // At the end: the ghost element goes inactive, or a closing screen stops being drawn
  tv::Handle<tv::Element> ghost;
  bool closing = false;
  // Linear: from -> to; Hold: stays at `from`, then `to` at the end; Peak: from 0 up to 1
  // halfway and back to 0 (a cover a fade passes through)
  enum class Curve : std::uint8_t { Linear, Hold, Peak };
  Curve curve = Curve::Linear;
};

struct TransitionState {
  bool started = false;  // the first frame only records the looks
  // Screens and overlays: the fading roots of the UI table and their active flags last
  // frame, one entry per row in the table's order
  struct WatchedRoot {
    tv::Handle<tv::Element> root;
    bool active = false;
  };
  std::vector<WatchedRoot> roots;
  // Stage: the background and the three portrait slots
  DrawnLook background;
  std::array<DrawnLook, 3> portraits;
  tv::Handle<tv::Image> backgroundGhost;
  std::array<tv::Handle<tv::Image>, 3> portraitGhosts{};
  std::vector<GroupFade> fades;
  // How this frame's stage changes are drawn ("with ..."); reset after each frame
  StageTransition backgroundRequest{};
  std::array<StageTransition, 3> portraitRequests{};
  // The colour a "fade" passes through, over the background and the portraits
  tv::Handle<tv::Image> cover;
};

}  // namespace tovalen
