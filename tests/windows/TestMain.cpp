// The tests' entry point on Windows: the process ends without the C++ runtime's exit-time
// destructors. GoogleTest keeps per-thread state in thread keys that those destructors delete,
// and under Wine a key's delete could wait for ever on the threads library's key lock: a test
// that passed then never ended.
#ifdef _WIN32
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  const int status = RUN_ALL_TESTS();
  std::fflush(nullptr);
  std::_Exit(status);
}
#endif
