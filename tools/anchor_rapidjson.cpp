// The benchmark's native anchor: RapidJSON's in-situ DOM parse of a design (strings decoded in
// the input's own buffer). Prints the seconds of reading the file and parsing it (as the
// benchmark times json.load: the call alone, not the process). Built only for the benchmark
// (ZORV_ANCHORS), never linked into the converter.
#include <rapidjson/document.h>

#include <chrono>
#include <cstdio>
#include <vector>

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: anchor_rapidjson DESIGN.json\n");
    return 2;
  }
  const auto start = std::chrono::steady_clock::now();
  std::FILE* file = std::fopen(argv[1], "rb");
  if (!file) {
    std::fprintf(stderr, "anchor_rapidjson: cannot open %s\n", argv[1]);
    return 1;
  }
  std::vector<char> text;
  std::fseek(file, 0, SEEK_END);
  const long size = std::ftell(file);
  std::fseek(file, 0, SEEK_SET);
  text.resize(size > 0 ? static_cast<size_t>(size) + 1 : 1);
  const size_t read = std::fread(text.data(), 1, text.size() - 1, file);
  std::fclose(file);
  text[read] = '\0';
  rapidjson::Document document;
  document.ParseInsitu(text.data());
  const std::chrono::duration<double> seconds = std::chrono::steady_clock::now() - start;
  if (document.HasParseError()) {
    std::fprintf(stderr, "anchor_rapidjson: parse error %d at %zu\n", static_cast<int>(document.GetParseError()),
                 document.GetErrorOffset());
    return 1;
  }
  std::printf("%.6f\n", seconds.count());
  return 0;
}
