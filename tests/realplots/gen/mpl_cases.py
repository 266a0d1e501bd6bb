"""The matplotlib cases: Agg PNG at 100 dpi (800 x 600), one PDF page, in several styles.

Truth: ax.transData maps data to display pixels (origin bottom left, pixel edges at integers);
the centre convention subtracts half a pixel and flips rows. Lines are drawn with snapping off,
so that they lie at the unrounded mapping; Agg draws a marker centred on the pixel whose index is
the display position rounded (half up), and the markers' truth is that pixel.
"""

import math
import os
import sys

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402
import numpy as np  # noqa: E402

from common import read_xy, write_raw  # noqa: E402

OUT, RAW, DATA = sys.argv[1], sys.argv[2], sys.argv[3]
SAMPLE = matplotlib.get_data_path() + "/sample_data"
W, H, DPI = 800, 600, 100


def to_pixels(ax, xs, ys, marker=False):
    d = ax.transData.transform(np.column_stack([xs, ys]))
    if marker:
        return [(math.floor(x + 0.5), math.floor(H - y + 0.5)) for x, y in d]
    return [(x - 0.5, H - y - 0.5) for x, y in d]


def corners(ax):
    (x0, x1), (y0, y1) = ax.get_xlim(), ax.get_ylim()
    return {"x0": x0, "x1": x1, "y0": y0, "y1": y1, "xlog": ax.get_xscale() == "log",
            "ylog": ax.get_yscale() == "log"}, to_pixels(ax, [x0, x1, x0], [y0, y0, y1])


def legend_box(fig, ax):
    box = ax.get_legend().get_window_extent(fig.canvas.get_renderer())
    return [box.x0 - 0.5, H - box.y1 - 0.5, box.x1 - 0.5, H - box.y0 - 0.5]


def rgb(colour):
    return [round(255 * c) for c in matplotlib.colors.to_rgb(colour)]


def save(fig, name, ext="png"):
    fig.savefig(os.path.join(OUT, name + "." + ext), dpi=DPI, metadata={"Software": None} if ext == "png" else
                {"Creator": None, "Producer": None, "CreationDate": None})
    plt.close(fig)


def figure(style):
    with plt.style.context(style):
        fig, ax = plt.subplots(figsize=(W / DPI, H / DPI), dpi=DPI)
    return fig, ax


def line_case(name, style, series, *, clicked=0, xlog=False, ylog=False, grid=False, legend=None, ext="png",
              note=""):
    """series: list of (xs, ys, plot kwargs); the clicked one is series[clicked]."""
    with plt.style.context(style):
        fig, ax = plt.subplots(figsize=(W / DPI, H / DPI), dpi=DPI)
        lines = [ax.plot(xs, ys, snap=False, **kw)[0] for xs, ys, kw in series]
        if xlog:
            ax.set_xscale("log")
        if ylog:
            ax.set_yscale("log")
        if grid:
            ax.grid(True)
        if legend:
            ax.legend(loc=legend)
        fig.canvas.draw()
        axes, frame = corners(ax)
        paths = [to_pixels(ax, xs, ys) for xs, ys, _ in series]
        box = legend_box(fig, ax) if legend else None
        colour = rgb(lines[clicked].get_color())
        save(fig, name, ext)
    write_raw(RAW, name, picture=name + "." + ext, program="matplotlib " + matplotlib.__version__ + ", " + style,
              axes=axes, corners=frame, kind="line", colour=colour, truth=paths[clicked],
              others=[p for i, p in enumerate(paths) if i != clicked], legend=box, note=note)


def marker_case(name, style, series, *, clicked=0, legend="upper left", xlog=False, ylog=False, ext="png", note=""):
    with plt.style.context(style):
        fig, ax = plt.subplots(figsize=(W / DPI, H / DPI), dpi=DPI)
        artists = [ax.plot(xs, ys, snap=False, **kw)[0] for xs, ys, kw in series]
        if xlog:
            ax.set_xscale("log")
        if ylog:
            ax.set_yscale("log")
        if legend:
            ax.legend(loc=legend)
        fig.canvas.draw()
        axes, frame = corners(ax)
        xs, ys, kw = series[clicked]
        centres = sorted(set(zip(xs, ys)))
        # A PDF page is vector: its markers are where the mapping puts them.
        truth = to_pixels(ax, [c[0] for c in centres], [c[1] for c in centres], marker=ext == "png")
        others = [to_pixels(ax, s[0], s[1]) for i, s in enumerate(series) if i != clicked]
        colour = rgb(artists[clicked].get_color())
        box = legend_box(fig, ax) if legend else None
        save(fig, name, ext)
    write_raw(RAW, name, picture=name + "." + ext, program="matplotlib " + matplotlib.__version__ + ", " + style,
              axes=axes, corners=frame, kind="markers", colour=colour, truth=truth, others=others, legend=box,
              note=note)


