#!/usr/bin/env python3
"""Benchmark of ConvertZORV on generated designs, side by side with Python's json.load.

Generates dense designs (one tab per level) and padded ones (three spaces per level, the
generator's default) of about 40 MB and 170 MB, and converts each on all processors, on two and
on one (the child's affinity set as `taskset -c` sets it). In each round the conversion and a
json.load of the same file in a fresh interpreter run one after the other, the order alternating
from round to round; each figure is the median of the rounds. Prints Markdown tables: the
layouts (bytes of input per tree node, whitespace share), the conversion against json.load with
peak RSS / input and the I/O floor, parse and release alone on the dense designs, the growth of
time with the input from 10 MB up (fitted exponent), and the targets. With --baseline a second build is
measured in the same rounds and its outputs are compared byte for byte. Builds nothing itself.

Standard library only.
"""

import argparse
import hashlib
import json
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
GNU_TIME = "/usr/bin/time"

# The huge preset cut to a level count: each level of 100 x 100 cells and 1000 events adds about
# 5.1 MB with tabs, 6.9 MB with spaces and 4.2 MB without indentation.
# name: (indentation, levels)
MAIN = {
    "dense-40MB": ("tab", 8),
    "dense-170MB": ("tab", 34),
    "padded-40MB": ("spaces", 6),
    "padded-170MB": ("spaces", 25),
}
# Dense designs for the growth of time with the input; the two main ones are measured once.
GROWTH = {
    "dense-10MB": ("tab", 2),
    "dense-20MB": ("tab", 4),
    "dense-40MB": ("tab", 8),
    "dense-80MB": ("tab", 16),
    "dense-170MB": ("tab", 34),
}
LAYOUTS = ("spaces", "tab", "none")

# Timed in a fresh interpreter so that one load does not warm the next; prints seconds.
JSON_LOAD = """
import json, sys, time
start = time.perf_counter()
with open(sys.argv[1], "rb") as f:
    json.load(f)
print(time.perf_counter() - start)
"""

# Bytes, whitespace outside strings, and tree nodes (one per value, the root included, members
# with a repeated name too) of a design; in a child, so that this interpreter stays small.
LAYOUT_FIGURES = r"""
import json, re, sys
with open(sys.argv[1], "rb") as f:
    data = f.read()
bare = re.sub(rb'"(?:[^"\\]|\\.)*"', b'"', data)
compact = bare.translate(None, b" \t\r\n")
blank = len(bare) - len(compact)
compact, words = re.subn(rb'[^{}\[\]:,"]+', b"w", compact)
nodes = (compact.count(b'"') + words + compact.count(b"{") + compact.count(b"[")
         - compact.count(b":"))
print(json.dumps({"bytes": len(data), "blank": blank, "nodes": nodes}))
"""


# Reads the input and writes the given files' bytes into a fresh folder; the bytes to write are
# loaded before the clock starts, as the converter makes its output in memory too.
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


def settle():
    """Writes the dirty pages of earlier steps out (the generated design, the files of the last
    run), so that their writeback does not fall into the run measured next."""
    if hasattr(os, "sync"):
        os.sync()


def pinned(cpus):
    """A preexec function that sets the child's affinity, or None for all processors."""
    if cpus is None:
        return None
    return lambda: os.sched_setaffinity(0, cpus)


