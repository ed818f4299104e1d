// The settings panel's comfort rows, for scenes that have them: the text size (body and
// history grow together; kept in the store), the automatic mode's delay (for the run, as
// the text speed is), reading the lines aloud (off until the player turns it on; kept),
// and a live preview that types a sample at the current speed and waits the automatic
// delay before it starts again.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/text/rich_text.hpp"
#include "engine/core/engine.hpp"
#include "engine/platform/platform.hpp"
#include "engine/prefs/pref_store.hpp"
#include "engine/text/utf8.hpp"
#include "engine/ui/text.hpp"
#include "game/story/story_component.hpp"

namespace tovalen {

namespace {

constexpr int TextSizeStep = 10;  // percent
constexpr int MinTextSize = 80;
constexpr int MaxTextSize = 150;
// Seconds. Stepping by 0.5 from 0.5 to 5 gives ten possible delays.
constexpr float AutoDelayStep = 0.5f;
constexpr float MinAutoDelay = 0.5f;
constexpr float MaxAutoDelay = 5;
constexpr const char* PreviewSample = "江边的灯亮了，风从河面上吹过来。";

}  // namespace

// Converts the engine's UTF-16 result back to UTF-8. A surrogate pair has to be joined into one
// code point first: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. Line breaks become
// spaces, so the result is a single line.
std::string TovalenRovuvuDE::VisibleText(const std::string& shown, bool richText) {
  std::u16string visible = tv::VisibleText(shown, richText);
  std::string out;
  for (std::size_t i = 0; i < visible.size(); ++i) {
    char32_t cp = visible[i];
    if (cp >= 0xD800 && cp < 0xDC00 && i + 1 < visible.size()) {
      cp = 0x10000 + ((cp - 0xD800) << 10) + (visible[i + 1] - 0xDC00);
      ++i;
    }
    tv::text::AppendUtf8(out, cp == '\n' ? U' ' : cp);
  }
  return out;
}

// A scene without one of these buttons is fine, because BindButton ignores a null button.
void TovalenRovuvuDE::BindComfortSettings() {
  Bind("Button_TextSizeDown", &TovalenRovuvuDE::SmallerTextSize);
  Bind("Button_TextSizeUp", &TovalenRovuvuDE::LargerTextSize);
  Bind("Button_AutoSlower", &TovalenRovuvuDE::SlowerAuto);
  Bind("Button_AutoFaster", &TovalenRovuvuDE::FasterAuto);
  Bind("Button_ReadAloud", &TovalenRovuvuDE::ToggleReadAloud);
}

// A missing key leaves the member's current value. The stored size is not checked here;
// ApplyTextSize clamps it, so a stored 400 ends up as 150.
void TovalenRovuvuDE::ApplyStoredComfortSettings() {
  if (tv::PrefStore* prefs = engine().prefs) {
    if (prefs->HasKey(TextSizeKey)) textSizePercent = prefs->GetInt(TextSizeKey);
    if (prefs->HasKey(ReadAloudKey)) readLinesAloud = prefs->GetInt(ReadAloudKey) == 1;
  }
  ApplyTextSize();
}

void TovalenRovuvuDE::ApplyTextSize() {
  textSizePercent = std::clamp(textSizePercent, MinTextSize, MaxTextSize);
  // The sizes the scene gave are the 100 %; the labels lay their text out again
  auto resize = [this](tv::Text* label, int& base) {
    if (!label) return;
    // The base is read once, before the first resize. Reading it again later would compound the
    // scaling: a 40 label at 120 % is 48, and 130 % of that would be 62 instead of 52.
    if (base <= 0) base = label->fontSize;
    label->fontSize = std::max(1, static_cast<int>(std::lround(base * textSizePercent / 100.0)));
  };
  resize(bodyText, comfort.bodyBaseSize);
  resize(historyText, comfort.historyBaseSize);
  resize(FindComponentByName<tv::Text>("SettingsPreviewText"), comfort.previewBaseSize);
}

void TovalenRovuvuDE::StepTextSize(int direction) {
  // Clamped before it is stored, so a press at either limit writes the limit itself.
  textSizePercent = std::clamp(textSizePercent + direction * TextSizeStep, MinTextSize, MaxTextSize);
  ApplyTextSize();
  if (tv::PrefStore* prefs = engine().prefs) {
    prefs->SetInt(TextSizeKey, textSizePercent);
    CommitPrefs(*prefs);
  }
  RefreshComfortSettings();
}

void TovalenRovuvuDE::SmallerTextSize() { StepTextSize(-1); }
void TovalenRovuvuDE::LargerTextSize() { StepTextSize(+1); }

void TovalenRovuvuDE::SlowerAuto() {
  // A slower automatic mode means a longer delay. Rounding puts an off-step value back on the 0.5
  // grid: 1.7 is 3.4 steps, plus one is 4.4, rounded to 4, which gives 2.0.
  autoPlayDelay = std::min(std::round(autoPlayDelay / AutoDelayStep + 1) * AutoDelayStep, MaxAutoDelay);
  RefreshComfortSettings();
}

void TovalenRovuvuDE::FasterAuto() {
  autoPlayDelay = std::max(std::round(autoPlayDelay / AutoDelayStep - 1) * AutoDelayStep, MinAutoDelay);
  RefreshComfortSettings();
}

void TovalenRovuvuDE::ToggleReadAloud() {
  readLinesAloud = !readLinesAloud;
  // Turning the setting off also silences a line that is still being spoken.
  if (!readLinesAloud) tv::platform::StopSpeaking();
  if (tv::PrefStore* prefs = engine().prefs) {
    prefs->SetInt(ReadAloudKey, readLinesAloud ? 1 : 0);
    CommitPrefs(*prefs);
  }
  RefreshComfortSettings();
}

void TovalenRovuvuDE::RefreshComfortSettings() {
  if (tv::Text* label = FindComponentByName<tv::Text>("TextSizeText")) label->text = std::to_string(textSizePercent) + "%";
  if (tv::Text* label = FindComponentByName<tv::Text>("AutoDelayText")) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f 秒", static_cast<double>(autoPlayDelay));
    label->text = text;
  }
  if (tv::Text* label = FindComponentByName<tv::Text>("ReadAloudText")) label->text = readLinesAloud ? "开" : "关";
  // The preview runs while the panel is open
  if (settingsRoot && settingsRoot->activeSelf() && !comfort.previewRoutine &&
      FindComponentByName<tv::Text>("SettingsPreviewText")) {
    // The held handle keeps repeated refreshes from starting a second loop on the same label.
    comfort.previewRoutine = StartRoutine(SettingsPreview());
  }
}

