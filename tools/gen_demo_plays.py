#!/usr/bin/env python3
"""Writes the play scripts that play the bundled demo to its ending: tests/e2e/demo_*.play.

Play scripts have no loops, so the route through the story is worked out here, from the
story as the game parses it (`tovalen parse`), following its variables, jumps and
conditional choices, and written out as frames and checks. Each
run turns skip mode on with a skip delay of 0, which shows exactly one line per frame, so
the frame count to any line is known. At a choice line the run turns skipping off, checks
the buttons, presses the chosen one and turns skipping on again.

At the lines that set them, every run checks that the background resolves to its picture
(not the flat-colour fallback), the music and ambience to their clips, the effect to a
played clip and the speaker to a portrait; and that every node starts where expected. The
runs together visit every node, so every line of the story is checked on some run;
the generator refuses to write them otherwise.

Run: tools/gen_demo_plays.py [--tovalen BUILD/tovalen]   (deterministic; commit the output)
"""
import argparse
import glob
import json
import os
import subprocess
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
CONTENT = os.path.join(ROOT, "content")
SCRIPT = os.path.join(CONTENT, "resources", "Tovalen_AllRoutes.txt")
OUT_DIR = os.path.join(ROOT, "tests", "e2e")
PLAYER = "小林"
PLAYER_TOKEN = "【玩家名】"

# The picture each background id of the story must show (the scene's registry and the
# built-in keyword guess decide it; a new id in the story needs a row here). CG ids map to
# their gallery pictures by number.
BACKGROUNDS = {
    "岸灯咖啡馆": "Backgrounds/01_cafe_interior",
    "岸灯咖啡馆吧台": "Backgrounds/01_cafe_interior",
    "岸灯咖啡馆靠窗的位置": "Backgrounds/01_cafe_interior",
    "岸灯咖啡馆厨房": "Backgrounds/01_cafe_interior",
    "站前街口的黄昏": "Backgrounds/02_city_street_dusk",
    "黄昏的槐序街": "Backgrounds/02_city_street_dusk",
    "江边步道的黄昏": "Backgrounds/02_city_street_dusk",
    "雨夜的槐序街": "Backgrounds/03_rainy_night_street",
    "雨夜的江边步道": "Backgrounds/03_rainy_night_street",
    "咖啡馆二楼的房间": "Backgrounds/04_apartment_room",
    "社区法律援助站": "Backgrounds/05_legal_aid_office",
    "法律援助站咨询室": "Backgrounds/05_legal_aid_office",
    "禾风烘焙店": "Backgrounds/06_bakery_interior",
    "拾页旧书店": "Backgrounds/07_old_bookstore",
    "书店后面的资料室": "Backgrounds/07_old_bookstore",
    "社区活动中心小舞台": "Backgrounds/08_backstage",
    "社区活动中心后台": "Backgrounds/08_backstage",
    "回声录音室": "Backgrounds/09_music_studio",
    "望川站站台": "Backgrounds/10_train_station",
    "社区活动室": "Backgrounds/11_community_center",
    "云栈科技会议室": "Backgrounds/12_office_meeting_room",
}

# The runs: which offered option each choice line takes (by its node), the default
# otherwise, and the story variables a run starts with
RUNS = [
    ("demo_first_choices", "the first option at every choice", {}, 0, {}),
    ("demo_second_choices", "the second option at every choice", {}, 1, {}),
    ("demo_studio_route", "the first options, and the studio (third option) at chapter_44", {"chapter_44": 2}, 0, {}),
    ("demo_lamp_route", "every lamp-raising choice, after a first ending (the letters, the extra scene)",
     {"chapter_08": 1, "chapter_35": 1, "chapter_71": 2}, 0, {"persist_first_ending": True}),
]

SLOTS = ("Left", "Center", "Right")


def find_tovalen(given):
    if given:
        return given
    found = [p for p in glob.glob(os.path.join(ROOT, "build", "*", "tovalen")) if os.access(p, os.X_OK)]
    if not found:
        sys.exit("gen_demo_plays: no build/*/tovalen; build it or pass --tovalen")
    return max(found, key=os.path.getmtime)


