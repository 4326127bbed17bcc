"""The benchmark of tools/benchmark.py, in modules (standard library only):

designs   the generated designs: which ones, generating them, their layouts' figures
running   running a program on chosen processors and timing it; the rounds of a figure
anchors   the native parsers measured beside the converter (simdjson, RapidJSON)
rounds    every design measured on every processor set: the rows of the tables
machine   what the figures were measured on, and the progress on standard error
tables    the Markdown tables and the targets
pictures  the two SVG pictures
cli       the options and the whole run
"""

import os

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
