"""The report: its head, the Markdown tables and the targets."""

import math
import os
import statistics

from .anchors import HUGE_PAGES, HUGE_PAGES_ENV, one_processor_anchors, reference
from .machine import commit, machine
from .running import CHURN_BYTES, GNU_TIME, ORDERS


def print_head(args, notes, progress):
    """What was measured, on what, and how noisy the machine was."""
    print(f"Machine: {machine()}")
    print(f"Converter: {args.converter}" + (f"; baseline: {args.baseline}" if args.baseline else "")
          + f"; source {commit()}")
    print(f"{args.runs} rounds per figure, median; seed {args.seed}; "
          f"{progress.seconds():.0f} s in all; {progress.noise()}")
    for note in notes:
        print(f"({note})")
    if not os.access(GNU_TIME, os.X_OK):
        print(f"({GNU_TIME} is missing: peak memory includes this interpreter's, some MB)")
    print()


def print_tables(rows, layouts, growth, anchors, baseline):
    """Every table of the main designs' rows, the growth series and the targets."""
    print_layouts(layouts)
    print_conversion(rows, baseline)
    print_parsers(rows, anchors)
    print_anchors(rows, anchors)
    print_parse_only(rows, anchors)
    exponents = growth_exponents(growth)
    print_growth(growth, exponents)
    print_targets(target_checks(rows, exponents))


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


def mb(n):
    return n / 1e6


def spread(values):
    return f"{min(values):.3f}-{max(values):.3f}"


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
    lines = [conversion_line(r, baseline) for r in rows]
    print_table(head, "lrrlrrrrrrrrrr" + "rrrr" * bool(baseline), lines)
    print_conversion_notes(rows)


def conversion_line(r, baseline):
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
    return line


def print_conversion_notes(rows):
    """The I/O floors, and what the process before each run after load held."""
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


def fit_exponent(points):
    """Least-squares slope of log(time) against log(size)."""
    xs = [math.log(s) for s, _ in points]
    ys = [math.log(t) for _, t in points]
    mx, my = statistics.fmean(xs), statistics.fmean(ys)
    sxx = sum((x - mx) ** 2 for x in xs)
    return sum((x - mx) * (y - my) for x, y in zip(xs, ys)) / sxx if sxx else float("nan")


def growth_exponents(growth):
    """{(processor set, order): exponent of time against input size} of the series with two
    points or more."""
    exponents = {}
    for label in growth:
        for order in ORDERS:
            points = [(inb, ts[order]) for _, inb, ts in growth[label]]
            if len(points) >= 2:
                exponents[(label, order)] = fit_exponent(points)
    return exponents


def print_growth(growth, exponents):
    if not growth:
        return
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
    if exponents:
        print("Exponent of time against input size (log-log least squares, 10 MB up): "
              + "; ".join(f"{l} {exponents[(l, 'after load')]:.2f} after load, "
                          f"{exponents[(l, 'quiet')]:.2f} quiet"
                          for l in labels if (l, "after load") in exponents) + ".")
        print()


# Issue 28's targets: (processors, json.load / conversion at least, conversion / simdjson at most).
TARGETS = (("one", 3.5, 2.5), ("two", 7.0, 1.3), ("all", 14.0, 0.8))
RSS_TARGET = 1.4


def target_checks(rows, exponents):
    """[target, measured, met] of the dense designs' rows and the growth's exponents."""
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
    return lines


def print_targets(lines):
    if lines:
        print("Targets (dense designs, after load, medians):")
        print()
        print_table(["target", "measured", "met"], "lrl", lines)
