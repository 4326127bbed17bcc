/*
 * Opens the design and decides how many lexers read it, for a conversion and for a bare parse. The
 * file's size only caps the lexers that the worker count would give. parseOnly chains these steps:
 * the opened file goes to the memory limit, the resulting worker count shapes the options, and
 * those drive the parse.
 */
#include "driver/DesignInput.hpp"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <filesystem>

#include "driver/CommandLine.hpp"
#include "json/JParser.hpp"
#include "platform/Fatal.hpp"
#include "platform/MemoryLimit.hpp"
#include "platform/Reporter.hpp"
#include "platform/Workers.hpp"

namespace zorv {

FilePtr openForReading(const std::string& path, std::string& reason, std::vector<char>* buffer) {
  errno = 0;
  FilePtr file(std::fopen(path.c_str(), "rb"));
  if (!file) {
    reason = systemReason(errno, "cannot be opened");
    return file;
  }
  // Must come before the first read; stdio takes a new buffer only on an untouched stream.
  if (buffer) std::setvbuf(file.get(), buffer->data(), _IOFBF, buffer->size());
  errno = 0;
  int c = std::fgetc(file.get());
  if (c != EOF) {
    // Pushed back so that the parser still gets the first byte. An empty file skips both branches
    // and is returned open.
    std::ungetc(c, file.get());
  } else if (std::ferror(file.get())) {
    reason = systemReason(errno, "cannot be read");
    file.reset();
  }
  return file;
}

unsigned threadsForDesign(const std::string& path) {
  constexpr uintmax_t kInputPerThread = uintmax_t{12} << 20;
  std::error_code ec;
  const uintmax_t size = std::filesystem::file_size(std::filesystem::u8path(path), ec);
  // 30 MiB gives 2; 5 MiB gives 0, raised to 1, as is a size that cannot be read.
  return static_cast<unsigned>(std::clamp<uintmax_t>(ec ? 0 : size / kInputPerThread, 1, 64));
}

ParseOptions readingOptions(unsigned workers, const std::string& path) {
  ParseOptions options = ParseOptions::forProcessors(workers);
  options.lexers = std::min(options.lexers, threadsForDesign(path));
  return options;
}

int parseOnly(const std::string& path) {
  struct Silent final : Reporter {
    void deliver(const Report&) override {}
  } silent;
  const ReporterScope quiet(&silent);
  std::string reason;
  // Declared before the file, so it is destroyed after the file is closed.
  std::vector<char> buffer(1 << 18);
  FilePtr input = openForReading(path, reason, &buffer);
  if (!input) return kExitFatal;
  const unsigned processors = workersWithinMemoryLimit(processorCount(), input.get());
  ParseOptions options = readingOptions(processors, path);
  // As a conversion has it: on two processors the reader lexes alone.
  if (processors <= 2) options.lexers = 0;
  JParser reader(input.get(), nullptr);
  int status = -1;  // not read to its end
  try {
    status = reader.parse(options);
  } catch (const ConversionAbort&) {
  }
  reader.release();
  return status == 0 ? kExitDone : kExitFatal;
}

}  // namespace zorv
