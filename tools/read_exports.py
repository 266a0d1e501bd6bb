"""Exports of scrivel-cli read back by Python's own csv and json modules.

Every format of one run must give the same points: CSV, TSV and JSON at full precision exactly,
CSV with CR LF line ends as well, and the data file ("%g") to its six significant digits.
usage: read_exports.py SCRIVEL_CLI SAMPLES_DIR WORK_DIR
"""

import csv
import json
import math
import os
import shutil
import subprocess
import sys

cli, samples, work = sys.argv[1:4]
os.makedirs(work, exist_ok=True)
picture = os.path.join(samples, "linear.bmp")
run = [cli, "digitize", picture, "--origin", "80,420=0,0", "--xlimit", "600,420=10", "--ylimit", "80,40=100",
       "--centroid", "135,213", "--centroid", "550,363", "--point", "-20,-5", "--point", "639,0"]


def export(name, *options):
    path = os.path.join(work, name)
    subprocess.run(run + list(options) + ["-o", path], check=True)
    with open(path, "rb") as f:
        return f.read()


def delimited(data, dialect):
    rows = list(csv.reader(data.decode("ascii").splitlines(), dialect))
    assert rows[0] == ["x", "y"], rows[0]
    return [(float(x), float(y)) for x, y in rows[1:]]


csv_bytes = export("points.csv", "--format", "csv")
assert b"\r" not in csv_bytes, "CSV without --crlf has LF line ends"
points = delimited(csv_bytes, "excel")
assert len(points) == 4, points

crlf = export("points_crlf.csv", "--format", "csv", "--crlf")
assert crlf.count(b"\r\n") == 5 and crlf.replace(b"\r\n", b"\n") == csv_bytes
assert list(csv.reader(crlf.decode("ascii").split("\r\n")[:-1]))[1:] == [[repr(x), repr(y)] for x, y in points] or \
    delimited(crlf, "excel") == points

assert delimited(export("points.tsv", "--format", "tsv"), "excel-tab") == points

document = json.loads(export("points.json", "--format", "json"))
assert document["scrivel"] == "export" and document["version"] == 1 and document["columns"] == ["x", "y"]
calibration = document["calibration"]
assert calibration["origin"] == {"pixel": [80, 420], "x": 0, "y": 0}, calibration
assert calibration["xLimit"] == {"pixel": [600, 420], "x": 10} and calibration["yLimit"] == {"pixel": [80, 40], "y": 100}
assert calibration["xLog"] is False and calibration["yLog"] is False
assert [(p["x"], p["y"]) for p in document["points"]] == points
assert [p["pixel"] for p in document["points"]][2:] == [[-20, -5], [639, 0]]

# The pixel and the plot coordinates agree through the calibration (axis-aligned here).
for p in document["points"]:
    px, py = p["pixel"]
    assert math.isclose(p["x"], (px - 80) * 10 / 520, rel_tol=1e-12, abs_tol=1e-12), p
    assert math.isclose(p["y"], (420 - py) * 100 / 380, rel_tol=1e-12, abs_tol=1e-12), p

dat = export("points.dat", "--format", "dat").decode("ascii")
assert dat.endswith("\r\n")
general = [tuple(float(v) for v in line.split("  ")) for line in dat.split("\r\n")[:-1]]
assert all(math.isclose(a, b, rel_tol=5e-6) for pg, pf in zip(general, points) for a, b in zip(pg, pf)), general
print("read back", len(points), "points in csv, tsv, json and dat")

# Several curves, their names with a comma, quotes, a slash and a control character: every format names each row's curve.
names = ["dots, \"red\"", "Curve 1", "a/b\x01"]
curves_run = run[:9] + ["--curve", names[0], "--centroid", "135,213", "--centroid", "550,363",
                        "--curve", names[1], "--point", "-20,-5", "--curve", names[2], "--point", "639,0"]


def export_curves(name, *options):
    path = os.path.join(work, name)
    subprocess.run(curves_run + list(options) + ["-o", path], check=True)
    with open(path, "rb") as f:
        return f.read()


for fmt, dialect in (("csv", "excel"), ("tsv", "excel-tab")):
    rows = list(csv.reader(export_curves("curves." + fmt, "--format", fmt).decode("ascii").splitlines(), dialect))
    assert rows[0] == ["curve", "x", "y"], rows[0]
    assert [(r[0], float(r[1]), float(r[2])) for r in rows[1:]] == \
        [(names[0],) + points[0], (names[0],) + points[1], (names[1],) + points[2], (names[2],) + points[3]], rows

document = json.loads(export_curves("curves.json", "--format", "json"))
assert document["version"] == 2 and "points" not in document, document
assert [c["name"] for c in document["curves"]] == names
assert [c["color"] for c in document["curves"]] == ["#0000ff", "#dc0000", "#008c00"]
assert [[(p["x"], p["y"]) for p in c["points"]] for c in document["curves"]] == [points[:2], [points[2]], [points[3]]]

# dat: one data file per curve in the folder, each name made safe for a file.
folder = os.path.join(work, "curves_dat")
shutil.rmtree(folder, ignore_errors=True)
subprocess.run(curves_run + ["-o", folder], check=True)
assert sorted(os.listdir(folder)) == sorted(["dots, \"red\".dat", "Curve 1.dat", "a_b_.dat"]), os.listdir(folder)
with open(os.path.join(folder, "a_b_.dat"), "rb") as f:
    assert len(f.read().split(b"\r\n")) == 2
# A curve needs a name (CTest's own arguments cannot carry an empty one).
empty = subprocess.run(run[:9] + ["--curve", "", "--point", "1,1"], capture_output=True, text=True)
assert empty.returncode == 2 and "bad --curve : want a curve's name, not empty" in empty.stderr, empty.stderr
print("read back", len(names), "curves in csv, tsv, json and dat")
