"""Scene pieces shared by the backgrounds and the illustrations.

Every function draws into a Layer (see mvg.py) with y pointing down, in pixels of
the 1920x1080 canvas unless the caller scales. Randomness always comes from the
random.Random passed in, so pictures are reproducible.
"""

import math

from mvg import mix, shade, lerp

W, H = 1920, 1080


# --- rooms -------------------------------------------------------------------------

def room(lay, back, colors, w=W, h=H):
    """One-point perspective box: back wall rectangle back=(x1, y1, x2, y2); the four
    other faces run from its corners to the picture corners. colors: dict with back,
    left, right, ceil, floor (each a colour or a pair of colours for a gradient from
    the picture edge to the back wall)."""
    x1, y1, x2, y2 = back

    def two(c):
        return c if isinstance(c, (tuple, list)) else (c, c)

    c = two(colors["ceil"])
    lay.grad_poly([(0, 0), (w, 0), (x2, y1), (x1, y1)], (0, 0), (0, y1), [c[0], c[1]])
    c = two(colors["floor"])
    lay.grad_poly([(0, h), (w, h), (x2, y2), (x1, y2)], (0, h), (0, y2), [c[0], c[1]])
    c = two(colors["left"])
    lay.grad_poly([(0, 0), (x1, y1), (x1, y2), (0, h)], (0, 0), (x1, 0), [c[0], c[1]])
    c = two(colors["right"])
    lay.grad_poly([(w, 0), (x2, y1), (x2, y2), (w, h)], (w, 0), (x2, 0), [c[0], c[1]])
    c = two(colors["back"])
    lay.vgrad(x1, y1, x2, y2, [c[0], c[1]])


def persp(back, t_depth, u, v, side, w=W, h=H):
    """Point on a side face of a room(). side: 'left', 'right', 'floor' or 'ceil'.
    t_depth 0 is the picture edge, 1 the back wall; u runs along the face across
    (0..1 top to bottom for walls, left to right for floor/ceiling)."""
    x1, y1, x2, y2 = back
    if side == "left":
        top = (lerp(0, x1, t_depth), lerp(0, y1, t_depth))
        bot = (lerp(0, x1, t_depth), lerp(h, y2, t_depth))
    elif side == "right":
        top = (lerp(w, x2, t_depth), lerp(0, y1, t_depth))
        bot = (lerp(w, x2, t_depth), lerp(h, y2, t_depth))
    elif side == "floor":
        top = (lerp(0, x1, t_depth), lerp(h, y2, t_depth))
        bot = (lerp(w, x2, t_depth), lerp(h, y2, t_depth))
    else:
        top = (lerp(0, x1, t_depth), lerp(0, y1, t_depth))
        bot = (lerp(w, x2, t_depth), lerp(0, y1, t_depth))
    return (lerp(top[0], bot[0], u), lerp(top[1], bot[1], u))


def wall_quad(back, side, t0, t1, u0, u1):
    """Quad on a side face between depths t0..t1 and across u0..u1."""
    return [persp(back, t0, u0, 0, side), persp(back, t1, u0, 0, side),
            persp(back, t1, u1, 0, side), persp(back, t0, u1, 0, side)]


def plank_floor(lay, back, color, lines=14, alpha=0.35, w=W, h=H):
    """Floor boards converging to the vanishing point of the back wall."""
    x1, y1, x2, y2 = back
    for i in range(lines + 1):
        t = i / lines
        xa = lerp(-w * 0.6, w * 1.6, t)
        xb = lerp(x1, x2, t)
        lay.line(xa, h, xb, y2, color, 2, alpha)
    # cross joints get denser towards the back
    for k in range(1, 9):
        d = 1 - (0.78 ** k)
        y = lerp(h, y2, d)
        lay.line(lerp(0, x1, d), y, lerp(w, x2, d), y, color, 1.5, alpha * 0.6)


