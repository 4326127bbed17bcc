#pragma once
// The command line: options (every argument that begins with "--") and the design argument.
#include <string>
#include <string_view>
#include <vector>

namespace zorv {

struct CommandLine {
  bool help = false;
  bool version = false;
  bool noPause = false;
  bool strict = false;
  bool check = false;  // convert with every report, write no output file
  std::string outDir;  // empty: the design's folder
  std::string diagnosticsPath;  // every problem of the run into this file; empty: none
  std::string reportPath;  // the run's page (counts, problems, maps) into this file; empty: none
  bool watch = false;  // convert again on every change of the inputs, until interrupted
  bool parseOnly = false;  // hidden, for the benchmark: read the design into the tree and stop
  // The arguments that are not options; a run takes exactly one.
  std::vector<std::string> designs;
  // An unknown option or one without its value: the fatal message, empty when none.
  std::string error;
};

CommandLine parseCommandLine(const std::vector<std::string>& args);

// --help: usage, every option, the exit statuses.
std::string usageText();

// Exit statuses.
inline constexpr int kExitDone = 0;
inline constexpr int kExitFatal = 1;
inline constexpr int kExitProblems = 2;  // --strict, --check: completed, but problems were reported

}  // namespace zorv
