#include "platform/OutputFile.hpp"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <mutex>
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
bool isOneOf(const std::string& path, const std::vector<std::string>& inputs) {
  for (const std::string& input : inputs) {
    std::error_code ec;
    if (std::filesystem::equivalent(std::filesystem::u8path(path), std::filesystem::u8path(input), ec)) return true;
  }
  return false;
}

// The temporary files of the process not yet in their place. A file is made, placed or removed
// under the lock, so that a stopped run, which takes the lock for good, removes every one.
struct Temporaries {
  std::mutex mutex;
  std::vector<std::string> paths;
};
Temporaries& temporaries() {
  static Temporaries* const all = new Temporaries;  // never destroyed: threads may outlive main
  return *all;
}

void forget(std::vector<std::string>& paths, const std::string& path) {
  auto it = std::find(paths.begin(), paths.end(), path);
  if (it != paths.end()) paths.erase(it);
}

enum class Target { Missing, Regular, Folder, Other };
Target targetOf(const std::string& path) {
  std::error_code ec;
  const std::filesystem::file_status st = std::filesystem::status(std::filesystem::u8path(path), ec);
  if (!std::filesystem::exists(st)) return Target::Missing;
  if (std::filesystem::is_regular_file(st)) return Target::Regular;
  return std::filesystem::is_directory(st) ? Target::Folder : Target::Other;
}

// A file made as the new version of `like` takes its permissions (POSIX).
void takePermissions([[maybe_unused]] std::FILE* file, [[maybe_unused]] const std::string& like) {
#ifndef _WIN32
  struct stat st {};
  if (stat(like.c_str(), &st) == 0) (void)fchmod(fileno(file), st.st_mode & 07777);
#endif
}
}  // namespace

void removeTemporaryFilesForExit() {
  Temporaries& t = temporaries();
  t.mutex.lock();  // never given back: the process ends
  for (const std::string& path : t.paths) std::remove(path.c_str());
  t.paths.clear();
}

bool outputMayBeWritten(const std::string& path, const std::vector<std::string>& inputs, std::string& reason) {
  if (isOneOf(path, inputs)) {
    reason = "it is an input of this run";
    return false;
  }
  switch (targetOf(path)) {
    case Target::Missing:
    case Target::Other:
      return true;
    case Target::Folder:
      reason = systemReason(EISDIR, "cannot be created");
      return false;
    case Target::Regular:
      break;
  }
  // Opened for appending: the checks of a truncating open, without its effect.
  errno = 0;
  std::FILE* file = std::fopen(path.c_str(), "ab");
  if (!file) {
    reason = systemReason(errno, "cannot be created");
    return false;
  }
  std::fclose(file);
  return true;
}

// An abandoned file keeps what was written to it, as far as it got.
OutputFile::~OutputFile() {
  abandon();
  if (placing_ == Placing::Later) discard();
}

void OutputFile::closeStream() {
  std::fclose(file_);
  file_ = nullptr;
}

void OutputFile::abandon() {
  if (!file_) return;
  if (used_) std::fwrite(buffer_.get(), 1, used_, file_);
  used_ = 0;
  closeStream();
  if (placing_ == Placing::AtClose) (void)place();
}

