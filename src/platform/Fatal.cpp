#include "platform/Fatal.hpp"

#include <string>

#include "platform/Console.hpp"
#include "platform/Version.hpp"

namespace zorv {

void fatalError(std::string_view message) {
  if (ConsoleSink* sink = threadConsoleSink()) {
    sink->fatal(message);
    throw ConversionAbort{};
  }
  consolePrint(banner);
  consolePrint("\n");
  showMessageBox(message, "Error");
  throw ConversionAbort{};
}

void notImplemented(uint32_t code) { fatalError(format("Not Implemetned %x", code)); }

}  // namespace zorv
