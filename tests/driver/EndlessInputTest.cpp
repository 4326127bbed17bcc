// The converter as a child process on designs whose first token never ends, or ends only after
// gigabytes: a link to /dev/zero, a FIFO that a thread keeps feeding with NULs, a sparse file of
// 3 GB. Each run must end as a design of one NUL does, with the same report, output and exit
// status, and with little memory; a child still running after a generous deadline is killed and
// the test fails (a guard against hanging, not a timing). POSIX only: FIFOs, links and sparse
// files.
#ifndef _WIN32
#include <gtest/gtest.h>

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "TestSupport.hpp"

namespace zorv::test {
namespace {

namespace fs = std::filesystem;

constexpr const char* kArtMap = "\"Castle Walls - slot 1\" \"wall.png\" \"door.png\" \"overlay.png\"\n";

class EndlessInputTest : public testing::Test {
 protected:
  void SetUp() override {
    writeFile((scratch.path() / "ZORVArtMap.txt").string(), kArtMap);
    // The report that every run below must give, as a design of one NUL gives it.
    writeFile(design.string(), std::string(1, '\0'));
    expected = convert();
    expectedLog = readFile(errorLog.string());
    ASSERT_EQ(expected.status, 1) << expected.err;
    ASSERT_NE(expected.out.find("File missing open '{'\n   Error occurred at line number 1\n"), std::string::npos)
        << expected.out;
    fs::remove(design);
    fs::remove(errorLog);
  }

  ChildResult convert() {
    ChildOptions options;
    options.deadlineMs = 20000;
    return runConverterChild({design.string()}, scratch.path(), options);
  }

  void expectTheSameReport(const ChildResult& r) {
    EXPECT_EQ(r.status, expected.status) << "-1: still running after the deadline";
    EXPECT_EQ(r.out, expected.out);
    EXPECT_EQ(r.err, expected.err);
    EXPECT_EQ(readFile(errorLog.string()), expectedLog);
    // Bounded, not a figure to meet: a reader that kept the token took gigabytes.
    EXPECT_LT(r.peakMemoryKb, expected.peakMemoryKb + 128 * 1024);
  }

  ScratchDir scratch;
  fs::path design = scratch.path() / "design.json";
  fs::path errorLog = scratch.path() / "JReaderErrors.txt";
  ChildResult expected;
  std::string expectedLog;
};

TEST_F(EndlessInputTest, ADesignThatIsDevZeroIsReportedAtOnce) {
  fs::create_symlink("/dev/zero", design);
  expectTheSameReport(convert());
}

TEST_F(EndlessInputTest, AFifoFedWithNulsIsReportedAtOnce) {
  ASSERT_EQ(mkfifo(design.c_str(), 0600), 0);
  std::atomic<bool> stop{false};
  std::thread writer([&] {
    // The converter's end makes a write fail with EPIPE; the signal stays on this thread.
    sigset_t pipeSignal;
    sigemptyset(&pipeSignal);
    sigaddset(&pipeSignal, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipeSignal, nullptr);
    // Opened once the converter opens it for reading (and waits for a writer); never, when the
    // converter ends before.
    int fd = -1;
    while (!stop && (fd = open(design.c_str(), O_WRONLY | O_NONBLOCK)) < 0 && errno == ENXIO) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    if (fd < 0) return;
    fcntl(fd, F_SETFL, 0);
    static const char nuls[65536] = {};
    while (!stop && write(fd, nuls, sizeof nuls) > 0) {
    }
    close(fd);
  });
  const ChildResult r = convert();
  stop = true;
  writer.join();
  expectTheSameReport(r);
}

TEST_F(EndlessInputTest, ASparseFileOfThreeGigabytesIsReportedAtOnce) {
  const int fd = open(design.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  ASSERT_GE(fd, 0);
  const bool sized = ftruncate(fd, off_t{3} << 30) == 0;
  close(fd);
  if (!sized) GTEST_SKIP() << "no sparse file of 3 GB here";
  expectTheSameReport(convert());
}

}  // namespace
}  // namespace zorv::test
#endif