bool OutputFile::open(const std::string& path, std::string_view displayName, Mode mode, const Options& options) {
  const Placing placing = options.placing;
  if (file_) abandon();
  if (placing_ == Placing::Later) discard();
  discarded_ = false;
  mode_ = mode;
  placing_ = placing;
  name_ = std::string(displayName);
  used_ = 0;
  openFailure_.clear();
  path_ = path;
  temporary_.clear();
  if (!buffer_) buffer_.reset(new char[kCapacity]);
  // A level's file is checked where the level begins in the run's order (outputMayBeWritten);
  // here it only needs its temporary file.
  const Target target = placing == Placing::Later ? Target::Missing : targetOf(path);
  static const std::vector<std::string> kNone;
  if (placing == Placing::AtClose && !outputMayBeWritten(path, options.inputs ? *options.inputs : kNone, openFailure_)) {
    noteFatalWhere(fileWhere(path, openFailure_));
    return false;
  }
  if (target == Target::Missing || target == Target::Regular) {
    Temporaries& t = temporaries();
    const std::string temporary = path + "." + std::to_string(options.index) + ".part";
    temporary_ = temporary;
    std::lock_guard<std::mutex> lock(t.mutex);
    // Listed before it exists: no failure after its creation may leave it behind.
    t.paths.push_back(temporary);
    errno = 0;
    file_ = std::fopen(temporary.c_str(), "wb");
    if (file_) {
      if (target == Target::Regular) takePermissions(file_, path);
    } else {
      if (placing == Placing::Later) openFailure_ = systemReason(errno, "cannot be created");
      t.paths.pop_back();
      temporary_.clear();
    }
  }
  if (!file_ && placing == Placing::AtClose) {
    errno = 0;
    file_ = std::fopen(path.c_str(), "wb");
    if (!file_) openFailure_ = systemReason(errno, "cannot be created");
  }
  // The blocks go to the system as they are: a buffer of the stream's own would cut them.
  if (file_) std::setvbuf(file_, nullptr, _IONBF, 0);
  // Every caller ends the run when an output cannot be opened: the message says where.
  if (!file_) noteFatalWhere(fileWhere(path, openFailure_));
  return file_ != nullptr;
}

bool OutputFile::place() {
  if (temporary_.empty()) return true;
  Temporaries& t = temporaries();
  std::lock_guard<std::mutex> lock(t.mutex);
  if (!replaceFile(temporary_, path_)) return false;
  forget(t.paths, temporary_);
  temporary_.clear();
  return true;
}

void OutputFile::discard() {
  if (file_) {
    used_ = 0;
    closeStream();  // Windows removes no open file
  }
  if (temporary_.empty()) return;
  Temporaries& t = temporaries();
  std::lock_guard<std::mutex> lock(t.mutex);
  std::remove(temporary_.c_str());
  forget(t.paths, temporary_);
  temporary_.clear();
}

void OutputFile::openDiscarded(std::string_view displayName, Mode mode) {
  if (file_) abandon();
  if (placing_ == Placing::Later) discard();
  discarded_ = true;
  mode_ = mode;
  placing_ = Placing::AtClose;
  name_ = std::string(displayName);
  used_ = 0;
  if (!buffer_) buffer_.reset(new char[kCapacity]);
}

void OutputFile::writeOut(const char* bytes, size_t n) {
  errno = 0;
  bool ok = n == 0 || std::fwrite(bytes, 1, n, file_) == n;
  if (ok) ok = std::fflush(file_) == 0;
  if (!ok) {
    const int error = errno;
    closeStream();
    if (placing_ == Placing::AtClose) (void)place();  // as far as it got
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
    std::memcpy(buffer_.get() + used_, bytes.data(), n);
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
  writeOut(buffer_.get(), kBlock);
  used_ -= kBlock;
  std::memmove(buffer_.get(), buffer_.get() + kBlock, used_);
}

void OutputFile::flush() {
  if (!file_) {
    used_ = 0;  // nowhere to go; the buffer must not overflow
    return;
  }
  const size_t n = used_;
  used_ = 0;
  writeOut(buffer_.get(), n);
}

void OutputFile::close() {
  discarded_ = false;
  if (!file_) return;
  flush();
  std::FILE* f = file_;
  file_ = nullptr;
  errno = 0;
  const bool closed = std::fclose(f) == 0;
  const int error = errno;
  if (placing_ == Placing::Later) {
    if (!closed) writeFailed(error);
    return;
  }
  // A file that could not be closed is placed as it stands, as a failed write is.
  const bool placed = place();
  if (!closed) writeFailed(error);
  if (!placed) {
    const int renameError = errno;
    fatalError(format("Cannot write output file '%s'", name_.c_str()),
               fileWhere(path_, systemReason(renameError, "cannot be replaced")) + "\n");
  }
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
