#include "json/InputFile.hpp"

#include <algorithm>

namespace zorv {

InputFile::~InputFile() = default;

bool InputFile::open(std::FILE* file) {
  if (!openRegularFile(file, regular_)) return false;
  file_ = file;
  at_ = next_ = 0;
  return true;
}

bool InputFile::read(size_t at, size_t n, unsigned char* out) const {
  if (readAt(regular_, at, n, out)) return true;
  short_ = true;
  return false;
}

size_t InputFile::next(const unsigned char*& block) {
  const size_t end = size();
  if (next_ == end) {
    atEnd_ = true;
    return 0;
  }
  if (!window_) window_.reset(new unsigned char[std::min(kWindow, end)]);
  at_ = next_;
  next_ = std::min(end, at_ + std::min(kWindow, end));
  if (!read(at_, next_ - at_, window_.get())) {
    // Cut short: what it still holds is no longer the input that was opened.
    next_ = at_;
    atEnd_ = true;
    return 0;
  }
  block = window_.get();
  return next_ - at_;
}

bool InputFile::changed() const { return short_ || regularFileChanged(regular_); }

void InputFile::close(size_t taken, bool takenAll, size_t blockSize) noexcept {
  if (!file_) return;
  const size_t total = size();
  const size_t read = std::min(total, (taken + blockSize - 1) / blockSize * blockSize);
  seekStream(file_, regular_.start + read);
  // A short block read sets the end-of-file indicator; so does this.
  if (takenAll || (read == total && total % blockSize != 0)) (void)std::fgetc(file_);
  file_ = nullptr;
  window_.reset();
}

}  // namespace zorv
