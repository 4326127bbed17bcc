/*
 * Converts three kinds of question event: yes or no, a list of five answers, and five buttons.
 * Each read reduces what happens after an answer's chain to one index into PostChainActionNames,
 * which write turns back into a name. Lists and buttons share QuestionOption and write all five
 * entries, marking the unused ones as not present. They get there differently: a list fills its
 * options directly, while buttons are collected in parallel arrays and merged at the end of read.
 */
#include <array>
#include <string>

#include "art/Pictures.hpp"
#include "events/Converters.hpp"
#include "events/EventRecord.hpp"
#include "json/EnumTables.hpp"
#include "json/JReader.hpp"
#include "json/JWriter.hpp"
#include "json/NumberedName.hpp"

namespace zorv {

namespace {

// The values double as row numbers of PostChainActionNames, because write passes them straight to
// writeEnum. They must follow the order of that table.
enum PostChainAction : int32_t { DoNothing = 0, ReturnToQuestion = 1, BackupOneStep = 2 };

// One answer of a list or one button. An entry that is not present keeps its place in the array
// and is still written.
struct QuestionOption {
  std::string label;
  int32_t postChainAction = DoNothing;  // index into PostChainActionNames
  // For a list answer this follows from the label; for a button it is the source's own flag.
  int32_t present = 0;
  uint32_t chain = 0;
};

// Unlike the other two kinds, this one reads its actions as names and leaves out a chain of 0 when
// writing.
struct QuestionYesNoRecord : EventRecord {
  int32_t yesChainAction = DoNothing;  // index into PostChainActionNames
  int32_t noChainAction = DoNothing;
  uint32_t yesChain = 0;
  uint32_t noChain = 0;

  void read(const RunContext& ctx, JReader& eventCursor, JReader& details);
  void write(const RunContext& ctx, JWriter& writer) const;
};

struct QuestionListRecord : EventRecord {
  // The question itself, which for this kind goes into "particular" and not into the base record's
  // text.
  std::string title;
  int32_t optionCount = 5;  // always all five
  std::array<QuestionOption, 5> options;

  void read(const RunContext& ctx, JReader& eventCursor, JReader& details);
  void write(const RunContext& ctx, JWriter& writer) const;
};

struct QuestionButtonRecord : EventRecord {
  // The source's values per button, 1 to 5 at indexes 0 to 4.
  std::array<int32_t, 5> forceBackup{};
  std::array<int32_t, 5> present{};
  std::array<int32_t, 5> returnToQuestions{};
  std::array<uint32_t, 5> chain{};
  std::array<std::string, 5> label;
  int32_t buttonCount = 5;
  // Built from the arrays above at the end of read. write uses only this, so a value changed in
  // the arrays afterwards would not reach the output.
  std::array<QuestionOption, 5> buttons;

