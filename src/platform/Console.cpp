/*
 * Sends text, line waits and problem counts either to the calling thread's sink or to the real
 * console. Each thread has its own sink pointer, null at first, so setting one redirects that
 * thread alone. The problem count and the permission to wait are atomics shared by all threads.
 * showMessageBox writes its text straight to standard error, whether or not a sink is set.
 */
#include "platform/Console.hpp"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace zorv {

namespace {
// The first pass uses up its argument list, hence the copy: args must stay fresh for a second
// pass. A length of 511 still fits the small buffer with its closing zero; 512 takes the second
// pass, with a buffer of 513. A formatting error gives an empty text.
std::string vformat(const char* fmt, std::va_list args) {
  std::va_list copy;
  va_copy(copy, args);
  char small[512];
  int n = std::vsnprintf(small, sizeof small, fmt, copy);
  va_end(copy);
  if (n < 0) return std::string();
  if (static_cast<size_t>(n) < sizeof small) return std::string(small, static_cast<size_t>(n));
  std::vector<char> big(static_cast<size_t>(n) + 1);
  std::vsnprintf(big.data(), big.size(), fmt, args);
  return std::string(big.data(), static_cast<size_t>(n));
}
}  // namespace

std::string format(const char* fmt, ...) {
  std::va_list args;
  va_start(args, fmt);
  std::string s = vformat(fmt, args);
  va_end(args);
  return s;
}

namespace {
thread_local ConsoleSink* currentSink = nullptr;
}  // namespace

ConsoleSink* threadConsoleSink() { return currentSink; }
void setThreadConsoleSink(ConsoleSink* sink) { currentSink = sink; }

void consolePrint(std::string_view text) {
  if (currentSink) {
    currentSink->print(text);
    return;
  }
  std::fwrite(text.data(), 1, text.size(), stdout);
}

void consolePrintf(const char* fmt, ...) {
  std::va_list args;
  va_start(args, fmt);
  std::string s = vformat(fmt, args);
  va_end(args);
  consolePrint(s);
}

namespace {
std::atomic<long> problems{0};
std::atomic<bool> waitsAllowed{true};

bool stdinIsTerminal() {
#ifdef _WIN32
  DWORD mode = 0;
  return GetConsoleMode(GetStdHandle(STD_INPUT_HANDLE), &mode) != 0;
#else
  return isatty(0) == 1;
#endif
}
}  // namespace

void ConsoleSink::counted() { problems.fetch_add(1, std::memory_order_relaxed); }

void countProblem() {
  if (currentSink) {
    currentSink->counted();
    return;
  }
  problems.fetch_add(1, std::memory_order_relaxed);
}
long reportedProblems() { return problems.load(std::memory_order_relaxed); }
void clearReportedProblems() { problems.store(0, std::memory_order_relaxed); }

void consoleProblem(std::string_view text) {
  countProblem();
  consolePrint(text);
}

void allowConsoleWaits(bool allowed) { waitsAllowed.store(allowed); }

bool waitWillRead() { return waitsAllowed.load() && stdinIsTerminal(); }

void consoleReadLine() {
  if (currentSink) {
    currentSink->readLine();
    return;
  }
  std::fflush(stdout);
  if (!waitWillRead()) return;
  // An int, not a char, so that EOF stays distinct from every byte value. The loop drops the rest
  // of the line with its newline, so the next wait starts on a new line.
  int c;
  do {
    c = std::fgetc(stdin);
  } while (c != EOF && c != '\n');
}

bool messageBoxWanted(unsigned long consoleProcesses) { return consoleProcesses == 1; }

void showMessageBox(std::string_view text, std::string_view title, std::string_view where) {
  std::fflush(stdout);
  std::string lines(title);
  lines += ": ";
  lines += text;
  lines += '\n';
  lines += where;
  std::fwrite(lines.data(), 1, lines.size(), stderr);
  std::fflush(stderr);
#ifdef _WIN32
  // Two slots are enough: only a count of exactly 1 matters, and the call returns the full number
  // of processes even when the array is too small for them.
  DWORD attached[2];
  if (messageBoxWanted(GetConsoleProcessList(attached, 2))) {
    std::string t(text), caption(title);
    MessageBoxA(nullptr, t.c_str(), caption.c_str(), MB_OK);
  }
#else
  // The box of this system is a wait for Enter: say so, or the program looks frozen.
  if (waitWillRead()) {
    std::fputs("Press Enter -->", stderr);
    std::fflush(stderr);
  }
  consoleReadLine();
#endif
}

}  // namespace zorv
