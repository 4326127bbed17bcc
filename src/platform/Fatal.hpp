#pragma once
#include <cstdint>
#include <string_view>

namespace zorv {

// The run's abort signal: carries no data, only the driver catches it.
struct ConversionAbort {};

// Prints the banner, shows the message box titled "Error", then raises ConversionAbort.
[[noreturn]] void fatalError(std::string_view message);
// "Not Implemetned %x" through fatalError.
[[noreturn]] void notImplemented(uint32_t code);

}  // namespace zorv