def parse_story(tovalen):
    out = subprocess.run([tovalen, "parse", SCRIPT], check=True, capture_output=True, text=True).stdout
    story = json.loads(out)
    return story["nodeIds"][0], {n["nodeId"]: n for n in story["nodes"]}


def cg_pictures():
    files = sorted(f for f in os.listdir(os.path.join(CONTENT, "resources", "CGs")) if f.startswith("cg"))
    return {"CG_%02d" % int(f[2:4]): "CGs/" + os.path.splitext(f)[0] for f in files}


def portrait_ids():
    folder = os.path.join(CONTENT, "resources", "Portraits")
    return {os.path.splitext(f)[0] for f in os.listdir(folder) if f.endswith(".png")}


def portrait_picture(speaker, expression):
    """The picture a line shows: its expression's row when the demo has one."""
    path = "Portraits/Expressions/%s/%s" % (speaker, expression)
    if expression and os.path.isfile(os.path.join(CONTENT, "resources", path + ".png")):
        return path
    return "Portraits/" + speaker


def holds(condition, variables):
    """Evaluates a condition of the story script the way the game does (an independent
    reading: NAME, not, == != < <= > >=, and, or, parentheses)."""
    import re
    tokens = re.findall(r'"[^"]*"|\u201c[^\u201d]*\u201d|==|!=|<=|>=|<|>|\(|\)|[^\s()<>=!]+', condition)
    pos = [0]

    def peek():
        return tokens[pos[0]] if pos[0] < len(tokens) else None

    def take():
        pos[0] += 1
        return tokens[pos[0] - 1]

    def value(text):
        if text[0] in '"\u201c':
            return text[1:-1]
        if text.lower() in ("true", "false"):
            return text.lower() == "true"
        return int(text)

    def unary():
        t = take()
        if t.lower() == "not":
            return not unary()
        if t == "(":
            v = disjunction()
            assert take() == ")", condition
            return v
        current = variables.get(t)
        if peek() in ("==", "!=", "<", "<=", ">", ">="):
            op, want = take(), value(take())
            have = {bool: False, int: 0, str: ""}[type(want)] if current is None else current
            if type(have) is not type(want):
                return op == "!="
            return {"==": have == want, "!=": have != want, "<": have < want, "<=": have <= want,
                    ">": have > want, ">=": have >= want}[op]
        return bool(current)

    def conjunction():
        v = unary()
        while (peek() or "").lower() == "and":
            take()
            v = unary() and v
        return v

    def disjunction():
        v = conjunction()
        while (peek() or "").lower() == "or":
            take()
            v = conjunction() or v
        return v

    result = disjunction()
    assert pos[0] == len(tokens), condition
    return result


def run_commands(node, before, variables):
    """Runs the node's commands that stand before line `before`; the node a jump goes to, or None."""
    for c in node["commands"]:
        if c["beforeLine"] != before:
            continue
        if c["kind"] == "set":
            old = variables.get(c["name"])
            if c["operator"] == "=":
                variables[c["name"]] = c["value"]
            else:
                base = old if isinstance(old, int) else 0
                variables[c["name"]] = base + (c["value"] if c["operator"] == "+=" else -c["value"])
        elif c["kind"] == "jump" or holds(c["condition"]["text"], variables):
            return c["targetNodeId"]
    return None


def offered(line, variables):
    return [ch for ch in line["choices"] if "condition" not in ch or holds(ch["condition"]["text"], variables)]


