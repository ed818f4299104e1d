#!/usr/bin/env python3
"""Writes the demo game's scene description, content/scene/default.scene.json.

The scene holds every screen and popup of the game under the names the game looks up,
laid out for a landscape phone (1920x1080 reference, dialogue over the lower third, big
touch targets), plus the story component with its registries. The privacy panel and the
gallery are left for the game to build in code. Portrait rows come from the pictures in
content/resources/Portraits, so adding a character picture is enough to register it.

Run: tools/gen_scene.py   (deterministic; commit the output)
"""
import json
import os

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
RES = os.path.join(ROOT, "content", "resources")
OUT = os.path.join(ROOT, "content", "scene", "default.scene.json")

# Palette: night-river blues with a warm lamp accent
INK = [0.05, 0.06, 0.10, 1]
PANEL = [0.08, 0.10, 0.16, 0.96]
PANEL_SOFT = [0.06, 0.08, 0.13, 0.88]
BUTTON = [0.17, 0.21, 0.32, 0.96]
# Burnt orange: cream text on it keeps a contrast above 4.5:1, even under the hover tint
BUTTON_WARM = [0.55, 0.27, 0.09, 1]
CREAM = [0.97, 0.94, 0.88, 1]
MUTED = [0.72, 0.75, 0.82, 1]
FAINT = [0.72, 0.75, 0.82, 0.55]
LAMP = [0.98, 0.80, 0.52, 1]
LAMP_LINE = [0.98, 0.80, 0.52, 0.55]
DIM = [0.01, 0.02, 0.05, 0.66]
SHADE = [0.02, 0.03, 0.07, 1]
ERROR = [1, 0.58, 0.52, 1]

FONT_FAMILIES = ["Noto Sans CJK SC", "Source Han Sans SC", "WenQuanYi Micro Hei", "Microsoft YaHei", "PingFang SC"]


def font(size):
    return {"families": FONT_FAMILIES, "size": size}


def rect(amin, amax, omin=(0, 0), omax=(0, 0), pivot=None):
    r = {"anchorMin": list(amin), "anchorMax": list(amax), "offsetMin": list(omin), "offsetMax": list(omax)}
    if pivot:
        r["pivot"] = list(pivot)
    return r


def top_strip(top, bottom):
    """A full-width strip from `top` to `bottom` units below the parent's top edge."""
    return rect((0, 1), (1, 1), (0, -bottom), (0, -top))


def el(name, r=None, components=None, children=None, active=True):
    e = {"name": name}
    if not active:
        e["active"] = False
    if r:
        e["rect"] = r
    if components:
        e["components"] = components
    if children:
        e["children"] = children
    return e


def resource_exists(resource_id):
    folder, stem = os.path.split(os.path.join(RES, resource_id))
    return os.path.isdir(folder) and any(os.path.splitext(f)[0] == stem for f in os.listdir(folder))


def image(color, sprite=None, **extra):
    s = {"color": color}
    # A picture the generator has not made yet is left out rather than failing the load
    if sprite and resource_exists(sprite):
        s["sprite"] = sprite
    s.update(extra)
    return {"type": "Image", "settings": s}


def deco(color, **extra):
    """An image that only decorates: it never takes a tap."""
    return image(color, raycastTarget=False, **extra)


def text(value, size, color=CREAM, align="MiddleCenter", **extra):
    s = {"text": value, "font": font(size), "fontSize": size, "color": color, "alignment": align}
    s.update(extra)
    return {"type": "Text", "settings": s}


def label(name, value, size, r=None, color=CREAM, align="MiddleCenter", **extra):
    return el(name, r or rect((0, 0), (1, 1)), [text(value, size, color, align, raycastTarget=False, **extra)])


def button(name, caption, r, size=36, color=BUTTON, text_color=CREAM):
    return el(name, r, [image(color), {"type": "Button"}],
              [label(name + "_Label", caption, size, color=text_color)])


def stack_button(name, caption, height=96, size=40, color=BUTTON):
    """A button sized by its vertical list (no rectangle of its own)."""
    b = button(name, caption, None, size, color)
    b["components"].append({"type": "LayoutElement", "settings": {"preferredHeight": height}})
    return b


