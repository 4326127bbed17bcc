#!/usr/bin/env python3
"""Benchmark of ConvertZORV on generated designs, beside json.load, simdjson and RapidJSON.

Generates dense designs (one tab per level) and padded ones (three spaces per level, the
generator's default) of about 40 MB and 170 MB, and converts each on all processors, on two and
on one (the child's affinity set as `taskset -c` sets it), in two orders: right after a process
that allocated and freed at least 1 GB (the round's json.load of the same file, topped up to
1 GB outside its clock when the file is small: the ordinary state of a machine whose memory other
programs use) and right after another conversion (the quiet order). Each round runs, for every
program measured, a json.load, the program, and the program again, the programs' order rotating
from round to round; each figure is the median of the rounds. The programs: the converter, the
converter's hidden --parse-only (dense designs), with --baseline a second build (its outputs are
compared byte for byte), and on one processor the native anchors, simdjson's DOM parse and
RapidJSON's in-situ parse (tools/anchor_*.cpp, built by scripts/benchmark.sh). Prints Markdown
tables: the layouts, the conversion in both orders with peak RSS / input and the I/O floor, the
conversion against the three parsers, the anchors, parse only, the growth of time with the input
from 10 MB up (fitted exponent) and the targets; with --pictures, two SVG pictures. Builds
nothing itself.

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
from xml.sax.saxutils import escape

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
INPUTS = ("design.json", "ZORVArtMap.txt")
GNU_TIME = "/usr/bin/time"
# What the process before an ordinary-order run allocates and frees at least.
CHURN_BYTES = 1 << 30
# The anchors run twice: as built, their memory in the system's small pages as the C library's
# allocator asks for it, and with that allocator asking for transparent huge pages (as the
# converter does for its tree), which spares most of the cost of first touching fresh memory.
HUGE_PAGES = " THP"
HUGE_PAGES_ENV = {"GLIBC_TUNABLES": "glibc.malloc.hugetlb=1"}

# The huge preset cut to a level count: each level of 100 x 100 cells and 1000 events adds about
# 5.1 MB with tabs, 6.9 MB with spaces and 4.2 MB without indentation.
# name: (indentation, levels)
MAIN = {
    "dense-40MB": ("tab", 8),
    "dense-170MB": ("tab", 34),
    "padded-40MB": ("spaces", 6),
    "padded-170MB": ("spaces", 25),
}
# Dense designs for the growth of time with the input; the main ones are measured once.
GROWTH = {
    "dense-10MB": ("tab", 2),
    "dense-20MB": ("tab", 4),
    "dense-40MB": ("tab", 8),
    "dense-80MB": ("tab", 16),
    "dense-170MB": ("tab", 34),
}
LAYOUTS = ("spaces", "tab", "none")
ORDERS = ("after load", "quiet")

# Timed in a fresh interpreter so that one load does not warm the next; prints the seconds of the
# call and the process's peak RSS. A load that held less than CHURN_BYTES at its peak is topped up
# to that (after the clock, the tree still held), so that every ordinary-order run follows a
# process that allocated and freed as much.
JSON_LOAD = """
import json, resource, sys, time
start = time.perf_counter()
with open(sys.argv[1], "rb") as f:
    tree = json.load(f)
seconds = time.perf_counter() - start
churn = int(sys.argv[2])
peak = resource.getrusage(resource.RUSAGE_SELF).ru_maxrss * 1024
if peak < churn:
    try:
        with open("/proc/self/statm") as f:
            now = int(f.read().split()[1]) * resource.getpagesize()
    except OSError:
        now = 0
    top_up = b"\\1" * (churn - now + (16 << 20))
    peak = resource.getrusage(resource.RUSAGE_SELF).ru_maxrss * 1024
print(seconds, peak)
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


def run_child(argv, cpus=None, stdout=subprocess.DEVNULL, env=None):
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
                                preexec_fn=pinned(cpus), env=env)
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


