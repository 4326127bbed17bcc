#pragma once
// Shared helpers of the tests: scratch folders, files, in-memory readers and writers.
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "json/JParser.hpp"
#include "json/JReader.hpp"
#include "json/JWriter.hpp"
#include "platform/Console.hpp"
#include "platform/Diagnostics.hpp"
#include "platform/OutputFile.hpp"
#include "platform/Version.hpp"

namespace zorv::test {

// A fresh folder under the system's temporary folder, removed with the object.
class ScratchDir {
 public:
  ScratchDir();
  ~ScratchDir();
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;
  const std::filesystem::path& path() const { return path_; }
  std::string file(std::string_view name) const { return (path_ / std::string(name)).string(); }
  // Folder text with a trailing separator, as RunContext::outputFolder holds it.
  std::string folder() const { return path_.string() + "/"; }

 private:
  std::filesystem::path path_;
};

void writeFile(const std::string& path, std::string_view bytes);
std::string readFile(const std::string& path);

// The device that reads as empty and swallows what is written.
#ifdef _WIN32
inline constexpr char kNullDevice[] = "NUL";
#else
inline constexpr char kNullDevice[] = "/dev/null";
#endif

// Runs program with args as a child process, in workDir (the current folder when empty), with
// an empty standard input. Standard output and standard error go to the two files (the same
// path takes both; an empty path discards). Returns the exit status, or -1 when the program
// did not start or did not end normally. On Windows the tests answer the program's message
// boxes themselves and write each one to the standard error file as the line the other builds
// print there, "<title>: <text>" (see windows/WinProcess.hpp).
int runProgram(const std::string& program, const std::vector<std::string>& args,
               const std::string& workDir, const std::string& stdoutPath,
               const std::string& stderrPath);

#ifndef _WIN32
// The converter (ZORV_EXE) as a child process, as a user's shell starts it: standard input from
// /dev/null, output and errors read at once, every signal at its default.
struct ChildResult {
  int status = -1;  // exit status, or 128 + signal
  std::string out;
  std::string err;
  // Its peak resident memory in KB (at least this process's, which it had until its exec).
  long peakMemoryKb = 0;
};
struct ChildOptions {
  // Limits of the child: RLIMIT_FSIZE, RLIMIT_AS and RLIMIT_STACK, in bytes.
  unsigned long long fileSizeLimit = ~0ull;
  unsigned long long memoryLimit = ~0ull;
  unsigned long long stackLimit = ~0ull;
  // The processors it may use: the first `processors` of this process's; 0: all.
  unsigned processors = 0;
  // Standard descriptors the child starts with closed, as `<&-`, `>&-` and `2>&-` leave them.
  std::vector<int> closed;
  // Standard output is a pipe whose reader has gone before the first byte (`| head -c 0`).
  bool stdoutReaderGone = false;
  // Sent this signal once `signalAfterMs` milliseconds have passed, unless it ended before.
  int signal = 0;
  int signalAfterMs = 0;
  // Killed (and the result's status -1) when it runs longer: a hang fails the test, not the suite.
  int deadlineMs = 120000;
};
ChildResult runConverterChild(const std::vector<std::string>& args, const std::filesystem::path& cwd,
                              const ChildOptions& options = {});

// Standard input of this process on a terminal (a pseudo-terminal) for the object's life, with
// the given lines typed ahead; the waits that read only from a terminal then read them.
class TerminalStdin {
 public:
  explicit TerminalStdin(std::string_view typed);
  ~TerminalStdin();
  TerminalStdin(const TerminalStdin&) = delete;
  TerminalStdin& operator=(const TerminalStdin&) = delete;
  bool ok() const { return master_ >= 0; }
  // What is still typed ahead and unread.
  std::string unread();

 private:
  int master_ = -1;
  int savedStdin_ = -1;
};
#endif

// While it lives, takes what the converter shows on this thread in place of the console, laid
// out as the console would show it: printed text and problems in console(), problems also in
// the error log, notes (standard error) and a fatal error's "Error: " lines (the message box's
// text on standard error) in errors(), the fatal error's banner line in console(). A wait stays
// a real one (it reads standard input when that is a terminal), and problems go on to the
// reporter the capture was made under, as a run's reporter passes them on.
class ConsoleCapture final : public Reporter {
 public:
  ConsoleCapture() : outer_(reporter()), scope_(this) {}
  ConsoleCapture(const ConsoleCapture&) = delete;
  ConsoleCapture& operator=(const ConsoleCapture&) = delete;

