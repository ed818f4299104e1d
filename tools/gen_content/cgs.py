"""The twenty illustrations of the gallery, 1920x1080.

Each one is a single moment of the story: closer framing than the backgrounds,
with hands, objects and the cast (drawn by portraits.Figure, placed and scaled).
"""

import math
import random

import kit
import portraits
from kit import W, H, Cam
from mvg import Pic, shade, mix, lerp

SKIN = "#f6dcc8"


# --- helpers -----------------------------------------------------------------------

def hand(L, x, y, ang, s, skin=SKIN, sleeve=None, fingers=4, curl=0.0):
    """A stylised hand with its wrist at (x, y), pointing at ang degrees (0 = right)."""
    out = shade(skin, 0.62)
    L.raw("push graphic-context\ntranslate %.1f,%.1f\nrotate %.1f" % (x, y, ang))
    if sleeve:
        L.rrect(-s * 2.2, -s * 0.55, s * 0.15, s * 0.55, s * 0.2, sleeve, 1, shade(sleeve, 0.6), 3)
    L.rrect(0, -s * 0.4, s * 0.95, s * 0.42, s * 0.3, skin, 1, out, 3)
    for i in range(fingers):
        fy = -s * 0.33 + i * s * 0.22
        ln = s * (0.62 - abs(i - 1.5) * 0.08) * (1 - curl)
        L.rrect(s * 0.8, fy - s * 0.1, s * 0.8 + ln, fy + s * 0.1, s * 0.1, skin, 1, out, 2.5)
    L.raw("push graphic-context\ntranslate %.1f,%.1f\nrotate -35" % (s * 0.45, -s * 0.38))
    L.rrect(0, -s * 0.11, s * 0.55, s * 0.11, s * 0.11, skin, 1, out, 2.5)
    L.raw("pop graphic-context")
    L.raw("pop graphic-context")


def paper(L, x, y, w, h, ang, color="#fbf8f0", lines=8, title=None, title_size=30, line_color="#9a9aa6",
          stroke="#b8b2a4", ink="#2a2a34"):
    L.raw("push graphic-context\ntranslate %.1f,%.1f\nrotate %.1f" % (x, y, ang))
    L.rect(-w / 2 + 8, -h / 2 + 10, w / 2 + 8, h / 2 + 10, "#000000", 0.25)
    L.rect(-w / 2, -h / 2, w / 2, h / 2, color, 1, stroke, 2)
    ty = -h / 2 + 40
    if title:
        L.text(0, -h / 2 + 30 + title_size, title, title_size, ink, anchor="middle")
        ty = -h / 2 + 70 + title_size
    step = (h / 2 - 30 - ty) / max(1, lines)
    rnd = random.Random(int(w * 7 + h))
    for i in range(lines):
        yy = ty + i * step
        L.line(-w / 2 + 30, yy, -w / 2 + 30 + (w - 60) * rnd.uniform(0.55, 1.0), yy, line_color, 3, 0.8)
    L.raw("pop graphic-context")


def envelope(L, x, y, w, h, ang, color="#f4ead8"):
    L.raw("push graphic-context\ntranslate %.1f,%.1f\nrotate %.1f" % (x, y, ang))
    L.rect(-w / 2, -h / 2, w / 2, h / 2, color, 1, shade(color, 0.7), 2)
    L.polyline([(-w / 2, -h / 2), (0, h * 0.1), (w / 2, -h / 2)], shade(color, 0.7), 2)
    L.rect(w / 2 - 46, -h / 2 + 10, w / 2 - 10, -h / 2 + 52, "#c8503a", 0.85)
    L.raw("pop graphic-context")


def latte_top(L, cx, cy, r, art=True):
    """A cup seen from above: saucer, rim, coffee and a lamp drawn in the foam."""
    L.ellipse(cx + r * 0.1, cy + r * 0.14, r * 1.72, r * 1.3, "#000000", 0.25)
    L.ellipse(cx, cy, r * 1.7, r * 1.28, "#f4f0e8", 1, "#c8c0b0", 3)
    L.ellipse(cx, cy, r * 1.25, r * 0.95, "#e8e2d6")
    L.ellipse(cx, cy, r * 1.06, r * 0.8, "#ffffff", 1, "#d0c8b8", 3)
    L.ellipse(cx, cy, r * 0.92, r * 0.69, "#8a5a36")
    L.ellipse(cx, cy, r * 0.86, r * 0.64, "#a06a40")
    # handle
    L.rrect(cx + r * 1.02, cy - r * 0.12, cx + r * 1.45, cy + r * 0.12, r * 0.1, "#ffffff", 1, "#d0c8b8", 3)
    if art:
        # a lamp: shade, bulb and rays in milk foam
        f = "#f6ecdc"
        L.poly([(cx - r * 0.22, cy - r * 0.3), (cx + r * 0.22, cy - r * 0.3), (cx + r * 0.4, cy + r * 0.02),
                (cx - r * 0.4, cy + r * 0.02)], f)
        L.circle(cx, cy + r * 0.14, r * 0.12, f)
        L.line(cx, cy - r * 0.3, cx, cy - r * 0.52, f, r * 0.05)
        for a in (-50, -20, 20, 50):
            aa = math.radians(90 + a)
            L.line(cx + math.cos(aa) * r * 0.26, cy + math.sin(aa) * r * 0.3, cx + math.cos(aa) * r * 0.46,
                   cy + math.sin(aa) * r * 0.5, f, r * 0.04, 0.8)


def bokeh_backdrop(p, rnd, top, bottom, colors, n=60, rmin=30, rmax=110, alpha=0.5, blur=14):
    B = p.layer()
    B.vgrad(0, 0, W, H, [top, bottom])
    G = p.layer(blur=blur, compose="screen")
    kit.bokeh(G, rnd, n, (0, 0, W, H), colors, rmin, rmax, alpha)
    return B, G


def figure(p, name, x_feet, y_feet, height, **override):
    """Draws a cast member so that the feet stand at (x_feet, y_feet) and the figure is
    height pixels tall (a portrait figure is about 920 units tall)."""
    spec = dict(portraits.CAST[name])
    spec.update(override)
    f = portraits.Figure(spec)
    sc = height / 920.0
    tx = x_feet - portraits.CX * sc
    ty = y_feet - f.foot_y * sc
    f.draw(p, tx, ty, sc, shadow=override.get("_shadow", True))
    return f, sc, tx, ty


def firework(L, G, rnd, cx, cy, r, color, n=40, dots=True):
    for i in range(n):
        a = math.tau * i / n + rnd.uniform(-0.03, 0.03)
        rr = r * rnd.uniform(0.8, 1.05)
        x2, y2 = cx + math.cos(a) * rr, cy + math.sin(a) * rr + rr * 0.12
        L.line(cx + math.cos(a) * rr * 0.2, cy + math.sin(a) * rr * 0.2, x2, y2, color, 3, 0.85)
        if dots:
            L.circle(x2, y2, 5, shade(color, 1.4))
    G.circle(cx, cy, r * 0.9, color, 0.5)


def mountains(L, rnd, y, amp, color, step=60, seed_phase=0.0):
    pts = [(0, H)]
    x = -step
    while x <= W + step:
        yy = y - amp * (0.5 + 0.5 * math.sin(x / 310.0 + seed_phase)) - rnd.uniform(0, amp * 0.35)
        pts.append((x, yy))
        x += step
    pts.append((W, H))
    L.poly(pts, color)


def petals(L, rnd, n, box, colors, smin=8, smax=18, alpha=0.9):
    x0, y0, x1, y1 = box
    for _ in range(n):
        x, y = rnd.uniform(x0, x1), rnd.uniform(y0, y1)
        s = rnd.uniform(smin, smax)
        L.raw("push graphic-context\ntranslate %.1f,%.1f\nrotate %.1f" % (x, y, rnd.uniform(0, 360)))
        L.ellipse(0, 0, s, s * 0.6, rnd.choice(colors), alpha)
        L.raw("pop graphic-context")


def blossom(L, x, y, r, color="#ffc8d8", center="#e06a8a"):
    for i in range(5):
        a = math.tau * i / 5 - math.pi / 2
        L.circle(x + math.cos(a) * r * 0.55, y + math.sin(a) * r * 0.55, r * 0.5, color, 1, shade(color, 0.85), 1.5)
    L.circle(x, y, r * 0.25, center)


# --- 01 ------------------------------------------------------------------------------

