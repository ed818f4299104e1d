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

template <class T>
T& As(Component& c) {
  return static_cast<T&>(c);
}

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
  r.ReadObject("padding", [&](SettingsReader& o) {
    o.Read("left", p.left);
    o.Read("right", p.right);
    o.Read("top", p.top);
    o.Read("bottom", p.bottom);
  });
}

void ReadGraphic(SettingsReader& r, Graphic& g) {
  r.Read("color", g.color);
  r.Read("raycastTarget", g.raycastTarget);
}

struct ListenerRecord {
  std::string target, component, method, pointer;
};

void ApplyButton(Component& c, SettingsReader& r) {
  auto& b = As<Button>(c);
  r.Read("interactable", b.interactable);
  r.Read("normalColor", b.colors.normalColor);
  r.Read("highlightedColor", b.colors.highlightedColor);
  r.Read("pressedColor", b.colors.pressedColor);
  r.Read("disabledColor", b.colors.disabledColor);
  r.Read("colorMultiplier", b.colors.colorMultiplier);
  std::vector<ListenerRecord> records;
  r.ReadList<ListenerRecord>("onClick", records, [](SettingsReader& rr, ListenerRecord& rec) {
    for (const char* key : {"target", "component", "method"}) {
      if (!rr.Has(key)) rr.Fail("", std::string("expected a \"") + key + "\" in the listener");
    }
    rr.Read("target", rec.target);
    rr.Read("component", rec.component);
    rr.Read("method", rec.method);
    rec.pointer = rr.pointer();
  });
  for (ListenerRecord& rec : records) {
    auto slot = std::make_shared<std::function<void()>>();
    b.onClick.AddPersistentListener({rec.target, rec.component, rec.method, [slot] {
                                       if (*slot) (*slot)();
                                     }});
    r.context().listeners.push_back({rec.pointer, rec.target, rec.component, rec.method, slot});
  }
}

}  // namespace

