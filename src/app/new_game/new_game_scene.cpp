// The scene of a new game: every screen and panel under the element names the game
// looks up, laid out for a landscape phone (1920x1080 reference units), in a soft
// morning palette. Kept small and plain so an author can restyle it by hand.
#include "app/new_game/new_game.hpp"

#include <cstdio>

namespace tovalen::app {

namespace {

using J = nlohmann::ordered_json;

// Palette
constexpr const char* Ink = "#1E2433";
// Eight-digit colours end in their opacity: F2 is 242 of 255, about 95%, so a little of the screen
// behind still shows through a panel. Six-digit colours carry no opacity part.
constexpr const char* Panel = "#2B3347F2";
constexpr const char* DialoguePanel = "#232A3BE0";
// The toolbar in GameRoot writes this colour out again with its own opacity, #46557AD0, and the
// intro and menu shades do the same with Ink, as #1E243399 and #1E243380. A change to the palette
// does not reach those three literals, so edit them along with it.
constexpr const char* ButtonColour = "#46557A";
constexpr const char* Accent = "#E9A15B";
// The default text colour of Label, and so of the caption on each Button.
constexpr const char* Paper = "#FAF4EA";
constexpr const char* Muted = "#C9CEDA";
constexpr const char* Dim = "#0B0E16A8";
constexpr const char* Error = "#FF9C8F";

// One list for all labels. Label copies it into the font settings of each text, so the written
// scene repeats these names at every label and an author can change one label alone.
const J FontFamilies = {"Noto Sans CJK SC", "Source Han Sans SC", "WenQuanYi Micro Hei", "Microsoft YaHei",
                        "PingFang SC"};

// The corners are fractions of the parent, x from the left and y from the bottom. Rect(0.1, 0.52,
// 0.9, 0.78) in a 1920x1080 parent spans x 192 to 1728 and y 561.6 to 842.4. The outer braces hold
// pairs that begin with a string, which the JSON library turns into an object; the inner pairs of
// numbers become arrays.
J Rect(double x0, double y0, double x1, double y1) {
  return J{{"anchorMin", {x0, y0}}, {"anchorMax", {x1, y1}}};
}
J Full() { return Rect(0, 0, 1, 1); }
// Anchored at one point of the parent, with offsets from it
J Offsets(double ax, double ay, double left, double bottom, double right, double top) {
  // Both anchors are the same point, so the size comes from the offsets alone and does not follow
  // the parent: right - left wide and top - bottom high.
  return J{{"anchorMin", {ax, ay}}, {"anchorMax", {ax, ay}}, {"offsetMin", {left, bottom}}, {"offsetMax", {right, top}}};
}

// Builds the one shape all scene elements share. Keys are written only when they say something:
// active only when false, and components and children only when not empty, which keeps the scene
// file short.
J Element(const std::string& name, J rect, J components = J::array(), J children = J::array(), bool active = true) {
  J e = {{"name", name}};
  if (!active) e["active"] = false;
  // A caller passes nullptr for an element without a place of its own, such as the canvas, the
  // camera or a button inside a layout group. It arrives as a JSON null, and the key is left out.
  if (!rect.is_null()) e["rect"] = std::move(rect);
  if (!components.empty()) e["components"] = std::move(components);
  if (!children.empty()) e["children"] = std::move(children);
  return e;
}

// sprite and raycastTarget are written only when they differ from the plain case. Pass takesTaps
// as false for decoration lying over something that must receive the tap.
J Image(const char* colour, const char* sprite = nullptr, bool takesTaps = true) {
  J s = {{"color", colour}};
  if (sprite) s["sprite"] = sprite;
  if (!takesTaps) s["raycastTarget"] = false;
  return J{{"type", "Image"}, {"settings", s}};
}

// The Text component is the first and only one of the element. GameRoot, EndingRoot and
// HistoryPopup reach into components[0] to change its settings afterwards, so it has to stay
// first.
J Label(const std::string& name, const std::string& text, int size, J rect, const char* colour = Paper,
        const char* alignment = "MiddleCenter") {
  // The size goes in twice, once within the font and once as fontSize, from the same argument so
  // the two agree. raycastTarget is false so that a caption does not catch the tap meant for the
  // button under it.
  J s = {{"text", text},
         {"font", {{"families", FontFamilies}, {"size", size}}},
         {"fontSize", size},
         {"color", colour},
         {"alignment", alignment},
         {"raycastTarget", false}};
  return Element(name, std::move(rect), J::array({J{{"type", "Text"}, {"settings", s}}}));
}

// The image is the surface that takes the tap, and the caption is a child filling the whole
// button. The child's name is derived: Button_Start gets Button_Start_Label. Renaming a button
// therefore renames its label too.
J Button(const std::string& name, const std::string& caption, J rect, const char* colour = ButtonColour, int size = 38) {
  return Element(name, std::move(rect), J::array({Image(colour), J{{"type", "Button"}}}),
                 J::array({Label(name + "_Label", caption, size, Full())}));
}

// A button whose place is given by its vertical list
J ListButton(const std::string& name, const std::string& caption, const char* colour = ButtonColour) {
  // No rect, since the layout group of the parent sets the position and the width.
  J b = Button(name, caption, nullptr, colour, 40);
  // The list controls heights without stretching its children, so each button has to state the
  // height it wants. Five buttons of 96 with four gaps of 22 need 568 units, and the menu column
  // has 0.64 * 1080 = 691.2; a sixth button would need 686 and just fit, a seventh would not.
  b["components"].push_back(J{{"type", "LayoutElement"}, {"settings", {{"preferredHeight", 96}}}});
  return b;
}

// A dimmed full-screen popup with a centred panel; hidden until the game opens it
J Popup(const std::string& name, J panelRect, J children) {
  // Only the outer element is inactive. The panel and its children stay active inside it, so
  // switching on the one outer element shows the whole popup. The dimming image covers the full
  // screen and keeps taking taps, which holds them back from the screen below.
  return Element(name, Full(), J::array({Image(Dim)}),
                 J::array({Element(name + "_Panel", std::move(panelRect), J::array({Image(Panel)}), std::move(children))}),
                 false);
}

// Measured from the top right corner of the parent: 170 wide, 80 high and 30 units in from both
// edges.
J CloseButton(const std::string& name) { return Button(name, "关闭", Offsets(1, 1, -200, -110, -30, -30)); }

// Element names for the row at the foot of a PagedPopup: previous and next name buttons, page
// names the label between them. The struct only points at its texts; the callers here pass string
// literals, which outlive it.
struct PageRow {
  const char* previous;
  const char* page;
  const char* next;
};

// A large popup with a title, a body between the title and a row of page buttons, and a
// close button in the corner
J PagedPopup(const std::string& name, const std::string& titleName, const std::string& title, J body,
             const std::string& closeName, PageRow row) {
  // The body must arrive with a rect stretched over its parent, as both callers give it with
  // Rect(0, 0, 1, 1); the offsets then act as margins. 150 at the bottom clears the page buttons,
  // whose tops are at 124, and 140 at the top clears the title, which ends 120 below the edge.
  body["rect"]["offsetMin"] = {40, 150};
  body["rect"]["offsetMax"] = {-40, -140};
  // The panel is 1536 by 972 units on a 1920x1080 screen, so with the margins above the body gets
  // 1456 by 682. Check new contents against that size.
  return Popup(name, Rect(0.1, 0.05, 0.9, 0.95),
               J::array({Label(titleName, title, 52, Offsets(0.5, 1, -400, -120, 400, -24), Accent), std::move(body),
                         CloseButton(closeName), Button(row.previous, "上一页", Offsets(0, 0, 40, 28, 300, 124)),
                         Label(row.page, "1 / 1", 38, Offsets(0.5, 0, -200, 28, 200, 124), Muted),
                         Button(row.next, "下一页", Offsets(1, 0, -300, 28, -40, 124))}));
}

// Everything laid over the background has raycastTarget false, so a tap anywhere on the screen
// lands on the root image. Keep that for anything added here, or it will cover part of the area
// for skipping.
J IntroRoot(const std::string& title) {
  // The progress fill is spelled out by hand because Image has no way to pass the Filled type. It
  // starts with a fillAmount of 0, and its full rect lets the bar's own rect decide the length.
  return Element("IntroRoot_OneMinute", Full(), J::array({Image("#FFFFFF", "Backgrounds/street")}),
                 J::array({
                     Element("IntroShade", Full(), J::array({Image("#1E243399", nullptr, false)})),
                     Label("IntroTitleText", title, 150, Rect(0.1, 0.52, 0.9, 0.78), Accent),
                     Label("IntroSubtitleText", "一个用 Tovalen 写成的故事", 44, Rect(0.1, 0.4, 0.9, 0.5)),
                     Element("IntroProgressBar", Rect(0.3, 0.17, 0.7, 0.18), J::array({Image("#FFFFFF33", nullptr, false)}),
                             J::array({Element("IntroProgressFill", Full(),
                                               J::array({J{{"type", "Image"},
                                                           {"settings",
                                                            {{"color", Accent},
                                                             {"raycastTarget", false},
                                                             {"type", "Filled"},
                                                             {"fillMethod", "Horizontal"},
                                                             {"fillAmount", 0}}}}}))})),
                     Label("IntroProgressText", "", 32, Rect(0.3, 0.09, 0.7, 0.15), Muted),
                     Label("IntroSkipHint", "点击屏幕跳过", 30, Rect(0.7, 0.03, 0.97, 0.09), Muted, "MiddleRight"),
                 }),
                 false);
}

J MainMenuRoot(const std::string& title) {
  // childControlHeight together with childForceExpandHeight false makes the group use the
  // preferred height from ListButton. With expansion on, the buttons would spread over the spare
  // height of the column instead.
  J buttons = Element("MenuButtons", Rect(0.62, 0.14, 0.9, 0.78),
                      J::array({J{{"type", "VerticalLayoutGroup"},
                                  {"settings",
                                   {{"spacing", 22},
                                    {"childControlWidth", true},
                                    {"childControlHeight", true},
                                    {"childForceExpandWidth", true},
                                    {"childForceExpandHeight", false},
                                    {"childAlignment", "UpperCenter"}}}}}),
                      J::array({ListButton("Button_Start", "开始游戏", Accent), ListButton("Button_Continue", "继续游戏"),
                                ListButton("Button_Load_Menu", "读取进度"), ListButton("Button_Settings_Menu", "设置"),
                                ListButton("Button_Quit", "退出游戏")}));
  // The shade darkens the picture for the sake of the text but takes no taps. The root is
  // inactive, like the other screens, so none of them shows until it is switched on.
  return Element("MainMenuRoot", Full(), J::array({Image("#FFFFFF", "Backgrounds/home")}),
                 J::array({Element("MenuShade", Full(), J::array({Image("#1E243380", nullptr, false)})),
                           Label("MenuTitleText", title, 130, Rect(0.07, 0.56, 0.58, 0.84), Accent, "MiddleLeft"),
                           Label("MenuSubtitleText", "点“开始游戏”进入故事", 40, Rect(0.075, 0.46, 0.58, 0.55), Paper,
                                 "MiddleLeft"),
                           buttons}),
                 false);
}

// The field finds its two texts by element name: textComponent and placeholder must match the
// names of the two labels made below. Both labels share the same rect, so the typed name appears
// just where the prompt stood.
J NameInputRoot() {
  // The limit of 8 is also stated to the player in NameHintText; change the two together.
  J field = Element(
      "PlayerNameInput", Rect(0.14, 0.47, 0.86, 0.64),
      J::array({Image("#FFFFFF1A"), J{{"type", "InputField"},
                                      {"settings",
                                       {{"characterLimit", 8},
                                        {"textComponent", "PlayerNameInputText"},
                                        {"placeholder", "PlayerNameInputPlaceholder"}}}}}),
      J::array({Label("PlayerNameInputText", "", 60, Rect(0.04, 0, 0.96, 1)),
                Label("PlayerNameInputPlaceholder", "点这里输入名字", 50, Rect(0.04, 0, 0.96, 1), Muted)}));
  // The rows have fixed bands within the panel: field 0.47 to 0.64, hint 0.38 to 0.45, error 0.29
  // to 0.37, buttons up to 0.25. The error label starts empty but keeps its band, so a message
  // appears without moving anything.
  return Element("NameInputRoot", Full(), J::array({Image(Ink)}),
                 J::array({Element("NamePanel", Rect(0.22, 0.17, 0.78, 0.83), J::array({Image(Panel)}),
                                   J::array({Label("NamePromptText", "你叫什么名字？", 56, Rect(0.05, 0.77, 0.95, 0.93), Accent),
                                             field,
                                             Label("NameHintText", "最多 8 个字", 32, Rect(0.05, 0.38, 0.95, 0.45), Muted),
                                             Label("NameInputErrorText", "", 34, Rect(0.05, 0.29, 0.95, 0.37), Error),
                                             Button("Button_NameBack", "返回", Rect(0.12, 0.07, 0.45, 0.25)),
                                             Button("Button_NameConfirm", "确定", Rect(0.55, 0.07, 0.88, 0.25), Accent)}))}),
                 false);
}

// x is the fraction of the layer's width where the figure is centred. Each frame is 760 wide, so
// on a 1920 wide screen the left one covers 4 to 764, the centre one 580 to 1340 and the right one
// 1156 to 1916: neighbours share 184 units.
J Portrait(const std::string& name, double x) {
  // Feet below the dialogue box, pivot at the bottom centre
  J rect = Offsets(x, 0, -380, -120, 380, 960);
  rect["pivot"] = {0.5, 0};
  // The image starts fully transparent, with an opacity of 00, as well as inactive; both must
  // change before a figure can be seen. preserveAspect keeps a picture's proportions inside the
  // 760 by 1080 frame.
  return Element(name, rect,
                 J::array({J{{"type", "Image"},
                             {"settings", {{"color", "#FFFFFF00"}, {"preserveAspect", true}, {"raycastTarget", false}}}}}),
                 J::array(), false);
}

// The choice buttons are copies of this (kept inactive, outside their container): the
// panels' colour with an accent edge, the choice in its label
J ChoiceButtonTemplate() {
  // Both anchors lie on the left edge, so this rect has full height and no width of its own; the
  // offsets 0 and 10 below make it a strip 10 units wide.
  J edge = Rect(0, 0, 0, 1);
  edge["offsetMin"] = {0, 0};
  edge["offsetMax"] = {10, 0};
  J label = Label("ChoiceButtonTemplate_Label", "", 42, Full());
  // Margins of 40 on both sides keep a long choice away from the accent strip.
  label["rect"]["offsetMin"] = {40, 0};
  label["rect"]["offsetMax"] = {-40, 0};
  // The size, 860 by 100, is the same as the cellSize of the grid in GameRoot, so a copy has the
  // same shape inside the container as the template has here. Change both together.
  return Element("ChoiceButtonTemplate", Offsets(0.5, 0.5, -430, -50, 430, 50),
                 J::array({Image(Panel), J{{"type", "Button"}}}),
                 J::array({Element("ChoiceButtonTemplate_Edge", edge, J::array({Image(Accent, nullptr, false)})), label}),
                 false);
}

// Puts the playing screen together: the parts with extra settings are built first as variables,
// then placed as children of the root. The root has no image of its own, so it catches no taps.
J GameRoot() {
  const std::pair<const char*, const char*> toolbar[] = {
      {"Button_Auto", "自动"},        {"Button_Skip", "快进"},          {"Button_QuickSave", "快存"},
      {"Button_QuickLoad", "快读"},   {"Button_SavePopup", "存档"},     {"Button_LoadPopup", "读档"},
      {"Button_History", "历史"},     {"Button_HideTextBox", "隐藏"},   {"Button_Settings_Game", "设置"},
      {"Button_Menu", "菜单"}};
  J buttons = J::array();
  // The count comes from the table, so a new pair in it is enough to add a button; the others move
  // left to make room.
  const int width = 130, gap = 10, count = static_cast<int>(std::size(toolbar));
  for (int i = 0; i < count; ++i) {
    // Counts from the right edge inwards, so the last entry sits 24 units from it. With ten
    // entries the last has right = -24 and the first has right = -24 - 9 * 140 = -1284, which puts
    // its left side at -1414. That leaves 506 units free on a 1920 wide screen.
    int right = -24 - (count - 1 - i) * (width + gap);
    buttons.push_back(Button(toolbar[i].first, toolbar[i].second, Offsets(1, 1, right - width, -98, right, -16),
                             "#46557AD0", 34));
  }
  // Neither the box nor the name plate nor their labels take taps, so a tap on the text goes to
  // whatever lies beneath. The plate hangs from the top left corner of the box and rises 40 units
  // above its edge. The lines below find the plate as child 0 and the text as child 1, so this
  // order must stay.
  J dialogue = Element(
      "DialogueBox", Rect(0.03, 0.025, 0.97, 0.34), J::array({Image(DialoguePanel, nullptr, false)}),
      J::array({Element("NamePlate", Offsets(0, 1, 48, -30, 400, 40), J::array({Image(Accent, nullptr, false)}),
                        J::array({Label("NameText", "", 40, Full(), Paper, "MiddleLeft")})),
                Label("DialogueText", "", 46, Full(), Paper, "UpperLeft")}));
  // Room inside the box for the name plate and a margin
  dialogue["children"][1]["rect"]["offsetMin"] = {64, 26};
  // The plate reaches 30 units down into the box; starting the text at 58 leaves 28 between them.
  dialogue["children"][1]["rect"]["offsetMax"] = {-64, -58};
  dialogue["children"][1]["components"][0]["settings"]["lineSpacing"] = 1.2;
  dialogue["children"][0]["children"][0]["rect"]["offsetMin"] = {26, 0};
  // The padding keeps the choices between the toolbar, which ends 98 below the top, and the
  // dialogue box, whose top is at 0.34 * 1080 = 367. On a 1080 high screen 550 units remain: four
  // choices need 4 * 100 + 3 * 30 = 490 and fit, while five need 620 and do not.
  J choices = Element("ChoiceContainer", Full(),
                      J::array({Image("#0B0E1673", nullptr, false),
                                J{{"type", "GridLayoutGroup"},
                                  {"settings",
                                   {{"cellSize", {860, 100}},
                                    {"spacing", {0, 30}},
                                    {"constraint", "FixedColumnCount"},
                                    {"constraintCount", 1},
                                    {"childAlignment", "MiddleCenter"},
                                    {"padding", {{"left", 0}, {"right", 0}, {"top", 130}, {"bottom", 400}}}}}}}),
                      J::array(), false);
  // PortraitLayer clips its contents, which cuts the figures off at the layer's bottom edge, since
  // their frames go 120 units below it. The toolbar's rect is a line of no height along the top
  // edge; its buttons are anchored to the right end of that line.
  return Element("GameRoot", Full(), J::array(),
                 J::array({Element("BackgroundImage", Full(), J::array({Image("#333A4A", nullptr, false)})),
                           Element("PortraitLayer", Full(), J::array({J{{"type", "RectMask2D"}}}),
                                   J::array({Portrait("Portrait_Left", 0.2), Portrait("Portrait_Center", 0.5),
                                             Portrait("Portrait_Right", 0.8)})),
                           choices, ChoiceButtonTemplate(), dialogue,
                           Element("GameToolbar", Rect(0, 1, 1, 1), J::array(), buttons)}),
                 false);
}

J EndingRoot(const std::string& title) {
  // The title is the player's first line here, and the bracketed line for the name is fixed text
  // for the author to replace.
  J credits = Label("EndingCreditsText", "《" + title + "》\n\n故事\n（你的名字）\n\n感谢游玩。", 40,
                    Offsets(0.5, 1, -600, -1000, 600, -160), Paper, "UpperCenter");
  // Anchor and pivot are both the top centre, so the credits are placed by their top edge whatever
  // their length.
  credits["rect"]["pivot"] = {0.5, 1};
  // The frame is 840 high, and longer credits would be cut at its end without Overflow. The
  // viewport does the clipping instead.
  credits["components"][0]["settings"]["verticalOverflow"] = "Overflow";
  // The white image only gives the mask its shape; showMaskGraphic false keeps it from being
  // drawn. Without an image there would be no shape to clip the credits to.
  J viewport = Element("EndingCreditsViewport", Rect(0.15, 0.15, 0.85, 0.8),
                       J::array({Image("#FFFFFF", nullptr, false), J{{"type", "Mask"}, {"settings", {{"showMaskGraphic", false}}}}}),
                       J::array({credits}));
  return Element("EndingRoot", Full(), J::array({Image(Ink)}),
                 J::array({Label("EndingTitleText", "终", 76, Rect(0.1, 0.83, 0.9, 0.96), Accent), viewport,
                           Button("Button_EndingBackMenu", "返回主菜单", Rect(0.38, 0.035, 0.62, 0.125), Accent)}),
                 false);
}

// Makes one button per slot of a page, with an empty caption. Turning the page changes no
// elements, as the number of slots is fixed here.
J SaveLoadPopup(int slotsPerPage) {
  J slots = J::array();
  for (int i = 1; i <= slotsPerPage; ++i) {
    char name[32];
    // Numbers start at 1 and have two digits, so six slots are SaveSlot_01 to SaveSlot_06.
    std::snprintf(name, sizeof name, "SaveSlot_%02d", i);
    slots.push_back(Button(name, "", nullptr, ButtonColour, 32));
  }
  // Six slots in two columns make three rows: 2 * 640 + 28 = 1308 wide and 3 * 120 + 2 * 24 = 408
  // high, inside the 1456 by 682 that PagedPopup leaves for its body. Two more rows would still
  // fit, a total of 696 would not, so ten slots need smaller cells.
  J grid = Element("SaveSlotGrid", Rect(0, 0, 1, 1),
                   J::array({J{{"type", "GridLayoutGroup"},
                               {"settings",
                                {{"cellSize", {640, 120}},
                                 {"spacing", {28, 24}},
                                 {"constraint", "FixedColumnCount"},
                                 {"constraintCount", 2},
                                 {"childAlignment", "MiddleCenter"}}}}}),
                   slots);
  return PagedPopup("SaveLoadPopup", "SaveLoadTitle", "存档", std::move(grid), "Button_Close_SaveLoad",
                    {"Button_SavePrev", "SavePageText", "Button_SaveNext"});
}

J ConfirmPopup() {
  // Title and message are written empty and need their texts before the popup is shown; only the
  // two button captions are fixed.
  return Popup("SaveLoadConfirmPopup", Rect(0.28, 0.28, 0.72, 0.72),
               J::array({Label("ConfirmTitleText", "", 50, Rect(0.06, 0.68, 0.94, 0.9), Accent),
                         Label("ConfirmMessageText", "", 38, Rect(0.08, 0.36, 0.92, 0.66)),
                         Button("Button_Confirm_SaveLoad_No", "取消", Rect(0.1, 0.08, 0.46, 0.3)),
                         Button("Button_Confirm_SaveLoad_Yes", "确定", Rect(0.54, 0.08, 0.9, 0.3), Accent)}));
}

// Three elements nest here: the view clips and scrolls, the content inside it is what moves, and
// the text fills the content with a margin.
J HistoryPopup() {
  J text = Label("HistoryText", "", 36, Full(), Paper, "UpperLeft");
  text["rect"]["offsetMin"] = {36, 24};
  text["rect"]["offsetMax"] = {-36, -24};
  text["components"][0]["settings"]["verticalOverflow"] = "Overflow";
  // As tall as its text, so every entry of a page can be scrolled to
  J content = Element("HistoryContent", nullptr, J::array({J{{"type", "ContentSizeFitter"}}}), J::array({text}));
  // Stretched along the top edge of the view with its pivot there, so a change of height moves the
  // lower edge and the first line stays put. The 700 is only a starting height for the fitter to
  // replace. Offsets cannot build this rect, as it has two different anchors.
  content["rect"] = J{{"anchorMin", {0, 1}}, {"anchorMax", {1, 1}}, {"offsetMin", {0, -700}}, {"offsetMax", {0, 0}},
                      {"pivot", {0.5, 1}}};
  // ScrollRect refers to its parts by name, and the view is its own viewport, so renaming
  // HistoryScroll or HistoryContent means changing these settings as well. Here the mask's image
  // stays visible, as a dark tint behind the text.
  J view = Element("HistoryScroll", Rect(0, 0, 1, 1),
                   J::array({Image("#00000038"), J{{"type", "Mask"}, {"settings", {{"showMaskGraphic", true}}}},
                             J{{"type", "ScrollRect"},
                               {"settings",
                                {{"content", "HistoryContent"},
                                 {"viewport", "HistoryScroll"},
                                 {"horizontal", false},
                                 {"vertical", true},
                                 {"movementType", "Clamped"}}}}}),
                   J::array({content}));
  return PagedPopup("HistoryPopup", "HistoryTitle", "历史记录", std::move(view), "Button_Close_History",
                    {"Button_HistoryPrev", "HistoryPageText", "Button_HistoryNext"});
}

// Rows of caption, two buttons and the value between them: text speed and the three volumes
J SettingsPopup() {
  struct Row {
    const char* caption;
    const char* down;
    const char* downText;
    const char* up;
    const char* upText;
    const char* value;
  };
  // value names the label showing the current setting; its caption's name is made from it, as in
  // BgmVolumeTextCaption.
  const Row rows[] = {
      {"文字速度", "Button_TextSlower", "慢一点", "Button_TextFaster", "快一点", "TextSpeedLevelText"},
      {"音乐音量", "Button_BgmVolumeDown", "－", "Button_BgmVolumeUp", "＋", "BgmVolumeText"},
      {"环境音量", "Button_AmbienceVolumeDown", "－", "Button_AmbienceVolumeUp", "＋", "AmbienceVolumeText"},
      {"音效音量", "Button_SfxVolumeDown", "－", "Button_SfxVolumeUp", "＋", "SfxVolumeText"},
  };
  J children = J::array({Label("SettingsTitle", "设置", 52, Rect(0.05, 0.86, 0.95, 0.97), Accent)});
  for (std::size_t i = 0; i < std::size(rows); ++i) {
    const Row& r = rows[i];
    // Rows are 0.12 high and 0.15 apart: the first spans 0.71 to 0.83, the fourth 0.26 to 0.38.
    // The buttons at the foot reach up to 0.19, so a fifth row, 0.11 to 0.23, would run into them.
    const double top = 0.83 - static_cast<double>(i) * 0.15, bottom = top - 0.12;
    children.push_back(Label(std::string(r.value) + "Caption", r.caption, 40, Rect(0.06, bottom, 0.3, top), Paper,
                             "MiddleLeft"));
    children.push_back(Button(r.down, r.downText, Rect(0.32, bottom, 0.52, top)));
    children.push_back(Label(r.value, "", 38, Rect(0.53, bottom, 0.73, top), Accent));
    children.push_back(Button(r.up, r.upText, Rect(0.74, bottom, 0.94, top)));
  }
  children.push_back(Button("Button_Privacy_Settings", "隐私政策", Rect(0.06, 0.06, 0.6, 0.19)));
  children.push_back(Button("Button_Close_Settings", "关闭", Rect(0.64, 0.06, 0.94, 0.19), Accent));
  return Popup("SettingsPopup", Rect(0.22, 0.06, 0.78, 0.94), std::move(children));
}

// The ids here are the link between the story and the files. NewGameStory asks for 小屋, 河边, xiaoyu
// and theme, and the entries at the end turn each into a resource path. An id renamed on one side
// has to be renamed on the other.
J StorySettings() {
  // The lists of entries go through J::array so that they are arrays even with a single entry, as
  // in bgmEntries.
  return J{
      {"privacyPolicyAsset", "PrivacyPolicy"},
      {"thirdPartySdkDisclosureAsset", "ThirdPartySDKDisclosure"},
      {"saveSlotsPerPage", 6},
      {"introDuration", 8},
      {"endingDuration", 12},
      {"introBgmId", "theme"},
      {"mainMenuBgmId", "theme"},
      {"defaultGameBgmId", "theme"},
      {"endingBgmId", "theme"},
      {"enableTapTapInterstitialAds", false},
      // Without advertising the panel shows the policy and the disclosure text only, not
      // the block naming an ad SDK (turn it on with advertising)
      {"showInspectorDisclosureInPrivacyPanel", false},
      {"enableCgGallery", false},
      {"keyboardConfirmsDialogs", true},
      // Player comfort: quick save and load, hiding the box, the continue mark, rollback,
      // keyboard and controller focus, slot pictures, leaving without a needless question
      {"enableQuickSave", true},
      {"enableHideTextBox", true},
      {"showClickToContinue", true},
      {"enableRollback", true},
      {"enableKeyboardFocus", true},
      {"showSlotPictures", true},
      {"askBeforeLeaving", true},
      // A finished game's feel: choices wait for a pick, skip stops at unread text, fades
      {"choicesWaitForPick", true},
      {"playerNameInChoices", true},
      {"skipSeenOnly", true},
      // Nothing of the developer's reaches the player: no reviewer's note, node titles in
      // the save slots, a real name to start with; picked choices in the history, and
      // the whole ending (a moment's grace for taps) with the credits from their top
      {"showPrivacyReviewHeader", false},
      {"saveSlotShowsNodeTitle", true},
      {"playerName", "小安"},
      {"defaultPlayerName", "小安"},
      {"historyRecordsChoices", true},
      {"endingCreditsFromTop", true},
      {"endingInputGraceSeconds", 1.0},
      {"backgroundFadeSeconds", 0.4},
      {"portraitFadeSeconds", 0.3},
      {"screenFadeSeconds", 0.35},
      {"musicFadeSeconds", 0.5},
      {"backgroundEntries",
       J::array({J{{"backgroundId", "小屋"}, {"resourcePath", "Backgrounds/home"}, {"keywords", "屋 房间 家"}},
                 J{{"backgroundId", "河边"}, {"resourcePath", "Backgrounds/street"}, {"keywords", "河 街 路"}}})},
      // By portrait id (小雨[xiaoyu,Left]：) and by name (小雨：)
      {"portraitEntries", J::array({J{{"characterId", "xiaoyu"}, {"resourcePath", "Portraits/xiaoyu"}},
                                    J{{"characterId", "小雨"}, {"resourcePath", "Portraits/xiaoyu"}}})},
      {"bgmEntries", J::array({J{{"audioId", "theme"}, {"resourcePath", "Audio/theme"}}})},
  };
}

}  // namespace

// The object keeps its keys in the order they are added, so the statements below also fix the
// order in the written file.
J NewGameScene(const NewGameOptions& options) {
  // StorySettings writes its own 6 as saveSlotsPerPage; a change here does not reach it, so keep
  // the two equal.
  constexpr int SlotsPerPage = 6;
  J canvas = Element("Canvas", nullptr,
                     J::array({J{{"type", "Canvas"},
                                 {"settings",
                                  {{"scaleMode", "ScaleWithScreenSize"},
                                   {"referenceResolution", {1920, 1080}},
                                   {"matchWidthOrHeight", 1}}}},
                               J{{"type", "GraphicRaycaster"}}}),
                     J::array({IntroRoot(options.title), MainMenuRoot(options.title), NameInputRoot(), GameRoot(),
                               EndingRoot(options.title), SaveLoadPopup(SlotsPerPage), ConfirmPopup(), HistoryPopup(),
                               SettingsPopup()}));
  J scene = J::object();
  // WriteNewGame fills in an id before it calls this. For a caller that leaves it empty the key is
  // left out, not written as an empty text.
  if (!options.gameId.empty()) scene["gameId"] = options.gameId;
  scene["name"] = "Main";
  scene["gameTitle"] = options.title;  // the window's and the exported page's title
  // The camera, the event system and the story stand beside the canvas, not within it, and have no
  // rect. The camera clears to Ink, the same colour as the name and ending screens.
  scene["elements"] =
            J::array({Element("Main Camera", nullptr,
                              J::array({J{{"type", "Camera"},
                                          {"settings",
                                           {{"isMainCamera", true},
                                            {"clearFlags", "SolidColor"},
                                            {"backgroundColor", Ink}}}}})),
                      canvas, Element("EventSystem", nullptr, J::array({J{{"type", "EventSystem"}}})),
                      Element("Story", nullptr,
                              J::array({J{{"type", "TovalenRovuvuDE"}, {"settings", StorySettings()}}}))});
  return scene;
}

}  // namespace tovalen::app
