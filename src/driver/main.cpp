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
  const int status = zorv::runInterruptible([&] { return zorv::runConverter(args); });
  return status < 0 ? zorv::reportOutOfMemory() : status;
}
