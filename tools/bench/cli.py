"""The benchmark's options and its whole run: check the options, measure every design, print
the report."""

import argparse
import os
import shutil
import sys

from . import ROOT
from . import anchors as native
from .designs import GROWTH, MAIN, make_scratch
from .machine import Progress
from .pictures import write_pictures
from .rounds import Rounds
from .running import processor_sets
from .tables import print_head, print_tables


def parse_options(description):
    ap = argparse.ArgumentParser(description=description)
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
    return ap.parse_args()


def design_names(args):
    names = [n for n in args.designs.split(",") if n]
    if not names:
        sys.exit("--designs names no design")
    for n in names:
        if n not in MAIN:
            sys.exit(f"unknown design {n!r}")
    return names


def check_tools(args):
    tools = [args.converter, args.generator] + ([args.baseline] if args.baseline else [])
    for tool in tools:
        if not os.access(tool, os.X_OK):
            sys.exit(f"{tool} is not an executable; build it first (scripts/benchmark.sh does)")


def check_counts(args):
    if args.runs < 1:
        sys.exit("--runs takes 1 or more")
    if args.pictures and not os.path.isdir(args.pictures):
        sys.exit(f"--pictures {args.pictures}: not a folder")


def main(description):
    args = parse_options(description)
    names = design_names(args)
    check_tools(args)
    programs = (("simdjson", args.simdjson), ("RapidJSON", args.rapidjson))
    anchors = native.found(programs)
    check_counts(args)
    sets, sets_note = processor_sets(args.cpus)
    notes = ([sets_note] if sets_note else []) + native.missing(programs, anchors)
    scratch = make_scratch(args.scratch)
    progress = Progress()
    rounds = Rounds(args, sets, anchors, notes, progress, scratch)
    rounds.run(names, [] if args.no_growth else list(GROWTH))
    progress.end()

    print_head(args, notes, progress)
    main_rows = [r for r in rounds.rows if r["main"]]
    print_tables(main_rows, rounds.layouts, rounds.growth, anchors, args.baseline)
    if args.pictures:
        write_pictures(args.pictures, main_rows, rounds.growth, anchors, sets)
        print(f"Pictures: {os.path.join(args.pictures, 'performance-growth.svg')}, "
              f"{os.path.join(args.pictures, 'performance-parsers.svg')}")

    if not args.keep:
        shutil.rmtree(scratch)