def full():
    return rect((0, 0), (1, 1))


def gradient(name, color, axis, start, end, alpha_from, alpha_to, steps=12):
    """Strips from fraction `start` to `end` of the parent along an axis (0 across, 1 up)
    whose opacity runs from alpha_from to alpha_to: a soft edge without a gradient picture."""
    strips = []
    for i in range(steps):
        f0 = start + (end - start) * i / steps
        f1 = start + (end - start) * (i + 1) / steps
        lo, hi = min(f0, f1), max(f0, f1)
        alpha = round(alpha_from + (alpha_to - alpha_from) * (i + 0.5) / steps, 4)
        amin, amax = ((lo, 0), (hi, 1)) if axis == 0 else ((0, lo), (1, hi))
        strips.append(el("%s_%02d" % (name, i + 1), rect(amin, amax), [deco(color[:3] + [alpha])]))
    return strips


def popup(name, title_name, title, children, panel_min=(0.14, 0.1), panel_max=(0.86, 0.9)):
    panel_children = [el(name + "_Accent", top_strip(0, 6), [deco(LAMP_LINE)])]
    if title_name:
        panel_children.append(label(title_name, title, 52, top_strip(24, 124), LAMP))
    panel_children += children
    return el(name, full(), [image(DIM)],
              [el(name + "_Panel", rect(panel_min, panel_max), [image(PANEL)], panel_children)], active=False)


def close_button(name):
    # Top-right corner of a popup panel, level with the title
    return button(name, "关闭", rect((1, 1), (1, 1), (-212, -116), (-28, -28)), 36)


def page_row(prev_name, page_name, next_name):
    return [
        button(prev_name, "上一页", rect((0, 0), (0, 0), (40, 28), (300, 124)), 36),
        label(page_name, "1 / 1", 38, rect((0.3, 0), (0.7, 0), (0, 28), (0, 124)), MUTED),
        button(next_name, "下一页", rect((1, 0), (1, 0), (-300, 28), (-40, 124)), 36),
    ]


def intro_root():
    return el("IntroRoot_OneMinute", full(), [image([1, 1, 1, 1], "Backgrounds/03_rainy_night_street")], [
        el("IntroShade", full(), [deco(SHADE[:3] + [0.6])]),
    ] + gradient("IntroLowerShade", SHADE, 1, 0, 0.4, 0.5, 0) + [
        label("IntroTitleText", "岸灯", 168, rect((0.1, 0.53), (0.9, 0.78)), LAMP),
        el("IntroTitleRule", rect((0.44, 0.515), (0.56, 0.515), (0, 0), (0, 3)), [deco(LAMP_LINE)]),
        label("IntroSubtitleText", "一座临江小城，一条将要改变的老街，和一盏为你留着的灯。", 42,
              rect((0.08, 0.39), (0.92, 0.49)), CREAM),
        el("IntroProgressBar", rect((0.3, 0.17), (0.7, 0.17), (0, 0), (0, 10)), [deco([1, 1, 1, 0.16])], [
            el("IntroProgressFill", full(), [deco(LAMP, type="Filled", fillMethod="Horizontal", fillAmount=0)]),
        ]),
        label("IntroProgressText", "片头  60s", 32, rect((0.3, 0.09), (0.7, 0.15)), MUTED),
        label("IntroSkipHint", "点击屏幕跳过", 30, rect((0.7, 0.035), (0.97, 0.09)), FAINT, "MiddleRight"),
    ], active=False)


