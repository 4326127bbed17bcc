#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "driver/Driver.hpp"
#include "platform/Interrupts.hpp"
#include "platform/MemoryLimit.hpp"
#include "platform/StartUp.hpp"

int main(int argc, char** argv) {
  zorv::prepareStandardStreams();
  zorv::fitAllocatorToMemoryLimit();  // memory limit: before the run's thread allocates
  // A program may be started with no arguments at all, not even its own name.
  std::vector<std::string> args(argc > 1 ? argv + 1 : argv, argc > 1 ? argv + argc : argv);
  int status = zorv::runInterruptible([&] { return zorv::runConverter(args); });
  if (status < 0) status = zorv::reportOutOfMemory();
#ifdef _WIN32
  // Every output is closed by now. The runtime's exit-time destructors only free memory, and on
  // Windows one of them could wait for ever on a lock of the threads library (seen under Wine).
  std::fflush(nullptr);
  std::_Exit(status);
#else
  return status;
#endif
}
