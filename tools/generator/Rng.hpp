// The generator's random numbers: splitmix64, the same stream on every platform and standard
// library, so that a seed names one design everywhere.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace gen {

// A list of words to draw from.
using Names = std::vector<std::string_view>;

class Rng {
 public:
  explicit Rng(uint64_t seed) : state_(seed) {}
  uint64_t next() {
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  int64_t range(int64_t lo, int64_t hi) {
    return lo + static_cast<int64_t>(next() % static_cast<uint64_t>(hi - lo + 1));
  }
  int range(int lo, int hi) { return static_cast<int>(range(int64_t{lo}, int64_t{hi})); }
  bool perMille(int n) { return static_cast<int>(next() % 1000) < n; }
  std::string_view pick(const Names& names) {
    return names[static_cast<size_t>(next() % names.size())];
  }

 private:
  uint64_t state_;
};

}  // namespace gen