def run_with_output(argv, cpus=None, env=None):
    """run_child, with the child's standard output as text too."""
    with tempfile.TemporaryFile() as out:
        seconds, code, rss = run_child(argv, cpus, stdout=out, env=env)
        out.seek(0)
        return seconds, code, rss, out.read().decode(errors="replace")


def python_child(script, args, cpus=None):
    settle()
    out = subprocess.run([sys.executable, "-c", script] + args, check=True,
                         stdin=subprocess.DEVNULL, capture_output=True, text=True,
                         preexec_fn=pinned(cpus))
    return out.stdout.strip()


def json_load(design, cpus):
    """(seconds of the call, peak RSS of the process, at least CHURN_BYTES)."""
    seconds, peak = python_child(JSON_LOAD, [design, str(CHURN_BYTES)], cpus).split()
    return float(seconds), int(peak)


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


def parse_only(converter, design, cpus):
    """The converter's hidden --parse-only: (seconds, max RSS), or None when this build has no
    such option (it then ends with status 1 and says so on standard output)."""
    seconds, status, rss, out = run_with_output([converter, "--parse-only", design], cpus)
    if status != 0 or out:
        return None
    return seconds, rss


def anchor(program, env, design, cpus):
    """A native anchor: (its own seconds of reading and parsing, the second parse's seconds or
    None)."""
    _, status, _, out = run_with_output([program, design], cpus,
                                        dict(os.environ, **env) if env else None)
    if status != 0:
        sys.exit(f"{program} {design} ended with status {status}")
    figures = [float(x) for x in out.split()]
    return figures[0], figures[1] if len(figures) > 1 else None


def io_floor(design, outputs, target):
    if os.path.isdir(target):
        shutil.rmtree(target)
    os.makedirs(target)
    try:
        return float(python_child(IO_FLOOR, [design, target] + outputs))
    finally:
        shutil.rmtree(target)


def fit_exponent(points):
    """Least-squares slope of log(time) against log(size)."""
    xs = [math.log(s) for s, _ in points]
    ys = [math.log(t) for _, t in points]
    mx, my = statistics.fmean(xs), statistics.fmean(ys)
    sxx = sum((x - mx) ** 2 for x in xs)
    return sum((x - mx) * (y - my) for x, y in zip(xs, ys)) / sxx if sxx else float("nan")


def transparent_huge_pages():
    try:
        with open("/sys/kernel/mm/transparent_hugepage/enabled") as f:
            text = f.read()
    except OSError:
        return None
    return next((w[1:-1] for w in text.split() if w.startswith("[")), text.strip())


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
    thp = transparent_huge_pages()
    thp = f", transparent huge pages {thp}" if thp else ""
    return (f"{cpu}, {os.cpu_count()} processors{memory}{thp}; "
            f"Python {platform.python_version()}")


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
    return os.getloadavg()[0] if hasattr(os, "getloadavg") else None


def mb(n):
    return n / 1e6


def spread(values):
    return f"{min(values):.3f}-{max(values):.3f}"


def median(values):
    return statistics.median(values) if values else None


class Program:
    """One program measured in the rounds: its runs in each order."""

    def __init__(self, key, run):
        self.key = key
        self.run = run  # run(round, order) -> seconds, recording whatever else it keeps
        self.times = {order: [] for order in ORDERS}

    def t(self, order):
        return median(self.times[order])


