#pragma once
// How the run was asked to go: set by the driver before the first converter, read-only after.
#include <string>
#include <string_view>
#include <vector>

namespace zorv {

struct RunSettings {
  // The input folder (ends in a separator, or empty: the current folder), where the art map is
  // read; the output folder (the same, or --out).
  std::string inputFolder;
  std::string outputFolder;
  // The files the run reads (the design, the art map, and the diagnostics file, which is no
  // output of the conversion either): no output is written over one of them.
  std::vector<std::string> inputs;
  bool discardOutputs = false;  // --check: the run only checks the design, no file is written
  // How many threads may run at once (the processors this process may use, unless the run says
  // otherwise); 1 does everything on the calling thread.
  unsigned workerCount = 1;

  std::string outputPath(std::string_view fileName) const { return outputFolder + std::string(fileName); }
};

}  // namespace zorv
