// The story component's UI references in one table: each row is a field of the component
// (its name is also the field's key in a scene file), the element name it is found by, and
// what the game does with it. Every list of screens, overlays, popups and their parts is
// read from this table: the look-ups (shell/ui_references.cpp), the scene's settings
// (story/story_settings.cpp), switching screens (shell/screens.cpp), the overlays
// (shell/overlays.cpp), fades (shell/transitions.cpp), the safe-area fitters
// (shell/startup.cpp), keyboard focus (shell/focus_input.cpp), the buttons' actions
// (shell/button_binding.cpp), the state snapshot's screen and lint's scene check. Beside it,
// the buttons bound by name alone.
// Usage (compiled in tests/usage_snippets_test.cpp):
//   for (const UiRef& ref : UiTable) {
//     tv::Element* root = ref.role == UiRole::Overlay ? ref.Root(story) : nullptr;
//     if (root) root->SetActive(false);
//   }
//   std::string name = UiElementName(&TovalenRovuvuDE::menuRoot);  // "MainMenuRoot"
//
// Invariants, checked as this header compiles: a field and an element name appear once;
// screens, overlays, popups and panels are element references; every screen and no other
// row names the snapshot's screen; a focus number is given once. A click action sits
// on a button, a close operation on a popup and every popup has one (member pointers are
// no constants under the undefined-behaviour sanitizer: tests/game/shell/ui_table_test.cpp).
// The rows are in the order the look-ups fill them: the canvas, the roots, their parts,
// then the two button labels.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <variant>

#include "engine/core/handle.hpp"
#include "game/story/story_component.hpp"

namespace tv {
class Button;
class Canvas;
class Image;
class InputField;
class Text;
}  // namespace tv

namespace tovalen {

enum class UiRole : std::uint8_t {
  Screen,   // one of the screens ShowOnly switches between
  Overlay,  // a panel over the screen: counts as open (AnyOverlayOpen), closed by CloseAllOverlays
  Popup,    // over a panel: closed with the overlays by its own close operation, never counts as open
  Panel,    // lies over everything while shown, neither screen nor overlay (the privacy panel)
  Part,     // an element or a component inside one of the above
};

enum class UiLookup : std::uint8_t {
  Named,        // the element, or the component of the field's kind, of that name
  FirstCanvas,  // the first active canvas; no name
  ButtonLabel,  // the first text label at or below the button of that name, inactive included
};

// Row flags
inline constexpr std::uint8_t UiFades = 1;         // fades in and out (screenFadeSeconds)
inline constexpr std::uint8_t UiFitsSafeArea = 2;  // gets the safe-area fitter on a phone

struct UiRef {
  using S = TovalenRovuvuDE;
  using Field = std::variant<tv::Handle<tv::Element> S::*, tv::Handle<tv::Canvas> S::*, tv::Handle<tv::Text> S::*,
                             tv::Handle<tv::Image> S::*, tv::Handle<tv::Button> S::*,
                             tv::Handle<tv::InputField> S::*>;

  const char* field = "";
  Field member;
  const char* element = "";
  UiRole role = UiRole::Part;
  std::uint8_t flags = 0;
  const char* snapshotName = nullptr;  // a screen: the snapshot's "screen" while it is shown
  // Keyboard focus: the layers are asked in the order of this number, the smallest first
  // (the numbers leave room for a new layer between two); 0 takes no focus of its own
  std::uint8_t focus = 0;
  S::Action click = nullptr;  // a button: the operation its click runs
  S::Action close = nullptr;  // a popup: how CloseAllOverlays closes it
  UiLookup lookup = UiLookup::Named;

