"""Full-body character portraits, 700x1000, transparent.

One builder draws every character from a spec: body build, skin, hair style and
colour, clothes, and a few accessories. The figures are simple cel-shaded shapes
with darker outlines so they read well over any background.
"""

from mvg import Pic, shade, mix

PW, PH = 700, 1000
CX = 350.0
LINE = "#2b1d1d"


def _f(v):
    return "%.1f" % v


def P(*pts):
    """Path text from a flat list of tokens: numbers become coordinates."""
    out = []
    for t in pts:
        out.append(_f(t) if isinstance(t, (int, float)) else t)
    return " ".join(out)


class Figure:
    def __init__(self, spec):
        self.s = spec
        male = spec.get("male", False)
        k = spec.get("scale", 1.0)
        self.k = k
        self.male = male
        # key heights (y grows downwards); the figure is scaled about the feet
        foot = 968.0

        def Y(v):
            return foot - (foot - v) * k
        self.Y = Y
        self.head_c = (CX, Y(168))
        self.head_r = (76 if male else 73) * k, (88 if male else 86) * k
        self.neck_top, self.shoulder_y = Y(238), Y(294)
        self.sw = (116 if male else 98) * k      # half width at the shoulders
        self.waist_y = Y(478)
        self.ww = (78 if male else 60) * k
        self.hip_y = Y(552)
        self.hw = (82 if male else 86) * k
        self.knee_y = Y(748)
        self.ankle_y = Y(930)
        self.foot_y = foot
        self.elbow = (self.sw + 10 * k, Y(452))
        self.wrist = (self.sw + 14 * k, Y(572))

    # --- parts ------------------------------------------------------------------------
    def legs(self, L):
        s = self.s
        k = self.k
        pants = s.get("pants")
        skin = s["skin"]
        for sgn in (-1, 1):
            hx = CX + sgn * 40 * k
            top_w = 42 * k
            knee_w = 28 * k
            ank_w = 18 * k
            kx = CX + sgn * 44 * k
            ax = CX + sgn * 46 * k
            d = P("M", hx - top_w, self.hip_y - 10, "L", hx + top_w, self.hip_y - 10,
                  "L", kx + knee_w, self.knee_y, "L", ax + ank_w, self.ankle_y,
                  "L", ax - ank_w, self.ankle_y, "L", kx - knee_w, self.knee_y, "Z")
            L.path(d, pants or skin, 1, shade(pants or skin, 0.6), 3)
            if s.get("socks"):
                L.path(P("M", ax - ank_w - 1, self.ankle_y - 50 * k, "L", ax + ank_w + 1,
                         self.ankle_y - 50 * k, "L", ax + ank_w, self.ankle_y, "L", ax - ank_w,
                         self.ankle_y, "Z"), s["socks"], 1, shade(s["socks"], 0.6), 2)
            shoe = s.get("shoes", "#3a2a22")
            heel = s.get("heels", False)
            if heel:
                L.path(P("M", ax - ank_w, self.ankle_y - 6, "C", ax - ank_w, self.foot_y,
                         ax + sgn * 30 * k, self.foot_y + 4, ax + sgn * 34 * k, self.foot_y - 6,
                         "L", ax + ank_w, self.ankle_y - 6, "Z"), shoe, 1, shade(shoe, 0.5), 2)
            else:
                L.ellipse(ax + sgn * 6 * k, self.foot_y - 12 * k, 30 * k, 17 * k, shoe, 1,
                          shade(shoe, 0.5), 3)
                L.rect(ax - 28 * k + sgn * 6 * k, self.foot_y - 8 * k, ax + 34 * k * 0.85 + sgn * 6 * k,
                       self.foot_y - 2 * k, s.get("sole", shade(shoe, 1.6)))

    def skirt(self, L):
        s = self.s
        c = s["skirt"]
        k = self.k
        top = self.waist_y - 6
        hem = self.Y(s.get("skirt_hem", 760))
        flare = s.get("skirt_flare", 1.35)
        d = P("M", CX - self.ww - 4, top, "L", CX + self.ww + 4, top,
              "C", CX + self.hw + 10, self.hip_y, CX + self.hw * flare, hem - 60, CX + self.hw * flare,
              hem, "Q", CX, hem + 18 * k, CX - self.hw * flare, hem,
              "C", CX - self.hw * flare, hem - 60, CX - self.hw - 10, self.hip_y, CX - self.ww - 4, top, "Z")
        L.path(d, c, 1, shade(c, 0.6), 3)
        for t in (-0.45, 0.0, 0.45):
            L.line(CX + self.hw * 0.3 * t, self.hip_y, CX + self.hw * flare * 0.85 * t, hem - 6,
                   shade(c, 0.78), 3, 0.8)

    def torso(self, L, color, top_y=None, hem_y=None, open_front=None):
        k = self.k
        sy = top_y or self.shoulder_y
        hem = hem_y or (self.hip_y + 10)
        sw, ww, hw = self.sw, self.ww, self.hw * (1.02 if self.male else 0.98)
        d = P("M", CX - sw + 14 * k, sy, "Q", CX, sy - 14 * k, CX + sw - 14 * k, sy,
              "Q", CX + sw + 4 * k, sy + 6 * k, CX + sw, sy + 36 * k,
              "C", CX + sw - 10 * k, sy + 120 * k, CX + ww, self.waist_y - 60 * k, CX + ww, self.waist_y,
              "L", CX + hw, hem, "L", CX - hw, hem, "L", CX - ww, self.waist_y,
              "C", CX - ww, self.waist_y - 60 * k, CX - sw + 10 * k, sy + 120 * k, CX - sw, sy + 36 * k,
              "Q", CX - sw - 4 * k, sy + 6 * k, CX - sw + 14 * k, sy, "Z")
        L.path(d, color, 1, shade(color, 0.6), 3)
        return d

    def arm(self, L, sgn, sleeve, skin, pose="down", cuff=None, sleeve_len=1.0):
        """One arm. pose: down (hanging), hip (hand on hip), front (forearm across the body)."""
        k = self.k
        sx, sy = CX + sgn * (self.sw - 14 * k), self.shoulder_y + 22 * k
        ex, ey = CX + sgn * self.elbow[0], self.elbow[1]
        if pose == "down":
            wx, wy = CX + sgn * self.wrist[0], self.wrist[1]
        elif pose == "front":
            wx, wy = CX + sgn * 40 * k, self.waist_y - 20 * k
        elif pose == "hold":
            wx, wy = CX + sgn * 70 * k, self.waist_y + 30 * k
        else:
            wx, wy = CX + sgn * (self.ww + 6 * k), self.waist_y + 8 * k
        uw, fw = 30 * k, 24 * k
        # hand first so the sleeve cuff overlaps it
        hx = wx + (wx - ex) * 0.18
        hy = wy + (wy - ey) * 0.18
        L.ellipse(hx, hy, 17 * k, 22 * k, skin, 1, shade(skin, 0.6), 2.5)
        # upper arm and forearm as one band of two quads
        nx1, ny1 = self._perp(sx, sy, ex, ey)
        nx2, ny2 = self._perp(ex, ey, wx, wy)
        if sleeve_len < 1.0:
            # bare forearm below a short sleeve
            L.path(P("M", ex + nx2 * fw * 0.8, ey + ny2 * fw * 0.8, "L", wx + nx2 * fw * 0.7,
                     wy + ny2 * fw * 0.7, "L", wx - nx2 * fw * 0.7, wy - ny2 * fw * 0.7, "L",
                     ex - nx2 * fw * 0.8, ey - ny2 * fw * 0.8, "Z"), skin, 1, shade(skin, 0.6), 2.5)
            wx2, wy2 = ex + (wx - ex) * 0.15, ey + (wy - ey) * 0.15
        else:
            wx2, wy2 = wx, wy
        d = P("M", sx + nx1 * uw, sy + ny1 * uw, "L", ex + nx1 * uw * 0.92, ey + ny1 * uw * 0.92,
              "L", wx2 + nx2 * fw, wy2 + ny2 * fw, "L", wx2 - nx2 * fw, wy2 - ny2 * fw,
              "L", ex - nx1 * uw * 0.85, ey - ny1 * uw * 0.85, "L", sx - nx1 * uw, sy - ny1 * uw, "Z")
        L.path(d, sleeve, 1, shade(sleeve, 0.6), 3)
        if cuff and sleeve_len >= 1.0:
            L.line(wx + nx2 * fw, wy + ny2 * fw, wx - nx2 * fw, wy - ny2 * fw, cuff, 8 * k)
        return (hx, hy)

    @staticmethod
    def _perp(x1, y1, x2, y2):
        dx, dy = x2 - x1, y2 - y1
        n = (dx * dx + dy * dy) ** 0.5 or 1.0
        return (-dy / n, dx / n)

    def neck(self, L):
        k = self.k
        skin = self.s["skin"]
        L.path(P("M", CX - 22 * k, self.neck_top, "L", CX + 22 * k, self.neck_top, "L", CX + 25 * k,
                 self.shoulder_y + 6 * k, "L", CX - 25 * k, self.shoulder_y + 6 * k, "Z"), skin, 1,
               shade(skin, 0.6), 2.5)
        L.path(P("M", CX - 22 * k, self.neck_top + 8 * k, "Q", CX, self.neck_top + 30 * k, CX + 22 * k,
                 self.neck_top + 8 * k, "L", CX + 22 * k, self.neck_top, "L", CX - 22 * k, self.neck_top,
                 "Z"), shade(skin, 0.85))

    def head(self, L):
        s = self.s
        cx, cy = self.head_c
        rx, ry = self.head_r
        skin = s["skin"]
        # ears
        for sgn in (-1, 1):
            L.ellipse(cx + sgn * rx * 0.98, cy + ry * 0.1, rx * 0.14, ry * 0.16, skin, 1,
                      shade(skin, 0.6), 2.5)
        jaw = 0.42 if self.male else 0.33
        d = P("M", cx - rx, cy - ry * 0.1, "C", cx - rx, cy - ry * 1.15, cx + rx, cy - ry * 1.15, cx + rx,
              cy - ry * 0.1, "C", cx + rx, cy + ry * 0.5, cx + rx * jaw, cy + ry * 0.98, cx, cy + ry,
              "C", cx - rx * jaw, cy + ry * 0.98, cx - rx, cy + ry * 0.5, cx - rx, cy - ry * 0.1, "Z")
        L.path(d, skin, 1, shade(skin, 0.6), 3)

    def face(self, L):
        s = self.s
        cx, cy = self.head_c
        rx, ry = self.head_r
        k = self.k
        eye_c = s.get("eyes", "#4a2e22")
        ey = cy + ry * 0.16
        old = s.get("old", False)
        for sgn in (-1, 1):
            ex = cx + sgn * rx * 0.42
            if old:
                L.arc(ex, ey, 15 * k, 6 * k, 200, 340, LINE, 4)
                L.arc(ex, ey + 16 * k, 12 * k, 4 * k, 20, 160, shade(s["skin"], 0.7), 2)
            else:
                ew, eh = (15 if self.male else 17) * k, (17 if self.male else 22) * k
                L.ellipse(ex, ey + 2 * k, ew, eh, "#ffffff")
                L.ellipse(ex, ey + 4 * k, ew * 0.78, eh * 0.86, eye_c)
                L.ellipse(ex, ey + 8 * k, ew * 0.45, eh * 0.5, shade(eye_c, 0.45))
                L.circle(ex - sgn * 4 * k, ey - 3 * k, 4.5 * k, "#ffffff")
                L.circle(ex + sgn * 4 * k, ey + 11 * k, 2.2 * k, "#ffffff", 0.8)
                # upper lid
                L.path(P("M", ex - ew - 3 * k, ey - eh * 0.35, "Q", ex, ey - eh * 1.25, ex + ew + 3 * k,
                         ey - eh * 0.35), None, 1, LINE, 5 * k)
                if not self.male:
                    L.line(ex + sgn * (ew + 2 * k), ey - eh * 0.4, ex + sgn * (ew + 8 * k), ey - eh * 0.7,
                           LINE, 3 * k)
            # brows
            bc = s.get("brows", shade(s["hair"], 0.7))
            by = ey - (34 if not old else 26) * k
            if s.get("brows_up"):
                # worried or surprised: the inner ends lifted (sgn -1 is the left eye)
                inner, outer = ex - sgn * 16 * k, ex + sgn * 16 * k
                L.path(P("M", inner, by - 10 * k, "Q", ex, by - 12 * k, outer, by + 2 * k), None, 1, bc,
                       (5 if self.male or old else 4) * k)
            else:
                L.path(P("M", ex - 16 * k, by + 3 * k, "Q", ex, by - (6 if not s.get("stern") else 1) * k,
                         ex + 16 * k, by + (3 if not s.get("stern") else -2) * k * sgn * (-1 if s.get("stern") else 1)),
                       None, 1, bc, (5 if self.male or old else 4) * k)
        # nose and mouth
        L.path(P("M", cx + 2 * k, cy + ry * 0.36, "L", cx - 3 * k, cy + ry * 0.46, "L", cx + 3 * k,
                 cy + ry * 0.47), None, 1, shade(s["skin"], 0.62), 2.5)
        mouth = s.get("mouth", "smile")
        my = cy + ry * 0.66
        lip = s.get("lips", "#b0504a")
        if mouth == "smile":
            L.path(P("M", cx - 14 * k, my, "Q", cx, my + 11 * k, cx + 14 * k, my), None, 1, lip, 3.5 * k)
        elif mouth == "grin":
            L.path(P("M", cx - 17 * k, my - 2 * k, "Q", cx, my + 22 * k, cx + 17 * k, my - 2 * k, "Z"),
                   "#8a3a3a", 1, LINE, 2.5)
            L.path(P("M", cx - 15 * k, my - 1 * k, "L", cx + 15 * k, my - 1 * k, "L", cx + 12 * k, my + 4 * k,
                     "L", cx - 12 * k, my + 4 * k, "Z"), "#ffffff")
        elif mouth == "frown":
            L.path(P("M", cx - 13 * k, my + 7 * k, "Q", cx, my - 5 * k, cx + 13 * k, my + 7 * k), None, 1, lip,
                   3.5 * k)
        elif mouth == "open":
            L.path(P("M", cx - 14 * k, my - 2 * k, "Q", cx, my + 18 * k, cx + 14 * k, my - 2 * k, "Z"),
                   "#8a3a3a", 1, LINE, 2.5)
            L.path(P("M", cx - 8 * k, my + 6 * k, "Q", cx, my + 12 * k, cx + 8 * k, my + 6 * k), "#e07a7a")
        else:
            L.line(cx - 11 * k, my + 2 * k, cx + 11 * k, my + 2 * k, lip, 3.5 * k)
        if s.get("blush", True):
            for sgn in (-1, 1):
                L.ellipse(cx + sgn * rx * 0.55, cy + ry * 0.5, 16 * k, 7 * k, "#ff8a8a", 0.35)
        if s.get("moustache"):
            L.path(P("M", cx - 26 * k, my - 4 * k, "Q", cx, my - 22 * k, cx + 26 * k, my - 4 * k, "Q", cx,
                     my - 8 * k, cx - 26 * k, my - 4 * k, "Z"), s["moustache"], 1, shade(s["moustache"], 0.6), 2)
        if s.get("wrinkles"):
            for sgn in (-1, 1):
                L.arc(cx + sgn * rx * 0.3, cy + ry * 0.55, 10 * k, 14 * k, 90 - sgn * 60, 90 + sgn * 0,
                      shade(s["skin"], 0.7), 2)
        if s.get("flour"):
            for dx, dy, r in ((-0.55, 0.3, 6), (-0.45, 0.38, 4), (-0.62, 0.42, 3)):
                L.circle(cx + dx * rx, cy + dy * ry, r * k, "#ffffff", 0.85)

    def glasses(self, L, round_=False, color="#2a2a34"):
        cx, cy = self.head_c
        rx, ry = self.head_r
        k = self.k
        ey = cy + ry * 0.18
        for sgn in (-1, 1):
            ex = cx + sgn * rx * 0.42
            if round_:
                L.circle(ex, ey, 24 * k, "#ffffff", 0.12, color, 4)
            else:
                L.rrect(ex - 27 * k, ey - 16 * k, ex + 27 * k, ey + 18 * k, 6 * k, "#ffffff", 0.12, color, 3.5)
        L.line(cx - rx * 0.42 + (24 if round_ else 27) * k, ey - 2 * k, cx + rx * 0.42 - (24 if round_ else 27) * k,
               ey - 2 * k, color, 3)
        for sgn in (-1, 1):
            L.line(cx + sgn * (rx * 0.42 + (24 if round_ else 27) * k), ey - 4 * k, cx + sgn * rx * 0.96,
                   ey - 10 * k, color, 3)

    # --- hair ---------------------------------------------------------------------------
    def hair_back(self, L):
        s = self.s
        st = s["hair_style"]
        c = s["hair"]
        cx, cy = self.head_c
        rx, ry = self.head_r
        k = self.k
        out = shade(c, 0.55)
        if st == "long":
            hem = self.Y(s.get("hair_len", 560))
            d = P("M", cx - rx * 1.12, cy - ry * 0.3, "C", cx - rx * 1.3, cy + ry * 1.4, cx - rx * 1.45, hem - 90,
                  cx - rx * 1.2, hem, "Q", cx, hem + 30 * k, cx + rx * 1.2, hem,
                  "C", cx + rx * 1.45, hem - 90, cx + rx * 1.3, cy + ry * 1.4, cx + rx * 1.12, cy - ry * 0.3, "Z")
            L.path(d, shade(c, 0.85), 1, out, 3)
        elif st == "mid":
            hem = self.Y(s.get("hair_len", 330))
            d = P("M", cx - rx * 1.12, cy - ry * 0.3, "C", cx - rx * 1.25, cy + ry * 0.8, cx - rx * 1.3, hem - 40,
                  cx - rx * 1.05, hem, "Q", cx, hem + 20 * k, cx + rx * 1.05, hem,
                  "C", cx + rx * 1.3, hem - 40, cx + rx * 1.25, cy + ry * 0.8, cx + rx * 1.12, cy - ry * 0.3, "Z")
            L.path(d, shade(c, 0.85), 1, out, 3)
        elif st == "bob":
            d = P("M", cx - rx * 1.14, cy - ry * 0.4, "C", cx - rx * 1.28, cy + ry * 0.5, cx - rx * 1.22,
                  cy + ry * 0.95, cx - rx * 0.9, cy + ry * 1.02, "L", cx + rx * 0.9, cy + ry * 1.02,
                  "C", cx + rx * 1.22, cy + ry * 0.95, cx + rx * 1.28, cy + ry * 0.5, cx + rx * 1.14, cy - ry * 0.4, "Z")
            L.path(d, shade(c, 0.85), 1, out, 3)

    def hair_front(self, L):
        s = self.s
        st = s["hair_style"]
        c = s["hair"]
        cx, cy = self.head_c
        rx, ry = self.head_r
        k = self.k
        out = shade(c, 0.55)
        hi = shade(c, 1.25)
        if st in ("long", "mid", "bob"):
            # cap with side-swept or straight bangs
            part = s.get("part", "side")
            if part == "center":
                d = P("M", cx - rx * 1.14, cy + ry * (0.9 if st == "long" else 0.6),
                      "C", cx - rx * 1.25, cy - ry * 0.9, cx - rx * 0.5, cy - ry * 1.32, cx, cy - ry * 1.12,
                      "C", cx + rx * 0.5, cy - ry * 1.32, cx + rx * 1.25, cy - ry * 0.9, cx + rx * 1.14,
                      cy + ry * (0.9 if st == "long" else 0.6),
                      "C", cx + rx * 1.0, cy + ry * 0.2, cx + rx * 0.85, cy - ry * 0.3, cx + rx * 0.5, cy - ry * 0.55,
                      "Q", cx + rx * 0.15, cy - ry * 0.72, cx, cy - ry * 0.95,
                      "Q", cx - rx * 0.15, cy - ry * 0.72, cx - rx * 0.5, cy - ry * 0.55,
                      "C", cx - rx * 0.85, cy - ry * 0.3, cx - rx * 1.0, cy + ry * 0.2, cx - rx * 1.14,
                      cy + ry * (0.9 if st == "long" else 0.6), "Z")
            else:
                d = P("M", cx - rx * 1.14, cy + ry * 0.55,
                      "C", cx - rx * 1.3, cy - ry * 0.9, cx - rx * 0.4, cy - ry * 1.35, cx + rx * 0.3, cy - ry * 1.15,
                      "C", cx + rx * 1.1, cy - ry * 1.0, cx + rx * 1.25, cy - ry * 0.4, cx + rx * 1.14, cy + ry * 0.55,
                      "C", cx + rx * 1.02, cy + ry * 0.1, cx + rx * 0.95, cy - ry * 0.25, cx + rx * 0.75, cy - ry * 0.4,
                      "L", cx + rx * 0.55, cy - ry * 0.18, "L", cx + rx * 0.35, cy - ry * 0.5,
                      "L", cx + rx * 0.05, cy - ry * 0.2, "L", cx - rx * 0.15, cy - ry * 0.55,
                      "C", cx - rx * 0.5, cy - ry * 0.3, cx - rx * 0.85, cy - ry * 0.05, cx - rx * 0.9, cy + ry * 0.2,
                      "C", cx - rx * 1.0, cy + ry * 0.3, cx - rx * 1.1, cy + ry * 0.45, cx - rx * 1.14, cy + ry * 0.55, "Z")
            L.path(d, c, 1, out, 3)
            # side locks framing the face
            for sgn in (-1, 1):
                ln = {"long": 1.25, "mid": 1.05, "bob": 0.95}[st]
                L.path(P("M", cx + sgn * rx * 0.88, cy - ry * 0.2, "C", cx + sgn * rx * 1.05, cy + ry * 0.4,
                         cx + sgn * rx * 1.02, cy + ry * ln * 0.8, cx + sgn * rx * 0.92, cy + ry * ln,
                         "C", cx + sgn * rx * 1.18, cy + ry * ln * 0.7, cx + sgn * rx * 1.2, cy + ry * 0.1,
                         cx + sgn * rx * 1.1, cy - ry * 0.35, "Z"), c, 1, out, 2.5)
            # shine
            L.path(P("M", cx - rx * 0.6, cy - ry * 0.85, "Q", cx - rx * 0.1, cy - ry * 1.05, cx + rx * 0.4,
                     cy - ry * 0.9), None, 0.6, hi, 7 * k)
        elif st == "messy":
            spikes = []
            n = 9
            for i in range(n + 1):
                t = i / n
                import math
                ang = math.pi * (1.05 + 0.9 * t)
                r_out = 1.28 if i % 2 == 0 else 1.05
                spikes.append((cx + math.cos(ang) * rx * r_out, cy - ry * 0.15 + math.sin(ang) * ry * r_out))
            d = "M %.1f %.1f " % (cx - rx * 1.1, cy + ry * 0.35)
            for x, y in spikes:
                d += "L %.1f %.1f " % (x, y)
            d += "L %.1f %.1f " % (cx + rx * 1.1, cy + ry * 0.3)
            # fringe
            d += P("L", cx + rx * 0.9, cy - ry * 0.05, "L", cx + rx * 0.7, cy - ry * 0.35, "L", cx + rx * 0.45,
                   cy - ry * 0.05, "L", cx + rx * 0.25, cy - ry * 0.4, "L", cx, cy - ry * 0.02,
                   "L", cx - rx * 0.2, cy - ry * 0.42, "L", cx - rx * 0.45, cy - ry * 0.08, "L", cx - rx * 0.7,
                   cy - ry * 0.38, "L", cx - rx * 0.9, cy + ry * 0.0, "Z")
            L.path(d, c, 1, out, 3)
            L.path(P("M", cx - rx * 0.5, cy - ry * 0.9, "Q", cx, cy - ry * 1.1, cx + rx * 0.5, cy - ry * 0.9),
                   None, 0.5, hi, 6 * k)
        elif st == "old":
            d = P("M", cx - rx * 1.06, cy + ry * 0.1, "C", cx - rx * 1.15, cy - ry * 0.7, cx - rx * 0.7,
                  cy - ry * 1.0, cx - rx * 0.45, cy - ry * 0.95, "Q", cx, cy - ry * 0.72, cx + rx * 0.45,
                  cy - ry * 0.95, "C", cx + rx * 0.7, cy - ry * 1.0, cx + rx * 1.15, cy - ry * 0.7, cx + rx * 1.06,
                  cy + ry * 0.1, "C", cx + rx * 0.98, cy - ry * 0.3, cx + rx * 0.8, cy - ry * 0.55, cx + rx * 0.5,
                  cy - ry * 0.6, "Q", cx, cy - ry * 0.5, cx - rx * 0.5, cy - ry * 0.6,
                  "C", cx - rx * 0.8, cy - ry * 0.55, cx - rx * 0.98, cy - ry * 0.3, cx - rx * 1.06, cy + ry * 0.1, "Z")
            L.path(d, c, 1, out, 3)

    # --- whole figure -------------------------------------------------------------------
    def draw(self, p, tx=0.0, ty=0.0, sc=1.0, shadow=True, blur=0.0):
        """Adds the figure's layers to p, placed by x' = tx + sc * x, y' = ty + sc * y."""
        s = self.s
        layers = []

        def lay(**kw):
            L = p.layer(**kw)
            if sc != 1.0 or tx or ty:
                L.raw("push graphic-context\naffine %.4f,0,0,%.4f,%.1f,%.1f" % (sc, sc, tx, ty))
            layers.append(L)
            return L
        if shadow:
            sh = lay(blur=8 * sc)
            sh.ellipse(CX, self.foot_y - 4, 130 * self.k, 18 * self.k, "#000000", 0.28)
        back = lay(blur=blur)
        body = lay(blur=blur)
        front = lay(blur=blur)
        self.hair_back(back)
        if s.get("behind"):
            s["behind"](self, back)
        self.legs(body)
        if s.get("skirt"):
            self.skirt(body)
        s["outfit"](self, body)
        self.neck(body)
        if s.get("collar"):
            s["collar"](self, body)
        self.head(front)
        self.face(front)
        self.hair_front(front)
        if s.get("extra"):
            s["extra"](self, front)
        if sc != 1.0 or tx or ty:
            for L in layers:
                L.raw("pop graphic-context")
        return p


