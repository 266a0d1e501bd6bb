#!/usr/bin/env python3
"""Whole-process timings of Scrivel against the programs a user would pick instead.

Each command runs as its own process, in fresh memory, so page faults and start-up count as a
user meets them. The commands of one row run in turn (A B C D, A B C D, ...), so that a drift of
the machine's speed touches all of them alike; each figure is the median of the runs, and each
ratio the median of the ratios of the same round.

    bench/peers/compare.py --runs 7 TABLE.json

TABLE.json: {"rows": [{"name": ..., "scrivel": [argv], "peers": {"netpbm": [argv], ...}}]}
(bench/peers/run_peers writes one for its pictures). Prints a Markdown table.
"""

import argparse
import json
import os
import resource
import statistics
import subprocess
import sys
import time


def run_once(argv):
    """Wall seconds, CPU seconds and peak resident MiB of one run of argv."""
    start = time.perf_counter()
    proc = subprocess.Popen(argv, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    _, status, usage = os.wait4(proc.pid, 0)
    wall = time.perf_counter() - start
    err = proc.stderr.read().decode(errors="replace")
    proc.stderr.close()
    proc.returncode = os.waitstatus_to_exitcode(status)
    if proc.returncode != 0:
        raise RuntimeError(f"exit {proc.returncode}: {err.strip().splitlines()[0] if err.strip() else ''}")
    cpu = usage.ru_utime + usage.ru_stime
    return wall, cpu, usage.ru_maxrss / 1024.0  # ru_maxrss is in KiB on Linux


def measure(row, runs, warmup):
    commands = {"scrivel": row["scrivel"], **row["peers"]}
    for _ in range(warmup):
        for argv in commands.values():
            try:
                run_once(argv)
            except RuntimeError:
                pass  # counted runs say it
    figures = {name: [] for name in commands}
    failed = {}
    for _ in range(runs):
        for name, argv in commands.items():
            if name in failed:
                continue
            try:
                figures[name].append(run_once(argv))
            except RuntimeError as e:
                failed[name] = str(e)
    return figures, failed


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("table")
    parser.add_argument("--runs", type=int, default=7)
    parser.add_argument("--warmup", type=int, default=1)
    args = parser.parse_args()
    with open(args.table, encoding="utf-8") as f:
        table = json.load(f)

    print("| picture | program | wall ms (median) | CPU ms | peak MiB | Scrivel / program (wall, paired median) |")
    print("|---|---|---:|---:|---:|---:|")
    for row in table["rows"]:
        figures, failed = measure(row, args.runs, args.warmup)
        if "scrivel" in failed:
            sys.exit(f"scrivel failed on {row['name']}: {failed['scrivel']}")
        ours = figures["scrivel"]
        for name, runs in figures.items():
            if name in failed:
                print(f"| {row['name']} | {name} | failed: {failed[name]} | | | |")
                continue
            wall = statistics.median(r[0] for r in runs) * 1000
            cpu = statistics.median(r[1] for r in runs) * 1000
            peak = statistics.median(r[2] for r in runs)
            ratio = "" if name == "scrivel" else f"{statistics.median(a[0] / b[0] for a, b in zip(ours, runs)):.2f}x"
            print(f"| {row['name']} | {name} | {wall:.0f} | {cpu:.0f} | {peak:.0f} | {ratio} |")
        sys.stdout.flush()


if __name__ == "__main__":
    main()
