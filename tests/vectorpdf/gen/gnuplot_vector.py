#!/usr/bin/python3
# A vector PDF of gnuplot's pdfcairo terminal, with its truth from gnuplot's own mapping: after
# `plot`, GPVAL_X_MIN/MAX and GPVAL_Y_MIN/MAX are the axis ranges and GPVAL_TERM_XMIN/XMAX/
# YMIN/YMAX where they fall (y up from the page's bottom).
# Run by tests/vectorpdf/gen/make.sh.
import json
import math
import os
import subprocess
import sys
import tempfile

out = sys.argv[1]
line = [(0.25 * i, 2.0 + math.sin(0.25 * i) * math.exp(-0.025 * i)) for i in range(41)]
markers = [(0.5 + i, 0.2 * i) for i in range(10)]
with tempfile.TemporaryDirectory() as tmp:
    for name, rows in (("line", line), ("markers", markers)):
        with open(os.path.join(tmp, name + ".dat"), "w") as f:
            f.writelines(f"{x!r} {y!r}\n" for x, y in rows)
    script = f"""
set terminal pdfcairo size 4in,3in font "DejaVu Sans,8"
set output "{out}/gnuplot_pdfcairo.pdf"
set xrange [0:10]
set yrange [-1:4]
plot "{tmp}/line.dat" with lines lw 2 lc rgb "#0060c0" title "damped", \\
     "{tmp}/markers.dat" with points pt 7 ps 0.8 lc rgb "#c00000" title "markers"
set output
print GPVAL_TERM_XMIN, GPVAL_TERM_XMAX, GPVAL_TERM_YMIN, GPVAL_TERM_YMAX, GPVAL_X_MIN, GPVAL_X_MAX, GPVAL_Y_MIN, GPVAL_Y_MAX, GPVAL_TERM_XSIZE, GPVAL_TERM_YSIZE, GPVAL_TERM_SCALE
"""
    printed = subprocess.run(["gnuplot"], input=script, capture_output=True, text=True, check=True).stderr.split()
txmin, txmax, tymin, tymax, x0, x1, y0, y1, xsize, ysize, scale = map(float, printed[-11:])
w, h = 4 * 72.0, 3 * 72.0
# The GPVAL_TERM_?MIN/MAX values are terminal units over GPVAL_TERM_SCALE: points, the page taken
# as a picture of one pixel a point, (size - 1) * GPVAL_TERM_SCALE units from the centre of its
# first pixel to that of its last (y up), as on gnuplot's other cairo terminals.
top = ysize / scale + 0.5


def page(rows):
    return [[txmin + (x - x0) / (x1 - x0) * (txmax - txmin) + 0.5,
             top - (tymin + (y - y0) / (y1 - y0) * (tymax - tymin))] for x, y in rows]


truth = {"page_points": [w, h], "xlim": [x0, x1], "ylim": [y0, y1],
         "corners_top_down": page([(x0, y0), (x1, y0), (x0, y1)]),
         "line": {"data": [list(p) for p in line], "page": page(line)},
         "markers": {"data": [list(p) for p in markers], "page": page(markers)}}
with open(f"{out}/gnuplot_pdfcairo.truth.json", "w") as f:
    json.dump(truth, f, indent=1)
