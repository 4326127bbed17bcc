#include "driver/EarlierRuns.hpp"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <iterator>
#include <string_view>

#include "json/JReader.hpp"
#include "platform/Console.hpp"
#include "run/RunContext.hpp"

namespace zorv {

namespace {

// The names of the files in the output folder.
std::vector<std::string> outputFolderNames(const RunContext& ctx) {
  namespace fs = std::filesystem;
  std::vector<std::string> names;
  std::error_code ec;
  const fs::path folder = fs::u8path(ctx.settings.outputFolder.empty() ? std::string(".") : ctx.settings.outputFolder);
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    names.push_back(it->path().filename().u8string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

// "Level%03d.txt" for some id.
bool isLevelFileName(const std::string& name) {
  int id = 0;
  char tail = 0;
  return std::sscanf(name.c_str(), "Level%d.tx%c", &id, &tail) == 2 && tail == 't' && format("Level%03d.txt", id) == name;
}

}  // namespace

// A run stopped part-way (killed, or its machine stopped) may leave the temporary files its outputs
// were written under: "<output>.<number>.part". They are no one's but this program's. (The
// diagnostics file's is made again, under the same name, before this.)
void removeTemporariesOfEarlierRuns(const RunContext& ctx) {
  static const std::string_view kOutputs[] = {"monsters.txt",   "spells.txt",  "items.txt",
                                              "GlobalData.txt", "Classes.txt", "JReaderErrors.txt"};
  for (const std::string& name : outputFolderNames(ctx)) {
    constexpr std::string_view kPart = ".part";
    if (name.size() <= kPart.size() || name.compare(name.size() - kPart.size(), kPart.size(), kPart) != 0) continue;
    const std::string stem = name.substr(0, name.size() - kPart.size());
    const size_t dot = stem.find_last_of('.');
    if (dot == std::string::npos || dot + 1 == stem.size() ||
        stem.find_first_not_of("0123456789", dot + 1) != std::string::npos) {
      continue;
    }
    const std::string output = stem.substr(0, dot);
    if (!isLevelFileName(output) && std::find(std::begin(kOutputs), std::end(kOutputs), output) == std::end(kOutputs)) {
      continue;
    }
    if (std::remove(ctx.settings.outputPath(name).c_str()) == 0) {
      consoleNote(format("Note: removed %s%s, a temporary file left by an earlier run that was stopped\n",
                         ctx.settings.outputFolder.c_str(), name.c_str()));
    }
  }
}

// Level files in the output folder that this design does not write are named on standard
// error: a design that lost levels leaves the earlier run's files beside the new ones, and
// they are the user's to remove.
int noteFilesOfEarlierRuns(const RunContext& ctx, const JReader& root) {
  std::vector<std::string> written;
  JReader levels(root);
  levels.optional = true;
  levels.forEachElement("levels", [&](JReader& level) {
    level.optional = true;
    written.push_back(format("Level%03d.txt", level.getInt("id")));
  });
  for (const std::string& name : outputFolderNames(ctx)) {
    if (!isLevelFileName(name) || std::find(written.begin(), written.end(), name) != written.end()) continue;
    consoleNote(format("Note: %s%s is left from an earlier run: this design has no level of that id (the file was not changed)\n",
                       ctx.settings.outputFolder.c_str(), name.c_str()));
  }
  std::sort(written.begin(), written.end());
  return static_cast<int>(std::unique(written.begin(), written.end()) - written.begin());
}

}  // namespace zorv