def tile_floor(lay, back, color, n=10, alpha=0.3, w=W, h=H):
    x1, y1, x2, y2 = back
    for i in range(-n, 2 * n + 1):
        t = i / n
        lay.line(lerp(0, w, t) * 1.0, h, lerp(x1, x2, t), y2, color, 2, alpha)
    for k in range(1, 12):
        d = 1 - (0.8 ** k)
        y = lerp(h, y2, d)
        lay.line(lerp(0, x1, d), y, lerp(w, x2, d), y, color, 2, alpha)


# --- light -------------------------------------------------------------------------

def bokeh(lay, rnd, n, box, colors, rmin, rmax, alpha=0.5):
    x0, y0, x1, y1 = box
    for _ in range(n):
        r = rnd.uniform(rmin, rmax)
        c = rnd.choice(colors)
        lay.circle(rnd.uniform(x0, x1), rnd.uniform(y0, y1), r, c, alpha * rnd.uniform(0.4, 1.0))


def rain(lay, rnd, n, color="#cfe0ff", alpha=0.35, angle=12, lmin=30, lmax=90, width=1.6,
         box=(0, 0, W, H)):
    x0, y0, x1, y1 = box
    dx = math.tan(math.radians(angle))
    for _ in range(n):
        x = rnd.uniform(x0 - 100, x1 + 100)
        y = rnd.uniform(y0 - 50, y1)
        ln = rnd.uniform(lmin, lmax)
        lay.line(x, y, x - dx * ln, y + ln, color, width * rnd.uniform(0.6, 1.2),
                 alpha * rnd.uniform(0.4, 1.0))


def light_cone(lay, x, y, w_top, w_bot, length, color, alpha=0.25):
    lay.poly([(x - w_top / 2, y), (x + w_top / 2, y), (x + w_bot / 2, y + length),
              (x - w_bot / 2, y + length)], color, alpha)


def pendant_lamp(lay, glow, x, y_ceiling, y_lamp, size, shade_color, light="#ffd68a",
                 glow_r=None, glow_alpha=0.8):
    lay.line(x, y_ceiling, x, y_lamp, "#1b1410", 3)
    s = size
    lay.poly([(x - s * 0.25, y_lamp), (x + s * 0.25, y_lamp), (x + s * 0.6, y_lamp + s * 0.55),
              (x - s * 0.6, y_lamp + s * 0.55)], shade_color)
    lay.ellipse(x, y_lamp + s * 0.55, s * 0.6, s * 0.1, shade(shade_color, 0.6))
    lay.ellipse(x, y_lamp + s * 0.58, s * 0.3, s * 0.12, light)
    if glow is not None:
        glow.circle(x, y_lamp + s * 0.6, glow_r or s * 1.6, light, glow_alpha)


def street_lamp(lay, glow, x, y_ground, height, color="#20242c", light="#ffd27a", arm=1):
    top = y_ground - height
    lay.rect(x - 5, top, x + 5, y_ground, color)
    lay.line(x, top + 6, x + arm * 50, top - 8, color, 8)
    lay.ellipse(x + arm * 62, top - 4, 26, 10, color)
    lay.ellipse(x + arm * 62, top + 4, 16, 6, light)
    if glow is not None:
        glow.circle(x + arm * 62, top + 8, 70, light, 0.9)


# --- things ------------------------------------------------------------------------

def window(lay, x1, y1, x2, y2, frame, glass=("#9cc7e8", "#e8f2fa"), cols=2, rows=2,
           bar=10, sill=None):
    lay.rect(x1 - bar, y1 - bar, x2 + bar, y2 + bar, frame)
    lay.vgrad(x1, y1, x2, y2, list(glass))
    for i in range(1, cols):
        x = lerp(x1, x2, i / cols)
        lay.rect(x - bar / 2, y1, x + bar / 2, y2, frame)
    for j in range(1, rows):
        y = lerp(y1, y2, j / rows)
        lay.rect(x1, y - bar / 2, x2, y + bar / 2, frame)
    if sill:
        lay.rect(x1 - bar * 2.5, y2 + bar, x2 + bar * 2.5, y2 + bar * 2.6, sill)