def cg01_office_glasses():
    rnd = random.Random(1)
    p = Pic(W, H, "#0a0e18")
    B = p.layer()
    # window with the city at night, upper part
    B.vgrad(0, 0, W, 520, ["#070b18", "#142040"])
    kit.skyline(B, rnd, 0, W, 520, 80, 380, "#0c1426", ["#ffd890", "#e8f0ff", "#ffc070"], 0.3, 50, 140)
    G = p.layer(blur=16, compose="screen")
    kit.bokeh(G, rnd, 40, (0, 100, W, 520), ["#ffd890", "#ff7070", "#8ac8ff"], 6, 22, 0.7)
    B2 = p.layer()
    for x in (640, 1280):
        B2.rect(x - 6, 0, x + 6, 520, "#1a1e28")
    # the desk, seen from above at an angle
    B2.grad_poly([(0, 470), (W, 470), (W, H), (0, H)], (0, 470), (0, H), ["#23262e", "#3a3e48"])
    B2.line(0, 470, W, 470, "#4a4e5a", 4)
    # laptop glow on the left
    B2.poly([(60, 900), (560, 760), (640, 1080), (80, 1080)], "#1a1c22")
    B2.poly([(80, 760), (520, 640), (560, 760), (60, 900)], "#2a2e38")
    Lg = p.layer(blur=50, compose="screen")
    Lg.circle(300, 720, 260, "#4a7ac8", 0.5)
    F = p.layer()
    # the proposal: a bound document
    paper(F, 1000, 760, 760, 520, -7, "#f6f4ee", 7, "槐序里·智慧文创街区整体方案", 34)
    F.raw("push graphic-context\ntranslate 1000,760\nrotate -7")
    F.rect(-380, -260, -350, 260, "#c83a3a")
    F.text(0, -120, "第九版 · 内部评审稿", 24, "#6a6a76", anchor="middle")
    F.raw("pop graphic-context")
    # glasses resting on it
    F.raw("push graphic-context\ntranslate 1080,760\nrotate 12")
    for sx in (-95, 95):
        F.ellipse(sx, 0, 80, 52, "#ffffff", 0.18, "#1a1a20", 8)
        F.ellipse(sx - 20, -14, 30, 12, "#ffffff", 0.35)
    F.line(-20, -6, 20, -6, "#1a1a20", 8)
    F.line(-172, -12, -260, -80, "#1a1a20", 7)
    F.line(172, -12, 240, -110, "#1a1a20", 7)
    F.raw("pop graphic-context")
    # coffee cups
    latte_top(F, 1620, 600, 70, art=False)
    latte_top(F, 1760, 860, 60, art=False)
    kit.steam(F, 1620, 560, 60, "#ffffff", 0.25)
    Sh = p.layer(blur=60, compose="multiply", opacity=0.5)
    Sh.rect(0, 0, W, H, "#6a6a90")
    p.vignette(0.55)
    return p


# --- 02 ------------------------------------------------------------------------------

def cg02_volunteer_checklist():
    rnd = random.Random(2)
    p = Pic(W, H, "#f0e8d0")
    B = p.layer(blur=10)
    B.vgrad(0, 0, W, H, ["#e8f0e0", "#c8d8b8"])
    for x in (200, 760, 1320):
        B.rect(x, 80, x + 420, 520, "#cfe8f8")
        kit.tree_crown(B, rnd, x + 210, 420, 150, ["#8ac06a", "#6aa85a"], 16)
        B.rect(x - 10, 70, x + 430, 90, "#ffffff")
    B.rect(0, 600, W, H, "#b89a78")
    Sun = p.layer(blur=50, compose="screen", opacity=0.6)
    Sun.poly([(300, 0), (900, 0), (1500, H), (600, H)], "#fff4d0", 0.6)
    F = p.layer()
    # table top
    F.grad_poly([(0, 640), (W, 600), (W, H), (0, H)], (0, 600), (0, H), ["#d8c0a0", "#b89870"])
    # tea cup
    kit.cup(F, 1560, 820, 120, "#ffffff", "#c89a4a")
    kit.steam(F, 1560, 680, 70, "#ffffff", 0.35)
    # clipboard
    F.raw("push graphic-context\ntranslate 900,640\nrotate -4")
    F.rrect(-330, -470, 330, 470, 24, "#a87848", 1, "#6a4828", 4)
    F.rect(-290, -420, 290, 440, "#fdfcf6", 1, "#c8c0b0", 2)
    F.rrect(-110, -500, 110, -430, 14, "#9aa0a8", 1, "#5a6068", 3)
    F.text(0, -350, "槐序社区 志愿者排班", 40, "#2a3a5a", anchor="middle")
    items = ["量血压 · 周二上午", "教老人用手机 · 周三", "儿童故事会 · 周六", "活动室打扫 · 每天",
             "读报小组 · 周四", "中秋晚会排练 · 周日"]
    for i, t in enumerate(items):
        y = -260 + i * 105
        F.rect(-250, y - 30, -200, y + 20, "#ffffff", 1, "#3a3a44", 3)
        if i in (0, 1, 2, 4):
            F.polyline([(-244, y - 6), (-226, y + 14), (-190, y - 44)], "#d8433a", 7)
        F.text(-170, y + 12, t, 34, "#3a3a44")
        F.line(-170, y + 30, 250, y + 30, "#d8d4c8", 2)
    F.raw("pop graphic-context")
    # a pen and the hand holding the board
    F.raw("push graphic-context\ntranslate 1330,760\nrotate 130")
    F.rrect(-8, -150, 8, 150, 6, "#2a5aa8", 1, "#1a2a5a", 2)
    F.raw("pop graphic-context")
    hand(F, 470, 760, -4, 105, SKIN, "#c8603a", curl=0.55)
    p.vignette(0.3)
    return p


# --- 03 ------------------------------------------------------------------------------

def cg03_dusk_letters():
    rnd = random.Random(3)
    p = Pic(W, H, "#f0a060")
    S = p.layer()
    S.vgrad(0, 0, W, 560, ["#3a3a78", "#b0608a", "#f08a5a", "#ffc070"])
    G = p.layer(blur=40, compose="screen")
    G.circle(1300, 520, 90, "#fff0c0", 1.0)
    G.circle(1300, 520, 300, "#ff9a50", 0.5)
    B = p.layer()
    # far bank and the river
    kit.skyline(B, rnd, 0, W, 560, 20, 110, "#5a3a58", ["#ffd890"], 0.12, 40, 120)
    B.vgrad(0, 560, W, H, ["#e88a5a", "#7a4a6a", "#3a2a4a"])
    R = p.layer(blur=4, compose="screen")
    for i in range(40):
        y = 570 + i * 12
        w = 40 + i * 9
        R.rect(1300 - w * rnd.uniform(0.4, 1.0), y, 1300 + w * rnd.uniform(0.4, 1.0), y + 3, "#ffe0a0", 0.6)
    # the bridge railing running into the picture
    F = p.layer()
    F.poly([(0, 760), (W, 600), (W, 640), (0, 820)], "#3a2a30")
    for i in range(26):
        t = i / 25
        x = lerp(0, W, t)
        y0 = lerp(760, 600, t)
        F.rect(x - 8 + 0 * t, y0, x + 8, y0 + lerp(320, 120, t), "#2a1e24")
    F.poly([(0, 740), (W, 585), (W, 605), (0, 772)], "#5a4048")
    F.poly([(0, 1080), (W, 1080), (W, 860), (0, 980)], "#2a2026")
    # the letters on the railing
    for i, (dx, dy, a, c) in enumerate(((0, 0, -8, "#f4ead8"), (30, -18, 5, "#fff6e8"), (-20, -34, -14, "#e8f0f8"),
                                        (16, -52, 9, "#fde8e0"), (-8, -70, -3, "#f4ead8"))):
        envelope(F, 760 + dx, 640 + dy, 360, 230, a, c)
    # a child's drawing of a lamp on top
    F.raw("push graphic-context\ntranslate 820,560\nrotate 4")
    F.rect(-150, -100, 150, 100, "#ffffff", 1, "#c8c0b0", 2)
    F.poly([(-40, -40), (40, -40), (60, 10), (-60, 10)], "#f2c24a", 1, "#a07a20", 3)
    F.circle(0, 30, 18, "#ffe070", 1, "#a07a20", 3)
    F.text(0, 80, "我以后也要在书房写作业", 20, "#3a6ac8", anchor="middle")
    F.raw("pop graphic-context")
    # a string tied round the bundle
    F.raw("push graphic-context\ntranslate 760,610\nrotate -4")
    F.line(-190, 40, 190, 40, "#c83a3a", 6)
    F.ellipse(0, 40, 24, 14, None, 1, "#c83a3a", 5)
    F.raw("pop graphic-context")
    # old hand holding the bundle
    hand(F, 1120, 860, -150, 100, "#ecd0b4", "#7a5a3a")
    p.vignette(0.4)
    return p


# --- 04 ------------------------------------------------------------------------------

