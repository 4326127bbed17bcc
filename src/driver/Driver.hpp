#pragma once
#include <string>
#include <vector>

namespace zorv {

// The whole run: arguments without the program name. Returns the process exit status
// (0 after a successful run, 1 after any fatal error).
int runConverter(const std::vector<std::string>& args);

}  // namespace zorv
