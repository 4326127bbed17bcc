#pragma once
// Console and message box: the only places the converter talks to the user.
#include <string>
#include <string_view>

namespace zorv {

// Formatted text to standard output.
void consolePrint(std::string_view text);
void consolePrintf(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Waits for one line on standard input; end of input answers at once, so a run never hangs
// without a terminal.
void consoleReadLine();

// Modal box with one OK button. Returns when the user has acknowledged it.
void showMessageBox(std::string_view text, std::string_view title);

class OutputFile;

// Work done on a helper thread keeps what it would show or report, in order, for the main
// thread to show later: a sink set for the calling thread takes it instead of the console.
class ConsoleSink {
 public:
  virtual ~ConsoleSink() = default;
  virtual void print(std::string_view text) = 0;
  virtual void readLine() = 0;
  // A report that goes to the console and to the error log (which may be null).
  virtual void report(std::string_view text, OutputFile* errorLog) = 0;
  // A fatal error; its caller raises ConversionAbort at once.
  virtual void fatal(std::string_view message) = 0;
};
ConsoleSink* threadConsoleSink();
// Null gives the thread the console again.
void setThreadConsoleSink(ConsoleSink* sink);

// printf into a std::string.
std::string format(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace zorv