def cg04_rain_handkerchief():
    rnd = random.Random(4)
    p = Pic(W, H, "#0a0e1a")
    bokeh_backdrop(p, rnd, "#0a0e1e", "#1c2440", ["#ffcf80", "#ff8aa0", "#8ac8ff", "#ffe0a0"], 70, 30, 120,
                   0.45, 18)
    # umbrella canopy over the top of the frame
    U = p.layer()
    U.path("M -100 260 Q 960 -160 2020 260 L 2020 -20 L -100 -20 Z", "#2a4a7a", 1, "#0a1a3a", 4)
    for x in (300, 700, 1200, 1620):
        U.line(960, -120, x, 230, "#1a3a6a", 5)
    U.path("M -100 260 Q 120 300 300 230 Q 500 300 700 210 Q 950 290 1200 210 Q 1420 290 1620 230 "
           "Q 1820 300 2020 260", None, 1, "#0a1a3a", 6)
    Rn = p.layer(blur=1, compose="screen")
    kit.rain(Rn, rnd, 900, "#c8d8ff", 0.4, 8, 40, 120, 1.6, box=(0, 240, W, H))
    drops = p.layer()
    for x in range(40, W, 130):
        drops.ellipse(x + rnd.uniform(-20, 20), 262 + 40 * math.sin(x / 300), 6, 12, "#c8d8ff", 0.8)
    F = p.layer()
    # her hand holding out the handkerchief
    F.raw("push graphic-context\naffine 1.45,0,0,1.45,-520,-330")
    hand(F, 860, 720, -20, 120, SKIN, "#efe2c8", curl=0.4)
    F.path("M 960 620 C 1080 560 1260 600 1340 680 C 1300 760 1320 860 1260 920 C 1140 880 1020 900 960 860 "
           "C 1000 780 980 700 960 620 Z", "#a8cce8", 1, "#5a88b0", 4)
    F.path("M 1000 680 C 1100 650 1220 680 1290 720", None, 0.8, "#d0e6f6", 4)
    # embroidered lamp, a little crooked
    F.poly([(1130, 760), (1180, 760), (1196, 800), (1114, 800)], "#f2c24a", 1, "#a07a20", 3)
    F.circle(1156, 818, 12, "#ffe070", 1, "#a07a20", 2)
    F.line(1156, 760, 1150, 734, "#a07a20", 3)
    F.raw("pop graphic-context")
    Gl = p.layer(blur=30, compose="screen", opacity=0.5)
    Gl.circle(1150, 760, 260, "#ffd890", 0.4)
    p.vignette(0.5)
    return p


# --- 05 ------------------------------------------------------------------------------

def _yukata_outfit(color, obi, pattern):
    def outfit(f, L):
        k = f.k
        for sgn in (-1, 1):
            f.arm(L, sgn, color, f.s["skin"], "front", cuff=shade(color, 0.8))
        d = f.torso(L, color, hem_y=f.Y(900))
        # crossed collar
        L.path(portraits.P("M", portraits.CX - 40 * k, f.shoulder_y - 6 * k, "L", portraits.CX + 30 * k,
                           f.waist_y - 40 * k, "L", portraits.CX + 20 * k, f.Y(900), "L", portraits.CX + 60 * k,
                           f.Y(900), "L", portraits.CX + 64 * k, f.waist_y - 20 * k, "L", portraits.CX + 40 * k,
                           f.shoulder_y - 6 * k, "Z"), shade(color, 0.88), 1, shade(color, 0.6), 2.5)
        L.rect(portraits.CX - f.ww - 10 * k, f.waist_y - 50 * k, portraits.CX + f.ww + 10 * k, f.waist_y + 20 * k,
               obi, 1, shade(obi, 0.6), 3)
        rnd = random.Random(int(k * 1000) + len(color))
        for _ in range(26):
            x = portraits.CX + rnd.uniform(-f.hw, f.hw)
            y = rnd.uniform(f.waist_y + 40 * k, f.Y(880))
            L.circle(x, y, 8 * k, pattern, 0.9)
    return outfit


def cg05_fireworks_yukata():
    rnd = random.Random(5)
    p = Pic(W, H, "#06081a")
    S = p.layer()
    S.vgrad(0, 0, W, H, ["#04061a", "#0e1434", "#1c1c3a"])
    Fw = p.layer(compose="screen")
    G = p.layer(blur=40, compose="screen")
    for cx, cy, r, c in ((520, 260, 230, "#ff6a8a"), (1180, 200, 280, "#ffd24f"), (1650, 340, 180, "#6ad8ff"),
                         (860, 420, 150, "#c88aff"), (1420, 520, 120, "#ff9a4a")):
        firework(Fw, G, rnd, cx, cy, r, c, 48)
    Sp = p.layer(blur=1, compose="screen")
    for _ in range(300):
        Sp.circle(rnd.uniform(0, W), rnd.uniform(0, 620), rnd.uniform(1, 3), "#fff0d0", rnd.uniform(0.3, 0.9))
    B = p.layer()
    kit.skyline(B, rnd, 0, W, 700, 30, 140, "#0a0a18", ["#ffd890"], 0.15, 40, 120)
    B.vgrad(0, 700, W, 880, ["#1a1a3a", "#0a0a1a"])
    R = p.layer(blur=14, compose="screen", opacity=0.7)
    for cx, c in ((520, "#ff6a8a"), (1180, "#ffd24f"), (1650, "#6ad8ff")):
        R.rect(cx - 120, 710, cx + 120, 880, c, 0.35)
    # embankment and crowd silhouettes
    B2 = p.layer()
    B2.rect(0, 860, W, H, "#08080e")
    for i in range(40):
        x = rnd.uniform(0, W)
        kit.pedestrian(B2, x, 1000 + rnd.uniform(-10, 30), rnd.uniform(180, 240), "#0c0c14")
    # the friends in yukata, seen from behind and a little aside
    figure(p, "zhixia", 820, 1160, 700, outfit=_yukata_outfit("#2a4a8a", "#f2c24a", "#ffffff"), _shadow=False)
    figure(p, "wenhe", 1160, 1170, 650, outfit=_yukata_outfit("#e86a5a", "#2a3a6a", "#fff0a0"), _shadow=False)
    figure(p, "qinglan", 460, 1180, 720, outfit=_yukata_outfit("#4a3a6a", "#d8c8f0", "#c8b0ff"), skirt=None,
           _shadow=False)
    Rim = p.layer(blur=30, compose="screen", opacity=0.35)
    Rim.rect(0, 500, W, H, "#ff9a8a", 0.3)
    p.vignette(0.4)
    return p


# --- 06 ------------------------------------------------------------------------------

def cg06_cherry_hands():
    rnd = random.Random(6)
    p = Pic(W, H, "#e8f0f8")
    S = p.layer()
    S.vgrad(0, 0, W, H, ["#a8d0f0", "#e8f2fa", "#fbe8ee"])
    Far = p.layer(blur=12)
    for _ in range(40):
        blossom(Far, rnd.uniform(0, W), rnd.uniform(0, 500), rnd.uniform(30, 60), "#ffd8e4", "#f0a0b8")
    Br = p.layer()
    # branches from the top corners
    Br.path("M -40 120 C 300 160 520 260 820 250 C 1000 245 1100 200 1240 150", None, 1, "#5a3a30", 26)
    Br.path("M 500 210 C 560 120 640 80 760 60", None, 1, "#5a3a30", 14)
    Br.path("M 1960 60 C 1700 140 1520 240 1400 360", None, 1, "#5a3a30", 22)
    for _ in range(70):
        t = rnd.random()
        if rnd.random() < 0.6:
            x = lerp(-40, 1240, t)
            y = 120 + math.sin(t * 3.1) * 130 + rnd.uniform(-40, 40)
        else:
            x = lerp(1960, 1400, t)
            y = lerp(60, 360, t) + rnd.uniform(-40, 40)
        blossom(Br, x, y, rnd.uniform(18, 30), rnd.choice(["#ffc8d8", "#ffd8e4", "#ffb8cc"]))
    Pt = p.layer()
    petals(Pt, rnd, 90, (0, 0, W, H), ["#ffc0d4", "#ffd8e4", "#ffe8f0"], 8, 18, 0.9)
    F = p.layer()
    # two hands: hers with a petal on the fingertip, and another reaching close
    hand(F, 640, 900, -42, 190, SKIN, "#efe2c8", fingers=4, curl=0.1)
    hand(F, 1330, 930, -140, 180, "#eed2bc", "#6a7a8a", fingers=4, curl=0.25)
    F.raw("push graphic-context\ntranslate 792,676\nrotate 20")
    F.ellipse(0, 0, 30, 18, "#ffb0c8", 1, "#e07a9a", 2)
    F.raw("pop graphic-context")
    Gl = p.layer(blur=40, compose="screen", opacity=0.6)
    Gl.circle(792, 676, 180, "#fff0f4", 0.7)
    p.vignette(0.2)
    return p


