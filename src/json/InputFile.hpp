#pragma once
// A regular input file read by position (platform/FileMemory holds the system's calls). Every
// byte is copied out of the file into memory the reader owns, rather than mapped: a file cut
// short or rewritten while it is read cannot fault a mapping or show the second reading of a
// piece other bytes than the first; the change ends the run with a fatal error instead. Streams
// that are no regular file are read in blocks by the reader itself.
#include <atomic>
#include <cstddef>
#include <cstdio>

#include "platform/FileMemory.hpp"

namespace zorv {

class InputFile {
 public:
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
};

}  // namespace zorv
