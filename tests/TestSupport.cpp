/*
 * Gives the tests scratch folders, whole-file reading and writing, two ways to run a program, a
 * parser fed from text and, outside Windows, a pseudo-terminal as standard input. Static
 * initialisers prepare the process: standard input comes from the null device, and on Windows the
 * MessageBoxA import is replaced. runConverterChild forks by itself to control limits, signals and
 * descriptors, while runProgram goes through the shell or runWindowsProgram and returns only a
 * code. TerminalStdin swaps descriptor 0 of the whole process, so its users cannot run side by
 * side.
 */
#include "TestSupport.hpp"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>

#ifdef _WIN32
#include <windows.h>

#include <cstring>

#include "windows/WinProcess.hpp"
#else
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>
#include <sched.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <chrono>
#endif

namespace zorv::test {

namespace fs = std::filesystem;

namespace {
// The message box and the prompts wait for a line on standard input: tests must never wait.
[[maybe_unused]] const bool stdinClosed = std::freopen(kNullDevice, "r", stdin) != nullptr;

#ifdef _WIN32
// A fatal error inside the test process would open a real message box, and its text could not
// be checked. The tests' own import of MessageBoxA is pointed at a stand-in that writes the line
// the other builds write to standard error. (The boxes of the executable are watched by
// runProgram, see windows/WinProcess.hpp.)
int WINAPI messageBoxToStderr(HWND, LPCSTR text, LPCSTR title, UINT) {
  std::fprintf(stderr, "%s: %s\n", title, text);
  std::fflush(stderr);
  return IDOK;
}

// Walks the import table of the running executable, found through its PE headers, and changes that
// one slot; other modules keep their own imports. False means that no import by that name was
// found.
bool redirectMessageBox() {
  auto* base = reinterpret_cast<BYTE*>(GetModuleHandleA(nullptr));
  auto* nt = reinterpret_cast<IMAGE_NT_HEADERS*>(
      base + reinterpret_cast<IMAGE_DOS_HEADER*>(base)->e_lfanew);
  const IMAGE_DATA_DIRECTORY& imports =
      nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
  for (auto* dll = reinterpret_cast<IMAGE_IMPORT_DESCRIPTOR*>(base + imports.VirtualAddress);
       dll->Name; ++dll) {
    if (_stricmp(reinterpret_cast<char*>(base + dll->Name), "user32.dll") != 0) continue;
    // Once the module is loaded, the FirstThunk array holds function addresses, so the names come
    // from OriginalFirstThunk where there is one. The two arrays run in parallel, which is why
    // both pointers advance together.
    auto* names = reinterpret_cast<IMAGE_THUNK_DATA*>(
        base + (dll->OriginalFirstThunk ? dll->OriginalFirstThunk : dll->FirstThunk));
    auto* slots = reinterpret_cast<IMAGE_THUNK_DATA*>(base + dll->FirstThunk);
    for (; names->u1.AddressOfData; ++names, ++slots) {
      // An import by ordinal has no name record to follow.
      if (IMAGE_SNAP_BY_ORDINAL(names->u1.Ordinal)) continue;
      auto* byName = reinterpret_cast<IMAGE_IMPORT_BY_NAME*>(base + names->u1.AddressOfData);
      if (std::strcmp(reinterpret_cast<char*>(byName->Name), "MessageBoxA") != 0) continue;
      DWORD old = 0;
      // The slot may lie in a read-only page, where a plain write would fault. The second call
      // restores the protection and needs somewhere to store the previous one, hence old twice.
      VirtualProtect(&slots->u1.Function, sizeof slots->u1.Function, PAGE_READWRITE, &old);
      slots->u1.Function = reinterpret_cast<ULONG_PTR>(&messageBoxToStderr);
      VirtualProtect(&slots->u1.Function, sizeof slots->u1.Function, old, &old);
      return true;
    }
  }
  return false;
}

[[maybe_unused]] const bool messageBoxRedirected = redirectMessageBox();
#endif
}  // namespace

// The counter separates objects within the process, the random number separates processes.
// create_directory returns false for a folder that already exists, and the loop then tries another
// name; other errors throw.
ScratchDir::ScratchDir() {
  static std::atomic<unsigned> counter{0};
  std::random_device rd;
  for (;;) {
    path_ = fs::temp_directory_path() /
            ("zorv-test-" + std::to_string(rd()) + "-" + std::to_string(counter++));
    if (fs::create_directory(path_)) break;
  }
}

// A test may have taken rights away from the folder, which would keep its entries from being
// removed. The error_code overloads keep failures from throwing out of a destructor.
ScratchDir::~ScratchDir() {
  std::error_code ec;
  fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ec);
  fs::remove_all(path_, ec);
}

