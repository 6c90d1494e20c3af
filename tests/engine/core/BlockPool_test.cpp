// Blocks reserved ahead serve the first objects of their size class without the heap, and blocks
// given back are kept without growing anything.
#include "engine/core/BlockPool.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "support/CountingNew.hpp"

namespace {

using namespace engine;

TEST(BlockPool, ReservedBlocksServeTheFirstObjectsOfTheirClassAndFreesKeepThem) {
  if (!BlockPool::Pooling()) GTEST_SKIP() << "blocks go straight to the heap in this build";
  // 1000 and 1010 bytes share a class; nothing else in this program uses it.
  BlockPool::Reserve(1000, 12);
  EXPECT_EQ(BlockPool::Made(1010), 12u);
  BlockPool::Reserve(1000, 5);
  EXPECT_EQ(BlockPool::Made(1000), 12u) << "a smaller reserve adds nothing";

  std::vector<void*> blocks;
  blocks.reserve(40);
  allocations = 0;
  counting = true;
  for (int i = 0; i < 12; ++i) blocks.push_back(BlockPool::Allocate(i % 2 ? 1000 : 1010));
  counting = false;
  EXPECT_EQ(allocations, 0) << "the reserve served them";

  for (int i = 12; i < 40; ++i) blocks.push_back(BlockPool::Allocate(1000));  // past the reserve: the heap
  EXPECT_EQ(BlockPool::Made(1000), 40u);
  allocations = 0;
  counting = true;
  for (void* b : blocks) BlockPool::Free(b, 1000);
  for (void*& b : blocks) b = BlockPool::Allocate(1000);
  for (void* b : blocks) BlockPool::Free(b, 1000);
  counting = false;
  EXPECT_EQ(allocations, 0) << "every block went back to its list, and came from it again";
  EXPECT_EQ(BlockPool::Made(1000), 40u);
}

}  // namespace
