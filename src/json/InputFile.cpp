/*
 * Reads a regular file by position, as ranges or consecutive windows, then moves the stdio stream
 * to where block reads would have left it. A successful open fixes the byte range and modification
 * time that later reads and the change check are measured against. The descriptor still belongs to
 * the stream, which must therefore stay open until close. Without positioned reads, open refuses
 * every stream.
 */
#include "json/InputFile.hpp"

#include <algorithm>

#if defined(__unix__) || defined(__APPLE__)
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#define ZORV_POSITIONED_READ 1
#endif

namespace zorv {

#ifdef ZORV_POSITIONED_READ
namespace {
long long modificationTime(const struct stat& info) {
#if defined(__APPLE__)
  return static_cast<long long>(info.st_mtimespec.tv_sec) * 1000000000 + info.st_mtimespec.tv_nsec;
#else
  return static_cast<long long>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
#endif
}
}  // namespace

InputFile::~InputFile() = default;

bool InputFile::open(std::FILE* file) {
  const int fd = fileno(file);
  struct stat info;
  if (fd < 0 || fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) return false;
  const off_t pos = ftello(file);
  // Nothing left to read counts as a refusal too, so an open file has a size above zero.
  if (pos < 0 || pos >= info.st_size) return false;
  file_ = file;
  fd_ = fd;
  start_ = static_cast<size_t>(pos);
  end_ = static_cast<size_t>(info.st_size);
  modified_ = modificationTime(info);
  at_ = next_ = start_;
  return true;
}

// pread leaves the descriptor's offset alone, so parallel calls do not disturb each other. End of
// file or an error other than EINTR sets short_, which stays set and makes changed() return true.
bool InputFile::read(size_t at, size_t n, unsigned char* out) const {
  size_t done = 0;
  while (done < n) {
    const ssize_t got = pread(fd_, out + done, n - done, static_cast<off_t>(start_ + at + done));
    if (got > 0) {
      done += static_cast<size_t>(got);
    } else if (got < 0 && errno == EINTR) {
      continue;
    } else {
      short_ = true;
      return false;
    }
  }
  return true;
}

size_t InputFile::next(const unsigned char*& block) {
  if (next_ == end_) {
    atEnd_ = true;
    return 0;
  }
  if (!window_) window_.reset(new unsigned char[std::min(kWindow, end_ - start_)]);
  at_ = next_;
  next_ = std::min(end_, at_ + std::min(kWindow, end_ - start_));
  if (!read(at_ - start_, next_ - at_, window_.get())) {
    // Cut short: what it still holds is no longer the input that was opened.
    next_ = at_;
    atEnd_ = true;
    return 0;
  }
  block = window_.get();
  return next_ - at_;
}

bool InputFile::changed() const {
  if (short_) return true;
  struct stat info;
  if (fstat(fd_, &info) != 0) return true;
  return static_cast<size_t>(info.st_size) != end_ || modificationTime(info) != modified_;
}

void InputFile::close(size_t taken, bool takenAll, size_t blockSize) noexcept {
  if (!file_) return;
  const size_t total = end_ - start_;
  // Rounds up to whole blocks, capped at the input: with blocks of 1000, 2500 bytes taken of 9000
  // give 3000, but of 2600 give 2600, a short last block.
  const size_t read = std::min(total, (taken + blockSize - 1) / blockSize * blockSize);
  fseeko(file_, static_cast<off_t>(start_ + read), SEEK_SET);
  // A short block read sets the end-of-file indicator; so does this.
  if (takenAll || (read == total && total % blockSize != 0)) (void)std::fgetc(file_);
  file_ = nullptr;
  window_.reset();
}
#else
InputFile::~InputFile() = default;
bool InputFile::open(std::FILE*) { return false; }
bool InputFile::read(size_t, size_t, unsigned char*) const { return false; }
size_t InputFile::next(const unsigned char*&) { return 0; }
bool InputFile::changed() const { return false; }
void InputFile::close(size_t, bool, size_t) noexcept {}
#endif

}  // namespace zorv
