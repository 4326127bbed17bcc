#include "platform/MemoryLimit.hpp"

#ifndef _WIN32
#include <sys/resource.h>
#include <sys/stat.h>
#endif
#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace zorv {

namespace {

constexpr uint64_t kMegabyte = uint64_t{1} << 20;

// What a run of a design of that many bytes on that many workers maps at most, with one arena.
// Measured as the peak address space (VmPeak) of runs of generated designs of 37 KB to 266 MB,
// valid and wild, and of 40 MB of small objects, with and without the diagnostics file and the
// report page, on 1 to 15 processors: on one worker at most 13 MB + 3.6 x the design (the most
// for small objects and for wild designs, which are read with many reports); on several up to
// 0.85 x the design or 2 MB a worker more (levels converted ahead keep their texts until they
// are shown). Every peak measured is under 0.83 of the bound. A design denser than any of these
// (nothing but empty lists is 13 bytes of tree a byte) can exceed it, by its workers' share.
uint64_t peakBound(uint64_t designBytes, unsigned workers) {
  return 24 * kMegabyte + 4 * designBytes + 2 * kMegabyte * workers;
}

uint64_t readMemoryLimit() {
#ifdef _WIN32
  return 0;
#else
  uint64_t lowest = 0;
  const int resources[] = {RLIMIT_AS, RLIMIT_DATA};
  for (const int resource : resources) {
    struct rlimit limit {};
    if (getrlimit(resource, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) continue;
    const auto bytes = static_cast<uint64_t>(limit.rlim_cur);
    if (lowest == 0 || bytes < lowest) lowest = bytes;
  }
  return lowest;
#endif
}

// The size of the design open as `design`; 0 when it is no regular file.
uint64_t sizeOf(std::FILE* design) {
#ifdef _WIN32
  (void)design;
#else
  struct stat status {};
  if (design && fstat(fileno(design), &status) == 0 && S_ISREG(status.st_mode)) {
    return static_cast<uint64_t>(status.st_size);
  }
#endif
  return 0;
}

}  // namespace

uint64_t memoryLimit() {
  static const uint64_t limit = readMemoryLimit();
  return limit;
}

void fitAllocatorToMemoryLimit() {
#ifdef __GLIBC__
  // Each arena a thread gets reserves 64 MB (briefly 128 MB, to align it) that no other mapping
  // may use: under a limit that is room the run's own memory needs, and how many arenas fit
  // depends on the room, so a larger limit could fail where a smaller one succeeds.
  if (memoryLimit() != 0) mallopt(M_ARENA_MAX, 1);
#endif
}

unsigned workersWithinMemoryLimit(unsigned wanted, std::FILE* design) {
  const uint64_t limit = memoryLimit();
  if (limit == 0 || wanted < 2) return wanted;
  const uint64_t designBytes = sizeOf(design);
  if (designBytes == 0) return 1;  // no size to go by
  unsigned workers = wanted;
  while (workers > 1 && peakBound(designBytes, workers) > limit) --workers;
  return workers;
}

}  // namespace zorv
