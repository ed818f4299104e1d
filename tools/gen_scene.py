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
INK = [0.06, 0.07, 0.11, 1]
PANEL = [0.09, 0.11, 0.17, 0.94]
PANEL_SOFT = [0.07, 0.08, 0.13, 0.82]
BUTTON = [0.17, 0.20, 0.30, 0.95]
BUTTON_WARM = [0.74, 0.50, 0.28, 1]
CREAM = [0.97, 0.94, 0.88, 1]
MUTED = [0.72, 0.74, 0.80, 1]
LAMP = [0.98, 0.80, 0.52, 1]
DIM = [0, 0, 0, 0.62]

FONT_FAMILIES = ["Noto Sans CJK SC", "Source Han Sans SC", "WenQuanYi Micro Hei", "Microsoft YaHei", "PingFang SC"]


def font(size):
    return {"families": FONT_FAMILIES, "size": size}


def rect(amin, amax, omin=(0, 0), omax=(0, 0), pivot=None):
    r = {"anchorMin": list(amin), "anchorMax": list(amax), "offsetMin": list(omin), "offsetMax": list(omax)}
    if pivot:
        r["pivot"] = list(pivot)
    return r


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


def text(value, size, color=CREAM, align="MiddleCenter", **extra):
    s = {"text": value, "font": font(size), "fontSize": size, "color": color, "alignment": align}
    s.update(extra)
    return {"type": "Text", "settings": s}


def label(name, value, size, r=None, color=CREAM, align="MiddleCenter", **extra):
    return el(name, r or rect((0, 0), (1, 1)), [text(value, size, color, align, raycastTarget=False, **extra)])


def button(name, caption, r, size=34, color=BUTTON, text_color=CREAM):
    return el(name, r, [image(color), {"type": "Button"}],
              [label(name + "_Label", caption, size, color=text_color)])


def stack_button(name, caption, height=96, size=38, color=BUTTON):
    """A button sized by its vertical list (no rectangle of its own)."""
    b = button(name, caption, None, size, color)
    b["components"].append({"type": "LayoutElement", "settings": {"preferredHeight": height}})
    return b


def full():
    return rect((0, 0), (1, 1))


def popup(name, title_name, title, children, panel_min=(0.14, 0.1), panel_max=(0.86, 0.9)):
    panel_children = []
    if title_name:
        panel_children.append(label(title_name, title, 52, rect((0.05, 0.86), (0.95, 0.97)), LAMP))
    panel_children += children
    return el(name, full(), [image(DIM)],
              [el(name + "_Panel", rect(panel_min, panel_max), [image(PANEL)], panel_children)], active=False)


def intro_root():
    return el("IntroRoot_OneMinute", full(), [image(INK, "Backgrounds/03_rainy_night_street", preserveAspect=False)], [
        el("IntroShade", full(), [image([0.02, 0.03, 0.06, 0.72])]),
        label("IntroTitleText", "岸灯", 150, rect((0.1, 0.52), (0.9, 0.76)), LAMP),
        label("IntroSubtitleText", "一座临江小城，一条将要改变的老街，和一盏为你留着的灯。", 40,
              rect((0.1, 0.40), (0.9, 0.50)), MUTED),
        el("IntroProgressBar", rect((0.25, 0.16), (0.75, 0.185)), [image([1, 1, 1, 0.14])], [
            el("IntroProgressFill", full(), [image(LAMP, type="Filled", fillMethod="Horizontal", fillAmount=0)]),
        ]),
        label("IntroProgressText", "片头  60", 30, rect((0.25, 0.09), (0.75, 0.15)), MUTED),
        label("IntroSkipHint", "点击屏幕跳过", 26, rect((0.75, 0.03), (0.97, 0.08)), [0.72, 0.74, 0.80, 0.7],
              "MiddleRight"),
    ], active=False)


