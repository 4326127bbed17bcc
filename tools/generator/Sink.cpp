/*
 * Collects output in memory and hands it to the file in large blocks; close() must end the
 * writing, because the destructor does not write what is still buffered.
 */
#include "Sink.hpp"

#include <cstdlib>

namespace gen {

Sink::Sink(const std::string& path) : path_(path), file_(std::fopen(path.c_str(), "wb")) {
  if (!file_) fail("cannot create");
}

Sink::~Sink() {
  if (file_) std::fclose(file_);
}

void Sink::close() {
  flush();
  std::FILE* f = file_;
  // Cleared before fclose, so the destructor cannot close the file twice.
  file_ = nullptr;
  if (std::fclose(f) != 0) fail("cannot write");
}

void Sink::flush() {
  if (!buffer_.empty() && std::fwrite(buffer_.data(), 1, buffer_.size(), file_) != buffer_.size()) {
    fail("cannot write");
  }
  buffer_.clear();
}

void Sink::fail(const char* what) {
  std::fprintf(stderr, "generate_design: %s %s\n", what, path_.c_str());
  std::exit(1);
}

}  // namespace gen