def walk(start, nodes, picks, default_pick, variables):
    """The lines one run shows, in order: (node id, line index, line, offered choices, chosen
    option or None), following the story's commands with these starting variables."""
    shown, node_id = [], start
    while node_id:
        node = nodes[node_id]
        lines = node["lines"]
        following = None
        for i in range(len(lines) + 1):
            jump = run_commands(node, i, variables)
            if jump:
                following = jump
                break
            if i == len(lines):
                following = node["nextNodeId"] or None
                break
            line = lines[i]
            choices = offered(line, variables)
            pick = None
            if choices:
                pick = picks.get(node_id, default_pick)
                assert pick < len(choices), (node_id, pick)
            shown.append((node_id, i, line, choices, pick))
            if pick is not None:
                following = choices[pick]["targetNodeId"]
                break
        assert following is None or following in nodes, following
        node_id = following
    return shown


def slot_of(position):
    p = position.lower()
    return "Left" if "left" in p else "Right" if "right" in p else "Center"


class Writer:
    """Turns the shown lines into a play script, tracking what the screen should show."""

    def __init__(self, pictures, portraits):
        self.pictures = pictures
        self.portraits = portraits
        self.out = []
        self.pos = 0  # index of the line on screen
        self.skipping = False
        self.one_shots = 0
        self.slots = dict.fromkeys(SLOTS)
        self.name_checked = False
        self.checked_bg_lines = set()

    def emit(self, *lines):
        self.out.extend(lines)

    def checks(self, node_id, index, line):
        c = []
        if index == 0:
            c += ['expect /story/currentNode "%s"' % node_id, "expect /story/currentLineIndex 0"]
        if line["clearCharacters"] or index == 0:
            if any(self.slots.values()):
                c += ["expect /elements/Portrait_%s/active false" % s for s in SLOTS]
            self.slots = dict.fromkeys(SLOTS)
        bg = line["backgroundId"]
        if bg:
            picture = self.pictures.get(bg)
            if not picture:
                sys.exit("gen_demo_plays: background %r has no expected picture; add it to BACKGROUNDS" % bg)
            c += ["expect /story/currentBgId %s" % json.dumps(bg, ensure_ascii=False),
                  'expect /elements/BackgroundImage/sprite "%s"' % picture]
            self.checked_bg_lines.add(line["line"])
        for key, channel in (("bgmId", "bgm"), ("ambId", "ambience")):
            audio = line[key]
            if audio.lower() == "stop":
                c.append("expect /audio/%s/playing false" % channel)
            elif audio:
                c += ['expect /audio/%s/clip "Audio/%s"' % (channel, audio), "expect /audio/%s/playing true" % channel]
        if line["sfxId"]:
            c.append('expect /audio/oneShots/%d/clip "Audio/%s"' % (self.one_shots, line["sfxId"]))
            self.one_shots += 1
        speaker = line["speakerId"]
        if speaker in self.portraits:
            slot = slot_of(line["position"])
            picture = portrait_picture(speaker, line["expression"])
            if self.slots[slot] != picture:
                c.append('expect /elements/Portrait_%s/sprite "%s"' % (slot, picture))
                self.slots[slot] = picture
        if not self.name_checked and PLAYER_TOKEN in line["text"] and not offered(line, {}):
            c.append('expect-contains /elements/DialogueText/text "%s"' % PLAYER)
            self.name_checked = True
        return c

    def bring(self, target):
        """Puts line `target` (at or after the one on screen) on screen."""
        if target == self.pos:
            return
        if not self.skipping:
            # Turning skip mode on shows the next line at once, then one line a frame
            self.emit("press Button_Skip", "expect /story/skipMode true")
            self.skipping = True
            self.pos += 1
        if target > self.pos:
            self.emit("frames %d" % (target - self.pos))
            self.pos = target

    def play(self, shown):
        """From the first line on screen, skip mode off, to the ending."""
        for g, (node_id, index, line, choices, pick) in enumerate(shown):
            checks = self.checks(node_id, index, line)
            if pick is None:
                if checks:
                    self.bring(g)
                    self.emit(*checks)
                continue
            self.bring(g)
            if self.skipping:
                self.emit("press Button_Skip", "expect /story/skipMode false")
                self.skipping = False
            names = ["Choice_" + ch["text"] for ch in choices]
            self.emit("# %s: %s" % (node_id, choices[pick]["text"]), *checks,
                      "expect /elements/ChoiceContainer/children %s" % json.dumps(names, ensure_ascii=False),
                      "press ChoiceContainer/#%d" % pick)
            self.pos = g + 1  # the chosen node's first line
        self.bring(len(shown))
        self.emit("# Past the last line: the ending", 'expect /screen "ending"', "expect /story/endingPlaying true",
                  "expect /story/skipMode false", 'expect /audio/bgm/clip "Audio/ending_tovalen"',
                  "expect /audio/ambience/playing false", "wait 1", "press Button_EndingBackMenu", 'expect /screen "menu"',
                  'expect /audio/bgm/clip "Audio/main_loop"')