# --- 07 ------------------------------------------------------------------------------

def cg07_cafe_gathering():
    rnd = random.Random(7)
    p = Pic(W, H, "#2a1a10")
    B = p.layer()
    B.vgrad(0, 0, W, H, ["#3a2416", "#5a3a24", "#2a1a10"])
    # window with the night street behind them
    B.rect(260, 80, 1660, 520, "#1a2440")
    kit.skyline(B, rnd, 260, 1660, 520, 60, 260, "#101628", ["#ffcf7a", "#ffe0a0"], 0.3, 40, 100)
    for x in (260, 727, 1194, 1660):
        B.rect(x - 10, 70, x + 10, 530, "#3a2616")
    B.rect(250, 60, 1670, 80, "#3a2616")
    B.rect(250, 520, 1670, 545, "#5a3a22")
    G = p.layer(blur=30, compose="screen")
    kit.bokeh(G, rnd, 30, (260, 300, 1660, 520), ["#ffcf80", "#ff9a5a"], 10, 24, 0.8)
    for x in (480, 960, 1440):
        kit.pendant_lamp(B, None, x, 0, 60, 90, "#2d4a3e")
        G.circle(x, 120, 110, "#ffd68a", 0.55)
    # the six of them behind the long table (the player's seat is the empty chair at the front)
    figure(p, "chengbo", 960, 1480, 1350, _shadow=False)
    figure(p, "xingye", 1290, 1640, 1500, mouth="smile", behind=None, _shadow=False)
    figure(p, "qinglan", 630, 1620, 1450, mouth="smile", _shadow=False)
    figure(p, "wenhe", 1620, 1580, 1350, _shadow=False)
    figure(p, "zhixia", 290, 1600, 1420, _shadow=False)
    T = p.layer()
    T.grad_poly([(-20, 690), (1940, 690), (1940, H), (-20, H)], (0, 690), (0, H), ["#a06a40", "#6a4428"])
    T.rect(-20, 680, 1940, 700, "#c08a5a")
    for x, y in ((420, 800), (760, 780), (1160, 790), (1500, 810)):
        latte_top(T, x, y, 48, art=(x == 760))
    # scones and bread on plates
    for x, y in ((600, 900), (1330, 920)):
        T.ellipse(x, y, 150, 50, "#f4f0e8", 1, "#c8c0b0", 3)
        for k in range(4):
            T.ellipse(x - 70 + k * 45, y - 10, 34, 22, rnd.choice(["#d49a50", "#c4843c"]), 1, "#8a5a2a", 2)
    T.ellipse(960, 960, 200, 60, "#f4f0e8", 1, "#c8c0b0", 3)
    for k in range(6):
        T.circle(860 + k * 40, 950, 20, "#f2c24a", 1, "#a07a20", 2)
    Warm = p.layer(blur=80, compose="soft_light", opacity=0.5)
    Warm.circle(960, 600, 700, "#ffb060", 0.6)
    p.vignette(0.5)
    return p


# --- 08 ------------------------------------------------------------------------------

def _bride_outfit(f, L):
    k = f.k
    white = "#fbfbff"
    f.arm(L, -1, white, f.s["skin"], "front", cuff="#e8e8f4")
    f.arm(L, 1, white, f.s["skin"], "front", cuff="#e8e8f4")
    f.torso(L, white, hem_y=f.waist_y + 20 * k)
    # bouquet held at the waist
    for i in range(7):
        a = math.tau * i / 7
        L.circle(portraits.CX + math.cos(a) * 26 * k, f.waist_y - 30 * k + math.sin(a) * 20 * k, 20 * k,
                 ["#ff8aa8", "#ffd0dc", "#ffb0c0", "#ff6a8a"][i % 4], 1, "#c04a6a", 2)
    L.circle(portraits.CX, f.waist_y - 30 * k, 16 * k, "#ffe070")


def _veil(f, L):
    cx, cy = f.head_c
    rx, ry = f.head_r
    L.path(portraits.P("M", cx - rx * 0.9, cy - ry * 0.9, "C", cx - rx * 1.8, cy + ry * 0.5, cx - rx * 1.8,
                       cy + ry * 3.2, cx - rx * 1.4, cy + ry * 4.0, "L", cx + rx * 1.4, cy + ry * 4.0,
                       "C", cx + rx * 1.8, cy + ry * 3.2, cx + rx * 1.8, cy + ry * 0.5, cx + rx * 0.9, cy - ry * 0.9,
                       "Z"), "#ffffff", 0.45, "#d8d8e8", 2)
    for i in range(5):
        L.circle(cx - rx * 0.6 + i * rx * 0.3, cy - ry * 0.92, 8 * f.k, "#ffd0dc", 1, "#c04a6a", 1.5)


def cg08_brides_group():
    rnd = random.Random(8)
    p = Pic(W, H, "#f4ece0")
    B = p.layer()
    B.vgrad(0, 0, W, H, ["#f4ece4", "#e8dccc"])
    # the hall of the community centre dressed for a wedding: arch of flowers and garlands
    B.rect(0, 760, W, H, "#c8a882")
    B.path("M 360 900 L 360 300 Q 960 -40 1560 300 L 1560 900 L 1480 900 L 1480 330 Q 960 40 440 330 L 440 900 Z",
           "#ffffff", 1, "#e0d0c0", 3)
    Fl = p.layer()
    for i in range(70):
        t = i / 69
        a = math.pi * (1 - t)
        x = 960 + math.cos(a) * 560
        y = 330 - math.sin(a) * 300 * 0.95
        if t < 0.05 or t > 0.95:
            y = 330
        blossom(Fl, x + rnd.uniform(-20, 20), y + rnd.uniform(-20, 20), rnd.uniform(20, 34),
                rnd.choice(["#ffc8d8", "#ffffff", "#ffb0c0", "#ffe0e8"]), "#f2c24a")
    for sgn in (-1, 1):
        for j in range(8):
            blossom(Fl, 960 + sgn * 520 + rnd.uniform(-30, 30), 360 + j * 70, rnd.uniform(18, 28),
                    rnd.choice(["#ffc8d8", "#ffffff"]), "#f2c24a")
    # garlands across the top
    for i in range(3):
        Fl.path("M 0 %d Q 480 %d 960 %d Q 1440 %d 1920 %d" % (60 + i * 30, 180 + i * 30, 60 + i * 30,
                                                             180 + i * 30, 60 + i * 30), None, 1,
                ["#ff8aa8", "#8ac8e8", "#f2c24a"][i], 6)
    # five brides with silver hair, bouquets, veils
    grey = {"hair": "#d8d8dc", "brows": "#b0b0b4", "wrinkles": True, "skirt": "#fbfbff", "skirt_hem": 930,
            "skirt_flare": 1.55, "pants": None, "shoes": "#e8e8f0", "outfit": _bride_outfit, "extra": _veil,
            "blush": True, "mouth": "smile", "hair_style": "bob", "flour": False}
    for x, h, extra in ((420, 640, {}), (740, 680, {}), (1080, 700, {"old": True}), (1410, 660, {}),
                        (1700, 620, {"old": True})):
        spec = dict(grey)
        spec.update(extra)
        figure(p, "wenhe", x, 1030, h, **spec)
    Cf = p.layer()
    for _ in range(160):
        x, y = rnd.uniform(0, W), rnd.uniform(0, 900)
        Cf.rect(x, y, x + rnd.uniform(6, 14), y + rnd.uniform(4, 8),
                rnd.choice(["#ff8aa8", "#8ac8e8", "#f2c24a", "#ffffff", "#a8e0a0"]), 0.9)
    Gl = p.layer(blur=60, compose="screen", opacity=0.4)
    Gl.circle(960, 400, 500, "#fff4e0", 0.6)
    p.vignette(0.3)
    return p


# --- 09 ------------------------------------------------------------------------------