def measure(programs, runs, load, loads, load_rss):
    """runs rounds; in each, for every program (their order rotating by one from round to
    round): a json.load, the program (the order after a load), the program again (the quiet
    order)."""
    for r in range(runs):
        for i in range(len(programs)):
            p = programs[(r + i) % len(programs)]
            seconds, peak = load()
            loads.append(seconds)
            load_rss.append(peak)
            for order in ORDERS:
                p.times[order].append(p.run(r, order))


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--converter", default=os.path.join(ROOT, "build-perf", "ConvertZORV"))
    ap.add_argument("--generator",
                    default=os.path.join(ROOT, "build-perf", "tools", "generate_design"))
    ap.add_argument("--simdjson", default=os.path.join(ROOT, "build-perf", "tools", "anchor_simdjson"),
                    help="the simdjson anchor (tools/anchor_simdjson.cpp); left out when missing")
    ap.add_argument("--rapidjson",
                    default=os.path.join(ROOT, "build-perf", "tools", "anchor_rapidjson"),
                    help="the RapidJSON anchor (tools/anchor_rapidjson.cpp); left out when missing")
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
    ap.add_argument("--pictures", metavar="DIR", help="write the two SVG pictures into DIR "
                    "(performance-growth.svg, performance-parsers.svg)")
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
    anchors = {}
    for k, p in (("simdjson", args.simdjson), ("RapidJSON", args.rapidjson)):
        if os.access(p, os.X_OK):
            anchors[k] = (p, None)
            anchors[k + HUGE_PAGES] = (p, HUGE_PAGES_ENV)
    if args.runs < 1:
        sys.exit("--runs takes 1 or more")
    if args.pictures and not os.path.isdir(args.pictures):
        sys.exit(f"--pictures {args.pictures}: not a folder")
    sets, sets_note = processor_sets(args.cpus)
    notes = [sets_note] if sets_note else []
    for k, p in (("simdjson", args.simdjson), ("RapidJSON", args.rapidjson)):
        if k not in anchors:
            notes.append(f"no {k} anchor ({p} is missing; scripts/benchmark.sh builds it)")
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
    load_seen = [load_average()]
    has_parse_only = True

    def progress(text):
        load_seen.append(load_average())
        print(f"... {time.perf_counter() - started:5.0f} s  {text}", file=sys.stderr, flush=True)

    def layout_figures(design):
        return json.loads(python_child(LAYOUT_FIGURES, [design]))

    layouts, rows, growth = [], [], {}
    growth_names = [] if args.no_growth else list(GROWTH)
    for name in names + [g for g in growth_names if g not in names]:
        indent, levels = MAIN.get(name) or GROWTH[name]
        folder = os.path.join(scratch, name)
        progress(f"{name}: generating")
        design = generate(args.generator, folder, indent, levels, args.seed)
        in_bytes = os.path.getsize(design)
        main_design = name in names

        if main_design and indent == "tab":
            # The same design in every layout: the tree is the same, the bytes around it not.
            for form in LAYOUTS:
                path = design
                if form != indent:
                    path = generate(args.generator, folder + "-" + form, form, levels, args.seed)
                figures = layout_figures(path)
                layouts.append(dict(name=f"{levels} levels", form=form, **figures))
                if path != design:
                    shutil.rmtree(os.path.dirname(path))

        # One run of each unmeasured, so that the first round does not pay for the page cache
        # or the binaries alone.
        convert(args.converter, folder, None)
        json_load(design, None)
        with_parse = main_design and indent == "tab" and has_parse_only
        if with_parse and parse_only(args.converter, design, None) is None:
            has_parse_only = with_parse = False
            notes.append("the converter has no --parse-only: no parse-only rows")
        for label, cpus in sets:
            progress(f"{name}: {label}")
            rsses, digests, parse_rss = [], {}, []

            def run_converter(r, order, cpus=cpus, rsses=rsses, digests=digests):
                t, rss, d = convert(args.converter, folder, cpus,
                                    check_digest=r == 0 and order == ORDERS[0])
                rsses.append(rss)
                if d:
                    digests["converter"] = d
                return t

            def run_baseline(r, order, cpus=cpus, digests=digests):
                t, _, d = convert(args.baseline, folder, cpus,
                                  check_digest=r == 0 and order == ORDERS[0])
                if d:
                    digests["baseline"] = d
                return t

            def run_parse(r, order, cpus=cpus, parse_rss=parse_rss):
                t, rss = parse_only(args.converter, design, cpus)
                parse_rss.append(rss)
                return t

            warm = {}

            def run_anchor(program, env, key, cpus=cpus, warm=warm):
                def run(r, order):
                    t, again = anchor(program, env, design, cpus)
                    if again is not None:
                        warm.setdefault(key, []).append(again)
                    return t
                return run

            programs = [Program("converter", run_converter)]
            if main_design:
                if args.baseline:
                    programs.append(Program("baseline", run_baseline))
                if with_parse:
                    programs.append(Program("parse", run_parse))
                if label == sets[-1][0]:
                    programs += [Program(k, run_anchor(p, env, k))
                                 for k, (p, env) in anchors.items()]
            loads, load_rss = [], []
            measure(programs, args.runs, lambda cpus=cpus: json_load(design, cpus), loads, load_rss)
            if args.baseline and main_design and digests["converter"] != digests["baseline"]:
                sys.exit(f"{name}, {label}: the baseline's outputs or console text differ")
            by = {p.key: p for p in programs}
            outputs = outputs_of(folder)
            row = dict(name=name, main=main_design, cpus=label, pinned=cpus, inb=in_bytes,
                       outb=sum(os.path.getsize(p) for p in outputs), files=len(outputs),
                       conv=by["converter"], rss=max(rsses), loads=loads, load=median(loads),
                       load_rss=min(load_rss), base=by.get("baseline"), parse=by.get("parse"),
                       parse_rss=max(parse_rss) if parse_rss else None,
                       anchors={k: by[k] for k in anchors if k in by},
                       warm={k: median(v) for k, v in warm.items()}, floor=None)
            if cpus is None and main_design:
                progress(f"{name}: I/O floor")
                row["floor"] = median([io_floor(design, outputs, folder + "-floor")
                                       for _ in range(args.runs)])
            rows.append(row)
            if name in growth_names:
                growth.setdefault(label, []).append(
                    (name, in_bytes, {o: row["conv"].t(o) for o in ORDERS}))
        clear_outputs(folder)
        if not args.keep:
            shutil.rmtree(folder)
    load_seen.append(load_average())

    loads_known = [x for x in load_seen if x is not None]
    print(f"Machine: {machine()}")
    print(f"Converter: {args.converter}" + (f"; baseline: {args.baseline}" if args.baseline else "")
          + f"; source {commit()}")
    noise = (f"load average {loads_known[0]:.1f} before, {loads_known[-1]:.1f} after, "
             f"{min(loads_known):.1f}-{max(loads_known):.1f} during"
             if loads_known else "load average unknown")
    print(f"{args.runs} rounds per figure, median; seed {args.seed}; "
          f"{time.perf_counter() - started:.0f} s in all; {noise}")
    for note in notes:
        print(f"({note})")
    if not os.access(GNU_TIME, os.X_OK):
        print(f"({GNU_TIME} is missing: peak memory includes this interpreter's, some MB)")
    print()

    main_rows = [r for r in rows if r["main"]]
    print_layouts(layouts)
    print_conversion(main_rows, args.baseline)
    print_parsers(main_rows, anchors)
    print_anchors(main_rows, anchors)
    print_parse_only(main_rows, anchors)
    exponents = print_growth(growth)
    targets(main_rows, exponents, anchors)
    if args.pictures:
        write_pictures(args.pictures, main_rows, growth, anchors, sets)
        print(f"Pictures: {os.path.join(args.pictures, 'performance-growth.svg')}, "
              f"{os.path.join(args.pictures, 'performance-parsers.svg')}")

    if not args.keep:
        shutil.rmtree(scratch)