# --- the cast ------------------------------------------------------------------------

def _zhixia_outfit(f, L):
    k = f.k
    sweater = "#efe2c8"
    f.arm(L, -1, sweater, f.s["skin"], "down", cuff=shade(sweater, 0.85))
    f.torso(L, sweater)
    # apron
    apr = "#3f6b52"
    top = f.shoulder_y + 90 * k
    L.path(P("M", CX - 58 * k, top, "L", CX + 58 * k, top, "L", CX + 66 * k, f.waist_y,
             "C", CX + f.hw + 20 * k, f.hip_y + 40 * k, CX + f.hw + 26 * k, f.knee_y - 40 * k, CX + f.hw + 18 * k,
             f.knee_y + 10 * k, "L", CX - f.hw - 18 * k, f.knee_y + 10 * k,
             "C", CX - f.hw - 26 * k, f.knee_y - 40 * k, CX - f.hw - 20 * k, f.hip_y + 40 * k, CX - 66 * k, f.waist_y,
             "Z"), apr, 1, shade(apr, 0.6), 3)
    for sgn in (-1, 1):
        L.line(CX + sgn * 52 * k, top, CX + sgn * 40 * k, f.neck_top + 52 * k, apr, 12 * k)
    L.rrect(CX - 48 * k, f.waist_y + 50 * k, CX + 48 * k, f.waist_y + 120 * k, 10 * k, shade(apr, 0.85), 1,
            shade(apr, 0.6), 2.5)
    L.line(CX, f.waist_y + 50 * k, CX, f.waist_y + 120 * k, shade(apr, 0.6), 2.5)
    L.line(CX - f.ww - 4, f.waist_y, CX + f.ww + 4, f.waist_y, shade(apr, 0.7), 8 * k)
    # little lamp embroidered on the pocket
    L.circle(CX - 24 * k, f.waist_y + 80 * k, 8 * k, "#f2c24a")
    f.arm(L, 1, sweater, f.s["skin"], "front", cuff=shade(sweater, 0.85))


