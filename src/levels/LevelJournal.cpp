#include "levels/LevelJournal.hpp"

#include <utility>

#include "platform/OutputFile.hpp"

namespace zorv {

void LevelJournal::problem(const Problem& found) {
  Entry entry{Entry::Diagnosed, {}, nullptr};
  entry.problem = found;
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
  batch.swap(log_);
  ended = ended_;
  return !batch.empty();
}

void LevelJournal::show(Entry& e) {
  switch (e.kind) {
    case Entry::Print:
      consolePrint(e.text);
      break;
    case Entry::ReadLine:
      consoleReadLine();
      break;
    case Entry::Report:
      consolePrint(e.text);
      if (e.errorLog) e.errorLog->write(e.text);
      break;
    case Entry::Counted:
      countProblem();
      break;
    case Entry::Diagnosed:
      if (Diagnostics* diagnostics = runDiagnostics()) diagnostics->add(std::move(e.problem));
      break;
    case Entry::Open:
    case Entry::Close:
      break;
  }
}

}  // namespace zorv
