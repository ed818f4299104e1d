"""The twelve stock backgrounds, 1920x1080.

Each function builds one Pic. Most rooms use the perspective camera of kit.Cam, so
furniture, lamps and floor boards line up with one vanishing point.
"""

import math
import random

import kit
from kit import Cam, W, H
from mvg import Pic, mix, shade, lerp


def _glow_at(cam, glow, X, Y, Z, r_m, color, alpha=0.8):
    x, y = cam.p(X, Y, Z)
    glow.circle(x, y, r_m * cam.f / Z, color, alpha)


def _pendant(cam, lay, glow, X, Z, y_top, y_lamp, size_m, shade_color, light="#ffd68a"):
    x, yc = cam.p(X, y_top, Z)
    _, yl = cam.p(X, y_lamp, Z)
    kit.pendant_lamp(lay, glow, x, yc, yl, size_m * cam.f / Z, shade_color, light)


# --- 01 cafe interior -------------------------------------------------------------

def cafe_interior():
    rnd = random.Random(101)
    cam = Cam(cy=470)
    p = Pic(W, H, "#2a1a10")
    L = p.layer()
    xl, xr, h, zf = -3.2, 3.2, 3.2, 8.0
    cam.room(L, xl, xr, h, zf, {
        "floor": ("#3f2616", "#80522f"), "ceil": ("#1f150e", "#3a281b"),
        "left": ("#5e3424", "#8c5639"), "right": ("#8f6e4c", "#c2a077"),
        "back": ("#d9be93", "#c4a274")})
    cam.floor_lines(L, xl, xr, zf, 22, "#2a180c", 0.45, step=0.0)
    # ceiling beams
    for z in (2.0, 3.5, 5.0, 6.5):
        cam.poly(L, [(xl, h, z), (xr, h, z), (xr, h - 0.12, z + 0.2), (xl, h - 0.12, z + 0.2)],
                 "#2a1c12")
    # back wall: big window onto the evening street, and the door
    wx0, wx1, wy0, wy1 = -2.5, 0.9, 0.85, 2.6
    a = cam.p(wx0, wy1, zf)
    b = cam.p(wx1, wy0, zf)
    outside = p.layer()
    kit.window(L, a[0], a[1], b[0], b[1], "#3b2616", ("#1e2a48", "#4c5f86"), cols=3, rows=1, bar=9)
    kit.skyline(L, rnd, a[0], b[0], b[1], 40, 150, "#151b30", ["#f3c46b", "#f7d894", "#e9a55a"],
                0.3, 40, 90)
    # street lights outside, soft
    glow_out = p.layer(blur=18, compose="screen")
    kit.bokeh(glow_out, rnd, 26, (a[0], b[1] - 120, b[0], b[1]), ["#ffcf7a", "#ff9f5a", "#fff1b8"],
              6, 18, 0.8)
    # window frame over the lights
    F = p.layer()
    for i in range(0, 4):
        x = lerp(a[0], b[0], i / 3)
        F.rect(x - 5, a[1], x + 5, b[1], "#3b2616")
    F.rect(a[0] - 12, b[1], b[0] + 12, b[1] + 14, "#5a3a22")
    # succulents on the sill
    for i in range(9):
        x = lerp(a[0] + 30, b[0] - 30, i / 8)
        kit.plant(F, rnd, x, b[1] + 2, 16, rnd.choice(["#c8875a", "#e8e0d0", "#7fa0b0"]),
                  rnd.choice(["#6f9a5a", "#8fb070", "#5f8a6a"]))
    # door
    d0 = cam.p(1.4, 2.3, zf)
    d1 = cam.p(2.5, 0.0, zf)
    F.rect(d0[0] - 8, d0[1] - 8, d1[0] + 8, d1[1], "#3b2616")
    F.rect(d0[0], d0[1], d1[0], d1[1], "#6a4428")
    F.vgrad(d0[0] + 14, d0[1] + 14, d1[0] - 14, d0[1] + (d1[1] - d0[1]) * 0.55,
            ["#26344f", "#4a5c80"])
    F.circle(d0[0] + 16, (d0[1] + d1[1]) / 2 + 10, 5, "#d8b060")
    # bell above the door
    F.circle((d0[0] + d1[0]) / 2, d0[1] - 16, 7, "#c9a04a")
    # chalk menu on the back wall above the door
    m0 = cam.p(1.2, 3.0, zf)
    m1 = cam.p(2.9, 2.45, zf)
    F.rect(m0[0], m0[1], m1[0], m1[1], "#2b2f2b", stroke="#6a4a2a", width=6)
    for i in range(4):
        y = lerp(m0[1] + 14, m1[1] - 10, i / 3)
        F.line(m0[0] + 14, y, m0[0] + 14 + rnd.uniform(60, 110), y, "#e8e4d8", 3, 0.8)
        F.line(m1[0] - 40, y, m1[0] - 16, y, "#e8e4d8", 3, 0.8)
    # right wall: frames and a shelf with cups
    for z0, z1, y0, y1, c in ((2.6, 3.6, 1.6, 2.4, "#6b8f7a"), (4.2, 4.9, 1.7, 2.3, "#c77d4f"),
                              (5.4, 6.2, 1.5, 2.5, "#506a8a")):
        cam.wall_rect(F, xr, y0 - 0.06, y1 + 0.06, z0 - 0.06, z1 + 0.06, "#3a2818")
        cam.wall_rect(F, xr, y0, y1, z0, z1, c)
        cam.wall_rect(F, xr, y0 + (y1 - y0) * 0.2, y0 + (y1 - y0) * 0.55, z0 + 0.15, z1 - 0.2,
                      shade(c, 1.3), 0.7)
    # left wall: shelves with jars above the counter
    for y in (1.9, 2.45):
        cam.poly(F, [(xl, y, 2.6), (xl, y, 7.6), (xl + 0.3, y, 7.6), (xl + 0.3, y, 2.6)], "#4a2e1a")
        cam.poly(F, [(xl + 0.3, y, 2.6), (xl + 0.3, y, 7.6), (xl + 0.3, y - 0.05, 7.6),
                     (xl + 0.3, y - 0.05, 2.6)], "#2e1c10")
        z = 2.8
        while z < 7.4:
            jh = rnd.uniform(0.18, 0.32)
            jw = rnd.uniform(0.12, 0.2)
            c = rnd.choice(["#d9c9a8", "#8a5a3a", "#c2b280", "#e8e0d0", "#6a8a7a", "#b07050"])
            cam.box(F, xl + 0.05, xl + 0.25, y, y + jh, z, z + jw, c)
            z += jw + rnd.uniform(0.05, 0.25)
    # bar counter along the left wall
    cx0, cx1, ctop = -3.2, -2.1, 1.08
    cam.box(F, cx0, cx1, 0, ctop, 1.0, 7.2, "#4a2a18", top="#a27048", side="#6b3d22")
    cam.poly(F, [(cx1, 0.95, 1.0), (cx1, 0.95, 7.2), (cx1, ctop, 7.2), (cx1, ctop, 1.0)], "#3a2012")
    for z in (1.6, 2.6, 3.6, 4.6, 5.6, 6.6):
        cam.poly(F, [(cx1, 0.05, z), (cx1, 0.05, z + 0.04), (cx1, 0.9, z + 0.04), (cx1, 0.9, z)],
                 "#2e1a0e", 0.8)
    # espresso machine and grinder on the counter
    cam.box(F, -2.9, -2.55, ctop, ctop + 0.55, 5.3, 5.6, "#2a2a2e", side="#3a3a40")
    cam.box(F, -3.0, -2.3, ctop, ctop + 0.45, 4.2, 4.9, "#9aa0a8", top="#c8ccd2", side="#b8bcc4")
    cam.box(F, -2.9, -2.4, ctop + 0.45, ctop + 0.52, 4.3, 4.8, "#6a6e76")
    cam.box(F, -2.35, -2.3, ctop + 0.22, ctop + 0.3, 4.45, 4.65, "#3a3a3e")
    for k, zc in enumerate((2.2, 2.5, 2.8)):
        cam.box(F, -2.6, -2.45, ctop, ctop + 0.12, zc, zc + 0.12, "#f4efe6", top="#6b3e26")
    # stools at the counter
    for z in (2.0, 3.0, 4.2, 5.4):
        x, y = cam.p(-1.8, 0.0, z)
        s = cam.f / z
        F.rect(x - s * 0.025, y - s * 0.75, x + s * 0.025, y, "#2a2a2a")
        F.ellipse(x, y - s * 0.75, s * 0.2, s * 0.05, "#7a3a2a")
        F.ellipse(x, y, s * 0.14, s * 0.03, "#2a2a2a")
    # tables and chairs, far to near
    # plant in the corner
    x, y = cam.p(2.7, 0, 7.4)
    kit.plant(F, rnd, x, y, 70, "#6a4a3a", "#3e6b3a", "tall")
    for X, Z in ((1.6, 6.2), (-0.4, 5.2), (1.9, 3.9), (0.2, 2.6)):
        cam.chair(F, X - 0.55, Z + 0.1, "+x", "#6a3e24", size=0.4, back_h=0.5)
        cam.chair(F, X + 0.55, Z + 0.1, "-x", "#6a3e24", size=0.4, back_h=0.5)
        x, y = cam.p(X, 0.0, Z)
        s = cam.f / Z * 0.75
        kit.round_table(F, x, y, s, "#9a6640", "#1e1e1e")
        kit.cup(F, x - s * 0.2, y - s * 1.05, s * 0.12)
    # pendant lamps
    G = p.layer(blur=30, compose="screen", opacity=0.75)
    for X, Z in ((-1.0, 2.6), (0.9, 3.6), (-0.6, 5.0), (1.2, 6.4)):
        _pendant(cam, F, None, X, Z, h, 2.35, 0.42, "#2d4a3e")
        _glow_at(cam, G, X, 2.2, Z, 0.45, "#ffd68a", 0.7)
    # warm fill light
    G2 = p.layer(blur=60, compose="soft_light", opacity=0.6)
    G2.circle(960, 620, 600, "#ffb060", 0.5)
    p.vignette(0.55)
    return p


# --- streets (02 dusk, 03 rainy night) --------------------------------------------------