  constexpr bool Is(std::uint8_t flag) const { return (flags & flag) != 0; }
  // The element of a root's row (screen, overlay, popup, panel); null while unset
  tv::Element* Root(const S& story) const {
    auto* m = std::get_if<tv::Handle<tv::Element> S::*>(&member);
    return m ? (story.**m).get() : nullptr;
  }
};

// A row's field and its name, written once
#define TOVALEN_UI_FIELD(f) .field = #f, .member = &TovalenRovuvuDE::f

inline constexpr UiRef UiTable[] = {
    {TOVALEN_UI_FIELD(canvas), .lookup = UiLookup::FirstCanvas},

    // Screens, overlays and the privacy panel
    {TOVALEN_UI_FIELD(introRoot), .element = "IntroRoot_OneMinute", .role = UiRole::Screen, .flags = UiFades,
     .snapshotName = "intro"},
    {TOVALEN_UI_FIELD(menuRoot), .element = "MainMenuRoot", .role = UiRole::Screen,
     .flags = UiFades | UiFitsSafeArea, .snapshotName = "menu", .focus = 90},
    {TOVALEN_UI_FIELD(nameRoot), .element = "NameInputRoot", .role = UiRole::Screen,
     .flags = UiFades | UiFitsSafeArea, .snapshotName = "name", .focus = 70},
    // The game screen's focus is its choices or its quick menu (shell/focus_input.cpp)
    {TOVALEN_UI_FIELD(gameRoot), .element = "GameRoot", .role = UiRole::Screen, .flags = UiFades | UiFitsSafeArea,
     .snapshotName = "game"},
    {TOVALEN_UI_FIELD(saveLoadRoot), .element = "SaveLoadPopup", .role = UiRole::Overlay,
     .flags = UiFades | UiFitsSafeArea, .focus = 60},
    {TOVALEN_UI_FIELD(historyRoot), .element = "HistoryPopup", .role = UiRole::Overlay,
     .flags = UiFades | UiFitsSafeArea, .focus = 50},
    {TOVALEN_UI_FIELD(settingsRoot), .element = "SettingsPopup", .role = UiRole::Overlay,
     .flags = UiFades | UiFitsSafeArea, .focus = 40},
    {TOVALEN_UI_FIELD(galleryRoot), .element = "CGGalleryRoot", .role = UiRole::Overlay, .flags = UiFades,
     .focus = 30},
    {TOVALEN_UI_FIELD(endingRoot), .element = "EndingRoot", .role = UiRole::Screen, .flags = UiFades,
     .snapshotName = "ending", .focus = 80},
    {TOVALEN_UI_FIELD(privacyRoot), .element = "PrivacyPolicyRoot", .role = UiRole::Panel, .flags = UiFitsSafeArea,
     .focus = 10},

    // Intro and ending
    {TOVALEN_UI_FIELD(introTitleText), .element = "IntroTitleText"},
    {TOVALEN_UI_FIELD(introSubtitleText), .element = "IntroSubtitleText"},
    {TOVALEN_UI_FIELD(introProgressText), .element = "IntroProgressText"},
    {TOVALEN_UI_FIELD(introProgressFill), .element = "IntroProgressFill"},
    {TOVALEN_UI_FIELD(endingTitleText), .element = "EndingTitleText"},
    {TOVALEN_UI_FIELD(endingCreditsText), .element = "EndingCreditsText"},
    {TOVALEN_UI_FIELD(endingBackMenuButton), .element = "Button_EndingBackMenu",
     .click = &TovalenRovuvuDE::FinishEndingAndReturnMenu},

    // Game screen
    {TOVALEN_UI_FIELD(backgroundImage), .element = "BackgroundImage"},
    {TOVALEN_UI_FIELD(leftPortrait), .element = "Portrait_Left"},
    {TOVALEN_UI_FIELD(centerPortrait), .element = "Portrait_Center"},
    {TOVALEN_UI_FIELD(rightPortrait), .element = "Portrait_Right"},
    {TOVALEN_UI_FIELD(nameText), .element = "NameText"},
    {TOVALEN_UI_FIELD(bodyText), .element = "DialogueText"},
    {TOVALEN_UI_FIELD(choiceContainer), .element = "ChoiceContainer"},
    {TOVALEN_UI_FIELD(choiceButtonTemplate), .element = "ChoiceButtonTemplate"},

    // Name entry
    {TOVALEN_UI_FIELD(playerNameInput), .element = "PlayerNameInput"},
    {TOVALEN_UI_FIELD(nameInputErrorText), .element = "NameInputErrorText"},
    {TOVALEN_UI_FIELD(nameConfirmButton), .element = "Button_NameConfirm",
     .click = &TovalenRovuvuDE::ConfirmNameAndStart},
    {TOVALEN_UI_FIELD(nameBackButton), .element = "Button_NameBack", .click = &TovalenRovuvuDE::CancelNameInput},

    // Save and load panel, its confirmation
    {TOVALEN_UI_FIELD(saveLoadTitleText), .element = "SaveLoadTitle"},
    {TOVALEN_UI_FIELD(saveLoadPageText), .element = "SavePageText"},
    {TOVALEN_UI_FIELD(saveSlotContainer), .element = "SaveSlotGrid"},
    {TOVALEN_UI_FIELD(savePrevButton), .element = "Button_SavePrev", .click = &TovalenRovuvuDE::PrevSavePage},
    {TOVALEN_UI_FIELD(saveNextButton), .element = "Button_SaveNext", .click = &TovalenRovuvuDE::NextSavePage},
    {TOVALEN_UI_FIELD(saveLoadCloseButton), .element = "Button_Close_SaveLoad",
     .click = &TovalenRovuvuDE::CloseAllOverlays},
    {TOVALEN_UI_FIELD(confirmRoot), .element = "SaveLoadConfirmPopup", .role = UiRole::Popup, .flags = UiFades,
     .focus = 20, .close = &TovalenRovuvuDE::CloseConfirmPopup},
    {TOVALEN_UI_FIELD(confirmTitleText), .element = "ConfirmTitleText"},
    {TOVALEN_UI_FIELD(confirmMessageText), .element = "ConfirmMessageText"},
    {TOVALEN_UI_FIELD(confirmYesButton), .element = "Button_Confirm_SaveLoad_Yes",
     .click = &TovalenRovuvuDE::ConfirmPendingSaveLoad},
    {TOVALEN_UI_FIELD(confirmNoButton), .element = "Button_Confirm_SaveLoad_No",
     .click = &TovalenRovuvuDE::CancelPendingSaveLoad},

    // History and settings panels
    {TOVALEN_UI_FIELD(historyText), .element = "HistoryText"},
    {TOVALEN_UI_FIELD(historyPageText), .element = "HistoryPageText"},
    {TOVALEN_UI_FIELD(historyPrevButton), .element = "Button_HistoryPrev", .click = &TovalenRovuvuDE::PrevHistoryPage},
    {TOVALEN_UI_FIELD(historyNextButton), .element = "Button_HistoryNext", .click = &TovalenRovuvuDE::NextHistoryPage},
    {TOVALEN_UI_FIELD(historyCloseButton), .element = "Button_Close_History",
     .click = &TovalenRovuvuDE::CloseAllOverlays},
    {TOVALEN_UI_FIELD(settingsCloseButton), .element = "Button_Close_Settings",
     .click = &TovalenRovuvuDE::CloseAllOverlays},

    // Privacy panel
    {TOVALEN_UI_FIELD(privacyContentText), .element = "PrivacyPolicyContentText"},
    {TOVALEN_UI_FIELD(privacyAgreeButton), .element = "Button_PrivacyAgree",
     .click = &TovalenRovuvuDE::AcceptPrivacyPolicy},
    {TOVALEN_UI_FIELD(privacyRejectButton), .element = "Button_PrivacyReject",
     .click = &TovalenRovuvuDE::RejectPrivacyPolicy},

    // Gallery
    {TOVALEN_UI_FIELD(galleryDisplayImage), .element = "CGGalleryImage"},
    {TOVALEN_UI_FIELD(galleryTitleText), .element = "CGGalleryTitleText"},
    {TOVALEN_UI_FIELD(galleryPageText), .element = "CGGalleryPageText"},
    {TOVALEN_UI_FIELD(galleryPrevButton), .element = "Button_CGPrev", .click = &TovalenRovuvuDE::PrevCg},
    {TOVALEN_UI_FIELD(galleryNextButton), .element = "Button_CGNext", .click = &TovalenRovuvuDE::NextCg},
    {TOVALEN_UI_FIELD(galleryCloseButton), .element = "Button_CGClose", .click = &TovalenRovuvuDE::CloseCgGallery},

    // The automatic and skip labels: the buttons are looked up on every run
    {TOVALEN_UI_FIELD(autoButtonText), .element = "Button_Auto", .lookup = UiLookup::ButtonLabel},
    {TOVALEN_UI_FIELD(skipButtonText), .element = "Button_Skip", .lookup = UiLookup::ButtonLabel},
};

#undef TOVALEN_UI_FIELD

// Buttons bound by element name, in this order, before the button references above; a
// name may also be a reference's (both bindings carry the same action)
struct UiNamedButton {
  const char* element;
  TovalenRovuvuDE::Action click;
};

inline constexpr UiNamedButton UiButtonsByName[] = {
    {"Button_Start", &TovalenRovuvuDE::StartNewGame},
    {"Button_NameConfirm", &TovalenRovuvuDE::ConfirmNameAndStart},
    {"Button_NameBack", &TovalenRovuvuDE::CancelNameInput},
    {"Button_Continue", &TovalenRovuvuDE::ContinueGame},
    {"Button_Load_Menu", &TovalenRovuvuDE::OpenLoadPanel},
    {"Button_CG_Menu", &TovalenRovuvuDE::OpenCgGallery},
    {"Button_Settings_Menu", &TovalenRovuvuDE::OpenSettingsPanel},
    {"Button_Settings_Game", &TovalenRovuvuDE::OpenSettingsPanel},
    {"Button_Privacy_Menu", &TovalenRovuvuDE::OpenPrivacyPolicyPanel},
    {"Button_Privacy_Settings", &TovalenRovuvuDE::OpenPrivacyPolicyPanel},
    {"Button_Quit", &TovalenRovuvuDE::QuitGame},
    {"Button_Menu", &TovalenRovuvuDE::ShowMainMenu},
    {"Button_EndingBackMenu", &TovalenRovuvuDE::FinishEndingAndReturnMenu},
    {"Button_Auto", &TovalenRovuvuDE::ToggleAuto},
    {"Button_Skip", &TovalenRovuvuDE::ToggleSkip},
    {"Button_SavePopup", &TovalenRovuvuDE::OpenSavePanel},
    {"Button_LoadPopup", &TovalenRovuvuDE::OpenLoadPanel},
    {"Button_History", &TovalenRovuvuDE::OpenHistoryPanel},
    {"Button_Close_SaveLoad", &TovalenRovuvuDE::CloseAllOverlays},
    {"Button_HistoryPrev", &TovalenRovuvuDE::PrevHistoryPage},
    {"Button_HistoryNext", &TovalenRovuvuDE::NextHistoryPage},
    {"Button_Close_History", &TovalenRovuvuDE::CloseAllOverlays},
    {"Button_Close_Settings", &TovalenRovuvuDE::CloseAllOverlays},
    {"Button_SavePrev", &TovalenRovuvuDE::PrevSavePage},
    {"Button_SaveNext", &TovalenRovuvuDE::NextSavePage},
    {"Button_Confirm_SaveLoad_Yes", &TovalenRovuvuDE::ConfirmPendingSaveLoad},
    {"Button_Confirm_SaveLoad_No", &TovalenRovuvuDE::CancelPendingSaveLoad},
    {"Button_TextFaster", &TovalenRovuvuDE::FasterText},
    {"Button_TextSlower", &TovalenRovuvuDE::SlowerText},
};

// How many rows a test passes
template <class Test>
consteval std::size_t UiCount(Test test) {
  std::size_t n = 0;
  for (const UiRef& ref : UiTable) n += test(ref) ? 1 : 0;
  return n;
}

// The rows that take keyboard focus (their places in UiTable), the layer over all others
// first
inline constexpr auto UiFocusOrder = [] {
  std::array<std::size_t, UiCount([](const UiRef& r) { return r.focus > 0; })> order{};
  std::size_t n = 0;
  for (std::size_t row = 0; row < std::size(UiTable); ++row) {
    if (UiTable[row].focus == 0) continue;
    std::size_t i = n++;
    for (; i > 0 && UiTable[order[i - 1]].focus > UiTable[row].focus; --i) order[i] = order[i - 1];
    order[i] = row;
  }
  return order;
}();

// The row of a field, e.g. UiRow(&TovalenRovuvuDE::menuRoot); a field without a row does
// not compile
template <class M>
consteval const UiRef& UiRow(M TovalenRovuvuDE::*member) {
  for (const UiRef& ref : UiTable) {
    using P = M TovalenRovuvuDE::*;
    if (std::holds_alternative<P>(ref.member) && std::get<P>(ref.member) == member) return ref;
  }
  throw "no row of the UI table holds this field";
}

template <class M>
consteval const char* UiElementName(M TovalenRovuvuDE::*member) {
  return UiRow(member).element;
}

namespace ui_table_check {

consteval bool Check() {
  constexpr std::size_t n = std::size(UiTable);
  for (std::size_t i = 0; i < n; ++i) {
    const UiRef& a = UiTable[i];
    const bool root = a.role != UiRole::Part;
    const bool element = std::holds_alternative<tv::Handle<tv::Element> TovalenRovuvuDE::*>(a.member);
    const bool text = std::holds_alternative<tv::Handle<tv::Text> TovalenRovuvuDE::*>(a.member);
    if (root && !element) throw "a screen, overlay, popup or panel is an element reference";
    if ((a.role == UiRole::Screen) != (a.snapshotName != nullptr)) {
      throw "every screen and only a screen names the snapshot's screen";
    }
    if (!root && (a.flags != 0 || a.focus != 0)) throw "a part neither fades, fits the safe area nor takes focus";
    if (a.lookup == UiLookup::ButtonLabel && !text) throw "a button's label is a text label";
    if ((a.lookup == UiLookup::FirstCanvas) != std::string_view(a.element).empty()) {
      throw "only the canvas goes without an element name";
    }
    for (std::size_t j = i + 1; j < n; ++j) {
      const UiRef& b = UiTable[j];
      if (std::string_view(a.field) == b.field) throw "a field has one row";
      if (a.lookup != UiLookup::ButtonLabel && b.lookup != UiLookup::ButtonLabel && *a.element &&
          std::string_view(a.element) == b.element) {
        throw "an element name is found for one field";
      }
      if (a.focus && a.focus == b.focus) throw "a focus number is given once";
    }
  }
  return true;
}

static_assert(Check());

}  // namespace ui_table_check

}  // namespace tovalen
