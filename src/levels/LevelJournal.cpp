/*
 * Hands a worker's reports to the main thread through a log under the shared lock: the worker
 * appends entries, the main thread takes them in batches and delivers them to its own reporter.
 */
#include "levels/LevelJournal.hpp"

#include <utility>


namespace zorv {

void LevelJournal::deliver(const Report& report) {
  // Stored without the lock: the worker calls ended() afterwards, and its lock makes both strings
  // visible to the main thread.
  if (report.kind == Report::Kind::Fatal) {
    fatalMessage_ = std::string(report.text);
    fatalWhere_ = std::string(report.where);
    return;
  }
  Entry entry(Entry::Reported, std::string(report.text));
  entry.reported = report.kind;
  entry.errorLog = report.errorLog;
  entry.waitsAllowed = report.waitsAllowed;
  if (report.problem) entry.problem = *report.problem;
  publish(std::move(entry));
}

void LevelJournal::ended() {
  {
    std::lock_guard<std::mutex> lock(shared_.mutex);
    ended_ = true;
  }
  shared_.logged.notify_one();
}

void LevelJournal::publish(Entry entry) {
  {
    std::lock_guard<std::mutex> lock(shared_.mutex);
    log_.push_back(std::move(entry));
  }
  shared_.logged.notify_one();
}

bool LevelJournal::take(std::vector<Entry>& batch, bool& ended) {
  std::unique_lock<std::mutex> lock(shared_.mutex);
  shared_.logged.wait(lock, [&] { return !log_.empty() || ended_ || shared_.stopping; });
  // The batch comes in empty, so this empties the log. Entries left at an end or stop are still
  // returned; the next call gives false.
  batch.swap(log_);
  ended = ended_;
  return !batch.empty();
}

void LevelJournal::show(Entry& e) {
  Report r(e.reported, e.text);
  r.errorLog = e.errorLog;
  r.waitsAllowed = e.waitsAllowed;
  if (e.problem) r.problem = &*e.problem;
  reporter().deliver(r);
}

}  // namespace zorv
