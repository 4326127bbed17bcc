#pragma once
// The lexer's tokens.
#include <cstdint>

namespace zorv {

// The reader's tokens, numbered as it numbers them.
enum LexKind : uint8_t { kLexValue = 0, kLexColon, kLexOpenBrace, kLexCloseBrace, kLexOpenBracket,
                         kLexCloseBracket, kLexComma, kLexEnd };

// Sixteen bytes: the reader reads every one of them, so their size is much of its time.
struct LexToken {
  uint32_t text = 0;       // a value's text in the tree's arena (isName: its number in the piece)
  uint32_t length = 0;     // kLexEnd: the reader's status
  uint32_t lineFeeds = 0;  // from the piece's start to the end of the token
  LexKind kind = kLexEnd;
  // A colon, comma or closer that follows at once, taken as the next token (kLexEnd: none); it
  // adds closerBytes to the input read (none after a bare word, which read it already).
  LexKind closer = kLexEnd;
  uint8_t closerBytes = 0;
  bool isName = false;  // a quoted name without escapes, numbered in its piece
};

// The reader's statuses that end a piece.
constexpr uint8_t kLexEndOfInput = 1;
constexpr uint8_t kLexLineFeedInString = 4;

// The kind of each byte that is a token by itself (kLexEnd for any other), looked up: a chain
// of compares for every token costs more.
struct PunctuationKinds {
  LexKind closer[256] = {};  // a colon, a comma or a closer
  LexKind any[256] = {};     // the openers too
  constexpr PunctuationKinds() {
    for (int c = 0; c < 256; ++c) closer[c] = any[c] = kLexEnd;
    closing(':', kLexColon);
    closing(',', kLexComma);
    closing('}', kLexCloseBrace);
    closing(']', kLexCloseBracket);
    opening('{', kLexOpenBrace);
    opening('[', kLexOpenBracket);
  }
  constexpr void closing(unsigned char c, LexKind kind) { closer[c] = any[c] = kind; }
  constexpr void opening(unsigned char c, LexKind kind) { any[c] = kind; }
};
inline constexpr PunctuationKinds kPunctuation{};

}  // namespace zorv
