#include "json/JParser.hpp"

#include <cstring>
#include <memory>
#include <vector>

#include "json/InputFile.hpp"
#include "json/ParseState.hpp"
#include "json/LexedTokens.hpp"
#include "json/PieceLexers.hpp"
#include "json/StreamTokens.hpp"
#include "json/TextScans.hpp"
#include "json/TreeBuilder.hpp"
#include "json/UseMarks.hpp"
#include "platform/Console.hpp"
#include "platform/FileMemory.hpp"

namespace zorv {

namespace {
// From this input size on the tree is held in huge pages: for small documents the fault of a
// page is cheaper than clearing a huge one.
constexpr size_t kLargeInput = size_t{16} << 20;
// Inputs lexed in pieces: the lines must fit the counter and the offsets the tokens.
constexpr size_t kMaxPieceInput = size_t{1} << 31;

void (*inputOpenedCall)(void*) = nullptr;
void* inputOpenedContext = nullptr;
}  // namespace

void setInputOpenedForTests(void (*call)(void* context), void* context) {
  inputOpenedCall = call;
  inputOpenedContext = context;
}

JParser::JParser(std::FILE* input, OutputFile* errorLog)
    : doc_(std::make_unique<JDocument>()), input_(input), errorLog_(errorLog) {}

JParser::~JParser() = default;

JReader JParser::cursor() const { return JReader(*doc_, errorLog_, marks_.get()); }

void JParser::markUses() {
  if (!marks_) marks_ = std::make_unique<UseMarks>(doc_->nodes.size());
}

// ---------------------------------------------------------------------------------------------
// Parse

// What one parse holds, stage by stage. Every way out, a fatal error or running out of memory
// included, stops the lexers, leaves the stream where reading it in blocks would have left it
// and keeps the line counter and the status.
struct JParser::Stages {
  Stages(JParser& owner, const ParseOptions& how) : parser(owner), options(how), d(*owner.doc_), st(d) {}
  Stages(const Stages&) = delete;
  Stages& operator=(const Stages&) = delete;
  ~Stages() {
    if (lexers) lexers->stop();
    if (st.faultAhead) st.faultAhead->close(d.text.size());
    d.nodes.supply = nullptr;
    d.lists.supply = nullptr;
    if (file.isOpen()) {
      if (pieces) {
        file.close(pieces->taken(), pieces->takenAll(), StreamTokens::kBlock);
      } else {
        file.close(stream ? stream->taken() : 0, stream && stream->takenAll(), StreamTokens::kBlock);
      }
    }
    parser.status_ = st.status;
    parser.line_ = st.line;
    if (st.errorText) parser.errorText_ = st.errorText;
  }

  void openInput();
  bool sizeInput();
  void reserveTree();
  void startLexers();
  void faultAhead();
  void buildTree();
  template <typename Tokens>
  void build(Tokens& tokens, JNode& root);
  void makeSupplies();

