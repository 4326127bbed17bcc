"""The generated designs: the main ones and the growth series, generating them, and the figures
of their layouts."""

import json
import os
import shutil
import subprocess
import sys

from .running import python_child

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


def generate(generator, folder, indent, levels, seed):
    if os.path.isdir(folder):
        shutil.rmtree(folder)
    os.makedirs(folder)
    subprocess.run([generator, "--size", "huge", "--mode", "valid", "--seed", str(seed),
                    "--levels", str(levels), "--indent", indent, "--out", folder],
                   check=True, stdout=subprocess.DEVNULL)
    return os.path.join(folder, "design.json")


def layout_figures(design):
    return json.loads(python_child(LAYOUT_FIGURES, [design]))


def layouts_of(generator, folder, design, indent, levels, seed):
    """The same design in every layout: the tree is the same, the bytes around it not. design is
    the one already generated in folder with indent; the others are generated beside it and
    removed."""
    layouts = []
    for form in LAYOUTS:
        path = design
        if form != indent:
            path = generate(generator, folder + "-" + form, form, levels, seed)
        figures = layout_figures(path)
        layouts.append(dict(name=f"{levels} levels", form=form, **figures))
        if path != design:
            shutil.rmtree(os.path.dirname(path))
    return layouts


def order(names, growth_names):
    """The designs in the order measured: the main ones named, then the rest of the series."""
    return names + [g for g in growth_names if g not in names]


def make_scratch(folder):
    """Empties (or makes) the scratch folder and marks it as this script's; returns its path."""
    scratch = os.path.abspath(folder)
    marker = os.path.join(scratch, ".zorv-benchmark")
    if os.path.isdir(scratch):
        # Only a folder this script made (or an empty one) is emptied.
        if os.listdir(scratch) and not os.path.exists(marker):
            sys.exit(f"{scratch} holds other files; name a new or empty folder with --scratch")
        shutil.rmtree(scratch)
    os.makedirs(scratch)
    open(marker, "w").close()
    return scratch
