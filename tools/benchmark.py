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

Standard library only; the code is in tools/bench/.
"""

# The modules are in tools/bench/ (its __init__.py says what each holds); this script's folder
# is the first place Python looks for them.
from bench.cli import main

if __name__ == "__main__":
    main(__doc__.splitlines()[0])
