#pragma once
// Eight bytes at a time: scans of texts for a few stop bytes, used by the reader and the writer.
#include <cstddef>
#include <cstdint>
#include <cstring>

#if defined(__GNUC__) && defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
#define ZORV_WORD_SCAN 1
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

#ifdef ZORV_WORD_SCAN
// Index of the first marked byte of a non-zero mask.
inline size_t firstMarked(uint64_t mask) { return static_cast<size_t>(__builtin_ctzll(mask)) >> 3; }
#endif

}  // namespace zorv::wordscan