def run_child(argv, cpus=None, stdout=subprocess.DEVNULL):
    """Runs argv on the processors cpus (None: as this process); returns (seconds, exit
    status, max RSS in bytes) of that child alone.

    A child's max RSS includes the memory of the process that forked it (the kernel carries
    the old image's high-water mark across exec), so the child is started through GNU time,
    a small process, when it is there; otherwise through this interpreter, whose own size
    then sets a floor of some megabytes under the figures."""
    report = None
    if os.access(GNU_TIME, os.X_OK):
        fd, report = tempfile.mkstemp(prefix="zorv-maxrss-")
        os.close(fd)
        argv = [GNU_TIME, "-f", "%M", "-o", report, "--"] + argv
    settle()
    with open(os.devnull, "rb") as devnull:
        start = time.perf_counter()
        proc = subprocess.Popen(argv, stdin=devnull, stdout=stdout, stderr=subprocess.DEVNULL,
                                preexec_fn=pinned(cpus))
        _, status, usage = os.wait4(proc.pid, 0)
        seconds = time.perf_counter() - start
    code = os.waitstatus_to_exitcode(status)
    if report:
        with open(report) as f:
            # GNU time says "Command exited with non-zero status N" before the figure.
            rss = int(f.read().split()[-1]) * 1024
        os.remove(report)
    else:
        # Linux reports ru_maxrss in kilobytes, macOS in bytes.
        rss = usage.ru_maxrss * (1 if sys.platform == "darwin" else 1024)
    return seconds, code, rss


def python_child(script, args, cpus=None):
    settle()
    out = subprocess.run([sys.executable, "-c", script] + args, check=True,
                         stdin=subprocess.DEVNULL, capture_output=True, text=True,
                         preexec_fn=pinned(cpus))
    return out.stdout.strip()


def json_load(design, cpus):
    return float(python_child(JSON_LOAD, [design], cpus))


def outputs_of(folder):
    return sorted(os.path.join(folder, n) for n in os.listdir(folder) if n not in INPUTS)


def clear_outputs(folder):
    for path in outputs_of(folder):
        if os.path.isdir(path):
            shutil.rmtree(path)
        else:
            os.remove(path)


def digest(folder, console):
    """One hash of every output file (name and bytes) and of the console text."""
    h = hashlib.sha256()
    for path in outputs_of(folder) + [console]:
        h.update(os.path.basename(path).encode() + b"\0")
        with open(path, "rb") as f:
            while chunk := f.read(1 << 22):
                h.update(chunk)
    return h.hexdigest()


def generate(generator, folder, indent, levels, seed):
    if os.path.isdir(folder):
        shutil.rmtree(folder)
    os.makedirs(folder)
    subprocess.run([generator, "--size", "huge", "--mode", "valid", "--seed", str(seed),
                    "--levels", str(levels), "--indent", indent, "--out", folder],
                   check=True, stdout=subprocess.DEVNULL)
    return os.path.join(folder, "design.json")


def convert(converter, folder, cpus, check_digest=False):
    """Converts the design in folder; returns (seconds, max RSS, digest or None)."""
    clear_outputs(folder)
    log = folder + ".console.txt"
    with open(log, "wb") as console:
        seconds, status, rss = run_child([converter, os.path.join(folder, "design.json")],
                                         cpus, stdout=console)
    with open(log, "rb") as console:
        done = b"All Done." in console.read()
    if status != 0 or not done:
        sys.exit(f"{converter} failed in {folder} (status {status}); console text in {log}")
    return seconds, rss, digest(folder, log) if check_digest else None


def io_floor(design, outputs, target):
    if os.path.isdir(target):
        shutil.rmtree(target)
    os.makedirs(target)
    try:
        return float(python_child(IO_FLOOR, [design, target] + outputs))
    finally:
        shutil.rmtree(target)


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


def parse_only(converter, folder, cpus):
    clear_outputs(folder)
    seconds, status, rss = run_child([converter, os.path.join(folder, "design.json")], cpus)
    if status != 1:
        sys.exit(f"parse-only run in {folder} ended with status {status}, expected 1")
    return seconds, rss


def rounds(count, steps):
    """Runs the steps count times, the order rotating by one each round, so that no step is
    always the first after the machine's last pause or the last one's page cache."""
    for r in range(count):
        for i in range(len(steps)):
            steps[(r + i) % len(steps)](r)


