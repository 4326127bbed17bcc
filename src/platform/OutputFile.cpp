#include "platform/OutputFile.hpp"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <utility>

#include "platform/Console.hpp"
#include "platform/Fatal.hpp"

namespace zorv {

namespace {
std::vector<std::string> runInputs;

bool isRunInput(const std::string& path) {
  for (const std::string& input : runInputs) {
    std::error_code ec;
    if (std::filesystem::equivalent(path, input, ec)) return true;
  }
  return false;
}
}  // namespace

void setRunInputs(std::vector<std::string> paths) { runInputs = std::move(paths); }

// An abandoned file keeps what was written to it, as far as it got.
OutputFile::~OutputFile() {
  if (!file_) return;
  if (used_) std::fwrite(buffer_, 1, used_, file_);
  std::fclose(file_);
}

bool OutputFile::open(const std::string& path, std::string_view displayName, Mode mode) {
  if (file_) std::fclose(file_);
  file_ = nullptr;
  sink_ = nullptr;
  mode_ = mode;
  name_ = std::string(displayName);
  used_ = 0;
  openFailure_.clear();
  if (isRunInput(path)) {
    openFailure_ = "it is an input of this run";
    return false;
  }
  errno = 0;
  file_ = std::fopen(path.c_str(), "wb");
  if (!file_) openFailure_ = errno ? std::strerror(errno) : "cannot be created";
  return file_ != nullptr;
}

void OutputFile::openToSink(std::string_view displayName, FlushSink* sink) {
  if (file_) std::fclose(file_);
  file_ = nullptr;
  sink_ = sink;
  mode_ = Mode::Raw;
  name_ = std::string(displayName);
  used_ = 0;
}

void OutputFile::writeFlushed(std::string_view bytes) {
  if (used_) flush();
  if (file_) writeOut(bytes.data(), bytes.size());
}

void OutputFile::writeOut(const char* bytes, size_t n) {
  bool ok = n == 0 || std::fwrite(bytes, 1, n, file_) == n;
  if (ok) ok = std::fflush(file_) == 0;
  if (!ok) {
    std::fclose(file_);
    file_ = nullptr;
    fatalError(format("Cannot write output file '%s'", name_.c_str()));
  }
}

void OutputFile::write(std::string_view bytes) {
  if (mode_ == Mode::Text) {
    for (char c : bytes) write(c);
    return;
  }
  while (!bytes.empty()) {
    if (used_ == sizeof buffer_) flush();
    size_t n = std::min(bytes.size(), sizeof buffer_ - used_);
    std::memcpy(buffer_ + used_, bytes.data(), n);
    used_ += n;
    bytes.remove_prefix(n);
  }
}

void OutputFile::flush() {
  if (sink_) {
    sink_->flushed(std::string_view(buffer_, used_));
    used_ = 0;
    return;
  }
  if (!file_) {
    used_ = 0;  // nowhere to go; the buffer must not overflow
    return;
  }
  const size_t n = used_;
  used_ = 0;
  writeOut(buffer_, n);
}

void OutputFile::close() {
  if (sink_) {
    flush();
    sink_ = nullptr;
    return;
  }
  if (!file_) return;
  flush();
  std::FILE* f = file_;
  file_ = nullptr;
  if (std::fclose(f) != 0) fatalError(format("Cannot write output file '%s'", name_.c_str()));
}

}  // namespace zorv