def main_menu_root():
    buttons = el("MenuButtons", rect((0.61, 0.13), (0.9, 0.8)),
                 [{"type": "VerticalLayoutGroup", "settings": {
                     "spacing": 20, "childControlHeight": True, "childControlWidth": True,
                     "childForceExpandHeight": False, "childForceExpandWidth": True,
                     "childAlignment": "UpperCenter"}}], [
        stack_button("Button_Start", "开始游戏", color=BUTTON_WARM),
        stack_button("Button_Continue", "继续游戏"),
        stack_button("Button_Load_Menu", "读取进度"),
        stack_button("Button_Settings_Menu", "设置"),
        stack_button("Button_Quit", "退出游戏"),
    ])
    return el("MainMenuRoot", full(), [image(CREAM, "Backgrounds/02_city_street_dusk")], [
        el("MenuShade", full(), [deco([0.03, 0.04, 0.09, 0.50])]),
    ] + gradient("MenuTitleShade", INK, 0, 0, 0.6, 0.5, 0) + [
        label("MenuTitleText", "岸灯", 150, rect((0.07, 0.58), (0.55, 0.84)), LAMP, "MiddleLeft"),
        el("MenuTitleRule", rect((0.075, 0.57), (0.24, 0.57), (0, 0), (0, 4)), [deco(LAMP_LINE)]),
        label("MenuSubtitleText", "临江小城的一个秋天 · Tovalen 演示故事", 38, rect((0.075, 0.47), (0.58, 0.555)),
              CREAM, "MiddleLeft"),
        buttons,
        privacy_menu_button(),
    ], active=False)


def name_root():
    field = el("PlayerNameInput", rect((0.14, 0.47), (0.86, 0.64)),
               [image([1, 1, 1, 0.09]), {"type": "InputField", "settings": {
                   "characterLimit": 8, "textComponent": "PlayerNameInputText",
                   "placeholder": "PlayerNameInputPlaceholder"}}], [
        el("PlayerNameInputRule", rect((0, 0), (1, 0), (0, 0), (0, 4)), [deco(LAMP_LINE)]),
        label("PlayerNameInputText", "", 60, rect((0.04, 0), (0.96, 1)), CREAM, "MiddleCenter"),
        label("PlayerNameInputPlaceholder", "点这里输入名字", 50, rect((0.04, 0), (0.96, 1)), FAINT, "MiddleCenter"),
    ])
    return el("NameInputRoot", full(), [image([1, 1, 1, 1], "Backgrounds/01_cafe_interior")], [
        el("NameShade", full(), [deco([0.02, 0.03, 0.07, 0.68])]),
        el("NamePanel", rect((0.22, 0.17), (0.78, 0.83)), [image(PANEL)], [
            el("NamePanel_Accent", top_strip(0, 6), [deco(LAMP_LINE)]),
            label("NamePromptText", "请为主角取一个名字", 56, rect((0.05, 0.77), (0.95, 0.93)), LAMP),
            field,
            label("NameHintText", "最多 8 个字，故事里的人会这样叫你", 32, rect((0.05, 0.38), (0.95, 0.45)), MUTED),
            label("NameInputErrorText", "", 34, rect((0.05, 0.29), (0.95, 0.37)), ERROR),
            button("Button_NameBack", "返回", rect((0.12, 0.07), (0.45, 0.25)), 42),
            button("Button_NameConfirm", "确定", rect((0.55, 0.07), (0.88, 0.25)), 42, BUTTON_WARM),
        ]),
    ], active=False)


def portrait(name, x):
    # 700x1000 pictures drawn a little larger than their pixels, standing behind the dialogue
    # box with their feet below the screen's edge (pivot bottom centre)
    return el(name, rect((x, 0), (x, 0), (-400, -130), (400, 990), pivot=(0.5, 0)),
              [image([1, 1, 1, 0], preserveAspect=True, raycastTarget=False)], active=False)


TOOLBAR = [("Button_Auto", "自动"), ("Button_Skip", "快进"), ("Button_QuickSave", "快存"),
           ("Button_QuickLoad", "快读"), ("Button_SavePopup", "存档"), ("Button_LoadPopup", "读档"),
           ("Button_History", "历史"), ("Button_HideTextBox", "隐藏"), ("Button_Settings_Game", "设置"),
           ("Button_Menu", "菜单")]
# 126 units are 48 dp on a 2400x1080 phone at 420 dpi (about 7.6 mm)
TOOLBAR_BUTTON = (150, 126)
TOOLBAR_GAP = 10
TOOLBAR_STRIP = 146


