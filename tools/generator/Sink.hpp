// Buffered output of one file; any write error ends the generator with a message naming the file.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>

namespace gen {

class Sink {
 public:
  explicit Sink(const std::string& path);
  ~Sink();
  Sink(const Sink&) = delete;
  Sink& operator=(const Sink&) = delete;

  void put(char c) {
    buffer_.push_back(c);
    if (buffer_.size() >= kFlushAt) flush();
  }
  void write(std::string_view s) {
    buffer_.append(s);
    if (buffer_.size() >= kFlushAt) flush();
  }
  void close();

 private:
  static constexpr size_t kFlushAt = 1 << 20;
  void flush();
  [[noreturn]] void fail(const char* what);

  std::string path_;
  std::FILE* file_;
  std::string buffer_;
};

}  // namespace gen
