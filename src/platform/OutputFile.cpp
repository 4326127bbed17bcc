#include "platform/OutputFile.hpp"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <utility>

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/stat.h>
#endif

#include "platform/Console.hpp"
#include "platform/Fatal.hpp"

namespace zorv {

namespace {
std::vector<std::string> runInputs;

bool isRunInput(const std::string& path) {
  for (const std::string& input : runInputs) {
    std::error_code ec;
    if (std::filesystem::equivalent(std::filesystem::u8path(path), std::filesystem::u8path(input), ec)) return true;
  }
  return false;
}
}  // namespace

void setRunInputs(std::vector<std::string> paths) { runInputs = std::move(paths); }

// An abandoned file keeps what was written to it, as far as it got.
OutputFile::~OutputFile() { abandon(); }

void OutputFile::abandon() {
  if (!file_) return;
  if (used_) std::fwrite(buffer_, 1, used_, file_);
  used_ = 0;
  std::fclose(file_);
  file_ = nullptr;
}

bool OutputFile::open(const std::string& path, std::string_view displayName, Mode mode) {
  if (file_) std::fclose(file_);
  file_ = nullptr;
  discarded_ = false;
  mode_ = mode;
  name_ = std::string(displayName);
  used_ = 0;
  openFailure_.clear();
  path_ = path;
  if (isRunInput(path)) {
    openFailure_ = "it is an input of this run";
  } else {
    errno = 0;
    file_ = std::fopen(path.c_str(), "wb");
    if (!file_) openFailure_ = systemReason(errno, "cannot be created");
    // The blocks go to the system as they are: a buffer of the stream's own would cut them.
    if (file_) std::setvbuf(file_, nullptr, _IONBF, 0);
  }
  // Every caller ends the run when an output cannot be opened: the message says where.
  if (!file_) noteFatalWhere(fileWhere(path, openFailure_));
  return file_ != nullptr;
}

void OutputFile::openDiscarded(std::string_view displayName, Mode mode) {
  if (file_) std::fclose(file_);
  file_ = nullptr;
  discarded_ = true;
  mode_ = mode;
  name_ = std::string(displayName);
  used_ = 0;
}

void OutputFile::writeOut(const char* bytes, size_t n) {
  errno = 0;
  bool ok = n == 0 || std::fwrite(bytes, 1, n, file_) == n;
  if (ok) ok = std::fflush(file_) == 0;
  if (!ok) {
    const int error = errno;
    std::fclose(file_);
    file_ = nullptr;
    writeFailed(error);
  }
}

void OutputFile::writeSpans(std::string_view bytes) {
  if (mode_ == Mode::Raw) {
    append(bytes);
    return;
  }
  // Whole spans between line feeds: only a line feed needs a byte of its own.
  while (!bytes.empty()) {
    const void* lineFeed = std::memchr(bytes.data(), '\n', bytes.size());
    if (!lineFeed) {
      append(bytes);
      return;
    }
    const size_t span = static_cast<size_t>(static_cast<const char*>(lineFeed) - bytes.data());
    append(bytes.substr(0, span));
    put('\r');
    put('\n');
    bytes.remove_prefix(span + 1);
  }
}

void OutputFile::append(std::string_view bytes) {
  while (!bytes.empty()) {
    if (used_ >= kBlock) drain();
    size_t n = std::min(bytes.size(), kCapacity - used_);
    std::memcpy(buffer_ + used_, bytes.data(), n);
    used_ += n;
    bytes.remove_prefix(n);
  }
  if (used_ >= kBlock) drain();
}

void OutputFile::drain() {
  if (!file_) {
    used_ = 0;  // nowhere to go; the buffer must not overflow
    return;
  }
  writeOut(buffer_, kBlock);
  used_ -= kBlock;
  std::memmove(buffer_, buffer_ + kBlock, used_);
}

void OutputFile::flush() {
  if (!file_) {
    used_ = 0;  // nowhere to go; the buffer must not overflow
    return;
  }
  const size_t n = used_;
  used_ = 0;
  writeOut(buffer_, n);
}

void OutputFile::close() {
  discarded_ = false;
  if (!file_) return;
  flush();
  std::FILE* f = file_;
  file_ = nullptr;
  errno = 0;
  if (std::fclose(f) != 0) writeFailed(errno);
}

void OutputFile::writeFailed(int error) {
  fatalError(format("Cannot write output file '%s'", name_.c_str()),
             fileWhere(path_, systemReason(error, "the write failed")) + "\n");
}

bool replaceFile(const std::string& from, const std::string& to) {
#ifdef _WIN32
  return MoveFileExA(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING) != 0;
#else
  struct stat st {};
  if (lstat(to.c_str(), &st) != 0) return std::rename(from.c_str(), to.c_str()) == 0;
  if (!S_ISLNK(st.st_mode)) {
    // A rename over a file makes some file systems (ext4) write out the renamed file's data at
    // once: a millisecond or more for each level, on the main thread.
    if (S_ISREG(st.st_mode)) std::remove(to.c_str());
    return std::rename(from.c_str(), to.c_str()) == 0;
  }
  std::FILE* in = std::fopen(from.c_str(), "rb");
  if (!in) return false;
  std::FILE* out = std::fopen(to.c_str(), "wb");
  bool ok = out != nullptr;
  // Small: under a memory limit the stack may not grow.
  char buffer[4096];
  while (ok) {
    const size_t n = std::fread(buffer, 1, sizeof buffer, in);
    if (n == 0) break;
    ok = std::fwrite(buffer, 1, n, out) == n;
  }
  ok = ok && !std::ferror(in);
  std::fclose(in);
  if (out && std::fclose(out) != 0) ok = false;
  return ok && std::remove(from.c_str()) == 0;
#endif
}

}  // namespace zorv
