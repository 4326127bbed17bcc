#pragma once
// The line-oriented record database format shared by items, spells, monsters and classes.
#include <cstdint>
#include <string_view>

#include "platform/OutputFile.hpp"

namespace zorv {

struct RunContext;

// How one database file begins, and who writes it.
struct DatabaseHead {
  std::string_view fileName;
  std::string_view openingLines;  // the comment lines before the export's build stamp
  std::string_view program;       // the converter's name as the version line spells it
  // The module that writes its records through the shared database output stream
  // (ctx.databaseStream); empty for a database with a file of its own.
  std::string_view sharedBy;
  std::string_view failureNote;  // shown before the fatal error when the file cannot be created
};

// A record database file, created in the input folder with its head written. A shared one is the
// shared database output stream from its creation until it is dropped, also when the run aborts.
class RecordDatabaseFile {
 public:
  RecordDatabaseFile(RunContext& ctx, const DatabaseHead& head);
  ~RecordDatabaseFile();
  RecordDatabaseFile(const RecordDatabaseFile&) = delete;
  RecordDatabaseFile& operator=(const RecordDatabaseFile&) = delete;

  void write(std::string_view text) { out_.write(text); }
  void writeField(std::string_view key, std::string_view value);
  void close() { out_.close(); }
  // A run that only checks the design: nothing is written, so no record text need be composed.
  bool discarded() const { return out_.isDiscarded(); }

 private:
  RunContext& ctx_;
  bool shared_;
  OutputFile out_;
};

// "%s = %s\n" to the shared database output stream.
void writeField(RunContext& ctx, std::string_view key, std::string_view value);
void writeIntField(RunContext& ctx, std::string_view key, int32_t value);

}  // namespace zorv
