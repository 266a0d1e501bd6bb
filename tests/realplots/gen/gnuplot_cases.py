"""The gnuplot cases: the pngcairo and png (libgd) terminals at 800 x 600.

Truth: after `plot`, GPVAL_X_MIN/MAX and GPVAL_Y_MIN/MAX give the axis ranges and
GPVAL_TERM_XMIN/XMAX/YMIN/YMAX where they fall, in terminal coordinates divided by
GPVAL_TERM_SCALE (1 for libgd, 200 for pngcairo). On both terminals the terminal's width,
(width - 1) * GPVAL_TERM_SCALE units, spans the centres of the first and last pixel columns, y
upwards from the bottom row; gnuplot rounds every drawn position to whole terminal units, as the
truth does, and draws a point's symbol at the nearest pixel centre.
"""

import math
import os
import subprocess
import sys

from common import read_xy, write_raw

OUT, RAW, DATA = sys.argv[1], sys.argv[2], sys.argv[3]
W, H = 800, 600
PRINT = ("print GPVAL_TERM_XMIN, GPVAL_TERM_XMAX, GPVAL_TERM_YMIN, GPVAL_TERM_YMAX, GPVAL_X_MIN, GPVAL_X_MAX, "
         "GPVAL_Y_MIN, GPVAL_Y_MAX, GPVAL_TERM_XSIZE, GPVAL_TERM_YSIZE, GPVAL_TERM_SCALE")


def run(script):
    result = subprocess.run(["gnuplot"], input=script, capture_output=True, text=True, check=True)
    return [float(v) for v in result.stderr.split()[-11:]]


class Mapping:
    def __init__(self, values, terminal, xlog, ylog):
        txmin, txmax, tymin, tymax, self.x0, self.x1, self.y0, self.y1, xsize, ysize, scale = values
        self.terminal, self.xlog, self.ylog = terminal, xlog, ylog
        # Terminal units of the plot's border (gnuplot keeps them as integers).
        self.t = [round(v * scale) for v in (txmin, txmax, tymin, tymax)]
        self.scale = scale

    def axis(self, v, lo, hi, log):
        if log:
            return (math.log10(v) - math.log10(lo)) / (math.log10(hi) - math.log10(lo))
        return (v - lo) / (hi - lo)

    def at(self, tx, ty):
        return tx / self.scale, H - 1 - ty / self.scale

    def pixel(self, x, y, marker=False):
        tx = round(self.t[0] + self.axis(x, self.x0, self.x1, self.xlog) * (self.t[1] - self.t[0]))
        ty = round(self.t[2] + self.axis(y, self.y0, self.y1, self.ylog) * (self.t[3] - self.t[2]))
        px, py = self.at(tx, ty)
        return (math.floor(px + 0.5), math.floor(py + 0.5)) if marker else (px, py)

    def axes(self):
        return {"x0": self.x0, "x1": self.x1, "y0": self.y0, "y1": self.y1, "xlog": self.xlog, "ylog": self.ylog}

    def corners(self):
        # The border's own corners, not rounded through the data.
        return [self.at(self.t[0], self.t[2]), self.at(self.t[1], self.t[2]), self.at(self.t[0], self.t[3])]


def write_data(name, xs, ys):
    path = os.path.join(OUT, "..", "gp_" + name + ".dat")
    with open(path, "w") as f:
        for x, y in zip(xs, ys):
            f.write(f"{x!r} {y!r}\n")
    return os.path.abspath(path)


TERMINALS = {"cairo": "pngcairo size 800,600", "gd": "png size 800,600"}