def blinds(lay, x1, y1, x2, y2, color, gap=22, alpha=0.55):
    y = y1
    while y < y2:
        lay.rect(x1, y, x2, min(y2, y + gap * 0.45), color, alpha)
        y += gap


BOOK_COLORS = ["#7a2e2a", "#2f4a6b", "#6b5a2f", "#3d5e3a", "#8a6d3b", "#5a3550", "#a0522d",
               "#2e5b5b", "#c2a16b", "#4b3b2f", "#8c3b3b", "#3b4b6b", "#d8c8a8", "#6e7b4a"]


def books_row(lay, rnd, x1, x2, y_base, hmin, hmax, palette=BOOK_COLORS, lean=True):
    x = x1
    while x < x2 - 8:
        bw = rnd.uniform(10, 26)
        bh = rnd.uniform(hmin, hmax)
        c = rnd.choice(palette)
        if lean and rnd.random() < 0.06 and x + bh < x2:
            # a book lying flat
            lay.rect(x, y_base - bw, x + bh, y_base, c)
            lay.line(x + 4, y_base - bw / 2, x + bh - 4, y_base - bw / 2, shade(c, 1.25), 2, 0.6)
            x += bh + 2
            continue
        lay.rect(x, y_base - bh, x + bw, y_base, c)
        lay.rect(x + 2, y_base - bh * 0.8, x + bw - 2, y_base - bh * 0.74, shade(c, 1.3), 0.7)
        lay.rect(x + 2, y_base - bh * 0.3, x + bw - 2, y_base - bh * 0.26, shade(c, 1.3), 0.5)
        x += bw + rnd.uniform(0.5, 2.5)


def bookshelf(lay, rnd, x1, y1, x2, y2, shelves, wood="#5a3b24", palette=BOOK_COLORS,
              fill=0.9):
    lay.rect(x1, y1, x2, y2, shade(wood, 0.55))
    side = max(10, (x2 - x1) * 0.03)
    lay.rect(x1, y1, x1 + side, y2, wood)
    lay.rect(x2 - side, y1, x2, y2, wood)
    lay.rect(x1, y1, x2, y1 + side, wood)
    step = (y2 - y1 - side) / shelves
    for i in range(shelves):
        top = y1 + side + i * step
        base = top + step - side * 0.8
        if rnd.random() < fill:
            books_row(lay, rnd, x1 + side + 2, x2 - side - 2, base, step * 0.55, step * 0.85, palette)
        lay.rect(x1, base, x2, base + side * 0.8, wood)
        lay.rect(x1, base + side * 0.8, x2, base + side * 1.1, shade(wood, 0.4), 0.6)


def plant(lay, rnd, x, y, s, pot="#b5651d", leaf="#3f7a3a", kind="bush"):
    """Potted plant standing on y (bottom of the pot)."""
    if kind == "tall":
        for i in range(9):
            a = math.radians(-90 + rnd.uniform(-45, 45))
            ln = s * rnd.uniform(1.2, 2.2)
            ex, ey = x + math.cos(a) * ln, y - s * 0.9 + math.sin(a) * ln
            lay.line(x, y - s * 0.8, ex, ey, shade(leaf, 0.8), 3)
            lay.ellipse(ex, ey, s * 0.28, s * 0.12, shade(leaf, rnd.uniform(0.8, 1.2)))
    else:
        for i in range(14):
            ang = rnd.uniform(0, math.tau)
            r = s * rnd.uniform(0.2, 0.6)
            lay.circle(x + math.cos(ang) * r, y - s * 1.0 + math.sin(ang) * r * 0.7,
                       s * rnd.uniform(0.22, 0.36), shade(leaf, rnd.uniform(0.75, 1.25)))
    lay.poly([(x - s * 0.45, y - s * 0.7), (x + s * 0.45, y - s * 0.7), (x + s * 0.33, y),
              (x - s * 0.33, y)], pot)
    lay.rect(x - s * 0.5, y - s * 0.78, x + s * 0.5, y - s * 0.66, shade(pot, 0.8))


