"""What the figures were measured on (the machine, the commit, the load of the shared machine),
and the progress of the run on standard error."""

import os
import platform
import subprocess
import sys
import time

from . import ROOT


def transparent_huge_pages():
    try:
        with open("/sys/kernel/mm/transparent_hugepage/enabled") as f:
            text = f.read()
    except OSError:
        return None
    return next((w[1:-1] for w in text.split() if w.startswith("[")), text.strip())


def machine():
    cpu = platform.processor() or platform.machine()
    try:
        with open("/proc/cpuinfo") as f:
            for line in f:
                if line.startswith("model name"):
                    cpu = line.split(":", 1)[1].strip()
                    break
    except OSError:
        pass
    memory = ""
    try:
        with open("/proc/meminfo") as f:
            kb = int(f.readline().split()[1])
            memory = f", {kb / 1048576:.1f} GiB memory"
    except (OSError, ValueError, IndexError):
        pass
    thp = transparent_huge_pages()
    thp = f", transparent huge pages {thp}" if thp else ""
    return (f"{cpu}, {os.cpu_count()} processors{memory}{thp}; "
            f"Python {platform.python_version()}")


def commit():
    """The checkout's commit, with a mark when it has changes, as far as git can say."""
    try:
        head = subprocess.run(["git", "-C", ROOT, "rev-parse", "--short", "HEAD"], check=True,
                              capture_output=True, text=True).stdout.strip()
        dirty = subprocess.run(["git", "-C", ROOT, "status", "--porcelain", "--untracked-files=no"],
                               check=True, capture_output=True, text=True).stdout.strip()
    except (OSError, subprocess.CalledProcessError):
        return "unknown"
    return head + (" with changes" if dirty else "")


def load_average():
    """The system's 1-minute load average: what else the shared machine was running."""
    return os.getloadavg()[0] if hasattr(os, "getloadavg") else None


class Progress:
    """The time since the start and the load averages seen, for the progress lines and the
    report's head."""

    def __init__(self):
        self.started = time.perf_counter()
        self.load_seen = [load_average()]

    def __call__(self, text):
        self.load_seen.append(load_average())
        print(f"... {self.seconds():5.0f} s  {text}", file=sys.stderr, flush=True)

    def end(self):
        self.load_seen.append(load_average())

    def seconds(self):
        return time.perf_counter() - self.started

    def noise(self):
        """The load averages seen, for the report's head."""
        loads_known = [x for x in self.load_seen if x is not None]
        return (f"load average {loads_known[0]:.1f} before, {loads_known[-1]:.1f} after, "
                f"{min(loads_known):.1f}-{max(loads_known):.1f} during"
                if loads_known else "load average unknown")
