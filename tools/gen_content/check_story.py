#!/usr/bin/env python3
"""Checks the demo story against the content that ships with it.

Reads the script the way the game's parser does (nodes, commands, dialogue), then
reports problems an author can fix before playing:
  - nodes not reachable from the start node, successors or choice targets that name
    no node, choice lines in nodes that would end the story when passed by a tap;
  - commands overwritten before their dialogue line, or dropped at the end of a node;
  - narration lines that contain a colon (they would be read as dialogue);
  - background ids and the stock picture the keyword guess picks for each, CG ids
    without a picture, audio ids without a clip under Audio/, portrait ids without
    a picture under Portraits/;
  - the ad trigger nodes that must exist.
With --map it prints the tables that story-notes.md is written from.

    python3 tools/gen_content/check_story.py [--map] [content/resources]
"""

import os
import sys

START = "prologue"
AD_NODES = ["chapter_08", "chapter_17", "chapter_26", "chapter_35", "chapter_44",
            "chapter_53", "chapter_62", "chapter_71"]
PLAYER_IDS = {"player", "【玩家名】"}

GUESS_GROUPS = [
    (["小满烘焙", "烘焙店", "面包", "甜品"], "Backgrounds/06_bakery_interior"),
    (["地铁", "车站", "火车站", "站台", "候车", "临江地铁线", "南桥路地铁站"],
     "Backgrounds/10_train_station"),
    (["diz工作室", "音乐", "录音", "试播", "直播", "琴", "吉他"], "Backgrounds/09_music_studio"),
    (["舞台", "排练", "后台", "剧场", "演出", "小舞台"], "Backgrounds/08_backstage"),
    (["旧办公室", "旧书", "资料室", "档案", "书店", "旧档案"], "Backgrounds/07_old_bookstore"),
    (["法律援助", "法务", "律师", "合同", "咨询室"], "Backgrounds/05_legal_aid_office"),
    (["社区", "居民", "志愿", "物资", "急救", "安置", "活动室", "救助"],
     "Backgrounds/11_community_center"),
    (["公司", "互联网公司", "会议室", "办公", "项目会议", "商务"],
     "Backgrounds/12_office_meeting_room"),
    (["za住处", "住处", "客房", "二楼", "房间", "走廊", "卧室"], "Backgrounds/04_apartment_room"),
]
STREET = ["街", "路", "门外", "门口", "公交", "后巷", "后门", "江边", "步道", "观景台", "市集",
          "市场", "街口", "回店路上", "杂货铺"]
NIGHT = ["雨", "雨夜", "夜", "晚上", "深夜", "夜里", "凌晨"]
CAFE = ["生活馆", "栖汀", "吧台", "一楼", "厨房", "活动区", "靠窗", "员工餐", "六个人的桌子", "窗边"]

CG_PATHS = {
    "CG_01": "CGs/cg01_office_glasses", "CG_02": "CGs/cg02_volunteer_checklist",
    "CG_03": "CGs/cg03_dusk_letters", "CG_04": "CGs/cg04_rain_handkerchief",
    "CG_05": "CGs/cg05_fireworks_yukata", "CG_06": "CGs/cg06_cherry_hands",
    "CG_07": "CGs/cg07_cafe_gathering", "CG_08": "CGs/cg08_brides_group",
    "CG_09": "CGs/cg09_cafe_coffee", "CG_10": "CGs/cg10_sketchbook",
    "CG_11": "CGs/cg11_office_offer_doc", "CG_12": "CGs/cg12_rain_lookback",
    "CG_13": "CGs/cg13_blonde_office", "CG_14": "CGs/cg14_bakery_bread",
    "CG_15": "CGs/cg15_window_tea", "CG_16": "CGs/cg16_library_book",
    "CG_17": "CGs/cg17_backstage", "CG_18": "CGs/cg18_guitar",
    "CG_19": "CGs/cg19_hiker_map", "CG_20": "CGs/cg20_study_rain",
}


def any_in(s, keys):
    return any(k and k in s for k in keys)


def guess(bg):
    if not bg:
        return "Backgrounds/01_cafe_interior"
    for keys, path in GUESS_GROUPS:
        if any_in(bg, keys):
            return path
    if any_in(bg, STREET):
        return ("Backgrounds/03_rainy_night_street" if any_in(bg, NIGHT)
                else "Backgrounds/02_city_street_dusk")
    if any_in(bg, CAFE):
        return "Backgrounds/01_cafe_interior"
    return "Backgrounds/01_cafe_interior (default)"


