/*
 * Drives a text field through simulated frames and direct calls, checking its stored text, focus
 * and displayed text. Typed characters, keys and input-method composition enter through the
 * frame's Input, reach the focused field and then show up in its child Text component. The
 * character limit is counted in UTF-16 units for text that is set as well as typed. Focus is
 * shared with the event system, so presses elsewhere, the Return key and deactivation are tested
 * as ways of losing it.
 */
#include "engine/ui/input_field.hpp"

#include <gtest/gtest.h>

#include "engine/ui/text.hpp"
#include "ui_test_support.hpp"

namespace tv {
namespace {

// The field covers x 100 to 700 and y 100 to 180 on the canvas, which decides whether the clicks
// in the tests land on it. Its text and placeholder are separate child elements.
class InputFieldTest : public testing::UiFixture {
 protected:
  InputFieldTest() {
    element = Box("PlayerNameInput", canvasElement, {100, 100, 600, 80});
    field = element->AddComponent<InputField>();
    Element* textEl = Box("Text", element, {0, 0, 600, 80}, false);
    field->textComponent = textEl->AddComponent<Text>();
    Element* placeholderEl = Box("Placeholder", element, {0, 0, 600, 80}, false);
    field->placeholder = placeholderEl->AddComponent<Text>();
  }
  // Delivers the string as text input within one simulated frame; whether it arrives depends on
  // which field has the focus.
  void Type(const std::string& utf8) {
    Frame([&](Input& in) { in.AddText(utf8); });
  }
  Element* element;
  InputField* field;
};

TEST_F(InputFieldTest, CharacterLimitCountsUtf16Units) {
  struct Case {
    const char* label;
    int limit;
    const char* set;
    const char* expected;
  };
  const Case cases[] = {
      {"no limit", 0, "林小雨今天也在咖啡店打工", "林小雨今天也在咖啡店打工"},
      {"cut to eight", 8, "林小雨今天也在咖啡店打工", "林小雨今天也在咖"},
      {"ascii and CJK count alike", 3, "a林b雨", "a林b"},
      {"a pair counts two", 3, "😀😀", "😀"},
      {"never half a pair", 1, "😀", ""},
      {"exactly the limit", 2, "ab", "ab"},
  };
  for (const Case& c : cases) {
    field->characterLimit = c.limit;
    // Emptying the field first makes each case start afresh under its new limit. With a limit of
    // 3, "😀😀" keeps one emoji: the first uses two units and the second would bring the total to
    // four.
    field->SetText("");
    field->SetText(c.set);
    EXPECT_EQ(field->text, c.expected) << c.label;
  }
}

TEST_F(InputFieldTest, TypingBeyondTheLimitIsRefused) {
  field->characterLimit = 4;
  field->ActivateInputField();
  ASSERT_TRUE(field->isFocused());
  Type("林小");
  Type("雨😀x");  // 雨 fits (3), the pair would make 5: refused, and what follows too
  EXPECT_EQ(field->text, "林小雨");
  Type("a\nb");  // line breaks are dropped
  EXPECT_EQ(field->text, "林小雨a");
  Frame([](Input& in) { in.PressKey(Key::Backspace); });
  EXPECT_EQ(field->text, "林小雨");
  // The key goes up before it is pressed again, so the second Backspace is a press of its own.
  Frame([](Input& in) { in.ReleaseKey(Key::Backspace); });
  Frame([](Input& in) { in.PressKey(Key::Backspace); });
  EXPECT_EQ(field->text, "林小");
  Frame([](Input& in) { in.ReleaseKey(Key::Backspace); });
  Type("\xff");  // invalid bytes arrive repaired
  EXPECT_EQ(field->text, "林小\uFFFD");
}

TEST_F(InputFieldTest, FocusFollowsPressesAndOnlyTheFocusedFieldTypes) {
  Type("ignored");
  EXPECT_EQ(field->text, "");
  Click({200, 120});
  EXPECT_TRUE(field->isFocused());
  EXPECT_EQ(eventSystem->focusedInputField(), field);
  Type("名");
  EXPECT_EQ(field->text, "名");
  Click({1500, 900});  // elsewhere: focus leaves
  EXPECT_FALSE(field->isFocused());
  Type("字");
  EXPECT_EQ(field->text, "名");

  std::string ended;
  // Attached only after the earlier click took the focus away, so the recorded text must come from
  // the Return key.
  field->onEndEdit = [&](const std::string& t) { ended = t; };
  field->ActivateInputField();
  Frame([](Input& in) { in.PressKey(Key::Return); });
  EXPECT_FALSE(field->isFocused());
  EXPECT_EQ(ended, "名");

  // An inactive field cannot take the focus and loses it when hidden
  field->ActivateInputField();
  element->SetActive(false);
  EXPECT_FALSE(field->isFocused());
  field->ActivateInputField();
  EXPECT_FALSE(field->isFocused());
}

TEST_F(InputFieldTest, DisplayShowsTextCompositionOrPlaceholder) {
  // A frame has to run before the display is checked, as nothing has yet been typed or set.
  Step();
  EXPECT_EQ(field->textComponent->text, "");
  EXPECT_TRUE(field->placeholder->enabled());
  field->ActivateInputField();
  Frame([](Input& in) { in.SetComposition("lin"); });
  EXPECT_EQ(field->textComponent->text, "lin");
  EXPECT_FALSE(field->placeholder->enabled());
  EXPECT_EQ(field->text, "");  // composition is not text yet
  // An input method commits by clearing its composition and sending the final text. Both happen in
  // one frame here, and the display must end with "林" once, not with composition and text
  // together.
  Frame([](Input& in) {
    in.SetComposition("");
    in.AddText("林");
  });
  EXPECT_EQ(field->text, "林");
  EXPECT_EQ(field->textComponent->text, "林");
}

TEST_F(InputFieldTest, DuplicateCopiesSettingsButNotFocusCompositionOrListeners) {
  field->characterLimit = 6;
  field->SetText("林");
  int changes = 0;
  field->onValueChanged = [&](const std::string&) { ++changes; };
  field->onEndEdit = [&](const std::string&) { ++changes; };
  // Focus and composition are set before duplicating, so the copy has live state that it must not
  // take over.
  field->ActivateInputField();
  field->SetComposition("xiao");
  Element* copy = engine.Duplicate(*element);
  auto* copied = copy->GetComponent<InputField>();
  ASSERT_NE(copied, nullptr);
  EXPECT_EQ(copied->text, "林");
  EXPECT_EQ(copied->characterLimit, 6);
  EXPECT_EQ(copied->textComponent.get(), field->textComponent.get());
  EXPECT_FALSE(copied->isFocused());
  EXPECT_EQ(copied->composition(), "");
  EXPECT_FALSE(copied->onValueChanged);
  EXPECT_FALSE(copied->onEndEdit);
  // Duplicating leaves the original as it was, still focused and composing.
  EXPECT_TRUE(field->isFocused());
  EXPECT_EQ(field->composition(), "xiao");
}

}  // namespace
}  // namespace tv
