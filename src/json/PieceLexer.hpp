#pragma once
// A large input lexed in pieces side by side. The tokenizer takes a backslash and the character
// after it as one, wherever they stand, so a line feed after an even run of backslashes is a
// point where it stands between two tokens, or has stopped on a line feed inside a string: the
// input is cut there, each piece is lexed from that state on its own thread, and the reader
// builds the tree from the tokens in input order, as if it had lexed them itself.
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string_view>
#include <vector>

#include "json/InputFile.hpp"
#include "json/TextScans.hpp"
#include "platform/Workers.hpp"

namespace zorv {

class ChunkSupply;

// The reader's tokens, numbered as it numbers them.
enum LexKind : uint8_t { kLexValue = 0, kLexColon, kLexOpenBrace, kLexCloseBrace, kLexOpenBracket,
                         kLexCloseBracket, kLexComma, kLexEnd };

// Sixteen bytes: the reader reads every one of them, so their size is much of its time.
struct LexToken {
  uint32_t text = 0;       // a value's text, from the start of the input (isName: its number in the piece)
  uint32_t length = 0;     // kLexEnd: the reader's status
  uint32_t lineFeeds = 0;  // from the piece's start to the end of the token
  LexKind kind = kLexEnd;
  // A colon, comma or closer that follows at once, taken as the next token (kLexEnd: none); it
  // adds closerBytes to the input read (none after a bare word, which read it already).
  LexKind closer = kLexEnd;
  uint8_t closerBytes = 0;
  bool isName = false;  // a quoted name without escapes, numbered in its piece
};

// The names of a piece, numbered in the order they first occur: the reader interns each once
// per piece rather than at every member.
class PieceNames {
 public:
  void clear();
  // Sibling names repeat in the same order from object to object: the name given after the
  // last one last time is tried before hashing.
  uint32_t number(std::string_view name) {
    const uint32_t guess = next_[last_];
    if (guess != 0 && textscan::sameText(names_[guess - 1], name)) {
      last_ = guess;
      return guess - 1;
    }
    return numberAfterMiss(name);
  }
  const std::vector<std::string_view>& names() const { return names_; }

 private:
  uint32_t numberAfterMiss(std::string_view name);
  uint32_t lookUp(std::string_view name);
  std::vector<std::string_view> names_;  // they point into the input
  std::vector<uint32_t> slots_;          // number + 1, 0 for a free slot
  // Per number + 1 (0: none yet), the number + 1 of the name given after it last.
  std::vector<uint32_t> next_;
  uint32_t last_ = 0;  // the number + 1 of the name given last
};

struct LexPiece {
  size_t begin = 0;  // from the start of the input
  size_t end = 0;
  std::unique_ptr<unsigned char[]> bytes;  // input[begin, end), read for the piece
  size_t bytesCapacity = 0;
  std::vector<LexToken> tokens;  // the last piece, and a piece the tokenizer stops in, end with kLexEnd
  PieceNames names;
  size_t textSize = 0;     // of its texts
  uint32_t lineFeeds = 0;  // in the whole piece
  bool failed = false;     // out of memory
  bool changed = false;    // the file no longer holds the piece's bytes
};

// The reader's statuses that end a piece.
constexpr uint8_t kLexEndOfInput = 1;
constexpr uint8_t kLexLineFeedInString = 4;

// Lexes the piece's bytes (input[piece.begin, piece.end)), which start between two tokens; the
// input ends with them when last is set. The value texts go to texts on, at most the piece's
// size (the tokens give them as offsets from the start of the input, as if texts held them from
// there); ends, when given, gets the input read after each token, from the piece's start.
void lexPiece(const unsigned char* bytes, bool last, char* texts, LexPiece& piece,
              std::vector<uint32_t>* ends = nullptr);

// The first point in bytes[0, count) where the input may be cut: just after a line feed at or
// after scan that an even run of backslashes comes before; SIZE_MAX when there is none. A run
// is counted back to the bytes' start at most: where it reaches that start and the bytes do not
// start at a line feed's end (atFloor), the point is unsure instead (SIZE_MAX returned).
size_t cutPoint(const unsigned char* bytes, size_t count, size_t scan, bool atFloor, bool& unsure);

// The first point at or after from where the input, all in memory, may be cut (size when there
// is none); input[floor - 1] is a line feed or floor is 0, and floor <= from.
size_t nextCut(const unsigned char* input, size_t size, size_t floor, size_t from);

// For tests: the piece that holds this input offset fails as if memory ran out (SIZE_MAX, as in
// every run: none).
void failPieceForTests(size_t offset);

// Worker threads that read and lex the input's pieces a bounded way ahead of the reader.
class PieceLexers {
 public:
  // The texts go to texts, in the input's size; lexing starts at begin, between two tokens.
  PieceLexers(const InputFile& input, size_t begin, char* texts, size_t pieceBytes, unsigned workers);
  PieceLexers(const PieceLexers&) = delete;
  PieceLexers& operator=(const PieceLexers&) = delete;
  ~PieceLexers() { stop(); }

  // False when no thread could be started.
  bool start();
  // The next piece in input order once lexed, null after the last; the piece returned before
  // goes back to be reused.
  const LexPiece* next();
  // Joins the threads; pieces being lexed are finished first.
  void stop() noexcept;

  // Topped up after each piece: the tree's next chunks, made ready for the reader.
  std::vector<ChunkSupply*> supplies;

 private:
  // Piece n is lexed in slot n % size: it is defined once the piece before it in that slot has
  // been handed on.
  struct Slot {
    LexPiece piece;
    bool done = false;
  };
  bool define(Slot& slot);
  void stopping() noexcept;
  size_t findCut(size_t floor, size_t from);
  void run() noexcept;

  const InputFile& input_;
  const size_t size_;
  char* const texts_;
  const size_t pieceBytes_;
  const unsigned workers_;
  std::vector<Slot> slots_;
  size_t cut_ = 0;       // where the next piece to define begins
  std::vector<unsigned char> probe_;  // input read to find a cut
  uint64_t defined_ = 0;  // pieces defined, claimed by a worker, handed to the reader
  uint64_t claimed_ = 0;
  uint64_t handed_ = 0;
  bool stopping_ = false;
  std::mutex mutex_;
  std::condition_variable work_;
  std::condition_variable done_;
  WorkerThreads threads_{[this] { stopping(); }};
};

}  // namespace zorv
