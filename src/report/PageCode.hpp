/*
 * Holds the report page as pieces of text that fit together in the order they are declared, each
 * closing the tags the one before left open. Two insertions complete it: the script's digest after
 * kPageHead and the JSON data after kPageBody. In the browser the script parses that data, groups
 * the problems under level:event keys, lists them by kind and draws each level on a canvas with
 * its event markers on top. A click on a marker fills the level's panel from the same groups, and
 * the colour selector repaints the maps by zone or by backdrop.
 */
#pragma once
// The page's fixed parts: the head with its style sheet, and the script that builds everything
// else from the page's JSON data. The script puts design text into the page as text only
// (textContent, title), never as markup; the security policy lets the page load nothing at all
// and run no script but this one (named by its digest, between kPageHead and kPageHeadEnd).
#include <string_view>

namespace zorv {

// Stops in the middle of the policy's attribute, so the digest must follow with nothing in
// between. A sha256 source is written in base64, 44 characters for the 32 bytes, and covers
// kPageScript exactly, with the line feed that opens the raw string and the one that ends it. When
// the two differ by one character the browser refuses the script, and the page shows its heading
// alone, since the noscript text appears only where scripting is off. The policy stands before the
// style sheet and the script because a meta policy governs only what comes after it.
inline constexpr std::string_view kPageHead =
    "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
    "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; style-src 'unsafe-inline'; "
    "img-src data:; script-src 'sha256-";
// Begins with the quote that ends the digest's source expression, then closes the attribute and
// the tag, so the digest goes in bare, without quotes of its own. The title is a fixed text for
// the time before the script has run; the script then puts the design's file name into it, cut at
// the last slash or backslash: C:\\maps\\one.txt gives one.txt. The style element stays open at
// the end, for kPageStyle to fill and kPageBody to close. The policy's 'unsafe-inline' for styles
// is what lets this element take effect.
inline constexpr std::string_view kPageHeadEnd =
    "'\">\n"
    "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
    "<title>ConvertZORV report</title>\n<style>\n";

// Class names and ids here are shared with kPageScript, so a rename has to be made in both, and
// the script's digest changes with it. The markers depend on three rules: .mapbox is the
// positioned parent that their left and top count from, the canvas is a block so that no line gap
// grows under it, and border-box keeps a marker's border inside the width the script sets. Being
// elements above the canvas, they stay when a map is repainted. Markers in .offmap get no position
// or size from the script, so the sheet makes them inline and 10 pixels wide.
inline constexpr std::string_view kPageStyle = R"CSS(
body { font: 14px/1.4 system-ui, sans-serif; margin: 0; color: #1d2330; background: #f4f5f8; }
main { max-width: 1200px; margin: 0 auto; padding: 12px 20px 60px; }
h1 { font-size: 22px; margin: 8px 0 12px; }
h2 { font-size: 18px; margin: 24px 0 8px; border-bottom: 2px solid #c9cfdb; padding-bottom: 4px; }
h3 { font-size: 16px; margin: 0 0 6px; }
table { border-collapse: collapse; }
td, th { padding: 2px 10px 2px 0; text-align: left; vertical-align: top; }
th { font-weight: 600; color: #4a5266; }
.num { text-align: right; font-variant-numeric: tabular-nums; }
.cards { display: flex; flex-wrap: wrap; gap: 12px; align-items: flex-start; }
.types { columns: 3; column-gap: 18px; font-size: 13px; }
.types div { break-inside: avoid; white-space: nowrap; }
.card { background: #fff; border: 1px solid #d7dbe5; border-radius: 6px; padding: 8px 12px; }
pre { background: #fff; border: 1px solid #d7dbe5; border-radius: 6px; padding: 8px 12px; margin: 0;
      white-space: pre-wrap; word-break: break-word; }
.cut { overflow-wrap: anywhere; }
#problem-filter { width: 320px; padding: 4px 8px; font: inherit; }
details { background: #fff; border: 1px solid #d7dbe5; border-radius: 6px; margin: 8px 0; padding: 4px 10px; }
summary { cursor: pointer; font-weight: 600; }
.problems td { border-top: 1px solid #eceef3; }
.problems code { color: #4a5266; overflow-wrap: anywhere; }
.more { margin: 4px 0; }
nav.levels a { margin-right: 10px; white-space: nowrap; }
.level { background: #fff; border: 1px solid #d7dbe5; border-radius: 6px; margin: 14px 0; padding: 10px 12px; }
.level .row { display: flex; flex-wrap: wrap; gap: 16px; align-items: flex-start; }
.mapbox { position: relative; flex: none; border: 1px solid #8a93a6; }
.mapbox canvas { display: block; }
.ev { position: absolute; box-sizing: border-box; border-radius: 50%; background: #ffd23f; border: 1px solid #5b4500;
      cursor: pointer; }
.ev.bad { background: #ff4f4f; border-color: #5a0000; }
.ev.sel { outline: 2px solid #0a58ff; outline-offset: 1px; z-index: 2; }
.offmap { margin-top: 4px; font-size: 12px; color: #4a5266; }
.offmap .ev { position: relative; display: inline-block; width: 10px; height: 10px; margin: 0 3px; }
.legend { font-size: 12px; max-width: 420px; }
.legend div { margin: 1px 0; overflow-wrap: anywhere; }
.sw { display: inline-block; width: 14px; height: 10px; margin-right: 6px; border: 1px solid #555; vertical-align: middle; }
.sw.line { height: 0; border-width: 2px 0 0 0; border-style: solid; }
.unmapped { color: #c4001d; font-weight: 600; }
.panel { margin-top: 6px; font-size: 13px; background: #f7f8fb; border: 1px solid #d7dbe5; border-radius: 4px;
         padding: 6px 8px; min-height: 1.4em; }
.muted { color: #6b7385; }
a { color: #0a4fd6; }
)CSS";

inline constexpr std::string_view kPageBody =
    "</style>\n</head>\n<body>\n<main id=\"page\"><h1>ConvertZORV report</h1>"
    "<noscript>The page is drawn by its script: allow scripts for this file.</noscript></main>\n"
    "<script type=\"application/json\" id=\"zorv-data\">";

// The end tag completes the data element before the script starts, which matters because an inline
// script runs as soon as its own end tag is parsed and looks up zorv-data and page at once.
// Nothing may follow the opening tag here: a line feed added after it would become part of the
// script's text, the digest would no longer match and the browser would not run it. The JSON's
// size shows in data-script-start, which counts from the start of the page's load and so includes
// the time spent reading the data's markup.
inline constexpr std::string_view kPageScriptStart = "</script>\n<script>";

// Each cell has ten values: backdrop, zone, then wall and blockage row for N, E, S and W, so cell
// i has its south wall at i * 10 + 6. decodeCells reads AB.70.C as 0, 1, 70, 2; the dots also
// carry negatives, such as .-1. for no backdrop. A map of 40 by 30 cells gets floor(720 / 40) = 18
// pixels a cell, one of 200 by 200 the minimum of 5. eventProblems must be filled before
// drawLevel, whose markers take their colour from it, and arrows must follow putImageData, which
// overwrites the canvas.
inline constexpr std::string_view kPageScript = R"JS(
"use strict";
(function () {
  const started = performance.now();
  const D = JSON.parse(document.getElementById("zorv-data").textContent);
  const parsed = performance.now();
  const page = document.getElementById("page");
  const SIDES = ["N", "E", "S", "W"];
  const FACING = { North: 0, East: 1, South: 2, West: 3 };

  function el(tag, attrs, ...children) {
    const e = document.createElement(tag);
    if (attrs) for (const k in attrs) {
      if (k === "text") e.textContent = attrs[k];
      else if (k === "cls") e.className = attrs[k];
      else e.setAttribute(k, attrs[k]);
    }
    for (const c of children) if (c != null) e.append(c);
    return e;
  }
  function row(...cells) { return el("tr", null, ...cells.map(c => c instanceof Node ? el("td", null, c) : el("td", { text: String(c) }))); }
  function size(n) {
    if (n < 0) return "not there";
    if (n < 10240) return n + " B";
    if (n < 10485760) return (n / 1024).toFixed(1) + " KB";
    return (n / 1048576).toFixed(1) + " MB";
  }
  // The cells' values: one character each, or decimal digits between dots (LevelPicture::putValue).
  const DIGITS = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
  const DIGIT = new Int32Array(128);
  for (let i = 0; i < 64; ++i) DIGIT[DIGITS.charCodeAt(i)] = i;
  function decodeCells(text, n) {
    const out = new Int32Array(n);
    let j = 0;
    for (let i = 0; i < text.length && j < n; ++i) {
      const c = text.charCodeAt(i);
      if (c === 46) {
        const end = text.indexOf(".", i + 1);
        out[j++] = parseInt(text.slice(i + 1, end), 10);
        i = end;
      } else {
        out[j++] = DIGIT[c & 127];
      }
    }
    return out;
  }
  function hue(i, s, l) { return "hsl(" + ((i * 137.508) % 360).toFixed(1) + "," + s + "%," + l + "%)"; }
  // The same colours as pixels of an image (bytes red, green, blue, alpha in memory order).
  function rgba(i, s, l) {
    const h = (i * 137.508) % 360 / 60, S = s / 100, L = l / 100;
    const c = (1 - Math.abs(2 * L - 1)) * S, x = c * (1 - Math.abs(h % 2 - 1)), m = L - c / 2;
    const [r, g, b] = h < 1 ? [c, x, 0] : h < 2 ? [x, c, 0] : h < 3 ? [0, c, x] : h < 4 ? [0, x, c] : h < 5 ? [x, 0, c] : [c, 0, x];
    const byte = v => Math.round((v + m) * 255);
    return pixel(byte(r), byte(g), byte(b));
  }
  const littleEndian = new Uint8Array(new Uint32Array([1]).buffer)[0] === 1;
  const pixel = (r, g, b) => littleEndian ? ((255 << 24) | (b << 16) | (g << 8) | r) >>> 0 : ((r << 24) | (g << 16) | (b << 8) | 255) >>> 0;
  const WHITE = pixel(255, 255, 255), RED = pixel(255, 0, 51), ORANGE = pixel(224, 138, 0);
  const slotColours = new Map();
  function slotColour(k) {
    let c = slotColours.get(k);
    if (c === undefined) { c = rgba(k, 70, 36); slotColours.set(k, c); }
    return c;
  }

  // Problems by level and event, for the markers and their panels.
  const eventProblems = new Map();
  D.problems.forEach((p, i) => {
    if (p[6] < 0) return;
    const key = p[5] + ":" + p[6];
    if (!eventProblems.has(key)) eventProblems.set(key, []);
    eventProblems.get(key).push(i);
  });

  // The head.
  page.append(el("div", { cls: "cards" },
    el("div", { cls: "card" }, el("table", null,
      row("Design", el("span", { cls: "cut", text: D.design })),
      row("Art map", el("span", { cls: "cut", text: D.artMap })),
      row("Build stamp", D.stamp),
      row("Converter", D.version),
      row("Output folder", el("span", { cls: "cut", text: D.check ? "none: --check writes no output file" : D.folder })))),
    (function () {
      const t = el("table", null);
      let events = 0;
      for (const [, n] of D.eventTypes) events += n;
      for (const k of ["monsters", "spells", "items", "levels"]) t.append(row(k, el("span", { cls: "num", text: String(D.counts[k]) })));
      t.append(row("events", el("span", { cls: "num", id: "event-count", "data-count": String(events), text: String(events) })));
      const types = el("div", { cls: "types" });
      for (const [type, n] of D.eventTypes) types.append(el("div", null, el("span", { cls: "num", text: String(n) }), " ", el("span", { cls: "cut", text: type })));
      return el("div", { cls: "card" }, t, D.eventTypes.length ? el("div", { cls: "muted", text: "events by type" }) : null, types);
    })(),
    (function () {
      const t = el("table", null, el("tr", null, el("th", { text: "Output file" }), el("th", { text: "Size" })));
      if (D.check) t.append(row("(--check: none written)", ""));
      for (const [name, n] of D.files) t.append(row(name, el("span", { cls: "num", text: size(n) })));
      return el("div", { cls: "card" }, t);
    })()));
  page.append(el("h2", { text: "Summary" }), el("pre", { id: "summary", text: D.summary }));

  // The problems, by kind, with a filter over message, line and line text.
  const LIMIT = 500;
  const problemsBox = el("div", null);
  const filter = el("input", { id: "problem-filter", type: "search", placeholder: "Filter problems (text or line)" });
  page.append(el("h2", null, "Problems: ", el("strong", { id: "problem-count", "data-count": String(D.problems.length), text: String(D.problems.length) })),
    D.problems.length ? filter : el("p", { cls: "muted", text: "No problem was reported." }), problemsBox);
  function levelLink(p) {
    if (p[5] < 0) return "";
    const span = el("span", null, el("a", { href: "#level-" + p[5], text: "level " + p[5] }));
    if (p[6] >= 0) {
      const a = el("a", { href: "#level-" + p[5], text: "event " + p[6] });
      a.addEventListener("click", ev => { ev.preventDefault(); selectEvent(p[5], p[6], true); });
      span.append(" \u00b7 ", a);
    }
    return span;
  }
  function problemRow(p) {
    const where = (p[2] ? "art map " : "") + (p[1] > 0 ? "line " + p[1] : "");
    return el("tr", null, el("td", { cls: "num", text: where }),
      el("td", null, el("span", { cls: "cut", text: p[3] }), p[4] ? el("br") : null, p[4] ? el("code", { text: p[4] }) : null),
      el("td", null, levelLink(p)));
  }
  function showProblems() {
    const words = filter.value.trim().toLowerCase();
    problemsBox.textContent = "";
    const byKind = D.kinds.map(() => []);
    D.problems.forEach(p => {
      if (words && !(p[3].toLowerCase().includes(words) || p[4].toLowerCase().includes(words) || String(p[1]) === words)) return;
      byKind[p[0]].push(p);
    });
    byKind.forEach((list, kind) => {
      if (!list.length) return;
      const body = el("tbody", null);
      const table = el("table", { cls: "problems" }, body);
      const box = el("details", { open: "", "data-kind": D.kinds[kind] }, el("summary", { text: D.kinds[kind] + " (" + list.length + ")" }), table);
      let shown = 0;
      function more() {
        const end = Math.min(list.length, shown + LIMIT);
        for (; shown < end; ++shown) body.append(problemRow(list[shown]));
        if (shown < list.length) {
          const b = el("button", { cls: "more", text: "show " + Math.min(LIMIT, list.length - shown) + " more of " + (list.length - shown) });
          b.addEventListener("click", () => { b.remove(); more(); });
          box.append(b);
        }
      }
      more();
      problemsBox.append(box);
    });
  }
  let filterTimer = 0;
  filter.addEventListener("input", () => { clearTimeout(filterTimer); filterTimer = setTimeout(showProblems, 120); });
  showProblems();

  // The levels.
  page.append(el("h2", { text: "Levels" }));
  const nav = el("nav", { cls: "levels" });
  for (const l of D.levels) nav.append(el("a", { href: "#level-" + l.id, text: l.id + ": " + l.name }));
  const colourBy = el("select", { id: "colour-by" }, el("option", { value: "zone", text: "zones" }), el("option", { value: "backdrop", text: "backdrops" }));
  page.append(nav, el("p", null, "Cells coloured by ", colourBy));
  const maps = [];
  const markersByLevel = new Map();
  for (const l of D.levels) {
    const box = el("section", { cls: "level", id: "level-" + l.id, "data-level": String(l.id) });
    page.append(box);
    maps.push(drawLevel(l, box));
  }
  colourBy.addEventListener("change", () => { for (const m of maps) m.fill(colourBy.value); });

  function drawLevel(l, box) {
    const w = Math.max(0, l.w), h = Math.max(0, l.h);
    const s = Math.max(5, Math.min(64, Math.floor(720 / Math.max(w, h, 1))));
    const stride = 10;  // per cell: backdrop, zone, then wall and blockage of each side
    const cellCount = w * h;
    const cells = decodeCells(l.cells, cellCount * stride);
    box.append(el("h3", null, "Level " + l.id + ": ", el("span", { cls: "cut", text: l.name }),
      el("span", { cls: "muted", text: " \u2014 " + w + " \u00d7 " + h + (l.overland ? ", overland" : "") + ", " + l.file + (D.check ? " (not written: --check)" : "") + ", design line " + l.line })));
    const canvas = el("canvas", { width: String(w * s), height: String(h * s) });
    canvas.style.width = w * s + "px";
    canvas.style.height = h * s + "px";
    const mapbox = el("div", { cls: "mapbox" }, canvas);
    mapbox.style.width = w * s + "px";
    const offmap = el("div", { cls: "offmap" });
    const panel = el("div", { cls: "panel muted", text: "Click an event for its problems." });
    const legend = el("div", { cls: "legend" });
    box.append(el("div", { cls: "row" }, el("div", null, mapbox, offmap, panel), legend));
    const ctx = canvas.getContext("2d");
    const slotMapped = k => k > 0 && k < l.walls.length && l.walls[k][0] !== "";
    const blockKind = t => t === "Open" ? 0 : t === "Blocked" ? 1 : t === "????" ? 3 : 2;  // 2: a door of some kind
    const blockKinds = l.blocks.map(blockKind);
    const cx = i => i % w;
    const cy = i => Math.floor(i / w);
    const base = 0;

    // Drawn pixel by pixel into one image: a map holds up to 40000 wall sides, which as paths
    // would take the browser seconds to rasterise.
    function fill(mode) {
      const W = canvas.width, H = canvas.height;
      if (!W || !H) { fillLegend(mode, new Map()); return; }
      const image = ctx.createImageData(W, H);
      const px = new Uint32Array(image.data.buffer);
      px.fill(WHITE);
      const rect = (x, y, rw, rh, c) => {
        const x1 = Math.min(W, x + rw), y1 = Math.min(H, y + rh);
        for (let yy = Math.max(0, y); yy < y1; ++yy) px.fill(c, yy * W + Math.max(0, x), yy * W + x1);
      };
      const colours = new Map();
      const t = Math.max(1, Math.round(s / 12)), tb = Math.max(2, Math.round(s / 5)), tu = Math.max(2, Math.round(s / 4));
      const inset = Math.max(1, Math.floor(s / 8)), r = Math.max(1, Math.round(s / 7));
      for (let i = 0; i < cellCount; ++i) {
        const x0 = cx(i) * s, y0 = cy(i) * s, o = i * stride + base;
        const v = cells[o + (mode === "zone" ? 1 : 0)];
        if (v >= 0 && !(mode === "zone" && v === 0)) {
          let c = colours.get(v);
          if (c === undefined) { c = rgba(v + 3, 55, 86); colours.set(v, c); }
          rect(x0, y0, s, s, c);
        }
        for (let side = 0; side < 4; ++side) {
          const wall = cells[o + 2 + side * 2], kind = blockKinds[cells[o + 3 + side * 2]];
          if (wall === 0 && kind === 0) continue;
          const mapped = slotMapped(wall);
          const th = wall === 0 ? 0 : !mapped ? tu : kind === 1 ? tb : t;
          const c = mapped ? slotColour(wall) : RED;
          let mx, my;
          if (side === 0 || side === 2) {
            const y = side === 0 ? y0 + inset : y0 + s - inset - th;
            if (th) rect(x0, y, s, th, c);
            mx = x0 + (s >> 1); my = y + (th >> 1);
          } else {
            const x = side === 3 ? x0 + inset : x0 + s - inset - th;
            if (th) rect(x, y0, th, s, c);
            mx = x + (th >> 1); my = y0 + (s >> 1);
          }
          if (kind === 2) rect(mx - r, my - r, 2 * r + 1, 2 * r + 1, ORANGE);
          else if (kind === 3) rect(mx - r, my - r, 2 * r + 1, 2 * r + 1, RED);
          if (mapped && l.walls[wall][2] !== "") rect(mx, my, 1, 1, WHITE);
        }
      }
      ctx.putImageData(image, 0, 0);
      drawArrows();
      fillLegend(mode, colours);
    }

    function arrow(x, y, facing, colour, big) {
      const c = [(x + 0.5) * s, (y + 0.5) * s], r = s * (big ? 0.48 : 0.38);
      const a = [[0, -1], [1, 0], [0, 1], [-1, 0]][((facing % 4) + 4) % 4];
      ctx.beginPath();
      ctx.moveTo(c[0] + a[0] * r, c[1] + a[1] * r);
      ctx.lineTo(c[0] - a[0] * r * 0.6 - a[1] * r * 0.7, c[1] - a[1] * r * 0.6 + a[0] * r * 0.7);
      ctx.lineTo(c[0] - a[0] * r * 0.6 + a[1] * r * 0.7, c[1] - a[1] * r * 0.6 - a[0] * r * 0.7);
      ctx.closePath();
      ctx.fillStyle = colour; ctx.fill();
      ctx.lineWidth = 1; ctx.strokeStyle = "#fff"; ctx.stroke();
    }
    function drawArrows() {
      for (const e of l.entries) arrow(e[2], e[3], FACING[e[1]] ?? 0, "#1f3fbf", false);
      if (D.start && D.start[0] === l.id) arrow(D.start[1], D.start[2], D.start[3], "#d4145a", true);
    }

    function fillLegend(mode, colours) {
      legend.textContent = "";
      legend.append(el("strong", { text: "Wall slots" }));
      const used = new Set();
      for (let i = 0; i < cellCount; ++i) for (let side = 0; side < 4; ++side) used.add(cells[i * stride + base + 2 + side * 2]);
      used.delete(0);
      for (const k of [...used].sort((a, b) => a - b)) {
        const mapped = slotMapped(k);
        const sw = el("span", { cls: "sw line" });
        sw.style.borderColor = mapped ? hue(k, 70, 36) : "#ff0033";
        const wall = mapped ? l.walls[k] : null;
        legend.append(el("div", mapped ? null : { cls: "unmapped" }, sw,
          "slot " + k + ": " + (mapped ? wall[0] + (wall[1] ? ", door " + wall[1] : "") + (wall[2] ? ", overlay " + wall[2] : "") : "art not mapped")));
      }
      if (!used.size) legend.append(el("div", { cls: "muted", text: "none" }));
      legend.append(el("div", { cls: "muted", text: "thick: blocked \u00b7 orange square: door (locked, secret, false) \u00b7 white dot: overlay \u00b7 red: art or blockage not mapped" }));
      const blocks = l.blocks.filter(b => b !== "Open");
      if (blocks.length) legend.append(el("div", { cls: "muted", text: "blockages: " + blocks.join(", ") }));
      legend.append(el("strong", { text: mode === "zone" ? "Zones" : "Backdrops" }));
      const names = new Map(l.zones);
      for (const v of [...colours.keys()].sort((a, b) => a - b)) {
        const sw = el("span", { cls: "sw" });
        sw.style.background = hue(v + 3, 55, 86);
        let text;
        if (mode === "zone") text = "zone " + v + ": " + (names.get(v) ?? "(not in the zone list)");
        else {
          const slot = parseInt(l.bd[v], 10);
          const file = slot >= 0 && slot < l.backs.length ? l.backs[slot] : "";
          text = "backdrop " + l.bd[v] + ": " + (file || "(no file)");
        }
        legend.append(el("div", null, sw, text));
      }
      legend.append(el("strong", { text: "Arrows" }),
        el("div", { text: "blue: entry points (" + l.entries.length + ")" + (D.start && D.start[0] === l.id ? "; red: the party's start" : "") }),
        el("strong", { text: "Events: " + l.events.length }), el("div", { cls: "muted", text: "yellow: no problem, red: with problems" }));
    }

    // One marker per event, at its cell; an event on no cell of the map below the map.
    const layer = document.createDocumentFragment();
    const loose = document.createDocumentFragment();
    const markers = new Map();
    const m = Math.max(4, Math.min(18, Math.round(s * 0.4))), off = (s - m) / 2;
    let looseCount = 0;
    l.events.forEach((e, i) => {
      const problems = eventProblems.get(l.id + ":" + e[0]) || [];
      const d = document.createElement("div");
      d.className = problems.length ? "ev bad" : "ev";
      d.setAttribute("data-event", String(e[0]));
      d.dataset.index = String(i);
      d.title = "event " + e[0] + " \u00b7 " + l.types[e[1]] + " \u00b7 trigger: " + l.triggers[e[2]] + " \u00b7 design line " + e[5] + (problems.length ? " \u00b7 " + problems.length + " problem(s)" : "");
      if (e[3] >= 0 && e[3] < w && e[4] >= 0 && e[4] < h) {
        d.style.left = (e[3] * s + off) + "px";
        d.style.top = (e[4] * s + off) + "px";
        d.style.width = d.style.height = m + "px";
        layer.append(d);
      } else {
        loose.append(d);
        ++looseCount;
      }
      if (!markers.has(e[0])) markers.set(e[0], d);
    });
    mapbox.append(layer);
    if (looseCount) offmap.append("events on no cell of the map: ", loose);
    function show(d) {
      const e = l.events[Number(d.dataset.index)];
      for (const old of box.querySelectorAll(".ev.sel")) old.classList.remove("sel");
      d.classList.add("sel");
      panel.className = "panel";
      panel.textContent = "";
      panel.append(el("strong", { text: "Event " + e[0] }), " " + l.types[e[1]] + ", trigger: " + l.triggers[e[2]] + ", cell " + e[3] + "," + e[4] + ", design line " + e[5]);
      const list = eventProblems.get(l.id + ":" + e[0]) || [];
      if (!list.length) panel.append(el("div", { cls: "muted", text: "No problem reported in this event." }));
      const t = el("table", { cls: "problems" });
      for (const i of list) t.append(problemRow(D.problems[i]));
      if (list.length) panel.append(t);
    }
    box.addEventListener("click", ev => { const d = ev.target.closest && ev.target.closest(".ev"); if (d) show(d); });
    markersByLevel.set(l.id, { markers, show });
    fill("zone");
    return { fill };
  }

  function selectEvent(level, event, scroll) {
    const m = markersByLevel.get(level);
    if (!m || !m.markers.has(event)) { location.hash = "#level-" + level; return; }
    const d = m.markers.get(event);
    m.show(d);
    if (scroll) d.scrollIntoView({ block: "center" });
  }
  document.title = "ConvertZORV report: " + D.design.split(/[\\/]/).pop();
  // For tests and measurements: when the script started (since the page began to load), how long
  // its data took to parse and its drawing, and (after the first frame) when the page was shown.
  const root = document.documentElement;
  root.setAttribute("data-script-start", String(Math.round(started)));
  root.setAttribute("data-parse-ms", String(Math.round(parsed - started)));
  root.setAttribute("data-script-ms", String(Math.round(performance.now() - started)));
  requestAnimationFrame(() => setTimeout(() => root.setAttribute("data-drawn", String(Math.round(performance.now()))), 0));
})();
)JS";

// The script's end tag must come directly after kPageScript, since text put between them would
// count towards the digest. Reaching this tag runs the whole script in one go, lists and maps
// included, so the browser has no chance to show a half-built level in between. Only data-drawn is
// set later: the script asks for the next frame and then for a timer of 0 ms, which fires once
// that frame's callbacks are done. A test that waits for that attribute therefore finds the page
// complete.
inline constexpr std::string_view kPageEnd = "</script>\n</body>\n</html>\n";

}  // namespace zorv
