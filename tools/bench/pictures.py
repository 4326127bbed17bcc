"""The two pictures of docs/performance.md: SVG written by hand, so that the benchmark needs no
plotting library."""

import math
import os
from xml.sax.saxutils import escape

from .anchors import HUGE_PAGES, one_processor_anchors
from .running import ORDERS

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


class Plot:
    """The growth picture's frame: its size and margins, and the values at its far edges."""

    def __init__(self, xmax, ymax):
        self.w, self.h, self.left, self.right, self.top, self.bottom = 640, 400, 60, 150, 40, 50
        self.xmax, self.ymax = xmax, ymax

    def px(self, v):
        return self.left + v / self.xmax * (self.w - self.left - self.right)

    def py(self, v):
        return self.h - self.bottom - v / self.ymax * (self.h - self.top - self.bottom)


def growth_picture(growth, sets):
    points = [(inb, ts[o]) for series in growth.values() for _, inb, ts in series for o in ORDERS]
    plot = Plot(max(p[0] for p in points) / 1e6 * 1.05, max(p[1] for p in points) * 1.1)
    body = [text(plot.w / 2, 20, "Conversion time against input size (dense designs, medians)",
                 "middle", 14)]
    body += growth_axes(plot)
    body += growth_series(plot, growth, sets)
    return svg(plot.w, plot.h, body)


def growth_axes(plot):
    """The grid lines with their values, and the axes' names."""
    w, h, left, right, top, bottom = plot.w, plot.h, plot.left, plot.right, plot.top, plot.bottom
    px, py = plot.px, plot.py
    xs, ys = nice_step(plot.xmax), nice_step(plot.ymax)
    body = []
    tick = 0.0
    while tick <= plot.xmax:
        body.append(f'<line x1="{px(tick):.1f}" y1="{top}" x2="{px(tick):.1f}" y2="{h - bottom}" '
                    f'stroke="#ddd"/>')
        body.append(text(px(tick), h - bottom + 16, f"{tick:g}", "middle"))
        tick += xs
    tick = 0.0
    while tick <= plot.ymax:
        body.append(f'<line x1="{left}" y1="{py(tick):.1f}" x2="{w - right}" y2="{py(tick):.1f}" '
                    f'stroke="#ddd"/>')
        body.append(text(left - 6, py(tick) + 4, f"{tick:g}", "end"))
        tick += ys
    body.append(text((left + w - right) / 2, h - 12, "input MB", "middle"))
    body.append(text(16, (top + h - bottom) / 2, "seconds", "middle",
                     extra=f' transform="rotate(-90 16 {(top + h - bottom) / 2:.1f})"'))
    return body


def growth_series(plot, growth, sets):
    """A line for each processor set and order, with its points and its legend."""
    px, py = plot.px, plot.py
    body = []
    legend_y = plot.top + 10
    for i, label in enumerate(l for l, _ in sets if l in growth):
        colour = SET_COLOURS[i % len(SET_COLOURS)]
        series = sorted(growth[label], key=lambda s: s[1])
        for order, dash in zip(ORDERS, ("", ' stroke-dasharray="5,4"')):
            path = " ".join(f"{px(inb / 1e6):.1f},{py(ts[order]):.1f}" for _, inb, ts in series)
            body.append(f'<polyline points="{path}" fill="none" stroke="{colour}" '
                        f'stroke-width="2"{dash}/>')
            body += [f'<circle cx="{px(inb / 1e6):.1f}" cy="{py(ts[order]):.1f}" r="3" '
                     f'fill="{colour}"/>' for _, inb, ts in series]
            lx = plot.w - plot.right + 12
            body.append(f'<line x1="{lx}" y1="{legend_y}" x2="{lx + 24}" y2="{legend_y}" '
                        f'stroke="{colour}" stroke-width="2"{dash}/>')
            body.append(text(lx + 30, legend_y + 4, f"{label.split(' ')[0]}, {order}", size=11))
            legend_y += 18
    return body


def parser_groups(rows, anchors):
    """[(design, [(label, kind, seconds)])]: each design's conversion on every processor count,
    json.load (one processor) and the anchors, all in the order after load, fastest first."""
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
    return groups


def parsers_picture(rows, anchors):
    groups = parser_groups(rows, anchors)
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
