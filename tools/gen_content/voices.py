"""Voice lines for a few of 林知夏's lines, spoken by espeak-ng's Mandarin voice.

A synthetic voice is plainly a placeholder, but it shows the voice channel at work: the
clip starts with its line, stops when the player moves on, and skip mode plays none.
espeak-ng output is deterministic for the same text and settings.
"""

import os
import shutil
import subprocess
import tempfile

import audio

# clip name (under Audio/Voice/) -> the line's text
LINES = {
    "zhixia_01": "好了，今天不说这个。小禾，面包放后面厨房吧。",
    "zhixia_02": "大产品经理亲自洗杯子？",
    "zhixia_03": "结果你离开了，我留下了。",
    "zhixia_04": "不过望川有江。江最后也会流到海里去的，对吧？",
    "zhixia_05": "门口的灯，我修好了。以后不会再闪了。",
}


def espeak_bin():
    path = shutil.which("espeak-ng")
    if not path:
        raise SystemExit("gen_content: espeak-ng is not installed")
    return path


def render(name, text, out_dir):
    import time
    t = time.time()
    os.makedirs(out_dir, exist_ok=True)
    with tempfile.TemporaryDirectory(prefix="gen_voice_") as tmp:
        raw = os.path.join(tmp, "raw.wav")
        # A higher pitch and a slower pace than the default voice
        res = subprocess.run([espeak_bin(), "-v", "cmn", "-p", "70", "-s", "200", "-w", raw, text],
                             stdout=subprocess.PIPE, stderr=subprocess.PIPE)
        if res.returncode != 0:
            raise RuntimeError("espeak-ng: " + res.stderr.decode("utf-8", "replace"))
        # 44.1 kHz mono, a little warmth, 0.1 s of air at both ends
        audio.run([raw, "-r", str(audio.RATE), "-c", "1", "-C", "2", os.path.join(out_dir, name + ".ogg"),
                   "bass", "+3", "treble", "-2", "pad", "0.1", "0.1", "norm", "-3"])
    return name, time.time() - t