def main_menu_root():
    buttons = el("MenuButtons", rect((0.62, 0.12), (0.9, 0.78)),
                 [{"type": "VerticalLayoutGroup", "settings": {
                     "spacing": 22, "childControlHeight": True, "childControlWidth": True,
                     "childForceExpandHeight": False, "childForceExpandWidth": True,
                     "childAlignment": "UpperCenter"}}], [
        stack_button("Button_Start", "开始游戏", color=BUTTON_WARM),
        stack_button("Button_Continue", "继续游戏"),
        stack_button("Button_Load_Menu", "读取进度"),
        stack_button("Button_Settings_Menu", "设置"),
        stack_button("Button_Quit", "退出游戏"),
    ])
    return el("MainMenuRoot", full(), [image(CREAM, "Backgrounds/02_city_street_dusk")], [
        el("MenuShade", full(), [image([0.03, 0.04, 0.08, 0.55])]),
        label("MenuTitleText", "岸灯", 132, rect((0.07, 0.56), (0.55, 0.80)), LAMP, "MiddleLeft"),
        label("MenuSubtitleText", "Tovalen 演示故事", 40, rect((0.075, 0.47), (0.55, 0.56)), MUTED, "MiddleLeft"),
        buttons,
    ], active=False)


def name_root():
    field = el("PlayerNameInput", rect((0.2, 0.48), (0.8, 0.62)),
               [image([1, 1, 1, 0.10]), {"type": "InputField", "settings": {
                   "characterLimit": 8, "textComponent": "PlayerNameInputText",
                   "placeholder": "PlayerNameInputPlaceholder"}}], [
        label("PlayerNameInputText", "", 54, rect((0.04, 0), (0.96, 1)), CREAM, "MiddleCenter"),
        label("PlayerNameInputPlaceholder", "点这里输入名字", 48, rect((0.04, 0), (0.96, 1)),
              [0.72, 0.74, 0.80, 0.5], "MiddleCenter"),
    ])
    return el("NameInputRoot", full(), [image(INK, "Backgrounds/01_cafe_interior")], [
        el("NameShade", full(), [image([0.03, 0.04, 0.08, 0.7])]),
        el("NamePanel", rect((0.22, 0.2), (0.78, 0.8)), [image(PANEL)], [
            label("NamePromptText", "请为主角取一个名字", 54, rect((0.05, 0.76), (0.95, 0.92)), LAMP),
            field,
            label("NameInputErrorText", "", 32, rect((0.1, 0.36), (0.9, 0.46)), [1, 0.55, 0.5, 1]),
            button("Button_NameConfirm", "确定", rect((0.55, 0.1), (0.85, 0.28)), 40, BUTTON_WARM),
            button("Button_NameBack", "返回", rect((0.15, 0.1), (0.45, 0.28)), 40),
        ]),
    ], active=False)


def portrait(name, x):
    return el(name, rect((x, 0), (x, 0), (-380, 0), (380, 1000), pivot=(0.5, 0)),
              [image([1, 1, 1, 0], preserveAspect=True, raycastTarget=False)])


