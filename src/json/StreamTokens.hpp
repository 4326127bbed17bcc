#pragma once
// The reader's own token source, where no lexers run: the input read in blocks on the reader's
// thread (windows of a regular file, else 1000 bytes of the stream at a time), and the one
// lexer run over them as the tree builder asks for tokens. A token that runs past what was read
// is lexed again once the bytes after it are in.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string_view>
#include <vector>

#include "json/Lexer.hpp"
#include "json/ParseState.hpp"
#include "json/ParseStatus.hpp"
#include "json/TokenValue.hpp"

namespace zorv {

class InputFile;

// Member names straight into the tree's name table, as the lexer numbers them.
class TreeNames {
 public:
  explicit TreeNames(JDocument& d) : d_(d), following_(1) {}
  const textscan::ExpectedName* expected() const {
    const FollowingName& f = following_[last_];
    return f.id ? &f.name : nullptr;
  }
  uint32_t takeExpected() { return last_ = following_[last_].id; }
  uint32_t number(std::string_view name);
  // The name before the next one is this (0: an object's first).
  void follow(uint32_t previous) {
    if (previous >= following_.size()) following_.resize(previous + 1);
    last_ = previous;
  }
  // For the runs: by id, every name given so far (the table grows as intern gives new ones).
  FollowingName* following() { return following_.data(); }
  FollowingName intern(std::string_view name);

 private:
  JDocument& d_;
  std::vector<FollowingName> following_;  // by id, at least to the last given
  uint32_t last_ = 0;
};

class StreamTokens {
 public:
  // A regular file is read by position in windows of this size.
  static constexpr size_t kWindow = size_t{2} << 20;
  // Other streams in blocks of this size: the stream is left where reading so leaves it.
  static constexpr size_t kBlock = 1000;
  // A first token that runs on for this many bytes (the NULs of a device or of a sparse file)
  // is taken as ending on the line it starts on, so that the parse fails at once whatever
  // follows, rather than after reading on to the end.
  static constexpr size_t kFirstTokenScan = size_t{1} << 20;

  // file, when given, is the stream as a regular file read by position.
  StreamTokens(ParseState& state, std::FILE* input, InputFile* file);
  StreamTokens(const StreamTokens&) = delete;
  StreamTokens& operator=(const StreamTokens&) = delete;

  Token token(bool name = false) {
    if (closerPending_) {
      closerPending_ = false;
      if (pendingLine_ != st_.line) st_.countLines(static_cast<unsigned>(pendingLine_ - st_.line));
      return pendingCloser_;
    }
    LexKind kind;
    if (firstTaken_ && lexer_.punctuation(kind)) {
      const int64_t line = lineBase_ + lexer_.lines();
      if (line != st_.line) st_.countLines(static_cast<unsigned>(line - st_.line));
      return static_cast<Token>(kind);
    }
    return lexedToken(name);
  }
  size_t valueStart() const { return value_.start(); }
  size_t valueLength() const { return value_.length(); }
  uint32_t memberName(uint32_t previous) { return value_.memberName(st_, previous); }
  // The runs of plain members and elements, each value with its comma (the list's end is the
  // next token).
  // Behind a closer merged into the last token a run takes nothing.
  LexRun memberRun(uint32_t previous) {
    names_.follow(previous);
    LexRun run = lexer_.run(true, previous, names_.following());
    run.open = !closerPending_;
    return run;
  }
  bool nextMember(LexRun& run, RunValue& value) { return lexer_.nextMember(run, names_, value); }
  void endMembers(const LexRun& run, uint32_t& previousName) {
    if (lexer_.endRun(run, true)) {
      tookRun();
      previousName = run.last;
    }
    names_.follow(previousName);
  }
  LexRun elementRun() {
    LexRun run = lexer_.run(false, 0, nullptr);
    run.open = !closerPending_;
    return run;
  }
  bool nextElement(LexRun& run, RunValue& value) { return lexer_.nextElement(run, value); }
  void endElements(const LexRun& run) {
    if (lexer_.endRun(run, false)) tookRun();
  }

  // The input taken by the tokens taken so far, from its start; all of it, and more asked for.
  size_t taken() const {
    if (takenFixed_) return taken_;
    // A closer merged into the last value is taken once it is handed out.
    return offset_ + (closerPending_ ? lexer_.tokenEnd() : lexer_.pos());
  }
  bool takenAll() const { return takenAll_; }

 private:
  Token lexedToken(bool name);
  // After a run: its texts and the input it took (up to the comma's end, or to the list's end,
  // which the builder takes next).
  void tookRun() {
    st_.doc.text.truncate(textBase_ + lexer_.textsUsed());
  }
  void countLinesTo(const LexToken& t) {
    const int64_t line = lineBase_ + t.lineFeeds;
    if (line != st_.line) st_.countLines(static_cast<unsigned>(line - st_.line));
  }
  bool fill(size_t keep, size_t atLeast);
  void restart();
  bool firstTokenRunsOn(const LexToken& first);

  ParseState& st_;
  std::FILE* const input_;
  InputFile* const file_;
  Lexer lexer_;
  TreeNames names_;
  // Room before the window for the bytes of a token that ran past it.
  static constexpr size_t kSlack = size_t{64} << 10;
  static constexpr size_t kPage = 4096;
  std::unique_ptr<unsigned char[]> buffer_;
  size_t capacity_ = 0;
  unsigned char* window_ = nullptr;  // where the reads go, on a page's start
  unsigned char* data_ = nullptr;  // the bytes read and not yet lexed past, in the buffer
  size_t count_ = 0;
  size_t offset_ = 0;   // of data_'s first byte in the input
  size_t textBase_ = 0;  // where the lexer's texts start in the arena
  int64_t lineBase_ = 1;  // the line of the buffer's first byte
  bool atEnd_ = false;    // nothing more to read
  bool started_ = false;
  bool firstTaken_ = false;
  size_t taken_ = 0;        // where takenFixed_: else the lexer tells
  bool takenFixed_ = false;
  bool takenAll_ = false;
  bool closerPending_ = false;
  Token pendingCloser_ = TNone;
  int64_t pendingLine_ = 0;  // the line it ends on
  TokenValue value_;
};

}  // namespace zorv