def opening(first_run):
    """From the first frame to the first line of a new game, named PLAYER."""
    if first_run:
        return [
            "# A first launch: the privacy panel, the intro with its music, the menu with its own",
            "set skipDelay 0",
            # A fresh store has seen nothing: these runs fast-forward through unread text
            "set skipSeenOnly false",
            "start",
            "frames 1",
            'expect /screen "none"',
            "expect /elements/PrivacyPolicyRoot/active true",
            "press Button_PrivacyAgree",
            "frames 1",
            'expect /screen "intro"',
            'expect /audio/bgm/clip "Audio/opening_tovalen"',
            "key press Space",
            'expect /screen "menu"',
            'expect /audio/bgm/clip "Audio/main_loop"',
            "press Button_Start",
            'expect /screen "name"',
        ]
    return [
        "set forcePrivacyConsentRequired false",
        "set requirePrivacyConsent false",
        "set playIntroOnLaunch false",
        "set skipDelay 0",
        "set skipSeenOnly false",
        "start",
        "frames 1",
        'expect /screen "menu"',
        "press Button_Start",
    ]


def build_run(title, start, nodes, picks, default_pick, variables, first_run, pictures, portraits):
    shown = walk(start, nodes, picks, default_pick, dict(variables))
    w = Writer(pictures, portraits)
    w.emit("# Generated by tools/gen_demo_plays.py from the demo story: do not edit by hand.",
           "# The whole demo in skip mode, %s (%d lines, %d nodes); every node start," % (
               title, len(shown), len({s[0] for s in shown})),
           "# background picture, music and ambience clip, effect and portrait is checked where it is set.")
    w.emit(*["var %s %s" % (name, json.dumps(value, ensure_ascii=False)) for name, value in sorted(variables.items())])
    w.emit(*opening(first_run))
    w.emit("type PlayerNameInput " + PLAYER, "press Button_NameConfirm", 'expect /screen "game"',
           'expect /story/playerName "%s"' % PLAYER)
    w.play(shown)
    return w, {s[0] for s in shown}


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--tovalen", help="the tovalen executable (default: the newest build/*/tovalen)")
    args = ap.parse_args()
    start, nodes = parse_story(find_tovalen(args.tovalen))
    pictures = dict(BACKGROUNDS, **cg_pictures())
    portraits = portrait_ids()
    visited, bg_lines, texts = set(), set(), {}
    for i, (stem, title, picks, default_pick, variables) in enumerate(RUNS):
        w, nodes_seen = build_run(title, start, nodes, picks, default_pick, variables, i == 0, pictures, portraits)
        visited |= nodes_seen
        bg_lines |= w.checked_bg_lines
        texts[stem] = "\n".join(w.out) + "\n"
    missing = sorted(set(nodes) - visited)
    if missing:
        sys.exit("gen_demo_plays: the runs visit no line of %s; add a run" % ", ".join(missing))
    all_bg = {l["line"] for n in nodes.values() for l in n["lines"] if l["backgroundId"]}
    assert all_bg <= bg_lines, sorted(all_bg - bg_lines)
    for stem, body in texts.items():
        path = os.path.join(OUT_DIR, stem + ".play")
        with open(path, "w", encoding="utf-8") as f:
            f.write(body)
        print("wrote", os.path.relpath(path, ROOT))


if __name__ == "__main__":
    main()
