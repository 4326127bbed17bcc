// The Question List event.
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

// Unlike the button event, this one needs no intermediate arrays: each answer is read straight
// into its option.
struct QuestionListRecord : EventRecord {
  std::string title;
  int32_t optionCount = 5;  // always all five
  std::array<QuestionOption, 5> options;

  void read(const RunContext& ctx, JReader& eventCursor, JReader& details);
  void write(const RunContext& ctx, JWriter& writer) const;
};

void QuestionListRecord::read(const RunContext& ctx, JReader& eventCursor, JReader& details) {
  readHeader(ctx, eventCursor, QuestionListEvent);
  rereadPictureName(details, picture1);
  // The source's "text" becomes the title written in "particular", not the inherited text member.
  details.readString("text", title);
  for (int n = 1; n <= 5; ++n) {
    QuestionOption& option = options[static_cast<size_t>(n - 1)];
    details.readString(NumberedName("answer_", n), option.label);
    details.readInt(NumberedName("answer_", n, "_chain_event"), option.chain);
    uint8_t flag = 0;
    // The load's result is tested along with the flag. This matters for the second test, where
    // flag may still be 1 from the backup key: if the return key cannot be loaded, that old value
    // must not count. With both keys true the action ends as ReturnToQuestion (1).
    if (details.loadBoolByte(NumberedName("answer_", n, "_force_backup_one_step"), flag) && flag) {
      option.postChainAction = BackupOneStep;
    }
    // Applied after the backup, so returning to the question wins.
    if (details.loadBoolByte(NumberedName("answer_", n, "_return_to_question"), flag) && flag) {
      option.postChainAction = ReturnToQuestion;
    }
    // Presence is not read from a key here but follows from the label, so this line must stay
    // after the label is read. An answer without text may still carry a chain.
    option.present = option.label.empty() ? 0 : 1;
  }
}

void QuestionListRecord::write(const RunContext& ctx, JWriter& writer) const {
  writeHeader(ctx, writer);
  writer.beginObject("particular");
  writer.writeString("title", title);
  writer.writeInt("numButton", optionCount);
  writer.beginArray("options");
  // Unused options are written as well, which keeps the array in agreement with numButton.
  for (const QuestionOption& option : options) {
    writer.oneLineElement([&] {
      writer.writeString("label", option.label);
      writer.writeBool("present", option.present != 0);
      writer.writeEnum("postChainAction", static_cast<uint32_t>(option.postChainAction), PostChainActionNames);
      writer.writeUnsigned("chain", option.chain);
    });
  }
  writer.endArray();
  writer.endObject();
}

constexpr EventTypeRow kRows[] = {{"Question List", convertRecord<QuestionListRecord>}};

}  // namespace

EventTypeRows questionListRows() { return kRows; }

}  // namespace zorv
