#!/usr/bin/python3
"""Whole-process `scrivel-cli info` of a large PNG and JPEG beside Pillow's and ImageMagick's
decoding of the same files, in the same run. The decoders underneath are the same libraries
(libpng, libjpeg-turbo), so what the numbers show is what Scrivel adds around them: reading the
file, the conversion into the packed block, and the start-up of the process.

    bench/decode_vs_others.py [SCRIVEL_CLI] [--side N] [--runs N]

SCRIVEL_CLI defaults to build/release/scrivel-cli. Needs python3-pil and imagemagick (not part of
the build; nothing in CI runs this). Each tool runs as its own process, best of --runs.
"""

import argparse
import math
import os
import subprocess
import sys
import tempfile
import time


def make_plot(path_png, path_jpeg, side):
    from PIL import Image, ImageDraw

    image = Image.new("RGB", (side, side), "white")
    draw = ImageDraw.Draw(image)
    for i in range(0, side, side // 20):
        draw.line([(i, 0), (i, side - 1)], fill=(190, 190, 190), width=3)
        draw.line([(0, i), (side - 1, i)], fill=(190, 190, 190), width=3)
    points = [(x, side / 2 + side / 3 * math.sin(x / side * 12)) for x in range(0, side, 4)]
    draw.line(points, fill=(0, 0, 200), width=6)
    points = [(x, side / 2 + side / 4 * math.cos(x / side * 7)) for x in range(0, side, 4)]
    draw.line(points, fill=(200, 0, 0), width=6)
    image.save(path_png)
    image.save(path_jpeg, quality=75)


def best_of(runs, command):
    best = math.inf
    for _ in range(runs):
        start = time.perf_counter()
        done = subprocess.run(command, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        elapsed = time.perf_counter() - start
        if done.returncode != 0:
            sys.exit(f"failed: {' '.join(command)}\n{done.stderr.decode(errors='replace')}")
        best = min(best, elapsed)
    return best


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("cli", nargs="?", default="build/release/scrivel-cli")
    parser.add_argument("--side", type=int, default=8000)
    parser.add_argument("--runs", type=int, default=3)
    args = parser.parse_args()
    if not os.access(args.cli, os.X_OK):
        sys.exit(f"no scrivel-cli at {args.cli} (build the release preset first)")

    with tempfile.TemporaryDirectory() as work:
        png = os.path.join(work, "plot.png")
        jpeg = os.path.join(work, "plot.jpg")
        make_plot(png, jpeg, args.side)
        # Pillow and ImageMagick decode every pixel, as scrivel-cli info does.
        pillow = [sys.executable, "-c", "import sys; from PIL import Image; Image.open(sys.argv[1]).load()"]
        magick = ["convert", "-limit", "memory", "4GiB", "-limit", "map", "8GiB"]
        print(f"{args.side} x {args.side}, best of {args.runs} runs, seconds for the whole process")
        print(f"{'file':6} {'scrivel-cli':>12} {'Pillow':>10} {'ImageMagick':>12}  scrivel / faster")
        for name, path in (("PNG", png), ("JPEG", jpeg)):
            ours = best_of(args.runs, [args.cli, "info", path])
            theirs_pil = best_of(args.runs, pillow + [path])
            theirs_im = best_of(args.runs, magick + [path, "null:"])
            ratio = ours / min(theirs_pil, theirs_im)
            print(f"{name:6} {ours:12.3f} {theirs_pil:10.3f} {theirs_im:12.3f}  {ratio:.2f}")


if __name__ == "__main__":
    main()
