#pragma once
// Shared by the fuzz targets: a quiet console and inputs as FILE streams.
#include <cstddef>
#include <cstdint>
#include <cstdio>

namespace zorv::fuzz {

// Standard input at end of file (the message box and the prompts return at once) and the
// converter's console output thrown away; libFuzzer keeps its own copy of standard error.
void quietConsole();

// A read-only stream over the bytes; an empty input reads as an empty file.
std::FILE* openBytes(const uint8_t* data, size_t size);
// The bytes in a regular file in memory, opened for reading (null when that fails).
std::FILE* openRegularFile(const uint8_t* data, size_t size);

// Choices taken from the input's last bytes, so a walk depends on the input alone.
class Choices {
 public:
  Choices(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  unsigned next() {
    if (size_ == 0) return 0;
    unsigned v = data_[size_ - 1 - (pos_++ % size_)];
    return v;
  }
  bool flip() { return next() & 1; }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t pos_ = 0;
};

}  // namespace zorv::fuzz
