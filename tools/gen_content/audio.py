"""Music loops, ambiences and sound effects, made with sox.

Music: a track is a tempo, a chord per bar and a melody. Each voice (pad, arpeggio,
bass, melody) is rendered note by note with sox's synth, the notes are joined, the
voices mixed, and reverb is added. To make the loop seamless, the mix is played
twice through the reverb and the second pass is kept, so the tail of the last bar
rings into the first. Ambiences are filtered noise with slow movement; effects are
short synthesised events. Every call passes -R so noise is the same on every run.
"""

import os
import shutil
import subprocess
import tempfile

RATE = 44100
NOTE_INDEX = {"C": 0, "C#": 1, "D": 2, "D#": 3, "E": 4, "F": 5, "F#": 6, "G": 7, "G#": 8, "A": 9,
              "A#": 10, "B": 11}


def sox_bin():
    path = shutil.which("sox")
    if not path:
        raise SystemExit("gen_content: sox is not installed")
    return path


def run(args):
    res = subprocess.run([sox_bin(), "-R", "-V1"] + [str(a) for a in args],
                         stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    if res.returncode != 0:
        raise RuntimeError("sox %s: %s" % (" ".join(str(a) for a in args[:6]),
                                           res.stderr.decode("utf-8", "replace")))


def midi(name):
    """'C4' -> 60; 'A#3' -> 58."""
    n = name[:-1]
    octave = int(name[-1])
    return 12 * (octave + 1) + NOTE_INDEX[n]


def freq(m):
    return 440.0 * 2 ** ((m - 69) / 12.0)


CHORDS = {"": (0, 4, 7), "m": (0, 3, 7), "7": (0, 4, 7, 10), "maj7": (0, 4, 7, 11), "m7": (0, 3, 7, 10),
          "sus4": (0, 5, 7), "sus2": (0, 2, 7), "add9": (0, 4, 7, 14), "dim": (0, 3, 6)}


def chord_notes(sym, octave=3):
    """'Am' -> midi numbers of the chord's tones rooted in the given octave."""
    root = sym[:2] if len(sym) > 1 and sym[1] == "#" else sym[:1]
    kind = sym[len(root):]
    bass = None
    if "/" in kind:
        kind, bass = kind.split("/")
    base = 12 * (octave + 1) + NOTE_INDEX[root]
    notes = [base + i for i in CHORDS[kind]]
    if bass:
        b = 12 * octave + NOTE_INDEX[bass]
        if b + 12 <= base:
            b += 12
        notes = [b] + notes
    return notes


class Voice:
    """A sequence of notes rendered to one file: notes are (midi or None, seconds)."""

    def __init__(self, tmp, name, instrument, vol):
        self.tmp, self.name, self.instrument, self.vol = tmp, name, instrument, vol
        self.parts = []
        self.cache = {}

    def note(self, m, dur, vel=1.0):
        key = (tuple(m) if isinstance(m, (list, tuple)) else m, round(dur, 4), round(vel, 2))
        if key in self.cache:
            self.parts.append(self.cache[key])
            return
        f = os.path.join(self.tmp, "%s_%d.wav" % (self.name, len(self.cache)))
        notes = [] if m is None else (list(m) if isinstance(m, (list, tuple)) else [m])
        if not notes:
            run(["-n", "-r", RATE, "-c", 1, f, "trim", 0, "%.4f" % dur])
        else:
            # one synth channel per note; sox mixes them down to the mono output file
            args = ["-r", RATE, "-c", len(notes), "-n", "-r", RATE, "-c", 1, f, "synth", "%.4f" % dur]
            for n in notes:
                args += self.instrument["wave"](n)
            args += self.instrument["fx"](dur)
            args += ["vol", "%.3f" % (self.vol * vel / max(1, len(notes)) ** 0.5)]
            run(args)
        self.cache[key] = f
        self.parts.append(f)

    def render(self):
        out = os.path.join(self.tmp, "%s.wav" % self.name)
        # join in chunks to keep command lines short
        chunk = []
        pieces = []
        for i, part in enumerate(self.parts):
            chunk.append(part)
            if len(chunk) == 200:
                pf = os.path.join(self.tmp, "%s_chunk%d.wav" % (self.name, len(pieces)))
                run(chunk + [pf])
                pieces.append(pf)
                chunk = []
        if chunk:
            pf = os.path.join(self.tmp, "%s_chunk%d.wav" % (self.name, len(pieces)))
            run(chunk + [pf] if len(chunk) > 1 else [chunk[0], pf])
            pieces.append(pf)
        if len(pieces) == 1:
            shutil.move(pieces[0], out)
        else:
            run(pieces + [out])
        return out


# instruments: how a note is synthesised and shaped
PLUCK = {"wave": lambda n: ["pluck", "%.2f" % freq(n)],
         "fx": lambda d: ["lowpass", "3800", "fade", "0", "%.4f" % d, "%.4f" % min(0.08, d * 0.3)]}
PAD = {"wave": lambda n: ["triangle", "%.2f" % freq(n)],
       "fx": lambda d: ["lowpass", "1400", "fade", "q", "%.3f" % min(0.6, d * 0.3), "%.4f" % d,
                        "%.3f" % min(0.8, d * 0.35)]}
SOFTPAD = {"wave": lambda n: ["sine", "%.2f" % freq(n)],
           "fx": lambda d: ["fade", "q", "%.3f" % min(0.8, d * 0.4), "%.4f" % d, "%.3f" % min(1.0, d * 0.4)]}
BELL = {"wave": lambda n: ["sine", "%.2f" % freq(n)],
        "fx": lambda d: ["fade", "0.005", "%.4f" % d, "%.4f" % (d * 0.85)]}
FLUTE = {"wave": lambda n: ["triangle", "%.2f" % freq(n)],
         "fx": lambda d: ["lowpass", "2400", "tremolo", "5.5", "18", "fade", "q", "0.04", "%.4f" % d,
                          "%.3f" % min(0.25, d * 0.4)]}
BASS = {"wave": lambda n: ["pluck", "%.2f" % freq(n)],
        "fx": lambda d: ["lowpass", "600", "fade", "0", "%.4f" % d, "%.4f" % min(0.1, d * 0.3)]}
PULSE = {"wave": lambda n: ["square", "%.2f" % freq(n)],
         "fx": lambda d: ["lowpass", "500", "fade", "0.005", "%.4f" % d, "%.4f" % (d * 0.7)]}


def melody_line(text):
    """'E5:1 D5:0.5 -:0.5' -> [(midi or None, beats)]."""
    out = []
    for tok in text.split():
        n, b = tok.split(":")
        out.append((None if n == "-" else midi(n), float(b)))
    return out


def music(spec):
    """Renders a music track described by spec into a file; returns the temp path."""
    def build(tmp):
        bpm = spec["bpm"]
        beat = 60.0 / bpm
        bars = spec["chords"]
        bpb = spec.get("beats", 4)
        bar = beat * bpb
        voices = []
        # pad: one chord per bar
        if spec.get("pad"):
            inst, vol, octv = spec["pad"]
            v = Voice(tmp, "pad", inst, vol)
            for c in bars:
                v.note(chord_notes(c, octv), bar)
            voices.append(v)
        # arpeggio: a pattern of chord-tone indices per subdivision
        if spec.get("arp"):
            inst, vol, octv, pattern, sub = spec["arp"]
            v = Voice(tmp, "arp", inst, vol)
            step = beat / sub
            for c in bars:
                tones = chord_notes(c, octv)
                tones = tones + [t + 12 for t in tones]
                for i in range(int(bpb * sub)):
                    idx = pattern[i % len(pattern)]
                    if idx is None:
                        v.note(None, step)
                    else:
                        vel = 1.0 if i % sub == 0 else 0.75
                        v.note(tones[idx % len(tones)], step, vel)
            voices.append(v)
        # bass: root on given beats
        if spec.get("bass"):
            inst, vol, octv, hits = spec["bass"]
            v = Voice(tmp, "bass", inst, vol)
            for c in bars:
                root = chord_notes(c, octv)[0]
                t = 0.0
                for pos, length in hits:
                    if pos > t:
                        v.note(None, (pos - t) * beat)
                    v.note(root, length * beat)
                    t = pos + length
                if t < bpb:
                    v.note(None, (bpb - t) * beat)
            voices.append(v)
        # melody
        if spec.get("melody"):
            inst, vol, line = spec["melody"]
            v = Voice(tmp, "mel", inst, vol)
            total = 0.0
            for m, b in melody_line(line):
                v.note(m, b * beat)
                total += b
            want = len(bars) * bpb
            if abs(total - want) > 1e-6:
                raise ValueError("melody has %g beats, the chords %g" % (total, want))
            voices.append(v)
        files = [v.render() for v in voices]
        mix = os.path.join(tmp, "mix.wav")
        if len(files) == 1:
            shutil.copy(files[0], mix)
        else:
            run(["-m"] + files + [mix])
        length = len(bars) * bar
        twice = os.path.join(tmp, "twice.wav")
        run([mix, mix, twice])
        wet = os.path.join(tmp, "wet.wav")
        rev = spec.get("reverb", (50, 50, 80))
        run([twice, wet, "channels", 2, "reverb", rev[0], rev[1], rev[2], "100", "10", "0",
             "trim", "%.4f" % length, "%.4f" % length, "norm", "-2"])
        return wet
    return build


# --- the tracks ----------------------------------------------------------------------

OPENING = music({
    "bpm": 72, "chords": ["C", "G/B", "Am", "F", "C", "G", "F", "G", "Am", "F", "C", "G"],
    "pad": (PAD, 0.35, 3),
    "arp": (PLUCK, 0.5, 4, [0, 1, 2, 3, 2, 1, 0, 2], 2),
    "bass": (BASS, 0.5, 2, [(0, 2), (2, 2)]),
    "melody": (BELL, 0.42, "E5:2 D5:1 C5:1 B4:2 D5:2 C5:3 A4:1 A4:2 C5:2 "
                           "G5:2 E5:2 D5:3 -:1 C5:2 A4:1 C5:1 D5:4 "
                           "E5:2 G5:2 A5:3 G5:1 F5:2 E5:1 D5:1 C5:2 D5:2"),
    "reverb": (60, 40, 90),
})

MAIN = music({
    "bpm": 84, "chords": ["F", "C/E", "Dm", "A#", "F", "C", "A#", "C", "Dm", "A#", "F", "C"],
    "pad": (SOFTPAD, 0.3, 3),
    "arp": (PLUCK, 0.55, 4, [0, 2, 1, 2, 3, 2, 1, 2], 2),
    "bass": (BASS, 0.55, 2, [(0, 1.5), (1.5, 0.5), (2, 2)]),
    "melody": (FLUTE, 0.3, "C5:1.5 A4:0.5 F4:1 A4:1 G4:2 C5:2 D5:1.5 C5:0.5 A4:1 F4:1 A#4:4 "
                           "A4:1.5 C5:0.5 F5:1 E5:1 D5:2 C5:2 A#4:1 A4:1 G4:1 A#4:1 C5:4 "
                           "D5:1.5 F5:0.5 E5:1 D5:1 C5:2 A#4:2 A4:1 C5:1 F5:2 E5:4"),
    "reverb": (45, 50, 80),
})

DAILY = music({
    "bpm": 104, "chords": ["G", "Em", "C", "D", "G", "Em", "Am", "D", "C", "D", "G", "Em", "C", "D", "G", "D"],
    "pad": (SOFTPAD, 0.22, 3),
    "arp": (PLUCK, 0.45, 4, [0, None, 2, 1, None, 2, 0, 2], 2),
    "bass": (BASS, 0.6, 2, [(0, 1), (1.5, 0.5), (2, 1), (3, 1)]),
    "melody": (BELL, 0.33, "B4:1 D5:1 G5:1 F#5:1 E5:2 D5:1 B4:1 C5:1 E5:1 G5:1 E5:1 D5:3 -:1 "
                           "B4:1 D5:1 G5:1 A5:1 B5:2 A5:1 G5:1 A5:1 G5:1 E5:1 C5:1 D5:4 "
                           "E5:1 G5:1 E5:1 C5:1 D5:1 F#5:1 A5:1 F#5:1 G5:2 D5:2 B4:2 G4:2 "
                           "E5:1 D5:1 C5:1 E5:1 D5:1 C5:1 B4:1 A4:1 G4:4 A4:2 D5:2"),
    "reverb": (35, 50, 70),
})

ENDING = music({
    "bpm": 74, "chords": ["D", "A/C#", "Bm", "G", "D", "A", "G", "A", "Bm", "G", "D", "A"],
    "pad": (PAD, 0.38, 3),
    "arp": (PLUCK, 0.42, 4, [0, 1, 2, 3, 4, 3, 2, 1], 2),
    "bass": (BASS, 0.5, 2, [(0, 4)]),
    "melody": (FLUTE, 0.3, "F#5:2 E5:1 D5:1 C#5:2 E5:2 D5:3 B4:1 B4:2 D5:2 "
                           "A5:2 F#5:2 E5:3 -:1 D5:2 B4:1 D5:1 E5:4 "
                           "F#5:2 A5:2 B5:3 A5:1 G5:2 F#5:1 E5:1 E5:4"),
    "reverb": (70, 40, 100),
})

NIGHT = music({
    "bpm": 74, "chords": ["Am", "F", "C", "G", "Am", "F", "Dm", "E", "Am", "F", "Dm", "E"],
    "pad": (SOFTPAD, 0.3, 3),
    "arp": (PLUCK, 0.4, 4, [0, None, 2, None, 4, None, 2, None], 2),
    "melody": (BELL, 0.3, "E5:3 -:1 C5:2 A4:2 G4:3 -:1 E5:2 D5:2 C5:3 -:1 B4:4 "
                          "A4:3 -:1 C5:2 E5:2 A5:3 G5:1 F5:2 D5:2 E5:2 G#4:2 A4:4"),
    "reverb": (80, 30, 100),
})

TENSION = music({
    "bpm": 92, "chords": ["Dm", "Dm", "A#", "A#", "Gm", "Gm", "A", "A", "Dm", "A#", "Gm", "A"],
    "pad": (PAD, 0.3, 3),
    "bass": (PULSE, 0.32, 1, [(i * 0.5, 0.5) for i in range(8)]),
    "arp": (BELL, 0.18, 5, [0, None, None, 2, None, None, 1, None], 2),
    "melody": (SOFTPAD, 0.22, "A4:4 A#4:4 A4:4 G4:4 D5:4 C5:4 C#5:8 "
                              "D5:4 F5:4 E5:4 C#5:4"),
    "reverb": (40, 60, 70),
})

RIVERLIGHT = music({
    "bpm": 100, "chords": ["C", "Am", "F", "G", "C", "Em", "F", "G", "Am", "F", "C", "G", "F", "G", "C", "C"],
    "arp": (PLUCK, 0.6, 3, [0, 2, 4, 2, 3, 2, 4, 2], 2),
    "bass": (BASS, 0.55, 2, [(0, 2), (2, 2)]),
    "melody": (FLUTE, 0.34, "G4:1 C5:1 D5:1 E5:1 E5:2 D5:1 C5:1 C5:2 A4:2 -:2 C5:1 A4:1 "
                            "A4:2 C5:1 F5:1 E5:2 D5:2 D5:3 -:1 G4:1 A4:1 B4:2 "
                            "G4:1 C5:1 D5:1 E5:1 G5:2 E5:2 E5:2 B4:2 -:2 A4:1 B4:1 "
                            "F5:2 E5:1 D5:1 C5:2 A4:2 G4:2 D5:2 C5:4"),
    "reverb": (55, 45, 90),
})


# --- ambiences and effects -------------------------------------------------------------

def _ambience(args_list, length, final=None):
    """Each entry of args_list renders one layer with sox synth effects; layers are mixed."""
    def build(tmp):
        files = []
        for i, args in enumerate(args_list):
            f = os.path.join(tmp, "a%d.wav" % i)
            run(["-n", "-r", 22050, "-c", 1, f, "synth", length] + args)
            files.append(f)
        mix = os.path.join(tmp, "mix.wav")
        if len(files) > 1:
            run(["-m"] + files + [mix])
        else:
            shutil.copy(files[0], mix)
        twice = os.path.join(tmp, "twice.wav")
        run([mix, mix, twice])
        out = os.path.join(tmp, "out.wav")
        run([twice, out] + (final or []) + ["trim", length, length, "norm", "-4"])
        return out
    return build


# Loops are 30 s; every tremolo rate makes a whole number of cycles in that time so the
# loop point does not jump.
RAIN = _ambience([
    ["pinknoise", "highpass", "400", "lowpass", "5000", "vol", "0.5"],
    ["brownnoise", "lowpass", "500", "vol", "0.5"],
    ["whitenoise", "highpass", "3000", "tremolo", "17", "70", "vol", "0.12"],
], 30, ["channels", 2, "reverb", "30", "50", "60"])

STREET = _ambience([
    ["brownnoise", "lowpass", "300", "vol", "0.7"],
    ["pinknoise", "band", "900", "600", "tremolo", "0.1", "80", "vol", "0.35"],
    ["pinknoise", "band", "1400", "800", "tremolo", "0.133333", "90", "vol", "0.25"],
], 30, ["channels", 2, "reverb", "20", "50", "50"])

CAFE = _ambience([
    ["brownnoise", "band", "500", "300", "tremolo", "4.3", "60", "vol", "0.5"],
    ["brownnoise", "band", "700", "400", "tremolo", "5.7", "55", "vol", "0.4"],
    ["pinknoise", "band", "1100", "500", "tremolo", "3.1", "65", "vol", "0.25"],
    ["sine", "2640", "tremolo", "0.2", "100", "tremolo", "9", "100", "vol", "0.02"],
], 30, ["channels", 2, "reverb", "50", "50", "70"])

STATION = _ambience([
    ["brownnoise", "lowpass", "250", "vol", "0.7"],
    ["pinknoise", "band", "700", "400", "tremolo", "0.1", "60", "vol", "0.3"],
    ["sine", "110", "tremolo", "0.0666667", "50", "vol", "0.08"],
], 30, ["channels", 2, "reverb", "80", "50", "100"])


def _sfx(parts, final=None):
    """parts: list of (delay seconds, synth args); rendered, delayed, mixed."""
    def build(tmp):
        files = []
        for i, (delay, args) in enumerate(parts):
            f = os.path.join(tmp, "s%d.wav" % i)
            run(["-n", "-r", 44100, "-c", 1, f, "synth"] + args + (["pad", "%.3f" % delay] if delay else []))
            files.append(f)
        mix = os.path.join(tmp, "mix.wav")
        if len(files) > 1:
            run(["-m"] + files + [mix])
        else:
            shutil.copy(files[0], mix)
        out = os.path.join(tmp, "out.wav")
        run([mix, out] + (final or []) + ["norm", "-1"])
        return out
    return build


DOOR = _sfx([
    (0.0, ["0.7", "sawtooth", "260-420", "lowpass", "1200", "tremolo", "28", "80", "fade", "0.05", "0.7", "0.3",
           "vol", "0.35"]),
    (0.62, ["0.45", "sine", "70-45", "fade", "0", "0.45", "0.4", "vol", "0.9"]),
    (0.62, ["0.2", "brownnoise", "lowpass", "700", "fade", "0", "0.2", "0.18", "vol", "0.6"]),
], ["reverb", "30"])

CHIME = _sfx([
    (0.0, ["1.6", "sine", "1319", "fade", "0", "1.6", "1.55", "vol", "0.5"]),
    (0.09, ["1.5", "sine", "1661", "fade", "0", "1.5", "1.45", "vol", "0.45"]),
    (0.18, ["1.4", "sine", "1976", "fade", "0", "1.4", "1.35", "vol", "0.4"]),
    (0.3, ["1.3", "sine", "2637", "fade", "0", "1.3", "1.25", "vol", "0.25"]),
], ["reverb", "50"])

FOOTSTEPS = _sfx([(i * 0.42, ["0.12", "brownnoise", "lowpass", "900", "fade", "0", "0.12", "0.11",
                              "vol", "%.2f" % (0.9 - (i % 2) * 0.2)]) for i in range(7)], ["reverb", "25"])

PHONE = _sfx([
    (0.0, ["0.35", "square", "190", "lowpass", "400", "tremolo", "30", "60", "fade", "0.01", "0.35", "0.05",
           "vol", "0.6"]),
    (0.55, ["0.35", "square", "190", "lowpass", "400", "tremolo", "30", "60", "fade", "0.01", "0.35", "0.05",
            "vol", "0.6"]),
    (0.0, ["0.08", "sine", "1568", "fade", "0", "0.08", "0.06", "vol", "0.25"]),
])

CUP = _sfx([
    (0.0, ["0.5", "sine", "2650", "fade", "0", "0.5", "0.48", "vol", "0.4"]),
    (0.0, ["0.35", "sine", "3970", "fade", "0", "0.35", "0.33", "vol", "0.25"]),
    (0.16, ["0.3", "sine", "2710", "fade", "0", "0.3", "0.28", "vol", "0.2"]),
    (0.0, ["0.03", "whitenoise", "highpass", "3000", "vol", "0.3"]),
], ["reverb", "20"])

PAGE = _sfx([
    (0.0, ["0.45", "whitenoise", "band", "3200", "2500", "fade", "q", "0.15", "0.45", "0.25", "vol", "0.6"]),
    (0.3, ["0.12", "pinknoise", "band", "1800", "900", "fade", "0", "0.12", "0.1", "vol", "0.4"]),
])

THUNDER = _sfx([
    (0.0, ["0.25", "whitenoise", "lowpass", "3000", "fade", "0", "0.25", "0.22", "vol", "0.5"]),
    (0.05, ["4.5", "brownnoise", "lowpass", "180", "tremolo", "3", "60", "fade", "0.05", "4.5", "4.0",
            "vol", "1.0"]),
    (0.6, ["3.0", "brownnoise", "lowpass", "120", "fade", "0.3", "3.0", "2.5", "vol", "0.8"]),
], ["channels", 2, "reverb", "80"])

APPLAUSE = _sfx([
    (0.0, ["5", "pinknoise", "band", "2200", "1800", "tremolo", "13", "70", "fade", "0.6", "5", "1.6",
           "vol", "0.6"]),
    (0.1, ["4.8", "whitenoise", "band", "1500", "1200", "tremolo", "17.3", "80", "fade", "0.8", "4.8", "1.5",
           "vol", "0.4"]),
    (0.2, ["4.6", "pinknoise", "band", "900", "500", "tremolo", "9.7", "60", "fade", "1.0", "4.6", "1.4",
           "vol", "0.35"]),
], ["channels", 2, "reverb", "60"])

TRAIN = _sfx([
    (0.0, ["5", "brownnoise", "lowpass", "260", "tremolo", "2.4", "70", "fade", "0.5", "5", "2.0", "vol", "1.0"]),
    (0.0, ["5", "pinknoise", "band", "1800", "800", "tremolo", "2.4", "90", "fade", "0.3", "5", "2.0",
           "vol", "0.25"]),
    (3.2, ["1.2", "sawtooth", "311", "lowpass", "1500", "fade", "0.08", "1.2", "0.3", "vol", "0.3"]),
    (3.2, ["1.2", "sawtooth", "392", "lowpass", "1500", "fade", "0.08", "1.2", "0.3", "vol", "0.25"]),
], ["channels", 2, "reverb", "60"])


# id -> (builder, Vorbis quality); music is stereo 44.1 kHz, ambiences mono 22 kHz
JOBS = {
    "opening_tovalen": (OPENING, 2),
    "main_loop": (MAIN, 2),
    "daily_loop": (DAILY, 2),
    "ending_tovalen": (ENDING, 2),
    "night_loop": (NIGHT, 2),
    "tension_loop": (TENSION, 2),
    "riverlight_song": (RIVERLIGHT, 2),
    "rain": (RAIN, 1),
    "street": (STREET, 1),
    "cafe": (CAFE, 1),
    "station": (STATION, 1),
    "door": (DOOR, 2),
    "chime": (CHIME, 2),
    "footsteps": (FOOTSTEPS, 2),
    "phone": (PHONE, 2),
    "cup": (CUP, 2),
    "page": (PAGE, 2),
    "thunder": (THUNDER, 2),
    "applause": (APPLAUSE, 2),
    "train": (TRAIN, 2),
}


def render(name, job, out_dir):
    import time
    t = time.time()
    build, quality = job
    os.makedirs(out_dir, exist_ok=True)
    with tempfile.TemporaryDirectory(prefix="gen_audio_") as tmp:
        wav = build(tmp)
        run([wav, "-C", quality, os.path.join(out_dir, name + ".ogg")])
    return name, time.time() - t
