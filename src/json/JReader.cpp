#include "json/JReader.hpp"

#include <cctype>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <new>

#ifdef __linux__
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <condition_variable>
#include <mutex>
#include <thread>
// Regular input files are read by position, large ones in pieces side by side, and helper threads fault
// in the memory of the tree.
#define ZORV_FILE_INPUT 1
#ifndef MADV_POPULATE_WRITE
#define MADV_POPULATE_WRITE 23  // Linux 5.14; older kernels refuse it and the arena is left alone
#endif
#endif

#include "json/InputFile.hpp"
#include "json/PieceLexer.hpp"
#include "json/TextScans.hpp"
#include "json/UseMarks.hpp"
#include "platform/Console.hpp"
#include "platform/Fatal.hpp"
#include "platform/OutputFile.hpp"

namespace zorv {

namespace {
constexpr uint32_t kNoName = UINT32_MAX;
// From this input size on the tree is held in huge pages: for small documents the fault of a
// page is cheaper than clearing a huge one.
constexpr size_t kLargeInput = size_t{16} << 20;
// Deeper input is refused rather than allowed to exhaust the stack.
constexpr int kMaxNesting = 1000;


#ifdef ZORV_FILE_INPUT
// Inputs lexed in pieces: the lines must fit the counter and the offsets the tokens.
constexpr size_t kMaxPieceInput = size_t{1} << 31;

unsigned pieceWorkers(const ParseOptions& options) {
  if (options.lexers) return options.lexers;
  // The reader builds the tree meanwhile; a few lexers keep ahead of it.
  const unsigned processors = std::thread::hardware_concurrency();
  return processors > 1 ? std::min(processors - 1, 6u) : 0;
}

// The threads that clear the tree's memory: lexed in pieces, the reader fills it faster than
// one of them clears it.
unsigned supplyThreads() { return std::clamp(std::thread::hardware_concurrency() / 4, 1u, 3u); }

// Whole pages of the block are kept from huge pages (where a huge page is all or nothing).
void noHugePages(char* block, size_t bytes) {
  const auto page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
  const uintptr_t from = (reinterpret_cast<uintptr_t>(block) + page - 1) & ~(page - 1);
  const uintptr_t to = (reinterpret_cast<uintptr_t>(block) + bytes) & ~(page - 1);
  if (to > from) madvise(reinterpret_cast<void*>(from), to - from, MADV_NOHUGEPAGE);
}
#endif

// Equal texts; names are short, so word compares beat a call to memcmp.
bool sameText(std::string_view a, std::string_view b) {
  const size_t n = a.size();
  if (n != b.size()) return false;
  const char* x = a.data();
  const char* y = b.data();
  if (n >= 8) {
    uint64_t u, v;
    for (size_t i = 0; i + 8 < n; i += 8) {
      std::memcpy(&u, x + i, 8);
      std::memcpy(&v, y + i, 8);
      if (u != v) return false;
    }
    std::memcpy(&u, x + n - 8, 8);
    std::memcpy(&v, y + n - 8, 8);
    return u == v;
  }
  if (n >= 4) {
    uint32_t u, v, s, t;
    std::memcpy(&u, x, 4);
    std::memcpy(&v, y, 4);
    std::memcpy(&s, x + n - 4, 4);
    std::memcpy(&t, y + n - 4, 4);
    return u == v && s == t;
  }
  for (size_t i = 0; i < n; ++i) {
    if (x[i] != y[i]) return false;
  }
  return true;
}

using textscan::copyStringRun;
using textscan::findStringStop;
using textscan::kStops;
using textscan::skipWhitespace;

// A UTF-8 byte-order mark that some editors put first is no part of the design.
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
bool startsWithByteOrderMark(const unsigned char* bytes, size_t size) {
  return size >= kByteOrderMark.size() && std::memcmp(bytes, kByteOrderMark.data(), kByteOrderMark.size()) == 0;
}

bool isCSpace(unsigned char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
}  // namespace

// ---------------------------------------------------------------------------------------------
// Document

#ifdef __linux__
namespace {
constexpr size_t kHugePage = size_t{2} << 20;
size_t hugePageMultiple(size_t bytes) { return (bytes + kHugePage - 1) & ~(kHugePage - 1); }
}  // namespace
#endif

void* allocateLarge(size_t bytes, bool hugePages) {
#ifdef __linux__
  if (hugePages) {
    // Mapped with a huge page's slack, then trimmed to start on a huge-page boundary.
    const size_t size = hugePageMultiple(bytes);
    void* mapped = mmap(nullptr, size + kHugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED) throw std::bad_alloc();
    const auto at = reinterpret_cast<uintptr_t>(mapped);
    const uintptr_t aligned = (at + kHugePage - 1) & ~uintptr_t{kHugePage - 1};
    if (aligned > at) munmap(mapped, aligned - at);
    munmap(reinterpret_cast<void*>(aligned + size), at + kHugePage - aligned);
    void* block = reinterpret_cast<void*>(aligned);
    madvise(block, size, MADV_HUGEPAGE);  // a hint: without it the pages are just smaller
    return block;
  }
#endif
  (void)hugePages;
  return ::operator new(bytes);
}

void releaseLarge(void* block, size_t bytes, bool hugePages) noexcept {
  if (!block) return;
#ifdef __linux__
  if (hugePages) {
    munmap(block, hugePageMultiple(bytes));
    return;
  }
#endif
  (void)bytes;
  (void)hugePages;
  ::operator delete(block);
}

NameTable::NameTable() { clear(); }

void NameTable::clear() {
  store_.clear();
  views_.assign(1, std::string_view());
  slots_.assign(256, 0);
  slotHashes_.assign(256, 0);
}

uint64_t NameTable::hash(std::string_view name) {
  uint64_t h = 0x9E3779B97F4A7C15ull ^ name.size();
  const char* p = name.data();
  size_t n = name.size();
  for (; n >= 8; p += 8, n -= 8) {
    uint64_t w;
    std::memcpy(&w, p, 8);
    h = (h ^ w) * 0xFF51AFD7ED558CCDull;
    h ^= h >> 32;
  }
  if (n) {
    uint64_t w = 0;
    std::memcpy(&w, p, n);
    h = (h ^ w) * 0xC4CEB9FE1A85EC53ull;
  }
  return h ^ (h >> 29);
}

uint32_t NameTable::find(std::string_view name) const {
  if (name.empty()) return 0;
  const uint64_t h = hash(name);
  const auto tag = static_cast<uint32_t>(h);
  const size_t mask = slots_.size() - 1;
  for (size_t i = static_cast<size_t>(h >> 32) & mask;; i = (i + 1) & mask) {
    const uint32_t slot = slots_[i];
    if (slot == 0) return kNone;
    if (slotHashes_[i] == tag && sameText(views_[slot - 1], name)) return slot - 1;
  }
}

uint32_t NameTable::intern(std::string_view name) {
  if (name.empty()) return 0;
  const uint64_t h = hash(name);
  const auto tag = static_cast<uint32_t>(h);
  const size_t mask = slots_.size() - 1;
  size_t i = static_cast<size_t>(h >> 32) & mask;
  for (;; i = (i + 1) & mask) {
    const uint32_t slot = slots_[i];
    if (slot == 0) break;
    if (slotHashes_[i] == tag && sameText(views_[slot - 1], name)) return slot - 1;
  }
  store_.emplace_back(name);
  views_.push_back(store_.back());  // deque elements never move
  const auto id = static_cast<uint32_t>(views_.size() - 1);
  slots_[i] = id + 1;
  slotHashes_[i] = tag;
  if (views_.size() * 2 > slots_.size()) grow();
  return id;
}

void NameTable::grow() {
  const size_t size = slots_.size() * 2;
  slots_.assign(size, 0);
  slotHashes_.assign(size, 0);
  for (uint32_t id = 1; id < views_.size(); ++id) {
    const uint64_t h = hash(views_[id]);
    size_t i = static_cast<size_t>(h >> 32) & (size - 1);
    while (slots_[i] != 0) i = (i + 1) & (size - 1);
    slots_[i] = id + 1;
    slotHashes_[i] = static_cast<uint32_t>(h);
  }
}

JDocument::JDocument() { clear(); }

void JDocument::clear() {
  nodes.clear();
  lists.clear();
  nodes.add();  // index 0 means none
  lists.add();
  text.clear();
  names.clear();
  successors.assign(1, 0);
  nameLastList.assign(1, 0);
  root = 0;
}

uint32_t JDocument::internName(std::string_view name) {
  const uint32_t id = names.intern(name);
  if (id >= successors.size()) {
    successors.resize(id + 1, 0);
    nameLastList.resize(id + 1, 0);
  }
  return id;
}

uint32_t JDocument::lookupName(std::string_view name) const {
  const uint32_t id = names.find(name);
  return id == NameTable::kNone ? kNoName : id;
}

// ---------------------------------------------------------------------------------------------
// Mapped input and the helper thread

#ifdef ZORV_FILE_INPUT
// The kernel clears every fresh page at its first touch: for a large input that is about half
// of the parse. Helper threads take it over, a bounded way ahead of the reader: they keep a few
// chunks of each pool faulted in and the text arena populated past its fill point.
class JReader::PageSupply final : public ChunkSource {
 public:
  // The arena is left alone unless populateText is set.
  PageSupply(JDocument& d, bool populateText)
      : doc_(d), text_(const_cast<char*>(d.text.data())), textCapacity_(populateText ? d.text.capacity() : 0) {
    ready_[0].bytes = ChunkPool<JNode>::kChunkBytes;
    ready_[1].bytes = ChunkPool<JNodeList>::kChunkBytes;
    textWanted_ = std::min(textCapacity_, kTextAhead);
  }
  PageSupply(const PageSupply&) = delete;
  PageSupply& operator=(const PageSupply&) = delete;
  ~PageSupply() { stop(); }