def fit_exponent(points):
    """Least-squares slope of log(time) against log(size)."""
    xs = [math.log(s) for s, _ in points]
    ys = [math.log(t) for _, t in points]
    mx, my = statistics.fmean(xs), statistics.fmean(ys)
    sxx = sum((x - mx) ** 2 for x in xs)
    return sum((x - mx) * (y - my) for x, y in zip(xs, ys)) / sxx if sxx else float("nan")


def machine():
    cpu = platform.processor() or platform.machine()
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
    return f"{cpu}, {os.cpu_count()} processors{memory}; Python {platform.python_version()}"


def processor_sets(choice):
    """[(label, cpus or None)] for all processors, two and one. Two is left out where the
    process may use only two or fewer (it would repeat "all" or cannot be had), and both
    pinned sets where affinity cannot be set."""
    if not hasattr(os, "sched_getaffinity"):
        return [("all", None)], "this system sets no affinity: all processors only"
    allowed = sorted(os.sched_getaffinity(0))
    picked = [int(c) for c in choice.split(",")] if choice else allowed[:2]
    wanted = min(2, len(allowed))
    if any(c not in allowed for c in picked) or len(set(picked)) != len(picked) \
            or len(picked) != wanted:
        sys.exit(f"--cpus {choice}: not two distinct processors of {allowed}")
    sets = [(f"all ({len(allowed)})", None)]
    note = None
    if len(allowed) > 2 and len(picked) >= 2:
        sets.append((f"two ({picked[0]},{picked[1]})", {picked[0], picked[1]}))
    else:
        note = f"only {len(allowed)} processor(s) here: no separate two-processor rows"
    if len(allowed) > 1:
        sets.append((f"one ({picked[0]})", {picked[0]}))
    return sets, note


def commit():
    """The checkout's commit, with a mark when it has changes, as far as git can say."""
    try:
        head = subprocess.run(["git", "-C", ROOT, "rev-parse", "--short", "HEAD"], check=True,
                              capture_output=True, text=True).stdout.strip()
        dirty = subprocess.run(["git", "-C", ROOT, "status", "--porcelain", "--untracked-files=no"],
                               check=True, capture_output=True, text=True).stdout.strip()
    except (OSError, subprocess.CalledProcessError):
        return "unknown"
    return head + (" with changes" if dirty else "")


def load_average():
    """The system's 1-minute load average: what else the shared machine was running."""
    return f"{os.getloadavg()[0]:.1f}" if hasattr(os, "getloadavg") else "unknown"


def mb(n):
    return n / 1e6