def _zhixia_extra(f, L):
    # a low ponytail brought forward over the right shoulder, with a yellow tie
    cx, cy = f.head_c
    rx, ry = f.head_r
    k = f.k
    c = f.s["hair"]
    L.path(P("M", cx + rx * 0.85, cy + ry * 0.75, "C", cx + rx * 1.5, cy + ry * 1.4, cx + rx * 1.55,
             cy + ry * 2.6, cx + rx * 1.2, cy + ry * 3.1, "C", cx + rx * 1.1, cy + ry * 2.5, cx + rx * 1.05,
             cy + ry * 1.6, cx + rx * 0.6, cy + ry * 0.95, "Z"), c, 1, shade(c, 0.55), 3)
    L.rrect(cx + rx * 0.86, cy + ry * 1.0, cx + rx * 1.12, cy + ry * 1.16, 5, "#f2c24a", 1, "#a07a20", 2)
    # hair clip
    L.rrect(cx - rx * 0.8, cy - ry * 0.55, cx - rx * 0.45, cy - ry * 0.45, 4, "#f2c24a", 1, "#a07a20", 2)


def _wenhe_outfit(f, L):
    k = f.k
    jacket = "#f7f5ef"
    f.arm(L, -1, jacket, f.s["skin"], "down", sleeve_len=0.6)
    f.torso(L, jacket, hem_y=f.hip_y + 30 * k)
    # double-breasted buttons
    for row in range(3):
        y = f.shoulder_y + 90 * k + row * 55 * k
        for sgn in (-1, 1):
            L.circle(CX + sgn * 26 * k, y, 6 * k, "#c8c0b0", 1, "#8a8070", 1.5)
    L.line(CX - 40 * k, f.shoulder_y + 60 * k, CX + 40 * k, f.hip_y + 20 * k, "#d8d4c8", 3)
    # orange neckerchief
    L.path(P("M", CX - 40 * k, f.shoulder_y - 4 * k, "L", CX + 40 * k, f.shoulder_y - 4 * k, "L", CX,
             f.shoulder_y + 60 * k, "Z"), "#f08a3a", 1, "#a0501a", 2.5)
    L.path(P("M", CX - 6 * k, f.shoulder_y + 40 * k, "L", CX - 26 * k, f.shoulder_y + 96 * k, "L", CX - 4 * k,
             f.shoulder_y + 88 * k, "Z"), "#f08a3a", 1, "#a0501a", 2)
    # rolled sleeves: short sleeve + bare forearm
    f.arm(L, 1, jacket, f.s["skin"], "hip", sleeve_len=0.6)


