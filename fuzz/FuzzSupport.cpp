#include "FuzzSupport.hpp"

namespace zorv::fuzz {

void quietConsole() {
  (void)std::freopen("/dev/null", "r", stdin);
  (void)std::freopen("/dev/null", "w", stdout);
}

std::FILE* openBytes(const uint8_t* data, size_t size) {
  if (size == 0) return std::fopen("/dev/null", "rb");
  return fmemopen(const_cast<uint8_t*>(data), size, "rb");
}

}  // namespace zorv::fuzz
