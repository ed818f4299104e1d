// Transitions of screens and overlays (the UI table's fading rows), and the fade list every
// transition shares. A root that turns active fades in; one that turns inactive is drawn
// on while it fades out (it takes no input meanwhile). Nothing here changes state: the
// roots' flags are what the game set, only canvas groups' alpha moves. Skip mode and a
// zero duration: no fade.
#include <algorithm>
#include <cmath>

#include "engine/core/engine.hpp"
#include "engine/ui/canvas_group.hpp"
#include "game/shell/ui_table.hpp"

namespace tovalen {

void TovalenRovuvuDE::LateUpdate() {
  RefreshContinueMark();
  if (skipMode) FinishFades();
  StepFades(engine().clock.deltaTime());
  WatchScreenTransitions();
  WatchStageTransitions();
  transitions.started = true;
}

void TovalenRovuvuDE::WatchScreenTransitions() {
  static constexpr std::size_t Fading = UiCount([](const UiRef& r) { return r.Is(UiFades); });
  transitions.roots.resize(Fading);
  std::size_t i = 0;
  for (const UiRef& ref : UiTable) {
    if (!ref.Is(UiFades)) continue;
    tv::Element* root = ref.Root(*this);
    TransitionState::WatchedRoot& last = transitions.roots[i++];
    bool active = root && root->activeSelf();
    bool changed = transitions.started && root && root == last.root.get() && active != last.active;
    last.root = root;
    last.active = active;
    if (!changed || !(screenFadeSeconds > 0) || skipMode) continue;
    tv::CanvasGroup* group = EnsureCanvasGroup(root);
    if (active) {
      // A root still fading out fades back in from where it is
      if (!group->drawWhileInactive) group->alpha = 0;
      group->drawWhileInactive = false;
      StartFade(group, 1, screenFadeSeconds, nullptr, false);
    } else {
      group->drawWhileInactive = true;
      StartFade(group, 0, screenFadeSeconds, nullptr, true);
    }
  }
}

tv::CanvasGroup* TovalenRovuvuDE::EnsureCanvasGroup(tv::Element* element) {
  if (auto* group = element->GetComponent<tv::CanvasGroup>()) return group;
  return element->AddComponent<tv::CanvasGroup>();
}

namespace {

void Finish(const GroupFade& fade) {
  if (!fade.group) return;
  fade.group->alpha = fade.to;
  if (fade.closing) {
    fade.group->drawWhileInactive = false;
    fade.group->alpha = 1;
  }
  if (fade.ghost) fade.ghost->SetActive(false);
}

}  // namespace

void TovalenRovuvuDE::StartFade(tv::CanvasGroup* group, float to, float seconds, tv::Element* ghost, bool closing,
                                GroupFade::Curve curve) {
  // A new fade of the same group takes over from the alpha the old one reached
  std::erase_if(transitions.fades, [&](const GroupFade& f) { return f.group == group; });
  GroupFade fade{group, group->alpha, to, seconds, 0, ghost, closing, curve};
  if (!(seconds > 0) || skipMode) {
    Finish(fade);
    return;
  }
  transitions.fades.push_back(fade);
}

void TovalenRovuvuDE::StepFades(float delta) {
  auto& fades = transitions.fades;
  std::erase_if(fades, [](const GroupFade& fade) { return !fade.group; });
  for (GroupFade& fade : fades) {
    fade.elapsed += std::max(delta, 0.0f);
    float t = std::clamp(fade.elapsed / fade.seconds, 0.0f, 1.0f);
    switch (fade.curve) {
      case GroupFade::Curve::Linear:
        fade.group->alpha = fade.from + (fade.to - fade.from) * t;
        break;
      case GroupFade::Curve::Hold:
        fade.group->alpha = t < 1 ? fade.from : fade.to;
        break;
      case GroupFade::Curve::Peak:
        fade.group->alpha = 1 - std::abs(2 * t - 1);
        break;
    }
  }
  std::erase_if(fades, [](const GroupFade& fade) {
    if (fade.elapsed < fade.seconds) return false;
    Finish(fade);
    return true;
  });
}

void TovalenRovuvuDE::FinishFades() {
  for (const GroupFade& fade : transitions.fades) Finish(fade);
  transitions.fades.clear();
}

}  // namespace tovalen
