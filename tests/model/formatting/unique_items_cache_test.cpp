#include "model/formatting/unique_items_cache.h"

#include <gtest/gtest.h>

#include "model/formatting/border_info.h"

namespace qw {
namespace {

class BorderCacheForTest : public UniqueItemsCache<BorderInfo> {
 public:
  BorderCacheForTest() { AppendDefaultItem(BorderInfo::CreateDefaultItem()); }
  int32_t AppendWithoutLookup(const BorderInfo& item) { return AppendItem(item); }
};

TEST(UniqueItemsCache, EqualRecordsShareOneIndex) {
  BorderCacheForTest cache;
  EXPECT_EQ(cache.Count(), 1);
  EXPECT_EQ(cache.GetItemIndex(BorderInfo::CreateDefaultItem()), 0);
  BorderInfo single{BorderLineStyle::Single, 0xFF000000u, 10};
  EXPECT_EQ(cache.AddItem(single), 1);
  EXPECT_EQ(cache.AddItem(single), 1);
  EXPECT_EQ(cache.Count(), 2);
  // The cache keeps its own copy: changing the caller's record changes nothing in it.
  single.width = 20;
  EXPECT_EQ(cache[1].width, 10);
}

TEST(UniqueItemsCache, NewestEqualRecordWins) {
  BorderCacheForTest cache;
  const BorderInfo none;
  EXPECT_EQ(cache.AppendWithoutLookup(none), 1);
  EXPECT_EQ(cache.AppendWithoutLookup(none), 2);
  EXPECT_EQ(cache.GetItemIndex(none), 2);
}

TEST(UniqueItemsCache, CollidingHashesStillCompareByValue) {
  // Width 1 and offset 32 shift onto the same hash bit (1 << 15 == 32 << 10).
  BorderCacheForTest cache;
  BorderInfo a{BorderLineStyle::None, 0, 1}, b{BorderLineStyle::None, 0, 0};
  b.offset = 32;
  ASSERT_EQ(a.GetHashCode(), b.GetHashCode());
  EXPECT_EQ(cache.AddItem(a), 1);
  EXPECT_EQ(cache.AddItem(b), 2);
  EXPECT_EQ(cache.GetItemIndex(a), 1);
  EXPECT_EQ(cache.GetItemIndex(b), 2);
}

TEST(UniqueItemsCache, IndexOutsideTheItemsIsRefused) {
  BorderCacheForTest cache;
  EXPECT_TRUE(cache.IsIndexValid(0));
  EXPECT_FALSE(cache.IsIndexValid(1));
  EXPECT_FALSE(cache.IsIndexValid(-1));
  try {
    cache.GetItem(5);
    ADD_FAILURE() << "no exception";
  } catch (const ListIndexError& e) {
    EXPECT_STREQ(e.what(), "List index out of bounds (5)");
  }
}

}  // namespace
}  // namespace qw