def game_toolbar():
    w, h = TOOLBAR_BUTTON
    top = (TOOLBAR_STRIP - h) / 2
    buttons = []
    for i, (name, caption) in enumerate(reversed(TOOLBAR)):
        right = -24 - i * (w + TOOLBAR_GAP)
        buttons.append(button(name, caption, rect((1, 1), (1, 1), (right - w, -top - h), (right, -top)), 34,
                              [0.15, 0.19, 0.29, 0.82]))
    buttons.reverse()  # in reading order, left to right
    return el("GameToolbar", top_strip(0, TOOLBAR_STRIP), [], buttons)


def game_root():
    box = el("DialogueBox", rect((0.03, 0.025), (0.97, 0.345)), [deco(PANEL_SOFT)], [
        el("DialogueBoxRule", top_strip(0, 4), [deco(LAMP_LINE)]),
        # The name plate sits on the box's upper edge, half above it
        el("NamePlate", rect((0, 1), (0, 1), (48, -30), (400, 40)), [deco(BUTTON_WARM)], [
            label("NameText", "", 40, rect((0, 0), (1, 1), (26, 0), (-18, 0)), CREAM, "MiddleLeft"),
        ]),
        label("DialogueText", "", 46, rect((0, 0), (1, 1), (64, 26), (-64, -58)), CREAM, "UpperLeft",
              lineSpacing=1.2, horizontalOverflow="Wrap", verticalOverflow="Truncate"),
    ])
    # Choice buttons are built by the game without a size: the one-column grid gives each the
    # same large cell, centred over the scene between the toolbar and the dialogue box. The
    # veil behind them (under the box) shows only while there are choices
    choices = el("ChoiceContainer", full(),
                 [deco([0.01, 0.02, 0.05, 0.45]),
                  {"type": "GridLayoutGroup", "settings": {
                      "cellSize": [860, 100], "spacing": [0, 30], "constraint": "FixedColumnCount",
                      "constraintCount": 1, "childAlignment": "MiddleCenter",
                      "padding": {"left": 0, "right": 0, "top": TOOLBAR_STRIP + 20, "bottom": 400}}}],
                 active=False)
    # Copied for every choice: a warm-edged plate in the house style (the grid gives it its size)
    choice_template = el("ChoiceButtonTemplate", rect((0.5, 0.5), (0.5, 0.5), (-430, -50), (430, 50)),
                         [image(PANEL), {"type": "Button"}], [
        el("ChoiceButtonTemplate_Edge", rect((0, 0), (0, 1), (0, 0), (8, 0)), [deco(BUTTON_WARM)]),
        el("ChoiceButtonTemplate_Rule", rect((0, 0), (1, 0), (0, 0), (0, 3)), [deco(LAMP_LINE)]),
        label("ChoiceButtonTemplate_Label", "", 42, rect((0, 0), (1, 1), (40, 0), (-40, 0)), CREAM),
    ], active=False)
    return el("GameRoot", full(), [], [
        el("BackgroundImage", full(), [image([0.2, 0.2, 0.25, 1], raycastTarget=False)]),
        # The portraits reach below the screen root; on a phone that root is the safe area,
        # so the layer clips them to it
        el("PortraitLayer", full(), [{"type": "RectMask2D"}], [
            portrait("Portrait_Left", 0.2),
            portrait("Portrait_Center", 0.5),
            portrait("Portrait_Right", 0.8),
        ]),
        # A dark strip with a soft lower edge keeps the toolbar off the picture's details
        el("GameTopShade", top_strip(0, TOOLBAR_STRIP + 60), [],
           [el("GameTopShadeCore", rect((0, 60 / (TOOLBAR_STRIP + 60)), (1, 1)), [deco(SHADE[:3] + [0.58])])] +
           gradient("GameTopShadeEdge", SHADE, 1, 60 / (TOOLBAR_STRIP + 60), 0, 0.58, 0, 10)),
    ] + [
        choices,
        choice_template,
        box,
        game_toolbar(),
    ], active=False)


