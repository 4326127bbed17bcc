#include "json/PieceLexer.hpp"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <new>

#include "json/JNode.hpp"
#include "json/TextScans.hpp"
#include "json/TreeMemory.hpp"

namespace zorv {

namespace {
using textscan::copyStringRun;
using textscan::kStops;
using textscan::sameText;
using textscan::skipWhitespace;

// The kind of each byte that is a token by itself (kLexEnd for any other), looked up: a chain
// of compares for every token costs more.
struct PunctuationKinds {
  LexKind closer[256] = {};  // a colon, a comma or a closer
  LexKind any[256] = {};     // the openers too
  constexpr PunctuationKinds() {
    for (int c = 0; c < 256; ++c) closer[c] = any[c] = kLexEnd;
    closing(':', kLexColon);
    closing(',', kLexComma);
    closing('}', kLexCloseBrace);
    closing(']', kLexCloseBracket);
    opening('{', kLexOpenBrace);
    opening('[', kLexOpenBracket);
  }
  // Keyed by byte value, the way closerKind and punctuationKind look them up.
  constexpr void closing(unsigned char c, LexKind kind) { closer[c] = any[c] = kind; }
  constexpr void opening(unsigned char c, LexKind kind) { any[c] = kind; }
};
constexpr PunctuationKinds kPunctuation;

LexKind closerKind(unsigned char c) { return kPunctuation.closer[c]; }

uint64_t nameHash(std::string_view name) {
  uint64_t h = 0xCBF29CE484222325ull;
  for (const char c : name) h = (h ^ static_cast<unsigned char>(c)) * 0x100000001B3ull;
  return h ^ (h >> 29);
}

LexKind punctuationKind(unsigned char c) { return kPunctuation.any[c]; }

std::atomic<size_t> failingPiece{SIZE_MAX};
}  // namespace

void failPieceForTests(size_t offset) { failingPiece.store(offset); }

void lexPiece(const unsigned char* input, bool last, char* texts, LexPiece& piece, std::vector<uint32_t>* ends) {
  // Positions count from the piece's start; the texts' offsets from the input's.
  const size_t begin = piece.begin;
  const size_t end = piece.end - begin;
  piece.tokens.clear();
  piece.names.clear();
  piece.textSize = 0;
  piece.lineFeeds = 0;
  piece.failed = false;
  // Texts never outgrow the bytes they come from, so the piece's texts stay in its own part.
  size_t used = 0;
  unsigned lines = 0;
  size_t pos = 0;
  // About one token in sixteen bytes for an exporter's layout.
  if (piece.tokens.capacity() == 0) piece.tokens.reserve(end / 16);
  auto ended = [&](LexToken& token, size_t at) {
    token.lineFeeds = lines;
    if (ends) ends->push_back(static_cast<uint32_t>(at));
  };
  // The tokenizer stops here, on a line feed in a string or at the end of the input: the token
  // being lexed becomes the last.
  auto stopAt = [&](LexToken& token, uint8_t status, size_t at) {
    token = LexToken{};
    token.length = status;
    ended(token, at);
    piece.lineFeeds = lines;
    piece.textSize = used;
  };
  for (;;) {
    pos = skipWhitespace(input, pos, end, lines);
    if (pos == end) break;
    const unsigned char c = input[pos++];
    // Filled in where it stands: a token put together aside and copied in stalls the stores.
    LexToken& token = piece.tokens.emplace_back();
    const LexKind punctuation = punctuationKind(c);
    if (punctuation != kLexEnd) {
      token.kind = punctuation;
      ended(token, pos);
      continue;
    }
    token.kind = kLexValue;
    if (c == '"') {
      // The ordinary characters are copied as they are scanned, to where a value's text goes (a
      // member name's copy is left there unused); the copy never passes the piece's end.
      size_t at = pos + copyStringRun(input, pos, end, texts + used);
      if (at < end && input[at] == '"') {
        // Without escapes; followed by a colon it is a member name, read where it stands.
        size_t next = at + 1;
        while (next < end && (input[next] == ' ' || input[next] == '\t')) ++next;
        token.length = static_cast<uint32_t>(at - pos);
        if (next < end && input[next] == ':') {
          token.isName = true;
          token.text = piece.names.number(std::string_view(reinterpret_cast<const char*>(input) + pos, at - pos));
        } else {
          token.text = static_cast<uint32_t>(begin + used);
          used += at - pos;
        }
        pos = at + 1;
      } else {
        token.text = static_cast<uint32_t>(begin + used);
        at = pos;
        for (;;) {
          const size_t run = copyStringRun(input, at, end, texts + used);
          used += run;
          at += run;
          if (at == end) return stopAt(token, kLexEndOfInput, end);
          const unsigned char stop = input[at++];
          if (stop == '"') break;
          if (stop == '\n') {
            ++lines;
            return stopAt(token, kLexLineFeedInString, at);
          }
          // A backslash: the next character is taken as it is, whatever it is.
          if (at == end) return stopAt(token, kLexEndOfInput, end);
          if (input[at] == '\n') ++lines;
          texts[used++] = static_cast<char>(input[at++]);
        }
        token.length = static_cast<uint32_t>(begin + used - token.text);
        pos = at;
      }
      ended(token, pos);
      if (pos < end && closerKind(input[pos]) != kLexEnd) {
        token.closer = closerKind(input[pos]);
        token.closerBytes = 1;
        ++pos;
      }
      continue;
    }
    // A bare word, up to a blank, a line feed, a colon, a comma or a closer (which it reads).
    token.text = static_cast<uint32_t>(begin + used);
    int ch = c;
    for (;;) {
      if (ch == '\\') {
        if (pos == end) return stopAt(token, kLexEndOfInput, end);
        ch = input[pos++];
        if (ch == '\n') ++lines;
      }
      texts[used++] = static_cast<char>(ch);
      while (pos < end && !kStops.inWord[input[pos]]) texts[used++] = static_cast<char>(input[pos++]);
      // A bare word that runs into the end of input is lost.
      if (pos == end) return stopAt(token, kLexEndOfInput, end);
      ch = input[pos++];
      // A carriage return ends the word only before a line feed; else it belongs to the word.
      while (ch == '\r') {
        if (pos == end) return stopAt(token, kLexEndOfInput, end);
        ch = input[pos++];
        if (ch != '\n') texts[used++] = '\r';
      }
      token.closer = closerKind(static_cast<unsigned char>(ch));
      if (token.closer != kLexEnd) break;
      if (ch == '\n') {
        ++lines;
        break;
      }
      if (ch == ' ' || ch == '\t') break;
    }
    token.length = static_cast<uint32_t>(begin + used - token.text);
    ended(token, pos);
  }
  if (last) return stopAt(piece.tokens.emplace_back(), kLexEndOfInput, end);
  piece.lineFeeds = lines;
  piece.textSize = used;
}

void PieceNames::clear() {
  names_.clear();
  slots_.assign(64, 0);
  next_.assign(1, 0);
  last_ = 0;
}

uint32_t PieceNames::numberAfterMiss(std::string_view name) {
  const uint32_t number = lookUp(name);
  next_[last_] = number + 1;
  last_ = number + 1;
  return number;
}

uint32_t PieceNames::lookUp(std::string_view name) {
  const size_t mask = slots_.size() - 1;
  size_t i = static_cast<size_t>(nameHash(name)) & mask;
  for (; slots_[i]; i = (i + 1) & mask) {
    if (sameText(names_[slots_[i] - 1], name)) return slots_[i] - 1;
  }
  names_.push_back(name);
  next_.push_back(0);
  const auto number = static_cast<uint32_t>(names_.size() - 1);
  slots_[i] = number + 1;
  if (names_.size() * 2 > slots_.size()) {
    std::vector<uint32_t> bigger(slots_.size() * 2, 0);
    for (uint32_t n = 0; n < names_.size(); ++n) {
      size_t k = static_cast<size_t>(nameHash(names_[n])) & (bigger.size() - 1);
      while (bigger[k]) k = (k + 1) & (bigger.size() - 1);
      bigger[k] = n + 1;
    }
    slots_.swap(bigger);
  }
  return number;
}

size_t cutPoint(const unsigned char* bytes, size_t count, size_t scan, bool atFloor, bool& unsure) {
  unsure = false;
  while (scan < count) {
    const void* found = std::memchr(bytes + scan, '\n', count - scan);
    if (!found) break;
    const auto at = static_cast<size_t>(static_cast<const unsigned char*>(found) - bytes);
    size_t run = 0;
    while (at > run && bytes[at - run - 1] == '\\') ++run;
    if (at == run && !atFloor) {
      unsure = true;  // the run may go on before the bytes
      break;
    }
    if (run % 2 == 0) return at + 1;
    scan = at + 1;
  }
  return SIZE_MAX;
}

size_t nextCut(const unsigned char* input, size_t size, size_t floor, size_t from) {
  if (from >= size) return size;
  if (from == floor) return floor;  // just after a line feed, or the start
  bool unsure = false;
  const size_t cut = cutPoint(input + floor, size - floor, from - 1 - floor, true, unsure);
  return cut == SIZE_MAX ? size : floor + cut;
}

PieceLexers::PieceLexers(const InputFile& input, size_t begin, char* texts, size_t pieceBytes, unsigned workers)
    : input_(input),
      size_(input.size()),
      texts_(texts),
      pieceBytes_(pieceBytes ? pieceBytes : 1),
      workers_(workers ? workers : 1),
      cut_(begin) {
  // Each slot holds its bytes and tokens until the reader is done with it, which is most of the
  // memory beside the tree: two pieces more than workers keep the reader fed (more bought no
  // time, only memory), and never more slots than the input has pieces.
  const size_t pieces = size_ > begin ? (size_ - begin + pieceBytes_ - 1) / pieceBytes_ : 1;
  slots_.resize(std::min(size_t{workers_} + 2, pieces));
}

// nextCut over the file: a few kilobytes around the point are read, and more only when no line
// feed is among them or a run of backslashes reaches back before them.
size_t PieceLexers::findCut(size_t floor, size_t from) {
  constexpr size_t kBack = 256;
  constexpr size_t kAhead = 4096;
  // A piece this long already, the input has few line feeds to cut at: the rest is one piece.
  const size_t kFarthest = std::max(16 * pieceBytes_, size_t{64} << 20);
  if (from >= size_) return size_;
  if (from == 0) return 0;
  size_t lo = from - 1 - std::min(from - 1 - floor, kBack);
  for (;;) {
    probe_.clear();
    size_t scan = from - 1 - lo;
    for (;;) {
      const size_t have = probe_.size();
      const size_t more = std::min(size_ - (lo + have), std::max(have, kAhead));
      if (more == 0 || have > kFarthest) return size_;
      probe_.resize(have + more);
      // A file cut short meanwhile: the lexers find out when they read the piece.
      if (!input_.read(lo + have, more, probe_.data() + have)) return size_;
      bool unsure = false;
      const size_t cut = cutPoint(probe_.data(), probe_.size(), scan, lo == floor, unsure);
      if (unsure) break;  // from the floor on
      if (cut != SIZE_MAX) return lo + cut;
      scan = probe_.size();
    }
    lo = floor;
  }
}

bool PieceLexers::define(Slot& slot) {
  if (cut_ >= size_) return false;
  slot.piece.begin = cut_;
  slot.piece.end = findCut(cut_, cut_ + pieceBytes_);
  slot.done = false;
  cut_ = slot.piece.end;
  return true;
}

bool PieceLexers::start() {
  for (Slot& slot : slots_) {
    if (!define(slot)) break;
    ++defined_;
  }
  // An input with few line feeds to cut at, such as one on a single line, would be lexed whole
  // before the reader could start, and held as tokens meanwhile: the reader's own tokenizer
  // does better there.
  const LexPiece& first = slots_[0].piece;
  if (first.end - first.begin > std::max(16 * pieceBytes_, size_t{64} << 20)) return false;
  return threads_.start(workers_, [this](unsigned) { run(); }) > 0;
}

const LexPiece* PieceLexers::next() {
  const size_t count = slots_.size();
  std::unique_lock<std::mutex> lock(mutex_);
  // A lexer for each new piece: waking them all for one (a wake is an interrupt to another
  // processor, dear on a virtual machine) cost the reader more than the lexing it waited for.
  while (defined_ < handed_ + count && define(slots_[defined_ % count])) {
    ++defined_;
    work_.notify_one();
  }
  if (handed_ && cut_ >= size_) {
    // No piece is left to lex in the slot that comes back: its memory goes now rather than at
    // the end, where the tree is largest.
    LexPiece& back = slots_[(handed_ - 1) % count].piece;
    back.bytes.reset();
    back.bytesCapacity = 0;
    std::vector<LexToken>().swap(back.tokens);
  }
  if (handed_ == defined_) return nullptr;
  Slot& slot = slots_[handed_ % count];
  done_.wait(lock, [&slot] { return slot.done; });
  ++handed_;
  return &slot.piece;
}

void PieceLexers::stop() noexcept { threads_.stopAndWait(); }

void PieceLexers::stopping() noexcept {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  work_.notify_all();
}

void PieceLexers::run() noexcept {
  const size_t count = slots_.size();
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    work_.wait(lock, [this] { return stopping_ || claimed_ < defined_; });
    if (stopping_) return;
    Slot& slot = slots_[claimed_++ % count];
    lock.unlock();
    LexPiece& piece = slot.piece;
    piece.failed = false;
    try {
      const size_t failing = failingPiece.load(std::memory_order_relaxed);
      if (failing >= piece.begin && failing < piece.end) throw std::bad_alloc();
      const size_t size = piece.end - piece.begin;
      if (piece.bytesCapacity < size) {
        piece.bytes.reset();
        piece.bytesCapacity = 0;
        piece.bytes.reset(new unsigned char[size]);
        piece.bytesCapacity = size;
      }
      piece.changed = !input_.read(piece.begin, size, piece.bytes.get());
      if (!piece.changed) lexPiece(piece.bytes.get(), piece.end == size_, texts_ + piece.begin, piece);
    } catch (const std::bad_alloc&) {
      piece.failed = true;
    }
    lock.lock();
    slot.done = true;
    done_.notify_one();
    lock.unlock();
    for (ChunkSupply* supply : supplies) supply->topUp();
    lock.lock();
  }
}

}  // namespace zorv