def _wenhe_extra(f, L):
    cx, cy = f.head_c
    rx, ry = f.head_r
    k = f.k
    # bandana over the hair, knot on the side
    band = "#d8433a"
    L.path(P("M", cx - rx * 1.15, cy - ry * 0.45, "C", cx - rx * 1.0, cy - ry * 1.3, cx + rx * 1.0,
             cy - ry * 1.3, cx + rx * 1.15, cy - ry * 0.45, "Q", cx, cy - ry * 0.78, cx - rx * 1.15, cy - ry * 0.45,
             "Z"), band, 1, "#8a2420", 3)
    for i in range(7):
        L.circle(cx - rx * 0.7 + i * rx * 0.24, cy - ry * 0.9 + abs(i - 3) * ry * 0.06, 5 * k, "#ffffff", 0.9)
    L.path(P("M", cx + rx * 1.05, cy - ry * 0.6, "L", cx + rx * 1.5, cy - ry * 0.95, "L", cx + rx * 1.42,
             cy - ry * 0.45, "Z"), band, 1, "#8a2420", 2.5)
    L.path(P("M", cx + rx * 1.05, cy - ry * 0.55, "L", cx + rx * 1.55, cy - ry * 0.35, "L", cx + rx * 1.25,
             cy - ry * 0.15, "Z"), band, 1, "#8a2420", 2.5)