CREDITS = [
    "《岸灯》", "",
    "故事与文字", "Tovalen 演示项目组", "",
    "画面与声音", "Tovalen 演示项目组 绘制与合成", "",
    "引擎　SDL2 · SDL2_ttf · ICU · SQLite", "",
    "感谢游玩。江边的灯，还亮着。",
]
CREDITS_SIZE = 38
CREDITS_SPACING = 1.2
CREDITS_SCROLL = 180  # how far the ending moves the credits up over its length
CREDITS_VIEW = (165, 830)  # the masked window, units from the screen's bottom edge
CREDITS_FADE = 80


def ending_root():
    # The credits hang CREDITS_SCROLL units below the window's top edge, so their last lines
    # start hidden below its lower edge; the ending's upward move brings them in through a
    # soft edge, and at its end the last line stands just above that edge
    bottom, top = CREDITS_VIEW
    view_height = top - bottom
    credits = label("EndingCreditsText", "\n".join(CREDITS), CREDITS_SIZE,
                    rect((0, 1), (1, 1), (0, -CREDITS_SCROLL - view_height), (0, -CREDITS_SCROLL), pivot=(0.5, 1)),
                    CREAM, "UpperCenter", lineSpacing=CREDITS_SPACING, verticalOverflow="Overflow")
    viewport = el("EndingCreditsViewport", rect((0.15, 0), (0.85, 0), (0, bottom), (0, top)),
                  [deco([1, 1, 1, 1]), {"type": "Mask", "settings": {"showMaskGraphic": False}}], [credits])
    fade = el("EndingCreditsFade", rect((0.15, 0), (0.85, 0), (0, bottom), (0, bottom + CREDITS_FADE)), [],
              gradient("EndingCreditsFade", INK, 1, 0, 1, 1, 0, 10))
    return el("EndingRoot", full(), [image(INK)], [
        label("EndingTitleText", "终章 · 灯还亮着", 76, rect((0.1, 0.83), (0.9, 0.96)), LAMP),
        el("EndingTitleRule", rect((0.42, 0.82), (0.58, 0.82), (0, 0), (0, 3)), [deco(LAMP_LINE)]),
        viewport,
        fade,
        button("Button_EndingBackMenu", "返回主菜单", rect((0.38, 0.035), (0.62, 0.125)), 38, BUTTON_WARM),
    ], active=False)


def save_load_popup():
    slots = [button("SaveSlot_%02d" % (i + 1), "%02d   空存档" % (i + 1), None, 32) for i in range(10)]
    for s in slots:
        s["children"][0]["components"][0]["settings"]["alignment"] = "MiddleLeft"
        s["children"][0]["rect"] = rect((0, 0), (1, 1), (30, 0), (-20, 0))
    grid = el("SaveSlotGrid", rect((0, 0), (1, 1), (40, 150), (-40, -140)),
              [{"type": "GridLayoutGroup", "settings": {"cellSize": [650, 112], "spacing": [28, 18],
                                                       "constraint": "FixedColumnCount", "constraintCount": 2,
                                                       "childAlignment": "MiddleCenter"}}], slots)
    return popup("SaveLoadPopup", "SaveLoadTitle", "存档", [
        grid, close_button("Button_Close_SaveLoad"),
    ] + page_row("Button_SavePrev", "SavePageText", "Button_SaveNext"), (0.1, 0.04), (0.9, 0.96))


def confirm_popup():
    return popup("SaveLoadConfirmPopup", None, "", [
        label("ConfirmTitleText", "", 50, rect((0.06, 0.68), (0.94, 0.9)), LAMP),
        label("ConfirmMessageText", "", 38, rect((0.08, 0.36), (0.92, 0.66)), CREAM, horizontalOverflow="Wrap"),
        button("Button_Confirm_SaveLoad_No", "取消", rect((0.1, 0.08), (0.46, 0.3)), 40),
        button("Button_Confirm_SaveLoad_Yes", "确定", rect((0.54, 0.08), (0.9, 0.3)), 40, BUTTON_WARM),
    ], (0.28, 0.28), (0.72, 0.72))


