#pragma once
// The run's output files: each is created in the input folder, and every JSON output begins with
// the same head.
#include <string_view>

#include "platform/OutputFile.hpp"

namespace zorv {

class JWriter;
struct RunContext;

// Creates (or truncates) fileName in the input folder; a run that only checks the design
// writes nothing. When it cannot, the run ends with "Cannot open output file '%s'", after `note`
// on the console when one is given.
void createOutput(const RunContext& ctx, OutputFile& file, std::string_view fileName, OutputFile::Mode mode,
                  std::string_view note = {});

// A level's file written apart from the run's order, under a temporary name told apart by
// index, that takes its place when its owner says (OutputFile::place), after checkOutput.
void createLevelOutput(const RunContext& ctx, OutputFile& file, std::string_view fileName, unsigned index);

// The failure createOutput would end the run with, found without creating the file: for a file
// written apart from the run's order and put in its place later.
void checkOutput(const RunContext& ctx, std::string_view fileName);

// Opens the root object with the export's build stamp and the converter's version.
void writeJsonHead(const RunContext& ctx, JWriter& writer);

}  // namespace zorv
