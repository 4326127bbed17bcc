"""Running a program on chosen processors and timing it: the converter, its --parse-only,
json.load in a fresh interpreter, the I/O floor; the processor sets; the rounds of a figure."""

import hashlib
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

INPUTS = ("design.json", "ZORVArtMap.txt")
GNU_TIME = "/usr/bin/time"
# What the process before an ordinary-order run allocates and frees at least.
CHURN_BYTES = 1 << 30
ORDERS = ("after load", "quiet")

# Timed in a fresh interpreter so that one load does not warm the next; prints the seconds of the
# call and the process's peak RSS. A load that held less than CHURN_BYTES at its peak is topped up
# to that (after the clock, the tree still held), so that every ordinary-order run follows a
# process that allocated and freed as much.
JSON_LOAD = """
import json, resource, sys, time
start = time.perf_counter()
with open(sys.argv[1], "rb") as f:
    tree = json.load(f)
seconds = time.perf_counter() - start
churn = int(sys.argv[2])
peak = resource.getrusage(resource.RUSAGE_SELF).ru_maxrss * 1024
if peak < churn:
    try:
        with open("/proc/self/statm") as f:
            now = int(f.read().split()[1]) * resource.getpagesize()
    except OSError:
        now = 0
    top_up = b"\\1" * (churn - now + (16 << 20))
    peak = resource.getrusage(resource.RUSAGE_SELF).ru_maxrss * 1024
print(seconds, peak)
"""

# Reads the input and writes the given files' bytes into a fresh folder; the bytes to write are
# loaded before the clock starts, as the converter makes its output in memory too.
IO_FLOOR = """
import os, sys, time
source, target, files = sys.argv[1], sys.argv[2], sys.argv[3:]
payload = []
for name in files:
    with open(name, "rb") as f:
        payload.append((os.path.join(target, os.path.basename(name)), f.read()))
start = time.perf_counter()
with open(source, "rb", buffering=0) as f:
    while f.read(1 << 20):
        pass
for path, data in payload:
    with open(path, "wb") as f:
        f.write(data)
print(time.perf_counter() - start)
"""


def settle():
    """Writes the dirty pages of earlier steps out (the generated design, the files of the last
    run), so that their writeback does not fall into the run measured next."""
    if hasattr(os, "sync"):
        os.sync()


def pinned(cpus):
    """A preexec function that sets the child's affinity, or None for all processors."""
    if cpus is None:
        return None
    return lambda: os.sched_setaffinity(0, cpus)


def run_child(argv, cpus=None, stdout=subprocess.DEVNULL, env=None):
    """Runs argv on the processors cpus (None: as this process); returns (seconds, exit
    status, max RSS in bytes) of that child alone.

    A child's max RSS includes the memory of the process that forked it (the kernel carries
    the old image's high-water mark across exec), so the child is started through GNU time,
    a small process, when it is there; otherwise through this interpreter, whose own size
    then sets a floor of some megabytes under the figures."""
    report = None
    if os.access(GNU_TIME, os.X_OK):
        fd, report = tempfile.mkstemp(prefix="zorv-maxrss-")
        os.close(fd)
        argv = [GNU_TIME, "-f", "%M", "-o", report, "--"] + argv
    settle()
    with open(os.devnull, "rb") as devnull:
        start = time.perf_counter()
        proc = subprocess.Popen(argv, stdin=devnull, stdout=stdout, stderr=subprocess.DEVNULL,
                                preexec_fn=pinned(cpus), env=env)
        _, status, usage = os.wait4(proc.pid, 0)
        seconds = time.perf_counter() - start
    code = os.waitstatus_to_exitcode(status)
    if report:
        with open(report) as f:
            # GNU time says "Command exited with non-zero status N" before the figure.
            rss = int(f.read().split()[-1]) * 1024
        os.remove(report)
    else:
        # Linux reports ru_maxrss in kilobytes, macOS in bytes.
        rss = usage.ru_maxrss * (1 if sys.platform == "darwin" else 1024)
    return seconds, code, rss


def run_with_output(argv, cpus=None, env=None):
    """run_child, with the child's standard output as text too."""
    with tempfile.TemporaryFile() as out:
        seconds, code, rss = run_child(argv, cpus, stdout=out, env=env)
        out.seek(0)
        return seconds, code, rss, out.read().decode(errors="replace")


