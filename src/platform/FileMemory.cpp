/*
 * Reads regular files by position and hands out large memory blocks, using Linux calls where they
 * exist and plain fallbacks elsewhere. openRegularFile records the descriptor, start, size and
 * modification time that readAt and regularFileChanged later work from. A block from allocateLarge
 * must go back through releaseLarge with the same size and flag, since these choose between munmap
 * and operator delete.
 */
#include "platform/FileMemory.hpp"

#include <cerrno>
#include <cstdint>
#include <new>

#ifdef __linux__
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
// Regular files are read by position where the reader was tuned for it.
#define ZORV_POSITIONED_READ 1
#endif

namespace zorv {

#ifdef ZORV_POSITIONED_READ
namespace {
long long modificationTime(const struct stat& info) {
  return static_cast<long long>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
}
}  // namespace

bool openRegularFile(std::FILE* stream, RegularFile& file) {
  const int fd = fileno(stream);
  struct stat info;
  if (fd < 0 || fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) return false;
  // The stream's own position counts, as the descriptor's offset may be ahead by what stdio has
  // buffered. An empty file fails the next test, 0 >= 0.
  const off_t pos = ftello(stream);
  if (pos < 0 || pos >= info.st_size) return false;
  file.fd = fd;
  file.start = static_cast<size_t>(pos);
  file.end = static_cast<size_t>(info.st_size);
  file.modified = modificationTime(info);
  return true;
}

bool readAt(const RegularFile& file, size_t at, size_t n, unsigned char* out) {
  size_t done = 0;
  while (done < n) {
    // pread may return fewer bytes than asked, so the loop goes on from done. It moves no shared
    // file offset, which lets threads share the descriptor. A return of 0 is the end of the file
    // and fails the read.
    const ssize_t got = pread(file.fd, out + done, n - done, static_cast<off_t>(file.start + at + done));
    if (got > 0) {
      done += static_cast<size_t>(got);
    } else if (got < 0 && errno == EINTR) {
      continue;
    } else {
      return false;
    }
  }
  return true;
}

bool regularFileChanged(const RegularFile& file) {
  struct stat info;
  if (fstat(file.fd, &info) != 0) return true;
  // Growth counts as a change too, and a rewrite of equal size shows in the time.
  return static_cast<size_t>(info.st_size) != file.end || modificationTime(info) != file.modified;
}

void seekStream(std::FILE* stream, size_t offset) { fseeko(stream, static_cast<off_t>(offset), SEEK_SET); }
#else
bool openRegularFile(std::FILE*, RegularFile&) { return false; }
bool readAt(const RegularFile&, size_t, size_t, unsigned char*) { return false; }
bool regularFileChanged(const RegularFile&) { return false; }
void seekStream(std::FILE*, size_t) {}
#endif

#ifdef __linux__
namespace {
constexpr size_t kHugePage = size_t{2} << 20;
// Rounds up: 3 MB gives 4 MB, while 4 MB stays.
size_t hugePageMultiple(size_t bytes) { return (bytes + kHugePage - 1) & ~(kHugePage - 1); }
}  // namespace
#endif

void* allocateLarge(size_t bytes, bool hugePages) {
#ifdef __linux__
  if (hugePages) {
    // Mapped with a huge page's slack, then trimmed to start on a huge-page boundary.
    const size_t size = hugePageMultiple(bytes);
    void* mapped = mmap(nullptr, size + kHugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED) throw std::bad_alloc();
    const auto at = reinterpret_cast<uintptr_t>(mapped);
    const uintptr_t aligned = (at + kHugePage - 1) & ~uintptr_t{kHugePage - 1};
    // For 3 MB mapped at 5 MB, the mapping spans 5 to 11 MB: 5 to 6 and 10 to 11 are unmapped, and
    // 6 to 10 stays. The tail is never empty, as the head is always shorter than a huge page.
    if (aligned > at) munmap(mapped, aligned - at);
    munmap(reinterpret_cast<void*>(aligned + size), at + kHugePage - aligned);
    void* block = reinterpret_cast<void*>(aligned);
    madvise(block, size, MADV_HUGEPAGE);  // a hint: without it the pages are just smaller
    return block;
  }
#endif
  (void)hugePages;
  return ::operator new(bytes);
}

void releaseLarge(void* block, size_t bytes, bool hugePages) noexcept {
  if (!block) return;
#ifdef __linux__
  if (hugePages) {
    // The length is rounded as in allocateLarge, or the block's tail would stay mapped.
    munmap(block, hugePageMultiple(bytes));
    return;
  }
#endif
  (void)bytes;
  (void)hugePages;
  ::operator delete(block);
}

void keepFromHugePages(char* block, size_t bytes) noexcept {
#ifdef __linux__
  const auto page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
  // Rounded inwards, so pages shared with neighbouring memory keep their setting; a block holding
  // no whole page is left alone.
  const uintptr_t from = (reinterpret_cast<uintptr_t>(block) + page - 1) & ~(page - 1);
  const uintptr_t to = (reinterpret_cast<uintptr_t>(block) + bytes) & ~(page - 1);
  if (to > from) madvise(reinterpret_cast<void*>(from), to - from, MADV_NOHUGEPAGE);
#else
  (void)block;
  (void)bytes;
#endif
}

void discardPages(char* block, size_t bytes) noexcept {
#ifdef __linux__
  (void)madvise(block, bytes, MADV_DONTNEED);
#else
  (void)block;
  (void)bytes;
#endif
}

bool faultInForWrite(char* block, size_t bytes) noexcept {
#if defined(__linux__) && defined(MADV_POPULATE_WRITE)
  // Only EINVAL, which a kernel without this advice gives, counts as unable; after other errors
  // the result is still true.
  return madvise(block, bytes, MADV_POPULATE_WRITE) == 0 || errno != EINVAL;
#else
  (void)block;
  (void)bytes;
  return false;
#endif
}

}  // namespace zorv
