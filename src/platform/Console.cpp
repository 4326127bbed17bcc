/*
 * Carries the program's texts and waits to the reporter of the calling thread, and holds the
 * console reporter that acts on them. The print functions wrap their text in a Report and hand it
 * to reporter(), which picks the thread's own reporter or else one console shared by the threads
 * without one. ConsoleReporter then writes to standard output, standard error or the error log, or
 * waits for a line.
 */
#include "platform/Console.hpp"

#include <cstdarg>
#include <cstdio>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#else
#include <unistd.h>
#endif

#include "platform/OutputFile.hpp"
#include "platform/Version.hpp"

namespace zorv {

namespace {
// Formats into the small buffer first and repeats the work only for long texts. The first pass
// uses a copy, because vsnprintf uses up its argument list and the second pass needs it intact. A
// formatting error gives an empty string.
std::string vformat(const char* fmt, std::va_list args) {
  std::va_list copy;
  va_copy(copy, args);
  char small[512];
  int n = std::vsnprintf(small, sizeof small, fmt, copy);
  va_end(copy);
  if (n < 0) return std::string();
  // The returned length leaves out the terminator: 511 characters still fit, 512 need the larger
  // buffer of 513.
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
// Not owned: whoever sets a reporter must keep it alive until it is replaced. A new thread starts
// with none, even if its creator had one.
thread_local Reporter* current = nullptr;

bool stdinIsTerminal() {
#ifdef _WIN32
  DWORD mode = 0;
  return GetConsoleMode(GetStdHandle(STD_INPUT_HANDLE), &mode) != 0;
#else
  return isatty(0) == 1;
#endif
}

void readLineNow(bool waitsAllowed) {
  // Comes before the check, so pending text appears even when no wait follows.
  std::fflush(stdout);
  if (!waitWillRead(waitsAllowed)) return;
  int c;
  // Takes the whole line, so nothing typed before Enter is left for the next wait; end of input
  // also ends it.
  do {
    c = std::fgetc(stdin);
  } while (c != EOF && c != '\n');
}
}  // namespace

Reporter& reporter() {
  static ConsoleReporter console;
  return current ? *current : console;
}
Reporter* ownReporter() { return current; }
void setReporter(Reporter* r) { current = r; }

namespace {
void put(std::string_view text, std::FILE* stream) {
  // A view need not end in a zero, so its length is passed.
  if (!text.empty()) std::fwrite(text.data(), 1, text.size(), stream);
}
}  // namespace

void ConsoleReporter::deliver(const Report& r) {
  switch (r.kind) {
    case Report::Kind::Text:
      put(r.text, stdout);
      break;
    case Report::Kind::Wait:
      readLineNow(r.waitsAllowed);
      break;
    case Report::Kind::Note:
      put(r.text, stderr);
      break;
    case Report::Kind::Problem:
      put(r.text, stdout);
      if (r.errorLog && !r.text.empty()) r.errorLog->write(r.text);
      break;
    case Report::Kind::Fatal:
      put(banner, stdout);
      std::fputc('\n', stdout);
      showMessageBox(r.text, "Error", r.where, r.waitsAllowed);
      break;
    case Report::Kind::Trace:
      break;
  }
}

void consolePrint(std::string_view text) { reporter().deliver(Report(Report::Kind::Text, text)); }

void consolePrintf(const char* fmt, ...) {
  std::va_list args;
  va_start(args, fmt);
  std::string s = vformat(fmt, args);
  va_end(args);
  consolePrint(s);
}

void consoleNote(std::string_view text) { reporter().deliver(Report(Report::Kind::Note, text)); }

void consoleProblem(const Problem& problem, std::string_view text, OutputFile* errorLog) {
  Report r(Report::Kind::Problem, text);
  // Points to the caller's problem, so a reporter that keeps it must copy it before deliver
  // returns.
  r.problem = &problem;
  r.errorLog = errorLog;
  reporter().deliver(r);
}

void consoleReadLine() { reporter().deliver(Report(Report::Kind::Wait)); }

bool waitWillRead(bool waitsAllowed) { return waitsAllowed && stdinIsTerminal(); }

bool messageBoxWanted(unsigned long consoleProcesses) { return consoleProcesses == 1; }

void showMessageBox(std::string_view text, std::string_view title, std::string_view where, bool waitsAllowed) {
  // Flushed first so that earlier output, such as the banner, precedes the message on standard
  // error.
  std::fflush(stdout);
  std::string lines(title);
  lines += ": ";
  lines += text;
  lines += '\n';
  lines += where;
  std::fwrite(lines.data(), 1, lines.size(), stderr);
  std::fflush(stderr);
#ifdef _WIN32
  (void)waitsAllowed;
  // With more processes than fit, the call still returns their full number, so two places are
  // enough to tell one from several.
  DWORD attached[2];
  if (messageBoxWanted(GetConsoleProcessList(attached, 2))) {
    std::string t(text), caption(title);
    MessageBoxA(nullptr, t.c_str(), caption.c_str(), MB_OK);
  }
#else
  // The box of this system is a wait for Enter: say so, or the program looks frozen.
  if (waitWillRead(waitsAllowed)) {
    std::fputs("Press Enter -->", stderr);
    std::fflush(stderr);
  }
  readLineNow(waitsAllowed);
#endif
}

}  // namespace zorv
