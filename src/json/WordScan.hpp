#pragma once
// Eight bytes at a time: scans of texts for a few stop bytes, used by the reader and the writer.
// Where SSE2 is there, the reader's scans take sixteen.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

// ZORV_PORTABLE_SCAN (the build's option of that name) leaves only the byte-at-a-time scans, which
// every other path must agree with: the tests and the fuzz targets run on both.
#if defined(__GNUC__) && defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__ && \
    !defined(ZORV_PORTABLE_SCAN)
#define ZORV_WORD_SCAN 1
#endif

#if defined(ZORV_WORD_SCAN) && defined(__SSE2__)
#include <emmintrin.h>
#define ZORV_SSE2_SCAN 1
#endif

namespace zorv::wordscan {

inline uint64_t load8(const void* p) {
  uint64_t w;
  std::memcpy(&w, p, 8);
  return w;
}

constexpr uint64_t kOnes = 0x0101010101010101ull;

// The high bit of each zero byte of w; the lowest one marked is exact (the first zero byte in
// memory order), bits above it may be stray.
constexpr uint64_t zeroBytes(uint64_t w) { return (w - kOnes) & ~w & (kOnes << 7); }
// Marks where w holds byte b, as zeroBytes does.
constexpr uint64_t bytesEqual(uint64_t w, unsigned char b) { return zeroBytes(w ^ (kOnes * b)); }

// A short text (a name, a line start, a blockage) copied in two overlapping moves rather than a
// call to copy a few bytes; the end of the copy.
inline char* copyShort(char* p, std::string_view text) {
  const char* s = text.data();
  const size_t n = text.size();
  if (n >= 8 && n <= 16) {
    std::memcpy(p, s, 8);
    std::memcpy(p + n - 8, s + n - 8, 8);
  } else if (n >= 4 && n < 8) {
    std::memcpy(p, s, 4);
    std::memcpy(p + n - 4, s + n - 4, 4);
  } else if (n > 0 && n < 4) {
    p[0] = s[0];
    p[n / 2] = s[n / 2];
    p[n - 1] = s[n - 1];
  } else if (n > 16 && n <= 32) {
    std::memcpy(p, s, 16);
    std::memcpy(p + n - 16, s + n - 16, 16);
  } else if (n > 32) {
    std::memcpy(p, s, n);
  }
  return p + n;
}

#ifdef ZORV_WORD_SCAN
// Index of the first marked byte of a non-zero mask.
inline size_t firstMarked(uint64_t mask) { return static_cast<size_t>(__builtin_ctzll(mask)) >> 3; }
#endif

#ifdef ZORV_SSE2_SCAN
inline __m128i load16(const void* p) { return _mm_loadu_si128(static_cast<const __m128i*>(p)); }
inline void store16(void* p, __m128i v) { _mm_storeu_si128(static_cast<__m128i*>(p), v); }
// One bit per byte of v that equals b, the first byte in the lowest bit.
inline unsigned equalMask(__m128i v, char b) {
  return static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, _mm_set1_epi8(b))));
}
// Index of the lowest bit of a non-zero mask.
inline size_t firstBit(unsigned mask) { return static_cast<size_t>(__builtin_ctz(mask)); }
#endif

}  // namespace zorv::wordscan
