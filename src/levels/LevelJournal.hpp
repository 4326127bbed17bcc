#pragma once
// What a level converted on a worker shows and reports, recorded in order for the main thread to
// replay in level order: its console texts, its reports to the console and the error log, its
// problems for the diagnostics, and the points where its file is opened and closed.
#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/Diagnostics.hpp"
#include "platform/Reporter.hpp"

namespace zorv {

class OutputFile;

// One lock for the levels' journals and the order of the work. The main thread waits on `logged`
// (a journal's entries, its end, the workers stopping), the workers on `changed`.
struct LevelsShared {
  std::mutex mutex;
  std::condition_variable logged;
  std::condition_variable changed;
  bool stopping = false;
};

class LevelJournal final : public Reporter {
 public:
  explicit LevelJournal(LevelsShared& shared) : shared_(shared) {}

  // A fatal error is kept apart: the main thread raises it again when it comes to it.
  void deliver(const Report& report) override;

  // On the worker: where the level's file is opened (by its name) and closed.
  void opened(std::string_view fileName) { publish(Entry(Entry::Open, std::string(fileName))); }
  void closed() { publish(Entry(Entry::Close)); }
  // On the worker: the level failed, and nothing more comes.
  void ended();

  // The failure's message, when fatalError ended the level (not another abort).
  const std::optional<std::string>& fatalMessage() const { return fatalMessage_; }
  const std::string& fatalWhere() const { return fatalWhere_; }

  enum class Replayed { Closed, Ended, Stopped };
  // On the main thread: shows and reports the entries as they come, calls opened with the file's
  // name at its Open, and returns at the Close, at the end of a failed level's entries, or when
  // the workers stopped first.
  template <typename Opened>
  Replayed replay(Opened opened) {
    std::vector<Entry> batch;
    for (;;) {
      bool ended = false;
      if (!take(batch, ended)) return ended ? Replayed::Ended : Replayed::Stopped;
      for (Entry& e : batch) {
        if (e.kind == Entry::Close) return Replayed::Closed;
        if (e.kind == Entry::Open) {
          opened(e.text);
        } else {
          show(e);
        }
      }
      batch.clear();
    }
  }

 private:
  struct Entry {
    enum Kind { Reported, Open, Close };
    explicit Entry(Kind k, std::string t = {}) : kind(k), text(std::move(t)) {}
    Kind kind;
    Report::Kind reported = Report::Kind::Text;
    std::string text;
    OutputFile* errorLog = nullptr;
    bool waitsAllowed = true;
    std::optional<Problem> problem;
  };

  void publish(Entry entry);
  // Waits for entries and takes them; false when none will come (ended: the level failed).
  bool take(std::vector<Entry>& batch, bool& ended);
  static void show(Entry& entry);

  LevelsShared& shared_;
  std::optional<std::string> fatalMessage_;
  std::string fatalWhere_;
  std::vector<Entry> log_;  // not yet replayed
  bool ended_ = false;      // failed: the log is complete
};

}  // namespace zorv