def _xingye_behind(f, L):
    # guitar case slung on the back: the head stock shows over the left shoulder
    k = f.k
    L.raw("push graphic-context\ntranslate %.1f,%.1f\nrotate 14" % (CX + 30 * k, f.waist_y))
    L.rrect(-70 * k, -150 * k, 70 * k, 200 * k, 60 * k, "#1c1c22", 1, "#000000", 3)
    L.rrect(-26 * k, -330 * k, 26 * k, -140 * k, 14 * k, "#1c1c22", 1, "#000000", 3)
    L.rrect(-34 * k, -380 * k, 34 * k, -320 * k, 12 * k, "#24242c", 1, "#000000", 3)
    L.raw("pop graphic-context")


def _xingye_outfit(f, L):
    k = f.k
    tee = "#8a8a96"
    jacket = "#2a3048"
    for sgn in (-1, 1):
        f.arm(L, sgn, jacket, f.s["skin"], "down", cuff="#20243a")
    f.torso(L, tee)
    # open bomber jacket over the T-shirt
    for sgn in (-1, 1):
        L.path(P("M", CX + sgn * 20 * k, f.shoulder_y - 6 * k, "Q", CX + sgn * (f.sw - 10 * k), f.shoulder_y - 8 * k,
                 CX + sgn * (f.sw + 2 * k), f.shoulder_y + 36 * k, "C", CX + sgn * (f.sw - 4 * k),
                 f.shoulder_y + 140 * k, CX + sgn * (f.ww + 12 * k), f.waist_y - 40 * k, CX + sgn * (f.ww + 14 * k),
                 f.hip_y, "L", CX + sgn * 40 * k, f.hip_y, "L", CX + sgn * 36 * k, f.shoulder_y + 60 * k, "Z"),
               jacket, 1, shade(jacket, 0.55), 3)
        L.line(CX + sgn * 38 * k, f.shoulder_y + 20 * k, CX + sgn * 40 * k, f.hip_y, "#c0c0c8", 3, 0.8)
    L.rect(CX - f.ww - 14 * k, f.hip_y - 20 * k, CX + f.ww + 14 * k, f.hip_y + 2 * k, "#20243a", 1,
           shade(jacket, 0.5), 2)
    # strap across the chest
    L.line(CX - f.sw + 30 * k, f.shoulder_y + 6 * k, CX + f.ww + 10 * k, f.waist_y + 20 * k, "#4a3020", 16 * k)
    L.line(CX - f.sw + 30 * k, f.shoulder_y + 6 * k, CX + f.ww + 10 * k, f.waist_y + 20 * k, "#6a4430", 8 * k)
    # purple pick on the strap
    L.poly([(CX + 6 * k, f.shoulder_y + 120 * k), (CX + 26 * k, f.shoulder_y + 124 * k),
            (CX + 14 * k, f.shoulder_y + 146 * k)], "#a060e0", 1, "#5a3090", 2)


