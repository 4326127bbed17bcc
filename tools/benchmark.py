#!/usr/bin/env python3
"""Benchmark of ConvertZORV on generated designs, with Python's json.load as the baseline.

Generates designs of several sizes in a scratch folder, converts each a few times (standard
input from /dev/null) and prints Markdown tables: wall time (median), throughput, peak memory
(max RSS of the child) and its ratio to the input size, the time of json.load of the same file
(in a fresh interpreter, same run), the I/O floor (reading the input and writing a copy of the
files the run produced), the fitted exponent of time against input size, and a parse-only run
(the converter reads the whole design, releases the tree and stops). Builds nothing itself.

Standard library only.
"""

import argparse
import math
import os
import platform
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
INPUTS = ("design.json", "ZORVArtMap.txt")

# name, generator size, extra generator options
DESIGNS = {
    "small": ("small", []),
    "medium": ("medium", []),
    "large": ("large", []),
    "100MB": ("huge", ["--levels", "15"]),
    "huge": ("huge", []),
}

# Timed in a fresh interpreter so that one load does not warm the next; prints seconds.
JSON_LOAD = """
import json, sys, time
start = time.perf_counter()
with open(sys.argv[1], "rb") as f:
    json.load(f)
print(time.perf_counter() - start)
"""

# Reads the input and writes the given files' bytes into a fresh folder; the bytes to write are
# loaded before the clock starts, as the converter holds its output in memory too.
IO_FLOOR = """
import os, sys, time
source, target, files = sys.argv[1], sys.argv[2], sys.argv[3:]
payload = []
for name in files:
    with open(name, "rb") as f:
        payload.append((os.path.join(target, os.path.basename(name)), f.read()))
start = time.perf_counter()
with open(source, "rb", buffering=0) as f:
    while f.read(1 << 20):
        pass
for path, data in payload:
    with open(path, "wb") as f:
        f.write(data)
print(time.perf_counter() - start)
"""


GNU_TIME = "/usr/bin/time"


def settle():
    """Writes the dirty pages of earlier steps out (the generated design, the files of the last
    run), so that their writeback does not fall into the run measured next."""
    if hasattr(os, "sync"):
        os.sync()


def run_child(argv, cwd=None, stdout=subprocess.DEVNULL):
    """Runs argv; returns (seconds, exit status, max RSS in bytes) of that child alone.

    A child's max RSS includes the memory of the process that forked it (the kernel carries
    the old image's high-water mark across exec), so the child is started through GNU time,
    a small process, when it is there; otherwise through this interpreter, whose own size
    then sets a floor of some megabytes under the small designs' figures."""
    report = None
    if os.access(GNU_TIME, os.X_OK):
        fd, report = tempfile.mkstemp(prefix="zorv-maxrss-")
        os.close(fd)
        argv = [GNU_TIME, "-f", "%M", "-o", report, "--"] + argv
    settle()
    with open(os.devnull, "rb") as devnull:
        start = time.perf_counter()
        proc = subprocess.Popen(argv, cwd=cwd, stdin=devnull, stdout=stdout,
                                stderr=subprocess.DEVNULL)
        _, status, usage = os.wait4(proc.pid, 0)
        seconds = time.perf_counter() - start
    proc.returncode = os.waitstatus_to_exitcode(status)
    if report:
        with open(report) as f:
            # GNU time says "Command exited with non-zero status N" before the figure.
            rss = int(f.read().split()[-1]) * 1024
        os.remove(report)
    else:
        # Linux reports ru_maxrss in kilobytes, macOS in bytes.
        rss = usage.ru_maxrss * (1 if sys.platform == "darwin" else 1024)
    return seconds, proc.returncode, rss


def timed_python(script, args):
    settle()
    out = subprocess.run([sys.executable, "-c", script] + args, check=True,
                         stdin=subprocess.DEVNULL, capture_output=True, text=True)
    return float(out.stdout.strip())


def outputs_of(folder):
    return sorted(os.path.join(folder, n) for n in os.listdir(folder) if n not in INPUTS)


def clear_outputs(folder):
    for path in outputs_of(folder):
        if os.path.isdir(path):
            shutil.rmtree(path)
        else:
            os.remove(path)


def generate(generator, folder, size, extra, seed):
    if os.path.isdir(folder):
        shutil.rmtree(folder)
    os.makedirs(folder)
    subprocess.run([generator, "--size", size, "--mode", "valid", "--seed", str(seed),
                    "--out", folder] + extra, check=True, stdout=subprocess.DEVNULL)


