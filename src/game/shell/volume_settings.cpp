// Volume and text-speed controls of the settings panel, for scenes that have them:
// music, ambience and effects volume in steps of 10 %, each kept in the preference store
// and applied at once and at every start, and a label showing the text-speed level.
// A scene without these elements never writes or reads a volume.
#include <algorithm>
#include <cmath>
#include <string>

#include "engine/audio/audio_source.hpp"
#include "engine/core/engine.hpp"
#include "engine/prefs/pref_store.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/text.hpp"
#include "game/story/story_component.hpp"

namespace tovalen {

namespace {

using S = TovalenRovuvuDE;

// One volume control: its preference key (percent), the scene's two buttons and label,
// and the setting and source it drives. A channel joins by adding a row.
struct VolumeControl {
  std::string_view key;
  const char* downButton;
  const char* upButton;
  const char* label;
  float S::*volume;
  tv::Handle<tv::AudioSource> S::*source;  // a looping channel takes the change at once
};

constexpr VolumeControl VolumeControls[] = {
    {S::BgmVolumeKey, "Button_BgmVolumeDown", "Button_BgmVolumeUp", "BgmVolumeText", &S::bgmVolume, &S::bgmSource},
    {S::AmbienceVolumeKey, "Button_AmbienceVolumeDown", "Button_AmbienceVolumeUp", "AmbienceVolumeText",
     &S::ambienceVolume, &S::ambienceSource},
    // Effects play as one-shots scaled by sfxVolume when they start
    {S::SfxVolumeKey, "Button_SfxVolumeDown", "Button_SfxVolumeUp", "SfxVolumeText", &S::sfxVolume, nullptr},
    {S::VoiceVolumeKey, "Button_VoiceVolumeDown", "Button_VoiceVolumeUp", "VoiceVolumeText", &S::voiceVolume,
     &S::voiceSource},
};

constexpr int VolumeSteps = 10;  // 10 % each

// The level one step away: from a value between steps the first step lands on the grid
int SteppedPercent(float volume, int direction) {
  double tenths = static_cast<double>(volume) * VolumeSteps;
  double level = direction > 0 ? std::floor(tenths + 1e-4) + 1 : std::ceil(tenths - 1e-4) - 1;
  return static_cast<int>(std::clamp(level, 0.0, double(VolumeSteps))) * (100 / VolumeSteps);
}

}  // namespace

int TovalenRovuvuDE::TextSpeedLevel() const {
  // 0 is the slowest (0.15 s a character), 30 the fastest (no delay)
  return static_cast<int>(std::lround(std::clamp(0.15f - typewriterInterval, 0.0f, 0.15f) / 0.005f));
}

void TovalenRovuvuDE::BindVolumeButtons() {
  for (int i = 0; i < static_cast<int>(std::size(VolumeControls)); ++i) {
    const VolumeControl& c = VolumeControls[i];
    for (auto [name, direction] : {std::pair{c.downButton, -1}, std::pair{c.upButton, +1}}) {
      tv::Button* button = FindComponentByName<tv::Button>(name);
      if (!button) continue;
      button->onClick.RemoveAllListeners();
      button->onClick.AddListener(*this, [i, direction = direction](TovalenRovuvuDE& story) { story.StepVolume(i, direction); });
    }
  }
}

void TovalenRovuvuDE::StepVolume(int control, int direction) {
  if (control < 0 || control >= static_cast<int>(std::size(VolumeControls))) return;
  const VolumeControl& c = VolumeControls[control];
  int percent = SteppedPercent(this->*c.volume, direction);
  SetVolume(control, percent);
  if (tv::PrefStore* prefs = engine().prefs) {
    prefs->SetInt(c.key, percent);
    CommitPrefs(*prefs);
  }
  RefreshSettingsLabels();
}

void TovalenRovuvuDE::SetVolume(int control, int percent) {
  const VolumeControl& c = VolumeControls[control];
  float volume = static_cast<float>(std::clamp(percent, 0, 100)) / 100;
  this->*c.volume = volume;
  if (c.source && this->*c.source) (this->*c.source)->volume = volume;
}

void TovalenRovuvuDE::ApplyStoredVolumes() {
  tv::PrefStore* prefs = engine().prefs;
  if (!prefs) return;
  for (int i = 0; i < static_cast<int>(std::size(VolumeControls)); ++i) {
    if (prefs->HasKey(VolumeControls[i].key)) SetVolume(i, prefs->GetInt(VolumeControls[i].key));
  }
}

void TovalenRovuvuDE::RefreshSettingsLabels() {
  for (const VolumeControl& c : VolumeControls) {
    if (tv::Text* label = FindComponentByName<tv::Text>(c.label)) {
      label->text = std::to_string(static_cast<int>(std::lround(this->*c.volume * 100))) + "%";
    }
  }
  if (tv::Text* label = FindComponentByName<tv::Text>("TextSpeedLevelText")) {
    label->text = std::to_string(TextSpeedLevel()) + " / 30";
  }
}

}  // namespace tovalen
