#include <gtest/gtest.h>

#include <cstring>
#include <thread>

#include "json/JNode.hpp"

namespace zorv {
namespace {

constexpr size_t kBytes = size_t{64} << 10;

// A pool's chunks come from the supply in order while it has them made, from the pool itself
// otherwise; what the supply made and nobody took is freed with it (the sanitizer build checks).
TEST(ChunkSupply, HandsOverMadeChunksInOrder) {
  ChunkSupply supply(kBytes, false, 2, 1);
  EXPECT_EQ(supply.take(1), nullptr);  // nothing made yet: the pool's own, and the next is 2
  supply.topUp();
  supply.topUp();
  supply.topUp();  // two ahead at most
  void* second = supply.take(2);
  ASSERT_NE(second, nullptr);
  std::memset(second, 1, kBytes);  // the whole chunk is the pool's
  releaseLarge(second, kBytes, false);
  EXPECT_EQ(supply.take(5), nullptr);  // out of order: left to the pool
  void* third = supply.take(3);
  ASSERT_NE(third, nullptr);
  releaseLarge(third, kBytes, false);
  supply.topUp();  // made for 4 and never taken
}

// Filled while another thread makes its chunks (the thread sanitizer build watches), a pool
// holds every value where it put it.
TEST(ChunkSupply, APoolFilledFromItKeepsEveryValue) {
  ChunkPool<JNodeList> pool;
  ChunkSupply supply(ChunkPool<JNodeList>::kChunkBytes, false, 2, pool.chunks());
  pool.supply = &supply;
  std::thread maker([&] {
    for (int i = 0; i < 3; ++i) supply.topUp();
  });
  const uint32_t count = 3 * ChunkPool<JNodeList>::kChunk + 5;
  for (uint32_t i = 0; i < count; ++i) pool.add(JNodeList{i, i + 1, static_cast<int32_t>(i), false});
  maker.join();
  pool.supply = nullptr;
  for (uint32_t i = 0; i < count; i += 997) {
    EXPECT_EQ(pool[i].first, i);
    EXPECT_EQ(pool[i].line, static_cast<int32_t>(i));
  }
  EXPECT_EQ(pool[count - 1].last, count);
}

}  // namespace
}  // namespace zorv