def _qinglan_outfit(f, L):
    k = f.k
    suit = "#2c3a5a"
    blouse = "#f4f6fa"
    f.arm(L, 1, suit, f.s["skin"], "down", cuff=blouse)
    f.torso(L, blouse)
    for sgn in (-1, 1):
        L.path(P("M", CX + sgn * 14 * k, f.shoulder_y - 4 * k, "Q", CX + sgn * (f.sw - 10 * k), f.shoulder_y - 8 * k,
                 CX + sgn * (f.sw + 2 * k), f.shoulder_y + 36 * k, "C", CX + sgn * (f.sw - 8 * k),
                 f.shoulder_y + 130 * k, CX + sgn * f.ww, f.waist_y - 50 * k, CX + sgn * f.ww, f.waist_y,
                 "L", CX + sgn * (f.hw - 4 * k), f.hip_y + 24 * k, "L", CX + sgn * 8 * k, f.hip_y + 24 * k,
                 "L", CX + sgn * 8 * k, f.waist_y - 20 * k, "L", CX + sgn * 30 * k, f.shoulder_y + 130 * k, "Z"),
               suit, 1, shade(suit, 0.55), 3)
        # lapel
        L.path(P("M", CX + sgn * 18 * k, f.shoulder_y, "L", CX + sgn * 46 * k, f.shoulder_y + 40 * k,
                 "L", CX + sgn * 34 * k, f.shoulder_y + 60 * k, "L", CX + sgn * 30 * k, f.shoulder_y + 130 * k, "Z"),
               shade(suit, 0.8), 1, shade(suit, 0.5), 2)
    L.circle(CX + 12 * k, f.waist_y - 8 * k, 5 * k, "#c8b070")
    # badge
    L.circle(CX - 62 * k, f.shoulder_y + 70 * k, 9 * k, "#c8302a", 1, "#ffd070", 2)
    f.arm(L, -1, suit, f.s["skin"], "front", cuff=blouse)
    # folder held against the body
    L.raw("push graphic-context\ntranslate %.1f,%.1f\nrotate -12" % (CX - 30 * k, f.waist_y - 40 * k))
    L.rrect(-70 * k, -60 * k, 40 * k, 90 * k, 6 * k, "#3a7ac8", 1, "#1a3a6a", 3)
    L.rect(-60 * k, -40 * k, 20 * k, -30 * k, "#ffffff", 0.8)
    L.raw("pop graphic-context")
    hx, hy = CX - 40 * k, f.waist_y - 20 * k
    L.ellipse(hx, hy, 17 * k, 22 * k, f.s["skin"], 1, shade(f.s["skin"], 0.6), 2.5)


