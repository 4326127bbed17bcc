#include "json/StreamTokens.hpp"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "json/InputFile.hpp"
#include "json/TreeMemory.hpp"

namespace zorv {

uint32_t TreeNames::number(std::string_view name) {
  const FollowingName& f = following_[last_];
  if (f.id == 0 || !textscan::sameText(f.name.text, name)) {
    const FollowingName named = intern(name);
    following_[last_] = named;
  }
  return last_ = following_[last_].id;
}

// Without escapes, the name stands in the input as it is interned.
FollowingName TreeNames::intern(std::string_view name) {
  const uint32_t id = d_.internName(name);
  if (id >= following_.size()) following_.resize(id + 1);
  return FollowingName{textscan::ExpectedName(d_.names.text(id)), id};
}

StreamTokens::StreamTokens(ParseState& state, std::FILE* input, InputFile* file)
    : st_(state), input_(input), file_(file), names_(state.doc) {}

// Keeps the bytes from keep on (a token that ran past, mostly a few bytes) and reads at least
// atLeast more after them (fewer at the input's end); false when none came. The kept bytes go
// just before the window, so that the reads land where a page begins.
bool StreamTokens::fill(size_t keep, size_t atLeast) {
  const size_t kept = count_ - keep;
  size_t want = file_ ? std::min(std::max(atLeast, kWindow), file_->size() - std::min(file_->size(), offset_ + count_))
                      : (atLeast + kBlock - 1) / kBlock * kBlock;
  offset_ += keep;
  if (kept <= kSlack && window_ && window_ + want <= buffer_.get() + capacity_) {
    unsigned char* const to = window_ - kept;
    std::memmove(to, data_ + keep, kept);
    data_ = to;
  } else {
    const size_t capacity = std::max(capacity_ * 2, kSlack + kept + want + kPage);
    std::unique_ptr<unsigned char[]> bigger(new unsigned char[capacity]);
    const auto start = reinterpret_cast<uintptr_t>(bigger.get()) + std::max(kSlack, kept);
    unsigned char* const window = bigger.get() + ((start + kPage - 1) / kPage * kPage - reinterpret_cast<uintptr_t>(bigger.get()));
    if (kept) std::memcpy(window - kept, data_ + keep, kept);
    buffer_ = std::move(bigger);
    capacity_ = capacity;
    window_ = window;
    data_ = window - kept;
  }
  count_ = kept;
  if (want == 0) {
    atEnd_ = true;
    return false;
  }
  unsigned char* const into = data_ + count_;
  if (file_) {
    const size_t at = offset_ + count_;
    if (st_.faultAhead) {
      const JDocument& d = st_.doc;
      st_.faultAhead->progress(at, d.nodes.size(), d.lists.size(), d.text.size());
    }
    // Cut short meanwhile: what the file still holds is no longer the input that was opened.
    if (file_->read(at, want, into)) count_ += want;
    if (count_ == kept || offset_ + count_ == file_->size()) atEnd_ = true;
  } else {
    while (input_ && want) {
      const size_t n = std::fread(data_ + count_, 1, kBlock, input_);
      if (n == 0) {
        atEnd_ = true;
        break;
      }
      count_ += n;
      want -= std::min(want, n);
    }
    if (!input_) atEnd_ = true;
  }
  return count_ > kept;
}

// The lexer again over the buffer, from its first byte, its texts after those taken.
void StreamTokens::restart() {
  TextArena& text = st_.doc.text;
  textBase_ = text.size();
  // The tokens give the texts as 32-bit offsets, and a node's text no longer.
  if (textBase_ + count_ + 16 > UINT32_MAX) st_.syntaxFatal(ParseStatus::UnexpectedToken, "Input too large");
  lexer_.start(data_, count_, atEnd_, text.room(count_), textBase_);
}

// Whether the first token ran on past what a scan of kFirstTokenScan bytes would read.
bool StreamTokens::firstTokenRunsOn(const LexToken& first) {
  unsigned lines = 0;
  const size_t start = textscan::skipWhitespace(data_, 0, count_, lines);
  const bool atInputEnd = first.kind == kLexEnd && first.length == kLexEndOfInput;
  return lexer_.tokenEnd() - start - (atInputEnd ? 0 : 1) > kFirstTokenScan;
}

Token StreamTokens::lexedToken(bool name) {
  if (!started_) {
    started_ = true;
    fill(0, 1);
    // A UTF-8 byte-order mark that some editors put first is no part of the design.
    const size_t mark = textscan::byteOrderMark(data_, count_);
    data_ += mark;
    count_ -= mark;
    offset_ += mark;
    restart();
  }
  LexToken t;
  TextArena& text = st_.doc.text;
  bool endless = false;
  while (!lexer_.next(t, names_)) {
    // Used up, or a token runs past the bytes read: it is kept, with what follows it.
    const size_t keep = lexer_.pos();
    text.truncate(textBase_ + lexer_.textsUsed());
    lineBase_ += lexer_.lines();
    if (!firstTaken_ && count_ - keep > kFirstTokenScan) {
      data_ += keep;
      count_ -= keep;
      offset_ += keep;
      endless = true;
      break;
    }
    // Twice the bytes each time: a long token is lexed again only a few times. A first token is
    // read no further than its scan.
    size_t more = std::max<size_t>(count_ - keep, 1);
    if (!firstTaken_) more = std::min(more, kFirstTokenScan + 1 - (count_ - keep));
    if (!fill(keep, more)) atEnd_ = true;
    restart();
  }
  if (!firstTaken_) {
    firstTaken_ = true;
    if (endless || firstTokenRunsOn(t)) {
      // It ends where it starts: the parse fails there at once, the input taken to the scan's end.
      unsigned lines = 0;
      const size_t start = textscan::skipWhitespace(data_, 0, count_, lines);
      const int64_t line = lineBase_ + lines;
      if (line != st_.line) st_.countLines(static_cast<unsigned>(line - st_.line));
      taken_ = offset_ + std::min(count_, start + 1 + kFirstTokenScan);
      takenFixed_ = true;
      value_.empty(text);
      return TValue;
    }
  }
  countLinesTo(t);
  if (t.closer != kLexEnd) {
    closerPending_ = true;
    pendingCloser_ = static_cast<Token>(t.closer);
    pendingLine_ = st_.line;
  }
  if (t.kind == kLexValue) {
    text.truncate(textBase_ + lexer_.textsUsed());
    if (t.isName && name) {
      value_.knownName(t.text);
    } else if (t.isName) {
      // Lexed as a name, a value only where a colon follows: its text goes after the lexer's.
      const char* const before = text.data();
      const std::string_view value = st_.doc.names.text(t.text);
      value_.nameAsValue(text, value);
      if (text.data() != before) lexer_.textsMoved(const_cast<char*>(text.data()) + textBase_);
      lexer_.textsAdded(value.size());
    } else {
      value_.lexed(text, t, name);
    }
    return TValue;
  }
  if (t.kind == kLexEnd) {
    takenAll_ = t.length == kLexEndOfInput;
    if (takenAll_) {
      taken_ = offset_ + count_;
      takenFixed_ = true;
    }
    st_.setStatus(static_cast<int>(t.length));
  }
  return static_cast<Token>(t.kind);
}

}  // namespace zorv
