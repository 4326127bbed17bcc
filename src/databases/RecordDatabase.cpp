/*
 * Creates a record database file, writes its head and formats its "key = value" lines. A database
 * with a sharedBy name lends its stream to ctx.databaseStream for the object's lifetime. The free
 * writeField and writeIntField write through that pointer without testing it, so they may be
 * called only while such an object lives. A second shared database is refused until the destructor
 * of the first has cleared the pointer.
 */
#include "databases/RecordDatabase.hpp"

#include <charconv>
#include <string>

#include "platform/Console.hpp"
#include "platform/Fatal.hpp"
#include "platform/Version.hpp"
#include "run/Outputs.hpp"
#include "run/RunContext.hpp"

namespace zorv {

namespace {

void writeFieldLine(OutputFile& out, std::string_view key, std::string_view value) {
  out.write(key);
  out.write(" = ");
  out.write(value);
  out.write('\n');
}

}  // namespace

RecordDatabaseFile::RecordDatabaseFile(RunContext& ctx, const DatabaseHead& head)
    : ctx_(ctx), shared_(!head.sharedBy.empty()) {
  // No run leaves the stream taken: every database gives it back.
  if (shared_ && ctx.databaseStream) {
    fatalError(format("Internal error in %s.  f not null", std::string(head.sharedBy).c_str()));
  }
  createOutput(ctx, out_, head.fileName, OutputFile::Mode::Text, head.failureNote);
  if (shared_) ctx.databaseStream = &out_;
  out_.write(head.openingLines);
  out_.write("// ZORV Export Version " + ctx.design.buildDate + ":" + ctx.design.buildTime + "\n");
  out_.write("// " + std::string(head.program) + " version " + std::string(converterVersion) + "\n");
}

RecordDatabaseFile::~RecordDatabaseFile() {
  if (shared_) ctx_.databaseStream = nullptr;
}

void RecordDatabaseFile::writeField(std::string_view key, std::string_view value) {
  writeFieldLine(out_, key, value);
}

void writeField(RunContext& ctx, std::string_view key, std::string_view value) {
  writeFieldLine(*ctx.databaseStream, key, value);
}

void writeIntField(RunContext& ctx, std::string_view key, int32_t value) {
  // The longest value, -2147483648, takes 11 characters, so 16 are enough. to_chars adds no
  // terminator, so the length comes from the end pointer.
  char number[16];
  const char* end = std::to_chars(number, number + sizeof number, value).ptr;
  writeField(ctx, key, std::string_view(number, static_cast<size_t>(end - number)));
}

}  // namespace zorv