def cup(lay, x, y, s, color="#f4efe6", drink="#6b3e26", saucer=True):
    """Cup seen slightly from above, standing on y."""
    if saucer:
        lay.ellipse(x, y, s * 1.2, s * 0.3, shade(color, 0.85))
        lay.ellipse(x, y - s * 0.04, s * 0.95, s * 0.22, color)
    lay.poly([(x - s * 0.6, y - s * 0.95), (x + s * 0.6, y - s * 0.95), (x + s * 0.45, y - s * 0.05),
              (x - s * 0.45, y - s * 0.05)], color)
    lay.ellipse(x, y - s * 0.05, s * 0.45, s * 0.1, color)
    lay.arc(x + s * 0.7, y - s * 0.55, s * 0.22, s * 0.25, -90, 90, color, s * 0.1)
    lay.ellipse(x, y - s * 0.95, s * 0.6, s * 0.16, shade(color, 0.9))
    lay.ellipse(x, y - s * 0.95, s * 0.52, s * 0.12, drink)


def steam(lay, x, y, s, color="#ffffff", alpha=0.35, n=3):
    for i in range(n):
        ox = (i - (n - 1) / 2) * s * 0.3
        d = "M %.1f %.1f C %.1f %.1f %.1f %.1f %.1f %.1f S %.1f %.1f %.1f %.1f" % (
            x + ox, y, x + ox - s * 0.3, y - s * 0.5, x + ox + s * 0.3, y - s * 0.8,
            x + ox, y - s * 1.2, x + ox + s * 0.2, y - s * 1.8, x + ox - s * 0.1, y - s * 2.2)
        lay.path(d, None, alpha, color, s * 0.12)


def chair(lay, x, y, s, color, back=True, facing=1):
    """Simple side-view chair with its feet on y."""
    seat = y - s * 0.9
    lay.rect(x - s * 0.4, seat - s * 0.08, x + s * 0.4, seat, color)
    lay.rect(x - s * 0.38, seat, x - s * 0.32, y, shade(color, 0.8))
    lay.rect(x + s * 0.32, seat, x + s * 0.38, y, shade(color, 0.8))
    if back:
        bx = x - facing * s * 0.38
        lay.rect(bx - s * 0.04, seat - s * 0.9, bx + s * 0.04, seat, color)
        lay.rect(bx - s * 0.05, seat - s * 0.9, bx + facing * s * 0.05 * 0 + s * 0.05, seat - s * 0.75, color)


def round_table(lay, x, y, s, top="#8a5a3a", leg="#2a2a2a"):
    """Cafe table: elliptical top at height, one leg; y is the floor."""
    ty = y - s * 1.05
    lay.rect(x - s * 0.05, ty, x + s * 0.05, y, leg)
    lay.ellipse(x, y, s * 0.35, s * 0.06, leg)
    lay.ellipse(x, ty + s * 0.04, s * 0.75, s * 0.17, shade(top, 0.7))
    lay.ellipse(x, ty, s * 0.75, s * 0.16, top)