def print_table(head, align, lines):
    print("| " + " | ".join(head) + " |")
    print("|" + "|".join("---:" if a == "r" else "---" for a in align) + "|")
    for line in lines:
        print("| " + " | ".join(line) + " |")
    print()


def f3(x):
    return "-" if x is None else f"{x:.3f}"


def f2(x):
    return "-" if x is None else f"{x:.2f}"


def ratio(a, b):
    return None if a is None or b is None or not b else a / b


def print_layouts(layouts):
    if not layouts:
        return
    print("Layouts (the same design in each; whitespace outside strings; a node per value):")
    print()
    print_table(["design", "indentation", "input MB", "tree nodes (M)", "bytes per node",
                 "whitespace"], "llrrrr",
                [[r["name"], r["form"], f"{mb(r['bytes']):.1f}", f"{r['nodes'] / 1e6:.2f}",
                  f"{r['bytes'] / r['nodes']:.1f}", f"{100 * r['blank'] / r['bytes']:.0f} %"]
                 for r in layouts])


def print_conversion(rows, baseline):
    print("Whole conversion in both orders (wall time of the process; *after load*: right after "
          "a json.load of the same file, a process that allocated and freed at least 1 GB; "
          "*quiet*: right after another conversion; medians, the spread is min-max; json.load: "
          "the call alone, on the same processors):")
    print()
    head = ["design", "input MB", "output MB (files)", "processors", "after load s", "spread",
            "quiet s", "spread", "after load / quiet", "json.load s", "json.load / conversion",
            "peak RSS MB", "RSS / input", "conversion / I/O floor"]
    if baseline:
        head += ["baseline after load s", "baseline quiet s", "conversion / baseline, after load",
                 "quiet"]
    lines = []
    for r in rows:
        c = r["conv"]
        a, q = c.t("after load"), c.t("quiet")
        line = [r["name"], f"{mb(r['inb']):.1f}", f"{mb(r['outb']):.1f} ({r['files']})", r["cpus"],
                f3(a), spread(c.times["after load"]), f3(q), spread(c.times["quiet"]),
                f2(ratio(a, q)), f3(r["load"]), f2(ratio(r["load"], a)),
                f"{mb(r['rss']):.0f}", f2(r["rss"] / r["inb"]),
                f"{a / r['floor']:.1f}" if r["floor"] else "-"]
        if baseline:
            b = r["base"]
            line += [f3(b.t("after load")), f3(b.t("quiet")), f2(ratio(a, b.t("after load"))),
                     f2(ratio(q, b.t("quiet")))]
        lines.append(line)
    print_table(head, "lrrlrrrrrrrrrr" + "rrrr" * bool(baseline), lines)
    floors = [r for r in rows if r["floor"]]
    if floors:
        print("I/O floor (reading the input and writing the run's output files, in a fresh "
              "interpreter, median): "
              + "; ".join(f"{r['name']} {r['floor']:.3f} s" for r in floors) + ".")
        print()
    peaks = [r["load_rss"] for r in rows]
    print(f"The process before each run after load held {min(peaks) / 2**20:.0f} MiB or more at "
          f"its peak (json.load, topped up to {CHURN_BYTES >> 20} MiB after its clock where its own "
          "peak was lower).")
    print()


