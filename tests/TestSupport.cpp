#include "TestSupport.hpp"

#include <atomic>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>

namespace zorv::test {

namespace fs = std::filesystem;

namespace {
// The message box and the prompts wait for a line on standard input: tests must never wait.
[[maybe_unused]] const bool stdinClosed = std::freopen("/dev/null", "r", stdin) != nullptr;
}  // namespace

ScratchDir::ScratchDir() {
  static std::atomic<unsigned> counter{0};
  std::random_device rd;
  for (;;) {
    path_ = fs::temp_directory_path() /
            ("zorv-test-" + std::to_string(rd()) + "-" + std::to_string(counter++));
    if (fs::create_directory(path_)) break;
  }
}

ScratchDir::~ScratchDir() {
  std::error_code ec;
  fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ec);
  fs::remove_all(path_, ec);
}

void writeFile(const std::string& path, std::string_view bytes) {
  std::ofstream f(path, std::ios::binary);
  f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!f) throw std::runtime_error("cannot write " + path);
}

std::string readFile(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  std::ostringstream s;
  s << f.rdbuf();
  return s.str();
}

ParsedJson::ParsedJson(std::string_view json) {
  writeFile(dir_.file("in.json"), json);
  input_ = std::fopen(dir_.file("in.json").c_str(), "rb");
  log_.open(dir_.file("JReaderErrors.txt"), "JReaderErrors.txt", OutputFile::Mode::Text);
  reader_ = std::make_unique<JReader>(input_, &log_);
  status_ = reader_->parse();
}

ParsedJson::~ParsedJson() {
  reader_.reset();
  if (input_) std::fclose(input_);
}

std::string ParsedJson::errors() {
  log_.flush();
  return readFile(dir_.file("JReaderErrors.txt"));
}

}  // namespace zorv::test