def _qinglan_extra(f, L):
    f.glasses(L, False, "#3a3a48")


def _yuan_outfit(f, L):
    k = f.k
    shirt = "#fbfbfd"
    blazer = "#3a3a42"
    f.arm(L, 1, blazer, f.s["skin"], "down", cuff=shirt)
    f.torso(L, shirt)
    for sgn in (-1, 1):
        L.path(P("M", CX + sgn * 24 * k, f.shoulder_y - 6 * k, "Q", CX + sgn * (f.sw - 8 * k), f.shoulder_y - 10 * k,
                 CX + sgn * (f.sw + 6 * k), f.shoulder_y + 36 * k, "C", CX + sgn * (f.sw + 2 * k),
                 f.shoulder_y + 150 * k, CX + sgn * (f.ww + 16 * k), f.waist_y - 30 * k, CX + sgn * (f.hw + 6 * k),
                 f.hip_y + 40 * k, "L", CX + sgn * 44 * k, f.hip_y + 40 * k, "L", CX + sgn * 40 * k,
                 f.shoulder_y + 70 * k, "Z"), blazer, 1, shade(blazer, 0.5), 3)
        L.path(P("M", CX + sgn * 26 * k, f.shoulder_y - 2 * k, "L", CX + sgn * 58 * k, f.shoulder_y + 50 * k,
                 "L", CX + sgn * 40 * k, f.shoulder_y + 70 * k, "Z"), shade(blazer, 0.75), 1, shade(blazer, 0.5), 2)
    # red silk scarf at the collar
    L.path(P("M", CX - 30 * k, f.shoulder_y - 2 * k, "Q", CX, f.shoulder_y + 26 * k, CX + 30 * k, f.shoulder_y - 2 * k,
             "L", CX + 16 * k, f.shoulder_y + 30 * k, "L", CX + 8 * k, f.shoulder_y + 90 * k, "L", CX - 10 * k,
             f.shoulder_y + 30 * k, "Z"), "#c82a3a", 1, "#7a1420", 2.5)
    # lanyard and badge
    L.path(P("M", CX - 46 * k, f.shoulder_y + 4 * k, "L", CX - 20 * k, f.waist_y - 40 * k, "L", CX + 4 * k,
             f.shoulder_y + 10 * k), None, 1, "#3a6ae0", 4 * k)
    L.rrect(CX - 36 * k, f.waist_y - 42 * k, CX - 4 * k, f.waist_y, 4 * k, "#ffffff", 1, "#8a8a9a", 2)
    L.rect(CX - 31 * k, f.waist_y - 34 * k, CX - 9 * k, f.waist_y - 20 * k, "#3a6ae0")
    # the tablet in the left hand
    f.arm(L, -1, blazer, f.s["skin"], "hold", cuff=shirt)
    L.raw("push graphic-context\ntranslate %.1f,%.1f\nrotate 14" % (CX - 100 * k, f.waist_y + 10 * k))
    L.rrect(-44 * k, -70 * k, 44 * k, 60 * k, 8 * k, "#1a1c22", 1, "#000000", 3)
    L.rect(-36 * k, -60 * k, 36 * k, 50 * k, "#3a5a8a")
    L.raw("pop graphic-context")
    L.ellipse(CX - 70 * k, f.waist_y + 34 * k, 17 * k, 22 * k, f.s["skin"], 1, shade(f.s["skin"], 0.6), 2.5)