def convert(converter, folder):
    clear_outputs(folder)
    log = os.path.join(os.path.dirname(folder), os.path.basename(folder) + ".console.txt")
    with open(log, "wb") as console:
        seconds, status, rss = run_child([converter, os.path.join(folder, "design.json")],
                                         stdout=console)
    with open(log, "rb") as console:
        done = b"All Done." in console.read()
    if status != 0 or not done:
        sys.exit(f"conversion in {folder} failed (status {status}); console text in {log}")
    return seconds, rss


def parse_only_copy(folder, target):
    """The same design with its build stamp list renamed: the converter reads the whole file,
    misses the stamp, releases the tree and stops with "JReader error"."""
    if os.path.isdir(target):
        shutil.rmtree(target)
    os.makedirs(target)
    shutil.copy(os.path.join(folder, "ZORVArtMap.txt"), target)
    with open(os.path.join(folder, "design.json"), "rb") as src, \
            open(os.path.join(target, "design.json"), "wb") as dst:
        head = src.read(1 << 16)
        if b'"ZORVExport"' not in head:
            sys.exit("generated design has no build stamp near its start")
        dst.write(head.replace(b'"ZORVExport"', b'"ZORVExpor_"', 1))
        shutil.copyfileobj(src, dst, 1 << 20)


def parse_only(converter, folder):
    clear_outputs(folder)
    seconds, status, rss = run_child([converter, os.path.join(folder, "design.json")])
    if status != 1:
        sys.exit(f"parse-only run in {folder} ended with status {status}, expected 1")
    return seconds, rss


def io_floor(design, outputs, target):
    if os.path.isdir(target):
        shutil.rmtree(target)
    os.makedirs(target)
    try:
        return timed_python(IO_FLOOR, [design, target] + outputs)
    finally:
        shutil.rmtree(target)


def fit_exponent(points):
    """Least-squares slope of log(time) against log(size)."""
    xs = [math.log(s) for s, _ in points]
    ys = [math.log(t) for _, t in points]
    mx, my = statistics.fmean(xs), statistics.fmean(ys)
    sxx = sum((x - mx) ** 2 for x in xs)
    return sum((x - mx) * (y - my) for x, y in zip(xs, ys)) / sxx if sxx else float("nan")


def machine():
    cpu, cores = platform.processor() or platform.machine(), os.cpu_count()
    try:
        with open("/proc/cpuinfo") as f:
            for line in f:
                if line.startswith("model name"):
                    cpu = line.split(":", 1)[1].strip()
                    break
    except OSError:
        pass
    memory = ""
    try:
        with open("/proc/meminfo") as f:
            kb = int(f.readline().split()[1])
            memory = f", {kb / 1048576:.1f} GiB memory"
    except (OSError, ValueError, IndexError):
        pass
    return f"{cpu}, {cores} cores{memory}; Python {platform.python_version()}"


