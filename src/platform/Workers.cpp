/*
 * Counts the processors this process may use, and runs one body on several threads. start stores
 * the body before more makes threads, as each thread reads it from the shared object. An exception
 * reaches failed on its own thread, waits in error_ under mutex_ and is raised by join;
 * stopAndWait leaves it there unraised.
 */
#include "platform/Workers.hpp"

#include <cerrno>
#include <system_error>

#ifdef _WIN32
#include <windows.h>
#elif defined(__linux__)
#include <sched.h>
#endif

#include "platform/Reporter.hpp"

namespace zorv {

unsigned processorCount() {
#ifdef _WIN32
  DWORD_PTR process = 0, system = 0;
  if (!GetProcessAffinityMask(GetCurrentProcess(), &process, &system) || process == 0) return 1;
  unsigned count = 0;
  // Each pass clears the lowest set bit: mask 1011 becomes 1010, 1000, 0, so count ends at 3.
  for (; process != 0; process &= process - 1) ++count;
  return count;
#elif defined(__linux__)
  // Machines with more processors than a cpu_set_t holds need a larger set.
  for (int size = CPU_SETSIZE; size <= (1 << 16); size *= 2) {
    cpu_set_t* set = CPU_ALLOC(size);
    if (!set) return 1;
    const size_t bytes = CPU_ALLOC_SIZE(size);
    CPU_ZERO_S(bytes, set);
    if (sched_getaffinity(0, bytes, set) == 0) {
      const int count = CPU_COUNT_S(bytes, set);
      CPU_FREE(set);
      return count > 0 ? static_cast<unsigned>(count) : 1;
    }
    CPU_FREE(set);
    if (errno != EINVAL) break;
  }
  return 1;
#else
  // No affinity mask to ask on this system.
  const unsigned count = std::thread::hardware_concurrency();
  return count ? count : 1;
#endif
}

unsigned WorkerThreads::start(unsigned count, std::function<void(unsigned)> body) {
  body_ = std::move(body);
  return more(count);
}

unsigned WorkerThreads::more(unsigned count) {
  threads_.reserve(threads_.size() + count);
  // What a worker shows or reports goes where its maker's would.
  Reporter* const maker = ownReporter();
  // Indexes go on from the threads already made: after start(4) used 0 to 3, more(2) uses 4 and 5.
  for (auto i = static_cast<unsigned>(threads_.size()), end = i + count; i < end; ++i) {
    try {
      threads_.emplace_back([this, i, maker] {
        setReporter(maker);
        try {
          body_(i);
        } catch (...) {
          failed(std::current_exception());
        }
      });
    } catch (const std::system_error&) {
      break;  // the threads that run do the work
    }
  }
  return started();
}

void WorkerThreads::failed(std::exception_ptr error) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!error_) error_ = std::move(error);
  }
  // Called after mutex_ is released, so the owner's hook, which takes the owner's lock, never runs
  // under this one.
  stop();
}

void WorkerThreads::stop() {
  if (stop_) stop_();
}

void WorkerThreads::join() {
  for (std::thread& t : threads_) t.join();
  threads_.clear();
  std::exception_ptr error;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // The swap empties error_, so a second join does not raise the same exception again.
    error.swap(error_);
  }
  if (error) std::rethrow_exception(error);
}

void WorkerThreads::stopAndWait() {
  stop();
  for (std::thread& t : threads_) t.join();
  threads_.clear();
}

}  // namespace zorv