def spread(values):
    return f"{min(values):.3f}-{max(values):.3f}"


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--converter", default=os.path.join(ROOT, "build-perf", "ConvertZORV"))
    ap.add_argument("--generator",
                    default=os.path.join(ROOT, "build-perf", "tools", "generate_design"))
    ap.add_argument("--baseline", help="a second build of the converter, measured in the same "
                    "rounds; its outputs and console text must equal the converter's")
    ap.add_argument("--scratch", default="/tmp/zorv-bench",
                    help="folder for the generated designs, made by this script")
    ap.add_argument("--designs", default=",".join(MAIN),
                    help="comma-separated, from: " + ", ".join(MAIN))
    ap.add_argument("--no-growth", action="store_true",
                    help="skip the 10 MB to 170 MB series and its exponent")
    ap.add_argument("--cpus", help="the two processors of the pinned runs (default: the first "
                    "two this process may use); the one-processor runs take the first")
    ap.add_argument("--runs", type=int, default=5, help="rounds per figure (median)")
    ap.add_argument("--seed", type=int, default=1)
    ap.add_argument("--keep", action="store_true", help="keep the generated designs")
    args = ap.parse_args()

    names = [n for n in args.designs.split(",") if n]
    for n in names:
        if n not in MAIN:
            sys.exit(f"unknown design {n!r}")
    tools = [args.converter, args.generator] + ([args.baseline] if args.baseline else [])
    for tool in tools:
        if not os.access(tool, os.X_OK):
            sys.exit(f"{tool} is not an executable; build it first (scripts/benchmark.sh does)")
    if args.runs < 1:
        sys.exit("--runs takes 1 or more")
    sets, sets_note = processor_sets(args.cpus)
    scratch = os.path.abspath(args.scratch)
    marker = os.path.join(scratch, ".zorv-benchmark")
    if os.path.isdir(scratch):
        # Only a folder this script made (or an empty one) is emptied.
        if os.listdir(scratch) and not os.path.exists(marker):
            sys.exit(f"{scratch} holds other files; name a new or empty folder with --scratch")
        shutil.rmtree(scratch)
    os.makedirs(scratch)
    open(marker, "w").close()
    started = time.perf_counter()
    load_before = load_average()

    def progress(text):
        print(f"... {time.perf_counter() - started:5.0f} s  {text}", file=sys.stderr, flush=True)

    def layout_figures(design):
        return json.loads(python_child(LAYOUT_FIGURES, [design]))

    layouts, rows, parse_rows, growth = [], [], [], {}
    growth_names = [] if args.no_growth else list(GROWTH)
    for name in names + [g for g in growth_names if g not in names]:
        indent, levels = MAIN.get(name) or GROWTH[name]
        folder = os.path.join(scratch, name)
        progress(f"{name}: generating")
        design = generate(args.generator, folder, indent, levels, args.seed)
        in_bytes = os.path.getsize(design)

        if name in names and indent == "tab":
            # The same design in every layout: the tree is the same, the bytes around it not.
            for form in LAYOUTS:
                path = design
                if form != indent:
                    path = generate(args.generator, folder + "-" + form, form, levels, args.seed)
                figures = layout_figures(path)
                layouts.append(dict(name=f"{levels} levels", form=form, **figures))
                if path != design:
                    shutil.rmtree(os.path.dirname(path))

        if name in names:
            # One run of each unmeasured, so that the first round does not pay for the page
            # cache or the binaries alone.
            convert(args.converter, folder, None)
            json_load(design, None)
            for label, cpus in sets:
                progress(f"{name}: conversion and json.load, {label}")
                times, rsses, loads, base_times = [], [], [], []
                digests = {}

                def run_converter(r, cpus=cpus, times=times, rsses=rsses):
                    t, rss, d = convert(args.converter, folder, cpus, check_digest=r == 0)
                    times.append(t)
                    rsses.append(rss)
                    if d:
                        digests["converter"] = d

                def run_baseline(r, cpus=cpus, base_times=base_times):
                    t, _, d = convert(args.baseline, folder, cpus, check_digest=r == 0)
                    base_times.append(t)
                    if d:
                        digests["baseline"] = d

                def run_load(r, cpus=cpus, loads=loads):
                    loads.append(json_load(design, cpus))

                steps = [run_converter, run_load] + ([run_baseline] if args.baseline else [])
                rounds(args.runs, steps)
                if args.baseline and digests["converter"] != digests["baseline"]:
                    sys.exit(f"{name}, {label}: the baseline's outputs or console text differ")
                outputs = outputs_of(folder)
                if cpus is None:
                    progress(f"{name}: I/O floor")
                    floor = statistics.median(io_floor(design, outputs, folder + "-floor")
                                              for _ in range(args.runs))
                rows.append(dict(name=name, cpus=label, pinned=cpus, inb=in_bytes,
                                 outb=sum(os.path.getsize(p) for p in outputs),
                                 files=len(outputs), times=times, t=statistics.median(times),
                                 rss=max(rsses), loads=loads, load=statistics.median(loads),
                                 base=statistics.median(base_times) if base_times else None,
                                 floor=floor))
                if name in growth_names and label in (sets[0][0], sets[-1][0]):
                    growth.setdefault(label, []).append((name, in_bytes, rows[-1]["t"]))
            clear_outputs(folder)

            if indent == "tab":
                pfolder = folder + "-parse"
                parse_only_copy(folder, pfolder)
                for label, cpus in sets:
                    progress(f"{name}: parse only, {label}")
                    ptimes, prss = [], []
                    for _ in range(args.runs):
                        t, rss = parse_only(args.converter, pfolder, cpus)
                        ptimes.append(t)
                        prss.append(rss)
                    load = next(r["load"] for r in rows if r["name"] == name and r["cpus"] == label)
                    parse_rows.append(dict(name=name, cpus=label, inb=in_bytes,
                                           t=statistics.median(ptimes), rss=max(prss), load=load))
                shutil.rmtree(pfolder)

        if name in growth_names and name not in names:
            for label, cpus in {sets[0][0]: sets[0], sets[-1][0]: sets[-1]}.values():
                progress(f"{name}: growth, {label}")
                times = [convert(args.converter, folder, cpus)[0] for _ in range(args.runs)]
                growth.setdefault(label, []).append((name, in_bytes, statistics.median(times)))
            clear_outputs(folder)
        if not args.keep:
            shutil.rmtree(folder)

    print(f"Machine: {machine()}")
    print(f"Converter: {args.converter}" + (f"; baseline: {args.baseline}" if args.baseline else "")
          + f"; source {commit()}")
    print(f"{args.runs} rounds per figure, median; seed {args.seed}; "
          f"{time.perf_counter() - started:.0f} s in all; load average {load_before} before, "
          f"{load_average()} after")
    if sets_note:
        print(f"({sets_note})")
    if not os.access(GNU_TIME, os.X_OK):
        print(f"({GNU_TIME} is missing: peak memory includes this interpreter's, some MB)")
    print()

    if layouts:
        print("Layouts (the same design in each; whitespace outside strings; a node per value):")
        print()
        print("| design | indentation | input MB | tree nodes (M) | bytes per node | whitespace |")
        print("|---|---|---:|---:|---:|---:|")
        for r in layouts:
            print(f"| {r['name']} | {r['form']} | {mb(r['bytes']):.1f} | {r['nodes'] / 1e6:.2f} "
                  f"| {r['bytes'] / r['nodes']:.1f} | {100 * r['blank'] / r['bytes']:.0f} % |")
        print()

    print("Whole conversion against json.load (wall time of the conversion, the call alone of "
          "json.load; medians, the spread is min-max; best / best: the fastest json.load "
          "against the fastest conversion, what the shared machine's load hides least):")
    print()
    base_head = " baseline s | conversion / baseline |" if args.baseline else ""
    print("| design | input MB | output MB (files) | processors | conversion s | spread "
          "| json.load s | json.load / conversion | best / best | peak RSS MB | RSS / input "
          "| conversion / I/O floor |" + base_head)
    print("|---|---:|---:|---|---:|---:|---:|---:|---:|---:|---:|---:|"
          + ("---:|---:|" if args.baseline else ""))
    for r in rows:
        extra = f" {r['base']:.3f} | {r['t'] / r['base']:.3f} |" if args.baseline else ""
        print(f"| {r['name']} | {mb(r['inb']):.1f} | {mb(r['outb']):.1f} ({r['files']}) "
              f"| {r['cpus']} | {r['t']:.3f} | {spread(r['times'])} | {r['load']:.3f} "
              f"| {r['load'] / r['t']:.2f} | {min(r['loads']) / min(r['times']):.2f} "
              f"| {mb(r['rss']):.0f} | {r['rss'] / r['inb']:.2f} "
              f"| {r['t'] / r['floor']:.1f} |" + extra)
    floors = {r["name"]: r for r in rows}
    print()
    print("I/O floor (reading the input and writing the run's output files, in a fresh "
          "interpreter, median): " + "; ".join(f"{n} {r['floor']:.3f} s" for n, r in floors.items())
          + ".")
    print()

    if parse_rows:
        print("Parse and release only (the same design, stopped right after reading):")
        print()
        print("| design | input MB | processors | parse + release s | MB/s | peak RSS MB "
              "| RSS / input | json.load / parse |")
        print("|---|---:|---|---:|---:|---:|---:|---:|")
        for r in parse_rows:
            print(f"| {r['name']} | {mb(r['inb']):.1f} | {r['cpus']} | {r['t']:.3f} "
                  f"| {mb(r['inb']) / r['t']:.0f} | {mb(r['rss']):.0f} | {r['rss'] / r['inb']:.2f} "
                  f"| {r['load'] / r['t']:.2f} |")
        print()

    exponents = {}
    if growth:
        print("Growth on the dense designs (conversion s, median):")
        print()
        labels = list(growth)
        print("| design | input MB | " + " | ".join(f"{l} s | {l} MB/s" for l in labels) + " |")
        print("|---|---:|" + "---:|---:|" * len(labels))
        by_name = {}
        for label in labels:
            for name, inb, t in growth[label]:
                by_name.setdefault(name, (inb, {}))[1][label] = t
        for name, (inb, ts) in sorted(by_name.items(), key=lambda kv: kv[1][0]):
            cells = " | ".join(f"{ts[l]:.3f} | {mb(inb) / ts[l]:.0f}" if l in ts else "- | -"
                               for l in labels)
            print(f"| {name} | {mb(inb):.1f} | {cells} |")
        print()
        for label in labels:
            points = [(inb, t) for _, inb, t in growth[label]]
            if len(points) >= 2:
                exponents[label] = fit_exponent(points)
        if exponents:
            print("Exponent of time against input size (log-log least squares, 10 MB up): "
                  + ", ".join(f"{e:.2f} on {l}" for l, e in exponents.items()) + ".")
            print()

    targets(rows, exponents, sets)

    if not args.keep:
        shutil.rmtree(scratch)


