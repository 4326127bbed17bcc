// Memory that runs out on a level worker, made by failing allocations there (the sanitizer
// builds cannot run under an address-space limit, and a limit cannot pick a thread): whatever
// allocation fails, the run ends with "Out of memory" and leaves no temporary file. Built as a
// program of its own, since it replaces the global operator new.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <string>

#include "driver/Driver.hpp"
#include "TestSupport.hpp"

namespace {

// Off the test's own thread, allocations fail once `failFrom` of them have been made there.
std::atomic<long> failFrom{-1};
std::atomic<long> madeOffTestThread{0};
thread_local bool onTestThread = false;

void* allocate(std::size_t n) {
  if (!onTestThread && failFrom.load(std::memory_order_relaxed) >= 0 &&
      madeOffTestThread.fetch_add(1, std::memory_order_relaxed) >= failFrom.load(std::memory_order_relaxed)) {
    return nullptr;
  }
  return std::malloc(n ? n : 1);
}

}  // namespace

#if defined(__GNUC__) && !defined(__clang__)
// The replacements pair malloc with free; once they are inlined, GCC takes that for a mismatch.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif

void* operator new(std::size_t n) {
  if (void* p = allocate(n)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t n) { return operator new(n); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept { return allocate(n); }
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept { return allocate(n); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace zorv::test {
namespace {

namespace fs = std::filesystem;

std::string levelText(int id) {
  std::string cells, events;
  for (int i = 0; i < 40; ++i) {
    if (i) cells += ",", events += ",";
    cells += "{\"x\":" + std::to_string(i % 10) + ",\"y\":" + std::to_string(i / 10) +
             ",\"zone\":1,\"wall_north\":\"Brick\",\"event_id\":" + std::to_string(i + 1) + "}";
    events += "{\"id\":" + std::to_string(i + 1) + ",\"type\":\"Text Statement\",\"details\":{\"text\":\"t\"}}";
  }
  return "{\"id\":" + std::to_string(id) +
         ",\"config\":{\"map_width\":10,\"map_height\":10,\"is_overland\":0,\"name\":\"n\",\"art_slots\":{}," +
         "\"rest_events\":[],\"entry_points\":[],\"zones\":[],\"step_events\":[]},\"map_grid\":[" + cells +
         "],\"events\":[" + events + "]}";
}

struct Outcome {
  int status;
  std::string out;
  std::string err;
  bool temporaryLeft = false;
};

Outcome convertFailingFrom(long from) {
  ScratchDir dir;
  std::string design = "{\"ZORVExport\":[{\"Build Date\":\"d\",\"Build Time\":\"t\"}],\"levels\":[";
  for (int id = 1; id <= 4; ++id) design += (id > 1 ? "," : "") + levelText(id);
  writeFile(dir.file("design.json"), design + "]}");
  writeFile(dir.file("ZORVArtMap.txt"), "");
  ConsoleCapture capture;
  madeOffTestThread = 0;
  failFrom = from;
  Outcome outcome{runConverter({dir.file("design.json")}, RunOptions{3}), "", ""};
  failFrom = -1;
  outcome.err = capture.takeErrors();
  outcome.out = capture.takeConsole();
  for (const auto& entry : fs::directory_iterator(dir.path())) {
    if (entry.path().extension() == ".part") outcome.temporaryLeft = true;
  }
  return outcome;
}

TEST(LevelWorkersAllocation, FailureOnAWorkerEndsTheRunWithOutOfMemory) {
  onTestThread = true;
  const long needed = [] {
    const Outcome clean = convertFailingFrom(LONG_MAX);
    EXPECT_EQ(clean.status, 0) << clean.err;
    return madeOffTestThread.load();
  }();
  ASSERT_GT(needed, 0) << "no allocation on a worker: the levels were converted in turn";
  for (long from = 0; from < needed; from += std::max(1L, needed / 40)) {
    SCOPED_TRACE(from);
    const Outcome outcome = convertFailingFrom(from);
    EXPECT_FALSE(outcome.temporaryLeft);
    // Workers share the levels as they come, so a late failure may fall on a level that another
    // run would not have converted: the run may then complete.
    if (from >= needed / 2 && outcome.status == 0) continue;
    EXPECT_EQ(outcome.status, 1);
    EXPECT_NE(outcome.err.find("Error: Out of memory"), std::string::npos) << outcome.err;
    EXPECT_EQ(outcome.out.find("All Done."), std::string::npos);
  }
}

}  // namespace
}  // namespace zorv::test
