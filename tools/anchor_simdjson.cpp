// The benchmark's native anchor: simdjson's DOM parse of a design. Prints the seconds of reading
// the file and parsing it (as the benchmark times json.load: the call alone, not the process),
// then of parsing it once more into the same parser, whose memory is then faulted in already:
// what the parse costs without the first touch of fresh memory. Built only for the benchmark
// (ZORV_ANCHORS), never linked into the converter.
#include <simdjson.h>

#include <chrono>
#include <cstdio>

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: anchor_simdjson DESIGN.json\n");
    return 2;
  }
  const auto start = std::chrono::steady_clock::now();
  simdjson::padded_string json;
  if (simdjson::padded_string::load(argv[1]).get(json)) {
    std::fprintf(stderr, "anchor_simdjson: cannot read %s\n", argv[1]);
    return 1;
  }
  simdjson::dom::parser parser;
  simdjson::dom::element root;
  const simdjson::error_code error = parser.parse(json).get(root);
  const std::chrono::duration<double> seconds = std::chrono::steady_clock::now() - start;
  if (error) {
    std::fprintf(stderr, "anchor_simdjson: %s\n", simdjson::error_message(error));
    return 1;
  }
  const auto again = std::chrono::steady_clock::now();
  if (parser.parse(json).get(root)) return 1;
  const std::chrono::duration<double> warm = std::chrono::steady_clock::now() - again;
  std::printf("%.6f %.6f\n", seconds.count(), warm.count());
  return 0;
}