def _street(night):
    rnd = random.Random(202 if not night else 303)
    cam = Cam(f=900, cy=560, eye=1.6)
    p = Pic(W, H, "#000000")
    S = p.layer()
    if night:
        S.vgrad(0, 0, W, 600, ["#05070f", "#111a30", "#2a2f4a"])
    else:
        S.vgrad(0, 0, W, 600, ["#2f3370", "#8a5a8f", "#e07a6a", "#f6b36a"])
    G = p.layer(blur=50, compose="screen")
    if not night:
        G.circle(960, 545, 120, "#ffd9a0", 0.9)
        G.circle(960, 560, 330, "#ff9a5a", 0.5)
    else:
        G.circle(960, 520, 300, "#3a4a80", 0.5)
    B = p.layer()
    RX, SX = 3.0, 5.4   # half widths of the road and of road + pavement
    # far skyline at the end of the street
    kit.skyline(B, rnd, 800, 1120, 562, 40, 140,
                "#1a1a2a" if night else "#6a4a6a",
                ["#ffd27a", "#ffe9a8"] if night else None, 0.25, 30, 70)
    # road and pavements
    road_c = ("#14161e", "#2a2c38") if night else ("#4a4650", "#8a7a80")
    cam.quad_grad(B, [(-RX, 0, 1), (RX, 0, 1), (RX, 0, 400), (-RX, 0, 400)], *road_c)
    side_c = ("#20222c", "#34343e") if night else ("#8a7a72", "#b09a8a")
    for s0, s1 in ((-SX, -RX), (RX, SX)):
        cam.quad_grad(B, [(s0, 0.15, 1), (s1, 0.15, 1), (s1, 0.15, 400), (s0, 0.15, 400)], *side_c)
        edge = s1 if s0 < 0 else s0
        cam.poly(B, [(edge, 0, 1), (edge, 0.15, 1), (edge, 0.15, 400), (edge, 0, 400)],
                 "#5a5a62" if not night else "#2c2c36")
    for z in range(2, 80, 2):
        for s0, s1 in ((-SX, -RX), (RX, SX)):
            cam.line(B, (s0, 0.15, z), (s1, 0.15, z), "#000000", 1.5, 0.18)
    z = 2.0
    while z < 200:
        cam.poly(B, [(-0.08, 0.01, z), (0.08, 0.01, z), (0.08, 0.01, z + 1.5), (-0.08, 0.01, z + 1.5)],
                 "#e8d8a0" if not night else "#9a9070", 0.9)
        z += 3.5 + z * 0.05
    # buildings on both sides; a continuous back plane first so no gap shows the sky
    lights = []
    W2 = p.layer(blur=22, compose="screen")
    for side in (-1, 1):
        X = SX * side
        cam.wall_rect(B, X * 1.02, 0, 9, 1, 300, "#101018" if night else
                      ("#a87060" if side < 0 else "#5a4a68"))
        z = 1.0
        while z < 140:
            depth = rnd.uniform(6, 11) * (1 + z / 60)
            hgt = rnd.uniform(8, 14)
            if night:
                wall = rnd.choice(["#1c1f2c", "#22253a", "#1a1c26", "#262234"])
            else:
                wall = (rnd.choice(["#c98a6a", "#d49a72", "#b97a64", "#d8a47c"]) if side < 0
                        else rnd.choice(["#6a5a7a", "#7a6480", "#5e5470", "#806a7c"]))
            cam.wall_rect(B, X, 0, hgt, z, z + depth, wall)
            cam.wall_rect(B, X, hgt - 0.5, hgt, z, z + depth, shade(wall, 0.75))
            for fl in range(1, int(hgt / 3.2)):
                y0 = fl * 3.2 + 0.9
                zz = z + 0.8
                while zz + 1.0 < z + depth - 0.5:
                    lit = night and rnd.random() < 0.45
                    if night:
                        c = rnd.choice(["#ffcf7a", "#ffe2a0", "#f0a860"]) if lit else "#0e1018"
                    else:
                        c = rnd.choice(["#f5c89a", "#ffd9b0"]) if (side < 0 and rnd.random() < 0.5) \
                            else shade(wall, 0.55)
                    cam.wall_rect(B, X, y0, y0 + 1.4, zz, zz + 1.0, c)
                    if lit and rnd.random() < 0.4:
                        cam.wall_rect(W2, X, y0, y0 + 1.4, zz, zz + 1.0, c, 0.6)
                    zz += 2.0
            # shop front: lit interior with shelves, mullions, awning, sign
            z0s, z1s = z + 0.5, z + depth - 0.5
            if night:
                inner = rnd.choice(["#ffcf8a", "#ffb870", "#ffe0b0", "#a8e0f0", "#ffb0c0"])
                cam.wall_rect(B, X, 0.15, 2.6, z0s, z1s, shade(inner, 0.75))
                cam.wall_rect(B, X, 1.2, 2.6, z0s, z1s, inner)
                cam.wall_rect(W2, X, 0.15, 2.6, z0s, z1s, inner, 0.75)
                lights.append((z + depth / 2, side, inner))
                shelf = shade(inner, 0.45)
            else:
                inner = rnd.choice(["#3a3040", "#4a3a40", "#2e2a3a"])
                cam.wall_rect(B, X, 0.15, 2.6, z0s, z1s, inner)
                cam.wall_rect(B, X, 1.9, 2.6, z0s, z1s, shade(inner, 1.3))
                shelf = shade(inner, 0.6)
            for yy in (0.8, 1.5):
                cam.wall_rect(B, X, yy, yy + 0.08, z0s, z1s, shelf, 0.8)
            for m in range(1, 4):
                zz = lerp(z0s, z1s, m / 4)
                cam.wall_rect(B, X, 0.15, 2.6, zz - 0.06, zz + 0.06, "#1a1a1a")
            aw = rnd.choice(["#a83a32", "#2f6a5a", "#d8a040", "#3a5a8a", "#8a4a6a", "#e0e0d8"])
            ax = X - side * 1.1
            cam.poly(B, [(X, 3.1, z + 0.4), (X, 3.1, z + depth - 0.4), (ax, 2.7, z + depth - 0.4),
                         (ax, 2.7, z + 0.4)], shade(aw, 0.7 if night else 1.0))
            for m in range(0, 10):
                zz = lerp(z + 0.4, z + depth - 0.4, m / 10)
                zz2 = lerp(z + 0.4, z + depth - 0.4, (m + 0.5) / 10)
                cam.poly(B, [(X, 3.1, zz), (X, 3.1, zz2), (ax, 2.7, zz2), (ax, 2.7, zz)],
                         shade(aw, 1.25 if not night else 0.85), 0.6)
            cam.wall_rect(B, X, 3.3, 4.0, z + depth * 0.25, z + depth * 0.75,
                          "#2a2420" if not night else "#141418")
            if night:
                neon = rnd.choice(["#ff4f8a", "#4fe0ff", "#ffd24f", "#7aff8a", "#c07aff"])
                cam.wall_rect(B, X, 3.45, 3.85, z + depth * 0.3, z + depth * 0.7, neon)
                cam.wall_rect(W2, X, 3.35, 3.95, z + depth * 0.28, z + depth * 0.72, neon, 1.0)
                lights.append((z + depth / 2, side * 0.9, neon))
            else:
                sign = rnd.choice(["#f0e0c0", "#e0f0ff", "#ffd0d8", "#d8f0d0"])
                cam.wall_rect(B, X, 3.4, 3.9, z + depth * 0.3, z + depth * 0.7, sign, 0.9)
            z += depth + rnd.uniform(0.2, 1.0)
    # plane trees along the kerbs, far to near
    T = p.layer()
    leaves = (("#c8922e", "#a8741f", "#e0ac4a", "#b9862c") if not night
              else ("#1e2418", "#262c1c", "#1a1e14"))
    for z in (60, 40, 27, 18, 12):
        for side in (-1, 1):
            x, y = cam.p(side * (RX + 0.6), 0.15, z)
            hh = 9.0 * cam.f / z
            kit.plane_tree(T, rnd, x, y, hh, "#3a2c22" if not night else "#0e0f14", leaves)
    # street lamps
    Gt = p.layer(blur=36, compose="screen")
    for z in (50, 30, 16, 7):
        for side in (-1, 1):
            x, y = cam.p(side * (RX + 0.3), 0.15, z)
            hh = 5.5 * cam.f / z
            top = y - hh
            sc = cam.f / z
            T.rect(x - sc * 0.06, top, x + sc * 0.06, y, "#1e2028")
            T.line(x, top, x - side * sc * 0.8, top - sc * 0.2, "#1e2028", sc * 0.08)
            lx, ly = x - side * sc * 0.9, top - sc * 0.1
            T.ellipse(lx, ly, sc * 0.3, sc * 0.1, "#1e2028")
            T.ellipse(lx, ly + sc * 0.08, sc * 0.18, sc * 0.06, "#ffe0a0")
            if night or z > 20:
                Gt.circle(lx, ly + sc * 0.1, sc * (1.2 if night else 0.7), "#ffcf80",
                          0.9 if night else 0.5)
            if night:
                gx, gy = cam.p(side * (RX - 0.6), 0.0, z)
                Gt.ellipse(gx, gy, sc * 2.0, sc * 0.45, "#ffcf80", 0.3)
    kit.wires(T, 150, 80, "#1a1420" if not night else "#05060a", 0.7, 3)
    # pedestrians
    P = p.layer()
    for X, Z, c in ((-4.4, 14, "#2a2030"), (-4.8, 9, "#302430"), (4.5, 11, "#261e2a"),
                    (4.9, 20, "#2a2430"), (-4.2, 24, "#2a2232")):
        x, y = cam.p(X, 0.15, Z)
        hh = 1.7 * cam.f / Z
        umb = rnd.choice(["#8a2a3a", "#2a4a7a", "#3a3a3a", "#d8c8a0"]) if night else None
        kit.pedestrian(P, x, y, hh, "#0c0c12" if night else c, 1.0, umb, rnd.random() < 0.5,
                       rnd.uniform(-0.6, 0.6))
    if night:
        # wet road: every light smeared towards the viewer
        R = p.layer(blur=12, compose="screen")
        for z, side, c in lights:
            x, y = cam.p(side * (RX - 0.2), 0.0, z)
            x2, y2 = cam.p(side * (RX - 0.6), 0.0, max(1.2, z * 0.5))
            R.poly([(x - 5, y), (x + 5, y), (x2 + 26, y2), (x2 - 26, y2)], c, 0.3)
        for z in (50, 30, 16, 7):
            for side in (-1, 1):
                x, y = cam.p(side * (RX - 0.8), 0.0, z)
                x2, y2 = cam.p(side * (RX - 0.8), 0.0, z * 0.6)
                R.poly([(x - 4, y), (x + 4, y), (x2 + 36, y2), (x2 - 36, y2)], "#ffcf80", 0.4)
        Bk = p.layer(blur=6, compose="screen")
        kit.bokeh(Bk, rnd, 50, (0, 200, W, 900), ["#ffcf80", "#ff8aa0", "#9ad8ff"], 8, 26, 0.35)
        Rn = p.layer(blur=0.6, compose="screen")
        kit.rain(Rn, rnd, 1400, "#c8d8ff", 0.4, 10, 40, 110, 1.4)
        Rn2 = p.layer(blur=3, compose="screen")
        kit.rain(Rn2, rnd, 300, "#e0e8ff", 0.35, 10, 120, 260, 3.0)
        for _ in range(220):
            x = rnd.uniform(0, W)
            y = rnd.uniform(720, H)
            Rn.ellipse(x, y, rnd.uniform(4, 10), rnd.uniform(1, 2.5), "#c8d8ff", 0.25)
        p.layer(blur=30, compose="over", opacity=0.18).rect(0, 0, W, H, "#101830")
    else:
        haze = p.layer(blur=40, compose="screen", opacity=0.5)
        haze.rect(600, 420, 1320, 640, "#ffb070", 0.5)
    p.vignette(0.5 if night else 0.35)
    return p


