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
#include <vector>

#include "json/InputFile.hpp"
#include "json/LexPiece.hpp"
#include "platform/Workers.hpp"

namespace zorv {

class ChunkSupply;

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
class PieceLexers final : public PieceSource {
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
  const LexPiece* next() override;
  // Joins the threads; pieces being lexed are finished first.
  void stop() noexcept;

  // Topped up after each piece: the tree's next chunks, made ready for the reader.
  std::vector<ChunkSupply*> supplies;

 private:
  // Piece n is lexed in slot n % size: it is defined once the piece before it in that slot has
  // been handed on.
  struct Slot {
    LexPiece piece;
    std::unique_ptr<unsigned char[]> bytes;  // the piece's input, read for it
    size_t bytesCapacity = 0;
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