def _yuan_extra(f, L):
    cx, cy = f.head_c
    rx, ry = f.head_r
    k = f.k
    for sgn in (-1, 1):
        L.circle(cx + sgn * rx * 1.0, cy + ry * 0.35, 6 * k, "#c82a3a", 1, "#7a1420", 1.5)


def _chengbo_outfit(f, L):
    k = f.k
    shirt = "#eeeae0"
    cardigan = "#7a5a3a"
    hl = f.arm(L, -1, cardigan, f.s["skin"], "down", cuff=shade(cardigan, 0.8))
    hr = f.arm(L, 1, cardigan, f.s["skin"], "down", cuff=shade(cardigan, 0.8))
    f.torso(L, shirt)
    for sgn in (-1, 1):
        L.path(P("M", CX + sgn * 16 * k, f.shoulder_y - 6 * k, "Q", CX + sgn * (f.sw - 10 * k), f.shoulder_y - 8 * k,
                 CX + sgn * (f.sw + 4 * k), f.shoulder_y + 36 * k, "C", CX + sgn * (f.sw - 2 * k),
                 f.shoulder_y + 150 * k, CX + sgn * (f.ww + 8 * k), f.waist_y - 40 * k, CX + sgn * (f.hw + 4 * k),
                 f.hip_y + 36 * k, "L", CX + sgn * 6 * k, f.hip_y + 36 * k, "L", CX + sgn * 6 * k,
                 f.shoulder_y + 110 * k, "Z"), cardigan, 1, shade(cardigan, 0.55), 3)
        for row in range(4):
            if sgn > 0:
                L.circle(CX + 16 * k, f.shoulder_y + 130 * k + row * 50 * k, 6 * k, "#d8c8a0", 1, "#6a5030", 1.5)
        L.rect(CX + sgn * 30 * k - 22 * k, f.waist_y + 20 * k, CX + sgn * 30 * k + 22 * k + sgn * 20 * k,
               f.waist_y + 24 * k, shade(cardigan, 0.7))
    # knit rib at the hem
    L.rect(CX - f.hw - 4 * k, f.hip_y + 24 * k, CX + f.hw + 4 * k, f.hip_y + 38 * k, shade(cardigan, 0.8), 1,
           shade(cardigan, 0.55), 2)
    # pen in the breast pocket
    L.rect(CX - 66 * k, f.shoulder_y + 60 * k, CX - 60 * k, f.shoulder_y + 96 * k, "#2a4a8a")
    # wooden cane in the right hand
    L.line(hr[0] + 4 * k, hr[1] - 20 * k, hr[0] + 22 * k, f.foot_y, "#6a4424", 12 * k)
    L.arc(hr[0] - 14 * k, hr[1] - 20 * k, 18 * k, 14 * k, 180, 360, "#6a4424", 12 * k)
    L.ellipse(hr[0], hr[1], 17 * k, 20 * k, f.s["skin"], 1, shade(f.s["skin"], 0.6), 2.5)


def _chengbo_extra(f, L):
    f.glasses(L, True, "#5a4a3a")


CAST = {
    "zhixia": dict(skin="#f7dcc8", hair="#4a2e22", hair_style="mid", hair_len=350, part="side",
                   eyes="#6a4030", pants="#5a4638", shoes="#6a4028", outfit=_zhixia_outfit,
                   extra=_zhixia_extra, lips="#c0605a"),
    "wenhe": dict(skin="#f8dcc4", hair="#b0602a", hair_style="bob", part="side", eyes="#8a5020",
                  skirt="#e8913a", skirt_hem=730, skirt_flare=1.3, socks="#ffffff", shoes="#d8433a",
                  sole="#ffffff", outfit=_wenhe_outfit, extra=_wenhe_extra, mouth="open", flour=True,
                  scale=0.95),
    "xingye": dict(male=True, skin="#eed2bc", hair="#1c1c26", hair_style="messy", eyes="#4a3a6a",
                   pants="#1e1e26", shoes="#3a2a20", outfit=_xingye_outfit, behind=_xingye_behind,
                   mouth="line", blush=False, lips="#9a5a50", scale=1.04),
    "qinglan": dict(skin="#f6dccc", hair="#16141c", hair_style="long", hair_len=600, part="center",
                    eyes="#3a3040", skirt="#2c3a5a", skirt_hem=760, skirt_flare=1.02, shoes="#14141a",
                    heels=True, pants="#f2d8c8", outfit=_qinglan_outfit, extra=_qinglan_extra,
                    mouth="line", stern=True, lips="#a0504a", scale=1.0),
    "yuan": dict(skin="#f6dcc8", hair="#e0bd62", hair_style="bob", part="side", eyes="#7a5a2a",
                 brows="#a08040", pants="#22222a", shoes="#14141a", heels=True, outfit=_yuan_outfit,
                 extra=_yuan_extra, lips="#c82a3a", scale=1.02),
    "chengbo": dict(male=True, old=True, skin="#ecd0b4", hair="#c8c8c8", hair_style="old", brows="#b0b0b0",
                    pants="#4a4a52", shoes="#3a2a1a", outfit=_chengbo_outfit, extra=_chengbo_extra,
                    moustache="#d0d0d0", wrinkles=True, blush=False, mouth="smile", lips="#9a5a50",
                    scale=0.92),
}


# Expressions the script's dialogue lines name, drawn as changes to a character's face;
# each is registered as a portrait row with that expression (Portraits/Expressions/<id>/<expr>)
EXPRESSIONS = {
    "smile": dict(mouth="grin", blush=True, stern=False),
    "surprised": dict(mouth="open", brows_up=True, stern=False),
    "sad": dict(mouth="frown", brows_up=True, stern=False, blush=False),
}


def _make(name, expression=None):
    def build():
        p = Pic(PW, PH, "none")
        spec = dict(CAST[name])
        if expression:
            spec.update(EXPRESSIONS[expression])
        Figure(spec).draw(p)
        return p
    return build


JOBS = {name: _make(name) for name in CAST}
JOBS.update({"Expressions/%s/%s" % (name, e): _make(name, e) for name in CAST for e in EXPRESSIONS})
