"""Layered vector pictures rendered by ImageMagick.

A Pic is a stack of layers. Each layer is one MVG drawing (ImageMagick's vector
format) rendered on a transparent canvas, optionally blurred, faded and blended onto
the picture below with a compose operator (over, screen, multiply, ...). The whole
stack becomes one `convert` command, so a picture is rendered in one process.

    p = Pic(1920, 1080, "#101820")
    sky = p.layer()
    sky.vgrad(0, 0, 1920, 600, ["#203060", "#f0a060"])
    glow = p.layer(blur=30, compose="screen")
    glow.circle(300, 200, 80, "#ffd080")
    p.render("out.jpg")
"""

import math
import os
import shutil
import subprocess
import tempfile

FONT_CJK = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc"


def convert_binary():
    """ImageMagick 7 names its tool magick; 6 calls it convert."""
    for name in ("magick", "convert"):
        path = shutil.which(name)
        if path:
            return [path] if name == "convert" else [path, "convert"]
    raise SystemExit("gen_content: ImageMagick (convert or magick) is not installed")


def rgba(color, alpha=1.0):
    """'#rrggbb' (or '#rgb') plus alpha -> an MVG colour text."""
    c = color.lstrip("#")
    if len(c) == 3:
        c = "".join(ch * 2 for ch in c)
    r, g, b = int(c[0:2], 16), int(c[2:4], 16), int(c[4:6], 16)
    if alpha >= 1.0:
        return "#%02x%02x%02x" % (r, g, b)
    return "rgba(%d,%d,%d,%.3f)" % (r, g, b, max(0.0, alpha))


def mix(c1, c2, t):
    """Linear blend of two '#rrggbb' colours, t in 0..1."""
    a = c1.lstrip("#")
    b = c2.lstrip("#")
    out = []
    for i in (0, 2, 4):
        x = int(a[i:i + 2], 16)
        y = int(b[i:i + 2], 16)
        out.append(int(round(x + (y - x) * t)))
    return "#%02x%02x%02x" % tuple(out)


def shade(c, f):
    """Darken (f < 1) or lighten (f > 1, towards white) a colour."""
    if f <= 1.0:
        return mix("#000000", c, f)
    return mix(c, "#ffffff", min(1.0, f - 1.0))


def _n(v):
    if isinstance(v, float):
        s = "%.1f" % v
        return s[:-2] if s.endswith(".0") else s
    return str(v)


def _pts(points):
    return " ".join("%s,%s" % (_n(x), _n(y)) for x, y in points)


