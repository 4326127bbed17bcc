/*
 * Parses the command line by table: a row holds an option's name, its value's name, its help text
 * and the function that stores it in CommandLine. parseCommandLine finds the row, fetches the
 * value and calls that function, and usageText builds its option list from the visible rows, so a
 * new row is both parsed and listed. A bad option does not stop the parsing: the first problem is
 * kept in the error text and the remaining arguments are still processed.
 */
#include "driver/CommandLine.hpp"

#include "platform/Console.hpp"

namespace zorv {

namespace {

// One row an option: a new option is a new row. Options with a value take it from the next
// argument or after "=".
struct OptionRow {
  std::string_view name;
  std::string_view value;  // the value's name in the usage, empty for a flag
  std::string_view help;
  // A plain function pointer, so the lambdas in the rows cannot capture anything. A flag's
  // function is called with an empty string.
  void (*apply)(CommandLine&, const std::string&);
};

// A help text that goes on to a second line brings its own indent, matching the column to which
// usageText pads.
constexpr OptionRow kOptions[] = {
    {"--help", "", "print this text and exit", [](CommandLine& o, const std::string&) { o.help = true; }},
    {"--version", "", "print the version and exit", [](CommandLine& o, const std::string&) { o.version = true; }},
    {"--no-pause", "", "never wait for Enter (a wait happens only when standard input is a terminal)",
     [](CommandLine& o, const std::string&) { o.noPause = true; }},
    {"--strict", "", "exit with status 2 when the run completed but reported a problem",
     [](CommandLine& o, const std::string&) { o.strict = true; }},
    {"--out", "DIR", "write every output into DIR, an existing folder, instead of the design's folder",
     [](CommandLine& o, const std::string& dir) { o.outDir = dir; }},
    {"--check", "", "convert with every report but write no output file (exit status as --strict)",
     [](CommandLine& o, const std::string&) { o.check = true; }},
    {"--diagnostics", "FILE", "every problem into FILE as <design>:<line>: <severity>: <message> lines,\n"
     "                      and the design's members that no conversion used",
     [](CommandLine& o, const std::string& file) { o.diagnosticsPath = file; }},
    {"--report", "FILE", "after the conversion, a page into FILE (HTML, opens offline) with the design's\n"
     "                      counts, every problem and a map of every level",
     [](CommandLine& o, const std::string& file) { o.reportPath = file; }},
    {"--watch", "", "after the run, convert again whenever the design or the art map changes,\n"
     "                      until interrupted (never waits for Enter)",
     [](CommandLine& o, const std::string&) { o.watch = true; }},
};

// Options for measuring the converter, not for its users: parsed as the others, never listed.
constexpr OptionRow kHiddenOptions[] = {
    {"--parse-only", "", "", [](CommandLine& o, const std::string&) { o.parseOnly = true; }},
};

// Names must match in full, including the dashes; abbreviations are not found. The result points
// into a constant table and stays valid for the whole run.
const OptionRow* findOption(std::string_view name) {
  for (const OptionRow& row : kOptions) {
    if (row.name == name) return &row;
  }
  for (const OptionRow& row : kHiddenOptions) {
    if (row.name == name) return &row;
  }
  return nullptr;
}

}  // namespace

CommandLine parseCommandLine(const std::vector<std::string>& args) {
  CommandLine line;
  bool optionsEnded = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // compare clamps the length, so an empty argument or a lone "-" is handled without an
    // exception and counts as a design. So does an argument with a single dash such as "-x", apart
    // from "-h".
    if (optionsEnded || arg.compare(0, 2, "--") != 0) {
      // "-h" is what many type first; a design of that name can be given after "--".
      if (!optionsEnded && arg == "-h") {
        line.help = true;
      } else {
        line.designs.push_back(arg);
      }
      continue;
    }
    if (arg == "--") {
      // The marker itself is not stored. A second "--" after it is taken as a design.
      optionsEnded = true;
      continue;
    }
    // Only the first "=" separates, so "--out=a=b" has the value "a=b". Without one, substr gets
    // npos and takes the whole argument as the name.
    const size_t equals = arg.find('=');
    const std::string name = arg.substr(0, equals);
    const OptionRow* row = findOption(name);
    // A flag given a value, such as "--check=1", is turned down as unknown too.
    if (!row || (row->value.empty() && equals != std::string::npos)) {
      if (line.error.empty()) line.error = format("Unknown option '%s': see ConvertZORV --help", arg.c_str());
      continue;
    }
    std::string value;
    if (!row->value.empty()) {
      if (equals != std::string::npos) {
        value = arg.substr(equals + 1);
      } else if (i + 1 < args.size()) {
        // The next argument is taken whatever it looks like: "--out --check" sets the folder to
        // "--check". Advancing i keeps it from being parsed again as an option.
        value = args[++i];
      } else {
        if (line.error.empty()) {
          line.error = format("Option '%s' needs a value %s: see ConvertZORV --help", name.c_str(),
                                 std::string(row->value).c_str());
        }
        continue;
      }
    }
    // Options are applied in the order given, so when one with a value is repeated, the last value
    // counts.
    row->apply(line, value);
  }
  return line;
}

std::string usageText() {
  std::string text =
      "Usage: ConvertZORV [options] DESIGN.json\n"
      "\n"
      "Converts one exported ZORV design into the target engine's data files: monsters.txt,\n"
      "spells.txt, items.txt, one Level###.txt per level, GlobalData.txt, Classes.txt and\n"
      "JReaderErrors.txt, written into the design's folder. ZORVArtMap.txt must be there too.\n"
      "\n"
      "Options:\n";
  // Only kOptions is walked, which keeps the hidden rows out of the text.
  for (const OptionRow& row : kOptions) {
    std::string head = "  " + std::string(row.name);
    if (!row.value.empty()) head += " " + std::string(row.value);
    // "  --out DIR" has 11 characters and is padded to 22, so the help texts line up. The test is
    // needed because resize would cut off a longer head.
    if (head.size() < 22) head.resize(22, ' ');
    text += head + std::string(row.help) + "\n";
  }
  // "-h" and "--" are handled directly in parseCommandLine and have no row, so they are listed by
  // hand.
  text +=
      "  -h                  the same as --help\n"
      "  --                  what follows is the design, even if it begins with \"--\"\n"
      "\n"
      "Exit status:\n"
      "  0  the run completed\n"
      "  1  a fatal error ended the run (the reason is on standard error)\n"
      "  2  with --strict or --check: the run completed but reported problems in the design\n";
  return text;
}

}  // namespace zorv