  JParser& parser;
  const ParseOptions& options;
  JDocument& d;
  ParseState st;
  InputFile file;
  size_t size = 0;       // of the input, when known
  bool large = false;    // the tree in huge pages
  bool inPieces = false;
  size_t begin = 0;      // where the lexers start
  std::unique_ptr<ChunkSupply> nodeSupply;
  std::unique_ptr<ChunkSupply> listSupply;
  std::unique_ptr<PieceLexers> lexers;
  std::unique_ptr<LexedTokens> pieces;   // their tokens
  std::unique_ptr<StreamTokens> stream;  // where no lexers run
};

int JParser::parse(const ParseOptions& options) {
  status_ = 0;
  complete_ = false;
  doc_->clear();
  {
    Stages stages(*this, options);
    stages.openInput();
    if (stages.sizeInput()) {
      stages.reserveTree();
      stages.startLexers();
      stages.faultAhead();
    }
    stages.buildTree();
    complete_ = stages.st.status == 0;
    if (stages.st.file && stages.file.changed()) stages.st.inputChanged();
  }
  reportStop();
  return status_;
}

// A regular file is read by position, large ones in pieces side by side; anything else as a
// stream.
void JParser::Stages::openInput() {
  if (!parser.input_ || !file.open(parser.input_)) return;
  st.file = &file;
  if (inputOpenedCall) inputOpenedCall(inputOpenedContext);
}

// The input's size, where it tells one that the arena can ever hold (a folder or device can
// report any size); whether it is lexed in pieces.
bool JParser::Stages::sizeInput() {
  std::FILE* const input = parser.input_;
  if (!input) return false;
  size = st.file ? file.size() : 0;
  if (!size) {
    long pos = std::ftell(input);
    if (pos >= 0 && std::fseek(input, 0, SEEK_END) == 0) {
      long end = std::ftell(input);
      std::fseek(input, pos, SEEK_SET);
      if (end > pos) size = static_cast<size_t>(end - pos);
    }
  }
  if (!size || size > UINT32_MAX) return false;
  large = options.hugePages && size >= kLargeInput;
  inPieces = st.file && options.lexers && size >= options.pieceInput && size < kMaxPieceInput;
  if (inPieces) {
    // Past a byte-order mark. Such a file is lexed in pieces only if its first token is '{', as
    // far as its first bytes tell: the reader's own tokenizer stops on any other at once, where
    // the lexers would take the first piece whole.
    unsigned char head[4096];
    const size_t n = std::min(file.size(), sizeof head);
    if (file.read(0, n, head)) {  // else cut short meanwhile: the lexers find out
      begin = textscan::byteOrderMark(head, n);
      unsigned lines = 0;
      const size_t pos = textscan::skipWhitespace(head, begin, n, lines);
      // A carriage return in the last byte is whitespace only before a line feed.
      if (pos + 1 < n || (pos + 1 == n && (head[pos] != '\r' || n == file.size()))) inPieces = head[pos] == '{';
    }
  }
  return true;
}

void JParser::Stages::reserveTree() {
  // Again, now that the size is known: the first chunks are filled like the others.
  if (large) d.clear(true);
  // Value texts never outgrow the input: one reservation avoids the copies of growth (the
  // slack covers the room asked past the last text). Lexed in pieces, the texts of each piece
  // start at its offset in the arena, and the lexers fault in just the pages that they fill.
  d.text.reserve(size + 64, large && !inPieces);
  // Every value but the last of a list takes a byte and its separator: the pools never outgrow
  // this, and watchers may read the tree while it grows.
  if (st.file && options.watcher) {
    d.nodes.reserve(size / 2 + 16);
    d.lists.reserve(size / 2 + 16);
    st.watcher = options.watcher;
    st.watchedList = options.watchedList;
  }
}

// Two node chunks and one list chunk ahead kept the reader from waiting for them.
void JParser::Stages::makeSupplies() {
  if (nodeSupply) return;
  nodeSupply = std::make_unique<ChunkSupply>(ChunkPool<JNode>::kChunkBytes, d.nodes.hugePages, 2, d.nodes.chunks());
  listSupply = std::make_unique<ChunkSupply>(ChunkPool<JNodeList>::kChunkBytes, d.lists.hugePages, 1, d.lists.chunks());
  d.nodes.supply = nodeSupply.get();
  d.lists.supply = listSupply.get();
}

void JParser::Stages::startLexers() {
  if (!inPieces) return;
  char* texts = const_cast<char*>(d.text.data());
  keepFromHugePages(texts, d.text.capacity());
  const bool largePieces = size >= options.largePieceInput;
  const size_t pieceBytes = largePieces ? options.largePieceBytes : options.pieceBytes;
  lexers = std::make_unique<PieceLexers>(file, begin, texts, pieceBytes, options.lexers);
  if (largePieces) {
    makeSupplies();
    lexers->supplies = {nodeSupply.get(), listSupply.get()};
  }
  if (!lexers->start()) lexers.reset();
}

// Read by this thread alone, the tree's next memory is faulted in by the watcher's idle threads
// (lexers that run ahead do it for pieces).
void JParser::Stages::faultAhead() {
  if (!st.watcher || !options.faultAhead || lexers) return;
  makeSupplies();
  char* const texts = large ? const_cast<char*>(d.text.data()) : nullptr;
  options.faultAhead->open(nodeSupply.get(), listSupply.get(), texts, d.text.capacity(), size);
  st.faultAhead = options.faultAhead;
}

// Straight into the root (pool addresses are stable): a fatal error further on still leaves the
// members read so far in the tree, to be released with their dots.
void JParser::Stages::buildTree() {
  d.root = d.nodes.add();
  d.nodes[d.root].line = 1;
  JNode& root = d.nodes[d.root];
  if (lexers) {
    pieces = std::make_unique<LexedTokens>(st, *lexers, st.file);
    build(*pieces, root);
  } else {
    stream = std::make_unique<StreamTokens>(st, parser.input_, st.file);
    build(*stream, root);
  }
}

template <typename Tokens>
void JParser::Stages::build(Tokens& tokens, JNode& root) {
  TreeBuilder<Tokens> builder(st, tokens);
  if (tokens.token() != TOpenBrace) st.syntaxFatal(ParseStatus::UnexpectedToken, "File missing open '{'");
  builder.parseObject(root, 1);
}

// A parse that stops before the document's end keeps what it read and the run goes on, but the
// designer learns why and where.
void JParser::reportStop() {
  const char* message = nullptr;
  int32_t line = line_;
  switch (status_) {
    case ParseStatus::EndOfInput: message = "Unexpected end of file"; break;
    case ParseStatus::UnexpectedToken: message = "Expected a member name"; break;
    case ParseStatus::ColonMissing: message = "Expected ':' after member name"; break;
    case ParseStatus::LineFeedInString:
      message = "String not closed before end of line";
      --line;  // the string's own line, before the line feed that stopped it
      break;
    default: return;
  }
  cursor().report(message, line, ProblemKind::ReadingStopped);
}

// ---------------------------------------------------------------------------------------------
// Release

void JParser::release() {
  if (released_) return;
  released_ = true;
  JDocument& d = *doc_;
  // Count the lists of the tree, as releasing them one by one would. After a complete parse
  // every list that was made is in the tree.
  uint64_t lists = complete_ ? d.lists.size() - 1 : 0;
  std::vector<ListId> pending;
  if (d.root && !complete_) {
    const JNode& root = d.nodes[d.root];
    if (root.members()) pending.push_back(root.members());
    if (root.elements()) pending.push_back(root.elements());
  }
  while (!pending.empty()) {
    ListId l = pending.back();
    pending.pop_back();
    ++lists;
    for (NodeId n = d.lists[l].first; n; n = d.nodes[n].next) {
      const JNode& nd = d.nodes[n];
      if (nd.members()) pending.push_back(nd.members());
      if (nd.elements()) pending.push_back(nd.elements());
    }
  }
  // One tree per run, so this count is the run-wide count of released lists.
  uint64_t releasedLists = 0;
  for (uint64_t i = 0; i < lists; ++i) {
    ++releasedLists;
    if (releasedLists % 1000 == 0) consolePrint(".");
    if (releasedLists % 40000 == 0) consolePrint("\n");
  }
  d.clear();
  complete_ = false;
}

}  // namespace zorv