def game_root():
    names = [("Button_Auto", "自动"), ("Button_Skip", "快进"), ("Button_SavePopup", "存档"),
             ("Button_LoadPopup", "读档"), ("Button_History", "历史"), ("Button_Settings_Game", "设置"),
             ("Button_Menu", "菜单")]
    width = 1.0 / len(names)
    toolbar = el("GameToolbar", rect((0.42, 0.905), (0.99, 0.985)), [], [
        button(n, caption, rect((i * width, 0), ((i + 1) * width, 1), (6, 0), (-6, 0)), 32)
        for i, (n, caption) in enumerate(names)
    ])
    return el("GameRoot", full(), [], [
        el("BackgroundImage", full(), [image([0.2, 0.2, 0.25, 1], raycastTarget=False)]),
        portrait("Portrait_Left", 0.2),
        portrait("Portrait_Center", 0.5),
        portrait("Portrait_Right", 0.8),
        el("DialogueBox", rect((0.04, 0.03), (0.96, 0.34)), [image(PANEL_SOFT, raycastTarget=False)], [
            el("NamePlate", rect((0.02, 0.78), (0.26, 0.98)), [image([0.74, 0.50, 0.28, 0.9], raycastTarget=False)], [
                label("NameText", "", 42, rect((0.06, 0), (0.94, 1)), CREAM, "MiddleLeft"),
            ]),
            label("DialogueText", "", 44, rect((0.035, 0.08), (0.965, 0.74)), CREAM, "UpperLeft",
                  lineSpacing=1.15, horizontalOverflow="Wrap", verticalOverflow="Truncate"),
        ]),
        el("ChoiceContainer", rect((0.25, 0.40), (0.75, 0.86)),
           [{"type": "VerticalLayoutGroup", "settings": {"spacing": 24, "childAlignment": "MiddleCenter",
                                                         "childControlHeight": True, "childControlWidth": True,
                                                         "childForceExpandHeight": False,
                                                         "childForceExpandWidth": True}}]),
        toolbar,
    ], active=False)


def ending_root():
    credits = "\n".join([
        "《岸灯》", "", "Tovalen 内置演示故事", "", "故事", "Tovalen 团队", "", "画面与声音",
        "由 tools/gen_content 生成", "", "引擎", "Tovalen：SDL2 · SDL2_ttf · ICU · SQLite", "",
        "感谢游玩", "", "江边的灯还亮着。",
    ])
    return el("EndingRoot", full(), [image(INK)], [
        label("EndingTitleText", "终章 · 灯还亮着", 72, rect((0.1, 0.82), (0.9, 0.95)), LAMP),
        el("EndingCreditsViewport", rect((0.2, 0.14), (0.8, 0.8)), [image([1, 1, 1, 1], raycastTarget=False),
                                                                    {"type": "Mask", "settings": {"showMaskGraphic": False}}], [
            label("EndingCreditsText", credits, 40, rect((0, 0), (1, 1), (0, -900), (0, -60)), CREAM,
                  "UpperCenter", lineSpacing=1.2, verticalOverflow="Overflow"),
        ]),
        button("Button_EndingBackMenu", "返回主菜单", rect((0.40, 0.03), (0.60, 0.11)), 36, BUTTON_WARM),
    ], active=False)


def save_load_popup():
    slots = [button("SaveSlot_%02d" % (i + 1), "%02d   空" % (i + 1), None, 30) for i in range(10)]
    for s in slots:
        s["children"][0]["components"][0]["settings"]["alignment"] = "MiddleLeft"
        s["children"][0]["rect"] = rect((0.05, 0), (0.95, 1))
    grid = el("SaveSlotGrid", rect((0.04, 0.16), (0.96, 0.82)),
              [{"type": "GridLayoutGroup", "settings": {"cellSize": [560, 118], "spacing": [24, 20],
                                                       "constraint": "FixedColumnCount", "constraintCount": 2,
                                                       "childAlignment": "UpperCenter"}}], slots)
    return popup("SaveLoadPopup", "SaveLoadTitle", "存档", [
        grid,
        button("Button_SavePrev", "上一页", rect((0.05, 0.03), (0.22, 0.12)), 32),
        label("SavePageText", "1 / 5", 34, rect((0.3, 0.03), (0.7, 0.12)), MUTED),
        button("Button_SaveNext", "下一页", rect((0.78, 0.03), (0.95, 0.12)), 32),
        button("Button_Close_SaveLoad", "关闭", rect((0.84, 0.87), (0.97, 0.97)), 32),
    ], (0.12, 0.06), (0.88, 0.94))


def confirm_popup():
    return popup("SaveLoadConfirmPopup", None, "", [
        label("ConfirmTitleText", "", 48, rect((0.06, 0.66), (0.94, 0.9)), LAMP),
        label("ConfirmMessageText", "", 36, rect((0.08, 0.34), (0.92, 0.64)), CREAM),
        button("Button_Confirm_SaveLoad_Yes", "确定", rect((0.56, 0.08), (0.86, 0.28)), 36, BUTTON_WARM),
        button("Button_Confirm_SaveLoad_No", "取消", rect((0.14, 0.08), (0.44, 0.28)), 36),
    ], (0.3, 0.3), (0.7, 0.7))