void RegisterBuiltinComponentTypes() {
  RegisterComponentType<Canvas>("Canvas", [](Component& c, SettingsReader& r) {
    auto& v = As<Canvas>(c);
    r.ReadEnum("scaleMode", v.scaleMode,
               {{"ScaleWithScreenSize", Canvas::ScaleMode::ScaleWithScreenSize},
                {"ConstantPixelSize", Canvas::ScaleMode::ConstantPixelSize}});
    r.Read("referenceResolution", v.referenceResolution);
    r.Read("matchWidthOrHeight", v.matchWidthOrHeight);
    r.Read("scaleFactor", v.constantScaleFactor);
    r.Read("sortingOrder", v.sortingOrder);
  });
  RegisterComponentType<Camera>("Camera", [](Component& c, SettingsReader& r) {
    auto& v = As<Camera>(c);
    r.Read("isMainCamera", v.isMainCamera);
    r.ReadEnum("clearFlags", v.clearFlags,
               {{"SolidColor", Camera::ClearFlags::SolidColor}, {"Nothing", Camera::ClearFlags::Nothing}});
    r.Read("backgroundColor", v.backgroundColor);
    r.Read("orthographic", v.orthographic);
    r.Read("orthographicSize", v.orthographicSize);
    r.Read("depth", v.depth);
    r.Read("position", v.position);
    r.Read("z", v.z);
  });
  RegisterComponentType<EventSystem>("EventSystem", [](Component& c, SettingsReader& r) {
    r.Read("dragThreshold", As<EventSystem>(c).dragThreshold);
  });
  RegisterComponentType<GraphicRaycaster>("GraphicRaycaster", [](Component&, SettingsReader&) {});
  RegisterComponentType<Image>("Image", [](Component& c, SettingsReader& r) {
    auto& v = As<Image>(c);
    ReadGraphic(r, v);
    r.Read("sprite", v.sprite);
    r.Read("preserveAspect", v.preserveAspect);
    r.ReadEnum("type", v.type, {{"Simple", Image::ImageType::Simple}, {"Filled", Image::ImageType::Filled}});
    r.ReadEnum("fillMethod", v.fillMethod,
               {{"Horizontal", Image::FillMethod::Horizontal}, {"Vertical", Image::FillMethod::Vertical}});
    r.Read("fillAmount", v.fillAmount);
    if (!(v.fillAmount >= 0 && v.fillAmount <= 1)) {
      r.Fail("fillAmount", "expected a number from 0 to 1, found " + std::to_string(v.fillAmount));
    }
    r.Read("fillOrigin", v.fillOrigin);
  });
  RegisterComponentType<Text>("Text", [](Component& c, SettingsReader& r) {
    auto& v = As<Text>(c);
    ReadGraphic(r, v);
    r.Read("text", v.text);
    r.Read("font", v.font);
    r.Read("fontSize", v.fontSize);
    ReadAnchor(r, "alignment", v.alignment);
    r.Read("supportRichText", v.supportRichText);
    r.ReadEnum("horizontalOverflow", v.horizontalOverflow,
               {{"Wrap", HorizontalWrapMode::Wrap}, {"Overflow", HorizontalWrapMode::Overflow}});
    r.ReadEnum("verticalOverflow", v.verticalOverflow,
               {{"Truncate", VerticalWrapMode::Truncate}, {"Overflow", VerticalWrapMode::Overflow}});
    r.Read("lineSpacing", v.lineSpacing);
  });
  RegisterComponentType<Button>("Button", ApplyButton);
  RegisterComponentType<InputField>("InputField", [](Component& c, SettingsReader& r) {
    auto& v = As<InputField>(c);
    r.Read("characterLimit", v.characterLimit);
    if (v.characterLimit < 0) {
      r.Fail("characterLimit", "expected 0 (no limit) or more, found " + std::to_string(v.characterLimit));
    }
    std::string text;
    r.Read("text", text);
    v.SetText(text);
    r.ReadRef("textComponent", v.textComponent);
    r.ReadRef("placeholder", v.placeholder);
    r.Read("interactable", v.interactable);
  });
  RegisterComponentType<ScrollRect>("ScrollRect", [](Component& c, SettingsReader& r) {
    auto& v = As<ScrollRect>(c);
    r.ReadRef("content", v.content);
    r.ReadRef("viewport", v.viewport);
    r.Read("horizontal", v.horizontal);
    r.Read("vertical", v.vertical);
    r.ReadEnum("movementType", v.movementType,
               {{"Unrestricted", ScrollRect::MovementType::Unrestricted},
                {"Elastic", ScrollRect::MovementType::Elastic},
                {"Clamped", ScrollRect::MovementType::Clamped}});
    r.Read("elasticity", v.elasticity);
    r.Read("inertia", v.inertia);
    r.Read("decelerationRate", v.decelerationRate);
    r.Read("scrollSensitivity", v.scrollSensitivity);
    r.Read("scrollbarColor", v.scrollbarColor);
  });
  RegisterComponentType<ContentSizeFitter>("ContentSizeFitter", [](Component&, SettingsReader&) {});
  RegisterComponentType<Mask>("Mask", [](Component& c, SettingsReader& r) {
    r.Read("showMaskGraphic", As<Mask>(c).showMaskGraphic);
  });
  RegisterComponentType<RectMask2D>("RectMask2D", [](Component&, SettingsReader&) {});
  RegisterComponentType<VerticalLayoutGroup>("VerticalLayoutGroup", [](Component& c, SettingsReader& r) {
    auto& v = As<VerticalLayoutGroup>(c);
    ReadPadding(r, v.padding);
    r.Read("spacing", v.spacing);
    ReadAnchor(r, "childAlignment", v.childAlignment);
    r.Read("childControlWidth", v.childControlWidth);
    r.Read("childControlHeight", v.childControlHeight);
    r.Read("childForceExpandWidth", v.childForceExpandWidth);
    r.Read("childForceExpandHeight", v.childForceExpandHeight);
  });
  RegisterComponentType<GridLayoutGroup>("GridLayoutGroup", [](Component& c, SettingsReader& r) {
    auto& v = As<GridLayoutGroup>(c);
    ReadPadding(r, v.padding);
    r.Read("cellSize", v.cellSize);
    r.Read("spacing", v.spacing);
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
    r.Read("constraintCount", v.constraintCount);
    if (v.constraintCount < 1) {
      r.Fail("constraintCount", "expected 1 or more, found " + std::to_string(v.constraintCount));
    }
  });
  RegisterComponentType<LayoutElement>("LayoutElement", [](Component& c, SettingsReader& r) {
    auto& v = As<LayoutElement>(c);
    r.Read("ignoreLayout", v.ignoreLayout);
    r.Read("minWidth", v.minWidth);
    r.Read("minHeight", v.minHeight);
    r.Read("preferredWidth", v.preferredWidth);
    r.Read("preferredHeight", v.preferredHeight);
    r.Read("flexibleWidth", v.flexibleWidth);
    r.Read("flexibleHeight", v.flexibleHeight);
  });
  RegisterComponentType<AudioSource>("AudioSource", [](Component& c, SettingsReader& r) {
    auto& v = As<AudioSource>(c);
    r.Read("clip", v.clip);
    r.Read("loop", v.loop);
    r.Read("volume", v.volume);
    r.Read("playOnAwake", v.playOnAwake);
  });
}

}  // namespace tv::scene
