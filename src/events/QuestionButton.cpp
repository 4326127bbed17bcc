// The Question Button event.
#include <array>
#include <string>

#include "art/Pictures.hpp"
#include "events/EventConverter.hpp"
#include "events/EventRecord.hpp"
#include "events/QuestionOption.hpp"
#include "json/EnumTables.hpp"
#include "json/JReader.hpp"
#include "json/JWriter.hpp"
#include "json/NumberedName.hpp"

namespace zorv {

namespace {

// Works in two stages: the arrays collect the raw source values, and buttons holds the combined
// form that write() uses. The same index means the same button in each of them.
struct QuestionButtonRecord : EventRecord {
  // The source's values per button, 1 to 5 at indexes 0 to 4.
  std::array<int32_t, 5> forceBackup{};
  // The braces zero the numbers, so a key that sets nothing leaves 0 here rather than an
  // indeterminate value.
  std::array<int32_t, 5> present{};
  std::array<int32_t, 5> returnToQuestions{};
  std::array<uint32_t, 5> chain{};
  std::array<std::string, 5> label;
  int32_t buttonCount = 5;
  std::array<QuestionOption, 5> buttons;

  void read(const RunContext& ctx, JReader& eventCursor, JReader& details);
  void write(const RunContext& ctx, JWriter& writer) const;
};

// Keys are taken kind by kind, five buttons at a time, with button n stored at n - 1:
// "button_3_label" goes to label[2].
void QuestionButtonRecord::read(const RunContext& ctx, JReader& eventCursor, JReader& details) {
  readHeader(ctx, eventCursor, QuestionButtonEvent);
  for (int n = 1; n <= 5; ++n) {
    details.loadBoolInt(NumberedName("button_", n, "_force_backup_one_step"), forceBackup[static_cast<size_t>(n - 1)]);
  }
  for (int n = 1; n <= 5; ++n) {
    details.readInt(NumberedName("button_", n, "_chain_event"), chain[static_cast<size_t>(n - 1)]);
  }
  for (int n = 1; n <= 5; ++n) {
    details.readString(NumberedName("button_", n, "_label"), label[static_cast<size_t>(n - 1)]);
  }
  for (int n = 1; n <= 5; ++n) {
    details.loadBoolInt(NumberedName("button_", n, "_present"), present[static_cast<size_t>(n - 1)]);
  }
  for (int n = 1; n <= 5; ++n) {
    details.loadBoolInt(NumberedName("button_", n, "_return_to_questions"), returnToQuestions[static_cast<size_t>(n - 1)]);
  }
  details.readString("text", text);
  rereadPictureName(details, picture1);

  // Has to come after the five loops, since one button draws on several arrays. The two flags
  // collapse into one action: with both set the result is BackupOneStep (2), with only the return
  // flag ReturnToQuestion (1), and with neither DoNothing (0).
  for (size_t i = 0; i < buttons.size(); ++i) {
    QuestionOption& button = buttons[i];
    button.label = label[i];
    // Comes from the source's own flag, so a button can be present with an empty label; a Question
    // List works this out from the label instead.
    button.present = present[i];
    button.chain = chain[i];
    // Unlike a list option, backing up wins over returning to the question.
    button.postChainAction = forceBackup[i] ? BackupOneStep : returnToQuestions[i] ? ReturnToQuestion : DoNothing;
  }
}

void QuestionButtonRecord::write(const RunContext& ctx, JWriter& writer) const {
  writeHeader(ctx, writer);
  writer.beginObject("particular");
  writer.beginArray("buttonList");
  // Absent buttons are written too, with present false, so an element's position still tells which
  // button it is.
  for (const QuestionOption& button : buttons) {
    writer.oneLineElement([&] {
      writer.writeBool("present", button.present != 0);
      writer.writeString("label", button.label);
      writer.writeEnum("postChainAction", static_cast<uint32_t>(button.postChainAction), PostChainActionNames);
      writer.writeUnsigned("chain", button.chain);
    });
  }
  writer.endArray();
  writer.endObject();
}

constexpr EventTypeRow kRows[] = {{"Question Button", convertRecord<QuestionButtonRecord>}};

}  // namespace

EventTypeRows questionButtonRows() { return kRows; }

}  // namespace zorv
