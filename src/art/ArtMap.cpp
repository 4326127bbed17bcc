#include "art/ArtMap.hpp"

#include "json/JReader.hpp"
#include "json/TextScans.hpp"
#include "platform/Console.hpp"
#include "platform/Diagnostics.hpp"
#include "platform/Fatal.hpp"
#include "run/RunContext.hpp"

namespace zorv {

namespace {

// A longer line is read as several lines, as a fixed line buffer would.
constexpr size_t kMaxPiece = 998;

// One piece of a line, its line feed included when it fits. CR LF reads as LF even though the
// file is opened in binary, so the table is the same whichever system wrote it. NUL is data.
bool readPiece(std::FILE* file, std::string& piece) {
  piece.clear();
  while (piece.size() < kMaxPiece) {
    int c = std::fgetc(file);
    if (c == EOF) break;
    if (c == '\r') {
      int next = std::fgetc(file);
      if (next == '\n') {
        c = '\n';
      } else if (next != EOF) {
        std::ungetc(next, file);
      }
    }
    piece.push_back(static_cast<char>(c));
    if (c == '\n') break;
  }
  return !piece.empty();
}

// A line of the art map that cannot be read: its console text, and a problem at its line.
void artMapLineProblem(const char* message, const std::string& line, int32_t lineNumber) {
  consoleProblem(Problem{ProblemKind::ArtMapFile, lineNumber, message, true}, std::string(message) + ":\n" + line + "\n");
}

// A name the art map cannot map: its console line, and a problem at the line of the record or
// event being converted.
void artMiss(std::string message) {
  const int32_t line = conversionPlace().line;
  const std::string text = message + "\n";
  consoleProblem(Problem{ProblemKind::ArtMapping, line > 0 ? line : 1, std::move(message)}, text);
}

// The strings of one piece; a problem prints the piece and keeps what was read before it.
ArtMapRow parseArtMapLine(RunContext& ctx, const std::string& line, int32_t lineNumber) {
  ArtMapRow row;
  size_t i = 0;
  for (;;) {
    while (i < line.size() && line[i] == ' ') ++i;
    if (i == line.size() || line[i] == '\n') break;
    if (line[i] != '"') {
      artMapLineProblem("Error reading string", line, lineNumber);
      break;
    }
    size_t close = line.find('"', i + 1);
    if (close == std::string::npos) {
      artMapLineProblem("syntax error in string", line, lineNumber);
      if (!ctx.design.artMapPromptShown) {
        ctx.design.artMapPromptShown = true;
        consolePrint("Press Enter -->");
        consoleReadLine();
      }
      break;
    }
    row.push_back(line.substr(i + 1, close - i - 1));
    i = close + 1;
  }
  return row;
}

const std::string& column(const ArtMapRow& row, size_t index) {
  static const std::string empty;
  return index < row.size() ? row[index] : empty;
}

}  // namespace

void loadArtMap(RunContext& ctx, std::FILE* file) {
  ctx.design.artMap.rows.clear();
  std::string line;
  int32_t lineNumber = 1;
  while (readPiece(file, line)) {
    ArtMapRow row = parseArtMapLine(ctx, line, lineNumber);
    if (!row.empty()) ctx.design.artMap.rows.push_back(std::move(row));
    if (line.back() == '\n') ++lineNumber;
  }
}

const ArtMapRow* findArtMapRow(const RunContext& ctx, std::string_view key) {
  for (const ArtMapRow& row : ctx.design.artMap.rows) {
    if (row[0] == key) return &row;
  }
  return nullptr;
}

WallSlotTable buildWallSlotTable(JReader& artSlots) {
  WallSlotTable slots;
  slots[0] = "none";
  for (int n = 1; n <= 3; ++n) {
    artSlots.optional = true;
    std::string set;
    if (!artSlots.readString(format("Wall_%d", n), set) || set == "none") continue;
    for (int j = 1; j <= 5; ++j) {
      slots[static_cast<size_t>(5 * (n - 1) + j)] = set + format(" - slot %d", j);
    }
  }
  return slots;
}

BackdropSlotTable buildBackdropSlotTable(JReader& artSlots, int32_t isOverland, int32_t levelId) {
  BackdropSlotTable slots;
  slots[0] = "none";
  for (int n = 1; n <= 4; ++n) {
    artSlots.optional = true;
    std::string name;
    bool present = artSlots.readString(format("backdrop_%d", n), name);
    slots[static_cast<size_t>(n)] =
        present && name != "none" ? name : defaultBackdropArtSet(isOverland, levelId);
  }
  return slots;
}

std::string defaultBackdropArtSet(int32_t isOverland, int32_t levelId) {
  if (isOverland == 0) return std::string();
  switch (levelId) {
    case 1:
      return "Western Cormyr";
    case 3:
      return "Web Realm";
    case 4:
      return "Southern Ksoh";
    default:
      return "Moonsea Realms";
  }
}

int32_t wallNumberOf(std::string_view name, const WallSlotTable& slots) {
  for (size_t i = 0; i < slots.size(); ++i) {
    // Slot names differ mostly in their last character: look at it before the whole text.
    const std::string& slot = slots[i];
    if (slot.size() == name.size() && (name.empty() || slot.back() == name.back()) && textscan::sameText(slot, name)) {
      return static_cast<int32_t>(i) + 1;
    }
  }
  artMiss("Cannot determine wall graphic mapping for " + std::string(name));
  return 1;
}

WallSlotIndex::WallSlotIndex(const WallSlotTable& slots) : slots_(slots) {
  static_assert(std::tuple_size<WallSlotTable>::value <= 16, "a bit for each slot");
  for (size_t i = 0; i < slots.size(); ++i) buckets_[bucket(slots[i])] |= static_cast<uint16_t>(1u << i);
}

int32_t WallSlotIndex::numberOf(std::string_view name) const {
  // Equal texts share a bucket, and the lowest slot comes first, as in the table's order.
  for (unsigned bits = buckets_[bucket(name)]; bits != 0; bits &= bits - 1) {
#if defined(__GNUC__)
    const unsigned i = static_cast<unsigned>(__builtin_ctz(bits));
#else
    unsigned i = 0;
    while (!(bits >> i & 1)) ++i;
#endif
    if (textscan::sameText(slots_[i], name)) return static_cast<int32_t>(i) + 1;
  }
  return wallNumberOf(name, slots_);  // none: reported there
}

int32_t backdropIndexOf(std::string_view name, const BackdropSlotTable& slots) {
  if (name.empty() || textscan::sameText(name, "none")) return 0;
  for (size_t i = 0; i < slots.size(); ++i) {
    if (textscan::sameText(slots[i], name)) return static_cast<int32_t>(i);
  }
  artMiss("Cannot map backdrop name '" + std::string(name) + "'");
  return 0;
}

WallSlotGraphics mapWallSlotGraphics(const RunContext& ctx, std::string_view slotName) {
  WallSlotGraphics files;
  if (slotName.empty() || slotName == "none") return files;
  const ArtMapRow* row = findArtMapRow(ctx, slotName);
  if (!row) {
    artMiss("Cannot determine Art Mapping for " + std::string(slotName));
    return files;
  }
  files.wallFile = column(*row, 1);
  files.doorFile = column(*row, 2);
  files.overlayFile = column(*row, 3);
  return files;
}

std::string mapBackdropGraphic(const RunContext& ctx, std::string_view name) {
  if (name.empty() || name == "none") return std::string();
  if (const ArtMapRow* row = findArtMapRow(ctx, name)) return column(*row, 1);
  constexpr std::string_view png = ".png";
  bool isPng = name.size() >= png.size() && name.substr(name.size() - png.size()) == png;
  if (!isPng) artMiss("Cannot map background named '" + std::string(name) + "' to a graphic file");
  return std::string(name);
}

void mapPictureFile(const RunContext& ctx, std::string_view pictureName, std::string& file) {
  const ArtMapRow* row = findArtMapRow(ctx, pictureName);
  if (!row) {
    artMiss("Unable to map graphic for picture '" + std::string(pictureName) + "'");
  } else if (row->size() < 2) {
    artMiss("Cannot map picture for '" + std::string(pictureName) + "'");
  } else {
    file = (*row)[1];
  }
}

}  // namespace zorv
