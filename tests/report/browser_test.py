#!/usr/bin/env python3
"""The report page in a real browser (headless Chromium through its DevTools pipe).

  browser_test.py page    CONVERTER GENERATOR SAMPLE_DIR SCREENSHOT
      The pages of the sample design and of a generated one: after the page's script ran, one map
      per level file, one marker per event that the level files hold, the problems' count of the
      run's summary, no console error; a screenshot of the sample's page.
  browser_test.py hostile CONVERTER SAMPLE_DIR
      The sample with names, messages and a line made of markup, quotes, "</script>" and very
      long texts: nothing of them runs or becomes an element, and they show as the text they are.

Exit status 77 (skipped) where no Chromium can be started; standard library only.
"""

import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

SKIP = 77


def find_chromium():
    for name in ("chromium", "chromium-browser", "google-chrome", "chrome"):
        path = shutil.which(name)
        if path:
            return path
    return None


class Browser:
    """One headless browser with one page, driven over --remote-debugging-pipe."""

    def __init__(self, exe, profile):
        to_child_r, self.to_child = os.pipe()
        self.from_child, from_child_w = os.pipe()

        def fds():
            # The browser reads commands from descriptor 3 and writes replies to 4.
            r, w = os.dup(to_child_r), os.dup(from_child_w)
            os.dup2(r, 3)
            os.dup2(w, 4)

        self.proc = subprocess.Popen(
            [exe, "--headless", "--no-sandbox", "--disable-gpu", "--remote-debugging-pipe",
             "--no-first-run", "--no-default-browser-check", "--user-data-dir=" + profile, "about:blank"],
            preexec_fn=fds, close_fds=False, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(to_child_r)
        os.close(from_child_w)
        self.buffer = b""
        self.next_id = 0
        self.events = []
        self.session = None
        targets = self.call("Target.getTargets")["targetInfos"]
        page = next(t for t in targets if t["type"] == "page")
        self.session = self.call("Target.attachToTarget", targetId=page["targetId"], flatten=True)["sessionId"]
        for domain in ("Runtime", "Log", "Page"):
            self.call(domain + ".enable")

    def read_message(self, deadline):
        while b"\0" not in self.buffer:
            if time.monotonic() > deadline:
                raise TimeoutError("the browser did not answer")
            chunk = os.read(self.from_child, 1 << 20)
            if not chunk:
                raise RuntimeError("the browser closed its pipe")
            self.buffer += chunk
        message, self.buffer = self.buffer.split(b"\0", 1)
        return json.loads(message)

    def call(self, method, timeout=60, **params):
        self.next_id += 1
        message = {"id": self.next_id, "method": method, "params": params}
        if self.session and not method.startswith("Target."):
            message["sessionId"] = self.session
        os.write(self.to_child, json.dumps(message).encode() + b"\0")
        deadline = time.monotonic() + timeout
        while True:
            reply = self.read_message(deadline)
            if reply.get("id") == self.next_id:
                if "error" in reply:
                    raise RuntimeError(method + ": " + json.dumps(reply["error"]))
                return reply.get("result", {})
            if "method" in reply:
                self.events.append(reply)

    def evaluate(self, expression):
        result = self.call("Runtime.evaluate", expression=expression, returnByValue=True, awaitPromise=True)
        if "exceptionDetails" in result:
            raise RuntimeError("page script failed: " + json.dumps(result["exceptionDetails"]))
        return result["result"].get("value")

    def open(self, path, timeout=30):
        """Loads the file and waits for the page's script to finish; returns seconds taken."""
        self.evaluate("document.documentElement && document.documentElement.removeAttribute('data-drawn')")
        self.events.clear()
        start = time.monotonic()
        self.call("Page.navigate", url="file://" + os.path.abspath(path))
        while time.monotonic() - start < timeout:
            if self.evaluate("document.documentElement && document.documentElement.getAttribute('data-drawn')") is not None:
                return time.monotonic() - start
            time.sleep(0.05)
        raise TimeoutError(path + ": the page was not drawn within %d s" % timeout)

    def errors(self):
        found = []
        for e in self.events:
            m, p = e["method"], e.get("params", {})
            if m == "Runtime.exceptionThrown":
                found.append(json.dumps(p["exceptionDetails"])[:400])
            elif m == "Runtime.consoleAPICalled" and p.get("type") in ("error", "assert"):
                found.append(json.dumps(p.get("args"))[:400])
            elif m == "Log.entryAdded" and p["entry"].get("level") == "error":
                found.append(p["entry"].get("text", "")[:400])
        return found

    def screenshot(self, path, width=1280, height=1700):
        self.call("Emulation.setDeviceMetricsOverride", width=width, height=height, deviceScaleFactor=1, mobile=False)
        self.evaluate("window.scrollTo(0, 0)")
        time.sleep(0.2)
        import base64
        data = self.call("Page.captureScreenshot", format="png")["data"]
        with open(path, "wb") as f:
            f.write(base64.b64decode(data))

    def close(self):
        try:
            self.call("Browser.close", timeout=10)
        except Exception:
            pass
        try:
            self.proc.wait(timeout=10)
        except subprocess.TimeoutExpired:
            self.proc.kill()
            self.proc.wait()


def start_browser(scratch):
    exe = find_chromium()
    if not exe:
        print("SKIPPED: no Chromium here (install Debian's chromium package to run the browser tests)")
        sys.exit(SKIP)
    try:
        return Browser(exe, os.path.join(scratch, "profile"))
    except Exception as error:  # a browser that cannot start here is no fault of the page
        print("SKIPPED: Chromium could not be started: %s" % error)
        sys.exit(SKIP)


def convert(converter, folder, extra=()):
    run = subprocess.run([converter, "--no-pause", "--report", "report.html", *extra, "design.json"],
                         cwd=folder, stdin=subprocess.DEVNULL, capture_output=True, text=True, errors="replace")
    page = os.path.join(folder, "report.html")
    if not os.path.exists(page):
        raise AssertionError("no page written: status %d\n%s" % (run.returncode, run.stderr[-2000:]))
    return run, page


def summary_count(stderr):
    if "ConvertZORV: no problems" in stderr:
        return 0
    m = re.search(r"ConvertZORV: (\d+) problems? of", stderr)
    assert m, "no summary on standard error:\n" + stderr[-2000:]
    return int(m.group(1))


CELL = re.compile(rb'\{"comment ZORV json line number = ":"-?\d+","xy":\[(-?\d+),(-?\d+)\](?:,"backdrop":"((?:[^"\\]|\\.)*)")?,\s*'
                  rb'"zone":"(-?\d+)"[^\n]*\n' + rb''.join(
                      rb'\s*"%s":\{"wall":"(-?\d+)","block":"((?:[^"\\]|\\.)*)","background":"(?:[^"\\]|\\.)*"\},?' % side
                      for side in (b"N", b"E", b"S", b"W")))


def unescape(text):
    return re.sub(rb"\\(.)", rb"\1", text).decode("utf-8", "replace")


DIGITS = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_"


def decode_cells(text):
    return [int(number) if number else DIGITS.index(digit)
            for number, digit in re.findall(r"\.(-?\d+)\.|([A-Za-z0-9_-])", text)]


def page_data(page):
    with open(page, "rb") as f:
        text = f.read()
    data = text.split(b'<script type="application/json" id="zorv-data">', 1)[1].split(b"</script>", 1)[0]
    return json.loads(data)


def maps_against_files(folder, data):
    """Each level's cells on the page against its file, read here with a pattern of its own."""
    failures = []
    for level in data["levels"]:
        with open(os.path.join(folder, level["file"]), "rb") as f:
            text = f.read()
        grid = text[text.index(b'"map_grid":['):text.index(b'"zones":[')]
        cells = CELL.findall(grid)
        page = decode_cells(level["cells"])
        if len(page) != 10 * len(cells):
            failures.append("%s: %d cells on the page, %d in the file" % (level["file"], len(page) // 10, len(cells)))
            continue
        for i, c in enumerate(cells):
            shown = page[10 * i:10 * i + 10]
            held = [unescape(c[2]), int(c[3])] + [v for k in range(4) for v in (int(c[4 + 2 * k]), unescape(c[5 + 2 * k]))]
            decoded = [level["bd"][shown[0]], shown[1]] + [v for k in range(4) for v in (shown[2 + 2 * k], level["blocks"][shown[3 + 2 * k]])]
            # (A cell's place is its place in the list: one never listed says "xy":[0,0].)
            if decoded != held:
                failures.append("%s: cell %d is %r on the page, %r in the file" % (level["file"], i, decoded, held))
                break
    return failures


def level_file_facts(folder):
    """Level files and the events they hold, counted in their text."""
    files = sorted(f for f in os.listdir(folder) if re.fullmatch(r"Level\d{3,}\.txt", f))
    events = 0
    for f in files:
        with open(os.path.join(folder, f), "rb") as text:
            events += text.read().count(b'"general":{"json Line Number":"')
    return len(files), events


DOM_FACTS = """(() => ({
  maps: document.querySelectorAll('section[data-level] canvas').length,
  levels: document.querySelectorAll('section[data-level]').length,
  markers: document.querySelectorAll('[data-event]').length,
  problems: Number(document.getElementById('problem-count').dataset.count),
  problemRows: document.querySelectorAll('table.problems tr').length,
  drawnMs: Number(document.documentElement.getAttribute('data-drawn')),
  scriptMs: Number(document.documentElement.getAttribute('data-script-ms')),
  scripts: document.scripts.length,
  blank: [...document.querySelectorAll('section[data-level] canvas')].filter(c => c.width > 0 && c.height > 0).filter(c => {
    const d = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
    for (let i = 0; i < d.length; i += 4) if (d[i] < 250 || d[i + 1] < 250 || d[i + 2] < 250) return false;
    return true;
  }).length,
}))()"""


def check_page(browser, folder, run, label, events_expected=None):
    seconds = browser.open(os.path.join(folder, "report.html"))
    facts = browser.evaluate(DOM_FACTS)
    files, events = level_file_facts(folder)
    problems = summary_count(run.stderr)
    failures = []
    if facts["levels"] != files or facts["maps"] != files:
        failures.append("%d maps in %d level sections for %d level files" % (facts["maps"], facts["levels"], files))
    if facts["markers"] != events:
        failures.append("%d event markers for %d events in the level files" % (facts["markers"], events))
    if events_expected is not None and events != events_expected:
        failures.append("%d events in the level files, %d expected" % (events, events_expected))
    if facts["problems"] != problems:
        failures.append("%d problems on the page, %d in the summary" % (facts["problems"], problems))
    if facts["blank"]:
        failures.append("%d maps left blank" % facts["blank"])
    if facts["scripts"] != 2:
        failures.append("%d scripts in the page" % facts["scripts"])
    errors = browser.errors()
    if errors:
        failures.append("console errors: " + "; ".join(errors))
    failures += maps_against_files(folder, page_data(os.path.join(folder, "report.html")))
    size = os.path.getsize(os.path.join(folder, "report.html"))
    print("%s: %d levels, %d markers, %d problems; page %.1f MB, shown %d ms after the load began (script %d ms)"
          % (label, files, facts["markers"], problems, size / 1e6, facts["drawnMs"], facts["scriptMs"]))
    return failures


def page_test(converter, generator, sample, screenshot):
    scratch = tempfile.mkdtemp(prefix="zorv-browser-")
    failures = []
    try:
        browser = start_browser(scratch)
        try:
            folder = os.path.join(scratch, "sample")
            shutil.copytree(sample, folder)
            os.rename(os.path.join(folder, "castle.json"), os.path.join(folder, "design.json"))
            run, page = convert(converter, folder)
            failures += ["sample: " + f for f in check_page(browser, folder, run, "sample")]
            # Clicking a marker lists its event's problems in the panel.
            shown = browser.evaluate("""(() => { const d = document.querySelector('.ev'); d.click();
                return d.closest('section').querySelector('.panel').textContent; })()""")
            if "Event " not in shown:
                failures.append("sample: a click on a marker showed %r" % shown)
            # The filter keeps the rows that match.
            rows = browser.evaluate("""new Promise(done => { const f = document.getElementById('problem-filter');
                f.value = 'Hedges'; f.dispatchEvent(new Event('input'));
                setTimeout(() => done(document.querySelectorAll('table.problems tr').length), 400); })""")
            if rows != 5:
                failures.append("sample: %s rows match 'Hedges', 5 expected" % rows)
            if screenshot:
                os.makedirs(os.path.dirname(os.path.abspath(screenshot)), exist_ok=True)
                browser.evaluate("document.getElementById('problem-filter').value = ''; document.getElementById('problem-filter').dispatchEvent(new Event('input'))")
                time.sleep(0.3)
                browser.screenshot(screenshot)
                print("screenshot: " + screenshot)

            folder = os.path.join(scratch, "generated")
            subprocess.run([generator, "--size", "medium", "--mode", "wild", "--seed", "7", "--out", folder],
                           check=True, stdout=subprocess.DEVNULL)
            run, page = convert(converter, folder)
            failures += ["generated: " + f for f in check_page(browser, folder, run, "generated")]
        finally:
            browser.close()
    finally:
        shutil.rmtree(scratch, ignore_errors=True)
    return failures


HOSTILE = '</script><script>window.__pwned = 1</script><img src=x onerror="window.__pwned = 2"> & "quotes" \'apos\' <!--'


def hostile_test(converter, sample):
    scratch = tempfile.mkdtemp(prefix="zorv-hostile-")
    failures = []
    try:
        browser = start_browser(scratch)
        try:
            folder = os.path.join(scratch, "hostile")
            shutil.copytree(sample, folder)
            with open(os.path.join(folder, "castle.json"), encoding="utf-8") as f:
                design = json.load(f)
            os.remove(os.path.join(folder, "castle.json"))
            level = design["levels"][0]
            level["config"]["name"] = HOSTILE + "x" * 100000
            level["config"]["zones"][0]["name"] = HOSTILE
            level["config"]["art_slots"]["Wall_1"] = HOSTILE  # no art: a problem naming it
            level["events"][0]["type"] = HOSTILE  # an unknown type: a problem naming it
            design["global"][HOSTILE] = HOSTILE  # an unused member, with --diagnostics
            with open(os.path.join(folder, "design.json"), "w", encoding="utf-8") as f:
                json.dump(design, f, indent=1, ensure_ascii=False)
            run, page = convert(converter, folder, ["--diagnostics", "diagnostics.txt"])
            with open(page, "rb") as f:
                text = f.read()
            data = text.split(b'<script type="application/json" id="zorv-data">', 1)[1].split(b"</script>", 1)[0]
            for bad in (b"<", b">", b"&", b"\n"):
                if bad in data:
                    failures.append("the page's data holds %r" % bad)
            if text.count(b"<script") != 2:
                failures.append("%d script tags in the page" % text.count(b"<script"))
            if len(text) > 2_000_000:
                failures.append("a long name made a page of %d bytes" % len(text))
            try:
                browser.open(page, timeout=10)
            except TimeoutError:
                failures.append("the page's script did not finish: the design's text broke it")
                return failures
            facts = browser.evaluate("""(() => ({
                pwned: window.__pwned === undefined ? null : window.__pwned,
                images: document.images.length,
                scripts: document.scripts.length,
                text: document.body.innerText,
                levelTitle: document.querySelector('section[data-level] h3 .cut').textContent,
            }))()""")
            if facts["pwned"] is not None:
                failures.append("the design's script ran: %r" % facts["pwned"])
            if facts["images"] or facts["scripts"] != 2:
                failures.append("the design's markup became elements: %d images, %d scripts" % (facts["images"], facts["scripts"]))
            if not facts["levelTitle"].startswith(HOSTILE + "xxx") or len(facts["levelTitle"]) > 400:
                failures.append("the level's name shows as %r" % facts["levelTitle"][:200])
            for what in ("Unknown event type", "is not used", HOSTILE):
                if what not in facts["text"]:
                    failures.append("the page does not show %r as text" % what)
            errors = browser.errors()
            if errors:
                failures.append("console errors: " + "; ".join(errors))
            print("hostile: page of %d bytes, nothing injected" % len(text) if not failures else "hostile: failed")
        finally:
            browser.close()
    finally:
        shutil.rmtree(scratch, ignore_errors=True)
    return failures


def main():
    if len(sys.argv) >= 2 and sys.argv[1] == "page" and len(sys.argv) == 6:
        failures = page_test(*map(os.path.abspath, sys.argv[2:5]), sys.argv[5])
    elif len(sys.argv) >= 2 and sys.argv[1] == "hostile" and len(sys.argv) == 4:
        failures = hostile_test(*map(os.path.abspath, sys.argv[2:4]))
    else:
        print(__doc__)
        return 2
    for f in failures:
        print("FAILED: " + f)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
