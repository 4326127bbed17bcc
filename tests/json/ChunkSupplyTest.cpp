#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <thread>

#include "json/JNode.hpp"
#include "json/TreeMemory.hpp"

#ifdef __linux__
#include <sys/mman.h>
#endif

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

bool resident(const char* page) {
#ifdef __linux__
  unsigned char in = 0;
  return mincore(const_cast<char*>(page), 4096, &in) == 0 && (in & 1);
#else
  (void)page;
  return false;
#endif
}

// Idle threads fault in no more than the rest of the input is likely to need, nothing before the
// parse has told how far it got or once it closed, and never change a text the parse wrote.
TEST(FaultAhead, FaultsWhatTheRestOfTheInputNeedsAndNoMore) {
  using Nodes = ChunkPool<JNode>;
  ChunkSupply nodes(Nodes::kChunkBytes, false, 2, 1);
  ChunkSupply lists(ChunkPool<JNodeList>::kChunkBytes, false, 1, 1);
  const size_t textBytes = size_t{8} << 20;
  char* text = static_cast<char*>(allocateLarge(textBytes, true));
  std::memset(text, 'x', 1000);
  bool wanted = false;
  FaultAhead ahead([&] { wanted = true; });
  EXPECT_FALSE(ahead.step());  // not open
  const size_t input = size_t{100} << 20;
  ahead.open(&nodes, &lists, text, textBytes, input);
  EXPECT_FALSE(ahead.step());  // no progress told
  // A tenth of the input made a little less than one node chunk: about eight more to come, but
  // two at most ahead; a few lists, which fit in the first list chunk; texts of a megabyte.
  ahead.progress(input / 10, Nodes::kChunk * 9 / 10, 10, 1000);
  EXPECT_TRUE(wanted);
  std::thread idle([&] {
    while (ahead.step()) {
    }
  });
  idle.join();
  EXPECT_EQ(std::string(text, 1000), std::string(1000, 'x'));
  for (size_t index : {1, 2}) {
    void* chunk = nodes.take(index);
    ASSERT_NE(chunk, nullptr) << index;
    releaseLarge(chunk, Nodes::kChunkBytes, false);
  }
  EXPECT_EQ(nodes.take(3), nullptr);  // the two ahead were taken, and none made since
  EXPECT_EQ(lists.take(1), nullptr);  // the first list chunk is all the lists need
  // Near the end, with the fourth chunk almost full: one more node chunk at most.
  ahead.progress(input - input / 100, Nodes::kChunk * 3 + Nodes::kChunk * 9 / 10, 10, 1000);
  while (ahead.step()) {
  }
  void* last = nodes.take(4);
  ASSERT_NE(last, nullptr);
  releaseLarge(last, Nodes::kChunkBytes, false);
  EXPECT_EQ(nodes.take(5), nullptr);
  const bool faulted = resident(text + (size_t{1} << 20));  // where the system can fault ahead
  ahead.close(1000);
  // What lies past the last text is given back.
  if (faulted) {
    EXPECT_FALSE(resident(text + (size_t{1} << 20)));
  }
  ahead.progress(input / 2, Nodes::kChunk * 2, 10, 1000);
  EXPECT_FALSE(ahead.step());  // closed
  EXPECT_EQ(std::string(text, 1000), std::string(1000, 'x'));
  releaseLarge(text, textBytes, true);
}

}  // namespace
}  // namespace zorv
