"""Turns the raw cases into the committed set: rasterises the EPS page, derives the JPEG, GIF,
WebP and scanned copies, checks every program's mapping on its check picture, chooses each
case's click from its truth and the picture, and writes the truth files.

    finish.py WORK CASES   (WORK holds raw/ and out/ from the generators)
"""

import json
import math
import os
import shutil
import subprocess
import sys

import numpy as np
from PIL import Image

WORK, CASES = sys.argv[1], sys.argv[2]
RAW, OUT = os.path.join(WORK, "raw"), os.path.join(WORK, "out")
PDF_DPI = 100
EPS_DPI = 100
# The copies made from a clean case: (name, source, ImageMagick arguments, picture's extension).
SCAN = ["-virtual-pixel", "white", "-distort", "SRT", "{angle}", "-blur", "0x0.7", "-seed", "7", "-attenuate",
        "0.35", "+noise", "Gaussian", "-quality", "50"]
DERIVED = [
    ("gp_cairo_airpassengers_jpeg90", "gp_cairo_airpassengers", ["-quality", "90"], "jpg", 0.0),
    ("mpl_default_lynx_jpeg50", "mpl_default_lynx", ["-quality", "50"], "jpg", 0.0),
    ("r_logy_pressure_jpeg50", "r_logy_pressure", ["-quality", "50"], "jpg", 0.0),
    ("mpl_three_crossing_grid_gif", "mpl_three_crossing_grid", ["-colors", "256"], "gif", 0.0),
    ("mpl_ggplot_airpassengers_webp", "mpl_ggplot_airpassengers", ["-quality", "75"], "webp", 0.0),
    ("scan_gp_cairo_airpassengers", "gp_cairo_airpassengers", SCAN, "jpg", 1.5),
    ("scan_r_filled_markers_legend", "r_filled_markers_legend", SCAN, "jpg", -1.5),
]


def load(name):
    with open(os.path.join(RAW, name + ".json")) as f:
        return json.load(f)


def magick(src, dst, args):
    subprocess.run(["convert", src, *args, "-strip", dst], check=True)


def rotate_points(points, angle, w, h):
    """ImageMagick's SRT rotation about the picture's centre, in pixel-centre coordinates."""
    a = math.radians(angle)
    cx, cy = w / 2.0 - 0.5, h / 2.0 - 0.5
    c, s = math.cos(a), math.sin(a)
    return [[cx + c * (x - cx) - s * (y - cy), cy + s * (x - cx) + c * (y - cy)] for x, y in points]


def rotate_case(case, angle, w, h):
    r = dict(case)
    r["corners"] = rotate_points(case["corners"], angle, w, h)
    r["truth"] = rotate_points(case["truth"], angle, w, h)
    r["others"] = [rotate_points(o, angle, w, h) for o in case["others"]]
    if case["legend"] is not None:
        x0, y0, x1, y1 = case["legend"]
        q = rotate_points([[x0, y0], [x1, y0], [x0, y1], [x1, y1]], angle, w, h)
        r["legend"] = [min(p[0] for p in q), min(p[1] for p in q), max(p[0] for p in q), max(p[1] for p in q)]
    return r


def pixels(path):
    return np.asarray(Image.open(path).convert("RGB")).astype(float)


