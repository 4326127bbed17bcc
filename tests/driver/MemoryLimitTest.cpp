// The converter as a child process under limits on its address space and its stack, as
// `ulimit -v` and `ulimit -s` set them. Whatever the limit, a run converts the design or ends
// with "Out of memory" and exit status 1, never with a signal; more room never makes a run
// fail more often; and a limit that one processor converts under, every processor count
// converts under. POSIX only: the limits are set with setrlimit in the child.
#ifndef _WIN32
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "TestSupport.hpp"

#ifndef ZORV_GENERATOR
#error "ZORV_GENERATOR names the design generator (tools/CMakeLists.txt)"
#endif

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define ZORV_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
#define ZORV_SANITIZED 1
#endif
#endif

namespace zorv::test {
namespace {

namespace fs = std::filesystem;

struct Design {
  const char* size;
  const char* mode;
  int seed;
};

std::ostream& operator<<(std::ostream& os, const Design& d) { return os << d.size << ' ' << d.mode << ' ' << d.seed; }

// A generated design and its art map in a fresh folder, with an output folder beside them.
class DesignFolder {
 public:
  explicit DesignFolder(const Design& design) {
    const std::string cmd = std::string("'") + ZORV_GENERATOR + "' --size " + design.size + " --mode " +
                            design.mode + " --seed " + std::to_string(design.seed) + " --out '" +
                            scratch_.path().string() + "' >/dev/null";
    made_ = std::system(cmd.c_str()) == 0;
    fs::create_directory(scratch_.path() / "out");
  }
  bool made() const { return made_; }

  // Converts it under the options' limits: true when the run converted it; else the run must
  // have ended with the out-of-memory message (the test fails otherwise).
  bool converts(const ChildOptions& options, const std::string& what) const {
    const fs::path& dir = scratch_.path();
    const ChildResult r = runConverterChild(
        {"--no-pause", "--out", (dir / "out").string(), (dir / "design.json").string()}, dir, options);
    if (r.status == 0) {
      EXPECT_NE(r.out.find("All Done."), std::string::npos) << what;
      return true;
    }
    // A signal shows as 128 + its number.
    EXPECT_EQ(r.status, 1) << what << "\nstderr: " << r.err;
    EXPECT_NE(r.err.find("Error: Out of memory"), std::string::npos) << what << "\nstderr: " << r.err;
    EXPECT_EQ(r.out.find("All Done."), std::string::npos) << what;
    return false;
  }

 private:
  ScratchDir scratch_;
  bool made_ = false;
};

struct SweepCase {
  Design design;
  std::vector<unsigned> megabytes;  // rising; every run converts at the last
  int repeats;
};

std::ostream& operator<<(std::ostream& os, const SweepCase& c) { return os << c.design; }

class AddressSpaceSweep : public ::testing::TestWithParam<SweepCase> {};

// Address-space limits from where nothing converts to where everything does, on one processor
// and on all of them (the run's threads, their stacks and the allocator's memory for them are
// what one processor does without).
TEST_P(AddressSpaceSweep, OutOfMemoryAtWorstAndMoreRoomOrProcessorsNeverFailMore) {
#ifdef ZORV_SANITIZED
  GTEST_SKIP() << "the sanitizer's shadow memory does not fit under an address-space limit";
#else
  const SweepCase& c = GetParam();
  const DesignFolder folder(c.design);
  ASSERT_TRUE(folder.made());
  const unsigned processorCounts[] = {1, 0};  // 0: all
  std::vector<int> converted[2];
  for (int p = 0; p < 2; ++p) {
    for (const unsigned mb : c.megabytes) {
      ChildOptions options;
      options.memoryLimit = static_cast<unsigned long long>(mb) << 20;
      options.processors = processorCounts[p];
      const std::string what = std::to_string(mb) + " MB, " + (p == 0 ? "one processor" : "all processors");
      int count = 0;
      for (int i = 0; i < c.repeats; ++i) {
        if (folder.converts(options, what)) ++count;
      }
      converted[p].push_back(count);
    }
  }
  std::string table = "MB: converted on one processor / on all, of " + std::to_string(c.repeats) + "\n";
  for (size_t i = 0; i < c.megabytes.size(); ++i) {
    table += std::to_string(c.megabytes[i]) + ": " + std::to_string(converted[0][i]) + " / " +
             std::to_string(converted[1][i]) + "\n";
  }
  SCOPED_TRACE(table);
  for (int p = 0; p < 2; ++p) {
    EXPECT_EQ(converted[p].back(), c.repeats) << "the sweep ends where every run converts";
    for (size_t i = 1; i < c.megabytes.size(); ++i) {
      const int best = *std::max_element(converted[p].begin(), converted[p].begin() + static_cast<std::ptrdiff_t>(i));
      EXPECT_GE(converted[p][i], best) << c.megabytes[i] << " MB, " << (p == 0 ? "one processor" : "all processors");
    }
  }
  for (size_t i = 0; i < c.megabytes.size(); ++i) {
    EXPECT_GE(converted[1][i], converted[0][i]) << c.megabytes[i] << " MB: fewer on all processors than on one";
  }
#endif
}

INSTANTIATE_TEST_SUITE_P(
    GeneratedDesigns, AddressSpaceSweep,
    ::testing::Values(SweepCase{{"medium", "valid", 1}, {8, 12, 16, 20, 22, 24, 28, 32, 40, 48, 64, 80}, 4},
                      SweepCase{{"medium", "wild", 2}, {8, 12, 16, 20, 24, 28, 32, 36, 40, 44, 48, 64, 80}, 4},
                      SweepCase{{"large", "valid", 3}, {48, 64, 80, 96, 112, 128, 160, 192, 256, 320, 400}, 3},
                      SweepCase{{"large", "wild", 4}, {48, 64, 80, 96, 128, 144, 160, 192, 256, 320, 400}, 3}),
    [](const ::testing::TestParamInfo<SweepCase>& info) {
      return std::string(info.param.design.size) + "_" + info.param.design.mode;
    });

// A stack limit takes nothing from a run, which has its own stack and gives its threads theirs.
TEST(StackLimit, TakesNothingFromARun) {
#ifdef ZORV_SANITIZED
  GTEST_SKIP() << "the sanitizer's own stack needs are not the program's";
#else
  const DesignFolder folder(Design{"medium", "wild", 4});
  ASSERT_TRUE(folder.made());
  for (const unsigned kb : {64, 96, 128, 160, 192, 224, 256, 384, 512, 1024}) {
    for (const unsigned processors : {1, 0}) {
      const std::string what =
          std::to_string(kb) + " KB of stack, " + (processors ? "one processor" : "all processors");
      ChildOptions options;
      options.stackLimit = static_cast<unsigned long long>(kb) << 10;
      options.processors = processors;
      for (int i = 0; i < 2; ++i) EXPECT_TRUE(folder.converts(options, what)) << what;
      const ChildResult help = runConverterChild({"--help"}, fs::current_path(), options);
      EXPECT_EQ(help.status, 0) << what << "\nstderr: " << help.err;
    }
  }
#endif
}

}  // namespace
}  // namespace zorv::test

#endif  // _WIN32