def bachelors():
    data = np.genfromtxt(SAMPLE + "/percent_bachelors_degrees_women_usa.csv", delimiter=",", names=True)
    return data


lynx = read_xy(DATA, "lynx")
line_case("mpl_default_lynx", "default", [(lynx[0], lynx[1], {})],
          note="default style, solid line, R's lynx")

air = read_xy(DATA, "AirPassengers")
line_case("mpl_ggplot_airpassengers", "ggplot", [(air[0], air[1], {})],
          note="ggplot style: grey panel, white grid")

sun = read_xy(DATA, "sunspot.year")
line_case("mpl_classic_dashed_sunspots", "classic", [(sun[0], sun[1], {"color": "b", "linestyle": "--"})],
          note="classic style, dashed blue line, R's sunspot.year")

b = bachelors()
line_case("mpl_three_crossing_grid", "default",
          [(b["Year"], b["Computer_Science"], {"label": "Computer Science"}),
           (b["Year"], b["Physical_Sciences"], {"label": "Physical Sciences"}),
           (b["Year"], b["Math_and_Statistics"], {"label": "Math and Statistics"})],
          grid=True, legend="upper left", note="three crossing curves, grid, legend inside; matplotlib sample data")

f = np.logspace(0, 4, 200)
gain = 1.0 / np.sqrt((1 - (f / 300.0) ** 2) ** 2 + (f / 300.0 / 2.0) ** 2)
line_case("mpl_loglog_resonance", "default", [(f, gain, {"color": "tab:red", "linewidth": 1.5})], xlog=True,
          ylog=True, grid=True, note="log-log, a damped resonance (own data), grid")

with open(SAMPLE + "/Stocks.csv") as f:
    rows = [line.strip().split(",") for line in f if not line.startswith("#")]
header = rows[0]
rows = [r for r in rows[1:] if all(r[header.index(k)] for k in ("AAPL", "MSFT", "IBM"))]
years = [int(r[0][:4]) + (int(r[0][5:7]) - 1) / 12.0 for r in rows]


def stock(key):
    return [float(r[header.index(key)]) for r in rows]


line_case("mpl_logy_stocks", "default",
          [(years, stock("AAPL"), {"label": "AAPL"}), (years, stock("MSFT"), {"label": "MSFT"}),
           (years, stock("IBM"), {"label": "IBM"})],
          ylog=True, legend="lower right", note="log Y, three crossing curves, matplotlib sample data")

cars = read_xy(DATA, "cars")
fit = np.polyfit(cars[0], cars[1], 1)
marker_case("mpl_filled_markers_legend", "default",
            [(cars[0], cars[1], {"marker": "o", "linestyle": "none", "label": "stopping distance"}),
             ([4, 25], list(np.polyval(fit, [4, 25])), {"color": "k", "label": "least squares"})],
            note="filled circles with a fitted line and a legend inside, R's cars")

women = read_xy(DATA, "women")
marker_case("mpl_open_markers_legend", "seaborn-v0_8-whitegrid",
            [(women[0], women[1], {"marker": "s", "markerfacecolor": "none", "linestyle": "none",
                                   "markersize": 8, "label": "weight"})],
            legend="upper left", note="open squares, whitegrid style, R's women")

huron = read_xy(DATA, "LakeHuron")
line_case("mpl_pdf_lakehuron", "default", [(huron[0], huron[1], {"color": "tab:green"})], ext="pdf",
          note="a PDF page (vector), rendered by the test's own loader at 100 dpi")

# The mapping's checks: filled black markers at known points, away from the axes.
check = {"marker": "o", "markersize": 12, "color": "k", "linestyle": "none"}
marker_case("check_mpl", "default", [([1.3, 4.75, 8.2, 9.5, 0.7], [12.5, 71.25, 40.0, 94.0, 86.0], check)],
            legend=None)
marker_case("check_mpl_log", "ggplot", [([2.0, 30.0, 700.0, 1.3, 800.0], [0.03, 5.0, 0.4, 7.0, 0.015], check)],
            legend=None, xlog=True, ylog=True)
marker_case("check_mpl_pdf", "default", [([1.3, 4.75, 8.2, 9.5, 0.7], [12.5, 71.25, 40.0, 94.0, 86.0], check)],
            legend=None, ext="pdf")
line_case("check_mpl_line", "default", [([1.0, 9.0], [23.0, 81.0], {"color": "k", "linewidth": 3})])