  void deliver(const Report& report) override {
    switch (report.kind) {
      case Report::Kind::Text:
        console_ += report.text;
        break;
      case Report::Kind::Trace:
        traces_.emplace_back(report.text);
        break;
      case Report::Kind::Note:
        errors_ += report.text;
        break;
      case Report::Kind::Wait:
        outer_.deliver(report);
        break;
      case Report::Kind::Problem: {
        console_ += report.text;
        if (report.errorLog && !report.text.empty()) report.errorLog->write(report.text);
        Report recorded(Report::Kind::Problem);
        recorded.problem = report.problem;
        outer_.deliver(recorded);
        break;
      }
      case Report::Kind::Fatal: {
        console_ += std::string(banner) + "\n";
        errors_ += "Error: " + std::string(report.text) + "\n" + std::string(report.where);
#ifndef _WIN32
        // The box of this system is a wait for Enter, as on the console.
        if (waitWillRead(report.waitsAllowed)) errors_ += "Press Enter -->";
        Report wait(Report::Kind::Wait);
        wait.waitsAllowed = report.waitsAllowed;
        outer_.deliver(wait);
#endif
        break;
      }
    }
  }

  const std::string& console() const { return console_; }
  // How the run went about its work (Report::Kind::Trace), in order.
  const std::vector<std::string>& traces() const { return traces_; }
  const std::string& errors() const { return errors_; }
  // What was shown so far, which is then forgotten.
  std::string takeConsole() { return std::exchange(console_, std::string()); }
  std::string takeErrors() { return std::exchange(errors_, std::string()); }

 private:
  Reporter& outer_;
  ReporterScope scope_;
  std::string console_;
  std::string errors_;
  std::vector<std::string> traces_;
};

// A parsed document held in a temporary file. The reader's reports go to an error log in
// memory (see errors()).
class ParsedJson {
 public:
  explicit ParsedJson(std::string_view json, const ParseOptions& options = ParseOptions());
  ~ParsedJson();
  JParser& parser() { return *parser_; }
  // A cursor on the root object.
  JReader cursor() const { return parser_->cursor(); }
  std::string errors();  // what was written to "JReaderErrors.txt" so far
  int status() const { return status_; }

 private:
  ScratchDir dir_;
  std::FILE* input_ = nullptr;
  OutputFile log_;
  std::unique_ptr<JParser> parser_;
  int status_ = 0;
};

// The line after a fatal message that names a file and the system's reason; path absolute.
inline std::string fileWhereLine(const std::string& path, std::string_view reason = "No such file or directory") {
  return "file '" + path + "': " + std::string(reason) + "\n";
}

// True when standard error holds nothing but the summary every run ends with.
inline bool onlySummary(std::string_view err) {
  for (size_t start = 0; start < err.size();) {
    if (err.compare(start, 13, "ConvertZORV: ") != 0) return false;
    size_t end = err.find('\n', start);
    if (end == std::string_view::npos) return false;
    start = end + 1;
  }
  return !err.empty();
}

// Standard error without the summary at its end, for tests of what comes before it.
inline std::string withoutSummary(const std::string& err) {
  for (size_t start = 0; start < err.size();) {
    if (onlySummary(std::string_view(err).substr(start))) return err.substr(0, start);
    const size_t end = err.find('\n', start);
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return err;
}

// A reader's report as the console shows it.
inline std::string consoleReport(std::string_view message, int line) {
  return std::string(message) + "\n   Error occurred at line number " + std::to_string(line) + "\n\n";
}
// The report of a missing key as the console shows it.
inline std::string missingReport(std::string_view key, int line) {
  return consoleReport("Cannot find data named " + std::string(key), line);
}

// The text as a Text-mode file holds it: every "\n" becomes "\r\n". Lets a test state a report
// once and check it against both the console and the error log.
inline std::string crlf(std::string_view text) {
  std::string out;
  for (char c : text) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

// A cursor on the root's list as the driver hands it to a database converter; when the list is
// missing the cursor stays on the root, where the converter's walk finds nothing. The absence
// itself is not reported: the tests check only the converter's own reports.
inline JReader rootListCursor(ParsedJson& doc, const char* list) {
  JReader cursor = doc.cursor();
  cursor.optional = true;
  if (!cursor.enterList(list)) cursor.rewind();
  cursor.optional = false;
  return cursor;
}

// Runs body with a JWriter on a scratch file and returns the bytes written.
template <typename Body>
std::string writeJson(Body body) {
  ScratchDir dir;
  std::string path = dir.file("out.txt");
  {
    OutputFile out;
    out.open(path, "out.txt", OutputFile::Mode::Raw);
    JWriter writer(out);
    body(writer);
    out.close();
  }
  return readFile(path);
}

}  // namespace zorv::test