  void read(const RunContext& ctx, JReader& eventCursor, JReader& details);
  void write(const RunContext& ctx, JWriter& writer) const;
};

void QuestionYesNoRecord::read(const RunContext& ctx, JReader& eventCursor, JReader& details) {
  readHeader(ctx, eventCursor, QuestionYesNoEvent);
  details.loadEnum("yes_action", yesChainAction, PostChainActionNames);
  // Missing keys are not reported from here on. The header and "yes_action" are looked up before
  // this line; moving it up would silence reports about them too.
  details.optional = true;
  details.readInt("yes_event", yesChain);
  details.loadEnum("no_action", noChainAction, PostChainActionNames);
  details.readInt("no_event", noChain);
  details.readString("text", text);
  // The labels of the two answers use the base record's second and third text slots.
  details.readString("yes_text", text2);
  details.readString("no_text", text3);
  rereadPictureName(details, picture1);
}

void QuestionYesNoRecord::write(const RunContext& ctx, JWriter& writer) const {
  writeHeader(ctx, writer);
  writer.beginObject("particular");
  writer.writeEnum("yesChainAction", static_cast<uint32_t>(yesChainAction), PostChainActionNames);
  // The key is omitted when there is no chain, whereas list and button entries write the 0.
  if (yesChain != 0) writer.writeUnsigned("yesChain", yesChain);
  writer.writeEnum("noChainAction", static_cast<uint32_t>(noChainAction), PostChainActionNames);
  if (noChain != 0) writer.writeUnsigned("noChain", noChain);
  writer.endObject();
}

void QuestionListRecord::read(const RunContext& ctx, JReader& eventCursor, JReader& details) {
  readHeader(ctx, eventCursor, QuestionListEvent);
  rereadPictureName(details, picture1);
  details.readString("text", title);
  for (int n = 1; n <= 5; ++n) {
    // Keys count from 1 and the array from 0, so "answer_1" fills options[0] and "answer_5" fills
    // options[4].
    QuestionOption& option = options[static_cast<size_t>(n - 1)];
    details.readString(NumberedName("answer_", n), option.label);
    details.readInt(NumberedName("answer_", n, "_chain_event"), option.chain);
    uint8_t flag = 0;
    // The result of the load is tested along with flag because both lookups share the variable.
    // Without that test, a backup flag of 1 could still be in it at the second lookup and pass for
    // a request to return to the question.
    if (details.loadBoolByte(NumberedName("answer_", n, "_force_backup_one_step"), flag) && flag) {
      option.postChainAction = BackupOneStep;
    }
    // Applied after the backup, so returning to the question wins.
    if (details.loadBoolByte(NumberedName("answer_", n, "_return_to_question"), flag) && flag) {
      option.postChainAction = ReturnToQuestion;
    }
    // No presence key is read for answers; an empty label is what marks one as unused, even if it
    // has a chain or an action.
    option.present = option.label.empty() ? 0 : 1;
  }
}

void QuestionListRecord::write(const RunContext& ctx, JWriter& writer) const {
  writeHeader(ctx, writer);
  writer.beginObject("particular");
  writer.writeString("title", title);
  // This is 5 however many answers have labels, matching the length of the array that follows.
  writer.writeInt("numButton", optionCount);
  writer.beginArray("options");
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

void QuestionButtonRecord::read(const RunContext& ctx, JReader& eventCursor, JReader& details) {
  readHeader(ctx, eventCursor, QuestionButtonEvent);
  // Keys are looked up kind by kind, not button by button: all five backup flags first, then all
  // chains, and so on. Merging these loops would change the order of the lookups.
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
    // Presence is independent of the label here, so a labelled button can be absent and a button
    // without a label can be present.
    details.loadBoolInt(NumberedName("button_", n, "_present"), present[static_cast<size_t>(n - 1)]);
  }
  for (int n = 1; n <= 5; ++n) {
    details.loadBoolInt(NumberedName("button_", n, "_return_to_questions"), returnToQuestions[static_cast<size_t>(n - 1)]);
  }
  details.readString("text", text);
  rereadPictureName(details, picture1);

  // Merges the arrays only after every key has been read. A button with both flags set gets
  // BackupOneStep, which is 2; a list answer with both set would get ReturnToQuestion, which is 1.
  for (size_t i = 0; i < buttons.size(); ++i) {
    QuestionOption& button = buttons[i];
    button.label = label[i];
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
  for (const QuestionOption& button : buttons) {
    writer.oneLineElement([&] {
      // The presence flag comes before the label here, while a list option writes the label first.
      writer.writeBool("present", button.present != 0);
      writer.writeString("label", button.label);
      writer.writeEnum("postChainAction", static_cast<uint32_t>(button.postChainAction), PostChainActionNames);
      writer.writeUnsigned("chain", button.chain);
    });
  }
  writer.endArray();
  writer.endObject();
}

}  // namespace

void convertQuestionYesNo(RunContext& ctx, JReader& eventCursor, JReader& detailsCursor, JWriter& writer) {
  convertRecord<QuestionYesNoRecord>(ctx, eventCursor, detailsCursor, writer);
}

void convertQuestionList(RunContext& ctx, JReader& eventCursor, JReader& detailsCursor, JWriter& writer) {
  convertRecord<QuestionListRecord>(ctx, eventCursor, detailsCursor, writer);
}

void convertQuestionButton(RunContext& ctx, JReader& eventCursor, JReader& detailsCursor, JWriter& writer) {
  convertRecord<QuestionButtonRecord>(ctx, eventCursor, detailsCursor, writer);
}

}  // namespace zorv
