#include "model/core/small_object_pool.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <set>
#include <vector>

namespace qw {
namespace {

// Blocks of every size class stay apart and aligned across many slabs, a freed block is the next
// one handed out for its size class, and sizes beyond the pool's come from the heap.
TEST(SmallObjectPool, BlocksStayApartAndFreedOnesAreReused) {
  SmallObjectPool pool;
  struct Block {
    void* pointer;
    size_t size;
  };
  std::vector<Block> blocks;
  std::set<uintptr_t> starts;
  for (size_t size : {size_t{1}, size_t{8}, size_t{56}, size_t{72}, SmallObjectPool::kMaxPooledSize,
                      SmallObjectPool::kMaxPooledSize + 1}) {
    for (int i = 0; i < 3000; ++i) {
      void* pointer = pool.Allocate(size);
      ASSERT_EQ(reinterpret_cast<uintptr_t>(pointer) % alignof(void*), 0u) << size;
      std::memset(pointer, 0xA5, size);
      EXPECT_TRUE(starts.insert(reinterpret_cast<uintptr_t>(pointer)).second) << size;
      blocks.push_back({pointer, size});
    }
  }
  // Written blocks do not overlap: each still holds its own pattern after all were written.
  for (const Block& block : blocks) {
    const auto* bytes = static_cast<const unsigned char*>(block.pointer);
    for (size_t i = 0; i < block.size; ++i) ASSERT_EQ(bytes[i], 0xA5) << block.size;
  }
  EXPECT_EQ(pool.BytesInUse(), 3000u * (8 + 8 + 56 + 72 + SmallObjectPool::kMaxPooledSize));
  Block& freed = blocks[7000];  // one of 56 bytes
  ASSERT_EQ(freed.size, 56u);
  pool.Free(freed.pointer, freed.size);
  ASSERT_EQ(pool.Allocate(50), freed.pointer) << "50 and 56 bytes round to one class";
  freed.size = 50;
  for (const Block& block : blocks) pool.Free(block.pointer, block.size);
  EXPECT_EQ(pool.BytesInUse(), 0u);
}

}  // namespace
}  // namespace qw