  // False when no thread could be started.
  bool start(unsigned threads) {
    for (unsigned i = 0; i < threads; ++i) {
      try {
        threads_.emplace_back([this] { run(); });
      } catch (const std::exception&) {
        break;
      }
    }
    return !threads_.empty();
  }

  void* takeChunk(size_t bytes) override {
    void* chunk = nullptr;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      for (Ready& r : ready_) {
        if (r.bytes == bytes && r.count) {
          chunk = r.chunks[--r.count];
          break;
        }
      }
    }
    if (chunk) wake_.notify_one();
    return chunk;
  }

  // The reader moved on; the text arena holds this many bytes.
  void textFilled(size_t size) {
    const size_t wanted = std::min(textCapacity_, hugePageMultiple(size + kTextAhead));
    {
      std::lock_guard<std::mutex> lock(mutex_);
      if (wanted <= textWanted_) return;
      textWanted_ = wanted;
    }
    wake_.notify_one();
  }

  // Joins the threads and frees what they made in vain: the unused chunks and the arena's
  // pages past the text.
  void stop() noexcept {
    if (!threads_.empty()) {
      {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
      }
      wake_.notify_all();
      for (std::thread& t : threads_) t.join();
      threads_.clear();
    }
    for (Ready& r : ready_) {
      while (r.count) releaseLarge(r.chunks[--r.count], r.bytes, true);
    }
    const size_t used = hugePageMultiple(doc_.text.size());
    if (doc_.text.data() == text_ && textReady_ > used) madvise(text_ + used, textReady_ - used, MADV_DONTNEED);
    textReady_ = 0;
  }

 private:
  // A few chunks of each pool ahead: lexed in pieces, the reader fills a chunk about as fast as
  // one thread clears it.
  static constexpr size_t kReadyChunks = 4;
  // The arena grows by at most a window of input between two calls of textFilled.
  static constexpr size_t kTextAhead = 2 * InputFile::kWindow;
  static constexpr size_t kStep = kHugePage;

  struct Ready {
    size_t bytes = 0;
    size_t count = 0;
    size_t making = 0;
    void* chunks[kReadyChunks] = {};
  };

  static void* makeChunk(size_t bytes) noexcept {
    void* chunk = nullptr;
    try {
      chunk = allocateLarge(bytes, true);
    } catch (const std::bad_alloc&) {
      return nullptr;
    }
    for (size_t i = 0; i < bytes; i += 4096) static_cast<volatile char*>(chunk)[i] = 0;
    return chunk;
  }

  void run() noexcept {
    std::unique_lock<std::mutex> lock(mutex_);
    while (!stopping_) {
      Ready* low = nullptr;
      if (!chunksFailed_) {
        for (Ready& r : ready_) {
          if (r.count + r.making < kReadyChunks && (!low || r.count + r.making < low->count + low->making)) low = &r;
        }
      }
      if (low) {
        ++low->making;
        lock.unlock();
        void* chunk = makeChunk(low->bytes);
        lock.lock();
        --low->making;
        if (chunk) {
          low->chunks[low->count++] = chunk;
        } else {
          chunksFailed_ = true;
        }
        continue;
      }
      if (textReady_ < textWanted_) {
        // Populating keeps what the reader wrote meanwhile. The range is taken before it is
        // done, so that the threads share the arena.
        const size_t from = textReady_;
        const size_t to = std::min(textWanted_, from + kStep);
        textReady_ = to;
        lock.unlock();
        const bool done = madvise(text_ + from, to - from, MADV_POPULATE_WRITE) == 0;
        lock.lock();
        if (!done) textReady_ = textWanted_ = textCapacity_;
        continue;
      }
      wake_.wait(lock);
    }
  }

