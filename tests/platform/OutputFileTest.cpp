#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/OutputFile.hpp"
#include "TestSupport.hpp"

namespace zorv::test {
namespace {

// Pieces short and long, around the buffer's edge: a text file holds each line feed as CR LF
// and every other byte as it is, however the bytes were cut into writes; a raw file holds them
// as they are.
TEST(OutputFile, TextModeTurnsEachLineFeedIntoCrLf) {
  const size_t buffer = 1 << 16;
  const std::string line = "name = Long Sword\n";
  std::string lines;
  while (lines.size() < 3 * buffer) lines += line;
  struct Case {
    const char* name;
    std::vector<std::string> pieces;
  };
  const std::vector<Case> cases = {
      {"nothing", {"", ""}},
      {"short pieces", {"name", " = ", "Long Sword", "\n", "\n\nlast"}},
      {"a long piece", {lines}},
      {"line feeds alone", {std::string(buffer, '\n'), "x", std::string(buffer / 2 + 3, '\n')}},
      {"pieces that fill the buffer", {std::string(buffer - 5, 'a'), "bcdef", "g\n", "h"}},
      {"a line feed at the buffer's edge", {std::string(buffer / 2 - 1, 'a'), std::string(buffer / 2, 'b') + "\nc"}},
      {"a piece of each size", [&] {
         std::vector<std::string> pieces;
         for (size_t n = 0; n < 600; ++n) pieces.push_back(lines.substr(n * 7 % line.size(), n));
         return pieces;
       }()},
  };
  ScratchDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string text;
    for (const std::string& piece : c.pieces) text += piece;
    for (OutputFile::Mode mode : {OutputFile::Mode::Text, OutputFile::Mode::Raw}) {
      {
        OutputFile out;
        ASSERT_TRUE(out.open(dir.file("out.txt"), "out.txt", mode));
        for (const std::string& piece : c.pieces) out.write(piece);
        out.write('\n');
        out.close();
      }
      const std::string expected = mode == OutputFile::Mode::Text ? crlf(text + "\n") : text + "\n";
      const std::string written = readFile(dir.file("out.txt"));
      EXPECT_TRUE(written == expected) << "mode " << static_cast<int>(mode) << ": " << written.size()
                                       << " bytes written, " << expected.size() << " expected";
    }
  }
}

// A writer of small pieces fills room lent in the buffer and claims part of it; with plain
// writes between them, past several buffers, a raw file holds every byte in order.
TEST(OutputFile, LentRoomAndWritesKeepEveryByte) {
  ScratchDir dir;
  std::string expected;
  {
    OutputFile out;
    ASSERT_TRUE(out.open(dir.file("out.bin"), "out.bin", OutputFile::Mode::Raw));
    for (size_t i = 0; expected.size() < (size_t{5} << 16); ++i) {
      const size_t lent = 1 + i * 131 % (OutputFile::kMaxRoom + 8);
      const size_t used = lent - i % 3 * lent / 3;
      char* room = out.room(lent);
      for (size_t k = 0; k < lent; ++k) room[k] = static_cast<char>('a' + (i + k) % 26);
      out.advance(used);
      for (size_t k = 0; k < used; ++k) expected += static_cast<char>('a' + (i + k) % 26);
      if (i % 7 == 0) {
        const std::string piece(i * 37 % 9000, static_cast<char>('A' + i % 26));
        out.write(piece);
        expected += piece;
      }
    }
    out.close();
  }
  const std::string written = readFile(dir.file("out.bin"));
  EXPECT_TRUE(written == expected) << written.size() << " bytes written, " << expected.size() << " expected";
}

}  // namespace
}  // namespace zorv::test