def background(rgb):
    flat = rgb.reshape(-1, 3).astype(int)
    keys = flat[:, 0] * 65536 + flat[:, 1] * 256 + flat[:, 2]
    values, counts = np.unique(keys, return_counts=True)
    k = values[np.argmax(counts)]
    return np.array([k // 65536, (k // 256) % 256, k % 256], dtype=float)


def is_ink(rgb, x, y, colour, bg):
    h, w, _ = rgb.shape
    if not (0 <= x < w and 0 <= y < h):
        return False
    p = rgb[y, x]
    return np.linalg.norm(p - colour) < np.linalg.norm(p - bg) and np.linalg.norm(p - bg) > 40


def segment_distance(p, a, b):
    dx, dy = b[0] - a[0], b[1] - a[1]
    l2 = dx * dx + dy * dy
    t = 0.0 if l2 == 0 else max(0.0, min(1.0, ((p[0] - a[0]) * dx + (p[1] - a[1]) * dy) / l2))
    return math.hypot(p[0] - a[0] - t * dx, p[1] - a[1] - t * dy)


def polyline_distance(p, line):
    if len(line) == 1:
        return math.hypot(p[0] - line[0][0], p[1] - line[0][1])
    return min(segment_distance(p, line[i], line[i + 1]) for i in range(len(line) - 1))


def axis_fraction(case, p):
    o, xl, yl = case["corners"]
    ax, ay, bx, by = xl[0] - o[0], xl[1] - o[1], yl[0] - o[0], yl[1] - o[1]
    det = ax * by - ay * bx
    rx, ry = p[0] - o[0], p[1] - o[1]
    return (rx * by - ry * bx) / det, (ax * ry - ay * rx) / det


def clear_of_the_rest(case, p, margin):
    if any(polyline_distance(p, o) < margin for o in case["others"]):
        return False
    if case["legend"] is not None:
        x0, y0, x1, y1 = case["legend"]
        if x0 - margin <= p[0] <= x1 + margin and y0 - margin <= p[1] <= y1 + margin:
            return False
    fx, fy = axis_fraction(case, p)
    return 0.03 < fx < 0.97 and 0.03 < fy < 0.97


def choose_click(case, rgb):
    """A pixel of the clicked curve's ink, near 40 % of the X range, clear of the other curves, the
    legend and the frame: for markers, the isolated marker's centre or its ink nearest the centre."""
    colour, bg = np.array(case["colour"], dtype=float), background(rgb)
    truth = case["truth"]
    if case["kind"] == "markers":
        order = sorted(range(len(truth)), key=lambda i: abs(axis_fraction(case, truth[i])[0] - 0.4))
        for i in order:
            c = truth[i]
            if any(j != i and math.hypot(c[0] - q[0], c[1] - q[1]) < 20 for j, q in enumerate(truth)):
                continue
            if not clear_of_the_rest(case, c, 14):
                continue
            ring = sorted(((dx, dy) for dx in range(-8, 9) for dy in range(-8, 9)), key=lambda d: math.hypot(*d))
            for dx, dy in ring:
                x, y = round(c[0]) + dx, round(c[1]) + dy
                if is_ink(rgb, x, y, colour, bg):
                    return x, y
        raise SystemExit(f"{case['name']}: no isolated marker to click")
    dense = []
    for a, b in zip(truth, truth[1:]):
        n = max(1, int(math.hypot(b[0] - a[0], b[1] - a[1])))
        dense += [(a[0] + (b[0] - a[0]) * k / n, a[1] + (b[1] - a[1]) * k / n) for k in range(n)]
    dense.sort(key=lambda p: abs(axis_fraction(case, p)[0] - 0.4))
    for p in dense:
        x, y = round(p[0]), round(p[1])
        if polyline_distance((x, y), truth) > 1.0 or not clear_of_the_rest(case, (x, y), 12):
            continue
        if all(is_ink(rgb, x + dx, y + dy, colour, bg) for dx, dy in ((0, 0),)):
            return x, y
    raise SystemExit(f"{case['name']}: no clear ink on the curve to click")


def ink_centre(rgb, p, radius=12):
    """The centre of the dark ink within `radius` of p: darkness-weighted mean."""
    x0, y0 = round(p[0]), round(p[1])
    win = rgb[y0 - radius:y0 + radius + 1, x0 - radius:x0 + radius + 1].mean(axis=2)
    weight = np.clip((200.0 - win) / 200.0, 0.0, 1.0)
    ys, xs = np.mgrid[y0 - radius:y0 + radius + 1, x0 - radius:x0 + radius + 1]
    return (weight * xs).sum() / weight.sum(), (weight * ys).sum() / weight.sum()


def line_offset(rgb, a, b, t, radius=8):
    """The signed distance across the segment a-b from its point at `t` to the centre of the dark
    ink around it: darkness-weighted mean over a window."""
    length = math.hypot(b[0] - a[0], b[1] - a[1])
    nx, ny = -(b[1] - a[1]) / length, (b[0] - a[0]) / length
    p = (a[0] + t * (b[0] - a[0]), a[1] + t * (b[1] - a[1]))
    x0, y0 = round(p[0]), round(p[1])
    win = rgb[y0 - radius:y0 + radius + 1, x0 - radius:x0 + radius + 1].mean(axis=2)
    weight = np.clip((200.0 - win) / 200.0, 0.0, 1.0)
    ys, xs = np.mgrid[y0 - radius:y0 + radius + 1, x0 - radius:x0 + radius + 1]
    across = (xs - p[0]) * nx + (ys - p[1]) * ny
    return (weight * across).sum() / weight.sum()


def check_mapping(case, picture):
    """Each check picture holds filled black markers at known data points, or a thick black
    segment between two: the ink's centre must lie within half a pixel of where the program's
    mapping puts them (for the segment: across it, at three places along it)."""
    rgb = pixels(picture)
    worst = 0.0
    if case["kind"] == "line":
        a, b = case["truth"]
        for t in (0.25, 0.5, 0.75):
            worst = max(worst, abs(line_offset(rgb, a, b, t)))
        what = "segment"
    else:
        for p in case["truth"]:
            cx, cy = ink_centre(rgb, p)
            worst = max(worst, math.hypot(cx - p[0], cy - p[1]))
        what = f"{len(case['truth'])} markers"
    status = "ok" if worst <= 0.5 else "FAILED"
    print(f"mapping check {case['name']:<28} {what}, largest offset {worst:.3f} px: {status}")
    return worst <= 0.5


def write_truth(case, picture, click, dpi=None):
    o, xl, yl = case["corners"]
    a = case["axes"]
    lines = [
        f"# {case['note']}",
        f"picture {picture}",
        f"program {case['program']}",
        f"origin {o[0]!r} {o[1]!r} {a['x0']!r} {a['y0']!r}",
        f"xlimit {xl[0]!r} {xl[1]!r} {a['x1']!r}",
        f"ylimit {yl[0]!r} {yl[1]!r} {a['y1']!r}",
        f"log {int(a['xlog'])} {int(a['ylog'])}",
        f"kind {case['kind']}",
        f"click {click[0]} {click[1]}",
    ]
    if dpi is not None:
        lines.append(f"pdf_dpi {dpi}")
    if case["legend"] is not None:
        lines.append("legend " + " ".join(repr(v) for v in case["legend"]))
    lines += [f"point {x!r} {y!r}" for x, y in case["truth"]]
    with open(os.path.join(CASES, case["name"] + ".truth"), "w") as f:
        f.write("\n".join(lines) + "\n")


def rasterise_eps(name):
    subprocess.run(["gs", "-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-sDEVICE=png16m", f"-r{EPS_DPI}", "-dEPSCrop",
                    "-dTextAlphaBits=4", "-dGraphicsAlphaBits=4", f"-sOutputFile={os.path.join(OUT, name)}.png",
                    os.path.join(OUT, name + ".eps")], check=True)


def rasterise_pdf(name):
    # Only for the check: the set keeps the PDF itself, which the test renders with its own loader.
    subprocess.run(["pdftoppm", "-r", str(PDF_DPI), "-png", "-singlefile", os.path.join(OUT, name + ".pdf"),
                    os.path.join(OUT, name)], check=True)


def main():
    os.makedirs(CASES, exist_ok=True)
    names = sorted(f[:-5] for f in os.listdir(RAW) if f.endswith(".json"))
    for name in names:
        if load(name)["picture"].endswith(".eps.png") or os.path.exists(os.path.join(OUT, name + ".eps")):
            rasterise_eps(name)
        if os.path.exists(os.path.join(OUT, name + ".pdf")):
            rasterise_pdf(name)
    ok = True
    for name in names:
        if name.startswith("check_"):
            ok &= check_mapping(load(name), os.path.join(OUT, name + ".png"))
    # The scanned copies' transform, on a check picture.
    check = load("check_mpl")
    magick(os.path.join(OUT, "check_mpl.png"), os.path.join(OUT, "check_scan.jpg"), [s.format(angle=1.5) for s in SCAN])
    rotated = rotate_case(check, 1.5, 800, 600)
    rotated["name"] = "check_scan (rotated 1.5)"
    ok &= check_mapping(rotated, os.path.join(OUT, "check_scan.jpg"))
    if not ok:
        raise SystemExit("a mapping check failed: the truth would be wrong")

    for name in names:
        if name.startswith("check_"):
            continue
        case = load(name)
        if name.endswith(".pdf") or os.path.exists(os.path.join(OUT, name + ".pdf")):
            shutil.copy(os.path.join(OUT, name + ".pdf"), os.path.join(CASES, name + ".pdf"))
            write_truth(case, name + ".pdf", choose_click(case, pixels(os.path.join(OUT, name + ".png"))), PDF_DPI)
            continue
        shutil.copy(os.path.join(OUT, name + ".png"), os.path.join(CASES, name + ".png"))
        write_truth(case, name + ".png", choose_click(case, pixels(os.path.join(CASES, name + ".png"))))
    for name, source, args, ext, angle in DERIVED:
        case = load(source)
        picture = os.path.join(CASES, f"{name}.{ext}")
        magick(os.path.join(OUT, source + ".png"), picture, [a.format(angle=angle) for a in args])
        if angle:
            case = rotate_case(case, angle, 800, 600)
            case["note"] = f"scanned copy of {source}: rotated {angle} degrees, blurred, noise, JPEG quality 50"
        else:
            case["note"] = f"{source} saved as {ext} ({' '.join(args)})"
        case["name"] = name
        write_truth(case, f"{name}.{ext}", choose_click(case, pixels(picture)))


main()