def one_processor_anchors(rows, name):
    """{anchor: Program} of the design's one-processor row."""
    rs = [r for r in rows if r["name"] == name and r["anchors"]]
    return rs[-1]["anchors"] if rs else {}


def reference(native):
    """What the targets are set against: simdjson's fastest one-processor parse, the lowest median
    of its runs as built and in huge pages, in either order; (which, seconds) or None."""
    figures = [(native[k].t(order), f"{k}, {order}") for k in ("simdjson", "simdjson" + HUGE_PAGES)
               if k in native for order in ORDERS]
    if not figures:
        return None
    seconds, which = min(figures)
    return which, seconds


def print_parsers(rows, anchors):
    if not rows:
        return
    keys = list(anchors)
    natives = "; the anchors on one processor, after load too" if keys else ""
    print("The conversion against the parsers, after load (the ordinary order; json.load on the "
          f"conversion's processors{natives}):")
    print()
    head = ["design", "processors", "conversion s", "json.load / conversion"]
    head += [f"conversion / {k}" for k in keys]
    lines = []
    for r in rows:
        a = r["conv"].t("after load")
        native = one_processor_anchors(rows, r["name"])
        lines.append([r["name"], r["cpus"], f3(a), f2(ratio(r["load"], a))]
                     + [f2(ratio(a, native[k].t("after load")) if k in native else None)
                        for k in keys])
    print_table(head, "llrr" + "r" * len(keys), lines)


