"""Draws traces over their pictures, for looking at where Follow Curve leaves a curve:

    SCRIVEL_REALPLOTS_TRACES=/tmp/traces build/dev/tests/gui/follow_curve_realplots_test
    python3 tests/realplots/gen/overlay.py /tmp/traces tests/realplots/cases OUTPUT_FOLDER

The truth is drawn in green, the click as a cyan cross, the traced points in magenta.
"""

import os
import subprocess
import sys

from PIL import Image, ImageDraw

traces, cases, out = sys.argv[1:4]
os.makedirs(out, exist_ok=True)
for name in sorted(f[:-4] for f in os.listdir(traces) if f.endswith(".csv")):
    truth, click, picture, dpi = [], None, None, None
    for line in open(os.path.join(cases, name + ".truth")):
        k = line.split()
        if k and k[0] == "point":
            truth.append((float(k[1]), float(k[2])))
        elif k and k[0] == "click":
            click = (int(k[1]), int(k[2]))
        elif k and k[0] == "picture":
            picture = os.path.join(cases, k[1])
        elif k and k[0] == "pdf_dpi":
            dpi = k[1]
    if dpi:
        subprocess.run(["pdftoppm", "-r", dpi, "-png", "-singlefile", picture, os.path.join(out, name + "_page")],
                       check=True)
        picture = os.path.join(out, name + "_page.png")
    image = Image.open(picture).convert("RGB")
    draw = ImageDraw.Draw(image)
    draw.line(truth, fill=(0, 200, 0), width=1)
    for line in open(os.path.join(traces, name + ".csv")):
        x, y = map(float, line.split(","))
        draw.ellipse([x - 1.5, y - 1.5, x + 1.5, y + 1.5], fill=(255, 0, 255))
    draw.line([click[0] - 6, click[1], click[0] + 6, click[1]], fill=(0, 200, 255), width=2)
    draw.line([click[0], click[1] - 6, click[0], click[1] + 6], fill=(0, 200, 255), width=2)
    image.save(os.path.join(out, name + ".png"))
