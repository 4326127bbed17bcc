#pragma once
// Console and message box: the only places the converter talks to the user.
#include <string>
#include <string_view>

namespace zorv {

// Formatted text to standard output.
void consolePrint(std::string_view text);
void consolePrintf(const char* format, ...) __attribute__((format(printf, 1, 2)));

// A problem found in the design, printed like consolePrint and counted: the count tells a
// script whether the run was clean (--strict).
void consoleProblem(std::string_view text);
// Problems printed since the count was last cleared, on any thread.
long reportedProblems();
void clearReportedProblems();
// For the reports that keep their own printing (the reader's, with the error log).
void countProblem();

// Waits for one line on standard input, but only when a person can answer: standard input is
// a terminal (a console on Windows) and waits are allowed. Anywhere else (a pipe, a file, a
// batch loop reading a list) it returns at once, so a run never hangs and never eats input
// meant for a later command.
void consoleReadLine();
// --no-pause: no wait anywhere in the run.
void allowConsoleWaits(bool allowed);
// Whether a wait now would read a line.
bool waitWillRead();

// The fatal message: "<title>: <text>" and the lines that say where on standard error, then
// the box. On Windows the box is shown only to a program that has its console to itself
// (started from the desktop, a design dropped on it): from a console or a script nobody may
// be there to close it. Elsewhere the box is a wait for Enter (as consoleReadLine). Returns
// when it has been acknowledged.
void showMessageBox(std::string_view text, std::string_view title, std::string_view where = {});
// The decision of the box, from the number of processes attached to the console (0 without one).
bool messageBoxWanted(unsigned long consoleProcesses);

class OutputFile;
struct Problem;

// Work done on a helper thread keeps what it would show or report, in order, for the main
// thread to show later: a sink set for the calling thread takes it instead of the console.
class ConsoleSink {
 public:
  virtual ~ConsoleSink() = default;
  virtual void print(std::string_view text) = 0;
  virtual void readLine() = 0;
  // A report that goes to the console and to the error log (which may be null).
  virtual void report(std::string_view text, OutputFile* errorLog) = 0;
  // A fatal error with its where-lines; its caller raises ConversionAbort at once.
  virtual void fatal(std::string_view message, std::string_view where) = 0;
  // A problem for the run's diagnostics (see Diagnostics.hpp), in order with the texts.
  virtual void problem(const Problem& found) = 0;
  // A problem for the count (countProblem); by default counted at once.
  virtual void counted();
};
ConsoleSink* threadConsoleSink();
// Null gives the thread the console again.
void setThreadConsoleSink(ConsoleSink* sink);

// printf into a std::string.
std::string format(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace zorv