def print_anchors(rows, anchors):
    rs = [r for r in rows if r["anchors"]]
    if not rs:
        return
    keys = list(anchors)
    print("Native parsers on one processor (read and parse, their own clock, after load and quiet; "
          f"*{HUGE_PAGES.strip()}*: the C library's allocator asking for transparent huge pages, "
          f"{' '.join(f'{k}={v}' for k, v in HUGE_PAGES_ENV.items())}; *warm*: simdjson parsing "
          "the same file once more into the memory of its first parse):")
    print()
    head = ["design", "input MB", "processors", "json.load s"]
    for k in keys:
        head += [f"{k} after load s", f"{k} quiet s"]
    head += ["simdjson warm s"] if "simdjson" in keys else []
    lines = []
    for r in rs:
        line = [r["name"], f"{mb(r['inb']):.1f}", r["cpus"], f3(r["load"])]
        for k in keys:
            p = r["anchors"][k]
            line += [f3(p.t("after load")), f3(p.t("quiet"))]
        if "simdjson" in keys:
            line.append(f3(r["warm"].get("simdjson")))
        lines.append(line)
    print_table(head, "lrlr" + "rr" * len(keys) + "r" * ("simdjson" in keys), lines)


def print_parse_only(rows, anchors):
    rs = [r for r in rows if r["parse"]]
    if not rs:
        return
    print("Parse only (`ConvertZORV --parse-only`: the design read into the tree with the lexers "
          "of a conversion, then released; the whole process):")
    print()
    simd = "simdjson" in anchors
    head = ["design", "input MB", "processors", "after load s", "quiet s", "MB/s after load",
            "peak RSS MB", "RSS / input", "json.load / parse"]
    head += ["parse / simdjson's fastest"] if simd else []
    lines = []
    for r in rs:
        p = r["parse"]
        a = p.t("after load")
        native = one_processor_anchors(rows, r["name"])
        line = [r["name"], f"{mb(r['inb']):.1f}", r["cpus"], f3(a), f3(p.t("quiet")),
                f"{mb(r['inb']) / a:.0f}", f"{mb(r['parse_rss']):.0f}",
                f2(r["parse_rss"] / r["inb"]), f2(ratio(r["load"], a))]
        if simd:
            own = reference(native)
            line.append(f2(ratio(a, own[1]) if own else None))
        lines.append(line)
    print_table(head, "lrlrrrrrr" + "r" * simd, lines)


def print_growth(growth):
    """Prints the growth table; returns {(label, order): exponent}."""
    exponents = {}
    if not growth:
        return exponents
    print("Growth on the dense designs (conversion s, median, both orders):")
    print()
    labels = list(growth)
    head = ["design", "input MB"]
    for l in labels:
        head += [f"{l} after load s", f"{l} quiet s"]
    by_name = {}
    for label in labels:
        for name, inb, ts in growth[label]:
            by_name.setdefault(name, (inb, {}))[1][label] = ts
    lines = []
    for name, (inb, ts) in sorted(by_name.items(), key=lambda kv: kv[1][0]):
        line = [name, f"{mb(inb):.1f}"]
        for l in labels:
            line += [f3(ts[l]["after load"]), f3(ts[l]["quiet"])] if l in ts else ["-", "-"]
        lines.append(line)
    print_table(head, "lr" + "rr" * len(labels), lines)
    for label in labels:
        for order in ORDERS:
            points = [(inb, ts[order]) for _, inb, ts in growth[label]]
            if len(points) >= 2:
                exponents[(label, order)] = fit_exponent(points)
    if exponents:
        print("Exponent of time against input size (log-log least squares, 10 MB up): "
              + "; ".join(f"{l} {exponents[(l, 'after load')]:.2f} after load, "
                          f"{exponents[(l, 'quiet')]:.2f} quiet"
                          for l in labels if (l, "after load") in exponents) + ".")
        print()
    return exponents


# Issue 28's targets: (processors, json.load / conversion at least, conversion / simdjson at most).
TARGETS = (("one", 3.5, 2.5), ("two", 7.0, 1.3), ("all", 14.0, 0.8))
RSS_TARGET = 1.4