def cg09_cafe_coffee():
    rnd = random.Random(9)
    p = Pic(W, H, "#2a1a10")
    B = p.layer()
    B.vgrad(0, 0, W, 520, ["#1a2440", "#3a4a6a"])
    G = p.layer(blur=24, compose="screen")
    kit.bokeh(G, rnd, 60, (0, 0, W, 520), ["#ffcf80", "#ff9a5a", "#fff0b0"], 20, 70, 0.6)
    Rn = p.layer(blur=1.5, compose="screen", opacity=0.6)
    for _ in range(120):
        x, y = rnd.uniform(0, W), rnd.uniform(0, 500)
        Rn.line(x, y, x - 2, y + rnd.uniform(10, 30), "#c8d8ff", 2, 0.5)
    for _ in range(60):
        Rn.circle(rnd.uniform(0, W), rnd.uniform(0, 500), rnd.uniform(3, 8), "#e0ecff", 0.5)
    F = p.layer()
    F.rect(0, 500, W, 540, "#3a2616")
    F.grad_poly([(0, 540), (W, 540), (W, H), (0, H)], (0, 540), (0, H), ["#8a5a36", "#5a3820"])
    for y in (620, 720, 840, 980):
        F.line(0, y, W, y + 10, "#4a2e1a", 3, 0.5)
    latte_top(F, 960, 800, 230, art=True)
    kit.steam(F, 940, 600, 150, "#ffffff", 0.25)
    hand(F, 420, 840, -8, 170, SKIN, "#f0f0f0", curl=0.3)
    hand(F, 1500, 840, 188, 170, SKIN, "#f0f0f0", curl=0.3)
    # a sugar packet and a spoon
    F.raw("push graphic-context\ntranslate 1500,620\nrotate 20")
    F.rrect(-70, -26, 70, 26, 6, "#f4ead8", 1, "#c8b898", 2)
    F.text(0, 10, "岸灯", 26, "#8a5a36", anchor="middle")
    F.raw("pop graphic-context")
    Warm = p.layer(blur=60, compose="soft_light", opacity=0.5)
    Warm.circle(960, 800, 500, "#ffb060", 0.6)
    p.vignette(0.5)
    return p


# --- 10 ------------------------------------------------------------------------------

def cg10_sketchbook():
    rnd = random.Random(10)
    p = Pic(W, H, "#3a2a1e")
    B = p.layer(blur=14)
    B.vgrad(0, 0, W, H, ["#6a4a30", "#3a2618"])
    kit.bokeh(B, rnd, 30, (0, 0, W, 400), ["#ffd68a", "#ffb060"], 30, 80, 0.5)
    # zhixia peeking over the top of the sketchbook she holds up
    figure(p, "zhixia", 960, 2300, 2400, _shadow=False)
    F = p.layer()
    F.raw("push graphic-context\ntranslate 960,760\nrotate -3")
    F.rect(-700, -360, 700, 420, "#000000", 0.3)
    F.rect(-690, -380, 0, 400, "#fbf8ee", 1, "#c8c0a8", 3)
    F.rect(0, -380, 690, 400, "#fdfaf2", 1, "#c8c0a8", 3)
    F.line(0, -380, 0, 400, "#a8a090", 4)
    for i in range(14):
        F.circle(0, -360 + i * 55, 8, "#8a8a90")
    # pencil drawing of the street, left page: the shops and plane trees
    ink = "#4a4a52"
    F.polyline([(-640, 260), (-40, 260)], ink, 3)
    for x0, w, h in ((-640, 170, 300), (-460, 150, 260), (-300, 140, 320), (-150, 110, 240)):
        F.rect(x0, 260 - h, x0 + w, 260, None, 1, ink, 3)
        F.rect(x0 + 20, 160, x0 + w - 20, 250, None, 1, ink, 2)
        F.line(x0 - 6, 150, x0 + w + 6, 130, ink, 3)
        for r in range(2):
            F.rect(x0 + 24, 260 - h + 30 + r * 60, x0 + 60, 260 - h + 70 + r * 60, None, 1, ink, 2)
    for x in (-560, -230):
        F.circle(x, 0, 70, None, 1, ink, 2)
        F.circle(x + 50, -30, 50, None, 1, ink, 2)
        F.line(x, 60, x, 260, ink, 4)
    # right page: building 17, books on the ground floor, someone singing upstairs
    F.rect(150, -260, 560, 260, None, 1, ink, 4)
    F.poly([(130, -260), (355, -340), (580, -260)], None, 1, ink, 4)
    F.line(150, 0, 560, 0, ink, 3)
    for x in (190, 380):
        F.rect(x, 40, x + 140, 200, None, 1, ink, 3)
        for j in range(4):
            F.line(x + 10, 70 + j * 35, x + 130, 70 + j * 35, ink, 2)
            for b in range(6):
                F.line(x + 16 + b * 20, 70 + j * 35, x + 16 + b * 20, 46 + j * 35, ink, 2)
        F.rect(x, -220, x + 140, -60, None, 1, ink, 3)
    F.circle(450, -150, 16, None, 1, ink, 3)
    F.line(450, -134, 450, -90, ink, 3)
    for j in range(3):
        F.arc(500, -160, 20 + j * 14, 20 + j * 14, -40, 40, ink, 2)
    F.text(355, 330, "十七号楼", 40, ink, anchor="middle")
    F.raw("pop graphic-context")
    # her fingers on the edges of the book
    for x, a in ((250, -80), (1670, -100)):
        hand(F, x, 560, a, 90, SKIN, None, curl=0.5)
    p.vignette(0.45)
    return p


# --- 11 ------------------------------------------------------------------------------

def cg11_office_offer_doc():
    rnd = random.Random(11)
    p = Pic(W, H, "#0e1420")
    B = p.layer(blur=12)
    B.vgrad(0, 0, W, H, ["#0e1628", "#1a2438"])
    kit.skyline(B, rnd, 0, W, 620, 100, 420, "#121a2e", ["#ffd890", "#e8f0ff"], 0.35, 50, 140)
    G = p.layer(blur=20, compose="screen")
    kit.bokeh(G, rnd, 40, (0, 100, W, 620), ["#ffd890", "#8ac8ff"], 10, 30, 0.6)
    G.rect(560, 0, 600, 300, "#dfe8ff", 0.4)
    G.rect(1320, 0, 1360, 300, "#dfe8ff", 0.4)
    F = p.layer()
    F.grad_poly([(0, 640), (W, 640), (W, H), (0, H)], (0, 640), (0, H), ["#c8ccd4", "#8a909a"])
    F.line(0, 640, W, 640, "#e8ecf0", 4)
    # the proposal held out with both hands
    F.raw("push graphic-context\ntranslate 960,640\nrotate -2")
    F.rect(-420, -300, 440, 330, "#000000", 0.3)
    F.rect(-430, -320, 430, 310, "#fbf8f0", 1, "#c8c0b0", 3)
    F.text(0, -230, "槐序客厅", 72, "#2a3a5a", anchor="middle")
    F.text(0, -170, "一份来自街坊的更新方案", 34, "#5a6070", anchor="middle")
    # the cover drawing of building 17
    ink = "#6a6a74"
    F.rect(-150, -120, 150, 200, None, 1, ink, 4)
    F.poly([(-170, -120), (0, -180), (170, -120)], None, 1, ink, 4)
    F.line(-150, 40, 150, 40, ink, 3)
    for x in (-120, 20):
        F.rect(x, 70, x + 100, 180, "#f2e0b0", 1, ink, 3)
        F.rect(x, -90, x + 100, 20, "#f2e0b0", 1, ink, 3)
    F.text(0, 270, "岸灯咖啡馆 · 禾风烘焙 · 拾页书店 · 槐序社区", 26, "#8a8a96", anchor="middle")
    F.raw("pop graphic-context")
    hand(F, 470, 820, -8, 150, SKIN, "#6a7484", curl=0.2)
    hand(F, 1450, 820, 188, 150, SKIN, "#6a7484", curl=0.2)
    Gl = p.layer(blur=60, compose="screen", opacity=0.4)
    Gl.circle(960, 600, 400, "#fff4dc", 0.5)
    p.vignette(0.5)
    return p


# --- 12 ------------------------------------------------------------------------------

def cg12_rain_lookback():
    rnd = random.Random(12)
    p = Pic(W, H, "#0a0e1a")
    B = p.layer()
    B.vgrad(0, 0, W, H, ["#070a16", "#141c34", "#1a1e2e"])
    Bk = p.layer(blur=20, compose="screen")
    kit.bokeh(Bk, rnd, 50, (0, 100, W, 800), ["#ffcf80", "#ff8aa0", "#8ac8ff"], 20, 70, 0.45)
    # the riverside path and the railing
    F0 = p.layer()
    F0.grad_poly([(0, 820), (W, 780), (W, H), (0, H)], (0, 780), (0, H), ["#1a1e2a", "#0e1018"])
    for i in range(30):
        x = i * 68
        F0.rect(x, 700 - i * 1.4, x + 8, 820 - i * 1.3, "#0a0c14")
    F0.line(0, 700, W, 660, "#20242e", 10)
    # street lamp behind her
    kit.street_lamp(F0, None, 1380, 800, 700, "#0e1018", "#ffd890", arm=-1)
    Gl = p.layer(blur=40, compose="screen")
    Gl.circle(1318, 104, 120, "#ffcf80", 0.9)
    Gl.poly([(1290, 110), (1346, 110), (1560, 820), (1080, 820)], "#ffcf80", 0.25)
    # zhixia a few steps ahead, turning back under the umbrella
    f, sc, tx, ty = figure(p, "zhixia", 1180, 1060, 900, mouth="line")
    U = p.layer()
    hx, hy = tx + (portraits.CX + 40) * sc, ty + 470 * sc
    top = ty + 60 * sc
    U.line(hx, hy, hx - 60, top - 40, "#1a1a1a", 7)
    kit.umbrella(U, hx - 60, top - 40, 340, "#c8e0f0", "#1a1a1a")
    Rf = p.layer(blur=12, compose="screen", opacity=0.6)
    Rf.rect(1180, 860, 1460, H, "#ffcf80", 0.25)
    Rn = p.layer(blur=0.8, compose="screen")
    kit.rain(Rn, rnd, 1300, "#c8d8ff", 0.45, 8, 40, 120, 1.6)
    Rn2 = p.layer(blur=3, compose="screen")
    kit.rain(Rn2, rnd, 200, "#e0e8ff", 0.35, 8, 140, 260, 3.0)
    p.vignette(0.5)
    return p


