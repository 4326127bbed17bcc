"""Every design measured on every processor set: the rows of the tables, the layouts and the
growth series."""

import os
import shutil
import sys
from dataclasses import dataclass

from . import anchors as native
from .designs import GROWTH, MAIN, generate, layouts_of, order
from .running import (ORDERS, Program, clear_outputs, convert, io_floor, json_load, measure,
                      median, outputs_of, parse_only)


@dataclass
class Case:
    """A generated design as the rounds measure it."""
    name: str
    folder: str
    design: str        # its design.json
    in_bytes: int
    main: bool         # one of the main tables' designs (else of the growth series alone)
    with_parse: bool   # measured with --parse-only too


class SetRuns:
    """The programs measured on one design and processor set, and what their runs leave beside
    the times: the converter's peak RSS, the outputs' digests, the parse-only peak RSS and the
    anchors' second parses."""

    def __init__(self, args, case, cpus):
        self.args, self.case, self.cpus = args, case, cpus
        self.rsses, self.digests, self.parse_rss, self.warm = [], {}, [], {}

    def programs(self, anchors):
        """The converter; on a main design the baseline, --parse-only and the anchors given."""
        programs = [Program("converter", self.converter)]
        if self.case.main:
            if self.args.baseline:
                programs.append(Program("baseline", self.baseline))
            if self.case.with_parse:
                programs.append(Program("parse", self.parse))
            programs += [Program(k, self.anchor(p, env, k)) for k, (p, env) in anchors.items()]
        return programs

    def converter(self, r, order):
        t, rss, d = convert(self.args.converter, self.case.folder, self.cpus,
                            check_digest=r == 0 and order == ORDERS[0])
        self.rsses.append(rss)
        if d:
            self.digests["converter"] = d
        return t

    def baseline(self, r, order):
        t, _, d = convert(self.args.baseline, self.case.folder, self.cpus,
                          check_digest=r == 0 and order == ORDERS[0])
        if d:
            self.digests["baseline"] = d
        return t

    def parse(self, r, order):
        t, rss = parse_only(self.args.converter, self.case.design, self.cpus)
        self.parse_rss.append(rss)
        return t

    def anchor(self, program, env, key):
        def run(r, order):
            t, again = native.parse(program, env, self.case.design, self.cpus)
            if again is not None:
                self.warm.setdefault(key, []).append(again)
            return t
        return run


class Rounds:
    """The measurements of a benchmark: each design generated, then measured on every
    processor set; the rows, layouts and growth series that the tables print."""

    def __init__(self, args, sets, anchors, notes, progress, scratch):
        self.args, self.sets, self.anchors, self.notes = args, sets, anchors, notes
        self.progress, self.scratch = progress, scratch
        self.layouts, self.rows, self.growth = [], [], {}
        self.parse_only = True

    def run(self, names, growth_names):
        for name in order(names, growth_names):
            self.design(name, name in names, name in growth_names)

    def design(self, name, main_design, in_growth):
        indent, levels = MAIN.get(name) or GROWTH[name]
        folder = os.path.join(self.scratch, name)
        self.progress(f"{name}: generating")
        design = generate(self.args.generator, folder, indent, levels, self.args.seed)
        in_bytes = os.path.getsize(design)
        if main_design and indent == "tab":
            self.layouts += layouts_of(self.args.generator, folder, design, indent, levels,
                                       self.args.seed)
        # One run of each unmeasured, so that the first round does not pay for the page cache
        # or the binaries alone.
        convert(self.args.converter, folder, None)
        json_load(design, None)
        with_parse = main_design and indent == "tab" and self.has_parse_only(design)
        case = Case(name, folder, design, in_bytes, main_design, with_parse)
        for label, cpus in self.sets:
            self.progress(f"{name}: {label}")
            row = self.processor_set(case, label, cpus)
            self.rows.append(row)
            if in_growth:
                self.growth.setdefault(label, []).append(
                    (name, in_bytes, {o: row["conv"].t(o) for o in ORDERS}))
        clear_outputs(folder)
        if not self.args.keep:
            shutil.rmtree(folder)

    def has_parse_only(self, design):
        """Whether the converter has the hidden --parse-only: asked with one unmeasured run on
        each design until it says no."""
        if self.parse_only and parse_only(self.args.converter, design, None) is None:
            self.parse_only = False
            self.notes.append("the converter has no --parse-only: no parse-only rows")
        return self.parse_only

    def processor_set(self, case, label, cpus):
        """The rounds of one design on one processor set: its row."""
        runs = SetRuns(self.args, case, cpus)
        # The anchors on one processor alone: the last set.
        programs = runs.programs(self.anchors if label == self.sets[-1][0] else {})
        loads, load_rss = [], []
        measure(programs, self.args.runs, lambda: json_load(case.design, cpus), loads, load_rss)
        if self.args.baseline and case.main and runs.digests["converter"] != runs.digests["baseline"]:
            sys.exit(f"{case.name}, {label}: the baseline's outputs or console text differ")
        row = self.row(case, label, cpus, runs, programs, loads, load_rss)
        if cpus is None and case.main:
            self.progress(f"{case.name}: I/O floor")
            row["floor"] = median([io_floor(case.design, outputs_of(case.folder),
                                            case.folder + "-floor")
                                   for _ in range(self.args.runs)])
        return row

    def row(self, case, label, cpus, runs, programs, loads, load_rss):
        by = {p.key: p for p in programs}
        outputs = outputs_of(case.folder)
        return dict(name=case.name, main=case.main, cpus=label, pinned=cpus, inb=case.in_bytes,
                    outb=sum(os.path.getsize(p) for p in outputs), files=len(outputs),
                    conv=by["converter"], rss=max(runs.rsses), loads=loads, load=median(loads),
                    load_rss=min(load_rss), base=by.get("baseline"), parse=by.get("parse"),
                    parse_rss=max(runs.parse_rss) if runs.parse_rss else None,
                    anchors={k: by[k] for k in self.anchors if k in by},
                    warm={k: median(v) for k, v in runs.warm.items()}, floor=None)
