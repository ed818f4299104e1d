// Cross-fades of the stage, drawn over changes that already happened: a changed
// background is covered by a ghost of the old picture that fades out; a portrait slot
// fades its new picture in over a ghost of the old one fading out. The images' own
// pictures, colours and flags are exactly what the story set (and what snapshots show).
#include "engine/core/engine.hpp"
#include "engine/ui/canvas_group.hpp"
#include "engine/ui/image.hpp"
#include "game/story/story_component.hpp"

namespace tovalen {
namespace {

DrawnLook LookOf(const tv::Image* image) {
  DrawnLook look;
  if (!image || !image->element()) return look;
  look.shown = image->element()->activeSelf() && image->enabled() && (image->sprite || image->color.a > 0);
  look.sprite = image->sprite;
  look.color = image->color;
  look.preserveAspect = image->preserveAspect;
  return look;
}

// The ghost beside an image: same rectangle, no input; created on first use
tv::Image* EnsureGhost(tv::Engine& engine, const tv::Image& image, tv::Handle<tv::Image>& ghost) {
  if (!ghost) {
    tv::Element* el = engine.CreateElement(image.element()->name() + "_Previous", image.element()->parent());
    ghost = el->AddComponent<tv::Image>();
    ghost->raycastTarget = false;
  }
  ghost->element()->rect = image.element()->rect;
  return ghost;
}

void ShowLookIn(tv::Image* ghost, const DrawnLook& look) {
  ghost->sprite = look.sprite;
  ghost->color = look.color;
  ghost->preserveAspect = look.preserveAspect;
  ghost->element()->SetActive(true);
}

}  // namespace

void TovalenRovuvuDE::WatchStageTransitions() {
  bool fading = transitions.started && !skipMode;

  // Background: the old picture on top, fading out, uncovers the new one
  DrawnLook background = LookOf(backgroundImage);
  if (fading && backgroundFadeSeconds > 0 && backgroundImage && !background.SamePicture(transitions.background)) {
    if (transitions.background.shown) {
      tv::Image* ghost = EnsureGhost(engine(), *backgroundImage, transitions.backgroundGhost);
      ghost->element()->SetSiblingIndex(backgroundImage->element()->GetSiblingIndex() + 1);
      ShowLookIn(ghost, transitions.background);
      tv::CanvasGroup* group = EnsureCanvasGroup(ghost->element());
      group->alpha = 1;
      StartFade(group, 0, backgroundFadeSeconds, ghost->element(), false);
    } else if (background.shown) {
      tv::CanvasGroup* group = EnsureCanvasGroup(backgroundImage->element());
      group->alpha = 0;
      StartFade(group, 1, backgroundFadeSeconds, nullptr, false);
    }
  }
  transitions.background = std::move(background);

  // Portraits: the new picture fades in over the old one fading out beneath it
  const std::array<tv::Image*, 3> slots{leftPortrait, centerPortrait, rightPortrait};
  for (std::size_t i = 0; i < slots.size(); ++i) {
    tv::Image* slot = slots[i];
    DrawnLook look = LookOf(slot);
    if (fading && portraitFadeSeconds > 0 && slot && !look.SamePicture(transitions.portraits[i])) {
      if (transitions.portraits[i].shown) {
        tv::Image* ghost = EnsureGhost(engine(), *slot, transitions.portraitGhosts[i]);
        ghost->element()->SetSiblingIndex(slot->element()->GetSiblingIndex());
        ShowLookIn(ghost, transitions.portraits[i]);
        tv::CanvasGroup* ghostGroup = EnsureCanvasGroup(ghost->element());
        ghostGroup->alpha = 1;
        StartFade(ghostGroup, 0, portraitFadeSeconds, ghost->element(), false);
      }
      if (look.shown) {
        tv::CanvasGroup* group = EnsureCanvasGroup(slot->element());
        group->alpha = 0;
        StartFade(group, 1, portraitFadeSeconds, nullptr, false);
      }
    }
    transitions.portraits[i] = std::move(look);
  }
}

}  // namespace tovalen