def umbrella(lay, x, y, r, color, handle="#222222", tilt=0):
    pts = []
    for i in range(13):
        a = math.radians(180 + i * 15)
        pts.append((x + math.cos(a) * r, y + math.sin(a) * r * 0.6))
    # scalloped rim
    rim = []
    for i in range(6):
        xa = x - r + i * r / 3
        rim.append((xa + r / 6, y + r * 0.08))
    lay.poly(pts + [(x + r, y)] + list(reversed(rim)) + [(x - r, y)], color)
    for i in range(1, 6):
        a = math.radians(180 + i * 30)
        lay.line(x, y - r * 0.6, x + math.cos(a) * r, y + math.sin(a) * r * 0.6 + r * 0.05,
                 shade(color, 0.75), 2, 0.7)
    lay.line(x, y - r * 0.6, x, y + r * 0.9, handle, 4)
    lay.arc(x - r * 0.08, y + r * 0.9, r * 0.08, r * 0.08, 0, 180, handle, 4)


# --- outdoors ----------------------------------------------------------------------

def skyline(lay, rnd, x0, x1, y_base, hmin, hmax, color, lit=None, lit_prob=0.35,
            wmin=60, wmax=160, glow=None):
    x = x0
    while x < x1:
        bw = rnd.uniform(wmin, wmax)
        bh = rnd.uniform(hmin, hmax)
        lay.rect(x, y_base - bh, x + bw, y_base, color)
        if rnd.random() < 0.3:
            lay.rect(x + bw * 0.4, y_base - bh - 24, x + bw * 0.45, y_base - bh, color)
        if lit:
            for wy in range(int(y_base - bh + 14), int(y_base - 10), 22):
                for wx in range(int(x + 8), int(x + bw - 14), 18):
                    if rnd.random() < lit_prob:
                        c = rnd.choice(lit)
                        lay.rect(wx, wy, wx + 9, wy + 12, c, 0.9)
                        if glow is not None and rnd.random() < 0.15:
                            glow.rect(wx - 4, wy - 4, wx + 13, wy + 16, c, 0.5)
        x += bw + rnd.uniform(0, 10)


def tree_crown(lay, rnd, cx, cy, r, colors, n=26, alpha=1.0):
    for _ in range(n):
        a = rnd.uniform(0, math.tau)
        d = r * math.sqrt(rnd.random()) * 0.8
        lay.circle(cx + math.cos(a) * d, cy + math.sin(a) * d * 0.75, r * rnd.uniform(0.22, 0.4),
                   rnd.choice(colors), alpha)


def plane_tree(lay, rnd, x, y_ground, h, trunk="#4a3a2c", leaves=("#c8922e", "#a8741f", "#d9a441"),
               alpha=1.0):
    top = y_ground - h
    lay.poly([(x - h * 0.035, y_ground), (x + h * 0.035, y_ground), (x + h * 0.02, top + h * 0.3),
              (x - h * 0.02, top + h * 0.3)], trunk)
    lay.line(x, top + h * 0.45, x - h * 0.18, top + h * 0.22, trunk, h * 0.018)
    lay.line(x, top + h * 0.4, x + h * 0.2, top + h * 0.18, trunk, h * 0.016)
    tree_crown(lay, rnd, x, top + h * 0.22, h * 0.32, list(leaves), 34, alpha)


def pedestrian(lay, x, y_feet, h, color, alpha=1.0, umbrella_color=None, bag=False, stride=0.0):
    """A simple silhouette of a walking person, feet on y_feet, height h."""
    head = h * 0.12
    lay.circle(x, y_feet - h + head, head * 0.95, color, alpha)
    body_top = y_feet - h + head * 2.0
    hip = y_feet - h * 0.47
    lay.poly([(x - h * 0.11, body_top), (x + h * 0.11, body_top), (x + h * 0.12, hip),
              (x - h * 0.12, hip)], color, alpha)
    lay.line(x - h * 0.05, hip, x - h * 0.05 - stride * h * 0.12, y_feet, color, h * 0.075, alpha)
    lay.line(x + h * 0.05, hip, x + h * 0.05 + stride * h * 0.12, y_feet, color, h * 0.075, alpha)
    lay.line(x - h * 0.11, body_top + h * 0.03, x - h * 0.14 - stride * h * 0.05, hip + h * 0.03,
             color, h * 0.05, alpha)
    lay.line(x + h * 0.11, body_top + h * 0.03, x + h * 0.14 + stride * h * 0.05, hip + h * 0.03,
             color, h * 0.05, alpha)
    if bag:
        lay.rrect(x + h * 0.12, hip - h * 0.12, x + h * 0.22, hip + h * 0.02, 4, color, alpha)
    if umbrella_color:
        umbrella(lay, x + h * 0.05, y_feet - h * 1.02, h * 0.32, umbrella_color, color)