def city_street_dusk():
    return _street(False)


def rainy_night_street():
    return _street(True)


# --- 04 apartment room ------------------------------------------------------------------

def apartment_room():
    rnd = random.Random(404)
    cam = Cam(f=950, cy=500, eye=1.35)
    p = Pic(W, H, "#1a1a22")
    L = p.layer()
    xl, xr, h, zf = -2.4, 2.4, 2.7, 5.2
    cam.room(L, xl, xr, h, zf, {
        "floor": ("#5a4032", "#8a6a52"), "ceil": ("#3a3640", "#5a5560"),
        "left": ("#6a6a7e", "#8a8aa0"), "right": ("#7a7488", "#9e98ac"),
        "back": ("#a8a2b8", "#948ea6")})
    cam.floor_lines(L, xl, xr, zf, 16, "#3a2a20", 0.4)
    # window on the back wall: rainy night, the bakery's lamp across the street
    a = cam.p(-0.9, 2.2, zf)
    b = cam.p(0.9, 0.95, zf)
    L.vgrad(a[0], a[1], b[0], b[1], ["#0f1a30", "#23365a"])
    kit.skyline(L, rnd, a[0], b[0], b[1], 30, 110, "#0a0f1c", ["#ffcf7a", "#ffe0a0"], 0.3, 30, 60)
    G = p.layer(blur=14, compose="screen")
    G.circle(a[0] + (b[0] - a[0]) * 0.7, b[1] - 60, 22, "#ffc870", 0.9)
    kit.bokeh(G, rnd, 12, (a[0], a[1] + 40, b[0], b[1]), ["#ffcf80", "#9ab8ff"], 4, 10, 0.6)
    Rn = p.layer(blur=0.8, compose="screen")
    kit.rain(Rn, rnd, 160, "#c0d0f0", 0.35, 4, 15, 40, 1.2, box=(a[0], a[1], b[0], b[1]))
    F = p.layer()
    for i in range(3):
        x = lerp(a[0], b[0], i / 2)
        F.rect(x - 7, a[1], x + 7, b[1], "#e8e4dc")
    F.rect(a[0] - 10, a[1] - 10, b[0] + 10, a[1] + 4, "#e8e4dc")
    F.rect(a[0] - 24, b[1], b[0] + 24, b[1] + 16, "#e8e4dc")
    # curtains
    for cx, sgn in ((a[0] - 30, -1), (b[0] + 30, 1)):
        for k in range(5):
            F.rect(cx + sgn * k * 16 - 12, a[1] - 40, cx + sgn * k * 16 + 12, b[1] + 80,
                   shade("#c87a6a", 0.85 + 0.1 * (k % 2)))
    # bed along the left wall
    cam.box(F, xl, -0.9, 0, 1.1, 4.9, 5.0, "#5a3e2e", top="#6a4a38")
    cam.box(F, xl, -0.9, 0, 0.45, 2.3, 4.9, "#6a4a3a", top="#e8e0d0", side="#8a6a52")
    cam.box(F, xl + 0.15, -1.1, 0.45, 0.64, 4.25, 4.8, "#f0ece4", top="#faf8f2", side="#e0dcd4")
    cam.box(F, xl, -0.88, 0.45, 0.56, 2.25, 4.1, "#b8c8e0", top="#c8d8f0", side="#a8b8d0")
    cam.box(F, xl, -0.88, 0.45, 0.57, 3.9, 4.15, "#a8b8d8", top="#b8c8e8")
    # rug
    cam.poly(F, [(-0.6, 0.005, 2.4), (1.2, 0.005, 2.4), (1.2, 0.005, 4.0), (-0.6, 0.005, 4.0)],
             "#b0705a")
    cam.poly(F, [(-0.45, 0.006, 2.55), (1.05, 0.006, 2.55), (1.05, 0.006, 3.85), (-0.45, 0.006, 3.85)],
             "#c8906a")
    # desk against the right wall with a lamp, books, a laptop
    cam.box(F, 1.5, xr, 0.72, 0.76, 2.6, 4.0, "#8a6040", top="#a87850", side="#7a5236")
    for z in (2.65, 3.9):
        cam.box(F, 1.55, 1.62, 0, 0.72, z, z + 0.06, "#5a3e2a")
    cam.box(F, 1.7, 2.1, 0.76, 0.78, 2.9, 3.3, "#3a3a44", top="#5a5a66")
    cam.poly(F, [(1.72, 0.78, 3.3), (2.1, 0.78, 3.3), (2.1, 1.05, 3.38), (1.72, 1.05, 3.38)],
             "#2a2a34")
    cam.box(F, 2.0, 2.3, 0.76, 0.9, 3.5, 3.7, "#7a3a3a", top="#9a4a4a")
    x, y = cam.p(2.0, 0.76, 3.75)
    s = cam.f / 3.75
    F.ellipse(x, y, s * 0.08, s * 0.02, "#2a2a2a")
    F.line(x, y, x - s * 0.12, y - s * 0.38, "#2a2a2a", s * 0.018)
    F.poly([(x - s * 0.26, y - s * 0.34), (x - s * 0.02, y - s * 0.34), (x - s * 0.08, y - s * 0.48),
            (x - s * 0.2, y - s * 0.48)], "#d8c070")
    F.ellipse(x - s * 0.14, y - s * 0.34, s * 0.1, s * 0.025, "#fff0c0")
    Gl = p.layer(blur=40, compose="screen")
    Gl.circle(x - s * 0.14, y - s * 0.3, s * 0.75, "#ffc870", 0.75)
    Gl.ellipse(x - s * 0.3, y + s * 0.02, s * 0.6, s * 0.12, "#ffc870", 0.5)
    cam.chair(F, 1.15, 3.3, "+x", "#5a4236", size=0.42, back_h=0.45)
    # shelf with books on the right wall near the back
    cam.box(F, 2.05, xr, 1.4, 1.44, 4.2, 5.2, "#7a5236")
    z = 4.25
    while z < 5.1:
        bw = rnd.uniform(0.03, 0.06)
        bh = rnd.uniform(0.18, 0.28)
        cam.box(F, 2.15, xr, 1.44, 1.44 + bh, z, z + bw, rnd.choice(kit.BOOK_COLORS))
        z += bw + 0.005
    # pictures on the left wall
    for z0, z1, c in ((2.6, 3.2, "#d8b070"), (3.4, 3.8, "#7ab0a0")):
        cam.wall_rect(F, xl, 1.3, 1.9, z0 - 0.04, z1 + 0.04, "#f0ece4")
        cam.wall_rect(F, xl, 1.35, 1.85, z0, z1, c)
    # ceiling light off; lamp and window light only
    Dark = p.layer(compose="multiply", opacity=0.45)
    Dark.rect(0, 0, W, H, "#4a4a70")
    p.vignette(0.5)
    return p


# --- 05 legal aid office ----------------------------------------------------------------

