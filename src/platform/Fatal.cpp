#include "platform/Fatal.hpp"

#include <cstring>
#include <filesystem>
#include <string>
#include <utility>

#include "platform/Console.hpp"
#include "platform/Diagnostics.hpp"

namespace zorv {

namespace {
// Only what needs no destructor lives per thread: a thread-local with one makes the C++
// runtime on Windows keep a thread key that it deletes at exit, and that delete can wait
// for ever on the threads library's key lock (seen under Wine: the process never ended).
// The noted lines are taken, and freed, by the fatal error that follows them on the thread.
thread_local std::string* notedWhere = nullptr;
thread_local ConversionPlace place;
}  // namespace

void noteFatalWhere(std::string line) {
  if (!notedWhere) notedWhere = new std::string;
  *notedWhere += line;
  *notedWhere += '\n';
}

std::string fileWhere(const std::string& path, const std::string& reason) {
  std::error_code ec;
  std::filesystem::path absolute = std::filesystem::absolute(std::filesystem::u8path(path), ec);
  // When the absolute path cannot be formed, the path is named as it was given.
  return "file '" + (ec ? path : absolute.u8string()) + "': " + reason;
}

namespace {
// strerror_r comes in two forms: the XSI one fills the buffer, the GNU one may return a
// static text instead.
[[maybe_unused]] const char* reasonText(int result, const char* buffer) { return result == 0 ? buffer : nullptr; }
[[maybe_unused]] const char* reasonText(const char* result, const char*) { return result; }
}  // namespace

std::string systemReason(int error, const char* fallback) {
  if (error == 0) return fallback;
  char buffer[256] = {};
#ifdef _WIN32
  const char* text = strerror_s(buffer, sizeof buffer, error) == 0 ? buffer : nullptr;
#else
  const char* text = reasonText(strerror_r(error, buffer, sizeof buffer), buffer);
#endif
  return text && *text ? text : fallback;
}

ConversionPlace& conversionPlace() { return place; }

std::string takeFatalWhere() {
  std::string where;
  if (notedWhere) {
    where = std::move(*notedWhere);
    delete notedWhere;
    notedWhere = nullptr;
  }
  if (place.hasLevel || place.hasEvent) {
    std::string line = "while converting";
    if (place.hasLevel) line += format(" level %d", place.level);
    if (place.hasEvent) {
      if (place.hasLevel) line += ",";
      line += format(" event %d \"%.*s\"", place.eventId, static_cast<int>(place.eventType.size()),
                     place.eventType.data());
    }
    if (place.line > 0) line += format(", line %d", place.line);
    where += line + "\n";
  }
  place = ConversionPlace();
  return where;
}

void fatalError(std::string_view message, std::string_view where) {
  // Before the place is taken for the where-lines: the diagnostics name its line.
  const int32_t line = conversionPlace().line;
  reportProblem(Problem{ProblemKind::Fatal, line > 0 ? line : 1, std::string(message)});
  std::string lines(where);
  lines += takeFatalWhere();
  Report r(Report::Kind::Fatal, message);
  r.where = lines;
  reporter().deliver(r);
  throw ConversionAbort{};
}

void notImplemented(uint32_t code) { fatalError(format("Not Implemetned %x", code)); }

}  // namespace zorv
