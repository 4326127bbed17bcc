// The tree's memory: the pools read by walks, the name table.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "json/JNode.hpp"

namespace zorv::test {
namespace {

TEST(ChunkPool, AWalkFindsWhatIndexingFinds) {
  using Pool = ChunkPool<uint32_t>;
  constexpr uint32_t k = Pool::kChunk;
  Pool pool;
  const uint32_t count = 2 * k + 5;
  for (uint32_t i = 0; i < count; ++i) pool.add(i * 7);
  // Within a chunk, on to the next ones and back, the edges of each chunk, the last element.
  const uint32_t walk[] = {0, 1, k - 1, k, k + 1, 3, 2 * k, 2 * k - 1, count - 1, k, 0, count - 1, k - 1};
  Pool::Walker walker = pool.walker();
  for (uint32_t i : walk) {
    EXPECT_EQ(&walker[i], &pool[i]) << i;
    EXPECT_EQ(walker[i], i * 7) << i;
  }
}

// Names of every length the hash reads in pieces (whole words, the tail of 1-7 bytes), and
// names that differ from them in one byte only.
TEST(NameTable, FindsEachInternedNameAndNoOther) {
  NameTable table;
  std::vector<std::string> names;
  for (size_t length = 1; length <= 17; ++length) {
    for (size_t at = 0; at < length; ++at) {
      std::string name(length, 'm');
      name[at] = 'q';
      names.push_back(name);
    }
  }
  std::vector<uint32_t> ids;
  for (size_t i = 0; i < names.size(); i += 2) ids.push_back(table.intern(names[i]));
  for (size_t i = 0; i < names.size(); ++i) {
    const uint32_t expected = i % 2 == 0 ? ids[i / 2] : NameTable::kNone;
    EXPECT_EQ(table.find(names[i]), expected) << names[i];
    if (expected != NameTable::kNone) {
      EXPECT_EQ(table.text(expected), names[i]);
    }
  }
  EXPECT_EQ(table.find(""), 0u);
  EXPECT_EQ(table.find(std::string(17, 'm')), NameTable::kNone);
}

}  // namespace
}  // namespace zorv::test
