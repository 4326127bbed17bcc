#pragma once
// Running the converter from the Windows build of the tests: a Windows command line,
// redirected standard handles, and the message boxes it shows.
#ifdef _WIN32
#include <string>
#include <vector>

namespace zorv::test {

// Runs program with args (UTF-8) in workDir (UTF-8) (the current folder when empty): standard input is NUL,
// standard output and standard error go to the two files (one file when both paths are the
// same). The tests act as the user at the screen: USER32's MessageBoxA is redirected, in the
// program only, to a stand-in that hands the box to the tests and returns IDOK as if OK had
// been pressed, so nothing waits and nothing is shown. The boxes are appended to the error
// file, in turn, as the lines "<title>: <text>\n" that the other builds print there; a box
// with an owner window or other buttons than OK gives "MessageBoxA(owner <hex>, type <hex>)
// <title>: <text>\n" so that the comparison fails. Returns the exit status, or -1 when the
// program could not be started.
// The program runs without a console, as from a script whose output is redirected, unless
// ownConsole: then it gets a console of its own, as when started from the desktop.
int runWindowsProgram(const std::string& program, const std::string& workDir,
                      const std::vector<std::string>& args, const std::string& stdoutPath,
                      const std::string& stderrPath, bool ownConsole = false);

// text with every line feed written as carriage return + line feed, as a text-mode stream
// writes it on Windows.
std::string withCrLf(const std::string& text);

// The argument quoted so that the C runtime's command line parser gives it back unchanged.
std::string quoteArgument(const std::string& arg);

}  // namespace zorv::test
#endif