def history_popup():
    content = history_content()
    view = el("HistoryScroll", rect((0, 0), (1, 1), (40, 150), (-40, -140)),
              [image([0, 0, 0, 0.22]), {"type": "Mask", "settings": {"showMaskGraphic": True}},
               {"type": "ScrollRect", "settings": {"content": "HistoryContent", "viewport": "HistoryScroll",
                                                   "horizontal": False, "vertical": True,
                                                   "movementType": "Clamped"}}], [content])
    return popup("HistoryPopup", "HistoryTitle", "历史记录", [
        view, close_button("Button_Close_History"),
    ] + page_row("Button_HistoryPrev", "HistoryPageText", "Button_HistoryNext"), (0.1, 0.04), (0.9, 0.96))


def history_content():
    """The scrolled page: as tall as its text (a page holds up to eight entries, about 1000
    characters), so every entry of a page can be scrolled to; eight one-line entries fit
    without scrolling."""
    return el("HistoryContent", rect((0, 1), (1, 1), (0, -700), (0, 0), pivot=(0.5, 1)),
              [{"type": "ContentSizeFitter"}], [
        label("HistoryText", "", 32, rect((0, 0), (1, 1), (36, 18), (-36, -18)), CREAM, "UpperLeft",
              lineSpacing=1.08, verticalOverflow="Overflow"),
    ])


# Rows of the settings panel: caption, the two buttons, the label showing the value.
# Volumes step by 10 % and are remembered; a channel joins with a row. The text size and
# reading aloud are remembered too; the preview beside the rows types a sample at the
# text speed and waits the automatic delay before it starts again.
SETTINGS_ROWS = [
    ("文字速度", "Button_TextSlower", "慢一点", "Button_TextFaster", "快一点", "TextSpeedLevelText"),
    ("自动间隔", "Button_AutoFaster", "短一点", "Button_AutoSlower", "长一点", "AutoDelayText"),
    ("文字大小", "Button_TextSizeDown", "小一点", "Button_TextSizeUp", "大一点", "TextSizeText"),
    ("音乐音量", "Button_BgmVolumeDown", "－", "Button_BgmVolumeUp", "＋", "BgmVolumeText"),
    ("环境音量", "Button_AmbienceVolumeDown", "－", "Button_AmbienceVolumeUp", "＋", "AmbienceVolumeText"),
    ("音效音量", "Button_SfxVolumeDown", "－", "Button_SfxVolumeUp", "＋", "SfxVolumeText"),
    ("语音音量", "Button_VoiceVolumeDown", "－", "Button_VoiceVolumeUp", "＋", "VoiceVolumeText"),
]


def settings_rows():
    rows = []
    top, height, gap = 0.855, 0.07, 0.014
    for i, (caption, down, down_text, up, up_text, value) in enumerate(SETTINGS_ROWS):
        y1 = top - i * (height + gap)
        y0 = y1 - height
        rows += [
            label(value.replace("Text", "Caption"), caption, 36, rect((0.04, y0), (0.2, y1)), CREAM, "MiddleLeft"),
            button(down, down_text, rect((0.21, y0), (0.33, y1)), 32),
            label(value, "", 34, rect((0.335, y0), (0.455, y1)), LAMP),
            button(up, up_text, rect((0.46, y0), (0.58, y1)), 32),
        ]
    # Reading aloud: one button that turns it on and off, its state beside it
    y1 = top - len(SETTINGS_ROWS) * (height + gap)
    y0 = y1 - height
    rows += [
        label("ReadAloudCaption", "朗读台词", 36, rect((0.04, y0), (0.2, y1)), CREAM, "MiddleLeft"),
        button("Button_ReadAloud", "开 / 关", rect((0.21, y0), (0.33, y1)), 32),
        label("ReadAloudText", "", 34, rect((0.335, y0), (0.455, y1)), LAMP),
    ]
    preview = el("SettingsPreview", rect((0.62, 0.3), (0.96, 0.855)), [deco(PANEL_SOFT)], [
        label("SettingsPreviewCaption", "预览", 32, top_strip(10, 60), MUTED),
        label("SettingsPreviewText", "", 46, rect((0, 0), (1, 1), (28, 24), (-28, -72)), CREAM, "UpperLeft",
              lineSpacing=1.2, horizontalOverflow="Wrap", verticalOverflow="Truncate"),
    ])
    # Languages: the game fills the row with one button per language when the game has a
    # translation (translations/*.po); without one it stays hidden
    language = el("LanguageRow", rect((0.6, 0.165), (0.96, 0.275)), None, [
        label("LanguageCaption", "语言", 36, rect((0, 0), (0.33, 1)), CREAM, "MiddleLeft"),
        el("LanguageButtons", rect((0.33, 0), (1, 1))),
    ], active=False)
    return rows + [preview, language]