  JDocument& doc_;
  char* const text_;
  const size_t textCapacity_;
  std::mutex mutex_;
  std::condition_variable wake_;
  Ready ready_[2];
  size_t textWanted_ = 0;
  size_t textReady_ = 0;  // populated, or taken by a thread to populate
  bool chunksFailed_ = false;
  bool stopping_ = false;
  std::vector<std::thread> threads_;
};
#endif

// ---------------------------------------------------------------------------------------------
// Construction

JReader::JReader(std::FILE* input, OutputFile* errorLog)
    : owned_(std::make_unique<JDocument>()), doc_(owned_.get()), input_(input), errorLog_(errorLog) {}

JReader::JReader(const JReader& other)
    : doc_(other.doc_),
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

void JReader::release() {
  if (isCopy_ || released_) return;
  released_ = true;
  // Count the lists of the tree, as releasing them one by one would. After a complete parse
  // every list that was made is in the tree.
  uint64_t lists = complete_ ? doc_->lists.size() - 1 : 0;
  std::vector<ListId> pending;
  if (doc_->root && !complete_) {
    const JNode& root = doc_->nodes[doc_->root];
    if (root.members) pending.push_back(root.members);
    if (root.elements) pending.push_back(root.elements);
  }
  while (!pending.empty()) {
    ListId l = pending.back();
    pending.pop_back();
    ++lists;
    for (NodeId n = doc_->lists[l].first; n; n = doc_->nodes[n].next) {
      const JNode& nd = doc_->nodes[n];
      if (nd.members) pending.push_back(nd.members);
      if (nd.elements) pending.push_back(nd.elements);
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
// Tokenizer

void JReader::setStatus(int s) {
  status = s;
  errorLine_ = line_;
}

// Adds n to the line counter, printing a progress line at every thousandth line. Past 2^31
// lines the counter stays put.
inline void JReader::countLines(unsigned n) {
  if (static_cast<uint32_t>(line_) + n < linesUntil_) {
    line_ += static_cast<int32_t>(n);
  } else {
    countLinesSlowly(n);
  }
}

// At a thousandth line or near the end of the counter: a line at a time.
void JReader::countLinesSlowly(unsigned n) {
  for (; n && line_ != INT32_MAX; --n) {
    ++line_;
    if (line_ % 1000 == 0) consolePrintf("%d lines\n", line_);
  }
  linesUntil_ = static_cast<uint32_t>(std::min<int64_t>((int64_t{line_} / 1000 + 1) * 1000, INT32_MAX));
}

inline void JReader::countLine() { countLines(1); }

bool JReader::refill() {
  blockPos_ = 0;
#ifdef ZORV_FILE_INPUT
  if (file_) {
    blockCount_ = file_->next(block_);
    if (supply_) supply_->textFilled(doc_->text.size());
  } else
#endif
  {
    blockCount_ = input_ ? std::fread(buffer_, 1, sizeof buffer_, input_) : 0;
  }
  if (blockCount_ != 0) return true;
  setStatus(EndOfInput);
  return false;
}

int JReader::nextChar() {
  if (hasPushback_) {
    hasPushback_ = false;
    return pushback_;
  }
  if (blockPos_ == blockCount_ && !refill()) return -1;
  int c = block_[blockPos_++];
  if (c == '\n') countLine();
  return c;
}

// The token of a bare word's terminator, the only character ever given back.
JReader::Token JReader::closerToken(int c) {
  switch (c) {
    case ':': return TColon;
    case ',': return TComma;
    case '}': return TCloseBrace;
    default: return TCloseBracket;
  }
}

JReader::Token JReader::nextToken(bool name) {
  if (hasPushback_) {
    hasPushback_ = false;
    return closerToken(pushback_);
  }
  const unsigned char* block = block_;
  size_t pos = blockPos_;
  size_t count = blockCount_;
  unsigned lines = 0;
  // Whitespace; the line feeds on the way are counted when it ends.
  for (;;) {
    pos = skipWhitespace(block, pos, count, lines);
    if (pos + 1 < count || (pos + 1 == count && block[pos] != '\r')) break;
    if (lines) countLines(lines);
    lines = 0;
    // The block is used up, or ends in a carriage return that the next block tells about.
    const bool lastReturn = pos < count;
    blockPos_ = count;
    if (!refill()) return TNone;  // a carriage return there starts a bare word that is lost
    block = block_;
    pos = 0;
    count = blockCount_;
    if (lastReturn) {
      if (block[0] != '\n') return bareWord('\r');
      pos = 1;
      lines = 1;
    }
  }
  if (lines) countLines(lines);
  const unsigned char c = block[pos];
  blockPos_ = pos + 1;
  if (c == '"') return quotedString(name);
  switch (c) {
    case '[': return TOpenBracket;
    case ']': return TCloseBracket;
    case '{': return TOpenBrace;
    case '}': return TCloseBrace;
    case ':': return TColon;
    case ',': return TComma;
    default: return bareWord(c);
  }
}

// The token's text goes straight to the end of the text arena: a value stays there, a member
// name is taken back once interned. A member name that lies whole in the block is looked up
// where it stands instead (nameInBlock_).
JReader::Token JReader::quotedString(bool name) {
  if (name) {
    const size_t pos = blockPos_;
    const size_t stop = findStringStop(block_, pos, blockCount_);
    if (stop < blockCount_ && block_[stop] == '"') {
      blockName_ = std::string_view(reinterpret_cast<const char*>(block_) + pos, stop - pos);
      nameInBlock_ = true;
      blockPos_ = stop + 1;
      return TValue;
    }
  }
  TextArena& text = docMut().text;
  tokenStart_ = text.size();
  for (;;) {
    // Ordinary characters are copied a run at a time.
    size_t pos = blockPos_;
    const size_t count = blockCount_;
    char* const begin = text.room(count - pos);
    const size_t run = copyStringRun(block_, pos, count, begin);
    text.commit(run);
    pos += run;
    if (pos == count) {
      blockPos_ = pos;
      if (!refill()) return TNone;
      continue;
    }
    const unsigned char c = block_[pos];
    blockPos_ = pos + 1;
    if (c == '"') return TValue;
    if (c == '\n') {
      countLine();
      setStatus(LineFeedInString);
      return TNone;
    }
    // A backslash: the next character is taken as it is, whatever it is.
    const int escaped = nextChar();
    if (status) return TNone;
    *text.room(1) = static_cast<char>(escaped);
    text.commit(1);
  }
}

JReader::Token JReader::bareWord(int c) {
  TextArena& text = docMut().text;
  tokenStart_ = text.size();
  for (;;) {
    if (c == '\\') {
      c = nextChar();
      if (status) return TNone;
    }
    const unsigned char* const block = block_;
    const size_t count = blockCount_;
    const size_t pos = blockPos_;
    char* const out = text.room(count - pos + 1);
    out[0] = static_cast<char>(c);
    size_t stop = pos;
    while (stop < count && !kStops.inWord[block[stop]]) {
      out[1 + stop - pos] = static_cast<char>(block[stop]);
      ++stop;
    }
    text.commit(stop - pos + 1);
    if (stop < count) {
      // The terminator, mostly right here in the block.
      c = block[stop];
      blockPos_ = stop + 1;
      if (c == '\n') countLine();
    } else {
      blockPos_ = stop;
      c = nextChar();
      if (status) return TNone;  // a bare word that runs into the end of input is lost
    }
    // A carriage return ends the word only before a line feed; else it belongs to the word.
    while (c == '\r') {
      c = nextChar();
      if (status) return TNone;
      if (c == '\n') return TValue;
      *text.room(1) = '\r';
      text.commit(1);
    }
    if (c == ']' || c == '}' || c == ':' || c == ',') {
      hasPushback_ = true;
      pushback_ = c;
      return TValue;
    }
    if (c == '\n' || c == ' ' || c == '\t') return TValue;
  }
}

// Colons and commas mostly follow their token at once: those skip the tokenizer's loop.
JReader::Token JReader::nextTokenQuick() {
  unsigned char c;
  if (hasPushback_) {
    hasPushback_ = false;
    c = static_cast<unsigned char>(pushback_);
  } else if (blockPos_ < blockCount_) {
    c = block_[blockPos_];
    if (c != ':' && c != ',' && c != '}' && c != ']') return nextToken();
    ++blockPos_;
  } else {
    return nextToken();
  }
  return closerToken(c);
}

std::string_view JReader::tokenText() const {
  const TextArena& text = doc_->text;
  return std::string_view(text.data() + tokenStart_, text.size() - tokenStart_);
}

inline size_t JReader::tokenLength() const { return pieces_ ? tokenLength_ : doc_->text.size() - tokenStart_; }

// The parser's tokens: from the pieces when the input was lexed in pieces, else from the
// tokenizer above. The second token of a merged pair is most tokens of a piece: it is handed
// out here.
inline JReader::Token JReader::token(bool name) {
  if (!pieces_) return nextToken(name);
  if (closerPending_) {
    closerPending_ = false;
    closerTaken_ = true;
    return pendingCloser_;
  }
  return pieceToken(name);
}

inline JReader::Token JReader::tokenQuick() {
  if (!pieces_) return nextTokenQuick();
  if (closerPending_) {
    closerPending_ = false;
    closerTaken_ = true;
    return pendingCloser_;
  }
  return pieceToken(false);
}

// Counts the lines up to the end of a token lexed in the current piece.
inline void JReader::pieceLine(const LexToken& t) {
  const int64_t line = lineBase_ + t.lineFeeds;
  if (line != line_) countLines(static_cast<unsigned>(line - line_));
}

// The next of the tokens lexed in pieces, taken as the tokenizer above takes its own: the same
// line counting, texts and statuses.
JReader::Token JReader::pieceToken(bool name) {
  static_assert(int{kLexValue} == TValue && int{kLexColon} == TColon && int{kLexOpenBrace} == TOpenBrace &&
                    int{kLexCloseBrace} == TCloseBrace && int{kLexOpenBracket} == TOpenBracket &&
                    int{kLexCloseBracket} == TCloseBracket && int{kLexComma} == TComma && int{kLexEnd} == TNone,
                "one numbering of the tokens");
  while (lexNext_ == lexEnd_) {
    if (!nextPiece()) {
      takenAll_ = true;
      setStatus(EndOfInput);
      return TNone;
    }
  }
  const LexToken& t = *lexNext_++;
  closerTaken_ = false;
  pieceLine(t);
  if (t.closer != kLexEnd) {
    closerPending_ = true;
    pendingCloser_ = static_cast<Token>(t.closer);
  }
  if (t.kind == kLexValue) {
    TextArena& text = docMut().text;
    if (t.isName) {
      if (name) {
        nameKnown_ = true;
        knownName_ = pieceNames_[t.text];
        return TValue;
      }
      // Lexed as a name, a value only where a colon follows, a syntax error: the text goes after
      // the piece's texts, in room that its name leaves there.
      const std::string_view value = piece_->names.names()[t.text];
      tokenStart_ = text.size();
      std::memcpy(text.room(value.size()), value.data(), value.size());
      text.commit(value.size());
      tokenLength_ = value.size();
      return TValue;
    }
    if (name) {
      nameInBlock_ = true;
      blockName_ = std::string_view(text.data() + t.text, t.length);
    } else {
      tokenStart_ = t.text;
      tokenLength_ = t.length;
    }
    return TValue;
  }
  if (t.kind == kLexEnd) {
    takenAll_ = t.length == kLexEndOfInput;
    setStatus(static_cast<int>(t.length));
  }
  return static_cast<Token>(t.kind);
}

// Waits for the next piece; false after the last.
bool JReader::nextPiece() {
  if (piece_) lineBase_ += piece_->lineFeeds;
  piece_ = pieces_->next();
  lexNext_ = lexEnd_ = nullptr;
  if (!piece_) return false;
  if (piece_->changed) inputChanged();
  if (piece_->failed) {
    // Nothing of it is taken.
    lexNext_ = lexEnd_ = piece_->tokens.data();
    throw std::bad_alloc();
  }
  // The piece's texts lie in the arena from its offset on.
  JDocument& d = docMut();
  d.text.truncate(piece_->begin + piece_->textSize);
  // Its names, in the order they first occur: the order in which the tokens would intern them.
  const std::vector<std::string_view>& names = piece_->names.names();
  pieceNames_.resize(names.size());
  for (size_t i = 0; i < names.size(); ++i) pieceNames_[i] = d.internName(names[i]);
  lexNext_ = piece_->tokens.data();
  lexEnd_ = lexNext_ + piece_->tokens.size();
  return true;
}

// The input taken by the tokens taken so far, from its start; lexing the current piece again
// tells where its token ends. At worst (out of memory for that) the piece's end.
size_t JReader::piecesTaken() const noexcept {
  if (takenAll_) return file_->size();
  if (!piece_ || lexNext_ == piece_->tokens.data()) return piece_ ? piece_->begin : 0;
  const size_t index = static_cast<size_t>(lexNext_ - piece_->tokens.data()) - 1;
  try {
    LexPiece again;
    again.begin = piece_->begin;
    again.end = piece_->end;
    std::vector<char> texts(again.end - again.begin + 16);
    std::vector<uint32_t> ends;
    lexPiece(piece_->bytes.get(), again.end == file_->size(), texts.data(), again, &ends);
    if (index >= ends.size()) return piece_->end;  // the input changed meanwhile
    return again.begin + ends[index] + (closerTaken_ ? piece_->tokens[index].closerBytes : 0);
  } catch (const std::bad_alloc&) {
    return piece_->end;
  }
}

void JReader::inputChanged() { fatalError("Input file changed while it was read"); }

void JReader::syntaxFatal(int newStatus, const char* text) {
  // Bytes of another version of the file may make no sense with those read before.
  if (file_ && file_->changed()) inputChanged();
  setStatus(newStatus);
  errorText = text;
  reportProblem(Problem{ProblemKind::Fatal, line_, text});
  consolePrintf("%s\n   Error occurred at line number %d\n\n", text, line_);
  throw ConversionAbort{};
}

void JReader::cursorFatal(int newStatus, const char* text) {
  setStatus(newStatus);
  errorText = text;
  reportProblem(Problem{ProblemKind::Fatal, reportLine(), text});
  consolePrintf("%s\n   Error occurred at line number %d\n\n", text, reportLine());
  throw ConversionAbort{};
}

// ---------------------------------------------------------------------------------------------
// Parser

// A value that is no text: an object or an array goes into node's lists; any other token
// counts as the value and leaves it empty.
bool JReader::parseValue(Token t, JNode& node, int depth) {
  if (t == TOpenBrace) {
    parseObject(node.members, depth + 1);
  } else if (t == TOpenBracket) {
    parseArray(node.elements, depth + 1);
  }
  return status == 0;
}

namespace {
ListId newList(JDocument& d, int32_t line) { return d.lists.add(JNodeList{0, 0, line, false}); }

void link(JNodeList& list, JNode* last, NodeId id) {
  if (last) {
    last->next = id;
  } else {
    list.first = id;
  }
  list.last = id;
}

// Appends to a list whose last node is last (null when empty); returns the new node.
JNode* appendNode(JDocument& d, JNodeList& list, JNode* last, const JNode& node) {
  NodeId id;
  JNode& added = d.nodes.push(node, id);
  link(list, last, id);
  return &added;
}

// The same for a node whose value is the arena's text at start, built in
// place (a copy of a node just filled in would wait for its stores); null when the arena has
// outgrown the offsets.
JNode* appendText(JDocument& d, JNodeList& list, JNode* last, uint32_t name, size_t start, size_t length,
                  int32_t line) {
  if (d.text.size() > UINT32_MAX) return nullptr;
  NodeId id;
  JNode& added = d.nodes.emplace(id, name, static_cast<uint32_t>(start), static_cast<uint32_t>(length), ListId{0},
                                 ListId{0}, NodeId{0}, line);
  link(list, last, id);
  return &added;
}

// A member named nameId joins the members of list. Lists opened after this one lie inside it,
// so a newer mark means the name may repeat.
void noteMemberName(JDocument& d, JNodeList& members, ListId list, uint32_t nameId) {
  if (d.nameLastList[nameId] >= list) {
    members.namesMayRepeat = true;
  } else {
    d.nameLastList[nameId] = list;
  }
}
}  // namespace

// Lexed in pieces, most members are a name and a value, each a token with its colon or comma
// merged: those are taken here a member at a time, as the loop of parseObject would take them.
// Called where a member name is next; leaves the reader where one is next again.
JNode* JReader::takeMembers(JNodeList& members, ListId list, JNode* last, uint32_t& previousName) {
  JDocument& d = docMut();
  while (lexEnd_ - lexNext_ >= 2) {
    const LexToken& name = lexNext_[0];
    const LexToken& value = lexNext_[1];
    if (!name.isName || name.closer != kLexColon || value.kind != kLexValue || value.isName ||
        value.closer != kLexComma) {
      break;
    }
    lexNext_ += 2;
    closerTaken_ = true;
    pieceLine(name);
    const uint32_t nameId = pieceNames_[name.text];
    previousName = nameId;
    noteMemberName(d, members, list, nameId);
    last = takeValue(members, last, nameId, value);
  }
  return last;
}

// The same for the elements of an array: values, each with its comma merged.
JNode* JReader::takeElements(JNodeList& elements, JNode* last) {
  while (lexNext_ != lexEnd_) {
    const LexToken& value = *lexNext_;
    if (value.kind != kLexValue || value.isName || value.closer != kLexComma) break;
    ++lexNext_;
    closerTaken_ = true;
    last = takeValue(elements, last, 0, value);
  }
  return last;
}

// A plain value of the current piece, as the parser appends one.
JNode* JReader::takeValue(JNodeList& list, JNode* last, uint32_t name, const LexToken& value) {
  pieceLine(value);
  JNode* added = appendText(docMut(), list, last, name, value.text, value.length, line_);
  if (!added) syntaxFatal(UnexpectedToken, "Input too large");
  return added;
}

void JReader::parseObject(ListId& slot, int depth) {
  if (slot) fatalError("Internal Import Level error");
  if (depth > kMaxNesting) syntaxFatal(UnexpectedToken, "Nesting too deep");
  JDocument& d = docMut();
  const ListId list = newList(d, line_);
  slot = list;
  JNodeList& members = d.lists[list];  // pool addresses are stable
  JNode* last = nullptr;
  uint32_t previousName = 0;
  if (pieces_) last = takeMembers(members, list, last, previousName);
  Token t = token(true);
  if (status) return;
  for (;;) {
    if (t == TCloseBrace) return;
    if (t != TValue) {
      setStatus(UnexpectedToken);
      return;
    }
    uint32_t nameId = knownName_;
    if (!nameKnown_) {
      const bool inBlock = nameInBlock_;
      nameInBlock_ = false;
      const std::string_view name = inBlock ? blockName_ : tokenText();
      // Sibling names repeat in the same order from object to object: try the name that
      // followed the previous one last time before hashing.
      nameId = d.successor(previousName);
      if (nameId == 0 || !sameText(d.names.text(nameId), name)) {
        nameId = d.internName(name);
        d.setSuccessor(previousName, nameId);
      }
      if (!inBlock) d.text.truncate(tokenStart_);
    }
    nameKnown_ = false;
    previousName = nameId;
    noteMemberName(d, members, list, nameId);
    t = tokenQuick();
    if (status) return;
    if (t != TColon) {
      setStatus(ColonMissing);
      return;
    }
    t = token();
    if (status) return;
    if (t == TValue) {
      last = appendText(d, members, last, nameId, tokenStart_, tokenLength(), line_);
      if (!last) syntaxFatal(UnexpectedToken, "Input too large");
    } else {
      JNode member;
      member.name = nameId;
      if (!parseValue(t, member, depth)) return;
      member.line = line_;
      last = appendNode(d, members, last, member);
    }
    t = tokenQuick();
    if (status) return;
    if (t == TComma) {
      if (pieces_) last = takeMembers(members, list, last, previousName);
      t = token(true);
      if (status) return;
      continue;
    }
    if (t == TCloseBrace) return;
    syntaxFatal(UnexpectedToken, "List not properly terminated");
  }
}

void JReader::parseArray(ListId& slot, int depth) {
  if (slot) fatalError("Internal Import Level error");
  if (depth > kMaxNesting) syntaxFatal(UnexpectedToken, "Nesting too deep");
  JDocument& d = docMut();
  const ListId list = newList(d, line_);
  slot = list;
  JNodeList& elements = d.lists[list];
  JNode* last = nullptr;
  if (pieces_) last = takeElements(elements, last);
  Token t = token();
  if (status) return;
  for (;;) {
    if (t == TCloseBracket) return;
    if (t == TValue) {
      last = appendText(d, elements, last, 0, tokenStart_, tokenLength(), line_);
      if (!last) syntaxFatal(UnexpectedToken, "Input too large");
    } else {
      JNode element;
      if (!parseValue(t, element, depth)) return;
      element.line = line_;
      last = appendNode(d, elements, last, element);
    }
    t = tokenQuick();
    if (status) return;
    if (t == TComma) {
      if (pieces_) last = takeElements(elements, last);
      t = token();
      if (status) return;
      continue;
    }
    if (t == TCloseBracket) return;
    syntaxFatal(UnexpectedToken, "Array not properly terminated");
  }
}

int JReader::parse(const ParseOptions& options) {
  (void)options;  // read only where the input is mapped
  hasPushback_ = false;
  lineBase_ = 1;
  takenAll_ = false;
  closerPending_ = closerTaken_ = false;
  line_ = 1;
  linesUntil_ = 1000;
  block_ = buffer_;
  blockPos_ = blockCount_ = 0;
  status = 0;
  complete_ = false;
  JDocument& d = docMut();
  d.clear();
#ifdef ZORV_FILE_INPUT
  InputFile file;
  std::unique_ptr<PageSupply> supply;
  std::unique_ptr<PieceLexers> lexers;
  // Every way out of here, a fatal error or running out of memory included, stops the helper
  // threads and drops the mapping.
  struct Finish {
    JReader& reader;
    ~Finish() {
      JDocument& doc = reader.docMut();
      doc.nodes.source = doc.lists.source = nullptr;
      if (reader.pieces_) reader.pieces_->stop();
      if (reader.supply_) reader.supply_->stop();
      if (reader.file_) {
        InputFile& m = *reader.file_;
        if (reader.pieces_) {
          m.close(reader.piecesTaken(), reader.takenAll_, sizeof reader.buffer_);
        } else {
          m.close(m.taken(reader.blockPos_), m.takenAll(), sizeof reader.buffer_);
        }
      }
      reader.pieces_ = nullptr;
      reader.piece_ = nullptr;
      reader.lexNext_ = reader.lexEnd_ = nullptr;
      reader.supply_ = nullptr;
      reader.file_ = nullptr;
      reader.block_ = reader.buffer_;
      reader.blockPos_ = reader.blockCount_ = 0;
    }
  } finish{*this};
  if (input_ && file.open(input_)) file_ = &file;
  if (file_ && options.inputOpened) options.inputOpened();
#endif
  if (input_) {
    // Value texts never outgrow the input: one reservation avoids the copies of growth (the
    // slack covers the room asked past the last text).
    size_t size = 0;
#ifdef ZORV_FILE_INPUT
    if (file_) size = file.size();
#endif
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
      const bool large = size >= kLargeInput;
      bool inPieces = false;
#ifdef ZORV_FILE_INPUT
      const unsigned workers = pieceWorkers(options);
      inPieces = file_ && workers && size >= options.pieceInput && size < kMaxPieceInput;
#endif
      d.nodes.hugePages = d.lists.hugePages = large;
      // Lexed in pieces, the texts of each piece start at its offset in the arena, and the
      // lexers fault in just the pages that they fill.
      d.text.reserve(size + 64, large && !inPieces);
#ifdef ZORV_FILE_INPUT
      if (large && file_) {
        supply = std::make_unique<PageSupply>(d, !inPieces);
        if (supply->start(supplyThreads())) {
          supply_ = supply.get();
          d.nodes.source = d.lists.source = supply_;
        }
      }
      if (inPieces) {
        char* texts = const_cast<char*>(d.text.data());
        noHugePages(texts, d.text.capacity());
        unsigned char first[3] = {};
        const size_t firstSize = std::min(size, sizeof first);
        const bool mark = file.read(0, firstSize, first) && startsWithByteOrderMark(first, firstSize);
        const size_t begin = mark ? kByteOrderMark.size() : 0;
        lexers = std::make_unique<PieceLexers>(file, begin, texts, options.pieceBytes, workers);
        lexers->outOfMemoryAt = options.outOfMemoryAt;
        if (lexers->start()) {
          pieces_ = lexers.get();
        }
      }
#endif
    }
  }
  d.root = d.nodes.add();
  d.nodes[d.root].line = 1;
  current_ = d.root;
  element_ = 0;
  hint_ = 0;
  stack_.clear();
  if (!pieces_ && refill() && startsWithByteOrderMark(block_, blockCount_)) blockPos_ = kByteOrderMark.size();
  Token t = token();
  if (t != TOpenBrace) syntaxFatal(UnexpectedToken, "File missing open '{'");
  // Straight into the root (pool addresses are stable): a fatal error further on still leaves
  // the members read so far in the tree, to be released with their dots.
  parseObject(d.nodes[d.root].members, 1);
  complete_ = status == 0;
  if (file_ && file_->changed()) inputChanged();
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

// ---------------------------------------------------------------------------------------------
// Cursor

void JReader::rewind() {
  current_ = doc_->root;
  element_ = 0;
  hint_ = 0;
}

int32_t JReader::reportLine() const {
  const JNode& cur = node(current_);
  if (cur.members) return doc_->lists[cur.members].line;
  if (cur.elements) return doc_->lists[cur.elements].line;
  return cur.line;
}

void JReader::reportError(std::string_view message, ProblemKind kind) { report(message, reportLine(), kind); }

void JReader::report(std::string_view message, int32_t line, ProblemKind kind) {
  reportProblem(Problem{kind, line, std::string(message)});
  countProblem();
  std::string text(message);
  text += '\n';
  text += format("   Error occurred at line number %d\n\n", line);
  if (ConsoleSink* sink = threadConsoleSink()) {
    sink->report(text, errorLog_);
    return;
  }
  consolePrint(text);
  if (errorLog_) errorLog_->write(text);
}

// Only when uses are marked does a lookup cost more than the test of one pointer.
inline NodeId JReader::found(NodeId member) {
  if (marks_) marks_->found(current_, member);
  return member;
}

NodeId JReader::findId(std::string_view name) {
  const JNode& cur = node(current_);
  if (cur.members) {
    const JNodeList& list = doc_->lists[cur.members];
    // Converters mostly ask for the members in file order: without repeated names the only
    // match is most often the member after the last one found.
    if (!list.namesMayRepeat) {
      const NodeId guess = hint_ ? node(hint_).next : list.first;
      if (guess && sameText(doc_->nameOf(node(guess)), name)) return found(hint_ = guess);
    }
    const uint32_t id = doc_->lookupName(name);
    if (id != kNoName) {
      // Else it is looked for after the last one found, then from the start.
      const NodeId start = hint_ && !list.namesMayRepeat ? node(hint_).next : 0;
      if (start) {
        for (NodeId n = start; n; n = node(n).next) {
          if (node(n).name == id) return found(hint_ = n);
        }
        for (NodeId n = list.first; n && n != start; n = node(n).next) {
          if (node(n).name == id) return found(hint_ = n);
        }
      } else {
        for (NodeId n = list.first; n; n = node(n).next) {
          if (node(n).name == id) return found(hint_ = n);
        }
      }
    }
  }
  if (marks_) marks_->missed(current_, name);
  if (!optional) reportError("Cannot find data named " + std::string(name), ProblemKind::MissingData);
  return 0;
}

const JNode* JReader::find(std::string_view name) {
  NodeId n = findId(name);
  return n ? &node(n) : nullptr;
}

const JNode* JReader::findNth(std::string_view name, int n) const {
  const JNode& cur = node(current_);
  if (!cur.members) return nullptr;
  uint32_t id = doc_->lookupName(name);
  if (id == kNoName) return nullptr;
  for (NodeId m = doc_->lists[cur.members].first; m; m = node(m).next) {
    if (node(m).name == id && n-- == 0) {
      if (marks_) marks_->found(current_, m);
      return &node(m);
    }
  }
  return nullptr;
}

void JReader::markUses() {
  if (isCopy_ || marks_) return;
  ownedMarks_ = std::make_unique<UseMarks>(doc_->nodes.size());
  marks_ = ownedMarks_.get();
}

void JReader::useWhole() {
  if (marks_) marks_->whole(current_);
}

void JReader::enterNode(NodeId id, bool asArray) {
  const JNode& n = node(id);
  if (asArray) {
    if (!n.elements) cursorFatal(ArrayExpected, "Expected an open Bracket");
  } else if (!n.members) {
    cursorFatal(ObjectExpected, "Expected an open Brace");
  }
  stack_.push_back(current_);
  current_ = id;
  hint_ = 0;
  if (asArray) element_ = 0;
}

bool JReader::enterObject(std::string_view name) {
  NodeId n = findId(name);
  if (!n) return false;
  enterNode(n, false);
  return true;
}

bool JReader::enterList(std::string_view name) {
  NodeId n = findId(name);
  if (!n) return false;
  enterNode(n, true);
  return true;
}

bool JReader::nextElement() {
  if (!element_) {
    const JNode& cur = node(current_);
    element_ = cur.elements ? doc_->lists[cur.elements].first : 0;
  } else {
    element_ = node(element_).next;
  }
  if (element_) return true;
  if (optional) return false;
  throw ConversionAbort{};
}

void JReader::enterElement() {
  if (!element_) cursorFatal(ObjectExpected, "Expected an open Brace");
  enterNode(element_, false);
}

void JReader::leave() {
  if (stack_.empty()) fatalError("Import Internal Error");
  element_ = current_;
  current_ = stack_.back();
  hint_ = 0;
  stack_.pop_back();
}

int32_t JReader::elementLine() const {
  if (!element_) return 0;
  const JNode& e = node(element_);
  return e.members ? doc_->lists[e.members].line : e.line;
}

std::string_view JReader::elementText() const {
  return element_ ? doc_->valueOf(node(element_)) : std::string_view();
}

// ---------------------------------------------------------------------------------------------
// Numbers

int64_t JReader::leadingInt64(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && isCSpace(static_cast<unsigned char>(text[i]))) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  uint64_t v = 0;
  const uint64_t limit = negative ? uint64_t(INT64_MAX) + 1 : uint64_t(INT64_MAX);
  bool saturated = false;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    auto digit = static_cast<uint64_t>(text[i] - '0');
    if (saturated || v > (limit - digit) / 10) {
      saturated = true;
      continue;
    }
    v = v * 10 + digit;
  }
  if (saturated) v = limit;
  if (negative) return v == uint64_t(INT64_MAX) + 1 ? INT64_MIN : -static_cast<int64_t>(v);
  return static_cast<int64_t>(v);
}

double JReader::leadingDouble(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && isCSpace(static_cast<unsigned char>(text[i]))) ++i;
  const size_t start = i;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  size_t digits = 0;
  while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i, ++digits;
  if (i < text.size() && text[i] == '.') {
    ++i;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i, ++digits;
  }
  if (digits == 0) return 0.0;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    size_t j = i + 1;
    if (j < text.size() && (text[j] == '+' || text[j] == '-')) ++j;
    if (j < text.size() && text[j] >= '0' && text[j] <= '9') {
      while (j < text.size() && text[j] >= '0' && text[j] <= '9') ++j;
      i = j;
    }
  }
  std::string number(text.substr(start, i - start));
  return std::strtod(number.c_str(), nullptr);
}

