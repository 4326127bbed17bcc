#pragma once
// The run's page for designers: the design's counts and the run's summary, every problem with its
// design line, and a map of every level as its file holds it. One HTML file that needs nothing
// else (no network, no other file); all design text is data that the page's script shows as text.
#include <string>

namespace zorv {

class Diagnostics;
class JReader;
struct RunContext;

struct ReportSources {
  std::string designPath;
  std::string artMapPath;
  std::string summary;  // the run's summary, as standard error shows it
  const Diagnostics* diagnostics = nullptr;  // the run's problems
};

// After a conversion that ended without a fatal error, with the design's tree still there (root:
// a cursor anywhere in it). The page is written under a temporary name and put in place whole;
// a failure is fatal ("Cannot open output file" / "Cannot write output file").
void writeReport(const std::string& path, const RunContext& ctx, const JReader& root, const ReportSources& sources);

}  // namespace zorv
