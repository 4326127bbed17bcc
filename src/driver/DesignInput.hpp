#pragma once
// The design as the driver opens and reads it.
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "json/ParseOptions.hpp"

namespace zorv {

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

// Opened for reading, or none with the system's reason. Some systems open a folder like a file
// and only the first read fails: such an input must not pass for an empty one. A buffer given
// here (it must outlive the file) replaces the small default one.
FilePtr openForReading(const std::string& path, std::string& reason, std::vector<char>* buffer = nullptr);

// Each lexer and each level converted while the design is read holds a few MB of its own: fewer
// of them for a smaller design keep its memory near its size, at no cost in time. The threads
// worth starting for the design at path, 1 to 64.
unsigned threadsForDesign(const std::string& path);

// How the design at path is read on that many workers: the parse's options with no more lexers
// than its size is worth.
ParseOptions readingOptions(unsigned workers, const std::string& path);

// --parse-only (hidden, for the benchmark): the design read into the tree with the lexers a
// conversion on these processors gives its reader, then released. Nothing shown, no file
// written; status 1 when the input cannot be read or its parse stops early.
int parseOnly(const std::string& path);

}  // namespace zorv
