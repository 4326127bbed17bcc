#!/usr/bin/env python3
"""What --report costs on a large design: conversion time with and without the page, the page's
size, and how long headless Chromium takes to open and draw it.

  tools/report_benchmark.py --converter build/release/ConvertZORV \
      --generator build/release/tools/generate_design [--levels 34] [--runs 11]

Generates the dense design of the benchmark (generate_design --size huge --mode valid --seed 1
--indent tab, 34 levels of 100 x 100 cells and 1000 events each: about 170 MB) in a scratch
folder, then on all processors, on two and on one (the child's affinity set as `taskset -c`
sets it, where the system has affinities) converts it in rounds, with and without --report, the
order alternating from round to round. Prints the medians and the fastest runs, and what the
page adds to each; then the page's size and, where Chromium can be started, the time from the
start of its loading until its first frame with every map drawn (the best of three). Standard
library only (the browser through tests/report/browser_test.py).
"""

import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def affinity_sets():
    if not hasattr(os, "sched_getaffinity"):
        return [("all", None)]
    cpus = sorted(os.sched_getaffinity(0))
    sets = [("all (%d)" % len(cpus), None)]
    if len(cpus) > 2:
        sets.append(("two", cpus[:2]))
    if len(cpus) > 1:
        sets.append(("one", cpus[:1]))
    return sets


def timed(args, folder, cpus):
    def pin():
        if cpus is not None:
            os.sched_setaffinity(0, cpus)

    start = time.perf_counter()
    subprocess.run(args, cwd=folder, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                   stderr=subprocess.DEVNULL, preexec_fn=pin, check=True)
    return time.perf_counter() - start


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--converter", required=True)
    parser.add_argument("--generator", required=True)
    parser.add_argument("--levels", type=int, default=34)
    parser.add_argument("--runs", type=int, default=11)
    parser.add_argument("--scratch", default=None)
    options = parser.parse_args()
    converter = os.path.abspath(options.converter)
    scratch = tempfile.mkdtemp(prefix="zorv-report-bench-", dir=options.scratch)
    try:
        design = os.path.join(scratch, "design")
        subprocess.run([os.path.abspath(options.generator), "--size", "huge", "--mode", "valid", "--seed", "1",
                        "--indent", "tab", "--levels", str(options.levels), "--out", design],
                       check=True, stdout=subprocess.DEVNULL)
        size = os.path.getsize(os.path.join(design, "design.json"))
        page = os.path.join(scratch, "report.html")
        plain = [converter, "--no-pause", "design.json"]
        reported = [converter, "--no-pause", "--report", page, "design.json"]
        print("design: %.1f MB, %d levels; %d rounds each\n" % (size / 1e6, options.levels, options.runs))
        print("| processors | without --report (median, fastest) | with --report | added (median, fastest) |")
        print("|---|---|---|---|")
        for label, cpus in affinity_sets():
            timed(plain, design, cpus)
            timed(reported, design, cpus)
            times = {"plain": [], "report": []}
            for i in range(options.runs):
                for kind in (("plain", "report") if i % 2 == 0 else ("report", "plain")):
                    times[kind].append(timed(plain if kind == "plain" else reported, design, cpus))
            p, r = times["plain"], times["report"]
            print("| %s | %.3f s, %.3f s | %.3f s, %.3f s | %+.1f %%, %+.1f %% |" % (
                label, statistics.median(p), min(p), statistics.median(r), min(r),
                100 * (statistics.median(r) / statistics.median(p) - 1), 100 * (min(r) / min(p) - 1)))
        print("\npage: %.1f MB" % (os.path.getsize(page) / 1e6))
        sys.path.insert(0, os.path.join(ROOT, "tests", "report"))
        import browser_test
        exe = browser_test.find_chromium()
        if not exe:
            print("browser: no Chromium here")
            return 0
        browser = browser_test.Browser(exe, os.path.join(scratch, "profile"))
        try:
            shown = []
            for _ in range(3):
                browser.open(page, timeout=60)
                shown.append(int(browser.evaluate("document.documentElement.getAttribute('data-drawn')")))
            errors = browser.errors()
        finally:
            browser.close()
        print("browser: first frame with every map drawn %d ms after the load began (best of %s ms)%s"
              % (min(shown), ", ".join(map(str, shown)), "; console errors: %s" % errors if errors else ""))
    finally:
        shutil.rmtree(scratch, ignore_errors=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