def wires(lay, y, sag, color="#1c1c22", alpha=0.7, n=3, w=W):
    for i in range(n):
        yy = y + i * 16
        d = "M -20 %.1f Q %.1f %.1f %.1f %.1f" % (yy, w / 2, yy + sag, w + 20, yy - 10)
        lay.path(d, None, alpha, color, 2)


def reflections(lay, rnd, lights, y_from, y_to, alpha=0.45):
    """Wet-ground reflections: vertical streaks under each (x, color, width)."""
    for x, c, wdt in lights:
        for k in range(4):
            yy = y_from + (y_to - y_from) * k / 4
            lay.rect(x - wdt / 2 + rnd.uniform(-4, 4), yy, x + wdt / 2 + rnd.uniform(-4, 4),
                     yy + (y_to - y_from) / 4 * rnd.uniform(0.6, 1.0), c, alpha * (1 - k * 0.2))


# --- a tiny perspective camera -------------------------------------------------------

class Cam:
    """Pinhole camera at (0, eye, 0) looking along +Z; X right, Y up (metres).
    Screen y grows downwards. cx, cy is the vanishing point."""

    def __init__(self, f=1000.0, cx=W / 2, cy=480.0, eye=1.6):
        self.f, self.cx, self.cy, self.eye = f, cx, cy, eye

    def p(self, X, Y, Z):
        Z = max(Z, 0.05)
        return (self.cx + self.f * X / Z, self.cy - self.f * (Y - self.eye) / Z)

    def poly(self, lay, pts, fill, alpha=1.0, stroke=None, width=1):
        lay.poly([self.p(*q) for q in pts], fill, alpha, stroke, width)

    def line(self, lay, a, b, color, width=2, alpha=1.0):
        pa, pb = self.p(*a), self.p(*b)
        lay.line(pa[0], pa[1], pb[0], pb[1], color, width, alpha)

    def quad_grad(self, lay, pts, c_near, c_far):
        """Quad coloured from its first edge (points 0-1) to its opposite edge."""
        sp = [self.p(*q) for q in pts]
        a = ((sp[0][0] + sp[1][0]) / 2, (sp[0][1] + sp[1][1]) / 2)
        b = ((sp[2][0] + sp[3][0]) / 2, (sp[2][1] + sp[3][1]) / 2)
        lay.grad_poly(sp, a, b, [c_near, c_far])

    def box(self, lay, x0, x1, y0, y1, z0, z1, front, top=None, side=None, bottom=None):
        """Axis-aligned box; draws the faces the camera can see."""
        top = top or shade(front, 1.15)
        side = side or shade(front, 0.8)
        if x0 > 0:
            self.poly(lay, [(x0, y0, z0), (x0, y0, z1), (x0, y1, z1), (x0, y1, z0)], side)
        if x1 < 0:
            self.poly(lay, [(x1, y0, z0), (x1, y0, z1), (x1, y1, z1), (x1, y1, z0)], side)
        if y1 < self.eye:
            self.poly(lay, [(x0, y1, z0), (x1, y1, z0), (x1, y1, z1), (x0, y1, z1)], top)
        if y0 > self.eye and bottom:
            self.poly(lay, [(x0, y0, z0), (x1, y0, z0), (x1, y0, z1), (x0, y0, z1)], bottom)
        self.poly(lay, [(x0, y0, z0), (x1, y0, z0), (x1, y1, z0), (x0, y1, z0)], front)

    def room(self, lay, xl, xr, h, zfar, colors, znear=0.3):
        """Floor, ceiling, side walls and back wall of a box room."""
        def c2(k):
            v = colors[k]
            return v if isinstance(v, (tuple, list)) else (v, v)
        a, b = c2("floor")
        self.quad_grad(lay, [(xl, 0, znear), (xr, 0, znear), (xr, 0, zfar), (xl, 0, zfar)], a, b)
        a, b = c2("ceil")
        self.quad_grad(lay, [(xl, h, znear), (xr, h, znear), (xr, h, zfar), (xl, h, zfar)], a, b)
        a, b = c2("left")
        self.quad_grad(lay, [(xl, h, znear), (xl, 0, znear), (xl, 0, zfar), (xl, h, zfar)], a, b)
        a, b = c2("right")
        self.quad_grad(lay, [(xr, h, znear), (xr, 0, znear), (xr, 0, zfar), (xr, h, zfar)], a, b)
        a, b = c2("back")
        p0 = self.p(xl, h, zfar)
        p1 = self.p(xr, 0, zfar)
        lay.vgrad(p0[0], p0[1], p1[0], p1[1], [a, b])

    def floor_lines(self, lay, xl, xr, zfar, n, color, alpha=0.3, step=0.0, znear=0.3,
                    width=2):
        """Boards running into the picture (n of them across), and joints every step m."""
        for i in range(n + 1):
            x = lerp(xl, xr, i / n)
            self.line(lay, (x, 0, znear), (x, 0, zfar), color, width, alpha)
        if step > 0:
            z = znear + step
            while z < zfar:
                self.line(lay, (xl, 0, z), (xr, 0, z), color, width * 0.7, alpha * 0.7)
                z += step

    def wall_rect(self, lay, side_x, y0, y1, z0, z1, fill, alpha=1.0):
        self.poly(lay, [(side_x, y0, z0), (side_x, y0, z1), (side_x, y1, z1), (side_x, y1, z0)],
                  fill, alpha)

    def back_rect(self, lay, x0, x1, y0, y1, z, fill, alpha=1.0):
        self.poly(lay, [(x0, y0, z), (x1, y0, z), (x1, y1, z), (x0, y1, z)], fill, alpha)

    def chair(self, lay, X, Z, face, color, seat=0.46, size=0.44, back_h=0.45, leg="#2a2a2a"):
        """Chair standing at (X, Z); face is where the sitter looks: '+x', '-x', '+z', '-z'."""
        hs = size / 2
        x0, x1, z0, z1 = X - hs, X + hs, Z - hs, Z + hs
        lw = 0.035
        legs = [(x0, z0), (x1 - lw, z0), (x0, z1 - lw), (x1 - lw, z1 - lw)]
        legs.sort(key=lambda q: -q[1])
        for lx, lz in legs:
            self.box(lay, lx, lx + lw, 0, seat, lz, lz + lw, leg)
        # backrest on the side opposite to the facing direction
        t = 0.05
        if face == "+x":
            bb = (x0, x0 + t, seat, seat + back_h, z0, z1)
        elif face == "-x":
            bb = (x1 - t, x1, seat, seat + back_h, z0, z1)
        elif face == "+z":
            bb = (x0, x1, seat, seat + back_h, z0, z0 + t)
        else:
            bb = (x0, x1, seat, seat + back_h, z1 - t, z1)
        far_back = face == "+z"
        if not far_back:
            self.box(lay, bb[0], bb[1], bb[2], bb[3], bb[4], bb[5], shade(color, 0.85))
        self.box(lay, x0, x1, seat - 0.05, seat, z0, z1, shade(color, 0.8), top=color)
        if far_back:
            self.box(lay, bb[0], bb[1], bb[2], bb[3], bb[4], bb[5], shade(color, 0.85))