namespace {
int32_t low32(int64_t v) { return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(v))); }
}  // namespace

// ---------------------------------------------------------------------------------------------
// Typed reads

std::string JReader::getString(std::string_view name) {
  const JNode* n = find(name);
  return n ? std::string(textOf(n)) : std::string();
}

bool JReader::loadString(std::string_view name, std::string& out) {
  const JNode* n = find(name);
  out = n ? std::string(textOf(n)) : std::string();
  return n != nullptr;
}

bool JReader::readString(std::string_view name, std::string& out) {
  const JNode* n = find(name);
  if (n) out = std::string(textOf(n));
  return n != nullptr;
}

int32_t JReader::getInt(std::string_view name) {
  const JNode* n = find(name);
  return n ? low32(leadingInt64(textOf(n))) : 0;
}

bool JReader::loadInt(std::string_view name, int32_t& out) {
  const JNode* n = find(name);
  out = n ? low32(leadingInt64(textOf(n))) : 0;
  return n != nullptr;
}

bool JReader::readInt(std::string_view name, int32_t& out) {
  const JNode* n = find(name);
  if (n) out = low32(leadingInt64(textOf(n)));
  return n != nullptr;
}

bool JReader::readInt(std::string_view name, uint32_t& out) {
  const JNode* n = find(name);
  if (n) out = static_cast<uint32_t>(static_cast<uint64_t>(leadingInt64(textOf(n))));
  return n != nullptr;
}