# --- 13 ------------------------------------------------------------------------------

def cg13_blonde_office():
    rnd = random.Random(13)
    cam = Cam(f=1100, cy=430, eye=1.25)
    p = Pic(W, H, "#0e1420")
    B = p.layer()
    # the far wall is glass: the city at night behind her
    B.vgrad(0, 0, W, H, ["#070b18", "#142040"])
    kit.skyline(B, rnd, 0, W, 700, 120, 560, "#0c1426", ["#ffd890", "#e8f0ff", "#ffc070"], 0.35, 50, 140)
    G = p.layer(blur=14, compose="screen")
    kit.bokeh(G, rnd, 50, (0, 120, W, 700), ["#ffd890", "#ff7070", "#8ac8ff"], 5, 18, 0.7)
    M = p.layer()
    for x in (300, 960, 1620):
        M.rect(x - 8, 0, x + 8, H, "#1a1e28")
    M.rect(0, 0, W, 40, "#1a1e28")
    # cold light from the ceiling strip
    Cl = p.layer(blur=30, compose="screen", opacity=0.6)
    Cl.rect(600, 0, 1320, 30, "#dfe8ff", 0.8)
    # yuan at the end of the table
    figure(p, "yuan", 960, 1320, 1100, mouth="smile", _shadow=False)
    T = p.layer()
    T.grad_poly([(0, 700), (W, 700), (W, H), (0, H)], (0, 700), (0, H), ["#c8ccd4", "#6a7080"])
    T.line(0, 700, W, 700, "#eef2f6", 5)
    # two cups, papers, a laptop
    for x, y in ((700, 780), (1260, 800)):
        kit.cup(T, x, y, 70, "#ffffff", "#2a1a10")
    kit.steam(T, 700, 700, 50, "#ffffff", 0.25)
    T.poly([(1500, 900), (1880, 860), (1900, 1000), (1520, 1050)], "#8a9098")
    T.poly([(1520, 900), (1860, 866), (1830, 700), (1540, 730)], "#1e2430")
    T.poly([(1540, 890), (1840, 860), (1815, 715), (1555, 742)], "#2a4a7a")
    paper(T, 420, 900, 420, 260, 8, "#fbf8f0", 5, None)
    Rf = p.layer(blur=20, compose="screen", opacity=0.35)
    Rf.rect(700, 710, 1220, 900, "#ffffff", 0.4)
    p.vignette(0.55)
    return p


# --- 14 ------------------------------------------------------------------------------

def cg14_bakery_bread():
    rnd = random.Random(14)
    p = Pic(W, H, "#3a1e0e")
    B = p.layer()
    B.vgrad(0, 0, W, H, ["#5a3018", "#2a1408"])
    # the open oven glowing behind the tray
    B.rrect(260, -40, 1660, 520, 30, "#4a4a50", 1, "#2a2a2e", 6)
    B.rect(330, 30, 1590, 470, "#2a1a10")
    Ov = p.layer(blur=40, compose="screen")
    Ov.rect(330, 30, 1590, 470, "#ff7a20", 0.8)
    Ov.circle(960, 250, 400, "#ffb040", 0.6)
    for y in (140, 300, 440):
        B.line(330, y, 1590, y, "#6a6a70", 6)
    F = p.layer()
    # the tray coming out, in perspective
    F.poly([(100, 600), (1820, 600), (1940, 1080), (-20, 1080)], "#3a3a40", 1, "#1a1a1e", 6)
    F.poly([(130, 620), (1790, 620), (1900, 1060), (20, 1060)], "#6a6a72")
    rows = [(690, 0.62), (810, 0.8), (960, 1.0)]
    for y, s in rows:
        n = int(5.2 / s)
        for i in range(n):
            x = lerp(260 + (1 - s) * 220, 1660 - (1 - s) * 220, i / (n - 1))
            kind = ["croissant", "loaf", "round", "bun"][(i + int(y)) % 4]
            crust = rnd.choice(["#d8902e", "#c87a22", "#e0a040"])
            sz = 170 * s
            if kind == "croissant":
                for k in range(5):
                    t = (k - 2) / 2
                    F.ellipse(x + t * sz * 0.5, y - abs(t) * sz * 0.1, sz * (0.34 - abs(t) * 0.09), sz * 0.24,
                              shade(crust, 0.85 + 0.12 * (k % 2)), 1, shade(crust, 0.6), 2)
            elif kind == "loaf":
                F.rrect(x - sz * 0.7, y - sz * 0.35, x + sz * 0.7, y + sz * 0.2, sz * 0.25, crust, 1,
                        shade(crust, 0.6), 2)
                for k in range(3):
                    F.line(x - sz * 0.4 + k * sz * 0.4, y - sz * 0.25, x - sz * 0.25 + k * sz * 0.4, y + sz * 0.05,
                           shade(crust, 1.45), sz * 0.06)
            elif kind == "round":
                F.ellipse(x, y - sz * 0.05, sz * 0.5, sz * 0.36, crust, 1, shade(crust, 0.6), 2)
                F.line(x - sz * 0.3, y - sz * 0.1, x + sz * 0.3, y - sz * 0.1, shade(crust, 1.45), sz * 0.05)
            else:
                F.ellipse(x, y, sz * 0.38, sz * 0.26, crust, 1, shade(crust, 0.6), 2)
                F.ellipse(x - sz * 0.08, y - sz * 0.1, sz * 0.14, sz * 0.05, "#fff0d0", 0.8)
    # oven mitts holding the tray
    for x, a in ((60, -10), (1860, 190)):
        F.raw("push graphic-context\ntranslate %d,840\nrotate %d" % (x, a))
        F.rrect(-120, -90, 130, 90, 60, "#d8433a", 1, "#8a2420", 4)
        F.ellipse(110, -70, 50, 40, "#d8433a", 1, "#8a2420", 4)
        for k in range(4):
            F.circle(-60 + k * 50, 0, 10, "#ffffff", 0.9)
        F.raw("pop graphic-context")
    St = p.layer(blur=10, compose="screen", opacity=0.7)
    for x in range(300, 1700, 180):
        kit.steam(St, x + rnd.uniform(-30, 30), 620, 110, "#ffffff", 0.35)
    Warm = p.layer(blur=60, compose="soft_light", opacity=0.6)
    Warm.circle(960, 600, 700, "#ffa040", 0.7)
    p.vignette(0.45)
    return p


# --- 15 ------------------------------------------------------------------------------

