#pragma once
// The converter's version, written into every output and shown by the banner. Lowest layer,
// since the fatal path prints the banner.
#include <string_view>

namespace zorv {

inline constexpr std::string_view converterVersion = "1.0110";
inline constexpr std::string_view banner = "I am ConvertZORV version 1.0110";

}  // namespace zorv