bool JReader::readShort(std::string_view name, int16_t& out) {
  const JNode* n = find(name);
  if (n) out = static_cast<int16_t>(static_cast<uint16_t>(static_cast<uint64_t>(leadingInt64(textOf(n)))));
  return n != nullptr;
}

bool JReader::readShort(std::string_view name, uint16_t& out) {
  const JNode* n = find(name);
  if (n) out = static_cast<uint16_t>(static_cast<uint64_t>(leadingInt64(textOf(n))));
  return n != nullptr;
}

bool JReader::readByte(std::string_view name, int8_t& out) {
  const JNode* n = find(name);
  if (n) out = static_cast<int8_t>(static_cast<uint8_t>(static_cast<uint64_t>(leadingInt64(textOf(n)))));
  return n != nullptr;
}

bool JReader::readByte(std::string_view name, uint8_t& out) {
  const JNode* n = find(name);
  if (n) out = static_cast<uint8_t>(static_cast<uint64_t>(leadingInt64(textOf(n))));
  return n != nullptr;
}

bool JReader::readInt64(std::string_view name, int64_t& out) {
  const JNode* n = find(name);
  if (n) out = leadingInt64(textOf(n));
  return n != nullptr;
}

double JReader::getDouble(std::string_view name) {
  const JNode* n = find(name);
  return n ? leadingDouble(textOf(n)) : 0.0;
}

