// Cross-fades of the stage, drawn over changes that already happened: a changed
// background is covered by a ghost of the old picture that fades out; a portrait slot
// fades its new picture in over a ghost of the old one fading out. The images' own
// pictures, colours and flags are exactly what the story set (and what snapshots show).
#include <algorithm>
#include <utility>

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

namespace {

// The seconds a change is drawn over: its own transition's, else the scene's duration
float SecondsOf(const StageTransition& t, float global) {
  switch (t.kind) {
    case StageTransition::Kind::Default:
      return global;
    case StageTransition::Kind::Cut:
      return 0;
    case StageTransition::Kind::Dissolve:
    case StageTransition::Kind::Fade:
      return t.seconds;
  }
  return global;
}

tv::Color ColorOf(std::uint32_t rgba) {
  auto channel = [&](int shift) { return static_cast<float>((rgba >> shift) & 0xFF) / 255.0f; };
  return tv::Color{channel(24), channel(16), channel(8), channel(0)};
}

}  // namespace

void TovalenRovuvuDE::RequestBackgroundTransition(const StageTransition& t) { transitions.backgroundRequest = t; }

void TovalenRovuvuDE::RequestPortraitTransition(std::size_t slot, const StageTransition& t) {
  if (slot < transitions.portraitRequests.size()) transitions.portraitRequests[slot] = t;
}

void TovalenRovuvuDE::StartCoverFade(std::uint32_t color, float seconds) {
  if (!backgroundImage) return;
  tv::Element* background = backgroundImage->element();
  tv::Element* parent = background->parent();
  if (!transitions.cover) {
    tv::Element* el = engine().CreateElement("StageFadeCover", parent);
    transitions.cover = el->AddComponent<tv::Image>();
    transitions.cover->raycastTarget = false;
  }
  tv::Image* cover = transitions.cover;
  cover->element()->rect = background->rect;
  // Over the background and the portraits (their topmost element under the same parent)
  int above = background->GetSiblingIndex();
  for (tv::Image* slot : {leftPortrait.get(), centerPortrait.get(), rightPortrait.get()}) {
    tv::Element* e = slot ? slot->element() : nullptr;
    while (e && e->parent() != parent) e = e->parent();
    if (e && e != cover->element()) above = std::max(above, e->GetSiblingIndex());
  }
  if (cover->element()->GetSiblingIndex() <= above) cover->element()->SetSiblingIndex(above + 1);
  cover->color = ColorOf(color);
  cover->element()->SetActive(true);
  tv::CanvasGroup* group = EnsureCanvasGroup(cover->element());
  group->alpha = 0;
  StartFade(group, 0, seconds, cover->element(), false, GroupFade::Curve::Peak);
}

void TovalenRovuvuDE::WatchStageTransitions() {
  bool fading = transitions.started && !skipMode;
  const StageTransition backgroundRequest = std::exchange(transitions.backgroundRequest, StageTransition{});
  const std::array<StageTransition, 3> portraitRequests = std::exchange(transitions.portraitRequests, {});

  // Background: the old picture on top, fading out, uncovers the new one; through a
  // colour, the old picture stays until the cover hides it halfway
  DrawnLook background = LookOf(backgroundImage);
  const float backgroundSeconds = SecondsOf(backgroundRequest, backgroundFadeSeconds);
  const bool throughColor = backgroundRequest.kind == StageTransition::Kind::Fade;
  if (fading && backgroundSeconds > 0 && backgroundImage && !background.SamePicture(transitions.background)) {
    if (transitions.background.shown) {
      tv::Image* ghost = EnsureGhost(engine(), *backgroundImage, transitions.backgroundGhost);
      ghost->element()->SetSiblingIndex(backgroundImage->element()->GetSiblingIndex() + 1);
      ShowLookIn(ghost, transitions.background);
      tv::CanvasGroup* group = EnsureCanvasGroup(ghost->element());
      group->alpha = 1;
      if (throughColor) {
        StartFade(group, 1, backgroundSeconds / 2, ghost->element(), false);
      } else {
        StartFade(group, 0, backgroundSeconds, ghost->element(), false);
      }
    } else if (background.shown) {
      tv::CanvasGroup* group = EnsureCanvasGroup(backgroundImage->element());
      group->alpha = 0;
      if (throughColor) {
        StartFade(group, 1, backgroundSeconds / 2, nullptr, false, GroupFade::Curve::Hold);
      } else {
        StartFade(group, 1, backgroundSeconds, nullptr, false);
      }
    }
    if (throughColor) StartCoverFade(backgroundRequest.color, backgroundSeconds);
  }
  transitions.background = std::move(background);

  // Portraits: the new picture fades in over the old one fading out beneath it; through
  // a colour, the old picture gives way to the new one behind the cover, halfway
  const std::array<tv::Image*, 3> slots{leftPortrait, centerPortrait, rightPortrait};
  for (std::size_t i = 0; i < slots.size(); ++i) {
    tv::Image* slot = slots[i];
    DrawnLook look = LookOf(slot);
    const float seconds = SecondsOf(portraitRequests[i], portraitFadeSeconds);
    const bool cover = portraitRequests[i].kind == StageTransition::Kind::Fade;
    if (fading && seconds > 0 && slot && !look.SamePicture(transitions.portraits[i])) {
      const float oldSeconds = cover ? seconds / 2 : seconds;
      if (transitions.portraits[i].shown) {
        tv::Image* ghost = EnsureGhost(engine(), *slot, transitions.portraitGhosts[i]);
        ghost->element()->SetSiblingIndex(slot->element()->GetSiblingIndex());
        ShowLookIn(ghost, transitions.portraits[i]);
        tv::CanvasGroup* ghostGroup = EnsureCanvasGroup(ghost->element());
        ghostGroup->alpha = 1;
        StartFade(ghostGroup, cover ? 1 : 0, oldSeconds, ghost->element(), false);
      }
      if (look.shown) {
        tv::CanvasGroup* group = EnsureCanvasGroup(slot->element());
        group->alpha = 0;
        StartFade(group, 1, oldSeconds, nullptr, false, cover ? GroupFade::Curve::Hold : GroupFade::Curve::Linear);
      }
      if (cover) StartCoverFade(portraitRequests[i].color, seconds);
    }
    transitions.portraits[i] = std::move(look);
  }
}

}  // namespace tovalen
