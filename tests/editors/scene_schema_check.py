#!/usr/bin/env python3
"""The scene schema in a validator no one here wrote (python3-jsonschema): every scene the
project ships, and a new game's, validates; scenes with a broken setting do not.
Usage: scene_schema_check.py TOVALEN_BINARY SOURCE_DIR; exit 77 (skipped) without jsonschema."""
import copy, glob, json, os, subprocess, sys, tempfile

try:
    import jsonschema
except ImportError:
    print("scene_schema_check: python3-jsonschema is not installed (tools/setup --test installs it)")
    sys.exit(77)

tovalen, source = sys.argv[1], sys.argv[2]
schema = json.load(open(os.path.join(source, "editors/vscode/schemas/scene.schema.json"), encoding="utf-8"))
jsonschema.Draft7Validator.check_schema(schema)
validator = jsonschema.Draft7Validator(schema)
failures = 0

def errors(scene):
    return [f"/{'/'.join(map(str, e.absolute_path))}: {e.message[:160]}" for e in validator.iter_errors(scene)]

with tempfile.TemporaryDirectory() as tmp:
    subprocess.run([tovalen, "new", os.path.join(tmp, "game")], check=True, stdout=subprocess.DEVNULL)
    scenes = glob.glob(os.path.join(source, "content/scene/*.scene.json"))
    scenes += glob.glob(os.path.join(source, "tests/app/fixtures/**/*.scene.json"), recursive=True)
    scenes += glob.glob(os.path.join(source, "tests/e2e/fixtures/*.scene.json"))
    scenes += glob.glob(os.path.join(tmp, "game/scene/*.scene.json"))
    for path in scenes:
        found = errors(json.load(open(path, encoding="utf-8")))
        for e in found[:5]:
            print(f"{path}: {e}")
        failures += bool(found)
    demo = json.load(open(os.path.join(source, "content/scene/default.scene.json"), encoding="utf-8"))

def story_settings(scene):
    stack = list(scene["elements"])
    while stack:
        e = stack.pop()
        for c in e.get("components", []):
            if c["type"] == "TovalenRovuvuDE":
                return c.setdefault("settings", {})
        stack += e.get("children", [])

broken = {
    "an unknown setting": lambda s: story_settings(s).__setitem__("typewriterIntervall", 0.1),
    "a text for a number": lambda s: story_settings(s).__setitem__("bgmVolume", "loud"),
    "a volume above its range": lambda s: story_settings(s).__setitem__("bgmVolume", 2),
    "an unknown record field": lambda s: story_settings(s).__setitem__("portraitEntries", [{"characterID": "lin"}]),
    "an unknown component type": lambda s: s["elements"][0].setdefault("components", []).append({"type": "Sparkle"}),
    "an element without a name": lambda s: s["elements"].append({"active": True}),
}
for what, breaking in broken.items():
    scene = copy.deepcopy(demo)
    breaking(scene)
    if not errors(scene):
        print(f"scene_schema_check: {what} passed the schema")
        failures += 1

print(f"scene_schema_check: {len(scenes)} scenes, {len(broken)} broken ones: {'ok' if not failures else 'FAILED'}")
sys.exit(1 if failures else 0)
