"""The native anchors measured beside the converter: simdjson's DOM parse and RapidJSON's
in-situ parse (tools/anchor_*.cpp), each as built and with the C library's allocator asking for
transparent huge pages; and what the targets are set against."""

import os
import sys

from .running import ORDERS, run_with_output

# The anchors run twice: as built, their memory in the system's small pages as the C library's
# allocator asks for it, and with that allocator asking for transparent huge pages (as the
# converter does for its tree), which spares most of the cost of first touching fresh memory.
HUGE_PAGES = " THP"
HUGE_PAGES_ENV = {"GLIBC_TUNABLES": "glibc.malloc.hugetlb=1"}


def found(programs):
    """{anchor: (program, environment or None)} of the programs [(name, path)] that are there."""
    anchors = {}
    for k, p in programs:
        if os.access(p, os.X_OK):
            anchors[k] = (p, None)
            anchors[k + HUGE_PAGES] = (p, HUGE_PAGES_ENV)
    return anchors


def missing(programs, anchors):
    """The notes on the programs [(name, path)] that are not there."""
    return [f"no {k} anchor ({p} is missing; scripts/benchmark.sh builds it)"
            for k, p in programs if k not in anchors]


def parse(program, env, design, cpus):
    """A native anchor: (its own seconds of reading and parsing, the second parse's seconds or
    None)."""
    _, status, _, out = run_with_output([program, design], cpus,
                                        dict(os.environ, **env) if env else None)
    if status != 0:
        sys.exit(f"{program} {design} ended with status {status}")
    figures = [float(x) for x in out.split()]
    return figures[0], figures[1] if len(figures) > 1 else None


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
