// --watch in a real process: every conversion gives one line on standard error, a change of the
// design converts again (also after a conversion that a fatal error ended), and an interrupt
// ends the watch.
#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <string>
#include <thread>

#include "driver/Watch.hpp"
#include "TestSupport.hpp"

#ifndef _WIN32
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace zorv::test {
namespace {

namespace fs = std::filesystem;

TEST(Watch, LineOfAConversion) {
  std::tm at{};
  at.tm_hour = 9;
  at.tm_min = 5;
  at.tm_sec = 7;
  EXPECT_EQ(watchLine(WatchedRun{0, 7, 3, {}}, at), "converted at 09:05:07: 7 problems (Level files: 3)\n");
  EXPECT_EQ(watchLine(WatchedRun{0, 1, 0, {}}, at), "converted at 09:05:07: 1 problem (Level files: 0)\n");
  EXPECT_EQ(watchLine(WatchedRun{1, 0, 0, "Cannot open input file"}, at),
            "converted at 09:05:07: ended by a fatal error: Cannot open input file; 0 problems (Level files: 0)\n");
}

#ifndef _WIN32
// The converter as a child, its standard error read line by line as it comes.
class WatchedChild {
 public:
  WatchedChild(const std::string& dir, const std::vector<std::string>& args) {
    int pipeFds[2];
    if (pipe(pipeFds) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      dup2(pipeFds[1], 2);
      const int null = open("/dev/null", O_RDWR);
      dup2(null, 0);
      dup2(null, 1);
      close(pipeFds[0]);
      if (chdir(dir.c_str()) != 0) _exit(127);
      std::vector<char*> argv{const_cast<char*>(ZORV_EXE)};
      for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
      argv.push_back(nullptr);
      execv(ZORV_EXE, argv.data());
      _exit(127);
    }
    close(pipeFds[1]);
    err_ = pipeFds[0];
  }
  ~WatchedChild() {
    if (pid_ > 0 && !ended_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    if (err_ >= 0) close(err_);
  }
  // Waits (at most the timeout) for standard error to hold `count` lines that begin with prefix.
  bool waitForLines(const std::string& prefix, int count, int timeoutMs = 30000) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (countOf(prefix) < count) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
      if (left.count() <= 0) return false;
      pollfd p{err_, POLLIN, 0};
      if (poll(&p, 1, static_cast<int>(left.count())) <= 0) return false;
      char buffer[4096];
      const ssize_t n = read(err_, buffer, sizeof buffer);
      if (n <= 0) return false;
      text_.append(buffer, static_cast<size_t>(n));
    }
    return true;
  }
  int countOf(const std::string& prefix) const {
    int n = 0;
    for (size_t at = 0; (at = text_.find("\n" + prefix, at)) != std::string::npos; ++at) ++n;
    if (text_.rfind(prefix, 0) == 0) ++n;
    return n;
  }
  // Interrupts the child; true when it ended within the timeout, by the signal or exiting.
  bool interrupt() {
    kill(pid_, SIGINT);
    for (int i = 0; i < 200; ++i) {
      int status = 0;
      if (waitpid(pid_, &status, WNOHANG) == pid_) {
        ended_ = true;
        return WIFSIGNALED(status) || WIFEXITED(status);
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
  }
  const std::string& text() const { return text_; }
  bool started() const { return pid_ > 0 && err_ >= 0; }

 private:
  pid_t pid_ = -1;
  int err_ = -1;
  bool ended_ = false;
  std::string text_;
};

TEST(Watch, ConvertsAgainOnEveryChangeUntilInterrupted) {
  ScratchDir dir;
  fs::copy(fs::path(ZORV_EXAMPLES_DIR) / "sample", dir.path(), fs::copy_options::recursive);
  const std::string design = dir.file("castle.json");
  const std::string original = readFile(design);
  WatchedChild child(dir.path().string(), {"--watch", "--report", "report.html", "castle.json"});
  ASSERT_TRUE(child.started());
  ASSERT_TRUE(child.waitForLines("converted at ", 1)) << child.text();
  EXPECT_NE(child.text().find(": 7 problems (Level files: 3)\n"), std::string::npos) << child.text();
  EXPECT_TRUE(fs::exists(dir.file("report.html")));
  fs::remove(dir.file("report.html"));

  // No design at all: the run ends with a fatal error, the page stays unwritten, and the watch
  // goes on.
  writeFile(design, "x");
  ASSERT_TRUE(child.waitForLines("converted at ", 2)) << child.text();
  EXPECT_NE(child.text().find("ended by a fatal error"), std::string::npos) << child.text();
  EXPECT_FALSE(fs::exists(dir.file("report.html")));

  writeFile(design, original);
  ASSERT_TRUE(child.waitForLines("converted at ", 3)) << child.text();
  EXPECT_TRUE(fs::exists(dir.file("report.html")));
  // Nothing is converted without a change.
  std::this_thread::sleep_for(std::chrono::milliseconds(1200));
  EXPECT_FALSE(child.waitForLines("converted at ", 4, 100)) << child.text();
  EXPECT_TRUE(child.interrupt());
}
#endif

}  // namespace
}  // namespace zorv::test
