"""Exports of scrivel-cli read back by Python's own csv and json modules.

Every format of one run must give the same points: CSV, TSV and JSON at full precision exactly,
CSV with CR LF line ends as well, and the data file ("%g") to its six significant digits.
usage: read_exports.py SCRIVEL_CLI SAMPLES_DIR WORK_DIR
"""

import csv
import json
import math
import os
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
