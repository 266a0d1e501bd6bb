"""Shared by the generators: a truth file from a program's own mapping.

A truth file gives the pixels of the axis corners (x0, y0), (x1, y0) and (x0, y1) in pixel-centre
coordinates ((i, j) the centre of column i, row j, rows from the top), their values and the log
flags; or "refuse" for a picture on which Find Axes must not propose anything.
"""

import math
import os


def write_truth(folder, name, note, corners, axes):
    (ox, oy), (xx, xy), (yx, yy) = corners
    with open(os.path.join(folder, name + ".truth"), "w") as f:
        f.write(f"# {note}\n")
        f.write(f"origin {ox!r} {oy!r} {axes['x0']!r} {axes['y0']!r}\n")
        f.write(f"xlimit {xx!r} {xy!r} {axes['x1']!r}\n")
        f.write(f"ylimit {yx!r} {yy!r} {axes['y1']!r}\n")
        f.write(f"log {int(axes['xlog'])} {int(axes['ylog'])}\n")


def write_refusal(folder, name, note):
    with open(os.path.join(folder, name + ".truth"), "w") as f:
        f.write(f"# {note}\nrefuse\n")


def rotate_points(points, degrees, w, h):
    """PIL's Image.rotate(degrees) about the picture's centre (counter-clockwise as seen), in
    pixel-centre coordinates: the centre is ((w - 1) / 2, (h - 1) / 2)."""
    a = math.radians(degrees)
    cx, cy = (w - 1) / 2, (h - 1) / 2
    out = []
    for x, y in points:
        dx, dy = x - cx, y - cy
        out.append((cx + dx * math.cos(a) + dy * math.sin(a), cy - dx * math.sin(a) + dy * math.cos(a)))
    return out
