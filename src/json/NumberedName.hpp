#pragma once
// Member names with a number inside ("monster_3_type", "step_07_action"), composed in place:
// events look up dozens of them each, and printing them costs more than the lookup.
#include <algorithm>
#include <charconv>
#include <cstddef>
#include <cstring>
#include <string_view>

namespace zorv {

class NumberedName {
 public:
  // prefix, n as "%0<digits>d" prints it, suffix.
  NumberedName(std::string_view prefix, int n, std::string_view suffix = {}, int digits = 1) {
    append(prefix);
    char number[16];
    const size_t length = static_cast<size_t>(std::to_chars(number, number + sizeof number, n).ptr - number);
    const size_t sign = n < 0 ? 1 : 0;
    append(std::string_view(number, sign));
    for (size_t shown = length; shown < static_cast<size_t>(digits); ++shown) append("0");
    append(std::string_view(number + sign, length - sign));
    append(suffix);
  }
  operator std::string_view() const { return std::string_view(text_, size_); }

 private:
  void append(std::string_view part) {
    const size_t n = std::min(part.size(), sizeof text_ - size_);
    if (n == 0) return;  // an empty part may have no bytes at all behind it
    std::memcpy(text_ + size_, part.data(), n);
    size_ += n;
  }
  char text_[64];  // the longest name asked for holds 41 bytes, with any int in it
  size_t size_ = 0;
};

}  // namespace zorv