def cg15_window_tea():
    rnd = random.Random(15)
    p = Pic(W, H, "#f4e4c4")
    B = p.layer()
    # a large window full of afternoon light, the street and a plane tree outside
    B.vgrad(0, 0, W, H, ["#f6e8c8", "#e0c8a0"])
    B.vgrad(180, 60, 1740, 640, ["#cfe6f4", "#fff4dc"])
    kit.tree_crown(B, rnd, 1400, 260, 260, ["#e0ac4a", "#c8922e", "#f0c060"], 30, 0.9)
    B.rect(1380, 300, 1420, 640, "#6a4a30")
    B.rect(180, 520, 1740, 640, "#d8c0a8", 0.6)
    for x in (180, 700, 1220, 1740):
        B.rect(x - 14, 50, x + 14, 650, "#7a5030")
    B.rect(166, 40, 1754, 70, "#7a5030")
    B.rect(120, 640, 1800, 690, "#8a5a36")
    # succulents on the sill
    for i in range(7):
        kit.plant(B, rnd, 260 + i * 230, 644, 36, rnd.choice(["#c8875a", "#e8e0d0", "#7fa0b0"]),
                  rnd.choice(["#6f9a5a", "#8fb070", "#5f8a6a"]))
    Sun = p.layer(blur=40, compose="screen", opacity=0.6)
    Sun.poly([(200, 60), (1000, 60), (1500, H), (300, H)], "#fff2c8", 0.5)
    F = p.layer()
    F.grad_poly([(0, 760), (W, 760), (W, H), (0, H)], (0, 760), (0, H), ["#a87850", "#7a5030"])
    # a folded blanket over the arm of the sleeper, notebook and pen, the cooled latte
    # folded arms on the table, the head resting on them, a blanket over the shoulders
    F.rrect(180, 820, 760, 930, 55, "#e8e0d4", 1, "#a89c8c", 4)
    F.rrect(300, 860, 860, 970, 55, "#efe8dc", 1, "#a89c8c", 4)
    F.ellipse(860, 915, 52, 44, SKIN, 1, shade(SKIN, 0.6), 3)
    F.ellipse(520, 800, 190, 150, "#3a2a24", 1, "#1a1210", 4)
    for k in range(7):
        F.path("M %d 700 Q %d 800 %d 900" % (400 + k * 40, 380 + k * 44, 420 + k * 36), None, 0.6, "#5a4234", 4)
    F.path("M 60 1080 C 80 930 260 880 420 900 C 560 880 700 910 820 960 C 900 1000 960 1040 990 1080 Z",
           "#c85a4a", 1, "#8a3a2a", 4)
    for i in range(6):
        F.line(140 + i * 140, 1080, 220 + i * 120, 900, "#e8d8c0", 10, 0.7)
    paper(F, 1300, 920, 520, 300, -6, "#fbf8ee", 6, "槐序客厅（草稿）", 28)
    F.raw("push graphic-context\ntranslate 1560,860\nrotate 60")
    F.rrect(-6, -120, 6, 120, 5, "#2a5aa8")
    F.raw("pop graphic-context")
    latte_top(F, 1060, 830, 80, art=True)
    p.vignette(0.3)
    return p


# --- 16 ------------------------------------------------------------------------------

def cg16_library_book():
    rnd = random.Random(16)
    p = Pic(W, H, "#1a1008")
    B = p.layer()
    B.vgrad(0, 0, W, H, ["#2a1a0e", "#1a1008"])
    # a wall of shelves, close up
    for row in range(6):
        y0 = 40 + row * 180
        B.rect(0, y0 + 150, W, y0 + 178, "#5a3a22")
        kit.books_row(B, rnd, 0, W, y0 + 150, 110, 150,
                      [shade(c, 0.85) for c in kit.BOOK_COLORS], lean=True)
    Ray = p.layer(blur=40, compose="screen", opacity=0.55)
    Ray.poly([(1300, -100), (1700, -100), (1100, 1180), (500, 1180)], "#ffd8a0", 0.5)
    Dust = p.layer(blur=1.5, compose="screen")
    for _ in range(200):
        Dust.circle(rnd.uniform(500, 1700), rnd.uniform(0, H), rnd.uniform(1, 3), "#ffe8c0", rnd.uniform(0.2, 0.7))
    F = p.layer()
    # the album being pulled out of the shelf
    F.raw("push graphic-context\ntranslate 960,560\nrotate -10")
    F.rect(-120, -190, 120, 190, "#6a1e1a", 1, "#2a0a08", 4)
    F.rect(-120, -190, -95, 190, "#4a1210")
    F.text(15, -60, "一九八六", 40, "#e8c878", anchor="middle")
    F.text(15, 0, "十七号楼", 34, "#e8c878", anchor="middle")
    F.text(15, 50, "落成纪念", 34, "#e8c878", anchor="middle")
    F.rect(-60, 90, 90, 110, "#e8c878")
    F.raw("pop graphic-context")
    hand(F, 1280, 700, 200, 120, SKIN, "#4a5a6a", curl=0.45)
    Gl = p.layer(blur=30, compose="screen", opacity=0.5)
    Gl.circle(960, 560, 260, "#ffd8a0", 0.6)
    p.vignette(0.55)
    return p


# --- 17 ------------------------------------------------------------------------------

def cg17_backstage():
    rnd = random.Random(17)
    p = Pic(W, H, "#050404")
    B = p.layer()
    # through the gap of the curtain: the lit stage and the audience beyond
    B.vgrad(600, 0, 1320, H, ["#1a1410", "#3a2a1e"])
    St = p.layer(blur=40, compose="screen")
    St.poly([(880, 0), (1040, 0), (1180, 860), (740, 860)], "#ffe2b0", 0.35)
    St.ellipse(960, 860, 260, 60, "#ffdca0", 0.7)
    Fl = p.layer()
    Fl.poly([(600, 880), (1320, 880), (1320, 920), (600, 920)], "#4a3424")
    Au = p.layer(blur=3)
    for i in range(90):
        x = rnd.uniform(620, 1300)
        y = rnd.uniform(930, 1060)
        Au.circle(x, y, rnd.uniform(14, 22), "#0c0a0a")
    Ph = p.layer(blur=4, compose="screen")
    for _ in range(6):
        x, y = rnd.uniform(720, 1200), rnd.uniform(940, 1040)
        Ph.rect(x, y, x + 10, y + 16, "#dfe8ff", 0.8)
    F = p.layer()
    # the red curtains framing the gap
    for side in (-1, 1):
        x0, x1 = (0, 700) if side < 0 else (1220, W)
        n = 12
        for k in range(n):
            a = lerp(x0, x1, k / n)
            b = lerp(x0, x1, (k + 1) / n)
            F.hgrad(a, 0, b + 1, H, ["#2a0406", "#8a161a", "#4a080c"])
    F.rect(0, 0, W, 90, "#4a080c")
    for k in range(40):
        F.ellipse(k * 50 + 25, 90, 26, 18, "#6a0e12")
    # xingye waiting in the wings, backlit, with the guitar
    f, sc, tx, ty = figure(p, "xingye", 1480, 1120, 980, _shadow=False)
    Gt = p.layer()
    gx, gy = tx + (portraits.CX + 10) * sc, ty + 520 * sc
    Gt.raw("push graphic-context\ntranslate %d,%d\nrotate -62" % (gx, gy))
    Gt.ellipse(0, 60, 120, 105, "#a0582a", 1, "#3a1a08", 4)
    Gt.ellipse(0, -60, 95, 86, "#a0582a", 1, "#3a1a08", 4)
    Gt.circle(0, -30, 32, "#140c08")
    Gt.rect(-16, -420, 16, -120, "#3a2414", 1, "#140a04", 3)
    Gt.rect(-22, -480, 22, -410, "#2a1a0e")
    Gt.raw("pop graphic-context")
    Rim = p.layer(blur=18, compose="screen", opacity=0.7)
    Rim.rect(1220, 0, 1300, H, "#ffd890", 0.5)
    Dk = p.layer(compose="multiply", opacity=0.45)
    Dk.rect(1320, 0, W, H, "#20182a")
    Dust = p.layer(blur=1.2, compose="screen")
    for _ in range(160):
        Dust.circle(rnd.uniform(700, 1250), rnd.uniform(100, 880), rnd.uniform(1, 2.5), "#ffe8c0", rnd.uniform(0.2, 0.6))
    p.vignette(0.45)
    return p


# --- 18 ------------------------------------------------------------------------------

