/*
 * Ties the engine's own component types to the names scene files use, each with a callback that
 * copies settings from the reader into a component. A callback receives the component as its base
 * class, casts it to the type it was registered for, then reads plain fields, named enum values
 * and nested objects. Where a value has a range, the callback reads it first and then reports a
 * bad one through the reader with the setting's name. Button click listeners take two steps: the
 * callback installs a listener with an empty call slot and records the target's names with that
 * slot in the load context.
 */
#include "engine/scene_file/builtin_components.hpp"

#include "engine/audio/audio_source.hpp"
#include "engine/scene_file/component_registry.hpp"
#include "engine/scene_file/load_context.hpp"
#include "engine/scene_file/settings_reader.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/camera.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/content_size_fitter.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/input_field.hpp"
#include "engine/ui/layout_group.hpp"
#include "engine/ui/mask.hpp"
#include "engine/ui/scroll_rect.hpp"
#include "engine/ui/text.hpp"

namespace tv::scene {

namespace {

// The cast is unchecked, so T has to be the type the callback was registered under: a callback
// registered for Image may only ask for Image or a base of it.
template <class T>
T& As(Component& c) {
  return static_cast<T&>(c);
}

// The setting's name is a parameter because Text calls it "alignment" while the layout groups call
// it "childAlignment"; the nine accepted names are the same for all.
void ReadAnchor(SettingsReader& r, const std::string& name, TextAnchor& a) {
  r.ReadEnum(name, a,
             {{"UpperLeft", TextAnchor::UpperLeft},
              {"UpperCenter", TextAnchor::UpperCenter},
              {"UpperRight", TextAnchor::UpperRight},
              {"MiddleLeft", TextAnchor::MiddleLeft},
              {"MiddleCenter", TextAnchor::MiddleCenter},
              {"MiddleRight", TextAnchor::MiddleRight},
              {"LowerLeft", TextAnchor::LowerLeft},
              {"LowerCenter", TextAnchor::LowerCenter},
              {"LowerRight", TextAnchor::LowerRight}});
}

// {"left": n, "right": n, "top": n, "bottom": n}
void ReadPadding(SettingsReader& r, RectOffset& p) {
  // The inner reader o stands inside the "padding" object, so the four sides are looked up there
  // and not beside the component's other settings.
  r.ReadObject("padding", [&](SettingsReader& o) { TV_READ_FIELDS(o, p, left, right, top, bottom); });
}

// Settings that Image and Text have in common; both callbacks call this before reading their own.
void ReadGraphic(SettingsReader& r, Graphic& g) { TV_READ_FIELDS(r, g, color, raycastTarget); }

// One onClick entry as text. The first three fields come from the file; pointer comes from the
// reader and records where the entry stood.
struct ListenerRecord {
  std::string target, component, method, pointer;
};

// Reads the button's state and colours, then turns each onClick entry into a listener whose real
// call is filled in through a shared slot.
void ApplyButton(Component& c, SettingsReader& r) {
  auto& b = As<Button>(c);
  TV_READ_FIELDS(r, b, interactable);
  // The colours live in b.colors but are read with the button's own reader, so in the file they
  // stand directly beside "interactable", not in a nested object.
  TV_READ_FIELDS(r, b.colors, normalColor, highlightedColor, pressedColor, disabledColor, colorMultiplier);
  std::vector<ListenerRecord> records;
  r.ReadList<ListenerRecord>("onClick", records, [](SettingsReader& rr, ListenerRecord& rec) {
    // All three keys are required, and the message names the absent one: an entry with only
    // "target" and "method" reports that it expected a "component".
    for (const char* key : {"target", "component", "method"}) {
      if (!rr.Has(key)) rr.Fail("", std::string("expected a \"") + key + "\" in the listener");
    }
    TV_READ_FIELDS(rr, rec, target, component, method);
    // Taken here because the entry's own reader is only at hand inside this callback, while the
    // position is needed in the loop below.
    rec.pointer = rr.pointer();
  });
  for (ListenerRecord& rec : records) {
    // A fresh slot for each entry, owned jointly by the button's listener and the load context. A
    // function stored through the context's copy is the one the click then calls, and the slot
    // outlives the context as long as the listener exists.
    auto slot = std::make_shared<std::function<void()>>();
    b.onClick.AddPersistentListener({rec.target, rec.component, rec.method, [slot] {
                                       // Calling an empty std::function throws
                                       // std::bad_function_call, so a click does nothing while the
                                       // slot is unfilled.
                                       if (*slot) (*slot)();
                                     }});
    r.context().listeners.push_back({rec.pointer, rec.target, rec.component, rec.method, slot});
  }
}

}  // namespace

// The callbacks capture nothing: everything they need arrives as the component and the reader, so
// they can run for any number of components after this returns.
void RegisterBuiltinComponentTypes() {
  RegisterComponentType<Canvas>("Canvas", [](Component& c, SettingsReader& r) {
    auto& v = As<Canvas>(c);
    r.ReadEnum("scaleMode", v.scaleMode,
               {{"ScaleWithScreenSize", Canvas::ScaleMode::ScaleWithScreenSize},
                {"ConstantPixelSize", Canvas::ScaleMode::ConstantPixelSize}});
    TV_READ_FIELDS(r, v, referenceResolution, matchWidthOrHeight);
    // Read by an explicit name because the setting and the field differ: "scaleFactor" in the
    // file, constantScaleFactor in the class.
    r.Read("scaleFactor", v.constantScaleFactor);
    TV_READ_FIELDS(r, v, sortingOrder);
  });
  RegisterComponentType<Camera>("Camera", [](Component& c, SettingsReader& r) {
    auto& v = As<Camera>(c);
    TV_READ_FIELDS(r, v, isMainCamera);
    r.ReadEnum("clearFlags", v.clearFlags,
               {{"SolidColor", Camera::ClearFlags::SolidColor}, {"Nothing", Camera::ClearFlags::Nothing}});
    TV_READ_FIELDS(r, v, backgroundColor, orthographic, orthographicSize, depth, position, z);
  });
  RegisterComponentType<EventSystem>("EventSystem", [](Component& c, SettingsReader& r) {
    TV_READ_FIELDS(r, As<EventSystem>(c), dragThreshold);
  });
  // An empty callback still matters: the registration makes the type's name known, and there are
  // no settings of its own to read.
  RegisterComponentType<GraphicRaycaster>("GraphicRaycaster", [](Component&, SettingsReader&) {});
  RegisterComponentType<Image>("Image", [](Component& c, SettingsReader& r) {
    auto& v = As<Image>(c);
    ReadGraphic(r, v);
    TV_READ_FIELDS(r, v, sprite, preserveAspect);
    r.ReadEnum("type", v.type, {{"Simple", Image::ImageType::Simple}, {"Filled", Image::ImageType::Filled}});
    r.ReadEnum("fillMethod", v.fillMethod,
               {{"Horizontal", Image::FillMethod::Horizontal}, {"Vertical", Image::FillMethod::Vertical}});
    TV_READ_FIELDS(r, v, fillAmount);
    // Written as a negated range so that NaN is reported too: both comparisons are false for it,
    // whereas a test for below 0 or above 1 would let it pass. 0 and 1 themselves are accepted;
    // 1.5 is reported as 1.500000.
    if (!(v.fillAmount >= 0 && v.fillAmount <= 1)) {
      r.Fail("fillAmount", "expected a number from 0 to 1, found " + std::to_string(v.fillAmount));
    }
    TV_READ_FIELDS(r, v, fillOrigin);
  });
  RegisterComponentType<Text>("Text", [](Component& c, SettingsReader& r) {
    auto& v = As<Text>(c);
    ReadGraphic(r, v);
    TV_READ_FIELDS(r, v, text, font, fontSize);
    ReadAnchor(r, "alignment", v.alignment);
    TV_READ_FIELDS(r, v, supportRichText);
    r.ReadEnum("horizontalOverflow", v.horizontalOverflow,
               {{"Wrap", HorizontalWrapMode::Wrap}, {"Overflow", HorizontalWrapMode::Overflow}});
    r.ReadEnum("verticalOverflow", v.verticalOverflow,
               {{"Truncate", VerticalWrapMode::Truncate}, {"Overflow", VerticalWrapMode::Overflow}});
    TV_READ_FIELDS(r, v, lineSpacing);
  });
  RegisterComponentType<Button>("Button", ApplyButton);
  RegisterComponentType<InputField>("InputField", [](Component& c, SettingsReader& r) {
    auto& v = As<InputField>(c);
    TV_READ_FIELDS(r, v, characterLimit);
    // 0 is valid and means no limit, so only negative values are reported.
    if (v.characterLimit < 0) {
      r.Fail("characterLimit", "expected 0 (no limit) or more, found " + std::to_string(v.characterLimit));
    }
    // The text goes through SetText, not straight into a field, and only after characterLimit has
    // been read, so the setter runs with the scene's limit in place. Keep that order.
    std::string text;
    r.Read("text", text);
    v.SetText(text);
    TV_READ_FIELDS(r, v, textComponent, placeholder, interactable);
  });
  RegisterComponentType<ScrollRect>("ScrollRect", [](Component& c, SettingsReader& r) {
    auto& v = As<ScrollRect>(c);
    TV_READ_FIELDS(r, v, content, viewport, horizontal, vertical);
    r.ReadEnum("movementType", v.movementType,
               {{"Unrestricted", ScrollRect::MovementType::Unrestricted},
                {"Elastic", ScrollRect::MovementType::Elastic},
                {"Clamped", ScrollRect::MovementType::Clamped}});
    TV_READ_FIELDS(r, v, elasticity, inertia, decelerationRate, scrollSensitivity, scrollbarColor);
  });
  RegisterComponentType<ContentSizeFitter>("ContentSizeFitter", [](Component&, SettingsReader&) {});
  RegisterComponentType<Mask>("Mask", [](Component& c, SettingsReader& r) {
    TV_READ_FIELDS(r, As<Mask>(c), showMaskGraphic);
  });
  RegisterComponentType<RectMask2D>("RectMask2D", [](Component&, SettingsReader&) {});
  RegisterComponentType<VerticalLayoutGroup>("VerticalLayoutGroup", [](Component& c, SettingsReader& r) {
    auto& v = As<VerticalLayoutGroup>(c);
    ReadPadding(r, v.padding);
    TV_READ_FIELDS(r, v, spacing);
    ReadAnchor(r, "childAlignment", v.childAlignment);
    TV_READ_FIELDS(r, v, childControlWidth, childControlHeight, childForceExpandWidth, childForceExpandHeight);
  });
  RegisterComponentType<GridLayoutGroup>("GridLayoutGroup", [](Component& c, SettingsReader& r) {
    auto& v = As<GridLayoutGroup>(c);
    ReadPadding(r, v.padding);
    TV_READ_FIELDS(r, v, cellSize, spacing);
    r.ReadEnum("startCorner", v.startCorner,
               {{"UpperLeft", GridLayoutGroup::Corner::UpperLeft},
                {"UpperRight", GridLayoutGroup::Corner::UpperRight},
                {"LowerLeft", GridLayoutGroup::Corner::LowerLeft},
                {"LowerRight", GridLayoutGroup::Corner::LowerRight}});
    r.ReadEnum("startAxis", v.startAxis,
               {{"Horizontal", GridLayoutGroup::Axis::Horizontal}, {"Vertical", GridLayoutGroup::Axis::Vertical}});
    ReadAnchor(r, "childAlignment", v.childAlignment);
    r.ReadEnum("constraint", v.constraint,
               {{"Flexible", GridLayoutGroup::Constraint::Flexible},
                {"FixedColumnCount", GridLayoutGroup::Constraint::FixedColumnCount},
                {"FixedRowCount", GridLayoutGroup::Constraint::FixedRowCount}});
    TV_READ_FIELDS(r, v, constraintCount);
    // Checked whatever the constraint is, so a count of 0 is reported even for a Flexible grid,
    // which does not fix its columns or rows.
    if (v.constraintCount < 1) {
      r.Fail("constraintCount", "expected 1 or more, found " + std::to_string(v.constraintCount));
    }
  });
  // No range check here: a negative size is a legal value and means "not set".
  RegisterComponentType<LayoutElement>("LayoutElement", [](Component& c, SettingsReader& r) {
    TV_READ_FIELDS(r, As<LayoutElement>(c), ignoreLayout, minWidth, minHeight, preferredWidth, preferredHeight,
                   flexibleWidth, flexibleHeight);
  });
  RegisterComponentType<AudioSource>("AudioSource", [](Component& c, SettingsReader& r) {
    TV_READ_FIELDS(r, As<AudioSource>(c), clip, loop, volume, playOnAwake);
  });
  // Help is registered under the same type names as above, so a renamed type or setting has to
  // change in both places.
  RegisterBuiltinComponentHelp();
}

}  // namespace tv::scene
