/*
 * Records the problems of a run and turns them into the diagnostics file's text and the closing
 * summary. RunReporter stands in front of the reporter that was current when it was made: it adds
 * each problem it receives to Diagnostics under its lock, then passes the report on. Diagnostics
 * keeps its list and its counts by kind in step, since add changes both.
 */
#include "platform/Diagnostics.hpp"

#include <array>
#include <unordered_map>

#include "platform/Console.hpp"

namespace zorv {

namespace {

// Summary names of the kinds, singular and plural, in the enumeration's order.
constexpr std::array<std::array<std::string_view, 2>, kProblemKinds> KindNames = {{
    {"missing data", "missing data"},
    {"other data report", "other data reports"},
    {"art mapping", "art mappings"},
    {"art map file line", "art map file lines"},
    {"reading stop", "reading stops"},
    {"unused member", "unused members"},
    {"fatal error", "fatal errors"},
}};

std::string counted(int n, std::string_view one, std::string_view many) {
  return std::to_string(n) + " " + std::string(n == 1 ? one : many);
}

}  // namespace

void Diagnostics::add(Problem problem) {
  if (problem.kind == ProblemKind::Fatal && count(ProblemKind::Fatal)) return;
  // A message is one line of the file whatever the design's texts hold.
  for (char& c : problem.message) {
    // Each character is replaced singly, so a CR LF pair becomes two spaces.
    if (c == '\n' || c == '\r') c = ' ';
  }
  // Counted before the move. The kind is the index, so the enumeration, kProblemKinds and
  // KindNames must change together.
  ++counts_[static_cast<int>(problem.kind)];
  problems_.push_back(std::move(problem));
}

std::string Diagnostics::fileText(std::string_view designPath, std::string_view artMapPath) const {
  std::string text;
  for (const Problem& p : problems_) {
    text += p.inArtMap ? artMapPath : designPath;
    text += format(":%d: %s: ", p.line, p.kind == ProblemKind::Fatal ? "error" : "warning");
    text += p.message;
    text += '\n';
  }
  return text;
}

std::string Diagnostics::summary(std::string_view readingLine) const {
  if (problems_.empty()) return "ConvertZORV: no problems\n" + std::string(readingLine);
  int kinds = 0;
  std::string byKind;
  for (int k = 0; k < kProblemKinds; ++k) {
    if (!counts_[k]) continue;
    // One missing lookup and two art mappings give "3 problems of 2 kinds (1 missing data, 2 art
    // mappings)".
    byKind += kinds++ ? ", " : "";
    byKind += counted(counts_[k], KindNames[k][0], KindNames[k][1]);
  }
  std::string text = "ConvertZORV: " + counted(static_cast<int>(problems_.size()), "problem", "problems") +
                     " of " + counted(kinds, "kind", "kinds") + " (" + byKind + ")\n";
  text += readingLine;

  // The keys are views of the stored messages, which stay unchanged during this call.
  std::unordered_map<std::string_view, int> repeats;
  const Problem* frequent = nullptr;
  int most = 0;
  for (const Problem& p : problems_) {
    const int n = ++repeats[p.message];
    // On a tie the message that reached the count first stays; ten repeats print no line, eleven
    // do.
    if (n > most) {
      most = n;
      frequent = &p;
    }
  }
  if (most > 10) text += format("ConvertZORV: most frequent (%d times): ", most) + frequent->message + "\n";
  return text;
}

void reportProblem(const Problem& problem) {
  // Carries no text, so RunReporter records the problem without counting it as shown.
  Report r(Report::Kind::Problem);
  r.problem = &problem;
  reporter().deliver(r);
}

void RunReporter::deliver(const Report& report) {
  if (report.kind == Report::Kind::Problem && report.problem) {
    // Held for the recording alone, so a wait in the outer reporter does not block other threads
    // here.
    std::lock_guard<std::mutex> lock(mutex_);
    diagnostics_.add(*report.problem);
    if (!report.text.empty()) ++shown_;
  }
  Report passed = report;
  // Either side can forbid a wait: both must allow it.
  passed.waitsAllowed = report.waitsAllowed && waitsAllowed_;
  outer_.deliver(passed);
}

long RunReporter::shownProblems() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return shown_;
}

}  // namespace zorv