void writeFile(const std::string& path, std::string_view bytes) {
  std::ofstream f(path, std::ios::binary);
  f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!f) throw std::runtime_error("cannot write " + path);
}

// A file that cannot be opened gives an empty string, the same as an empty file.
std::string readFile(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  std::ostringstream s;
  s << f.rdbuf();
  return s.str();
}

#ifndef _WIN32
// Strings and the argument array are built before fork: in the child, another thread's lock on the
// allocator could stay held for good. argv points into argvText, which must not change after that.
ChildResult runConverterChild(const std::vector<std::string>& args, const fs::path& cwd, const ChildOptions& options) {
  std::vector<std::string> argvText{ZORV_EXE};
  argvText.insert(argvText.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& a : argvText) argv.push_back(a.data());
  argv.push_back(nullptr);
  const std::string dir = cwd.string();
  cpu_set_t cpus;
  CPU_ZERO(&cpus);
  // Picks the first processors this process may itself use: with 2, 3 and 5 allowed and two asked
  // for, the child gets 2 and 3. Zero leaves the affinity alone.
  if (options.processors) {
    cpu_set_t mine;
    sched_getaffinity(0, sizeof mine, &mine);
    for (int cpu = 0, taken = 0; cpu < CPU_SETSIZE && taken < static_cast<int>(options.processors); ++cpu) {
      if (CPU_ISSET(cpu, &mine)) CPU_SET(cpu, &cpus), ++taken;
    }
  }

  int outPipe[2], errPipe[2];
  if (pipe(outPipe) != 0 || pipe(errPipe) != 0) return {};
  const pid_t pid = fork();
  if (pid == 0) {
    int in = open("/dev/null", O_RDONLY);
    // _exit skips the exit handlers and stdio buffers copied from the parent, which would
    // otherwise be run or written twice. 126 marks a failed preparation, 127 a failed execv.
    if (in < 0 || dup2(in, 0) < 0 || dup2(outPipe[1], 1) < 0 || dup2(errPipe[1], 2) < 0) _exit(126);
    // Nothing above the standard three reaches the converter: its first files would otherwise
    // not take the numbers closed below.
    for (int fd = 3; fd < 64; ++fd) close(fd);
    for (int fd : options.closed) close(fd);
    if (chdir(dir.c_str()) != 0) _exit(126);
    const std::pair<int, unsigned long long> limits[] = {
        {RLIMIT_FSIZE, options.fileSizeLimit}, {RLIMIT_AS, options.memoryLimit}, {RLIMIT_STACK, options.stackLimit}};
    for (const auto& [resource, bytes] : limits) {
      // All bits set means no limit was asked for.
      if (bytes == ~0ull) continue;
      struct rlimit limit = {static_cast<rlim_t>(bytes), static_cast<rlim_t>(bytes)};
      if (setrlimit(resource, &limit) != 0) _exit(126);
    }
    if (options.processors && sched_setaffinity(0, sizeof cpus, &cpus) != 0) _exit(126);
    // The test runner may ignore or block signals; the converter must cope with their defaults.
    for (int s = 1; s < NSIG; ++s) signal(s, SIG_DFL);
    // A signal mask survives execv, so it has to be emptied here.
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    execv(argv[0], argv.data());
    _exit(127);
  }
  // While the parent holds a write end, its reads would never see the end of the pipe.
  close(outPipe[1]);
  close(errPipe[1]);
  ChildResult result;
  // Both pipes at once: a child blocked on a full pipe would never end.
  struct pollfd fds[2] = {{outPipe[0], POLLIN, 0}, {errPipe[0], POLLIN, 0}};
  std::string* sinks[2] = {&result.out, &result.err};
  int openPipes = 2;
  if (options.stdoutReaderGone) {
    close(fds[0].fd);
    // poll skips negative descriptors, so the entry can stay in the array.
    fds[0].fd = -1;
    --openPipes;
  }
  using Clock = std::chrono::steady_clock;
  const auto started = Clock::now();
  const auto since = [&] {
    return static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - started).count());
  };
  bool signalled = options.signal == 0;
  bool killed = false;
  while (openPipes > 0) {
    // With a deadline of 5000, a signal due at 200 and 50 ms gone, the wait is 4950, then cut to
    // 150. After the kill, the deadline no longer bounds it.
    int wait = killed ? -1 : std::max(0, options.deadlineMs - since());
    if (!signalled) wait = std::max(0, std::min(wait, options.signalAfterMs - since()));
    if (poll(fds, 2, wait) < 0) break;
    if (!signalled && since() >= options.signalAfterMs) {
      kill(pid, options.signal);
      signalled = true;
    }
    if (!killed && since() >= options.deadlineMs) {
      kill(pid, SIGKILL);
      killed = true;
    }
    for (int i = 0; i < 2; ++i) {
      // A hang-up can come with data still in the pipe, so it leads to a read too; the pipe is
      // closed only once read returns nothing.
      if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
      char buffer[4096];
      ssize_t n = read(fds[i].fd, buffer, sizeof buffer);
      if (n > 0) {
        sinks[i]->append(buffer, static_cast<size_t>(n));
      } else {
        close(fds[i].fd);
        fds[i].fd = -1;
        --openPipes;
      }
    }
  }
  int status = 0;
  struct rusage usage {};
  wait4(pid, &status, 0, &usage);
  // -1 stands for the deadline's kill; a child ended by a signal gives 128 plus its number, so
  // SIGKILL (9) sent by others gives 137.
  result.status = killed ? -1 : WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  result.peakMemoryKb = usage.ru_maxrss;
  return result;
}