def legal_aid_office():
    rnd = random.Random(505)
    cam = Cam(f=1000, cy=470, eye=1.6)
    p = Pic(W, H, "#cfd6dc")
    L = p.layer()
    xl, xr, h, zf = -3.6, 3.6, 3.0, 9.0
    cam.room(L, xl, xr, h, zf, {
        "floor": ("#8a9096", "#b4b8bc"), "ceil": ("#dde2e6", "#eef0f2"),
        "left": ("#b8c4cc", "#d4dce2"), "right": ("#aebcc6", "#cad4dc"),
        "back": ("#e2e6e8", "#d4dadd")})
    # floor tiles
    for i in range(13):
        x = lerp(xl, xr, i / 12)
        cam.line(L, (x, 0, 0.3), (x, 0, zf), "#70767c", 1.5, 0.5)
    for z in [1 + k * 0.6 for k in range(14)]:
        cam.line(L, (xl, 0, z), (xr, 0, z), "#70767c", 1.5, 0.5)
    # ceiling light panels
    G = p.layer(blur=16, compose="screen")
    for z in (2.0, 4.0, 6.0, 8.0):
        for X in (-1.6, 1.6):
            cam.poly(L, [(X - 0.6, h, z), (X + 0.6, h, z), (X + 0.6, h, z + 0.8), (X - 0.6, h, z + 0.8)],
                     "#fbfdff")
            cam.poly(G, [(X - 0.6, h, z), (X + 0.6, h, z), (X + 0.6, h, z + 0.8), (X - 0.6, h, z + 0.8)],
                     "#ffffff", 0.5)
    F = p.layer()
    # back wall: windows with blinds, the plaque
    for X0 in (-3.0, 0.9):
        a = cam.p(X0, 2.5, zf)
        b = cam.p(X0 + 2.0, 1.0, zf)
        kit.window(F, a[0], a[1], b[0], b[1], "#f4f4f2", ("#9cc4e0", "#dcecf6"), 2, 1, 6)
        kit.blinds(F, a[0], a[1], b[0], b[1] - (b[1] - a[1]) * 0.4, "#eceae4", 12, 0.9)
    a = cam.p(-0.75, 2.65, zf)
    b = cam.p(0.75, 2.0, zf)
    F.rect(a[0], a[1], b[0], b[1], "#ffffff", stroke="#b0302a", width=3)
    F.text(a[0] + 18, a[1] + 42, "法律援助", 34, "#b0302a")
    F.text(a[0] + 22, a[1] + 64, "公益 · 免费 · 保密", 15, "#505860")
    # notice board on the back wall
    a = cam.p(-0.7, 1.75, zf)
    b = cam.p(0.7, 1.0, zf)
    F.rect(a[0], a[1], b[0], b[1], "#c8a070", stroke="#7a5a3a", width=4)
    for i in range(6):
        x = a[0] + 12 + (i % 3) * (b[0] - a[0] - 24) / 3
        y = a[1] + 10 + (i // 3) * (b[1] - a[1] - 20) / 2
        F.rect(x, y, x + (b[0] - a[0]) / 3 - 14, y + (b[1] - a[1]) / 2 - 16,
               rnd.choice(["#ffffff", "#fff6c8", "#e0f0ff"]))
    # right wall: filing cabinets and law books
    z = 2.0
    while z < 8.6:
        cam.box(F, 3.1, xr, 0, 1.3, z, z + 0.9, "#8a96a2", top="#a8b4be", side="#7a8692")
        for dy in (0.35, 0.75, 1.1):
            cam.poly(F, [(3.1, dy, z + 0.3), (3.1, dy, z + 0.6), (3.1, dy + 0.04, z + 0.6),
                         (3.1, dy + 0.04, z + 0.3)], "#4a5460")
        z += 0.95
    # shelves above
    for y in (1.75, 2.3):
        cam.poly(F, [(xr, y, 1.6), (xr, y, 8.8), (xr - 0.32, y, 8.8), (xr - 0.32, y, 1.6)], "#c0c6cc")
        z = 1.7
        while z < 8.6:
            bw = rnd.uniform(0.05, 0.08)
            bh = rnd.uniform(0.34, 0.46)
            c = rnd.choice(["#6a2a2a", "#2a3a5a", "#7a2e2e", "#2e4060", "#3a3a3a", "#6a5a2a"])
            cam.poly(F, [(xr - 0.02, y, z), (xr - 0.02, y, z + bw), (xr - 0.02, y + bh, z + bw),
                         (xr - 0.02, y + bh, z)], c)
            cam.poly(F, [(xr - 0.3, y, z), (xr - 0.02, y, z), (xr - 0.02, y + bh, z),
                         (xr - 0.3, y + bh, z)], shade(c, 1.2))
            z += bw + 0.004
    # left: waiting chairs, reception desk with a monitor and papers
    for z in (7.1, 6.4, 5.7, 5.0):
        cam.chair(F, -3.1, z, "+x", "#3a6a9a", size=0.46, back_h=0.42, leg="#5a5e66")
    cam.box(F, -3.4, -1.6, 0, 1.0, 2.4, 3.6, "#f0f0ee", top="#c8ccd0", side="#e0e2e4")
    cam.box(F, -3.4, -1.6, 1.0, 1.04, 2.35, 3.65, "#a8b0b8", top="#d8dcdf")
    cam.box(F, -2.9, -2.3, 1.04, 1.42, 3.2, 3.24, "#2a2e34")
    cam.poly(F, [(-2.85, 1.08, 3.19), (-2.35, 1.08, 3.19), (-2.35, 1.38, 3.19), (-2.85, 1.38, 3.19)],
             "#8ab8d8")
    for k in range(5):
        z0 = 2.5 + k * 0.12
        cam.box(F, -2.2, -1.8, 1.04, 1.045 + k * 0.01, z0, z0 + 0.3, "#fafafa", top="#ffffff")
    # consultation table in the middle
    cam.chair(F, 0.4, 6.0, "-z", "#3a4a5a", size=0.46, back_h=0.5, leg="#5a5e66")
    cam.box(F, -0.6, 1.4, 0.74, 0.78, 4.2, 5.6, "#c8b090", top="#dcc8a8")
    for X, Z in ((-0.55, 4.25), (1.3, 4.25), (-0.55, 5.5), (1.3, 5.5)):
        cam.box(F, X, X + 0.05, 0, 0.74, Z, Z + 0.05, "#6a5a4a")
    cam.box(F, 0.0, 0.5, 0.78, 0.8, 4.5, 4.9, "#ffffff", top="#ffffff")
    cam.box(F, 0.6, 0.9, 0.78, 0.86, 4.9, 5.1, "#2a4a7a")
    cam.chair(F, 0.4, 3.7, "+z", "#3a4a5a", size=0.46, back_h=0.5, leg="#5a5e66")
    # posters on the left wall
    for z0, c in ((4.4, "#e8f0f8"), (5.6, "#fff4e0"), (6.8, "#e8f8ec")):
        cam.wall_rect(F, xl, 1.3, 2.3, z0, z0 + 0.8, "#ffffff")
        cam.wall_rect(F, xl, 1.35, 2.25, z0 + 0.05, z0 + 0.75, c)
        for k in range(4):
            cam.wall_rect(F, xl, 1.5 + k * 0.18, 1.56 + k * 0.18, z0 + 0.12, z0 + 0.6, "#8a96a2")
    # water dispenser and plant
    cam.box(F, 2.4, 2.8, 0, 1.1, 7.6, 8.0, "#e8ecef", top="#f4f6f8")
    cam.box(F, 2.45, 2.75, 1.1, 1.5, 7.65, 7.95, "#9ac8e8", top="#b8dcf4")
    x, y = cam.p(-3.2, 0, 8.4)
    kit.plant(F, rnd, x, y, 60, "#e8e4dc", "#3e7a4a", "tall")
    # daylight from the windows
    D = p.layer(blur=50, compose="screen", opacity=0.5)
    D.rect(300, 200, 1600, 700, "#ffffff", 0.25)
    p.vignette(0.3)
    return p


# --- 06 bakery interior -----------------------------------------------------------------

def _bread(lay, rnd, x, y, s, kind=None):
    kind = kind or rnd.choice(["loaf", "round", "croissant", "bun"])
    crust = rnd.choice(["#c4843c", "#b8742e", "#d49a50", "#a8662a"])
    if kind == "loaf":
        lay.rrect(x - s, y - s * 0.55, x + s, y, s * 0.3, crust)
        for k in range(3):
            xx = x - s * 0.5 + k * s * 0.5
            lay.line(xx - s * 0.15, y - s * 0.45, xx + s * 0.15, y - s * 0.25, shade(crust, 1.4), s * 0.07)
    elif kind == "round":
        lay.ellipse(x, y - s * 0.35, s * 0.7, s * 0.42, crust)
        lay.line(x - s * 0.35, y - s * 0.45, x + s * 0.35, y - s * 0.45, shade(crust, 1.45), s * 0.06)
    elif kind == "croissant":
        for k in range(5):
            t = (k - 2) / 2
            lay.ellipse(x + t * s * 0.5, y - s * 0.25 - abs(t) * s * 0.08, s * (0.32 - abs(t) * 0.09),
                        s * 0.22, shade(crust, 0.9 + 0.1 * (k % 2)))
    else:
        lay.ellipse(x, y - s * 0.3, s * 0.45, s * 0.3, crust)
        lay.ellipse(x - s * 0.1, y - s * 0.42, s * 0.18, s * 0.07, shade(crust, 1.5), 0.8)


def bakery_interior():
    rnd = random.Random(606)
    cam = Cam(f=1000, cy=480, eye=1.6)
    p = Pic(W, H, "#f0e0c0")
    L = p.layer()
    xl, xr, h, zf = -3.2, 3.2, 3.2, 7.0
    cam.room(L, xl, xr, h, zf, {
        "floor": ("#8a5a36", "#b8865a"), "ceil": ("#d8c8a8", "#ecdcc0"),
        "left": ("#9cc4b0", "#b8d8c4"), "right": ("#a8ccb8", "#c4e0cc"),
        "back": ("#f2e4c8", "#e8d6b4")})
    # checkered floor
    for i in range(17):
        x = lerp(xl, xr, i / 16)
        cam.line(L, (x, 0, 0.3), (x, 0, zf), "#7a4e30", 1.5, 0.35)
    for z in [0.6 + k * 0.45 for k in range(16)]:
        cam.line(L, (xl, 0, z), (xr, 0, z), "#7a4e30", 1.5, 0.35)
    F = p.layer()
    # tiles on the lower back wall
    a = cam.p(xl, 1.2, zf)
    b = cam.p(xr, 0, zf)
    F.rect(a[0], a[1], b[0], b[1], "#fbf8f2")
    for k in range(1, 10):
        y = lerp(a[1], b[1], k / 10)
        F.line(a[0], y, b[0], y, "#d8d0c4", 1.2)
    for k in range(1, 40):
        off = 0 if k % 2 else 0
        x = lerp(a[0], b[0], k / 40) + off
        F.line(x, a[1], x, b[1], "#d8d0c4", 1.0, 0.6)
    # shelves of bread on the back wall
    for y in (1.45, 1.95, 2.45):
        p0 = cam.p(-2.6, y, zf)
        p1 = cam.p(2.6, y, zf)
        F.rect(p0[0], p0[1], p1[0], p1[1] + 10, "#9a6a40")
        F.rect(p0[0], p1[1] + 10, p1[0], p1[1] + 14, "#6a4428")
        x = p0[0] + 20
        while x < p1[0] - 30:
            s = rnd.uniform(24, 34)
            _bread(F, rnd, x + s, p0[1], s)
            x += s * 2.1 + rnd.uniform(0, 6)
    # chalk menu board top centre
    a = cam.p(-1.2, 3.05, zf)
    b = cam.p(1.2, 2.62, zf)
    F.rrect(a[0], a[1], b[0], b[1], 8, "#33403a", stroke="#8a6040", width=6)
    F.text((a[0] + b[0]) / 2, a[1] + 46, "禾风烘焙", 38, "#f8f0e0", anchor="middle")
    for k in range(3):
        F.line(a[0] + 40 + k * 160, b[1] - 12, a[0] + 120 + k * 160, b[1] - 12, "#f0e0c0", 2, 0.7)
    # oven on the left wall
    cam.box(F, xl, -2.4, 0, 2.0, 3.4, 5.2, "#6a6e74", top="#8a8e94", side="#9aa0a6")
    for y0 in (0.3, 1.1):
        cam.wall_rect(F, -2.4, y0, y0 + 0.6, 3.6, 5.0, "#2a2a2e")
        cam.wall_rect(F, -2.4, y0 + 0.08, y0 + 0.52, 3.7, 4.9, "#e0782a")
    Go = p.layer(blur=30, compose="screen")
    for y0 in (0.3, 1.1):
        cam.wall_rect(Go, -2.4, y0 + 0.08, y0 + 0.52, 3.7, 4.9, "#ff9a40", 0.8)
    # trays rack
    cam.box(F, -2.2, -1.6, 0, 1.8, 5.5, 6.2, "#b0b4ba", top="#c8ccd2", side="#d0d4da")
    for y in (0.4, 0.75, 1.1, 1.45):
        cam.box(F, -2.15, -1.65, y, y + 0.03, 5.5, 6.2, "#8a8e94")
        x, yy = cam.p(-1.9, y + 0.03, 5.5)
        for k in range(3):
            _bread(F, rnd, x - 20 + k * 22, yy, 9, "bun")
    # right wall: window with morning sun
    a = cam.p(xr, 2.5, 2.4)
    cam.wall_rect(F, xr, 0.9, 2.6, 2.0, 4.6, "#f8f4ec")
    cam.wall_rect(F, xr, 1.0, 2.5, 2.1, 4.5, "#bfe0f4")
    cam.wall_rect(F, xr, 1.0, 1.6, 2.1, 4.5, "#d8c8a8")
    for k in range(9):
        zz = 2.2 + k * 0.26
        cam.wall_rect(F, xr, 1.6 + (k % 3) * 0.12, 2.2 + (k % 2) * 0.2, zz, zz + 0.3,
                      rnd.choice(["#8ab86a", "#a8c878", "#78a85a"]))
    cam.wall_rect(F, xr, 1.0, 2.5, 3.26, 3.34, "#f8f4ec")
    cam.wall_rect(F, xr, 1.7, 1.78, 2.1, 4.5, "#f8f4ec")
    Sun = p.layer(blur=26, compose="screen", opacity=0.8)
    cam.poly(Sun, [(xr, 2.5, 2.1), (xr, 1.0, 4.5), (0.4, 0.0, 4.0), (1.2, 0.0, 1.4)], "#fff0c8", 0.6)
    # display counter with glass
    cz0, cz1, ch, gh = 3.4, 4.0, 0.75, 1.12
    cam.box(F, -1.5, 1.5, 0, ch, cz0, cz1, "#7a4a2a", top="#a87848", side="#6a3e22")
    cam.poly(F, [(-1.5, 0.1, cz0 - 0.001), (1.5, 0.1, cz0 - 0.001), (1.5, 0.16, cz0 - 0.001),
                 (-1.5, 0.16, cz0 - 0.001)], "#c8a060")
    cam.box(F, -1.5, 1.5, ch, gh, cz0 + 0.05, cz1 - 0.05, "#fff8ec", top="#fbf6ee", side="#f0e8dc")
    # breads inside the glass (front face)
    for row, yb in ((0, ch + 0.06), (1, ch + 0.22)):
        X = -1.38
        while X < 1.35:
            x, y = cam.p(X, yb, cz0 + 0.05)
            s = cam.f / cz0 * 0.075
            _bread(F, rnd, x, y, s)
            X += rnd.uniform(0.2, 0.26)
    Glass = p.layer(compose="over")
    cam.poly(Glass, [(-1.5, ch, cz0 + 0.04), (1.5, ch, cz0 + 0.04), (1.5, gh, cz0 + 0.04),
                     (-1.5, gh, cz0 + 0.04)], "#dff0f6", 0.22)
    for X in (-0.8, 0.5):
        cam.poly(Glass, [(X, ch + 0.03, cz0 + 0.03), (X + 0.1, ch + 0.03, cz0 + 0.03),
                         (X + 0.26, gh - 0.02, cz0 + 0.03), (X + 0.16, gh - 0.02, cz0 + 0.03)],
                 "#ffffff", 0.35)
    # cash register and a basket on the counter
    cam.box(Glass, 0.9, 1.35, gh, gh + 0.2, cz0 + 0.15, cz0 + 0.45, "#e8e4dc", top="#f4f0e8")
    x, y = cam.p(-1.1, gh, cz0 + 0.3)
    s = cam.f / (cz0 + 0.3) * 0.18
    Glass.ellipse(x, y - s * 0.3, s * 1.1, s * 0.35, "#b08040")
    for k in range(4):
        _bread(Glass, rnd, x - s * 0.6 + k * s * 0.4, y - s * 0.45, s * 0.35, "round")
    # pendant lamps
    G = p.layer(blur=40, compose="screen")
    for X, Z in ((-1.3, 2.4), (1.3, 2.4)):
        _pendant(cam, F, G, X, Z, h, 2.45, 0.36, "#4a7a6a", "#ffe0a0")
    Warm = p.layer(blur=80, compose="soft_light", opacity=0.5)
    Warm.circle(960, 500, 700, "#ffc880", 0.6)
    p.vignette(0.3)
    return p


# --- 07 old bookstore -------------------------------------------------------------------

def old_bookstore():
    rnd = random.Random(707)
    cam = Cam(f=950, cy=500, eye=1.6)
    p = Pic(W, H, "#1a1008")
    L = p.layer()
    xl, xr, h, zf = -1.7, 1.7, 3.4, 9.0
    cam.room(L, xl, xr, h, zf, {
        "floor": ("#2a1a0e", "#5a3a20"), "ceil": ("#140c06", "#2a1a0e"),
        "left": ("#2a1a10", "#4a2e1a"), "right": ("#2a1a10", "#4a2e1a"),
        "back": ("#6a4a2a", "#5a3a22")})
    cam.floor_lines(L, xl, xr, zf, 10, "#140a04", 0.5, step=0.0)
    # back wall: small window with dusty light, a desk and a lamp
    a = cam.p(-0.6, 2.6, zf)
    b = cam.p(0.6, 1.3, zf)
    kit.window(L, a[0], a[1], b[0], b[1], "#2a1a0e", ("#f0d8a0", "#f8e8c0"), 2, 2, 5)
    F = p.layer()
    cam.box(F, -1.0, 1.0, 0.72, 0.78, 7.6, 8.6, "#5a3a22", top="#7a5230")
    cam.box(F, -0.95, 0.95, 0, 0.72, 7.7, 7.74, "#3a2414")
    # book walls on both sides
    for X, sgn in ((xl, 1), (xr, -1)):
        for lvl in range(8):
            y0 = 0.08 + lvl * 0.42
            cam.poly(F, [(X, y0, 0.5), (X, y0, zf), (X + sgn * 0.35, y0, zf), (X + sgn * 0.35, y0, 0.5)],
                     "#3a2414")
            cam.poly(F, [(X + sgn * 0.35, y0, 0.5), (X + sgn * 0.35, y0, zf),
                         (X + sgn * 0.35, y0 - 0.04, zf), (X + sgn * 0.35, y0 - 0.04, 0.5)], "#2a180c")
            z = 0.6
            while z < zf - 0.1:
                bw = rnd.uniform(0.025, 0.06)
                bh = rnd.uniform(0.26, 0.38)
                if rnd.random() < 0.04:
                    z += 0.15
                    continue
                c = shade(rnd.choice(kit.BOOK_COLORS), rnd.uniform(0.55, 0.9))
                xx = X + sgn * 0.32
                cam.poly(F, [(xx, y0, z), (xx, y0, z + bw), (xx, y0 + bh, z + bw), (xx, y0 + bh, z)], c)
                z += bw + 0.002
        # uprights
        for z in (1.0, 2.5, 4.0, 5.5, 7.0, 8.5):
            cam.poly(F, [(X + sgn * 0.35, 0, z), (X + sgn * 0.35, 0, z + 0.05),
                         (X + sgn * 0.35, h, z + 0.05), (X + sgn * 0.35, h, z)], "#2a180c")
    # ladder on the right
    for X in (1.25, 1.05):
        cam.line(F, (X, 0, 3.0), (1.34, 3.2, 3.6), "#6a4424", 9)
    for k in range(1, 9):
        t = k / 9
        ya = 3.2 * t
        za = 3.0 + 0.6 * t
        cam.line(F, (1.25 + (1.34 - 1.25) * t, ya, za), (1.05 + (1.34 - 1.05) * t, ya, za), "#6a4424", 6)
    # stacks of books on the floor
    for X, Z in ((-0.9, 2.2), (0.8, 4.5), (-0.6, 6.0)):
        y = 0
        for k in range(rnd.randint(4, 8)):
            th = rnd.uniform(0.04, 0.08)
            c = shade(rnd.choice(kit.BOOK_COLORS), 0.8)
            dx = rnd.uniform(-0.03, 0.03)
            cam.box(F, X - 0.2 + dx, X + 0.2 + dx, y, y + th, Z, Z + 0.28, c, top=shade(c, 1.3))
            y += th
    # hanging bulbs
    G = p.layer(blur=36, compose="screen")
    for Z in (2.4, 4.6, 6.8):
        x, yc = cam.p(0, h, Z)
        _, yl = cam.p(0, 2.6, Z)
        F.line(x, yc, x, yl, "#0a0604", 2)
        s = cam.f / Z
        F.circle(x, yl + s * 0.05, s * 0.05, "#ffe0a0")
        G.circle(x, yl + s * 0.05, s * 0.9, "#ffb860", 0.8)
    # desk lamp
    x, y = cam.p(0.5, 0.78, 8.0)
    F.poly([(x - 14, y - 40), (x + 14, y - 40), (x + 22, y - 22), (x - 22, y - 22)], "#2a5a3a")
    G.circle(x, y - 20, 60, "#ffc870", 0.9)
    # light rays from the window
    Rays = p.layer(blur=28, compose="screen", opacity=0.45)
    a = cam.p(-0.6, 2.6, zf)
    b = cam.p(0.6, 1.3, zf)
    Rays.poly([(a[0], a[1]), (b[0], a[1]), (1300, 1080), (500, 1080)], "#ffd8a0", 0.35)
    Dust = p.layer(blur=1.5, compose="screen")
    for _ in range(180):
        Dust.circle(rnd.uniform(600, 1300), rnd.uniform(300, 1000), rnd.uniform(1, 3), "#ffe8c0",
                    rnd.uniform(0.2, 0.6))
    p.vignette(0.6)
    return p


# --- 08 backstage -----------------------------------------------------------------------

def backstage():
    rnd = random.Random(808)
    cam = Cam(f=1000, cy=470, eye=1.6)
    p = Pic(W, H, "#080606")
    L = p.layer()
    xl, xr, h, zf = -3.5, 5.0, 6.0, 12.0
    cam.room(L, xl, xr, h, zf, {
        "floor": ("#2a1e16", "#4a3424"), "ceil": ("#040404", "#0a0a0a"),
        "left": ("#0a0808", "#140e0e"), "right": ("#0c0a0a", "#181212"),
        "back": ("#120e0e", "#1a1212")})
    cam.floor_lines(L, xl, xr, zf, 30, "#140c08", 0.6)
    # tape marks on the stage floor
    for X, Z in ((1.2, 5.0), (2.8, 6.5), (0.4, 7.5)):
        cam.poly(L, [(X - 0.25, 0.005, Z), (X + 0.25, 0.005, Z), (X + 0.25, 0.005, Z + 0.06),
                     (X - 0.25, 0.005, Z + 0.06)], "#e8e0a0", 0.8)
    # lit stage area to the right: spot pools
    S = p.layer(blur=40, compose="screen")
    for X, Z in ((2.0, 6.5), (0.6, 8.5)):
        x, y = cam.p(X, 0, Z)
        s = cam.f / Z
        S.ellipse(x, y, s * 1.6, s * 0.45, "#ffdca0", 0.85)
    Beams = p.layer(blur=20, compose="screen", opacity=0.8)
    for X, Z in ((2.0, 6.5), (0.6, 8.5)):
        top = cam.p(X + 0.5, h - 0.5, Z - 1.0)
        x, y = cam.p(X, 0, Z)
        s = cam.f / Z
        Beams.poly([(top[0] - 10, top[1]), (top[0] + 10, top[1]), (x + s * 1.5, y), (x - s * 1.5, y)],
                   "#ffe2b0", 0.4)
    F = p.layer()
    # lighting truss at the top
    a = cam.p(-0.5, 3.9, 6.0)
    b = cam.p(5.0, 3.9, 6.0)
    F.rect(a[0], a[1] - 14, b[0], a[1] + 14, "#2a2a2e")
    for k in range(16):
        x = lerp(a[0], b[0], k / 15)
        F.line(x, a[1] - 14, x + 30, a[1] + 14, "#4a4a50", 3)
    for k in range(6):
        x = lerp(a[0] + 60, b[0] - 60, k / 5)
        F.rect(x - 16, a[1] + 14, x + 16, a[1] + 56, "#1a1a1c")
        F.ellipse(x, a[1] + 56, 14, 6, "#ffe8b8")
        S.circle(x, a[1] + 58, 36, "#ffd890", 0.8)
    # back curtain (black) and side legs
    a = cam.p(-1.0, 5.2, 11.5)
    b = cam.p(5.0, 0, 11.5)
    F.rect(a[0], a[1], b[0], b[1], "#100c0c")
    for k in range(30):
        x = lerp(a[0], b[0], k / 30)
        F.rect(x, a[1], x + (b[0] - a[0]) / 60, b[1], "#1c1616", 0.8)
    # big red curtain on the left edge, in folds
    cx0, cx1 = 0, 620
    for k in range(14):
        x0 = lerp(cx0, cx1, k / 14)
        x1 = lerp(cx0, cx1, (k + 1) / 14)
        F.hgrad(x0, 0, x1 + 1, H, ["#3a0608", "#a01a1e", "#5a0a0e"])
    F.rect(0, 0, W, 70, "#5a0a0e")
    for k in range(40):
        x = k * 50
        F.ellipse(x + 25, 70, 26, 18, "#7a1014")
    # curtain tie and rope
    F.rrect(560, 520, 640, 560, 10, "#c8a040")
    F.line(660, 0, 660, 780, "#b09a6a", 6)
    F.line(690, 0, 690, 720, "#b09a6a", 5)
    F.rrect(640, 760, 690, 860, 8, "#4a4030")  # sandbag
    # a costume rack
    x, y = cam.p(-2.4, 0, 7.5)
    s = cam.f / 7.5
    F.line(x - s * 0.8, y - s * 1.7, x + s * 0.8, y - s * 1.7, "#6a6a70", 5)
    for dx in (-0.8, 0.8):
        F.line(x + dx * s, y - s * 1.7, x + dx * s, y, "#6a6a70", 5)
    for k in range(7):
        xx = x - s * 0.7 + k * s * 0.22
        F.poly([(xx - s * 0.1, y - s * 1.65), (xx + s * 0.1, y - s * 1.65), (xx + s * 0.14, y - s * 0.9),
                (xx - s * 0.14, y - s * 0.9)], rnd.choice(["#8a2a4a", "#2a4a8a", "#d8c070", "#4a8a5a"]))
    # road cases and a stool in the wings
    for X0, Z0, hh, c in ((-2.6, 3.0, 0.8, "#1a1a1e"), (-2.2, 4.0, 0.6, "#222226"),
                          (-3.1, 5.5, 1.1, "#18181c")):
        cam.box(F, X0, X0 + 0.9, 0, hh, Z0, Z0 + 0.7, c, top="#2e2e34", side="#26262a")
        for yy in (0.05, hh - 0.08):
            cam.poly(F, [(X0, yy, Z0), (X0 + 0.9, yy, Z0), (X0 + 0.9, yy + 0.04, Z0), (X0, yy + 0.04, Z0)],
                     "#8a8a90")
    x, y = cam.p(-1.2, 0, 2.6)
    s = cam.f / 2.6
    F.ellipse(x, y - s * 0.7, s * 0.18, s * 0.04, "#3a2a20")
    for dx in (-0.14, 0.14):
        F.line(x + dx * s, y - s * 0.7, x + dx * s * 1.3, y, "#3a2a20", 8)
    # a black leg curtain at the right edge
    for k in range(8):
        x0 = 1700 + k * 28
        F.hgrad(x0, 60, x0 + 29, H, ["#050404", "#1c1414", "#070505"])
    Dust = p.layer(blur=1.2, compose="screen")
    for _ in range(220):
        Dust.circle(rnd.uniform(900, 1700), rnd.uniform(150, 900), rnd.uniform(1, 2.5), "#ffe8c0",
                    rnd.uniform(0.2, 0.6))
    p.vignette(0.45)
    return p


# --- 09 music studio --------------------------------------------------------------------

def _guitar(lay, x, y, s, body="#a0582a", neck="#3a2414", angle=0):
    """Guitar standing upright: body bottom at (x, y), height ~ 3 s."""
    lay.raw("push graphic-context\ntranslate %.1f,%.1f\nrotate %.1f" % (x, y, angle))
    lay.rect(-s * 0.09, -s * 3.0, s * 0.09, -s * 1.1, neck)
    lay.rect(-s * 0.13, -s * 3.3, s * 0.13, -s * 2.95, shade(neck, 0.8))
    lay.ellipse(0, -s * 0.55, s * 0.62, s * 0.55, body)
    lay.ellipse(0, -s * 1.2, s * 0.48, s * 0.45, body)
    lay.circle(0, -s * 1.05, s * 0.17, "#140c08")
    lay.rect(-s * 0.22, -s * 0.5, s * 0.22, -s * 0.42, "#140c08")
    for k in range(6):
        lay.line(-s * 0.06 + k * s * 0.024, -s * 3.0, -s * 0.06 + k * s * 0.024, -s * 0.46, "#e0e0e0",
                 1, 0.7)
    lay.raw("pop graphic-context")


def music_studio():
    rnd = random.Random(909)
    cam = Cam(f=950, cy=460, eye=1.4)
    p = Pic(W, H, "#120e1a")
    L = p.layer()
    xl, xr, h, zf = -3.2, 3.2, 2.8, 6.5
    cam.room(L, xl, xr, h, zf, {
        "floor": ("#1a1620", "#2e2836"), "ceil": ("#0e0c14", "#1a1622"),
        "left": ("#2a2038", "#3a2e4c"), "right": ("#2a2038", "#3a2e4c"),
        "back": ("#3a2e48", "#30263e")})
    F = p.layer()
    # acoustic panels on the side walls
    for X in (xl, xr):
        for yy in range(6):
            z = 1.0
            while z < zf - 0.4:
                c = "#4a3a5e" if (yy + int(z * 2)) % 2 else "#3a2c4c"
                cam.wall_rect(F, X, 0.4 + yy * 0.38, 0.4 + yy * 0.38 + 0.34, z, z + 0.55, c)
                z += 0.6
    # back wall: window into the booth, with a microphone silhouette
    a = cam.p(-1.5, 2.2, zf)
    b = cam.p(1.5, 0.9, zf)
    F.rect(a[0] - 14, a[1] - 14, b[0] + 14, b[1] + 14, "#18141e")
    F.vgrad(a[0], a[1], b[0], b[1], ["#1a3a4a", "#0e2430"])
    mx = (a[0] + b[0]) / 2
    F.line(mx, b[1], mx, a[1] + 70, "#0a1014", 5)
    F.rrect(mx - 14, a[1] + 30, mx + 14, a[1] + 80, 12, "#0a1014")
    F.circle(mx + 46, a[1] + 60, 26, "#0a1014", 0.7)
    # LED strip along the ceiling edges
    G = p.layer(blur=26, compose="screen")
    for X in (xl, xr):
        cam.line(F, (X, h - 0.05, 0.5), (X, h - 0.05, zf), "#c060ff", 5)
        cam.line(G, (X, h - 0.05, 0.5), (X, h - 0.05, zf), "#a040ff", 40, 0.8)
    cam.line(G, (xl, h - 0.05, zf), (xr, h - 0.05, zf), "#40d0ff", 30, 0.7)
    G.rect(a[0], a[1], b[0], b[1], "#2a8aa0", 0.5)
    # monitors on stands
    for X in (-1.9, 1.9):
        cam.box(F, X - 0.03, X + 0.03, 0, 1.1, 3.0, 3.06, "#0a0a0e")
        cam.box(F, X - 0.2, X + 0.2, 1.1, 1.62, 2.9, 3.2, "#16161c", top="#24242a", side="#1e1e24")
        x, y = cam.p(X, 1.28, 2.9)
        s = cam.f / 2.9
        F.circle(x, y, s * 0.12, "#2a2a32")
        F.circle(x, y, s * 0.05, "#0a0a0e")
        x, y = cam.p(X, 1.52, 2.9)
        F.circle(x, y, s * 0.05, "#2a2a32")
    # guitars on stands by the right wall
    for X, c in ((1.75, "#b0602a"), (2.35, "#2a2a30"), (2.95, "#8a1a2a")):
        x, y = cam.p(X, 0.55, zf)
        _guitar(F, x, y, cam.f / zf * 0.5, c, "#2a1a10", 0)
    # computer screen with a waveform
    a = cam.p(-1.45, 1.62, 3.2)
    b = cam.p(-0.45, 1.08, 3.2)
    F.rect(a[0] - 10, a[1] - 10, b[0] + 10, b[1] + 10, "#0a0a0e")
    F.vgrad(a[0], a[1], b[0], b[1], ["#10182a", "#0a1020"])
    pts = []
    for k in range(120):
        t = k / 119
        amp = math.sin(t * 40) * (0.3 + 0.7 * abs(math.sin(t * 5.0))) * (b[1] - a[1]) * 0.3
        pts.append((lerp(a[0] + 10, b[0] - 10, t), (a[1] + b[1]) / 2 + amp))
    F.polyline(pts, "#50e0c0", 3)
    G.rect(a[0], a[1], b[0], b[1], "#3080a0", 0.5)
    # the mixing desk, slanted, across the front
    top_near, top_far = (0.78, 2.6), (0.98, 3.1)
    cam.poly(F, [(-1.8, 0.0, 2.6), (1.8, 0.0, 2.6), (1.8, top_near[0], 2.6), (-1.8, top_near[0], 2.6)],
             "#16141a")
    cam.poly(F, [(-1.8, top_near[0], 2.6), (1.8, top_near[0], 2.6), (1.8, top_far[0], top_far[1]),
                 (-1.8, top_far[0], top_far[1])], "#2a2830")
    cam.poly(F, [(-1.8, 0.0, 2.6), (-1.8, top_near[0], 2.6), (-1.8, top_far[0], top_far[1]),
                 (-1.8, 0.0, top_far[1])], "#201e26")
    # faders and knobs
    for k in range(28):
        X = lerp(-1.65, 1.65, k / 27)
        for r in range(4):
            t = 0.15 + r * 0.17
            Y = lerp(top_near[0], top_far[0], t)
            Z = lerp(2.6, top_far[1], t)
            x, y = cam.p(X, Y, Z)
            F.circle(x, y, 5, rnd.choice(["#c8c8d0", "#e04040", "#40a0e0", "#e0c040"]))
        Y = lerp(top_near[0], top_far[0], 0.85)
        Z = lerp(2.6, top_far[1], 0.85)
        x, y = cam.p(X, Y, Z)
        F.rect(x - 2, y - 26, x + 2, y + 10, "#0a0a0a")
        off = rnd.uniform(-20, 6)
        F.rect(x - 8, y + off - 5, x + 8, y + off + 5, "#d0d0d8")
    # level meters
    for k in range(10):
        X = lerp(-0.6, 0.6, k / 9)
        x, y = cam.p(X, top_far[0] + 0.02, top_far[1])
        n = rnd.randint(4, 11)
        for m in range(n):
            c = "#40e060" if m < 7 else ("#e0d040" if m < 9 else "#ff4040")
            F.rect(x - 6, y - m * 9 - 8, x + 6, y - m * 9, c)
            G.rect(x - 6, y - m * 9 - 8, x + 6, y - m * 9, c, 0.6)
    # microphone on a stand, left
    x, y = cam.p(-2.3, 0, 4.2)
    s = cam.f / 4.2
    F.line(x, y, x, y - s * 1.3, "#1a1a1e", 6)
    F.line(x, y - s * 1.3, x + s * 0.45, y - s * 1.55, "#1a1a1e", 5)
    F.rrect(x + s * 0.42, y - s * 1.72, x + s * 0.56, y - s * 1.5, 10, "#3a3a42")
    F.circle(x + s * 0.7, y - s * 1.6, s * 0.12, "#0a0a0e", 0.6, "#3a3a42", 2)
    for dx in (-0.2, 0.0, 0.2):
        F.line(x, y, x + dx * s, y + s * 0.02, "#1a1a1e", 5)
    # rug
    cam.poly(L, [(-2.0, 0.005, 1.0), (2.0, 0.005, 1.0), (2.0, 0.005, 5.4), (-2.0, 0.005, 5.4)], "#3a2030")
    cam.poly(L, [(-1.8, 0.006, 1.2), (1.8, 0.006, 1.2), (1.8, 0.006, 5.2), (-1.8, 0.006, 5.2)], "#4a2a3e")

    p.vignette(0.5)
    return p


# --- 10 train station -------------------------------------------------------------------

def train_station():
    rnd = random.Random(1010)
    cam = Cam(f=1000, cy=500, eye=1.6)
    p = Pic(W, H, "#202838")
    S = p.layer()
    S.vgrad(0, 0, W, 560, ["#2a3450", "#6a6a86", "#d89070"])
    G = p.layer(blur=50, compose="screen")
    G.circle(700, 520, 200, "#ffb070", 0.5)
    B = p.layer()
    kit.skyline(B, rnd, 0, W, 505, 20, 90, "#3a3a50", ["#ffd27a"], 0.15, 40, 120)
    # track bed on the left, platform on the right
    cam.quad_grad(B, [(-6.0, -1.1, 1), (-1.2, -1.1, 1), (-1.2, -1.1, 400), (-6.0, -1.1, 400)],
                  "#2a2624", "#5a5250")
    z = 1.5
    while z < 120:
        cam.poly(B, [(-5.0, -1.0, z), (-2.8, -1.0, z), (-2.8, -1.0, z + 0.25), (-5.0, -1.0, z + 0.25)],
                 "#3a3430")
        z += 0.7
    for X in (-4.6, -3.2):
        for dx in (0.0, 0.05):
            cam.line(B, (X + dx, -0.95, 1.5), (X + dx, -0.95, 400), "#b8b8c0", 3)
    # platform
    cam.quad_grad(B, [(-1.2, 0, 0.5), (6.0, 0, 0.5), (6.0, 0, 400), (-1.2, 0, 400)], "#7a7a80",
                  "#a8a8ae")
    cam.poly(B, [(-1.2, -1.1, 0.5), (-1.2, 0, 0.5), (-1.2, 0, 400), (-1.2, -1.1, 400)], "#4a4a50")
    cam.poly(B, [(-1.2, 0.005, 0.5), (-0.9, 0.005, 0.5), (-0.9, 0.005, 400), (-1.2, 0.005, 400)],
             "#e8e8e8")
    cam.poly(B, [(-0.9, 0.006, 0.5), (-0.5, 0.006, 0.5), (-0.5, 0.006, 400), (-0.9, 0.006, 400)],
             "#e0b820")
    for z in range(1, 200, 1):
        cam.line(B, (-0.9, 0.007, z), (-0.5, 0.007, z), "#a08010", 1, 0.5)
    for z in range(2, 120, 3):
        cam.line(B, (-0.5, 0.004, z), (6.0, 0.004, z), "#6a6a70", 1.2, 0.4)
    # train on the far track
    T = p.layer()
    z0, z1 = 6.0, 140.0
    cam.box(T, -5.6, -3.9, -0.8, 2.9, z0, z1, "#c8ccd2", top="#dde0e4", side="#b8bcc4")
    cam.poly(T, [(-3.9, 0.4, z0), (-3.9, 0.4, z1), (-3.9, 0.7, z1), (-3.9, 0.7, z0)], "#2a7a5a")
    z = z0 + 0.6
    while z < z1:
        cam.poly(T, [(-3.9, 1.2, z), (-3.9, 1.2, z + 1.6), (-3.9, 2.2, z + 1.6), (-3.9, 2.2, z)], "#ffe6b0")
        cam.poly(T, [(-3.9, 0.8, z + 1.9), (-3.9, 0.8, z + 2.9), (-3.9, 2.5, z + 2.9),
                     (-3.9, 2.5, z + 1.9)], "#4a5058")
        z += 4.0
    cam.poly(T, [(-5.6, -0.8, z0), (-3.9, -0.8, z0), (-3.9, 2.9, z0), (-5.6, 2.9, z0)], "#b0b4ba")
    cam.poly(T, [(-5.4, 1.4, z0), (-4.1, 1.4, z0), (-4.1, 2.5, z0), (-5.4, 2.5, z0)], "#2a3440")
    cam.poly(T, [(-5.6, 0.4, z0), (-3.9, 0.4, z0), (-3.9, 0.7, z0), (-5.6, 0.7, z0)], "#2a7a5a")
    for X in (-5.3, -4.2):
        x, y = cam.p(X, 0.1, z0)
        T.circle(x, y, 9, "#ffe8b0")
    # canopy roof and pillars
    R = p.layer()
    cam.quad_grad(R, [(-1.5, 4.2, 0.4), (6.5, 4.2, 0.4), (6.5, 4.2, 120), (-1.5, 4.2, 120)],
                  "#3a3e46", "#5a5e66")
    cam.poly(R, [(-1.5, 4.0, 0.4), (-1.5, 4.2, 0.4), (-1.5, 4.2, 120), (-1.5, 4.0, 120)], "#2a2e34")
    Gl = p.layer(blur=16, compose="screen")
    z = 2.0
    while z < 100:
        cam.poly(R, [(0.8, 4.19, z), (2.2, 4.19, z), (2.2, 4.19, z + 0.6), (0.8, 4.19, z + 0.6)],
                 "#fffbe8")
        cam.poly(Gl, [(0.6, 4.19, z - 0.2), (2.4, 4.19, z - 0.2), (2.4, 4.19, z + 0.8), (0.6, 4.19, z + 0.8)],
                 "#fff0c8", 0.6)
        z += 5.0
    for z in (60, 36, 20, 10, 4.5):
        cam.box(R, 3.4, 3.7, 0, 4.2, z, z + 0.3, "#5a6068", side="#4a5058")
    # hanging station sign and departure board
    a = cam.p(0.0, 3.7, 5.0)
    b = cam.p(2.6, 3.2, 5.0)
    R.line(a[0] + 30, a[1], a[0] + 30, a[1] - 60, "#2a2e34", 4)
    R.line(b[0] - 30, a[1], b[0] - 30, a[1] - 60, "#2a2e34", 4)
    R.rect(a[0], a[1], b[0], b[1], "#1f4a8a", stroke="#e8eef8", width=4)
    R.text(a[0] + (b[0] - a[0]) * 0.36, a[1] + 72, "望川站", 66, "#ffffff", anchor="middle")
    R.text(a[0] + (b[0] - a[0]) * 0.78, a[1] + 64, "WANGCHUAN", 26, "#dde6f4", font="DejaVu-Sans",
           anchor="middle")
    a = cam.p(3.35, 2.9, 8.0)
    b = cam.p(3.35, 2.2, 10.5)
    cam.wall_rect(R, 3.39, 2.2, 2.9, 8.0, 10.5, "#101010")
    for k in range(3):
        y0 = 2.75 - k * 0.2
        z = 8.15
        while z < 10.3:
            if rnd.random() < 0.8:
                cam.wall_rect(R, 3.38, y0 - 0.06, y0 + 0.06, z, z + 0.08, "#ffb020")
            z += 0.12
    # benches and a passenger
    for z in (7.0, 14.0):
        cam.box(R, 2.4, 3.2, 0.42, 0.48, z, z + 1.8, "#8a6040", top="#a87850", side="#7a5236")
        cam.box(R, 3.1, 3.2, 0.48, 0.95, z, z + 1.8, "#8a6040", side="#7a5236")
    x, y = cam.p(1.6, 0, 12.0)
    kit.pedestrian(R, x, y, 1.7 * cam.f / 12.0, "#2a2630", 1.0, None, True, 0.3)
    x, y = cam.p(0.6, 0, 22.0)
    kit.pedestrian(R, x, y, 1.7 * cam.f / 22.0, "#2a2630", 1.0, None, False, -0.3)
    # platform lamp reflections
    Rf = p.layer(blur=20, compose="screen", opacity=0.5)
    z = 2.0
    while z < 60:
        x, y = cam.p(1.5, 0, z + 0.3)
        Rf.ellipse(x, y, 140 * 2 / z, 40 * 2 / z, "#fff0c8", 0.6)
        z += 5.0
    Rn = p.layer(blur=0.6, compose="screen")
    kit.rain(Rn, rnd, 300, "#c8d4f0", 0.3, 8, 30, 80, 1.2, box=(0, 0, 800, 700))
    p.vignette(0.4)
    return p


# --- 11 community centre ----------------------------------------------------------------

def community_center():
    rnd = random.Random(1111)
    cam = Cam(f=1000, cy=470, eye=1.6)
    p = Pic(W, H, "#e8f0e8")
    L = p.layer()
    xl, xr, h, zf = -3.8, 3.8, 3.2, 9.5
    cam.room(L, xl, xr, h, zf, {
        "floor": ("#b89a78", "#d8c0a0"), "ceil": ("#f0f0ea", "#f8f8f4"),
        "left": ("#c8dcc8", "#dcebdc"), "right": ("#d0e0d0", "#e2eee2"),
        "back": ("#e8f0e4", "#dce8d8")})
    cam.floor_lines(L, xl, xr, zf, 24, "#a08060", 0.3, step=0.0)
    # wainscot
    for X in (xl, xr):
        cam.wall_rect(L, X, 0, 0.9, 0.3, zf, "#8ab08a")
        cam.wall_rect(L, X, 0.88, 0.94, 0.3, zf, "#6a906a")
    a = cam.p(xl, 0.9, zf)
    b = cam.p(xr, 0, zf)
    L.rect(a[0], a[1], b[0], b[1], "#8ab08a")
    F = p.layer()
    # big windows on the back wall with trees outside
    for X0 in (-3.3, -1.0, 1.3):
        a = cam.p(X0, 2.6, zf)
        b = cam.p(X0 + 2.0, 1.0, zf)
        F.vgrad(a[0], a[1], b[0], b[1], ["#8ec8f0", "#d8f0ff"])
        kit.tree_crown(F, rnd, (a[0] + b[0]) / 2 + rnd.uniform(-40, 40), b[1] - 30, 90,
                       ["#6aa85a", "#8ac06a", "#5a9a4a"], 18)
        F.rect(a[0] - 8, a[1] - 8, b[0] + 8, b[1] + 8, None, 1, "#ffffff", 10)
        F.line((a[0] + b[0]) / 2, a[1], (a[0] + b[0]) / 2, b[1], "#ffffff", 8)
    # red banner with the centre's name
    a = cam.p(-2.4, 3.05, zf)
    b = cam.p(2.4, 2.72, zf)
    F.rect(a[0], a[1], b[0], b[1], "#c02a24")
    F.text((a[0] + b[0]) / 2, a[1] + 44, "槐序社区活动中心", 40, "#ffe8a0", anchor="middle")
    # clock
    c = cam.p(3.0, 2.4, zf)
    F.circle(c[0], c[1], 26, "#ffffff", 1, "#3a3a3a", 4)
    F.line(c[0], c[1], c[0], c[1] - 18, "#2a2a2a", 3)
    F.line(c[0], c[1], c[0] + 13, c[1] + 4, "#2a2a2a", 3)
    # bulletin board on the right wall
    cam.wall_rect(F, xr, 1.2, 2.5, 2.4, 5.6, "#c89a60")
    cam.wall_rect(F, xr, 1.25, 2.45, 2.5, 5.5, "#d8b078")
    for k in range(14):
        z0 = 2.6 + (k % 7) * 0.42
        y0 = 1.35 + (k // 7) * 0.55
        cam.wall_rect(F, xr, y0, y0 + 0.42, z0, z0 + 0.34,
                      rnd.choice(["#ffffff", "#fff3a8", "#ffd0d8", "#c8e8ff", "#d0f0c8"]))
    # shelves with games and books on the left wall
    cam.box(F, xl, -3.3, 0, 1.6, 4.5, 7.0, "#c8a070", side="#b08a5a", top="#d8b080")
    for y in (0.5, 1.05):
        z = 4.6
        while z < 6.9:
            bw = rnd.uniform(0.08, 0.2)
            cam.poly(F, [(-3.3, y, z), (-3.3, y, z + bw), (-3.3, y + rnd.uniform(0.25, 0.4), z + bw),
                         (-3.3, y + 0.3, z)], rnd.choice(["#d84a3a", "#3a7ad8", "#e8b83a", "#4ab86a",
                                                        "#8a5ad8", "#f0f0f0"]))
            z += bw + 0.03
    # tables with chess boards and folding chairs
    for X, Z in ((-1.8, 7.4), (1.4, 7.4), (-1.2, 5.2), (1.8, 5.2), (0.2, 3.2)):
        cam.chair(F, X - 0.95, Z + 0.5, "+x", "#3a8a9a", size=0.42, back_h=0.42, leg="#6a6a70")
        cam.chair(F, X + 0.95, Z + 0.5, "-x", "#3a8a9a", size=0.42, back_h=0.42, leg="#6a6a70")
        cam.box(F, X - 0.7, X + 0.7, 0.72, 0.76, Z, Z + 1.0, "#e8e0d0", top="#f4ece0")
        for dx in (-0.65, 0.6):
            for dz in (0.05, 0.9):
                cam.box(F, X + dx, X + dx + 0.04, 0, 0.72, Z + dz, Z + dz + 0.04, "#7a7a80")
        # board
        for i in range(8):
            for j in range(8):
                if (i + j) % 2 == 0:
                    continue
                xa = X - 0.3 + i * 0.075
                za = Z + 0.15 + j * 0.075
                cam.poly(F, [(xa, 0.761, za), (xa + 0.075, 0.761, za), (xa + 0.075, 0.761, za + 0.075),
                             (xa, 0.761, za + 0.075)], "#a07040")
        for k in range(6):
            x, y = cam.p(X - 0.25 + rnd.random() * 0.5, 0.77, Z + 0.2 + rnd.random() * 0.5)
            F.ellipse(x, y, 5 * 5 / Z, 2.5 * 5 / Z, rnd.choice(["#c8302a", "#2a2a2a"]))
    # plants
    for X, Z in ((-3.4, 8.8), (3.3, 8.8)):
        x, y = cam.p(X, 0, Z)
        kit.plant(F, rnd, x, y, 60, "#c86a3a", "#3a8a3a", "tall")
    # ceiling lights and sun patches
    G = p.layer(blur=14, compose="screen", opacity=0.6)
    for z in (2.5, 5.0, 7.5):
        cam.poly(F, [(-0.8, h, z), (0.8, h, z), (0.8, h, z + 0.3), (-0.8, h, z + 0.3)], "#ffffff")
        cam.poly(G, [(-0.8, h, z), (0.8, h, z), (0.8, h, z + 0.3), (-0.8, h, z + 0.3)], "#ffffff", 0.8)
    Sun = p.layer(blur=20, compose="screen", opacity=0.5)
    for X0 in (-3.3, -1.0, 1.3):
        cam.poly(Sun, [(X0, 0.01, 8.0), (X0 + 2.0, 0.01, 8.0), (X0 + 2.4, 0.01, 6.2), (X0 + 0.4, 0.01, 6.2)],
                 "#fff4d0", 0.6)
    p.vignette(0.25)
    return p


# --- 12 office meeting room -------------------------------------------------------------

def office_meeting_room():
    rnd = random.Random(1212)
    cam = Cam(f=1000, cy=470, eye=1.45)
    p = Pic(W, H, "#0e1420")
    L = p.layer()
    xl, xr, h, zf = -3.4, 3.4, 3.0, 10.0
    cam.room(L, xl, xr, h, zf, {
        "floor": ("#1a1e26", "#2e343e"), "ceil": ("#1a1e26", "#2a303a"),
        "left": ("#3a404c", "#4e5562"), "right": ("#0e1628", "#14203a"),
        "back": ("#3e4450", "#353b46")})
    # the right wall is glass: the city at night
    Cy = p.layer()
    pts = [cam.p(xr, h, 0.6), cam.p(xr, h, zf), cam.p(xr, 0, zf), cam.p(xr, 0, 0.6)]
    Cy.poly(pts, "#0a1226")
    Gc = p.layer(blur=8, compose="screen")
    for k in range(60):
        z0 = rnd.uniform(1.0, zf - 0.5)
        dz = rnd.uniform(0.2, 0.6)
        hh = rnd.uniform(0.6, 2.4)
        cam.wall_rect(Cy, xr, 0, hh, z0, z0 + dz, rnd.choice(["#141c30", "#18223a", "#101828"]))
        for wy in range(int(hh / 0.12)):
            yy = wy * 0.12 + 0.05
            if rnd.random() < 0.5:
                c = rnd.choice(["#ffd890", "#e8f0ff", "#ffc070"])
                cam.wall_rect(Cy, xr, yy, yy + 0.05, z0 + 0.03, z0 + dz * 0.5, c, 0.9)
    kit.bokeh(Gc, rnd, 40, (pts[0][0], 250, W, 700), ["#ffd890", "#ff6a6a", "#8ac8ff"], 3, 9, 0.7)
    # mullions
    z = 1.0
    while z < zf:
        cam.wall_rect(Cy, xr, 0, h, z, z + 0.05, "#2a303a")
        z += 1.5
    cam.wall_rect(Cy, xr, 0.0, 0.12, 0.6, zf, "#2a303a")
    F = p.layer()
    # back wall: big screen with a chart
    a = cam.p(-1.6, 2.45, zf)
    b = cam.p(1.6, 0.9, zf)
    F.rect(a[0] - 8, a[1] - 8, b[0] + 8, b[1] + 8, "#0a0a0e")
    F.vgrad(a[0], a[1], b[0], b[1], ["#1c2a48", "#101a30"])
    for k in range(8):
        bh = rnd.uniform(0.2, 0.85) * (b[1] - a[1] - 40)
        x = lerp(a[0] + 30, b[0] - 50, k / 8)
        F.rect(x, b[1] - 20 - bh, x + 24, b[1] - 20, "#3a8ae0")
    pts = [(lerp(a[0] + 30, b[0] - 30, k / 9), b[1] - 30 - (b[1] - a[1] - 60) * (0.2 + 0.08 * k +
                                                                              0.1 * math.sin(k)))
           for k in range(10)]
    F.polyline(pts, "#f0a040", 4)
    Gs = p.layer(blur=30, compose="screen")
    Gs.rect(a[0], a[1], b[0], b[1], "#3a6ac0", 0.5)
    # left wall: frosted glass partition band
    cam.wall_rect(F, xl, 0.0, h, 0.5, zf, "#4a5262", 0.6)
    cam.wall_rect(F, xl, 1.0, 1.5, 0.5, zf, "#8a94a4", 0.5)
    z = 1.5
    while z < zf:
        cam.wall_rect(F, xl, 0, h, z, z + 0.04, "#262a32")
        z += 2.0
    # long table and chairs
    cam.box(F, -0.5, 0.5, 0, 0.7, 3.0, 8.0, "#2a2e36", side="#22262e")
    cam.box(F, -1.1, 1.1, 0.7, 0.76, 2.2, 8.6, "#d8dce2", top="#e8ecf0", side="#c0c6ce")
    zc = 3.0
    while zc < 8.4:
        for side in (-1, 1):
            X = side * 1.5
            x, y = cam.p(X, 0, zc)
            s = cam.f / zc
            seat = y - s * 0.5
            F.ellipse(x, y, s * 0.28, s * 0.05, "#16181e")
            F.rect(x - s * 0.03, seat, x + s * 0.03, y, "#30343c")
            F.rrect(x - s * 0.26, seat - s * 0.06, x + s * 0.26, seat + s * 0.04, s * 0.03, "#1e2128")
            bx = x + side * s * 0.18
            F.rrect(bx - s * 0.2, seat - s * 0.62, bx + s * 0.2, seat - s * 0.05, s * 0.06, "#23262e")
        zc += 1.25
    # items on the table: laptops, cups, papers
    for X, Z in ((-0.6, 3.4), (0.5, 4.6), (-0.5, 6.0)):
        cam.box(F, X - 0.18, X + 0.18, 0.76, 0.78, Z, Z + 0.26, "#8a9098", top="#a8aeb6")
        cam.poly(F, [(X - 0.18, 0.78, Z + 0.26), (X + 0.18, 0.78, Z + 0.26), (X + 0.18, 1.0, Z + 0.3),
                     (X - 0.18, 1.0, Z + 0.3)], "#2a3a5a")
    for X, Z in ((0.6, 3.0), (-0.2, 5.2)):
        cam.box(F, X, X + 0.25, 0.76, 0.765, Z, Z + 0.32, "#ffffff", top="#ffffff")
    # ceiling light lines
    G = p.layer(blur=12, compose="screen")
    for X in (-1.5, 1.5):
        cam.poly(F, [(X - 0.04, h, 0.8), (X + 0.04, h, 0.8), (X + 0.04, h, zf), (X - 0.04, h, zf)], "#f4f8ff")
        cam.poly(G, [(X - 0.1, h, 0.8), (X + 0.1, h, 0.8), (X + 0.1, h, zf), (X - 0.1, h, zf)], "#dfe8ff", 0.7)
    # reflections of the lights on the table
    Rf = p.layer(blur=16, compose="screen", opacity=0.4)
    cam.poly(Rf, [(-0.3, 0.761, 2.3), (0.3, 0.761, 2.3), (0.3, 0.761, 8.5), (-0.3, 0.761, 8.5)], "#ffffff", 0.5)
    p.vignette(0.45)
    return p


JOBS = {
    "01_cafe_interior": cafe_interior,
    "02_city_street_dusk": city_street_dusk,
    "03_rainy_night_street": rainy_night_street,
    "04_apartment_room": apartment_room,
    "05_legal_aid_office": legal_aid_office,
    "06_bakery_interior": bakery_interior,
    "07_old_bookstore": old_bookstore,
    "08_backstage": backstage,
    "09_music_studio": music_studio,
    "10_train_station": train_station,
    "11_community_center": community_center,
    "12_office_meeting_room": office_meeting_room,
}
