/*
 * Reads an opened regular file by position, remembers failed reads for the change check, and on
 * closing repositions the stream as block reading would.
 */
#include "json/InputFile.hpp"

#include <algorithm>

namespace zorv {

InputFile::~InputFile() = default;

bool InputFile::open(std::FILE* file) {
  if (!openRegularFile(file, regular_)) return false;
  file_ = file;
  return true;
}

bool InputFile::read(size_t at, size_t n, unsigned char* out) const {
  if (readAt(regular_, at, n, out)) return true;
  // Never reset, so changed() stays true whichever thread's read failed.
  short_ = true;
  return false;
}

bool InputFile::changed() const { return short_ || regularFileChanged(regular_); }

void InputFile::close(size_t taken, bool takenAll, size_t blockSize) noexcept {
  if (!file_) return;
  const size_t total = size();
  // Whole blocks, capped at the input's end: 1200 taken of 1700 in blocks of 1000 gives 1700.
  const size_t read = std::min(total, (taken + blockSize - 1) / blockSize * blockSize);
  seekStream(file_, regular_.start + read);
  // A short block read sets the end-of-file indicator; so does this.
  if (takenAll || (read == total && total % blockSize != 0)) (void)std::fgetc(file_);
  file_ = nullptr;
}

}  // namespace zorv
