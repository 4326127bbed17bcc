#include "platform/Interrupts.hpp"

#include <atomic>
#include <cstddef>

#ifdef _WIN32
#include <windows.h>

#include <cstdlib>
#else
#include <pthread.h>
#include <signal.h>
#include <unistd.h>
#endif

#include "platform/OutputFile.hpp"

namespace zorv {

namespace {

// Frames are kept small (the build refuses one over 16 KB) and nothing recurses with the
// design's depth, so a few MB are plenty; sanitizers need several times as much.
#if defined(__SANITIZE_ADDRESS__)
constexpr size_t kScale = 4;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr size_t kScale = 4;
#else
constexpr size_t kScale = 1;
#endif
#else
constexpr size_t kScale = 1;
#endif
constexpr size_t kRunStack = (size_t{4} << 20) * kScale;
[[maybe_unused]] constexpr size_t kWorkerStack = (size_t{1} << 20) * kScale;

struct Run {
  const std::function<int()>* body = nullptr;
  int status = 0;
  std::atomic<bool> finished{false};
#ifndef _WIN32
  pthread_t waiter{};
#endif
};

#ifdef _WIN32

BOOL WINAPI onConsoleEvent(DWORD event) {
  removeTemporaryFilesForExit();
  std::_Exit(event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT ? 130 : 129);
}

DWORD WINAPI runBody(LPVOID argument) {
  Run& run = *static_cast<Run*>(argument);
  run.status = (*run.body)();
  return 0;
}

#else

constexpr int kFinished = SIGUSR1;

void* runBody(void* argument) {
  Run& run = *static_cast<Run*>(argument);
  run.status = (*run.body)();
  run.finished.store(true);
  pthread_kill(run.waiter, kFinished);
  return nullptr;
}

#endif

}  // namespace

int runInterruptible(const std::function<int()>& body) {
  Run run;
  run.body = &body;
#ifdef _WIN32
  SetConsoleCtrlHandler(onConsoleEvent, TRUE);
  HANDLE thread = CreateThread(nullptr, kRunStack, runBody, &run, STACK_SIZE_PARAM_IS_A_RESERVATION, nullptr);
  if (!thread) return -1;
  WaitForSingleObject(thread, INFINITE);
  CloseHandle(thread);
  return run.status;
#else
  // Blocked before any thread exists, so that every thread inherits it and only the wait below
  // takes these signals.
  sigset_t signals;
  sigemptyset(&signals);
  for (int s : {SIGINT, SIGTERM, SIGHUP, kFinished}) sigaddset(&signals, s);
  sigset_t before;
  pthread_sigmask(SIG_BLOCK, &signals, &before);
#ifdef __GLIBC__
  // The workers' stacks too, whatever the stack limit says (std::thread takes the default).
  pthread_attr_t defaults;
  if (pthread_attr_init(&defaults) == 0) {
    if (pthread_attr_setstacksize(&defaults, kWorkerStack) == 0) pthread_setattr_default_np(&defaults);
    pthread_attr_destroy(&defaults);
  }
#endif
  run.waiter = pthread_self();
  pthread_attr_t attributes;
  pthread_t thread;
  bool made = pthread_attr_init(&attributes) == 0;
  if (made) {
    made = pthread_attr_setstacksize(&attributes, kRunStack) == 0 &&
           pthread_create(&thread, &attributes, runBody, &run) == 0;
    pthread_attr_destroy(&attributes);
  }
  if (!made) {
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
    return -1;
  }
  for (;;) {
    int signal = 0;
    if (sigwait(&signals, &signal) != 0) continue;
    if (signal == kFinished) {
      if (run.finished.load()) break;
      continue;  // not ours: the run goes on
    }
    removeTemporaryFilesForExit();
    _exit(128 + signal);
  }
  pthread_join(thread, nullptr);
  pthread_sigmask(SIG_SETMASK, &before, nullptr);
  return run.status;
#endif
}

}  // namespace zorv