def settings_popup():
    return popup("SettingsPopup", "SettingsTitle", "设置", settings_rows() + [
        button("Button_Privacy_Settings", "隐私政策与 SDK 说明", rect((0.04, 0.04), (0.46, 0.14)), 34),
        button("Button_Close_Settings", "关闭", rect((0.7, 0.04), (0.96, 0.14)), 40, BUTTON_WARM),
    ], (0.08, 0.05), (0.92, 0.95))


def registries():
    # The twelve stock backgrounds, registered by their file names
    backgrounds = []
    bdir = os.path.join(RES, "Backgrounds")
    if os.path.isdir(bdir):
        for f in sorted(os.listdir(bdir)):
            stem, ext = os.path.splitext(f)
            if ext.lower() in (".jpg", ".png"):
                backgrounds.append({"backgroundId": stem, "resourcePath": "Backgrounds/" + stem, "keywords": ""})
    # The story's name for the café holds no keyword of the built-in guess; registered by
    # name it shows the café on purpose rather than by the guess's fallback
    if any(b["resourcePath"] == "Backgrounds/01_cafe_interior" for b in backgrounds):
        backgrounds.append({"backgroundId": "岸灯咖啡馆", "resourcePath": "Backgrounds/01_cafe_interior", "keywords": ""})
    portraits = []
    pdir = os.path.join(RES, "Portraits")
    if os.path.isdir(pdir):
        for f in sorted(os.listdir(pdir)):
            stem, ext = os.path.splitext(f)
            if ext.lower() == ".png":
                portraits.append({"characterId": stem, "resourcePath": "Portraits/" + stem})
    # Expression rows: Portraits/Expressions/<character id>/<expression>.png
    edir = os.path.join(pdir, "Expressions")
    if os.path.isdir(edir):
        for cid in sorted(os.listdir(edir)):
            for f in sorted(os.listdir(os.path.join(edir, cid))):
                stem, ext = os.path.splitext(f)
                if ext.lower() == ".png":
                    portraits.append({"characterId": cid, "resourcePath": "Portraits/Expressions/%s/%s" % (cid, stem),
                                      "expression": stem})
    audio = []
    adir = os.path.join(RES, "Audio")
    if os.path.isdir(adir):
        for f in sorted(os.listdir(adir)):
            stem, ext = os.path.splitext(f)
            if ext.lower() in (".ogg", ".wav"):
                audio.append({"audioId": stem, "resourcePath": "Audio/" + stem})
    # First match wins; a line's own @BGM/@AMB still overrides. "站台", not "站":
    # 法律援助站 contains 站 and would bring the platform ambience into the office
    rules = [
        {"backgroundId": "", "keywords": "雨夜 雨幕", "bgmId": "", "ambienceId": "rain"},
        {"backgroundId": "", "keywords": "站台", "bgmId": "", "ambienceId": "station"},
        {"backgroundId": "", "keywords": "街 步道 街口", "bgmId": "", "ambienceId": "street"},
        {"backgroundId": "", "keywords": "咖啡馆", "bgmId": "", "ambienceId": "cafe"},
        {"backgroundId": "", "keywords": "会议室", "bgmId": "tension_loop", "ambienceId": "stop"},
        {"backgroundId": "", "keywords": "书店 资料室", "bgmId": "", "ambienceId": "stop"},
    ]
    return backgrounds, portraits, audio, rules


