#pragma once
// The run on a thread of its own, with a stack the program reserves before anything else: neither
// an address-space limit nor a small stack limit can then keep its stack from growing. The calling
// thread meanwhile waits for the signals that stop a run (SIGINT, SIGTERM, SIGHUP; Ctrl-C,
// Ctrl-Break and a closed console on Windows): one of them removes the run's temporary files and
// ends the process with status 128 + the signal (130 for Ctrl-C).
#include <functional>

namespace zorv {

// body's status; -1 when its thread could not be made (no memory for its stack).
int runInterruptible(const std::function<int()>& body);

}  // namespace zorv