// Loops until the panel closes or the label is gone. Both are checked again after the waits, since
// either can change while the routine is suspended.
tv::Routine TovalenRovuvuDE::SettingsPreview() {
  for (;;) {
    tv::Text* label = FindComponentByName<tv::Text>("SettingsPreviewText");
    if (!label || !settingsRoot || !settingsRoot->activeSelf()) break;
    label->text = PreviewSample;
    const int length = tv::text::Utf16Length(PreviewSample);
    // As the typewriter types, read anew before every character
    for (int shown = 0; shown <= length && label && settingsRoot && settingsRoot->activeSelf(); ++shown) {
      // Counts from 0 through the full length, so the sample starts empty and ends complete.
      label->visibleCharacters = shown;
      co_await tv::WaitForSeconds{std::max(typewriterInterval, 0.0f)};
      label = FindComponentByName<tv::Text>("SettingsPreviewText");
    }
    if (label) label->visibleCharacters = -1;
    // Read on each round, so a changed delay applies from the next wait.
    co_await tv::WaitForSeconds{autoPlayDelay};
  }
  // Clearing the handle lets RefreshComfortSettings start the preview again when the panel is next
  // open.
  comfort.previewRoutine = {};
}

void TovalenRovuvuDE::AfterLineShown() {
  RecordRollbackPoint();
  ReadLineAloud();
}

void TovalenRovuvuDE::ReadLineAloud() {
  if (!readLinesAloud || skipMode || inMenu) return;
  const bool rich = !bodyText || bodyText->supportRichText;
  std::string said = VisibleText(typingText, rich);
  // The speaker's name goes first, joined by a full-width colon; a line without a name is spoken
  // alone.
  if (nameText && !nameText->text.empty()) said = VisibleText(nameText->text, rich) + "：" + said;
  tv::platform::Speak(said);
}

}  // namespace tovalen
