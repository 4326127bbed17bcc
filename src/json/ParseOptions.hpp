#pragma once
// How a parse reads its input, and who is told of the parts of the tree it completes.
#include <algorithm>
#include <cstddef>
#include <string_view>

#include "json/JNode.hpp"

namespace zorv {

class FaultAhead;

// Told, on the parsing thread, of parts of the tree that are final while the parse goes on, so
// that other threads may read them meanwhile: each member of the root whose value is no plain
// text (an object, an array) once it is complete, and likewise each element of the first root
// array named watchedList in ParseOptions (each with a name table that holds every name in it).
// Nothing of a node told of changes afterwards but the link to its next sibling. Calls must not
// throw. Only a regular input file of known size is watched (its tree never moves in memory).
class ParseWatcher {
 public:
  virtual void rootMember(NodeId member, const NameTable& names) = 0;
  virtual void element(NodeId element, const NameTable& names) = 0;

 protected:
  ~ParseWatcher() = default;
};

// How a parse reads its input. Regular input files of at least pieceInput bytes are lexed side
// by side in pieces of about pieceBytes (largePieceBytes from largePieceInput on) by that many
// lexer threads (none: by the reader alone).
struct ParseOptions {
  static constexpr size_t kPieceInput = size_t{16} << 20;
  // Small enough that the pieces in flight stay a small part of the input's size; larger ones
  // bought no time.
  static constexpr size_t kPieceBytes = size_t{256} << 10;
  // From this input size on, the pieces are of largePieceBytes, and the lexers also fault in the
  // tree's next chunks ahead of the reader (ChunkSupply). Each piece costs the reader the wake of
  // a lexer, an interrupt to another processor that is dear on a virtual machine; and the first
  // touch of the tree's fresh memory was much of its time. The pieces in flight and the few
  // chunks made in vain at the end are small beside such an input.
  static constexpr size_t kLargePieceInput = size_t{64} << 20;
  static constexpr size_t kLargePieceBytes = size_t{1} << 20;
  // What a run on that many processors uses: the reader builds the tree meanwhile, and a few
  // lexers keep ahead of it.
  static ParseOptions forProcessors(unsigned processors) {
    ParseOptions options;
    options.lexers = processors > 1 ? std::min(processors - 1, 6u) : 0;
    return options;
  }
  size_t pieceInput = kPieceInput;
  size_t pieceBytes = kPieceBytes;
  size_t largePieceInput = kLargePieceInput;
  size_t largePieceBytes = kLargePieceBytes;
  unsigned lexers = 0;
  // The tree of an input of 16 MB or more in transparent huge pages (where the system offers
  // them): fewer page faults, each clearing more.
  bool hugePages = true;
  ParseWatcher* watcher = nullptr;
  std::string_view watchedList;
  // Where a watched parse lets the watcher's idle threads fault in the tree's next memory.
  FaultAhead* faultAhead = nullptr;
};

}  // namespace zorv
