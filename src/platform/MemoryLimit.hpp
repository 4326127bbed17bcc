#pragma once
// A run under a limit on the memory the process may map (RLIMIT_AS or RLIMIT_DATA, what
// `ulimit -v` and `ulimit -d` set) succeeds on any number of processors wherever it succeeds on
// one, and more room never makes it fail. Left alone it would not: the allocator gives threads
// arenas of their own, each reserving 64 MB of address space, and every worker adds its stack
// and its share of the work. Without such a limit nothing here changes anything.
//
//   int main() { fitAllocatorToMemoryLimit(); ...threads... }  // before a second thread allocates
//   ctx.workerCount = workersWithinMemoryLimit(processorCount(), input);
#include <cstdint>
#include <cstdio>

namespace zorv {

// The lower of the two soft limits in bytes, read once; 0 when neither is set.
uint64_t memoryLimit();

// Under a limit, every thread allocates from the first thread's arena. An arena made before
// this stays, so it runs before any other thread allocates.
void fitAllocatorToMemoryLimit();

// The workers for converting the design open as `design`: `wanted` when there is no limit; else
// the most, up to wanted, whose run stays within the limit by a bound measured on generated
// designs, or 1 (a run as on one processor) when not even two fit or the design's size is
// unknown.
unsigned workersWithinMemoryLimit(unsigned wanted, std::FILE* design);

}  // namespace zorv
