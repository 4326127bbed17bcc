#pragma once
// Every thread of the converter starts, stops and joins through WorkerThreads, and the number of
// threads worth starting comes from processorCount().
//
//   WorkerThreads threads([&] { std::lock_guard l(mutex); stopping = true; wake.notify_all(); });
//   threads.start(n, [&](unsigned worker) { ...until stopping... });
//   ...
//   threads.join();  // raises what a body let out
//
// A body that lets an exception out ends its own thread only: the first such exception is kept,
// the stop hook runs so that no other thread waits for the failed one, and join() raises it on
// the joining thread (an exhausted memory there ends the run like anywhere else, never in
// std::terminate).
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace zorv {

// The processors this process may run on: its affinity mask (what taskset or a container
// grants), not the machine's count. At least 1.
unsigned processorCount();

class WorkerThreads {
 public:
  // stop asks every body to return soon: it sets the owner's flag under the owner's lock and
  // wakes the threads that wait on it. It must not throw. It may be empty when bodies end on
  // their own.
  explicit WorkerThreads(std::function<void()> stop = {}) : stop_(std::move(stop)) {}
  WorkerThreads(const WorkerThreads&) = delete;
  WorkerThreads& operator=(const WorkerThreads&) = delete;
  ~WorkerThreads() { stopAndWait(); }  // drops a kept exception

  // Once: starts up to count threads, each running body(index), index 0 .. count-1. The system
  // may refuse threads: returns how many run (maybe 0; the caller then does the work itself).
  unsigned start(unsigned count, std::function<void(unsigned)> body);
  // After start, from the owner's thread: up to count more threads with the same body, numbered
  // on from the last; returns how many run in all.
  unsigned more(unsigned count);
  unsigned started() const { return static_cast<unsigned>(threads_.size()); }

  void stop();
  // Waits for every thread, then raises the first exception a body let out.
  void join();
  // stop() and waits for every thread, raising nothing: for paths that already fail.
  void stopAndWait();

 private:
  void failed(std::exception_ptr error);

  std::function<void()> stop_;
  std::function<void(unsigned)> body_;
  std::vector<std::thread> threads_;
  std::mutex mutex_;
  std::exception_ptr error_;
};

}  // namespace zorv
