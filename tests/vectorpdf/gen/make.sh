#!/usr/bin/env bash
# Makes the vector PDFs of tests/vectorpdf/cases and their truth files with Debian's matplotlib
# (python3-matplotlib, python3-cairo), gnuplot and R (r-base-core with cairo). These programs are
# needed only to make the cases again, never to build or test.
#   tests/vectorpdf/gen/make.sh
# Each truth file: the page's size in points, the axis ranges, the frame's corners (origin, X
# limit, Y limit) in points from the page's top-left corner, then the line's and the markers'
# points, each "x y px py": data and page position in points.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
cases=$here/../cases
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
/usr/bin/python3 "$here/mpl_vector.py" "$work"
/usr/bin/python3 "$here/gnuplot_vector.py" "$work"
Rscript "$here/r_vector.R" "$work"
cp "$work/scanned_page.pdf" "$cases/"
for json in "$work"/*.truth.json; do
  name=$(basename "$json" .truth.json)
  cp "$work/$name.pdf" "$cases/$name.pdf"
  /usr/bin/python3 - "$json" "$cases/$name.truth" <<'PY'
import json, sys
t = json.load(open(sys.argv[1]))
with open(sys.argv[2], "w") as f:
    f.write("page %r %r\n" % tuple(t["page_points"]))
    f.write("xlim %r %r\n" % tuple(t["xlim"]))
    f.write("ylim %r %r\n" % tuple(t["ylim"]))
    f.write("corners %s\n" % " ".join(repr(v) for p in t["corners_top_down"] for v in p))
    for part in ("line", "markers"):
        f.write("%s %d\n" % (part, len(t[part]["data"])))
        for (x, y), (px, py) in zip(t[part]["data"], t[part]["page"]):
            f.write("%r %r %r %r\n" % (x, y, px, py))
PY
done
