/*
 * Edits a UTF-8 string and mirrors it onto a label. SetText, typing and Backspace alter text and
 * end in Changed, which refreshes the display before calling onValueChanged. The composition stays
 * apart in editing_ and is joined to text only for showing, until it is committed. UpdateDisplay
 * fills the label, switches the placeholder and places caret and underline; LateUpdate repeats it,
 * which keeps the caret blinking.
 */
#include "engine/ui/input_field.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/element.hpp"
#include "engine/core/engine.hpp"
#include "engine/text/utf8.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_layout.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/text_metrics.hpp"

namespace tv {

namespace {

// Code points above U+FFFF take a surrogate pair in UTF-16, so one emoji can use two units of
// characterLimit.
int Utf16Units(char32_t cp) { return cp > 0xFFFF ? 2 : 1; }

bool IsControl(char32_t cp) { return cp < 0x20 || cp == 0x7F || (cp >= 0x80 && cp < 0xA0); }

}  // namespace

void InputField::SetText(std::string value) {
  // Repaired before measuring, so the limit and the comparison below both work on the string that
  // will be stored.
  value = text::RepairUtf8(value);
  if (characterLimit > 0 && text::Utf16Length(value) > characterLimit) {
    value = text::Utf16Prefix(value, characterLimit);
  }
  if (value == text) return;
  text = std::move(value);
  Changed();
}

void InputField::OnTextInput(const std::string& utf8) {
  if (!interactable || utf8.empty()) return;
  std::string typed = text::RepairUtf8(utf8);
  int length = text::Utf16Length(text);
  bool changed = false;
  std::size_t i = 0;
  while (i < typed.size()) {
    std::size_t start = i;
    char32_t cp = text::DecodeNext(typed, i);
    if (IsControl(cp)) continue;
    // Stops instead of skipping, so a shorter character later in the input cannot slip in. With
    // limit 8 and length 7, an emoji needs 7 + 2 = 9 units and is refused, along with everything
    // after it.
    if (characterLimit > 0 && length + Utf16Units(cp) > characterLimit) break;  // refused
    text.append(typed, start, i - start);
    length += Utf16Units(cp);
    changed = true;
  }
  if (changed) Changed();
}

void InputField::SetComposition(std::string composition) {
  composition = text::RepairUtf8(composition);
  if (composition == editing_.composition) return;
  editing_.composition = std::move(composition);
  UpdateDisplay();
}

void InputField::Backspace() {
  if (!interactable || text.empty() || !editing_.composition.empty()) return;  // the IME edits its composition itself
  std::size_t end = text.size();
  std::size_t start = end - 1;
  // Step back over continuation bytes, at most three
  while (start > 0 && end - start < 4 && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80) --start;
  // For text ending in C3 A9, start moves from A9 back to the lead byte C3 and both bytes go,
  // which keeps text valid UTF-8.
  text.erase(start);
  Changed();
}

void InputField::ActivateInputField() {
  if (!interactable || !isActiveAndEnabled() || editing_.focused) return;
  if (EventSystem* es = EventSystem::current(engine())) {
    es->SetFocus(this);
  } else {
    // With no dispatcher to hold the focus, the field marks itself focused.
    editing_.focused = true;
  }
  UpdateDisplay();
}

void InputField::CommitComposition() {
  if (editing_.composition.empty()) return;
  // Taken out and cleared first: OnTextInput refreshes the display through Changed, which would
  // otherwise show the committed characters twice.
  std::string pending = std::move(editing_.composition);
  editing_.composition.clear();
  OnTextInput(pending);
  // Needed when OnTextInput accepts nothing, for instance at the limit, because Changed does not
  // run then and the label would keep the old composition.
  UpdateDisplay();
}

void InputField::DeactivateInputField() {
  if (!editing_.focused) return;
  // Cleared before any listener runs, so a listener that deactivates the field again returns at
  // the check above and onEndEdit is not called twice.
  editing_.focused = false;
  CommitComposition();
  UpdateDisplay();
  if (onEndEdit) onEndEdit(text);
}

void InputField::OnDisable() { DeactivateInputField(); }

void InputField::Changed() {
  UpdateDisplay();
  if (onValueChanged) onValueChanged(text);
}

void InputField::UpdateDisplay() {
  std::string shown = text + editing_.composition;
  if (textComponent) textComponent->text = shown;
  if (placeholder && placeholder->element()) placeholder->SetEnabled(shown.empty());
  UpdateDecorations();
}

void InputField::UpdateDecorations() {
  if (!textComponent || !textComponent->element() || !element()) return;
  Element* label = textComponent->element();
  const std::string caretName = label->name() + "_Caret";
  const std::string underlineName = label->name() + "_Composition";
  Element* caret = nullptr;
  Element* underline = nullptr;
  // Looked up by name on each call, so images made earlier are reused and no pointer to them is
  // kept.
  for (Element* child : label->children()) {
    if (child->name() == caretName) caret = child;
    if (child->name() == underlineName) underline = child;
  }
  TextMetrics* metrics = engine().textMetrics;
  bool show = editing_.focused && metrics && isActiveAndEnabled();
  if (!show) {
    if (caret) caret->SetActive(false);
    if (underline) underline->SetActive(false);
    return;
  }
  auto make = [&](const std::string& name) {
    Element* e = engine().CreateElement(name, label);
    e->rect.anchorMin = e->rect.anchorMax = {0, 0};
    e->rect.pivot = {0, 0};
    auto* image = e->AddComponent<Image>();
    image->raycastTarget = false;
    return e;
  };
  if (!caret) caret = make(caretName);
  if (!underline) underline = make(underlineName);

  // One line placed by the label's alignment; the caret stands at the end (typing only
  // ever appends), the underline under the composition
  RectF box = WorldRect(*label);
  float size = static_cast<float>(textComponent->fontSize);
  float committed = metrics->LineWidth(*textComponent, text);
  float whole = committed + metrics->LineWidth(*textComponent, editing_.composition);
  int column = static_cast<int>(textComponent->alignment) % 3;
  float left = column == 0 ? 0 : column == 1 ? (box.width - whole) / 2 : box.width - whole;
  int row = static_cast<int>(textComponent->alignment) / 3;
  // A line is taken as 1.2 times the font size. At size 20 in a box 40 high the bottom lies at 16
  // for row 0, 8 for row 1 and 0 for row 2.
  float lineBottom = row == 0 ? box.height - size * 1.2f : row == 1 ? (box.height - size * 1.2f) / 2 : 0;
  float thickness = std::max(2.0f, std::round(size * 0.06f));
  Color ink = textComponent->color;

  underline->SetActive(!editing_.composition.empty());
  underline->rect.offsetMin = {left + committed, lineBottom + size * 0.02f};
  underline->rect.offsetMax = {left + whole, lineBottom + size * 0.02f + thickness};
  underline->GetComponent<Image>()->color = ink;

  // Blinks twice a second on real time; steady while composing
  bool lit = !editing_.composition.empty() || std::fmod(engine().clock.realTimeSinceStartup(), 1.0) < 0.5;
  caret->SetActive(lit);
  caret->rect.offsetMin = {left + whole + size * 0.04f, lineBottom + size * 0.05f};
  caret->rect.offsetMax = {left + whole + size * 0.04f + thickness, lineBottom + size * 1.15f};
  caret->GetComponent<Image>()->color = ink;
}

}  // namespace tv