class Line:
    def __init__(self):
        self.clear = False
        self.bg = self.bgm = self.amb = self.sfx = ""
        self.name = self.sid = self.text = ""
        self.pos, self.expr = "Center", "normal"
        self.choices = []
        self.lineno = 0
        self.bracket = False


class Node:
    def __init__(self, nid, title, nxt, lineno):
        self.id, self.title, self.next = nid, title, nxt
        self.lines = []
        self.lineno = lineno


def parse(text, warn):
    nodes = {}
    order = []
    cur = None
    pend = Line()
    has = False
    pend_kinds = set()
    text = text.replace("\r\n", "\n").replace("\r", "\n")
    for no, raw in enumerate(text.split("\n"), 1):
        line = raw.strip(" \t\u00a0\u3000\ufeff")
        if not line or line.startswith("//"):
            continue
        if line[:5].upper() == "#NODE":
            if has:
                warn(no, "commands before this header are dropped: %s" % ", ".join(sorted(pend_kinds)))
            fields = line[5:].strip().split("|")
            nid = fields[0].strip()
            title = fields[1].strip() if len(fields) > 1 else nid
            nxt = ""
            for f in fields[2:]:
                f = f.strip()
                if f[:4].upper() == "NEXT":
                    nxt = f[4:].strip()
            if nid in nodes:
                warn(no, "node %s defined twice" % nid)
            else:
                order.append(nid)
            cur = Node(nid, title, nxt, no)
            nodes[nid] = cur
            pend, has, pend_kinds = Line(), False, set()
            continue
        if cur is None:
            cur = Node("prologue", "自动节点", "", no)
            nodes["prologue"] = cur
            order.append("prologue")
        if line.startswith("@"):
            up = line.upper()
            for kw, attr in (("@CLEAR", "clear"), ("@BGM", "bgm"), ("@AMB", "amb"),
                             ("@SFX", "sfx"), ("@BG", "bg"), ("@NEXT", "next"),
                             ("@CHOICE", "choice")):
                if up.startswith(kw):
                    arg = line[len(kw):].strip()
                    if attr == "next":
                        cur.next = arg
                    elif attr == "choice":
                        if "->" not in arg:
                            warn(no, "choice without ->")
                            break
                        t, tgt = arg.split("->", 1)
                        pend.choices.append((t.strip(), tgt.strip()))
                        has = True
                    elif attr == "clear":
                        pend.clear = True
                        has = True
                    else:
                        if attr in pend_kinds and attr != "clear":
                            warn(no, "@%s overwrites an earlier one before the same line"
                                 % attr.upper())
                        setattr(pend, attr, arg)
                        pend_kinds.add(attr)
                        has = True
                    break
            else:
                warn(no, "unknown command: %s" % line)
            continue
        d = Line()
        if has:
            d.clear, d.bg, d.bgm, d.amb, d.sfx = pend.clear, pend.bg, pend.bgm, pend.amb, pend.sfx
            d.choices = list(pend.choices)
        d.lineno = no
        idx = [i for i in (line.find(":"), line.find("：")) if i >= 0]
        if not idx:
            d.text = line
        else:
            i = min(idx)
            sp, d.text = line[:i].strip(), line[i + 1:].strip()
            if sp and sp != "旁白":
                a, b = sp.find("["), sp.rfind("]")
                if a >= 0 and b > a:
                    d.name = sp[:a].strip()
                    d.bracket = True
                    items = sp[a + 1:b].split(",")
                    d.sid = items[0].strip()
                    if len(items) > 1:
                        d.pos = items[1].strip()
                    if len(items) > 2:
                        d.expr = items[2].strip()
                else:
                    d.name = d.sid = sp
                if len(d.name) > 12:
                    warn(no, "long speaker name (a colon inside narration?): %s" % d.name)
            d.pos = d.pos or "Center"
            d.expr = d.expr or "normal"
        cur.lines.append(d)
        pend, has, pend_kinds = Line(), False, set()
    if has:
        warn(0, "commands at the end of the script are dropped")
    return nodes, order