bool JReader::loadDouble(std::string_view name, double& out) {
  const JNode* n = find(name);
  out = n ? leadingDouble(textOf(n)) : 0.0;
  return n != nullptr;
}

bool JReader::loadBool(std::string_view name, bool& out) {
  const JNode* n = find(name);
  if (!n) {
    out = false;
    return false;
  }
  std::string_view t = textOf(n);
  if (t == "false") {
    out = false;
  } else if (t == "true") {
    out = true;
  } else {
    out = low32(leadingInt64(t)) != 0;
  }
  return true;
}

bool JReader::getBool(std::string_view name) {
  bool v = false;
  loadBool(name, v);
  return v;
}

bool JReader::loadBoolInt(std::string_view name, int32_t& out) {
  const JNode* n = find(name);
  if (!n) {
    out = 0;
    return false;
  }
  std::string_view t = textOf(n);
  out = (t == "false" || t == "0" || t.empty()) ? 0 : 1;
  return true;
}

bool JReader::loadBoolByte(std::string_view name, uint8_t& out) {
  const JNode* n = find(name);
  if (!n) {
    out = 0;
    return false;
  }
  std::string_view t = textOf(n);
  out = (t == "true" || t == "1") ? 1 : 0;
  return true;
}

std::string JReader::getYesNo(std::string_view name) {
  const JNode* n = find(name);
  return n && textOf(n) == "1" ? "yes" : "no";
}

