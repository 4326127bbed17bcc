/*
 * Checks how WorkerThreads ends its threads when their bodies throw and, on Linux, that
 * processorCount() follows the calling thread's affinity mask. The thread tests count their bodies
 * in an atomic that outlives the threads, and read it only after join() or the destructor has
 * finished. The affinity test narrows the mask for a moment and then puts it back.
 */
#include "platform/Workers.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <new>

#ifdef __linux__
#include <sched.h>
#endif

namespace zorv::test {
namespace {

// A failing body must not leave the others waiting for it, and its exception must reach the
// joining thread as it was thrown.
TEST(WorkerThreads, AFailedBodyStopsTheOthersAndIsRaisedByJoin) {
  std::mutex mutex;
  std::condition_variable wake;
  bool stopping = false;
  std::atomic<int> returned{0};
  WorkerThreads threads([&] {
    std::lock_guard<std::mutex> lock(mutex);
    stopping = true;
    wake.notify_all();
  });
  ASSERT_EQ(threads.start(4,
                          [&](unsigned worker) {
                            if (worker == 2) throw std::bad_alloc();
                            // The three other workers sleep here until the callback given to the
                            // constructor sets the flag, so returned reaches 3 only if that
                            // callback ran.
                            std::unique_lock<std::mutex> lock(mutex);
                            wake.wait(lock, [&] { return stopping; });
                            ++returned;
                          }),
            4u);
  EXPECT_THROW(threads.join(), std::bad_alloc);
  EXPECT_EQ(returned.load(), 3);
  EXPECT_EQ(threads.started(), 0u);
}

TEST(WorkerThreads, DestructionStopsAndJoinsWithoutRaising) {
  std::atomic<int> ran{0};
  {
    WorkerThreads threads;
    threads.start(3, [&](unsigned) {
      ++ran;
      throw std::bad_alloc();
    });
  }
  EXPECT_EQ(ran.load(), 3);
}

#ifdef __linux__
// What taskset grants, not what the machine has.
TEST(ProcessorCount, FollowsTheAffinityMask) {
  cpu_set_t before;
  ASSERT_EQ(sched_getaffinity(0, sizeof before, &before), 0);
  EXPECT_EQ(processorCount(), static_cast<unsigned>(CPU_COUNT(&before)));
  int first = 0;
  while (!CPU_ISSET(first, &before)) ++first;
  cpu_set_t one;
  CPU_ZERO(&one);
  CPU_SET(first, &one);
  ASSERT_EQ(sched_setaffinity(0, sizeof one, &one), 0);
  const unsigned pinned = processorCount();
  // The mask goes back before the check, so a failed expectation cannot leave later tests pinned
  // to one processor.
  sched_setaffinity(0, sizeof before, &before);
  EXPECT_EQ(pinned, 1u);
}
#endif

}  // namespace
}  // namespace zorv::test
