#pragma once
// A regular input file read by position (platform/FileMemory holds the system's calls). Every
// byte is copied out of the file into memory the reader owns, rather than mapped: a file cut
// short or rewritten while it is read cannot fault a mapping or show the second reading of a
// piece other bytes than the first; the change ends the run with a fatal error instead. Streams
// that are no regular file are read in blocks by the reader itself.
#include <atomic>
#include <cstddef>
#include <cstdio>
#include <memory>

#include "platform/FileMemory.hpp"

namespace zorv {

class InputFile {
 public:
  // The tokenizer reads windows of this size.
  static constexpr size_t kWindow = size_t{2} << 20;

  InputFile() = default;
  InputFile(const InputFile&) = delete;
  InputFile& operator=(const InputFile&) = delete;
  ~InputFile();

  // A regular file, from the stream's position on (a character given back to the stream is
  // dropped, as the seeks that size a stream drop it); false for anything else.
  bool open(std::FILE* file);
  bool isOpen() const { return file_ != nullptr; }
  size_t size() const { return regular_.end - regular_.start; }

  // Copies input[at, at + n) to out; false when the file no longer holds those bytes. Threads
  // may read side by side.
  bool read(size_t at, size_t n, unsigned char* out) const;

  // The next window for the tokenizer: its bytes and how many, 0 at the end of the input.
  size_t next(const unsigned char*& block);
  // The input taken when the reader took blockPos bytes of the current window, from the start.
  size_t taken(size_t blockPos) const { return atEnd_ ? size() : at_ + blockPos; }
  bool takenAll() const { return atEnd_; }

  // True once the file is seen to differ from what it was when opened: shorter than then, or
  // written to since (its size or modification time moved).
  bool changed() const;

  // The reader took that much of the input (all of it, and asked for more: takenAll); it would
  // have read blocks of blockSize bytes. The stream is left where reading it so would leave it.
  void close(size_t taken, bool takenAll, size_t blockSize) noexcept;

 private:
  std::FILE* file_ = nullptr;
  RegularFile regular_;
  mutable std::atomic<bool> short_{false};  // a read found fewer bytes than opened with
  size_t at_ = 0;    // the current window, from the input's start
  size_t next_ = 0;  // the window after it
  bool atEnd_ = false;
  std::unique_ptr<unsigned char[]> window_;
};

}  // namespace zorv
