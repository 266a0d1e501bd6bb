"""The gnuplot cases of the Find Axes set: pngcairo at 800 x 600. Truth as in
tests/realplots/gen/gnuplot_cases.py: GPVAL_TERM_* after the plot give where the axis ranges fall,
in terminal units of GPVAL_TERM_SCALE per pixel, y upwards from the bottom row's centre.
"""

import os
import subprocess
import sys

from common import write_truth

OUT = sys.argv[1]
W, H = 800, 600
PRINT = ("print GPVAL_TERM_XMIN, GPVAL_TERM_XMAX, GPVAL_TERM_YMIN, GPVAL_TERM_YMAX, GPVAL_X_MIN, GPVAL_X_MAX, "
         "GPVAL_Y_MIN, GPVAL_Y_MAX, GPVAL_TERM_SCALE")


def case(name, note, body, xlog=False, ylog=False):
    script = (f'set terminal pngcairo size {W},{H}\nset output "{os.path.join(OUT, name + ".png")}"\n'
              + body + "\nset output\n" + PRINT + "\n")
    result = subprocess.run(["gnuplot"], input=script, capture_output=True, text=True, check=True)
    txmin, txmax, tymin, tymax, x0, x1, y0, y1, scale = [float(v) for v in result.stderr.split()[-9:]]
    t = [round(v * scale) for v in (txmin, txmax, tymin, tymax)]

    def at(tx, ty):
        return tx / scale, H - 1 - ty / scale

    write_truth(OUT, name, note, [at(t[0], t[2]), at(t[1], t[2]), at(t[0], t[3])],
                {"x0": x0, "x1": x1, "y0": y0, "y1": y1, "xlog": xlog, "ylog": ylog})


case("gp_negative_ranges", "negative ranges, gnuplot's inward ticks",
     "set xrange [-3:1]\nset yrange [-250:-50]\nplot -150 + 100*sin(3*x) notitle")
case("gp_loglog_exponents", "log-log with labels 10^{n} in enhanced text",
     "set logscale xy\nset format x '10^{%L}'\nset format y '10^{%L}'\nset xrange [0.01:1000]\n"
     "set yrange [1:1e6]\nplot x**1.5 + 1 notitle", xlog=True, ylog=True)
case("gp_e_notation", "Y labels in e notation (1e+03)",
     "set format y '%.0e'\nset xrange [0:10]\nset yrange [0:5000]\nplot 50*x**2 notitle")
case("gp_grid_outward", "a grid and ticks outward",
     "set grid\nset tics out\nset xrange [0:100]\nset yrange [0:1]\nplot x/100.0 notitle")