class Layer:
    def __init__(self, w, h, blur=0.0, compose="over", opacity=1.0, fast_blur=False):
        self.w, self.h = w, h
        self.blur = blur
        self.compose = compose
        self.opacity = opacity
        self.fast_blur = fast_blur
        self.cmds = ["viewbox 0 0 %d %d" % (w, h)]
        self._grad = 0

    # --- plumbing -------------------------------------------------------------------
    def raw(self, text):
        self.cmds.append(text)

    def _paint(self, fill, alpha, stroke, width, body, extra=""):
        ctx = ["push graphic-context"]
        if extra:
            ctx.append(extra)
        if fill is None:
            ctx.append("fill none")
        elif fill.startswith("url("):
            ctx.append("fill '%s'" % fill)
            if alpha < 1.0:
                ctx.append("fill-opacity %.3f" % alpha)
        else:
            ctx.append("fill '%s'" % rgba(fill, alpha))
        if stroke:
            ctx.append("stroke '%s' stroke-width %s stroke-linecap round stroke-linejoin round"
                       % (rgba(stroke, alpha if fill is None else 1.0), _n(width)))
        else:
            ctx.append("stroke none")
        ctx.append(body)
        ctx.append("pop graphic-context")
        self.cmds.append("\n".join(ctx))

    def _gradient(self, kind_args, stops):
        self._grad += 1
        name = "g%d" % self._grad
        lines = ["push defs", "push gradient '%s' %s" % (name, kind_args)]
        n = len(stops)
        for i, s in enumerate(stops):
            if isinstance(s, tuple):
                color, off = s
            else:
                color, off = s, (i / (n - 1) if n > 1 else 0)
            lines.append("stop-color '%s' %.3f" % (rgba(color), off))
        lines += ["pop gradient", "pop defs"]
        self.cmds.append("\n".join(lines))
        return "url(#%s)" % name

    # --- primitives -----------------------------------------------------------------
    def rect(self, x1, y1, x2, y2, fill, alpha=1.0, stroke=None, width=1):
        self._paint(fill, alpha, stroke, width,
                    "rectangle %s,%s %s,%s" % (_n(x1), _n(y1), _n(x2), _n(y2)))

    def rrect(self, x1, y1, x2, y2, r, fill, alpha=1.0, stroke=None, width=1):
        self._paint(fill, alpha, stroke, width, "roundrectangle %s,%s %s,%s %s,%s"
                    % (_n(x1), _n(y1), _n(x2), _n(y2), _n(r), _n(r)))

    def circle(self, cx, cy, r, fill, alpha=1.0, stroke=None, width=1):
        self._paint(fill, alpha, stroke, width,
                    "circle %s,%s %s,%s" % (_n(cx), _n(cy), _n(cx + r), _n(cy)))

    def ellipse(self, cx, cy, rx, ry, fill, alpha=1.0, stroke=None, width=1, a0=0, a1=360):
        self._paint(fill, alpha, stroke, width, "ellipse %s,%s %s,%s %s,%s"
                    % (_n(cx), _n(cy), _n(rx), _n(ry), _n(a0), _n(a1)))

    def poly(self, points, fill, alpha=1.0, stroke=None, width=1):
        self._paint(fill, alpha, stroke, width, "polygon " + _pts(points))

    def polyline(self, points, stroke, width=2, alpha=1.0):
        self._paint(None, alpha, stroke, width, "polyline " + _pts(points))

    def line(self, x1, y1, x2, y2, stroke, width=2, alpha=1.0):
        self._paint(None, alpha, stroke, width, "line %s,%s %s,%s"
                    % (_n(x1), _n(y1), _n(x2), _n(y2)))

    def path(self, d, fill, alpha=1.0, stroke=None, width=1):
        self._paint(fill, alpha, stroke, width, "path '%s'" % d)

    def arc(self, cx, cy, rx, ry, a0, a1, stroke, width=2, alpha=1.0):
        self._paint(None, alpha, stroke, width, "ellipse %s,%s %s,%s %s,%s"
                    % (_n(cx), _n(cy), _n(rx), _n(ry), _n(a0), _n(a1)))

    def text(self, x, y, s, size, fill, alpha=1.0, font=FONT_CJK, weight=None, anchor="start"):
        """Text with its baseline at y; anchor start, middle or end decides where x is."""
        esc = s.replace("\\", "\\\\").replace("'", "\\'")
        extra = "font '%s' font-size %s text-anchor %s" % (font, _n(size), anchor)
        if weight:
            extra += " font-weight %s" % weight
        self._paint(fill, alpha, None, 0, "text %s,%s '%s'" % (_n(x), _n(y), esc), extra)

    # --- gradients ------------------------------------------------------------------
    # ImageMagick 6 honours only two stops per gradient, so a gradient with more stops
    # is drawn as bands of two-stop gradients (stops are spaced evenly).
    def vgrad(self, x1, y1, x2, y2, stops, alpha=1.0):
        """Rectangle filled with a top-to-bottom gradient."""
        n = len(stops) - 1
        for i in range(n):
            a = round(y1 + (y2 - y1) * i / n)
            b = round(y1 + (y2 - y1) * (i + 1) / n)
            g = self._gradient("linear %s,%s %s,%s" % (_n(x1), _n(a), _n(x1), _n(b + 1)),
                               [stops[i], stops[i + 1]])
            self._paint(g, alpha, None, 0, "rectangle %s,%s %s,%s"
                        % (_n(x1), _n(a), _n(x2), _n(b + 0)))

    def hgrad(self, x1, y1, x2, y2, stops, alpha=1.0):
        n = len(stops) - 1
        for i in range(n):
            a = round(x1 + (x2 - x1) * i / n)
            b = round(x1 + (x2 - x1) * (i + 1) / n)
            g = self._gradient("linear %s,%s %s,%s" % (_n(a), _n(y1), _n(b + 1), _n(y1)),
                               [stops[i], stops[i + 1]])
            self._paint(g, alpha, None, 0, "rectangle %s,%s %s,%s"
                        % (_n(a), _n(y1), _n(b + 0), _n(y2)))

    def grad_poly(self, points, p1, p2, stops):
        """Polygon filled with a linear gradient running from point p1 to point p2."""
        g = self._gradient("linear %s,%s %s,%s" % (_n(p1[0]), _n(p1[1]), _n(p2[0]), _n(p2[1])),
                           stops)
        self._paint(g, 1.0, None, 0, "polygon " + _pts(points))

    def grad_path(self, d, p1, p2, stops):
        g = self._gradient("linear %s,%s %s,%s" % (_n(p1[0]), _n(p1[1]), _n(p2[0]), _n(p2[1])),
                           stops)
        self._paint(g, 1.0, None, 0, "path '%s'" % d)

    # --- helpers built on primitives ------------------------------------------------
    def soft_circle(self, cx, cy, r, color, alpha=1.0, rings=6):
        """A radial falloff made of stacked translucent circles (no blur needed)."""
        for i in range(rings):
            t = (i + 1) / rings
            self.circle(cx, cy, r * (1.0 - 0.85 * t + 0.0), color, alpha / rings * 1.6)

    def to_mvg(self):
        return "\n".join(self.cmds) + "\n"


