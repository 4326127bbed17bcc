#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace zorv {

// The run's abort signal: carries no data, only the driver catches it.
struct ConversionAbort {};

// Prints the banner, shows the message box titled "Error", then raises ConversionAbort.
// Standard error gets, after "Error: <message>", the lines that say where: the given ones,
// then those noted on this thread (noteFatalWhere), then what this thread was converting.
[[noreturn]] void fatalError(std::string_view message, std::string_view where = {});
// "Not Implemetned %x" through fatalError.
[[noreturn]] void notImplemented(uint32_t code);

// A line for the next fatal error of this thread, from code that fails without raising it
// itself (an output that cannot be opened names its path and the system's reason).
void noteFatalWhere(std::string line);
// "file '<absolute path>': <reason>", the where-line of a file.
std::string fileWhere(const std::string& path, const std::string& reason);
// The system's text for an errno value, or `fallback` when there is none (error 0). Safe on
// every thread, unlike std::strerror: level workers report their own files.
std::string systemReason(int error, const char* fallback);

// What this thread is converting, for the where-line of a fatal error that comes up there:
// "while converting level 5, event 118 "Null", line 77589". Each part is shown once set.
struct ConversionPlace {
  bool hasLevel = false;
  int32_t level = 0;
  bool hasEvent = false;
  int32_t eventId = 0;
  std::string_view eventType;  // the converter's own text, alive while its scope is
  int32_t line = 0;  // 0: not known
};
ConversionPlace& conversionPlace();
// Sets this thread's conversion place while it lives; the place before comes back after it.
class ConversionPlaceScope {
 public:
  explicit ConversionPlaceScope(const ConversionPlace& now) : saved_(conversionPlace()) { conversionPlace() = now; }
  ~ConversionPlaceScope() { conversionPlace() = saved_; }
  ConversionPlaceScope(const ConversionPlaceScope&) = delete;
  ConversionPlaceScope& operator=(const ConversionPlaceScope&) = delete;

 private:
  ConversionPlace saved_;
};
// The where-lines of this thread (noted lines and the conversion place), cleared as they are read.
std::string takeFatalWhere();

}  // namespace zorv
