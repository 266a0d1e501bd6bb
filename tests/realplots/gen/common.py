"""Shared by the generators: the data sets and the raw description of a drawn case.

A raw case is what a plotting program knows about its own picture: the axis ranges and where
their corners fall in pixels, the clicked curve mapped through the program's own coordinate
mapping, the other curves (so that the click keeps away from crossings) and the legend's box.
Pixel positions follow the test's convention: (i, j) is the centre of pixel column i, row j,
rows counted from the top.
"""

import csv
import json
import os


def read_xy(data_dir, name):
    xs, ys = [], []
    with open(os.path.join(data_dir, name + ".csv"), newline="") as f:
        for row in csv.DictReader(f):
            if row["x"] in ("", "NA") or row["y"] in ("", "NA"):
                continue
            xs.append(float(row["x"]))
            ys.append(float(row["y"]))
    return xs, ys


def write_raw(raw_dir, name, *, picture, program, axes, corners, kind, colour, truth, others=(), legend=None,
              note=""):
    """axes: dict x0 x1 y0 y1 xlog ylog; corners: pixel positions of (x0, y0), (x1, y0), (x0, y1)."""
    case = {
        "name": name,
        "picture": picture,
        "program": program,
        "axes": axes,
        "corners": [list(map(float, c)) for c in corners],
        "kind": kind,
        "colour": list(colour),
        "truth": [[float(x), float(y)] for x, y in truth],
        "others": [[[float(x), float(y)] for x, y in o] for o in others],
        "legend": None if legend is None else [float(v) for v in legend],
        "note": note,
    }
    with open(os.path.join(raw_dir, name + ".json"), "w") as f:
        json.dump(case, f, indent=1)