def targets(rows, exponents, anchors):
    lines = []

    def check(what, value, met):
        lines.append([what, f2(value), "yes" if met else "no"])

    dense = [r for r in rows if r["name"].startswith("dense")]
    for label, load_goal, simd_goal in TARGETS:
        for r in (r for r in dense if r["cpus"].startswith(label)):
            a = r["conv"].t("after load")
            x = ratio(r["load"], a)
            check(f"{r['name']}, {label} processor{'' if label == 'one' else 's'}: "
                  f"json.load / conversion >= {load_goal:g}", x, x >= load_goal)
            ref = reference(one_processor_anchors(rows, r["name"]))
            if ref:
                y = ratio(a, ref[1])
                check(f"{r['name']}, {label} processor{'' if label == 'one' else 's'}: "
                      f"conversion / simdjson's fastest ({ref[0]}, {ref[1]:.3f} s) <= "
                      f"{simd_goal:g}", y, y <= simd_goal)
    if dense:
        worst = max(dense, key=lambda r: r["rss"] / r["inb"])
        check(f"dense, every processor count: peak RSS / input <= {RSS_TARGET:g} "
              f"(the highest, {worst['name']} on {worst['cpus']})",
              worst["rss"] / worst["inb"], worst["rss"] / worst["inb"] <= RSS_TARGET)
    for (label, order), e in exponents.items():
        if order == "after load" and label.startswith("one"):
            check(f"exponent of time from 10 MB up <= 1.0, {label}, after load", e, e <= 1.0)
    if lines:
        print("Targets (dense designs, after load, medians):")
        print()
        print_table(["target", "measured", "met"], "lrl", lines)


# Pictures: SVG written by hand, so that the benchmark needs no plotting library.
SET_COLOURS = ("#1f77b4", "#ff7f0e", "#2ca02c")
BAR_COLOURS = {"conversion": "#1f77b4", "json.load": "#7f7f7f", "simdjson": "#d62728",
               "RapidJSON": "#9467bd"}


def svg(width, height, body):
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{width}" height="{height}" '
            f'viewBox="0 0 {width} {height}" font-family="sans-serif" font-size="12">\n'
            f'<rect width="{width}" height="{height}" fill="white"/>\n' + "\n".join(body)
            + "\n</svg>\n")


def text(x, y, s, anchor="start", size=12, extra=""):
    return (f'<text x="{x:.1f}" y="{y:.1f}" text-anchor="{anchor}" font-size="{size}"{extra}>'
            f'{escape(s)}</text>')


def nice_step(span, count=5):
    raw = span / count
    power = 10 ** math.floor(math.log10(raw))
    return next(m * power for m in (1, 2, 2.5, 5, 10) if m * power >= raw)


