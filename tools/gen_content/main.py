#!/usr/bin/env python3
"""Generates the demo's pictures and sounds into content/resources.

    python3 tools/gen_content/main.py                 # everything
    python3 tools/gen_content/main.py backgrounds cgs # only some groups
    python3 tools/gen_content/main.py --only 03_rainy_night_street,cg12_rain_lookback
    python3 tools/gen_content/main.py --out /tmp/res  # somewhere else

Groups: backgrounds, portraits, cgs, audio, voices. Needs ImageMagick (convert or magick),
sox with Ogg Vorbis support and espeak-ng (Debian: imagemagick, sox, libsox-fmt-base,
espeak-ng).
Output is reproducible: every random choice comes from a fixed seed.
"""

import argparse
import concurrent.futures
import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import audio  # noqa: E402
import backgrounds  # noqa: E402
import cgs  # noqa: E402
import portraits  # noqa: E402
import voices  # noqa: E402

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))


def picture_jobs(out):
    jobs = []
    for name, fn in backgrounds.JOBS.items():
        jobs.append(("backgrounds", name, fn, os.path.join(out, "Backgrounds", name + ".jpg")))
    for name, fn in portraits.JOBS.items():
        jobs.append(("portraits", name, fn, os.path.join(out, "Portraits", name + ".png")))
    for name, fn in cgs.JOBS.items():
        jobs.append(("cgs", name, fn, os.path.join(out, "CGs", name + ".jpg")))
    return jobs


def run_picture(job):
    _, name, fn, path = job
    t = time.time()
    fn().render(path)
    return name, time.time() - t


def main(argv):
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawTextHelpFormatter)
    ap.add_argument("groups", nargs="*", help="backgrounds, portraits, cgs, audio, voices (default: all)")
    ap.add_argument("--only", default="", help="comma-separated item names")
    ap.add_argument("--out", default=os.path.join(ROOT, "content", "resources"))
    ap.add_argument("--jobs", type=int, default=max(1, (os.cpu_count() or 2) // 2))
    args = ap.parse_args(argv)
    groups = set(args.groups or ["backgrounds", "portraits", "cgs", "audio", "voices"])
    unknown = groups - {"backgrounds", "portraits", "cgs", "audio", "voices"}
    if unknown:
        ap.error("unknown group(s): " + ", ".join(sorted(unknown)))
    only = {s for s in args.only.split(",") if s}

    # ImageMagick parallelises inside one picture as well; keep the total sensible.
    os.environ.setdefault("MAGICK_THREAD_LIMIT", "2")
    os.environ.setdefault("OMP_NUM_THREADS", "2")

    jobs = [j for j in picture_jobs(args.out) if j[0] in groups and (not only or j[1] in only)]
    audio_jobs = []
    if "audio" in groups:
        audio_jobs = [(n, fn) for n, fn in audio.JOBS.items() if not only or n in only]
    voice_jobs = []
    if "voices" in groups:
        voice_jobs = [(n, t) for n, t in voices.LINES.items() if not only or n in only]
    if only:
        found = {j[1] for j in jobs} | {n for n, _ in audio_jobs} | {n for n, _ in voice_jobs}
        missing = only - found
        if missing:
            ap.error("no such item(s): " + ", ".join(sorted(missing)))

    failed = 0
    with concurrent.futures.ThreadPoolExecutor(max_workers=args.jobs) as pool:
        futs = {pool.submit(run_picture, j): j for j in jobs}
        for n, fn in audio_jobs:
            futs[pool.submit(audio.render, n, fn, os.path.join(args.out, "Audio"))] = ("audio", n)
        for n, text in voice_jobs:
            futs[pool.submit(voices.render, n, text, os.path.join(args.out, "Audio", "Voice"))] = ("voices", n)
        for f in concurrent.futures.as_completed(futs):
            try:
                name, secs = f.result()
                print("  %-28s %5.1fs" % (name, secs))
            except Exception as e:  # report every failure, then exit non-zero
                failed += 1
                print("FAILED %s: %s" % (futs[f][1], e), file=sys.stderr)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
