"""The matplotlib cases of the Find Axes set: Agg PNG at 100 dpi (800 x 600) in several label
styles, a JPEG and a rotated scan made from them with PIL, and the pictures that must be refused.

Truth: ax.transData maps data to display pixels (origin bottom left, pixel edges at integers); the
centre convention subtracts half a pixel and flips rows.
"""

import math
import os
import sys

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402
import matplotlib.ticker as ticker  # noqa: E402
import numpy as np  # noqa: E402
from PIL import Image  # noqa: E402

from common import rotate_points, write_refusal, write_truth  # noqa: E402

OUT = sys.argv[1]
W, H, DPI = 800, 600, 100


def corners(ax):
    (x0, x1), (y0, y1) = ax.get_xlim(), ax.get_ylim()
    d = ax.transData.transform(np.array([[x0, y0], [x1, y0], [x0, y1]]))
    return ([(x - 0.5, H - y - 0.5) for x, y in d],
            {"x0": x0, "x1": x1, "y0": y0, "y1": y1, "xlog": ax.get_xscale() == "log",
             "ylog": ax.get_yscale() == "log"})


def save(fig, ax, name, note):
    fig.canvas.draw()
    c, axes = corners(ax)
    fig.savefig(os.path.join(OUT, name + ".png"), dpi=DPI, metadata={"Software": None})
    plt.close(fig)
    write_truth(OUT, name, note, c, axes)
    return c, axes


def figure(style="default"):
    with plt.style.context(style):
        fig, ax = plt.subplots(figsize=(W / DPI, H / DPI), dpi=DPI)
    return fig, ax


t = np.linspace(0, 10, 200)

fig, ax = figure()
ax.plot(t * 10 - 50, -0.2 - 0.8 * np.abs(np.sin(t / 3)), color="C0")
ax.set_xlabel("offset (mm)")
ax.set_ylabel("response")
save(fig, ax, "mpl_negative_ranges", "negative ranges on both axes, minus signs U+2212")

fig, ax = figure()
ax.plot(t, np.exp(t / 3), color="C1")
ax.tick_params(direction="in", which="both")
save(fig, ax, "mpl_inward_ticks", "ticks inward on both axes")

fig, ax = figure()
ax.plot(t, 3e4 * (t / 10) ** 2, color="C2")
ax.set_yticks([0, 1e4, 2e4, 3e4])
ax.yaxis.set_major_formatter(ticker.FormatStrFormatter("%.0e"))
save(fig, ax, "mpl_e_notation", "Y labels in e notation (1e+04)")

fig, ax = figure()
ax.plot(t * 2000, 20000 * np.sqrt(t / 10), color="C3")
ax.xaxis.set_major_formatter(ticker.StrMethodFormatter("{x:,.0f}"))
ax.yaxis.set_major_formatter(ticker.StrMethodFormatter("{x:,.0f}"))
save(fig, ax, "mpl_thousands_separators", "labels with thousands separators (5,000)")

fig, ax = figure()
ax.plot(t, 0.9 * t / 10, color="C4")
ax.yaxis.set_major_formatter(ticker.PercentFormatter(xmax=1.0))
c, axes = save(fig, ax, "mpl_percent", "")
# The labels' numbers are the axis's values as read: percent, not the data's fractions.
axes["y0"], axes["y1"] = 100 * axes["y0"], 100 * axes["y1"]
write_truth(OUT, "mpl_percent", "Y labels in percent, the truth in percent as the labels read", c, axes)

fig, ax = figure()
ax.loglog(np.logspace(-1, 3, 50), np.logspace(-2, 4, 50) ** 0.7, color="C0")
c, axes = save(fig, ax, "mpl_loglog_superscripts", "log-log, labels 10 with raised exponents")

fig, ax = figure("ggplot")
ax.plot(t, np.sin(t) * 40 + 60, color="C0")
save(fig, ax, "mpl_ggplot_panel", "grey panel with a white grid (ggplot style)")

# A JPEG of the inward ticks, and a scan of the log-log: turned 1.2 degrees, JPEG quality 70.
Image.open(os.path.join(OUT, "mpl_inward_ticks.png")).convert("RGB").save(
    os.path.join(OUT, "mpl_inward_ticks_jpeg75.jpg"), quality=75)
os.rename(os.path.join(OUT, "mpl_inward_ticks.truth"), os.path.join(OUT, "mpl_inward_ticks_jpeg75.truth"))
os.remove(os.path.join(OUT, "mpl_inward_ticks.png"))
fig, ax = figure()
ax.plot(t, np.cos(t) * 3, color="C0")
c, axes = save(fig, ax, "scan_mpl_cosine", "")
Image.open(os.path.join(OUT, "scan_mpl_cosine.png")).convert("RGB").rotate(
    1.2, resample=Image.BICUBIC, fillcolor=(255, 255, 255)).save(os.path.join(OUT, "scan_mpl_cosine.jpg"), quality=70)
os.remove(os.path.join(OUT, "scan_mpl_cosine.png"))
write_truth(OUT, "scan_mpl_cosine", "turned 1.2 degrees counter-clockwise, JPEG quality 70",
            rotate_points(c, 1.2, W, H), axes)

# Pictures without a plot to read.
fig, ax = figure()
ax.plot(t, np.sin(t))
ax.axis("off")
fig.savefig(os.path.join(OUT, "bad_no_axes.png"), dpi=DPI, metadata={"Software": None})
plt.close(fig)
write_refusal(OUT, "bad_no_axes", "a curve without axes")
Image.new("RGB", (W, H), (255, 255, 255)).save(os.path.join(OUT, "bad_blank.png"))
write_refusal(OUT, "bad_blank", "a blank page")
rng = np.random.default_rng(7)
yy, xx = np.mgrid[0:H, 0:W]
photo = 128 + 60 * np.sin(xx / 37.0) * np.cos(yy / 53.0) + rng.normal(0, 25, (H, W))
rgb = np.clip(np.stack([photo, photo * 0.9 + 20, photo * 0.7 + 40], axis=2), 0, 255).astype(np.uint8)
Image.fromarray(rgb).save(os.path.join(OUT, "bad_photo.jpg"), quality=80)
write_refusal(OUT, "bad_photo", "a photograph-like picture: shades and noise")
fig, ax = plt.subplots(figsize=(0.5, 0.4), dpi=DPI)
ax.plot(t, np.sin(t))
fig.savefig(os.path.join(OUT, "bad_tiny_50x40.png"), dpi=DPI, metadata={"Software": None})
plt.close(fig)
write_refusal(OUT, "bad_tiny_50x40", "a 50 x 40 plot")
