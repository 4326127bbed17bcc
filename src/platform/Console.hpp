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

// printf into a std::string.
std::string format(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace zorv
