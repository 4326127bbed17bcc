#pragma once
// A created output file with its own buffer. Every byte is written as given, except that a
// text-mode file turns each line feed into carriage return + line feed on every platform.
// Write errors are checked when the buffer is flushed and at close; a failure is fatal.
//
// A file is written under a temporary name beside it ("<name>.<index>.part") and takes its
// place when complete, so that a run stopped part-way (a signal, a closed console) leaves every
// output either as the earlier run left it or whole. A fatal error puts the file in place as far
// as it got, as writing in place would have left it. Devices and other files that are not
// regular (/dev/null, a pipe) are written in place, and so is a file whose folder takes no new
// file but which may itself be written.
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace zorv {

// Removes every temporary file of the process that has not taken its place yet, and keeps any
// other from being made or placed: for the end of a stopped run, whose next step is the exit.
void removeTemporaryFilesForExit();

// Whether an output may be written at path, without touching it: false with the system's reason
// for a file that creating it would refuse (read-only, a folder), or for one of `inputs`, the
// files the run reads, under any name or through a link.
bool outputMayBeWritten(const std::string& path, const std::vector<std::string>& inputs, std::string& reason);

class OutputFile {
 public:
  enum class Mode { Raw, Text };

  OutputFile() = default;
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;
  ~OutputFile();  // writes what is buffered and closes, silently; close() reports errors

  // When a finished file takes its place: at close, or when its owner says so (place()).
  enum class Placing { AtClose, Later };

  struct Options {
    unsigned index = 0;  // tells apart files of one name written at once
    Placing placing = Placing::AtClose;
    // The files the run reads: never written over (see outputMayBeWritten). Checked for a file
    // placed at close; one placed later is checked by its owner.
    const std::vector<std::string>* inputs = nullptr;
  };
  // Creates the file (under its temporary name); what is at path stays until the file takes its
  // place. displayName is the name used in messages. On failure openFailure() says why, in the
  // system's words.
  bool open(const std::string& path, std::string_view displayName, Mode mode, const Options& options);
  bool open(const std::string& path, std::string_view displayName, Mode mode) {
    return open(path, displayName, mode, Options());
  }
  const std::string& openFailure() const { return openFailure_; }
  // Takes what a file would and writes nothing: a run that only checks the design.
  void openDiscarded(std::string_view displayName, Mode mode);
  bool isOpen() const { return file_ != nullptr || discarded_; }
  bool isDiscarded() const { return discarded_; }
  // Where the bytes are until the file takes its place.
  const std::string& writtenPath() const { return temporary_.empty() ? path_ : temporary_; }

  void write(std::string_view bytes) {
    // Most text pieces (a member name, a value) hold no line feed and fit in the room left:
    // copied here in one go.
    if (mode_ == Mode::Text && bytes.size() <= kCapacity - used_ &&
        (bytes.empty() || !std::memchr(bytes.data(), '\n', bytes.size()))) {
      if (!bytes.empty()) std::memcpy(buffer_.get() + used_, bytes.data(), bytes.size());
      used_ += bytes.size();
      if (used_ >= kBlock) drain();
      return;
    }
    writeSpans(bytes);
  }
  void write(char c) {
    if (c == '\n' && mode_ == Mode::Text) {
      put('\r');
    }
    put(c);
  }
  // For writers of many small pieces: a raw file lends room for n bytes in its buffer, to be
  // filled and then claimed with advance(). Pieces of more than kMaxRoom (plus a few bytes of
  // slack) go through write().
  static constexpr size_t kMaxRoom = 1 << 12;
  bool isRaw() const { return mode_ == Mode::Raw; }
  char* room(size_t n) {
    if (used_ >= kBlock) drain();
    if (kCapacity - used_ < n) flush();
    return buffer_.get() + used_;
  }
  void advance(size_t n) { used_ += n; }

  void flush();  // fatal "Cannot write output file '%s'" on failure
  void close();  // flush, close and (Placing::AtClose) take its place; fatal on failure
  // Writes what is buffered and closes, silently; a file placed at close takes its place as it
  // stands: what a fatal error leaves.
  void abandon();
  // Placing::Later, once closed or abandoned: the file takes its place. False (errno set) when
  // that fails.
  bool place();
  // Placing::Later: the file never takes its place; its temporary file goes.
  void discard();

 private:
  void closeStream();
  // One write and flush of a created file; fatal on failure.
  void writeOut(const char* bytes, size_t n);
  [[noreturn]] void writeFailed(int error);
  // What write() leaves to a call: raw bytes, and text too long for the room left.
  void writeSpans(std::string_view bytes);
  // The bytes as they are, whatever the mode.
  void append(std::string_view bytes);
  void put(char c) {
    if (used_ >= kBlock) drain();
    buffer_[used_++] = c;
  }
  // Writes the first block and keeps the rest. The system takes whole blocks at offsets that
  // are multiples of a block at a fraction of the cost of a write across their bounds.
  void drain();

  static constexpr size_t kBlock = 1 << 16;
  // Room past a block for the largest piece lent, so that a block is always written whole.
  static constexpr size_t kCapacity = kBlock + kMaxRoom + 64;

  std::FILE* file_ = nullptr;
  Mode mode_ = Mode::Raw;
  Placing placing_ = Placing::AtClose;
  bool discarded_ = false;
  std::string name_;
  std::string path_;
  std::string temporary_;  // until the file takes its place; empty when written in place
  std::string openFailure_;
  size_t used_ = 0;
  // On the heap: a file on the stack of a thread that may not grow it (under a memory limit).
  std::unique_ptr<char[]> buffer_;
};

// Puts the finished file at `from` in the place of `to`, replacing what is there (also on
// Windows). A link at `to` is followed, as writing to it would be: the bytes go where it points.
// A file at `to` may be removed first, so that for a moment neither is there: for a file the
// caller made itself (a level's, made empty where the level began). False when that fails;
// `from` may then still exist.
bool replaceFile(const std::string& from, const std::string& to);

}  // namespace zorv