def cg18_guitar():
    rnd = random.Random(18)
    p = Pic(W, H, "#0a0a14")
    B = p.layer()
    B.vgrad(0, 0, W, H, ["#0c0c1a", "#1a1426"])
    G = p.layer(blur=16, compose="screen")
    for i in range(14):
        x = 200 + i * 110
        G.circle(x, 140 + (i % 3) * 20, 12, "#40e060", 0.9)
    kit.bokeh(G, rnd, 20, (0, 0, W, 500), ["#a040ff", "#40d0ff"], 20, 60, 0.4)
    L = p.layer(blur=60, compose="screen", opacity=0.6)
    L.circle(1500, 200, 400, "#ffb860", 0.5)
    F = p.layer()
    # a big acoustic guitar across the frame, his hand on the strings
    F.raw("push graphic-context\ntranslate 900,620\nrotate -18")
    F.ellipse(-260, 60, 430, 360, "#b0602a", 1, "#4a2008", 6)
    F.ellipse(260, 30, 340, 300, "#b0602a", 1, "#4a2008", 6)
    F.ellipse(-260, 60, 400, 330, "#c87a3a")
    F.ellipse(260, 30, 310, 272, "#c87a3a")
    F.rect(-260, -120, 260, 180, "#c87a3a")
    F.circle(120, 40, 120, "#140c08", 1, "#e0c090", 8)
    F.rect(-420, -50, -370, 130, "#2a1408")
    F.rect(500, -36, 1400, 100, "#3a2414", 1, "#140a04", 3)
    for k in range(12):
        F.line(560 + k * 72, -36, 560 + k * 72, 100, "#d8d8d8", 3)
    for k in range(6):
        y = -22 + k * 23
        F.line(-395, y * 0.9 + 40, 1400, y, "#f0f0f0", 2 + (k // 2))
    F.raw("pop graphic-context")
    hand(F, 760, 980, -80, 130, "#eed2bc", "#2a3048", curl=0.35)
    hand(F, 1700, 460, 140, 110, "#eed2bc", "#2a3048", curl=0.5)
    Sh = p.layer(blur=40, compose="multiply", opacity=0.35)
    Sh.rect(0, 0, W, H, "#404080")
    p.vignette(0.55)
    return p


# --- 19 ------------------------------------------------------------------------------

def cg19_hiker_map():
    rnd = random.Random(19)
    p = Pic(W, H, "#f0b070")
    S = p.layer()
    S.vgrad(0, 0, W, 640, ["#3a4a8a", "#a87aa0", "#f6a070", "#ffd890"])
    G = p.layer(blur=50, compose="screen")
    G.circle(1280, 560, 110, "#fff4d0", 1.0)
    G.circle(1280, 560, 380, "#ffb060", 0.5)
    M = p.layer()
    mountains(M, rnd, 600, 160, "#8a6a8a", 80, 0.5)
    Mist = p.layer(blur=30, opacity=0.6)
    Mist.rect(0, 600, W, 700, "#ffe0c0", 0.6)
    M2 = p.layer()
    mountains(M2, rnd, 720, 140, "#5a4a6a", 70, 2.0)
    # the river down in the valley
    M2.path("M 0 860 C 400 780 700 880 1000 800 C 1300 720 1600 780 1920 740 L 1920 770 C 1600 810 1300 750 "
            "1000 830 C 700 910 400 810 0 890 Z", "#ffd8a0", 0.8)
    M3 = p.layer()
    mountains(M3, rnd, 880, 110, "#3a2e44", 60, 4.0)
    # the summit rock in front
    M3.path("M -20 1080 L -20 900 C 300 860 600 880 900 940 C 1100 980 1300 1040 1400 1080 Z", "#2a2030")
    # qinglan with the map, xingye sitting with the guitar case
    figure(p, "qinglan", 520, 1010, 620, skirt=None, pants="#3a4a5a", heels=False, shoes="#5a4030", _shadow=False)
    Mp = p.layer()
    Mp.raw("push graphic-context\ntranslate 600,690\nrotate -8")
    Mp.rect(-120, -80, 120, 80, "#f4ead0", 1, "#a89870", 3)
    for k in range(1, 4):
        Mp.line(-120 + k * 60, -80, -120 + k * 60, 80, "#c8b890", 2)
    Mp.path("M -100 40 C -40 -20 20 30 100 -50", None, 1, "#d8433a", 4)
    Mp.circle(100, -50, 8, "#d8433a")
    Mp.raw("pop graphic-context")
    figure(p, "xingye", 1000, 1060, 560, _shadow=False)
    Rim = p.layer(blur=30, compose="screen", opacity=0.4)
    Rim.rect(0, 0, W, 700, "#ffb070", 0.3)
    p.vignette(0.35)
    return p


# --- 20 ------------------------------------------------------------------------------

def cg20_study_rain():
    rnd = random.Random(20)
    p = Pic(W, H, "#0e1220")
    B = p.layer()
    B.vgrad(0, 0, W, H, ["#10162a", "#1a1e2e"])
    # rainy window behind the desk
    B.rect(300, 40, 1620, 560, "#18284a")
    kit.skyline(B, rnd, 300, 1620, 560, 60, 300, "#0e1628", ["#ffd27a", "#ffe9a8"], 0.25, 40, 100)
    Bk = p.layer(blur=14, compose="screen")
    kit.bokeh(Bk, rnd, 26, (300, 200, 1620, 560), ["#ffcf80", "#8ac8ff"], 8, 24, 0.6)
    Rn = p.layer(blur=1, compose="screen")
    kit.rain(Rn, rnd, 300, "#c0d0f0", 0.4, 4, 15, 50, 1.5, box=(300, 40, 1620, 560))
    for _ in range(80):
        Rn.circle(rnd.uniform(300, 1620), rnd.uniform(40, 560), rnd.uniform(2, 6), "#d0e0ff", 0.5)
    Fr = p.layer()
    for x in (300, 960, 1620):
        Fr.rect(x - 14, 30, x + 14, 570, "#2a2e3a")
    Fr.rect(286, 30, 1634, 50, "#2a2e3a")
    Fr.rect(260, 560, 1660, 600, "#3a3e4a")
    # the desk with files and the lamp
    F = p.layer()
    F.grad_poly([(0, 640), (W, 640), (W, H), (0, H)], (0, 640), (0, H), ["#5a4030", "#3a2818"])
    for i, (x, y, a, c) in enumerate(((300, 820, -8, "#2a4a7a"), (380, 760, 4, "#7a2a2a"), (260, 700, -3, "#c8a060"))):
        F.raw("push graphic-context\ntranslate %d,%d\nrotate %d" % (x, y, a))
        F.rect(-180, -40, 180, 40, c, 1, shade(c, 0.6), 3)
        F.raw("pop graphic-context")
    # the open archive between them
    F.raw("push graphic-context\ntranslate 980,860\nrotate -2")
    F.rect(-520, -200, 520, 220, "#000000", 0.3)
    F.path("M -510 -190 Q -250 -230 0 -190 L 0 210 Q -250 170 -510 210 Z", "#f4ecd8", 1, "#b8ac90", 3)
    F.path("M 0 -190 Q 250 -230 510 -190 L 510 210 Q 250 170 0 210 Z", "#f8f0de", 1, "#b8ac90", 3)
    F.text(-255, -120, "十七号楼加固改造批复", 30, "#4a3a2a", anchor="middle")
    F.text(255, -120, "用途：社区公益文化设施", 30, "#4a3a2a", anchor="middle")
    for side in (-1, 1):
        for k in range(8):
            y = -70 + k * 34
            F.line(side * 40, y, side * (40 + rnd.uniform(280, 440)), y, "#8a8070", 3, 0.8)
    F.rect(300, 120, 420, 180, "#c8302a", 0.7)
    F.raw("pop graphic-context")
    # two people's hands on the pages
    hand(F, 560, 1000, -60, 110, SKIN, "#2c3a5a", curl=0.2)
    hand(F, 1460, 1020, -120, 115, "#eed2bc", "#6a7a8a", curl=0.2)
    # glasses pushed aside, the cup of tea
    F.raw("push graphic-context\ntranslate 1560,720\nrotate -10")
    for sx in (-50, 50):
        F.rrect(sx - 40, -24, sx + 40, 24, 8, "#ffffff", 0.15, "#3a3a48", 5)
    F.line(-10, -4, 10, -4, "#3a3a48", 5)
    F.raw("pop graphic-context")
    kit.cup(F, 1750, 880, 70, "#e8e4dc", "#8a6a2a")
    # desk lamp on the left
    F.poly([(540, 620), (700, 620), (760, 700), (480, 700)], "#2a5a3a", 1, "#143020", 3)
    F.line(620, 620, 600, 480, "#1a1a1a", 8)
    F.line(600, 480, 660, 400, "#1a1a1a", 8)
    Lg = p.layer(blur=60, compose="screen")
    Lg.circle(620, 660, 260, "#ffc870", 0.55)
    Lg.ellipse(980, 880, 600, 200, "#ffd890", 0.25)
    p.vignette(0.5)
    return p


JOBS = {
    "cg01_office_glasses": cg01_office_glasses,
    "cg02_volunteer_checklist": cg02_volunteer_checklist,
    "cg03_dusk_letters": cg03_dusk_letters,
    "cg04_rain_handkerchief": cg04_rain_handkerchief,
    "cg05_fireworks_yukata": cg05_fireworks_yukata,
    "cg06_cherry_hands": cg06_cherry_hands,
    "cg07_cafe_gathering": cg07_cafe_gathering,
    "cg08_brides_group": cg08_brides_group,
    "cg09_cafe_coffee": cg09_cafe_coffee,
    "cg10_sketchbook": cg10_sketchbook,
    "cg11_office_offer_doc": cg11_office_offer_doc,
    "cg12_rain_lookback": cg12_rain_lookback,
    "cg13_blonde_office": cg13_blonde_office,
    "cg14_bakery_bread": cg14_bakery_bread,
    "cg15_window_tea": cg15_window_tea,
    "cg16_library_book": cg16_library_book,
    "cg17_backstage": cg17_backstage,
    "cg18_guitar": cg18_guitar,
    "cg19_hiker_map": cg19_hiker_map,
    "cg20_study_rain": cg20_study_rain,
}
