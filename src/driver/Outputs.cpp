/*
 * Opens outputs by name in the output folder, tests whether one could be written, and starts the
 * JSON ones with their version members. A failure ends in fatalError, while discardOutputs
 * bypasses the folder altogether.
 */
#include "driver/Outputs.hpp"

#include <string>

#include "driver/RunContext.hpp"
#include "json/JWriter.hpp"
#include "platform/Console.hpp"
#include "platform/Fatal.hpp"
#include "platform/Version.hpp"

namespace zorv {

void createOutput(const RunContext& ctx, OutputFile& file, std::string_view fileName, OutputFile::Mode mode,
                  std::string_view note) {
  if (ctx.discardOutputs) {
    file.openDiscarded(fileName, mode);
    return;
  }
  if (file.open(ctx.outputPath(fileName), fileName, mode)) return;
  if (!note.empty()) consolePrint(note);
  fatalError(format("Cannot open output file '%s'", std::string(fileName).c_str()));
}

void checkOutput(const RunContext& ctx, std::string_view fileName) {
  if (ctx.discardOutputs) return;
  const std::string path = ctx.outputPath(fileName);
  std::string reason;
  if (outputMayBeWritten(path, reason)) return;
  // Comes first because fatalError does not return: it throws.
  noteFatalWhere(fileWhere(path, reason));
  fatalError(format("Cannot open output file '%s'", std::string(fileName).c_str()));
}

// Leaves the object open for the caller's members. Empty build stamps still give ":" as the export
// version.
void writeJsonHead(const RunContext& ctx, JWriter& writer) {
  writer.openObject();
  writer.writeString("ZORVExport Version", format("%s:%s", ctx.buildDate.c_str(), ctx.buildTime.c_str()));
  writer.writeString("ConverZORV Version", converterVersion);
}

}  // namespace zorv
