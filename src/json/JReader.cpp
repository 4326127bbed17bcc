#include "json/JReader.hpp"

#include <algorithm>
#include <cstring>
#include <memory>

#ifdef __linux__
#include <sys/mman.h>
#include <unistd.h>
// Regular input files are read by position, large ones in pieces side by side.
#define ZORV_FILE_INPUT 1
#endif

#include "json/InputFile.hpp"
#include "json/ParseState.hpp"
#include "json/PieceLexer.hpp"
#include "json/PieceTokens.hpp"
#include "json/StreamTokens.hpp"
#include "json/TextScans.hpp"
#include "json/TreeBuilder.hpp"
#include "json/UseMarks.hpp"
#include "platform/Console.hpp"
#include "platform/Fatal.hpp"
#include "platform/OutputFile.hpp"

namespace zorv {

namespace {
// From this input size on the tree is held in huge pages: for small documents the fault of a
// page is cheaper than clearing a huge one.
constexpr size_t kLargeInput = size_t{16} << 20;
// The stream is left where reading it in blocks of this size would leave it.
constexpr size_t kBlockSize = 1000;

#ifdef ZORV_FILE_INPUT
// Inputs lexed in pieces: the lines must fit the counter and the offsets the tokens.
constexpr size_t kMaxPieceInput = size_t{1} << 31;

// Whole pages of the block are kept from huge pages (where a huge page is all or nothing).
void noHugePages(char* block, size_t bytes) {
  const auto page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
  const uintptr_t from = (reinterpret_cast<uintptr_t>(block) + page - 1) & ~(page - 1);
  const uintptr_t to = (reinterpret_cast<uintptr_t>(block) + bytes) & ~(page - 1);
  if (to > from) madvise(reinterpret_cast<void*>(from), to - from, MADV_NOHUGEPAGE);
}
#endif

// A UTF-8 byte-order mark that some editors put first is no part of the design.
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
[[maybe_unused]] bool startsWithByteOrderMark(const unsigned char* bytes, size_t size) {
  return size >= kByteOrderMark.size() && std::memcmp(bytes, kByteOrderMark.data(), kByteOrderMark.size()) == 0;
}

#ifdef ZORV_FILE_INPUT
// Where the lexers start on a file to be lexed in pieces: past a byte-order mark. Such a file is
// lexed so only if its first token is '{', as far as its first bytes tell: the reader's own
// tokenizer stops on any other at once, where the lexers would take the first piece whole.
size_t pieceStart(const InputFile& file, bool& inPieces) {
  unsigned char head[4096];
  const size_t n = std::min(file.size(), sizeof head);
  if (!file.read(0, n, head)) return 0;  // cut short meanwhile: the lexers find out
  const size_t begin = startsWithByteOrderMark(head, n) ? kByteOrderMark.size() : 0;
  unsigned lines = 0;
  const size_t pos = textscan::skipWhitespace(head, begin, n, lines);
  // A carriage return in the last byte is whitespace only before a line feed.
  if (pos + 1 < n || (pos + 1 == n && (head[pos] != '\r' || n == file.size()))) inPieces = head[pos] == '{';
  return begin;
}
#endif

}  // namespace

// ---------------------------------------------------------------------------------------------
// Construction

JReader::JReader(std::FILE* input, OutputFile* errorLog)
    : owned_(std::make_unique<JDocument>()),
      doc_(owned_.get()),
      names_(&doc_->names),
      input_(input),
      errorLog_(errorLog) {}

JReader::JReader(const JReader& other)
    : doc_(other.doc_),
      names_(other.names_),
      input_(other.input_),
      errorLog_(other.errorLog_),
      current_(other.current_),
      element_(other.element_),
      hint_(other.hint_),
      stack_(other.stack_),
      marks_(other.marks_),
      isCopy_(true),
      line_(other.line_),
      errorLine_(other.errorLine_) {}

JReader::~JReader() = default;

JReader JReader::enteredAt(NodeId id, bool asArray, const NameTable& names) const {
  JReader cursor(*this);
  cursor.names_ = &names;
  cursor.current_ = 0;  // no parent: node 0 has no members and cannot be left to
  cursor.element_ = id;  // as the walk over the parent's elements leaves it; an array clears it
  cursor.hint_ = 0;
  cursor.stack_.clear();
  cursor.enterNode(id, asArray);
  return cursor;
}

void JReader::release() {
  if (isCopy_ || released_) return;
  released_ = true;
  // Count the lists of the tree, as releasing them one by one would. After a complete parse
  // every list that was made is in the tree.
  uint64_t lists = complete_ ? doc_->lists.size() - 1 : 0;
  std::vector<ListId> pending;
  if (doc_->root && !complete_) {
    const JNode& root = doc_->nodes[doc_->root];
    if (root.members()) pending.push_back(root.members());
    if (root.elements()) pending.push_back(root.elements());
  }
  while (!pending.empty()) {
    ListId l = pending.back();
    pending.pop_back();
    ++lists;
    for (NodeId n = doc_->lists[l].first; n; n = doc_->nodes[n].next) {
      const JNode& nd = doc_->nodes[n];
      if (nd.members()) pending.push_back(nd.members());
      if (nd.elements()) pending.push_back(nd.elements());
    }
  }
  // One tree per run, so this reader's count is the run-wide count of released lists.
  uint64_t releasedLists = 0;
  for (uint64_t i = 0; i < lists; ++i) {
    ++releasedLists;
    if (releasedLists % 1000 == 0) consolePrint(".");
    if (releasedLists % 40000 == 0) consolePrint("\n");
  }
  doc_->clear();
  complete_ = false;
  current_ = element_ = hint_ = 0;
  stack_.clear();
}

// ---------------------------------------------------------------------------------------------
// Parse

void JReader::setStatus(int s) {
  status = s;
  errorLine_ = line_;
}

void JReader::cursorFatal(int newStatus, const char* text) {
  setStatus(newStatus);
  errorText = text;
  reportProblem(Problem{ProblemKind::Fatal, reportLine(), text});
  consolePrintf("%s\n   Error occurred at line number %d\n\n", text, reportLine());
  throw ConversionAbort{};
}

int JReader::parse(const ParseOptions& options) {
  (void)options;  // read only where the input is a file read by position
  status = 0;
  complete_ = false;
  JDocument& d = docMut();
  d.clear();
  ParseState st(d);
  InputFile file;
  std::unique_ptr<ChunkSupply> nodeSupply;
  std::unique_ptr<ChunkSupply> listSupply;
  std::unique_ptr<PieceLexers> lexers;
  std::unique_ptr<PieceTokens> pieces;
  std::unique_ptr<StreamTokens> stream;
  // Every way out of here, a fatal error or running out of memory included, stops the lexers,
  // leaves the stream where reading it in blocks would have left it and keeps the line counter
  // and the status.
  struct Finish {
    JReader& reader;
    JDocument& d;
    ParseState& st;
    InputFile& file;
    std::unique_ptr<PieceLexers>& lexers;
    std::unique_ptr<PieceTokens>& pieces;
    std::unique_ptr<StreamTokens>& stream;
    ~Finish() {
      if (lexers) lexers->stop();
      if (st.faultAhead) st.faultAhead->close(d.text.size());
      d.nodes.supply = nullptr;
      d.lists.supply = nullptr;
      if (file.isOpen()) {
        if (pieces) {
          file.close(pieces->taken(), pieces->takenAll(), kBlockSize);
        } else if (stream) {
          file.close(file.taken(stream->blockTaken()), file.takenAll(), kBlockSize);
        } else {
          file.close(0, false, kBlockSize);
        }
      }
      reader.status = st.status;
      reader.line_ = st.line;
      reader.errorLine_ = st.errorLine;
      if (st.errorText) reader.errorText = st.errorText;
    }
  } finish{*this, d, st, file, lexers, pieces, stream};
#ifdef ZORV_FILE_INPUT
  if (input_ && file.open(input_)) st.file = &file;
  if (st.file && options.inputOpened) options.inputOpened();
#endif
  if (input_) {
    // Value texts never outgrow the input: one reservation avoids the copies of growth (the
    // slack covers the room asked past the last text).
    size_t size = st.file ? file.size() : 0;
    if (!size) {
      long pos = std::ftell(input_);
      if (pos >= 0 && std::fseek(input_, 0, SEEK_END) == 0) {
        long end = std::ftell(input_);
        std::fseek(input_, pos, SEEK_SET);
        if (end > pos) size = static_cast<size_t>(end - pos);
      }
    }
    // A folder or device can report any size: reserve only what the arena can ever hold.
    if (size && size <= UINT32_MAX) {
      const bool large = options.hugePages && size >= kLargeInput;
      bool inPieces = false;
#ifdef ZORV_FILE_INPUT
      size_t begin = 0;  // where the lexers start
      inPieces = st.file && options.lexers && size >= options.pieceInput && size < kMaxPieceInput;
      if (inPieces) begin = pieceStart(file, inPieces);
#endif
      // Again, now that the size is known: the first chunks are filled like the others.
      if (large) d.clear(true);
      // Lexed in pieces, the texts of each piece start at its offset in the arena, and the
      // lexers fault in just the pages that they fill.
      d.text.reserve(size + 64, large && !inPieces);
      // Every value but the last of a list takes a byte and its separator: the pools never
      // outgrow this, and watchers may read the tree while it grows.
      if (st.file && options.watcher) {
        d.nodes.reserve(size / 2 + 16);
        d.lists.reserve(size / 2 + 16);
        st.watcher = options.watcher;
        st.watchedList = options.watchedList;
      }
      // Two node chunks and one list chunk ahead kept the reader from waiting for them.
      const auto makeSupplies = [&] {
        if (nodeSupply) return;
        nodeSupply =
            std::make_unique<ChunkSupply>(ChunkPool<JNode>::kChunkBytes, d.nodes.hugePages, 2, d.nodes.chunks());
        listSupply =
            std::make_unique<ChunkSupply>(ChunkPool<JNodeList>::kChunkBytes, d.lists.hugePages, 1, d.lists.chunks());
        d.nodes.supply = nodeSupply.get();
        d.lists.supply = listSupply.get();
      };
#ifdef ZORV_FILE_INPUT
      if (inPieces) {
        char* texts = const_cast<char*>(d.text.data());
        noHugePages(texts, d.text.capacity());
        const bool largePieces = size >= options.largePieceInput;
        const size_t pieceBytes = largePieces ? options.largePieceBytes : options.pieceBytes;
        lexers = std::make_unique<PieceLexers>(file, begin, texts, pieceBytes, options.lexers);
        lexers->outOfMemoryAt = options.outOfMemoryAt;
        if (largePieces) {
          makeSupplies();
          lexers->supplies = {nodeSupply.get(), listSupply.get()};
        }
        if (lexers->start()) {
          pieces = std::make_unique<PieceTokens>(st, *lexers, file);
        } else {
          lexers.reset();
        }
      }
#endif
      // Read by this thread alone, the tree's next memory is faulted in by the watcher's idle
      // threads (lexers that run ahead do it for pieces).
      if (st.watcher && options.faultAhead && !pieces) {
        makeSupplies();
        char* const texts = large ? const_cast<char*>(d.text.data()) : nullptr;
        options.faultAhead->open(nodeSupply.get(), listSupply.get(), texts, d.text.capacity(), size);
        st.faultAhead = options.faultAhead;
      }
    }
  }
  d.root = d.nodes.add();
  d.nodes[d.root].line = 1;
  current_ = d.root;
  element_ = 0;
  hint_ = 0;
  stack_.clear();
  // Straight into the root (pool addresses are stable): a fatal error further on still leaves
  // the members read so far in the tree, to be released with their dots.
  JNode& root = d.nodes[d.root];
  if (pieces) {
    TreeBuilder<PieceTokens> builder(st, *pieces);
    if (pieces->token() != TOpenBrace) st.syntaxFatal(UnexpectedToken, "File missing open '{'");
    builder.parseObject(root, 1);
  } else {
    stream = std::make_unique<StreamTokens>(st, input_, st.file);
    stream->skipByteOrderMark();
    TreeBuilder<StreamTokens> builder(st, *stream);
    if (!stream->takeOpeningBrace()) st.syntaxFatal(UnexpectedToken, "File missing open '{'");
    builder.parseObject(root, 1);
  }
  complete_ = st.status == 0;
  if (st.file && file.changed()) st.inputChanged();
  status = st.status;
  line_ = st.line;
  reportStop();
  return status;
}

// A parse that stops before the document's end keeps what it read and the run goes on, but the
// designer learns why and where.
void JReader::reportStop() {
  const char* message = nullptr;
  int32_t line = line_;
  switch (status) {
    case EndOfInput: message = "Unexpected end of file"; break;
    case UnexpectedToken: message = "Expected a member name"; break;
    case ColonMissing: message = "Expected ':' after member name"; break;
    case LineFeedInString:
      message = "String not closed before end of line";
      --line;  // the string's own line, before the line feed that stopped it
      break;
    default: return;
  }
  report(message, line, ProblemKind::ReadingStopped);
}

}  // namespace zorv