def growth_picture(growth, sets):
    w, h, left, right, top, bottom = 640, 400, 60, 150, 40, 50
    points = [(inb, ts[o]) for series in growth.values() for _, inb, ts in series for o in ORDERS]
    xmax = max(p[0] for p in points) / 1e6 * 1.05
    ymax = max(p[1] for p in points) * 1.1
    xs, ys = nice_step(xmax), nice_step(ymax)

    def px(v):
        return left + v / xmax * (w - left - right)

    def py(v):
        return h - bottom - v / ymax * (h - top - bottom)

    body = [text(w / 2, 20, "Conversion time against input size (dense designs, medians)",
                 "middle", 14)]
    tick = 0.0
    while tick <= xmax:
        body.append(f'<line x1="{px(tick):.1f}" y1="{top}" x2="{px(tick):.1f}" y2="{h - bottom}" '
                    f'stroke="#ddd"/>')
        body.append(text(px(tick), h - bottom + 16, f"{tick:g}", "middle"))
        tick += xs
    tick = 0.0
    while tick <= ymax:
        body.append(f'<line x1="{left}" y1="{py(tick):.1f}" x2="{w - right}" y2="{py(tick):.1f}" '
                    f'stroke="#ddd"/>')
        body.append(text(left - 6, py(tick) + 4, f"{tick:g}", "end"))
        tick += ys
    body.append(text((left + w - right) / 2, h - 12, "input MB", "middle"))
    body.append(text(16, (top + h - bottom) / 2, "seconds", "middle",
                     extra=f' transform="rotate(-90 16 {(top + h - bottom) / 2:.1f})"'))
    legend_y = top + 10
    for i, label in enumerate(l for l, _ in sets if l in growth):
        colour = SET_COLOURS[i % len(SET_COLOURS)]
        series = sorted(growth[label], key=lambda s: s[1])
        for order, dash in zip(ORDERS, ("", ' stroke-dasharray="5,4"')):
            path = " ".join(f"{px(inb / 1e6):.1f},{py(ts[order]):.1f}" for _, inb, ts in series)
            body.append(f'<polyline points="{path}" fill="none" stroke="{colour}" '
                        f'stroke-width="2"{dash}/>')
            body += [f'<circle cx="{px(inb / 1e6):.1f}" cy="{py(ts[order]):.1f}" r="3" '
                     f'fill="{colour}"/>' for _, inb, ts in series]
            lx = w - right + 12
            body.append(f'<line x1="{lx}" y1="{legend_y}" x2="{lx + 24}" y2="{legend_y}" '
                        f'stroke="{colour}" stroke-width="2"{dash}/>')
            body.append(text(lx + 30, legend_y + 4, f"{label.split(' ')[0]}, {order}", size=11))
            legend_y += 18
    return svg(w, h, body)


def parsers_picture(rows, anchors):
    """Each design: the conversion on every processor count, json.load (one processor) and the
    anchors, all in the order after load."""
    groups = []
    for name in dict.fromkeys(r["name"] for r in rows):
        rs = [r for r in rows if r["name"] == name]
        bars = [(f"conversion, {r['cpus'].split(' ')[0]}", "conversion", r["conv"].t("after load"))
                for r in rs]
        one = rs[-1]
        bars.append((f"json.load, {one['cpus'].split(' ')[0]}", "json.load", one["load"]))
        native = one_processor_anchors(rows, name)
        bars += [(f"{k}, one", k, native[k].t("after load")) for k in anchors if k in native]
        bars.sort(key=lambda b: b[2])
        groups.append((name, bars))
    bar_h, gap, left, right, top = 14, 16, 150, 70, 48
    w = 640
    h = top + sum(len(b) * bar_h + gap + 18 for _, b in groups) + 10
    body = [text(w / 2, 16, "Each design: the conversion beside json.load, simdjson and RapidJSON",
                 "middle", 13),
            text(w / 2, 32, "seconds, after load; each design on its own scale; pale: the "
                 "anchor in huge pages", "middle", 11)]
    y = top
    for name, bars in groups:
        # Each design on its own scale: what matters is the bars of one design side by side.
        tmax = max(t for _, _, t in bars) or 1
        body.append(text(8, y + 12, name, size=12, extra=' font-weight="bold"'))
        y += 18
        for label, kind, t in bars:
            length = t / tmax * (w - left - right)
            body.append(text(left - 6, y + bar_h - 3, label, "end", 11))
            opacity = ' fill-opacity="0.55"' if kind.endswith(HUGE_PAGES) else ""
            body.append(f'<rect x="{left}" y="{y:.1f}" width="{length:.1f}" height="{bar_h - 2}" '
                        f'fill="{BAR_COLOURS[kind.split(" ")[0]]}"{opacity}/>')
            body.append(text(left + length + 4, y + bar_h - 3, f"{t:.3f}", size=11))
            y += bar_h
        y += gap
    return svg(w, h, body)


def write_pictures(folder, rows, growth, anchors, sets):
    if growth:
        with open(os.path.join(folder, "performance-growth.svg"), "w") as f:
            f.write(growth_picture(growth, sets))
    if rows:
        with open(os.path.join(folder, "performance-parsers.svg"), "w") as f:
            f.write(parsers_picture(rows, anchors))


if __name__ == "__main__":
    main()
