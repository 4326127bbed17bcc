/*
 * Opens the run's outputs in the settings' output folder and turns a failed opening into one fatal
 * message. With discardOutputs set, files go through openDiscarded and checkOutput returns at
 * once. createLevelOutput passes no list of inputs, so for level files the comparison with the
 * run's input files rests on checkOutput.
 */
#include "run/Outputs.hpp"

#include <string>

#include "json/JWriter.hpp"
#include "platform/Console.hpp"
#include "platform/Fatal.hpp"
#include "platform/Version.hpp"
#include "run/RunContext.hpp"

namespace zorv {

void createOutput(const RunContext& ctx, OutputFile& file, std::string_view fileName, OutputFile::Mode mode,
                  std::string_view note) {
  if (ctx.settings.discardOutputs) {
    file.openDiscarded(fileName, mode);
    return;
  }
  OutputFile::Options options;
  options.inputs = &ctx.settings.inputs;
  if (file.open(ctx.settings.outputPath(fileName), fileName, mode, options)) return;
  if (!note.empty()) consolePrint(note);
  fatalError(format("Cannot open output file '%s'", std::string(fileName).c_str()));
}

void createLevelOutput(const RunContext& ctx, OutputFile& file, std::string_view fileName, unsigned index) {
  if (ctx.settings.discardOutputs) {
    file.openDiscarded(fileName, OutputFile::Mode::Raw);
    return;
  }
  const OutputFile::Options later{index, OutputFile::Placing::Later, nullptr};
  if (file.open(ctx.settings.outputPath(fileName), fileName, OutputFile::Mode::Raw, later)) return;
  fatalError(format("Cannot open output file '%s'", std::string(fileName).c_str()));
}

void checkOutput(const RunContext& ctx, std::string_view fileName) {
  if (ctx.settings.discardOutputs) return;
  const std::string path = ctx.settings.outputPath(fileName);
  std::string reason;
  if (outputMayBeWritten(path, ctx.settings.inputs, reason)) return;
  // Noted before fatalError, which ends the run: the message carries the file name alone, so the
  // full path and the reason have to be left beforehand.
  noteFatalWhere(fileWhere(path, reason));
  fatalError(format("Cannot open output file '%s'", std::string(fileName).c_str()));
}

// The object stays open for the caller to fill and close. Date "D" and time "T" give "D:T".
void writeJsonHead(const RunContext& ctx, JWriter& writer) {
  writer.openObject();
  writer.writeString("ZORVExport Version", format("%s:%s", ctx.design.buildDate.c_str(), ctx.design.buildTime.c_str()));
  writer.writeString("ConverZORV Version", converterVersion);
}

}  // namespace zorv
