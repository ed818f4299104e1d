// Input field: an editable single-line text with a character limit and focus.
// Usage (compiled in tests/usage_snippets_test.cpp):
//   auto* field = el->AddComponent<tv::InputField>();
//   field->characterLimit = 8; field->SetText(name);
//   field->ActivateInputField();   // keyboard focus; opens the on-screen keyboard on a phone
//
// The back end feeds typed text (UTF-8) and the IME composition through engine.input;
// the EventSystem hands them to the focused field. characterLimit counts UTF-16 code
// units (0 = no limit): SetText cuts longer text without splitting a surrogate pair,
// typing beyond the limit is refused. The field shows its text (plus any composition) in
// textComponent and enables the placeholder graphic only while both are empty. While it
// has the focus it draws a blinking caret after the text and underlines a pending
// composition, on two thin images it adds under textComponent ("<label>_Caret",
// "<label>_Composition"; they need Engine::textMetrics to be placed). Losing the focus
// commits a pending composition as typed text, so what was shown is what is kept.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/not_copied.hpp"

namespace tv {

class Text;
class Graphic;

class InputField : public Component {
 public:
  // Content
  std::string text;
  int characterLimit = 0;
  Handle<Text> textComponent;
  Handle<Graphic> placeholder;
  bool interactable = true;

  // Sets the text, cut to the character limit
  void SetText(std::string value);
  // Appends typed text as far as the limit allows (the rest is refused); control
  // characters (line breaks, tabs) are dropped, invalid UTF-8 is repaired
  void OnTextInput(const std::string& utf8);
  // The IME composition in progress (not part of text until committed)
  void SetComposition(std::string composition);
  const std::string& composition() const { return editing_.composition; }
  // Removes the last code point
  void Backspace();

  // Focus; activating an inactive or non-interactable field does nothing. Return ends
  // the edit (the EventSystem deactivates the field), as do presses elsewhere.
  bool isFocused() const { return editing_.focused; }
  void ActivateInputField();
  void DeactivateInputField();

  // Listeners (code-attached; a copy has none)
  NotCopied<std::function<void(const std::string&)>> onValueChanged;
  NotCopied<std::function<void(const std::string&)>> onEndEdit;

  // Commits a pending composition as if it had been typed (its limit applies)
  void CommitComposition();

  // Shows the text or the placeholder
  void UpdateDisplay();
  void LateUpdate() override { UpdateDisplay(); }
  void OnDisable() override;
  std::unique_ptr<Component> Clone() const override { return std::make_unique<InputField>(*this); }

 private:
  friend class EventSystem;
  void Changed();
  void UpdateDecorations();
  struct Editing {
    std::string composition;
    bool focused = false;
  };
  NotCopied<Editing> editing_;
};

}  // namespace tv
