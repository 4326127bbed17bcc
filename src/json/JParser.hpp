#pragma once
// The parser: owns the reading of the input and the tree it builds, and hands out cursors
// (JReader) on it. One per run: the design is parsed once, read by cursors, released once.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "json/JNode.hpp"
#include "json/JReader.hpp"
#include "json/ParseOptions.hpp"
#include "json/ParseStatus.hpp"
#include "json/TreeMemory.hpp"

namespace zorv {

class OutputFile;
class UseMarks;

class JParser {
 public:
  // errorLog may be null (reports then go to the console only).
  JParser(std::FILE* input, OutputFile* errorLog);
  JParser(const JParser&) = delete;
  JParser& operator=(const JParser&) = delete;
  ~JParser();

  // Parses the whole input into the tree; its status (0: to the root's closing brace).
  int parse(const ParseOptions& options = ParseOptions());
  // Frees the tree with its progress dots (done at most once).
  void release();
  // From here on (after parse(); for cursors made later), every lookup marks what it finds and
  // where it missed, for the warnings about members no conversion used.
  void markUses();

  // A cursor at the root. One made before the parse stands on no node until rewound, but may
  // be entered at nodes that a ParseWatcher is told of.
  JReader cursor() const;

  int status() const { return status_; }
  const std::string& errorText() const { return errorText_; }
  int32_t lineCounter() const { return line_; }
  const JDocument& doc() const { return *doc_; }
  UseMarks* useMarks() const { return marks_.get(); }

 private:
  struct Stages;
  void reportStop();

  std::unique_ptr<JDocument> doc_;
  std::FILE* const input_;
  OutputFile* const errorLog_;
  std::unique_ptr<UseMarks> marks_;
  int status_ = 0;
  std::string errorText_;
  int32_t line_ = 1;
  bool released_ = false;
  bool complete_ = false;  // parsed to the root's closing brace
};

// For tests: called once a regular input file is opened, before anything of it is read (so
// that a test may change the file meanwhile). No run sets it.
void setInputOpenedForTests(void (*call)(void* context), void* context);

}  // namespace zorv
