"""Runs inside Blender: builds the named model families (all without names) into OUTPUT_DIR.

  blender -b --factory-startup --python scripts/models/build.py -- OUTPUT_DIR [FAMILY...]
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import boxes  # noqa: E402
import candies  # noqa: E402
import items  # noqa: E402
import patient  # noqa: E402
import room  # noqa: E402

FAMILIES = {"patient": patient, "candies": candies, "boxes": boxes, "items": items, "room": room}

args = sys.argv[sys.argv.index("--") + 1:] if "--" in sys.argv else []
if not args:
    sys.exit("usage: build.py -- OUTPUT_DIR [FAMILY...]")
out_dir, wanted = args[0], args[1:] or list(FAMILIES)
os.makedirs(out_dir, exist_ok=True)
for family in wanted:
    if family not in FAMILIES:
        sys.exit(f"build.py: no model family '{family}' (there are {', '.join(FAMILIES)})")
    FAMILIES[family].make(out_dir)
    print(f"build.py: made {family}")