def python_child(script, args, cpus=None):
    settle()
    out = subprocess.run([sys.executable, "-c", script] + args, check=True,
                         stdin=subprocess.DEVNULL, capture_output=True, text=True,
                         preexec_fn=pinned(cpus))
    return out.stdout.strip()


def json_load(design, cpus):
    """(seconds of the call, peak RSS of the process, at least CHURN_BYTES)."""
    seconds, peak = python_child(JSON_LOAD, [design, str(CHURN_BYTES)], cpus).split()
    return float(seconds), int(peak)


def outputs_of(folder):
    return sorted(os.path.join(folder, n) for n in os.listdir(folder) if n not in INPUTS)


def clear_outputs(folder):
    for path in outputs_of(folder):
        if os.path.isdir(path):
            shutil.rmtree(path)
        else:
            os.remove(path)


def digest(folder, console):
    """One hash of every output file (name and bytes) and of the console text."""
    h = hashlib.sha256()
    for path in outputs_of(folder) + [console]:
        h.update(os.path.basename(path).encode() + b"\0")
        with open(path, "rb") as f:
            while chunk := f.read(1 << 22):
                h.update(chunk)
    return h.hexdigest()


def convert(converter, folder, cpus, check_digest=False):
    """Converts the design in folder; returns (seconds, max RSS, digest or None)."""
    clear_outputs(folder)
    log = folder + ".console.txt"
    with open(log, "wb") as console:
        seconds, status, rss = run_child([converter, os.path.join(folder, "design.json")],
                                         cpus, stdout=console)
    with open(log, "rb") as console:
        done = b"All Done." in console.read()
    if status != 0 or not done:
        sys.exit(f"{converter} failed in {folder} (status {status}); console text in {log}")
    return seconds, rss, digest(folder, log) if check_digest else None


def parse_only(converter, design, cpus):
    """The converter's hidden --parse-only: (seconds, max RSS), or None when this build has no
    such option (it then ends with status 1 and says so on standard output)."""
    seconds, status, rss, out = run_with_output([converter, "--parse-only", design], cpus)
    if status != 0 or out:
        return None
    return seconds, rss


def io_floor(design, outputs, target):
    if os.path.isdir(target):
        shutil.rmtree(target)
    os.makedirs(target)
    try:
        return float(python_child(IO_FLOOR, [design, target] + outputs))
    finally:
        shutil.rmtree(target)


def processor_sets(choice):
    """[(label, cpus or None)] for all processors, two and one. Two is left out where the
    process may use only two or fewer (it would repeat "all" or cannot be had), and both
    pinned sets where affinity cannot be set."""
    if not hasattr(os, "sched_getaffinity"):
        return [("all", None)], "this system sets no affinity: all processors only"
    allowed = sorted(os.sched_getaffinity(0))
    picked = [int(c) for c in choice.split(",")] if choice else allowed[:2]
    wanted = min(2, len(allowed))
    if any(c not in allowed for c in picked) or len(set(picked)) != len(picked) \
            or len(picked) != wanted:
        sys.exit(f"--cpus {choice}: not two distinct processors of {allowed}")
    sets = [(f"all ({len(allowed)})", None)]
    note = None
    if len(allowed) > 2 and len(picked) >= 2:
        sets.append((f"two ({picked[0]},{picked[1]})", {picked[0], picked[1]}))
    else:
        note = f"only {len(allowed)} processor(s) here: no separate two-processor rows"
    if len(allowed) > 1:
        sets.append((f"one ({picked[0]})", {picked[0]}))
    return sets, note


def median(values):
    return statistics.median(values) if values else None


class Program:
    """One program measured in the rounds: its runs in each order."""

    def __init__(self, key, run):
        self.key = key
        self.run = run  # run(round, order) -> seconds, recording whatever else it keeps
        self.times = {order: [] for order in ORDERS}

    def t(self, order):
        return median(self.times[order])


def measure(programs, runs, load, loads, load_rss):
    """runs rounds; in each, for every program (their order rotating by one from round to
    round): a json.load, the program (the order after a load), the program again (the quiet
    order)."""
    for r in range(runs):
        for i in range(len(programs)):
            p = programs[(r + i) % len(programs)]
            seconds, peak = load()
            loads.append(seconds)
            load_rss.append(peak)
            for order in ORDERS:
                p.times[order].append(p.run(r, order))