class Pic:
    def __init__(self, w, h, base="#000000"):
        self.w, self.h = w, h
        self.base = base
        self.layers = []
        self.post = []

    def layer(self, blur=0.0, compose="over", opacity=1.0, fast_blur=None):
        if fast_blur is None:
            fast_blur = blur >= 24
        lay = Layer(self.w, self.h, blur, compose, opacity, fast_blur)
        self.layers.append(lay)
        return lay

    def vignette(self, strength=0.45):
        """Darken the corners (multiply with a radial falloff)."""
        self.post.append(("vignette", strength))

    def grain(self, amount=0.25, seed=1):
        self.post.append(("grain", (amount, seed)))

    def command(self, tmpdir, out_path, quality=85):
        args = convert_binary()
        if self.base == "none":
            args += ["-size", "%dx%d" % (self.w, self.h), "xc:none"]
        else:
            args += ["-size", "%dx%d" % (self.w, self.h), "xc:%s" % self.base]
        for i, lay in enumerate(self.layers):
            f = os.path.join(tmpdir, "l%02d.mvg" % i)
            with open(f, "w", encoding="utf-8") as fh:
                fh.write(lay.to_mvg())
            sub = ["(", "-background", "none", "mvg:" + f]
            if lay.blur > 0:
                if lay.fast_blur:
                    sub += ["-resize", "25%", "-blur", "0x%.1f" % (lay.blur / 4.0),
                            "-resize", "%dx%d!" % (self.w, self.h)]
                else:
                    sub += ["-blur", "0x%.1f" % lay.blur]
            if lay.opacity < 1.0:
                sub += ["-channel", "A", "-evaluate", "multiply", "%.3f" % lay.opacity,
                        "+channel"]
            sub += [")", "-compose", lay.compose, "-composite"]
            args += sub
        for kind, val in self.post:
            if kind == "vignette":
                args += ["(", "-size", "%dx%d" % (self.w, self.h), "radial-gradient:white-black",
                         "-evaluate", "pow", "0.7", "+level", "%d%%,100%%" % (100 - int(100 * val)),
                         ")", "-compose", "multiply", "-composite"]
            elif kind == "grain":
                amount, seed = val
                args += ["-seed", str(seed), "-attenuate", "%.2f" % amount,
                         "+noise", "Gaussian"]
        args += ["-compose", "over"]
        if out_path.endswith(".jpg"):
            args += ["-strip", "-sampling-factor", "4:2:0", "-quality", str(quality),
                     "-interlace", "none", out_path]
        else:
            args += ["-strip", "-define", "png:exclude-chunks=date,time",
                     "-depth", "8", "PNG32:" + out_path]
        return args

    def render(self, out_path, quality=85):
        os.makedirs(os.path.dirname(os.path.abspath(out_path)), exist_ok=True)
        with tempfile.TemporaryDirectory(prefix="gen_content_") as tmp:
            cmd = self.command(tmp, out_path, quality)
            res = subprocess.run(cmd, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
            if res.returncode != 0:
                raise RuntimeError("convert failed for %s: %s"
                                   % (out_path, res.stderr.decode("utf-8", "replace")))


# --- geometry ----------------------------------------------------------------------

def lerp(a, b, t):
    return a + (b - a) * t


def lerp2(p, q, t):
    return (lerp(p[0], q[0], t), lerp(p[1], q[1], t))


def rot(x, y, ang, cx=0.0, cy=0.0):
    a = math.radians(ang)
    dx, dy = x - cx, y - cy
    return (cx + dx * math.cos(a) - dy * math.sin(a), cy + dx * math.sin(a) + dy * math.cos(a))
