#pragma once
// The system's calls for reading a regular file by position and for mapping and advising memory,
// behind a few portable functions. Where a system has none of them, the files are streams and
// the memory is the heap's.
#include <cstddef>
#include <cstdio>

namespace zorv {

// A regular file open as a stream, read by position from where the stream stood.
struct RegularFile {
  int fd = -1;
  size_t start = 0;  // the stream's position when opened
  size_t end = 0;    // the file's size then
  long long modified = 0;  // nanoseconds
};
// False for a stream that is no regular file, or that stands at or past its end.
bool openRegularFile(std::FILE* stream, RegularFile& file);
// Copies file[at, at + n) from its start to out; false when the file no longer holds those
// bytes. Threads may read side by side.
bool readAt(const RegularFile& file, size_t at, size_t n, unsigned char* out);
// The file is shorter than when opened, or was written to since.
bool regularFileChanged(const RegularFile& file);
// Leaves the stream at this offset from the file's start.
void seekStream(std::FILE* stream, size_t offset);

// Storage for the large parts of the tree, left uninitialised. For a large document, huge
// pages (where the system offers them) spare a page fault for every 4 KB that is filled.
void* allocateLarge(size_t bytes, bool hugePages);
void releaseLarge(void* block, size_t bytes, bool hugePages) noexcept;
// Whole pages of the block are kept from huge pages (where a huge page is all or nothing).
void keepFromHugePages(char* block, size_t bytes) noexcept;
// The pages of [block, block + bytes) go back to the system; read again, they are zero.
void discardPages(char* block, size_t bytes) noexcept;
// Faults the pages in as a write would, without writing; false where the system cannot.
bool faultInForWrite(char* block, size_t bytes) noexcept;

}  // namespace zorv
