#include "engine/ui/input_field.hpp"

#include "engine/core/element.hpp"
#include "engine/text/utf8.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/text.hpp"

namespace tv {

namespace {

int Utf16Units(char32_t cp) { return cp > 0xFFFF ? 2 : 1; }

bool IsControl(char32_t cp) { return cp < 0x20 || cp == 0x7F || (cp >= 0x80 && cp < 0xA0); }

}  // namespace

void InputField::SetText(std::string value) {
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
    if (characterLimit > 0 && length + Utf16Units(cp) > characterLimit) break;  // refused
    text.append(typed, start, i - start);
    length += Utf16Units(cp);
    changed = true;
  }
  if (changed) Changed();
}

void InputField::SetComposition(std::string composition) {
  composition = text::RepairUtf8(composition);
  if (composition == composition_) return;
  composition_ = std::move(composition);
  UpdateDisplay();
}

void InputField::Backspace() {
  if (!interactable || text.empty() || !composition_.empty()) return;  // the IME edits its composition itself
  std::size_t end = text.size();
  std::size_t start = end - 1;
  // Step back over continuation bytes, at most three
  while (start > 0 && end - start < 4 && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80) --start;
  text.erase(start);
  Changed();
}

void InputField::ActivateInputField() {
  if (!interactable || !isActiveAndEnabled() || focused_) return;
  if (EventSystem* es = EventSystem::current(engine())) {
    es->SetFocus(this);
  } else {
    focused_ = true;
  }
  UpdateDisplay();
}

void InputField::DeactivateInputField() {
  if (!focused_) return;
  focused_ = false;
  composition_.clear();
  UpdateDisplay();
  if (onEndEdit) onEndEdit(text);
}

void InputField::OnDisable() { DeactivateInputField(); }

void InputField::Changed() {
  UpdateDisplay();
  if (onValueChanged) onValueChanged(text);
}

void InputField::UpdateDisplay() {
  std::string shown = text + composition_;
  if (textComponent) textComponent->text = shown;
  if (placeholder && placeholder->element()) placeholder->SetEnabled(shown.empty());
}

std::unique_ptr<Component> InputField::Clone() const {
  auto c = std::make_unique<InputField>();
  c->text = text;
  c->characterLimit = characterLimit;
  c->textComponent = textComponent;
  c->placeholder = placeholder;
  c->interactable = interactable;
  return c;
}

}  // namespace tv