bool JReader::readIntArray(std::string_view name, int32_t* out, int n) {
  const JNode* array = find(name);
  if (!array) return false;
  NodeId e = array->elements ? doc_->lists[array->elements].first : 0;
  for (int i = 0; i < n; ++i) {
    if (!e) cursorFatal(TooFewElements, "Too few emements in array");
    std::string_view t = textOf(&node(e));
    uint32_t value = 0;
    bool negative = false;
    for (char c : t) {
      if (c == ',') break;
      if (c == '-') {
        negative = !negative;
      } else {
        value = value * 10u + static_cast<uint32_t>(static_cast<unsigned char>(c) - '0');
      }
    }
    out[i] = static_cast<int32_t>(negative ? 0u - value : value);
    e = node(e).next;
  }
  return true;
}

bool JReader::loadEnum(std::string_view name, int32_t& out, int count, const std::string_view* names) {
  const JNode* n = find(name);
  out = 0;
  if (!n) return false;
  std::string_view t = textOf(n);
  for (int i = 0; i < count; ++i) {
    if (names[i] == t) {
      out = i;
      return true;
    }
  }
  return false;
}

bool JReader::loadEnumByte(std::string_view name, uint8_t& out, int count, const std::string_view* names) {
  int32_t v = 0;
  bool found = loadEnum(name, v, count, names);
  out = static_cast<uint8_t>(v);
  return found;
}

bool JReader::readFlagList(std::string_view name, uint32_t& out, int count, const std::string_view* names) {
  out = 0;
  if (!enterList(name)) return false;
  for (;;) {
    optional = true;
    if (!nextElement()) break;
    std::string_view t = elementText();
    for (int i = 0; i < count && i < 32; ++i) {
      if (names[i] == t) {
        out |= 1u << i;
        break;
      }
    }
  }
  leave();
  return true;
}

bool JReader::readFlagListByte(std::string_view name, uint8_t& out, int count, const std::string_view* names) {
  uint32_t bits = 0;
  bool found = readFlagList(name, bits, count, names);
  out = static_cast<uint8_t>(bits);
  return found;
}

bool JReader::readHexBlob(std::string_view name, std::string& out) {
  (void)name;
  (void)out;
  notImplemented(15037);
}

}  // namespace zorv
