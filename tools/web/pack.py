#!/usr/bin/env python3
"""Packs the asset root for the browser page:
    pack.py FILE_PACKAGER ASSET_ROOT OUT_DIR
OUT_DIR/orvello.data and orvello-data.js hold every asset but the word sets, which the page fetches one
language at a time from OUT_DIR/dictionary/; OUT_DIR/orvello-pack.json names the pack's size and CRC-32,
which the page checks before it hands the pack over, so a missing or damaged one is told, not run."""
import json
import os
import shutil
import subprocess
import sys
import zlib


def main():
    packager, root, out = sys.argv[1:4]
    assets = os.path.join(root, "720x1280")
    if not os.path.isdir(assets):
        sys.exit(f"pack.py: no asset root at {root} (build it with ./orvello shot or ./orvello test first)")
    os.makedirs(out, exist_ok=True)
    data = os.path.join(out, "orvello.data")
    subprocess.run([sys.executable, packager, data, "--preload", f"{assets}@/assets/720x1280",
                    "--exclude", "*/dictionary/*", "--no-node", f"--js-output={os.path.join(out, 'orvello-data.js')}"],
                   check=True, stdout=subprocess.DEVNULL)
    with open(data, "rb") as f:
        crc = zlib.crc32(f.read())
    with open(os.path.join(out, "orvello-pack.json"), "w") as f:
        json.dump({"size": os.path.getsize(data), "crc32": crc}, f)
    sets = os.path.join(out, "dictionary")
    os.makedirs(sets, exist_ok=True)
    for name in os.listdir(os.path.join(assets, "dictionary")):
        shutil.copyfile(os.path.join(assets, "dictionary", name), os.path.join(sets, name))


if __name__ == "__main__":
    main()