def case(name, terminal, series, *, clicked=0, setup="", xlog=False, ylog=False, note=""):
    """series: list of (xs, ys, gnuplot style); the clicked one is series[clicked]."""
    files = [write_data(f"{name}_{i}", xs, ys) for i, (xs, ys, _) in enumerate(series)]
    plots = ", ".join(f"'{f}' using 1:2 {style}" for f, (_, _, style) in zip(files, series))
    script = (f"set terminal {TERMINALS[terminal]}\nset output '{os.path.join(OUT, name + '.png')}'\n"
              f"{'set logscale x' if xlog else ''}\n{'set logscale y' if ylog else ''}\n{setup}\n"
              f"plot {plots}\n{PRINT}\n")
    m = Mapping(run(script), terminal, xlog, ylog)
    for f in files:
        os.remove(f)
    kind = "markers" if "with points" in series[clicked][2] else "line"
    paths = [[m.pixel(x, y, kind == "markers") for x, y in zip(xs, ys)] for xs, ys, _ in series]
    colour = [int(series[clicked][2].split("'#")[1][i:i + 2], 16) for i in (0, 2, 4)]
    version = subprocess.run(["gnuplot", "--version"], capture_output=True, text=True).stdout.strip()
    write_raw(RAW, name, picture=name + ".png", program=f"{version}, {TERMINALS[terminal].split()[0]}",
              axes=m.axes(), corners=m.corners(), kind=kind, colour=colour, truth=paths[clicked],
              others=[p for i, p in enumerate(paths) if i != clicked], note=note)


air = read_xy(DATA, "AirPassengers")
case("gp_cairo_airpassengers", "cairo", [(air[0], air[1], "with lines lw 1.5 lc rgb '#9400d3' title 'AirPassengers'")],
     note="pngcairo, solid line, key inside")

lynx = read_xy(DATA, "lynx")
case("gp_gd_lynx", "gd", [(lynx[0], lynx[1], "with lines lc rgb '#0000ff' notitle")],
     note="png (libgd), one pixel wide, not antialiased")

pop = read_xy(DATA, "uspop")
case("gp_cairo_dashed_logy_uspop", "cairo", [(pop[0], pop[1], "with lines dt 2 lw 2 lc rgb '#c00000' title 'uspop'")],
     ylog=True, note="pngcairo, dashed, log Y")

huron = read_xy(DATA, "LakeHuron")
case("gp_cairo_linespoints_grid", "cairo",
     [(huron[0], huron[1], "with linespoints pt 7 ps 0.8 lc rgb '#009e73' title 'Lake Huron'")],
     setup="set grid", note="pngcairo, linespoints, grid")

xs = [i * 0.05 for i in range(201)]
case("gp_cairo_three_crossing", "cairo",
     [(xs, [math.sin(x) for x in xs], "with lines lw 2 lc rgb '#0072b2' title 'sin(x)'"),
      (xs, [math.cos(x) for x in xs], "with lines lw 2 lc rgb '#e69f00' title 'cos(x)'"),
      (xs, [math.sin(x) * math.exp(-0.2 * x) for x in xs], "with lines lw 2 lc rgb '#000000' title 'damped'")],
     setup="set key top right\nset yrange [-1.25:1.25]", note="pngcairo, three crossing curves, key inside")

lam = [10 ** (-1 + 3 * i / 300) for i in range(301)]  # micrometres


def planck(l, t):
    c2 = 14387.77  # micrometre kelvin
    return 1.0 / (l ** 5 * (math.exp(c2 / (l * t)) - 1.0)) if c2 / (l * t) < 700 else 1e-300


case("gp_gd_loglog_planck", "gd",
     [([l for l in lam if planck(l, 1500) > 1e-12], [planck(l, 1500) for l in lam if planck(l, 1500) > 1e-12],
       "with lines lw 2 lc rgb '#d55e00' title 'black body, 1500 K'")],
     xlog=True, ylog=True, setup="set grid\nset yrange [1e-12:*]", note="png (libgd), log-log, grid, lw 2")

# The mapping's checks: filled black markers at known points.
case("check_gp_cairo", "cairo", [([1.3, 4.75, 8.2], [0.05, 3.0, 40.0], "with points pt 7 ps 3 lc rgb '#000000' notitle")],
     ylog=True, setup="set xrange [0:10]\nset yrange [0.01:100]")
case("check_gp_gd", "gd", [([2.0, 30.0, 700.0], [12.5, 71.25, 40.0], "with points pt 7 ps 3 lc rgb '#000000' notitle")],
     xlog=True, setup="set xrange [1:1000]\nset yrange [0:100]")
case("check_gp_cairo_line", "cairo", [([1.0, 9.0], [23.0, 81.0], "with lines lw 3 lc rgb '#000000' notitle")],
     setup="set xrange [0:10]\nset yrange [0:100]")
case("check_gp_gd_line", "gd", [([1.0, 9.0], [23.0, 81.0], "with lines lw 3 lc rgb '#000000' notitle")],
     setup="set xrange [0:10]\nset yrange [0:100]")
