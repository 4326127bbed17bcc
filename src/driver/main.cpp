#include <string>
#include <vector>

#include "driver/Driver.hpp"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  return zorv::runConverter(args);
}