def main(argv):
    show_map = "--map" in argv
    args = [a for a in argv if not a.startswith("--")]
    root = args[0] if args else os.path.join(os.path.dirname(__file__), "..", "..",
                                              "content", "resources")
    root = os.path.normpath(root)
    path = os.path.join(root, "Tovalen_AllRoutes.txt")
    problems = []

    def warn(no, msg):
        problems.append("line %d: %s" % (no, msg) if no else msg)

    with open(path, encoding="utf-8") as fh:
        nodes, order = parse(fh.read(), warn)

    # graph
    succ = {}
    for nid, n in nodes.items():
        s = []
        if n.next:
            s.append(n.next)
        for ln in n.lines:
            s += [t for _, t in ln.choices]
        succ[nid] = s
        for t in s:
            if t not in nodes:
                warn(n.lineno, "node %s leads to missing node %s" % (nid, t))
        if any(ln.choices for ln in n.lines) and not n.next:
            warn(n.lineno, "node %s has choices but no successor: a tap beside the buttons "
                 "ends the story" % nid)
    seen, todo = set(), [START]
    while todo:
        x = todo.pop()
        if x in seen or x not in nodes:
            continue
        seen.add(x)
        todo += succ[x]
    for nid in order:
        if nid not in seen:
            warn(nodes[nid].lineno, "node %s is not reachable from %s" % (nid, START))
    for ad in AD_NODES:
        if ad not in nodes:
            warn(0, "ad trigger node %s is missing" % ad)
    terminals = [n for n in order if not nodes[n].next and not any(l.choices for l in nodes[n].lines)]

    # routes: longest and shortest count of shown lines from start to an end
    def shown(n):
        return sum(1 for l in nodes[n].lines)

    memo = {}

    def span(n, stack=()):
        if n in memo:
            return memo[n]
        if n not in nodes or n in stack:
            return (0, 0)
        outs = succ[n]
        # a choice line replaces the node's successor as the way on
        choice_targets = [t for l in nodes[n].lines for _, t in l.choices]
        outs = choice_targets or outs
        if not outs:
            r = (shown(n), shown(n))
        else:
            rs = [span(t, stack + (n,)) for t in outs]
            r = (shown(n) + min(a for a, _ in rs), shown(n) + max(b for _, b in rs))
        memo[n] = r
        return r

    # resources
    def exists(rel, exts):
        return any(os.path.isfile(os.path.join(root, rel + e)) for e in exts)

    bgs, audio, portraits = {}, {}, {}
    dialogue = 0
    for nid in order:
        for l in nodes[nid].lines:
            if not l.choices:
                dialogue += 1
            if l.bg:
                bgs.setdefault(l.bg, []).append(nid)
            for kind, v in (("bgm", l.bgm), ("amb", l.amb), ("sfx", l.sfx)):
                if v and v.lower() != "stop":
                    audio.setdefault(v, set()).add(kind)
            if l.bracket and l.sid and l.sid not in PLAYER_IDS:
                portraits.setdefault(l.sid, set()).add(l.name or l.sid)
    for bg in bgs:
        if bg.startswith("CG_"):
            if bg not in CG_PATHS:
                warn(0, "unknown CG id %s" % bg)
            elif not exists(CG_PATHS[bg], (".jpg", ".png")):
                warn(0, "no picture for %s (%s)" % (bg, CG_PATHS[bg]))
        elif not exists(guess(bg).split(" ")[0], (".jpg", ".png")):
            warn(0, "no picture for background %s -> %s" % (bg, guess(bg)))
    for a in audio:
        if not exists("Audio/" + a, (".ogg", ".wav")):
            warn(0, "no clip Audio/%s" % a)
    real_portraits = {k: v for k, v in portraits.items() if exists("Portraits/" + k, (".png",))}

    lo, hi = span(START)
    print("nodes: %d, dialogue lines: %d, choice lines: %d"
          % (len(order), dialogue, sum(1 for n in order for l in nodes[n].lines if l.choices)))
    print("lines on one route: %d to %d; story ends at: %s" % (lo, hi, ", ".join(terminals)))
    if show_map:
        print("\n# nodes")
        for nid in order:
            n = nodes[nid]
            outs = [t for l in n.lines for _, t in l.choices]
            print("%-14s %-18s lines %3d  next %-14s choices %s"
                  % (nid, n.title, len(n.lines), n.next or "(end)", ", ".join(outs) or "-"))
        print("\n# backgrounds")
        for bg, ns in bgs.items():
            print("%-22s -> %-40s (%s)" % (bg, CG_PATHS.get(bg, guess(bg)), ", ".join(sorted(set(ns)))))
        print("\n# audio")
        for a, kinds in sorted(audio.items()):
            print("%-18s %s" % (a, "/".join(sorted(kinds))))
        print("\n# speakers with a portrait id")
        for k, v in sorted(portraits.items()):
            print("%-10s %-20s %s" % (k, "/".join(sorted(v)),
                                      "Portraits/" + k if k in real_portraits else "(no picture)"))
        stock = sorted(set(guess(b).split(" ")[0] for b in bgs if not b.startswith("CG_")))
        print("\n# stock backgrounds hit: %d" % len(stock))
        for s in stock:
            print("  " + s)
    if problems:
        print("\n%d problem(s):" % len(problems))
        for p in problems:
            print("  " + p)
        return 1
    print("no problems")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
