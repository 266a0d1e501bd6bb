#!/usr/bin/python3
# Vector PDFs of matplotlib's pdf and cairo backends, with their truth from matplotlib's own
# transform: every data point's position on the page in points (y down from the page's top),
# the axes' data-to-page mapping, and the markers' centres, as JSON for make.sh. Needs Debian's
# python3-matplotlib and python3-cairo; run by tests/vectorpdf/gen/make.sh.
import json
import sys

import matplotlib
import numpy as np

out = sys.argv[1]


def figure(backend):
    import matplotlib.pyplot as plt
    plt.switch_backend(backend)
    plt.rcParams["path.simplify"] = False  # every point written, as the file is read
    fig, ax = plt.subplots(figsize=(4, 3), dpi=72)
    x = np.linspace(0.0, 10.0, 60)
    y = np.sin(x) * np.exp(-x / 8.0) * 3.0 + 1.0
    ax.plot(x, y, color="tab:blue", lw=1.2, label="damped")
    mx = np.arange(0.5, 10.0, 1.0)
    my = 0.3 * mx - 1.5
    # The pdf backend draws a marker about its point; cairo writes only its outline, whose
    # centroid is the point for a circle but not for matplotlib's triangles (centred on their box).
    ax.plot(mx, my, "^" if backend == "pdf" else "o", color="tab:red", ms=6, label="markers")
    ax.set_xlim(0, 10)
    ax.set_ylim(-3, 5)
    ax.legend(loc="upper right")
    return fig, ax, (x, y), (mx, my)


def truth(fig, ax, line, markers):
    # Display coordinates are points at dpi 72, y up from the figure's bottom: the page's own.
    t = ax.transData
    h = fig.get_figheight() * 72.0
    page = lambda xs, ys: [[float(px), float(h - py)] for px, py in t.transform(np.column_stack([xs, ys]))]
    return {
        "page_points": [fig.get_figwidth() * 72.0, h],
        "xlim": list(ax.get_xlim()),
        "ylim": list(ax.get_ylim()),
        "corners_top_down": page([0, 10, 0], [-3, -3, 5]),
        "line": {"data": np.column_stack(line).tolist(), "page": page(*line)},
        "markers": {"data": np.column_stack(markers).tolist(), "page": page(*markers)},
    }


for backend, name in (("pdf", "mpl_pdf"), ("cairo", "mpl_cairo")):
    fig, ax, line, markers = figure(backend if backend == "pdf" else "module://matplotlib.backends.backend_cairo")
    fig.canvas.draw()
    t = truth(fig, ax, line, markers)
    fig.savefig(f"{out}/{name}.pdf")
    with open(f"{out}/{name}.truth.json", "w") as f:
        json.dump(t, f, indent=1)

# A page that is a picture only, as a scanned figure is: the line rendered to pixels by Agg and
# placed on a PDF page as an image. Follow Curve reads its pixels.
import matplotlib.pyplot as plt

plt.switch_backend("agg")
fig, ax, line, markers = figure("agg")
fig.set_dpi(150)
fig.canvas.draw()
pixels = np.asarray(fig.canvas.buffer_rgba())
plt.close(fig)
page = plt.figure(figsize=(4, 3), dpi=150)
page.figimage(pixels, 0, 0, resize=False)
page.patch.set_visible(False)
page.savefig(f"{out}/scanned_page.pdf", dpi=150)