def mb(n):
    return n / 1e6


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--converter", default=os.path.join(ROOT, "build-perf", "ConvertZORV"))
    ap.add_argument("--generator",
                    default=os.path.join(ROOT, "build-perf", "tools", "generate_design"))
    ap.add_argument("--scratch", default="/tmp/zorv-bench",
                    help="folder for the generated designs, made by this script")
    ap.add_argument("--sizes", default=",".join(DESIGNS),
                    help="comma-separated, from: " + ", ".join(DESIGNS))
    ap.add_argument("--runs", type=int, default=3, help="runs per measurement (median)")
    ap.add_argument("--seed", type=int, default=1)
    ap.add_argument("--keep", action="store_true", help="keep the generated designs")
    args = ap.parse_args()

    names = [n for n in args.sizes.split(",") if n]
    for n in names:
        if n not in DESIGNS:
            sys.exit(f"unknown size {n!r}")
    for tool in (args.converter, args.generator):
        if not os.access(tool, os.X_OK):
            sys.exit(f"{tool} is not an executable; build it first (scripts/benchmark.sh does)")
    scratch = os.path.abspath(args.scratch)
    marker = os.path.join(scratch, ".zorv-benchmark")
    if os.path.isdir(scratch):
        # Only a folder this script made (or an empty one) is emptied.
        if os.listdir(scratch) and not os.path.exists(marker):
            sys.exit(f"{scratch} holds other files; name a new or empty folder with --scratch")
        shutil.rmtree(scratch)
    os.makedirs(scratch)
    open(marker, "w").close()

    print(f"Machine: {machine()}")
    print(f"Converter: {args.converter}; {args.runs} runs per figure, median; seed {args.seed}")
    if not os.access(GNU_TIME, os.X_OK):
        print(f"({GNU_TIME} is missing: peak memory includes this interpreter's, some MB)")
    print()

    rows, parse_rows = [], []
    for name in names:
        size, extra = DESIGNS[name]
        folder = os.path.join(scratch, name)
        print(f"... {name}: generating", file=sys.stderr, flush=True)
        generate(args.generator, folder, size, extra, args.seed)
        design = os.path.join(folder, "design.json")
        in_bytes = os.path.getsize(design)

        print(f"... {name}: converting", file=sys.stderr, flush=True)
        times, rsses = [], []
        for _ in range(args.runs):
            t, rss = convert(args.converter, folder)
            times.append(t)
            rsses.append(rss)
        outputs = outputs_of(folder)
        out_bytes = sum(os.path.getsize(p) for p in outputs)

        print(f"... {name}: json.load and I/O floor", file=sys.stderr, flush=True)
        loads = [timed_python(JSON_LOAD, [design]) for _ in range(args.runs)]
        floors = [io_floor(design, outputs, os.path.join(scratch, "floor"))
                  for _ in range(args.runs)]
        rows.append(dict(name=name, inb=in_bytes, outb=out_bytes, files=len(outputs),
                         t=statistics.median(times), rss=max(rsses),
                         load=statistics.median(loads), floor=statistics.median(floors)))

        if name in ("100MB", "huge"):
            print(f"... {name}: parse only", file=sys.stderr, flush=True)
            pfolder = os.path.join(scratch, name + "-parse")
            parse_only_copy(folder, pfolder)
            ptimes, prss = [], []
            for _ in range(args.runs):
                t, rss = parse_only(args.converter, pfolder)
                ptimes.append(t)
                prss.append(rss)
            parse_rows.append(dict(name=name, inb=in_bytes, t=statistics.median(ptimes),
                                   rss=max(prss), load=rows[-1]["load"]))
            shutil.rmtree(pfolder)
        clear_outputs(folder)
        if not args.keep:
            shutil.rmtree(folder)  # the huge design and its copies need about a gigabyte

    print("Whole conversion (wall time of the process, median; peak memory is the largest max RSS):")
    print()
    print("| design | input MB | output MB (files) | conversion s | MB/s | peak RSS MB "
          "| RSS / input | json.load s | json.load / conversion | I/O floor s | conversion / floor |")
    print("|---|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|")
    for r in rows:
        print(f"| {r['name']} | {mb(r['inb']):.1f} | {mb(r['outb']):.1f} ({r['files']}) "
              f"| {r['t']:.3f} | {mb(r['inb']) / r['t']:.0f} | {mb(r['rss']):.1f} "
              f"| {r['rss'] / r['inb']:.2f} | {r['load']:.3f} | {r['load'] / r['t']:.2f} "
              f"| {r['floor']:.3f} | {r['t'] / r['floor']:.1f} |")
    print()
    if parse_rows:
        print("Parse and release only (the same design, stopped right after reading):")
        print()
        print("| design | input MB | parse + release s | MB/s | peak RSS MB | RSS / input "
              "| json.load s | json.load / parse |")
        print("|---|---:|---:|---:|---:|---:|---:|---:|")
        for r in parse_rows:
            print(f"| {r['name']} | {mb(r['inb']):.1f} | {r['t']:.3f} | {mb(r['inb']) / r['t']:.0f} "
                  f"| {mb(r['rss']):.1f} | {r['rss'] / r['inb']:.2f} | {r['load']:.3f} "
                  f"| {r['load'] / r['t']:.2f} |")
        print()

    if len(rows) >= 2:
        exp_all = fit_exponent([(r["inb"], r["t"]) for r in rows])
        big = [r for r in rows if r["inb"] >= 10e6]
        line = f"Exponent of time against input size (log-log least squares): {exp_all:.3f} over all sizes"
        if len(big) >= 2 and len(big) < len(rows):
            line += f", {fit_exponent([(r['inb'], r['t']) for r in big]):.3f} over the designs of 10 MB and more"
        print(line + ".")
    huge = next((r for r in rows if r["name"] == "huge"), None)
    if huge:
        print(f"Targets on huge: json.load / conversion {huge['load'] / huge['t']:.2f} (target >= 6); "
              f"peak RSS / input {huge['rss'] / huge['inb']:.2f} (target <= 2).")
    p100 = next((r for r in parse_rows if r["name"] == "100MB"), None)
    if p100:
        print(f"Targets on 100MB parse only: json.load / parse {p100['load'] / p100['t']:.2f} "
              f"(target >= 3); peak RSS / input {p100['rss'] / p100['inb']:.2f} (target <= 2).")

    if not args.keep:
        shutil.rmtree(scratch)


if __name__ == "__main__":
    main()