def history_popup():
    content = el("HistoryContent", rect((0, 1), (1, 1), (0, -2400), (0, 0), pivot=(0.5, 1)), [], [
        label("HistoryText", "", 34, rect((0.02, 0), (0.98, 1)), CREAM, "UpperLeft", lineSpacing=1.15,
              verticalOverflow="Overflow"),
    ])
    view = el("HistoryScroll", rect((0.04, 0.15), (0.96, 0.84)),
              [image([0, 0, 0, 0.25]), {"type": "Mask", "settings": {"showMaskGraphic": True}},
               {"type": "ScrollRect", "settings": {"content": "HistoryContent", "viewport": "HistoryScroll",
                                                   "horizontal": False, "vertical": True,
                                                   "movementType": "Clamped"}}], [content])
    return popup("HistoryPopup", "HistoryTitle", "历史记录", [
        view,
        button("Button_HistoryPrev", "上一页", rect((0.05, 0.03), (0.22, 0.12)), 32),
        label("HistoryPageText", "1 / 1", 34, rect((0.3, 0.03), (0.7, 0.12)), MUTED),
        button("Button_HistoryNext", "下一页", rect((0.78, 0.03), (0.95, 0.12)), 32),
        button("Button_Close_History", "关闭", rect((0.84, 0.87), (0.97, 0.97)), 32),
    ], (0.1, 0.06), (0.9, 0.94))


def settings_popup():
    return popup("SettingsPopup", "SettingsTitle", "设置", [
        label("TextSpeedLabel", "文字速度", 40, rect((0.08, 0.58), (0.4, 0.74)), CREAM, "MiddleLeft"),
        button("Button_TextSlower", "慢一点", rect((0.42, 0.58), (0.66, 0.74)), 34),
        button("Button_TextFaster", "快一点", rect((0.70, 0.58), (0.94, 0.74)), 34),
        button("Button_Privacy_Settings", "隐私政策与 SDK 说明", rect((0.08, 0.32), (0.94, 0.48)), 34),
        button("Button_Close_Settings", "关闭", rect((0.35, 0.08), (0.65, 0.22)), 36, BUTTON_WARM),
    ], (0.28, 0.2), (0.72, 0.8))


def registries():
    # The twelve stock backgrounds, registered by their file names
    backgrounds = []
    bdir = os.path.join(RES, "Backgrounds")
    if os.path.isdir(bdir):
        for f in sorted(os.listdir(bdir)):
            stem, ext = os.path.splitext(f)
            if ext.lower() in (".jpg", ".png"):
                backgrounds.append({"backgroundId": stem, "resourcePath": "Backgrounds/" + stem, "keywords": ""})
    portraits = []
    pdir = os.path.join(RES, "Portraits")
    if os.path.isdir(pdir):
        for f in sorted(os.listdir(pdir)):
            stem, ext = os.path.splitext(f)
            if ext.lower() == ".png":
                portraits.append({"characterId": stem, "resourcePath": "Portraits/" + stem})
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
    }
    for field, resource in (("privacyPolicyAsset", "PrivacyPolicy"),
                            ("thirdPartySdkDisclosureAsset", "ThirdPartySDKDisclosure")):
        if resource_exists(resource):
            settings[field] = resource
    return {"type": "TovalenRovuvuDE", "settings": settings}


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
        "elements": [
            el("Main Camera", None, [{"type": "Camera", "settings": {"isMainCamera": True, "clearFlags": "SolidColor",
                                                                      "backgroundColor": [0, 0, 0, 1]}}]),
            canvas,
            el("EventSystem", None, [{"type": "EventSystem"}]),
            el("Tovalen", None, [story_component()]),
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