namespace {
// Within single quotes the shell takes everything literally except the quote itself, which is
// closed, escaped and reopened: a'b becomes 'a'\''b'.
std::string shellQuoted(const std::string& text) {
  std::string q = "'";
  for (char c : text) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}
}  // namespace
#endif

int runProgram(const std::string& program, const std::vector<std::string>& args,
               const std::string& workDir, const std::string& stdoutPath,
               const std::string& stderrPath) {
  const std::string out = stdoutPath.empty() ? kNullDevice : stdoutPath;
  const std::string err = stderrPath.empty() ? kNullDevice : stderrPath;
#ifdef _WIN32
  return runWindowsProgram(program, workDir, args, out, err);
#else
  std::string cmd;
  if (!workDir.empty()) cmd = "cd " + shellQuoted(workDir) + " && ";
  cmd += shellQuoted(program);
  for (const std::string& a : args) cmd += " " + shellQuoted(a);
  cmd += " <" + std::string(kNullDevice) + " >" + shellQuoted(out);
  // Opening the same file twice would give each stream its own offset, and they would overwrite
  // each other; 2>&1 shares one, and must follow the redirection of standard output.
  cmd += err == out ? std::string(" 2>&1") : " 2>" + shellQuoted(err);
  int rc = std::system(cmd.c_str());
  return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
#endif
}

ParsedJson::ParsedJson(std::string_view json, const ParseOptions& options) {
  writeFile(dir_.file("in.json"), json);
  input_ = std::fopen(dir_.file("in.json").c_str(), "rb");
  log_.open(dir_.file("JReaderErrors.txt"), "JReaderErrors.txt", OutputFile::Mode::Text);
  parser_ = std::make_unique<JParser>(input_, &log_);
  status_ = parser_->parse(options);
}

ParsedJson::~ParsedJson() {
  // The parser was given input_, so it goes before the file is closed.
  parser_.reset();
  if (input_) std::fclose(input_);
}

std::string ParsedJson::errors() {
  // Text still buffered in the open log would be missing from the file read next.
  log_.flush();
  return readFile(log_.writtenPath());
}

#ifndef _WIN32
TerminalStdin::TerminalStdin(std::string_view typed) {
  int slave = -1;
  if (openpty(&master_, &slave, nullptr, nullptr, nullptr) != 0) {
    master_ = -1;
    return;
  }
  std::fflush(stdin);
  savedStdin_ = dup(0);
  dup2(slave, 0);
  close(slave);
  // Clears an end-of-file state left by earlier reads, which could keep stdin from reading the
  // terminal.
  std::clearerr(stdin);
  if (!typed.empty() && write(master_, typed.data(), typed.size()) != static_cast<ssize_t>(typed.size())) {
    close(master_);  // ok() tells
    master_ = -1;
  }
  tcdrain(master_);
}

TerminalStdin::~TerminalStdin() {
  if (master_ < 0) return;
  std::fflush(stdin);
  dup2(savedStdin_, 0);
  close(savedStdin_);
  close(master_);
  std::clearerr(stdin);
}

// Reads descriptor 0 directly, so bytes stdio has already buffered are not included. The zero
// timeout ends the loop when nothing is waiting, where a plain read would block.
std::string TerminalStdin::unread() {
  std::string rest;
  struct pollfd in = {0, POLLIN, 0};
  char buffer[256];
  while (poll(&in, 1, 0) == 1 && (in.revents & POLLIN)) {
    ssize_t n = read(0, buffer, sizeof buffer);
    if (n <= 0) break;
    rest.append(buffer, static_cast<size_t>(n));
  }
  return rest;
}
#endif

}  // namespace zorv::test