def targets(rows, exponents, sets):
    def row(name, label_start):
        return next((r for r in rows if r["name"] == name and r["cpus"].startswith(label_start)),
                    None)

    def ratio(r):
        return r["load"] / r["t"]

    lines = []

    def check(what, value, met, best=None):
        best = f" (best {best:.2f})" if best is not None else ""
        lines.append(f"| {what} | {value:.2f}{best} | {'yes' if met else 'no'} |")

    def best(r):
        return min(r["loads"]) / min(r["times"])

    for name, goal in (("dense-170MB", 10), ("dense-40MB", 6)):
        r = row(name, "all")
        if r:
            check(f"{name}, all processors: json.load / conversion >= {goal}", ratio(r),
                  ratio(r) >= goal, best(r))
    for label, goal in (("two", 5), ("one", 3)):
        rs = [r for r in (row("dense-170MB", label), row("dense-40MB", label)) if r]
        if rs:
            worst = min(rs, key=ratio)
            check(f"dense, {label} processor{'s' if label == 'two' else ''}: "
                  f"json.load / conversion >= {goal} "
                  f"(the lower of {len(rs)}, {worst['name']})", ratio(worst), ratio(worst) >= goal,
                  best(worst))
    dense = [r for r in rows if r["name"].startswith("dense")]
    if dense:
        worst = max(dense, key=lambda r: r["rss"] / r["inb"])
        check(f"dense, every processor count: peak RSS / input <= 1.5 "
              f"(the highest, {worst['name']} on {worst['cpus']})",
              worst["rss"] / worst["inb"], worst["rss"] / worst["inb"] <= 1.5)
    for label, e in exponents.items():
        check(f"exponent of time from 10 MB up <= 1.0, {label}", e, e <= 1.0)
    if lines:
        print("Targets (dense designs):")
        print()
        print("| target | measured | met |")
        print("|---|---:|---|")
        print("\n".join(lines))
        print()


if __name__ == "__main__":
    main()
