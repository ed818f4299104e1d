// Help for the engine's own component types, for the scene schema (`tovalen schema`).
// A setting added to a type's Apply needs a row here (the schema test names it).
#include "engine/scene_file/builtin_components.hpp"
#include "engine/scene_file/component_registry.hpp"

namespace tv::scene {

namespace {

// Shared by Text and both layout groups, whose callbacks all accept the same nine names through
// ReadAnchor.
const char* const Alignment = "Where the content sits: UpperLeft ... LowerRight (nine names).";

// Adds the padding rows that both layout groups need to the rows a group passes in. They go at the
// end, five in all: one for the object and one for each side. The vector is taken by value, so the
// caller's list is extended and handed back without touching anything shared.
std::vector<SettingHelp> Padding(std::vector<SettingHelp> rows) {
  // The row for the object itself; its sides follow as dotted names.
  rows.push_back({"padding", "Space inside the element's edges, in canvas units."});
  // The side's name serves twice, as the end of the dotted setting name and as its help text:
  // "padding.left" is explained as "left". The names have to match the keys ReadPadding looks up.
  for (const char* side : {"left", "right", "top", "bottom"}) rows.push_back({std::string("padding.") + side, side});
  return rows;
}

}  // namespace

// Each row is a setting's name, its help text and, where a range applies, the lowest and highest
// value; std::nullopt leaves the top open. The callbacks that read settings compare against their
// own literal bounds, so changing a limit such as fillAmount's 0 to 1 means editing both places.
void RegisterBuiltinComponentHelp() {
  // The rows use the names written in a scene file, hence scaleFactor and not the field's name,
  // constantScaleFactor.
  RegisterComponentHelp("Canvas", "The root of a UI tree: scales the reference resolution to the screen.",
                        {{"scaleMode", "ScaleWithScreenSize scales the reference resolution to the screen; ConstantPixelSize uses scaleFactor."},
                         {"referenceResolution", "The layout's size in canvas units [width, height]."},
                         {"matchWidthOrHeight", "0 keeps the reference width, 1 the height (blended in log space).", 0, 1},
                         {"scaleFactor", "Canvas units per pixel in ConstantPixelSize mode."},
                         {"sortingOrder", "Canvases are drawn in this order, lowest first."}});
  // Two settings are easily confused: depth orders the cameras among themselves, while z is a
  // place in the world. Since orthographicSize is half the height, a value of 5 shows 10 world
  // units from top to bottom.
  RegisterComponentHelp("Camera", "A camera; the main camera clears the screen.",
                        {{"isMainCamera", "The camera the game uses as its main camera."},
                         {"clearFlags", "SolidColor clears the screen with backgroundColor before drawing; Nothing keeps it."},
                         {"backgroundColor", "The colour the screen is cleared with."},
                         {"orthographic", "An orthographic (2D) camera."},
                         {"orthographicSize", "Half the view's height in world units."},
                         {"depth", "Cameras draw in order of depth, lowest first."},
                         {"position", "Position in world space [x, y]."},
                         {"z", "Depth of the camera in world space; a 2D camera looks along +z."}});
  // The threshold has a lower bound of 0 and no upper one.
  RegisterComponentHelp("EventSystem", "Dispatches pointer input to the UI: clicks, drags, focus.",
                        {{"dragThreshold", "Pixels a pointer must move before a press becomes a drag.", 0, std::nullopt}});
  // The empty list matches a callback that reads nothing. Being disabled, as the text mentions, is
  // not one of the settings read by this type's own callback.
  RegisterComponentHelp("GraphicRaycaster", "Lets the canvas's graphics receive pointer input; disabled, the canvas is out of ray casts.", {});
  // The first two rows are the settings ReadGraphic reads; Text repeats them with its own wording,
  // so a setting added there needs a row in both types. The fill settings work together:
  // Horizontal with fillAmount 0.25 and fillOrigin 1 draws the right-hand quarter of the picture.
  RegisterComponentHelp("Image", "A picture or a flat colour in the element's rectangle.",
                        {{"color", "The colour the picture is tinted with (or drawn in, without a picture)."},
                         {"raycastTarget", "The image takes pointer input (clicks stop here)."},
                         {"sprite", "The picture: a resource id or {\"texture\": id, \"rect\", \"pivot\", \"pixelsPerUnit\"}."},
                         {"preserveAspect", "Keep the picture's aspect ratio inside the rectangle."},
                         {"type", "Simple draws the whole picture; Filled draws fillAmount of it."},
                         {"fillMethod", "The direction a Filled image fills in."},
                         {"fillAmount", "How much of a Filled image is drawn.", 0, 1},
                         {"fillOrigin", "Where filling starts: 0 left or bottom, 1 right or top.", 0, 1}});
  // lineSpacing is a factor, not a distance: 1.5 turns a font's line height of 20 units into 30.
  // The font row lists three ways to write the value, two of which carry a size of their own
  // beside fontSize.
  RegisterComponentHelp("Text", "A text label.",
                        {{"color", "The text's colour."},
                         {"raycastTarget", "The label takes pointer input (clicks stop here)."},
                         {"text", "The text shown; rich-text tags when supportRichText is on."},
                         {"font", "A built-in font name, {\"builtin\": name, \"size\": n} or {\"families\": [...], \"size\": n} (system families, first found wins)."},
                         {"fontSize", "Font size in canvas units.", 1, std::nullopt},
                         {"alignment", Alignment},
                         {"supportRichText", "Read <b>, <i>, <color=...> and <size=...> tags in the text."},
                         {"horizontalOverflow", "Wrap breaks lines at the rectangle's width; Overflow lets them run on."},
                         {"verticalOverflow", "Truncate hides lines below the rectangle; Overflow draws them."},
                         {"lineSpacing", "Line height as a multiple of the font's."}});
  // The colour rows have no prefix because the file keeps them directly on the button. The dotted
  // onClick rows describe the keys inside each list entry, and ApplyButton requires all three. For
  // one colour channel, a state colour of 0.5 times a multiplier of 2 times an image colour of 0.8
  // gives 0.8; a state colour of 1 would give 1.6 and is clamped to 1.
  RegisterComponentHelp("Button", "A clickable button; its image takes the state colours.",
                        {{"interactable", "The button can be clicked."},
                         {"normalColor", "Colour at rest."},
                         {"highlightedColor", "Colour under the mouse."},
                         {"pressedColor", "Colour while held with the pointer over it."},
                         {"disabledColor", "Colour while not interactable."},
                         {"colorMultiplier", "The state colour times this, times the image's colour (clamped).", 1, 5},
                         {"onClick", "Listeners called on a click, in order: a target element, a component type it carries and a parameterless method of it."},
                         {"onClick.target", "Path or unique name of the element whose component is called."},
                         {"onClick.component", "The component type on the target."},
                         {"onClick.method", "A parameterless method registered for that type."}});
  // The limit counts UTF-16 units, not visible characters: a character outside the basic plane, as
  // many emoji are, takes two, so a limit of 10 holds five of them. The lower bound of 0 agrees
  // with the check in the type's callback.
  RegisterComponentHelp("InputField", "A one-line text field the player types into.",
                        {{"characterLimit", "Most UTF-16 units the text may hold (0: no limit).", 0, std::nullopt},
                         {"text", "The text at the start."},
                         {"textComponent", "The Text label that shows the typed text."},
                         {"placeholder", "A Text or Image shown while the field is empty."},
                         {"interactable", "The field takes input."}});
  // elasticity is a time, but decelerationRate is a fraction kept per second, so a higher rate
  // means a longer glide: at 0.1 a speed of 1000 falls to 100 after one second and 10 after two.
  RegisterComponentHelp("ScrollRect", "A scroll view: moves its content inside its viewport.",
                        {{"content", "The element that moves."},
                         {"viewport", "The element that clips the content."},
                         {"horizontal", "Scrolls sideways."},
                         {"vertical", "Scrolls up and down."},
                         {"movementType", "Unrestricted, Elastic (springs back past the ends) or Clamped (stops at them)."},
                         {"elasticity", "Seconds an Elastic view takes to spring back.", 0, std::nullopt},
                         {"inertia", "The content keeps moving after a drag."},
                         {"decelerationRate", "Fraction of the speed kept each second of inertia.", 0, 1},
                         {"scrollSensitivity", "Canvas units scrolled per wheel step."},
                         {"scrollbarColor", "Colour of the thin bar shown while the content is taller than the viewport."}});
  // No rows, as the type's callback reads no settings; the height follows from the text alone.
  RegisterComponentHelp("ContentSizeFitter", "Makes the element as tall as the text on it (or on its first child with a text).", {});
  // Differs from RectMask2D in clipping to an image, which is why only this type has a setting for
  // drawing that image.
  RegisterComponentHelp("Mask", "Clips the element's children to its image.",
                        {{"showMaskGraphic", "Draw the mask's own image too."}});
  RegisterComponentHelp("RectMask2D", "Clips the element's children to its rectangle.", {});
  // Padding appends its five rows to the six given here, making eleven. spacing is a single
  // distance here, while the grid takes a pair.
  RegisterComponentHelp("VerticalLayoutGroup", "Stacks the children from top to bottom.",
                        Padding({{"spacing", "Space between children, in canvas units."},
                                 {"childAlignment", Alignment},
                                 {"childControlWidth", "The group sets the children's widths."},
                                 {"childControlHeight", "The group sets the children's heights."},
                                 {"childForceExpandWidth", "Children stretch to the group's width."},
                                 {"childForceExpandHeight", "Children share the spare height."}}));
  // Seven rows here become twelve with the padding. With FixedColumnCount, a constraintCount of 3
  // and a Horizontal start axis, seven children fill rows of three, three and one. The lower bound
  // of 1 matches the check made when the setting is read.
  RegisterComponentHelp("GridLayoutGroup", "Places the children in a grid of equal cells.",
                        Padding({{"cellSize", "Size of each cell [width, height] in canvas units."},
                                 {"spacing", "Space between cells [x, y] in canvas units."},
                                 {"startCorner", "The corner the first child goes to."},
                                 {"startAxis", "Horizontal fills rows first, Vertical columns first."},
                                 {"childAlignment", Alignment},
                                 {"constraint", "Flexible fits as many as the width allows; FixedColumnCount or FixedRowCount uses constraintCount."},
                                 {"constraintCount", "Columns or rows when the constraint fixes them.", 1, std::nullopt}}));
  // The sizes carry no lower bound because a negative number has a meaning of its own: that size
  // is not set. This differs from 0, which is a size like any other.
  RegisterComponentHelp("LayoutElement", "Sizes the element inside a layout group (negative: not set).",
                        {{"ignoreLayout", "The layout group leaves the element alone."},
                         {"minWidth", "Smallest width."},
                         {"minHeight", "Smallest height."},
                         {"preferredWidth", "Width the group gives when there is room."},
                         {"preferredHeight", "Height the group gives when there is room."},
                         {"flexibleWidth", "Share of the spare width."},
                         {"flexibleHeight", "Share of the spare height."}});
  // volume is a factor from 0 to 1, so both ends of its range are given.
  RegisterComponentHelp("AudioSource", "Plays one audio clip at a time on a channel of the mixer.",
                        {{"clip", "Resource id of the clip."},
                         {"loop", "Start the clip again when it ends."},
                         {"volume", "Volume.", 0, 1},
                         {"playOnAwake", "Start playing when the scene starts."}});
}

}  // namespace tv::scene