def story_component():
    backgrounds, portraits, audio, rules = registries()
    settings = {
        "backgroundEntries": backgrounds,
        "portraitEntries": portraits,
        "bgmEntries": audio,
        "sceneMusicRules": rules,
        "useDefaultCgData": True,
        # Player feel: a choice is never lost to a mis-tap or skip, skip stops at unread text
        "choicesWaitForPick": True,
        "playerNameInChoices": True,
        "skipSeenOnly": True,
        # Soft changes instead of hard cuts (drawing and volume only; skip mode cuts)
        "backgroundFadeSeconds": 0.4,
        "portraitFadeSeconds": 0.3,
        "screenFadeSeconds": 0.35,
        "musicFadeSeconds": 0.5,
    }
    settings.update(demo_settings())
    for field, resource in (("privacyPolicyAsset", "PrivacyPolicy"),
                            ("thirdPartySdkDisclosureAsset", "ThirdPartySDKDisclosure")):
        if resource_exists(resource):
            settings[field] = resource
    return {"type": "TovalenRovuvuDE", "settings": settings}


def demo_settings():
    """Behaviour the demo turns on beyond the defaults."""
    return {
        "keyboardConfirmsDialogs": True,
        "showGalleryHint": False,
        # Player comfort: quick save and load, hiding the box, the continue mark, rollback,
        # keyboard and controller focus, slot pictures, leaving without a needless question
        "enableQuickSave": True,
        "enableHideTextBox": True,
        "showClickToContinue": True,
        "enableRollback": True,
        "enableKeyboardFocus": True,
        "showSlotPictures": True,
        "askBeforeLeaving": True,
        # What a player meets: no reviewer's note or node ids, a real name to start with,
        # the picked choices in the history, the whole ending however fast the last lines
        # were tapped through, with the credits from their top every time.
        # The demo's own disclosure text names its SDK for players; the reviewers' block
        # with the publisher's unset names stays out of its panel
        "showPrivacyReviewHeader": False,
        "showInspectorDisclosureInPrivacyPanel": False,
        "saveSlotShowsNodeTitle": True,
        "playerName": "阿远",
        "defaultPlayerName": "阿远",
        "historyRecordsChoices": True,
        "endingCreditsFromTop": True,
        "endingInputGraceSeconds": 1.0,
    }


def privacy_menu_button():
    """The main menu's privacy link, given with the scene so it is a finger-sized target."""
    return button("Button_Privacy_Menu", "隐私政策 / SDK 说明", rect((1, 0), (1, 0), (-460, 24), (-30, 150)), 32)


def ad_controller():
    # Demonstration values only: `tovalen play` answers this game's SDK calls with the
    # simulated SDK. A published game sets the ad network's own (docs/publishing.md).
    settings = {
        "useSimulatedSdk": True,
        "mediaId": 1000000,
        "mediaKey": "DemoMediaKeyForTheSimulatedSdk",
        "interstitialSlotId": "1000001",
    }
    return {"type": "TovalenTapTapInterstitialAds", "settings": settings}


def scene():
    canvas = el("Canvas", None, [
        {"type": "Canvas", "settings": {"scaleMode": "ScaleWithScreenSize", "referenceResolution": [1920, 1080],
                                        "matchWidthOrHeight": 1}},
        {"type": "GraphicRaycaster"},
    ], [
        intro_root(), main_menu_root(), name_root(), game_root(), ending_root(),
        save_load_popup(), confirm_popup(), history_popup(), settings_popup(),
    ])
    return {
        "name": "Main",
        # The demo's identity: its preference store is found by this, wherever it is unpacked
        "gameId": "tovalen-demo",
        # The window's and the page's title and colour
        "gameTitle": "岸灯",
        "themeColor": "#101420",
        "elements": [
            el("Main Camera", None, [{"type": "Camera", "settings": {"isMainCamera": True, "clearFlags": "SolidColor",
                                                                      "backgroundColor": [0, 0, 0, 1]}}]),
            canvas,
            el("EventSystem", None, [{"type": "EventSystem"}]),
            el("Tovalen", None, [story_component()]),
            el("TovalenTapTapInterstitialAds", None, [ad_controller()]),
        ],
    }


def main():
    os.makedirs(os.path.dirname(OUT), exist_ok=True)
    with open(OUT, "w", encoding="utf-8") as f:
        json.dump(scene(), f, ensure_ascii=False, indent=1)
        f.write("\n")
    print("wrote", os.path.relpath(OUT, ROOT))


if __name__ == "__main__":
    main()
