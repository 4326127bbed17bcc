#pragma once
// The converter's texts and waits, through the reporter of the calling thread (Reporter.hpp); the
// console is the reporter of a thread that has none.
#include <string>
#include <string_view>

#include "platform/Reporter.hpp"

namespace zorv {

// Formatted text to standard output.
void consolePrint(std::string_view text);
void consolePrintf(const char* format, ...) __attribute__((format(printf, 1, 2)));
// A line on standard error beyond the run's specified output (a note on the output folder).
void consoleNote(std::string_view text);

// A problem found in the design: printed, also written to the error log when one is given, counted
// (the count tells a script whether the run was clean, --strict) and recorded for the diagnostics.
void consoleProblem(const Problem& problem, std::string_view text, OutputFile* errorLog = nullptr);

// Waits for one line on standard input, but only when a person can answer: standard input is
// a terminal (a console on Windows) and waits are allowed. Anywhere else (a pipe, a file, a
// batch loop reading a list) it returns at once, so a run never hangs and never eats input
// meant for a later command.
void consoleReadLine();

// The console as a reporter: texts to standard output and standard error, a problem's text to
// the error log too, the fatal message as the banner and the message box. It records nothing.
class ConsoleReporter final : public Reporter {
 public:
  void deliver(const Report& report) override;
};

// The fatal message: "<title>: <text>" and the lines that say where on standard error, then
// the box. On Windows the box is shown only to a program that has its console to itself
// (started from the desktop, a design dropped on it): from a console or a script nobody may
// be there to close it. Elsewhere the box is a wait for Enter (when waits are allowed). Returns
// when it has been acknowledged.
void showMessageBox(std::string_view text, std::string_view title, std::string_view where = {},
                    bool waitsAllowed = true);
// The decision of the box, from the number of processes attached to the console (0 without one).
bool messageBoxWanted(unsigned long consoleProcesses);
// Whether a wait now would read a line.
bool waitWillRead(bool waitsAllowed);

// printf into a std::string.
std::string format(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace zorv
