#!/usr/bin/env python3
"""Window timings, each mode of scrivel_window_timing a process of its own, rounds interleaved.

    bench/peers/window.py BUILD_DIR PICTURE_DIR [--runs 7]

Prints a Markdown table: start-up to a shown window; Load Bitmap and first paint of the
8000 x 8000 BMP beside Qt's own QImage load + drawImage in a scroll area (paired median ratio);
peak memory with the picture and its colour map beside the block + map bytes and an empty window's
own; the colour map built in the window beside the same build in scrivel-cli; scroll frames on
the A4 1-bit page.
"""

import argparse
import os
import statistics
import subprocess
import sys
import time


def run(argv):
    """The program's "name: value" lines, its wall seconds and peak resident MiB."""
    start = time.perf_counter()
    proc = subprocess.Popen(argv, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
    out = proc.stdout.read().decode()
    _, status, usage = os.wait4(proc.pid, 0)
    wall = time.perf_counter() - start
    if os.waitstatus_to_exitcode(status) != 0:
        sys.exit(f"failed: {' '.join(argv)}")
    values = {}
    for line in out.splitlines():
        name, _, value = line.partition(": ")
        try:
            values[name] = float(value)
        except ValueError:
            pass  # scrivel-cli's texts
    return values, wall, usage.ru_maxrss / 1024.0


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("build")
    parser.add_argument("pictures")
    parser.add_argument("--runs", type=int, default=7)
    args = parser.parse_args()
    timing = os.path.join(args.build, "scrivel_window_timing")
    cli = os.path.join(args.build, "scrivel-cli")
    bmp = os.path.join(args.pictures, "plot8.bmp")
    a4 = os.path.join(args.pictures, "a4.pcx")

    rounds = {"startup": [], "load": [], "qt": [], "colormap": [], "cli_info": [], "cli_map": [], "scroll": []}
    run([timing, "load", bmp])  # warm-up: the file in the page cache
    for _ in range(args.runs):
        rounds["startup"].append(run([timing, "startup"]))
        rounds["load"].append(run([timing, "load", bmp]))
        rounds["qt"].append(run([timing, "qt-load", bmp]))
        rounds["colormap"].append(run([timing, "load", bmp, "colormap"]))
        rounds["cli_info"].append(run([cli, "info", bmp]))
        rounds["cli_map"].append(run([cli, "info", "--colormap", bmp]))
        rounds["scroll"].append(run([timing, "scroll", a4, "60"]))

    med = statistics.median
    startup = med(r[0]["startup_ms"] for r in rounds["startup"])
    empty_peak = med(r[2] for r in rounds["startup"])
    load = med(r[0]["load_and_first_paint_ms"] for r in rounds["load"])
    qt = med(r[0]["load_and_first_paint_ms"] for r in rounds["qt"])
    ratio = med(a[0]["load_and_first_paint_ms"] / b[0]["load_and_first_paint_ms"]
                for a, b in zip(rounds["load"], rounds["qt"]))
    window_map = med(r[0]["colormap_ms"] for r in rounds["colormap"])
    # The colour map's share of the command-line run: with it less without it, round by round.
    cli_map = med((a[1] - b[1]) * 1000 for a, b in zip(rounds["cli_map"], rounds["cli_info"]))
    peak = med(r[2] for r in rounds["colormap"])
    block_and_map = (os.path.getsize(bmp) - 14 + 8000 * 8000) / 2**20
    frames_med = med(r[0]["scroll_frame_median_ms"] for r in rounds["scroll"])
    frames_max = max(r[0]["scroll_frame_max_ms"] for r in rounds["scroll"])
    rows = med(r[0]["rows_painted_per_frame"] for r in rounds["scroll"])
    viewport = med(r[0]["viewport_rows"] for r in rounds["scroll"])

    print("| window measurement | Scrivel | beside | ratio |")
    print("|---|---:|---:|---:|")
    print(f"| start-up to the shown window, in-process ms | {startup:.0f} | | |")
    print(f"| Load Bitmap + first paint of the 8000 x 8000 BMP, ms | {load:.0f} | Qt QImage + drawImage {qt:.0f} | {ratio:.2f}x |")
    print(f"| peak MiB with picture and colour map | {peak:.0f} | block + map {block_and_map:.0f} + empty window {empty_peak:.0f} "
          f"= {block_and_map + empty_peak:.0f} | {peak / (block_and_map + empty_peak):.2f}x |")
    print(f"| colour map of the 8000 x 8000 picture, ms | window {window_map:.0f} | scrivel-cli {cli_map:.0f} | {window_map / cli_map:.2f}x |")
    print(f"| scroll frame on the A4 1-bit page (line step), ms | median {frames_med:.2f}, max {frames_max:.2f} | | |")
    print(f"| rows painted per scroll frame | {rows:.0f} of {viewport:.0f} | | |")


if __name__ == "__main__":
    main()
