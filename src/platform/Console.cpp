#include "platform/Console.hpp"

#include <cstdarg>
#include <cstdio>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#endif

namespace zorv {

namespace {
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

void consoleReadLine() {
  if (currentSink) {
    currentSink->readLine();
    return;
  }
  std::fflush(stdout);
  int c;
  do {
    c = std::fgetc(stdin);
  } while (c != EOF && c != '\n');
}

void showMessageBox(std::string_view text, std::string_view title) {
  std::fflush(stdout);
#ifdef _WIN32
  std::string t(text), caption(title);
  MessageBoxA(nullptr, t.c_str(), caption.c_str(), MB_OK);
#else
  std::string line(title);
  line += ": ";
  line += text;
  line += '\n';
  std::fwrite(line.data(), 1, line.size(), stderr);
  std::fflush(stderr);
  consoleReadLine();
#endif
}

}  // namespace zorv
