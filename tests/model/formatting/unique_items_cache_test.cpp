#include "model/formatting/unique_items_cache.h"

#include <gtest/gtest.h>

#include <vector>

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

// After KeepFirstItems(n) the cache answers every look-up as a cache that only ever held its
// first n items: a dropped record comes back at the next index, and a kept one keeps its own,
// also where equal records or colliding hashes chain them together.
TEST(UniqueItemsCache, KeepingTheFirstItemsAnswersAsACacheThatHeldOnlyThose) {
  BorderInfo width_1{BorderLineStyle::None, 0, 1}, offset_32{BorderLineStyle::None, 0, 0};
  offset_32.offset = 32;  // the same hash as width_1
  const BorderInfo single{BorderLineStyle::Single, 0xFF000000u, 10};
  const BorderInfo none;
  struct Case {
    const char* name;
    std::vector<BorderInfo> appended;  // without a look-up, after the default item
    int32_t kept;
    BorderInfo looked_up;
    int32_t expected_index;
  };
  const std::vector<Case> cases = {
      {"dropped record comes back next", {single}, 1, single, 1},
      {"kept record keeps its index", {single, width_1}, 2, single, 1},
      {"a dropped colliding record does not hide the kept one",
       {width_1, offset_32},
       2,
       width_1,
       1},
      {"a dropped colliding record comes back next", {width_1, offset_32}, 2, offset_32, 2},
      {"of kept equal records the newest still wins", {none, none, single}, 3, none, 2},
      {"keeping all changes nothing", {single}, 2, single, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BorderCacheForTest cache;
    for (const BorderInfo& item : c.appended) cache.AppendWithoutLookup(item);
    cache.KeepFirstItems(c.kept);
    EXPECT_EQ(cache.Count(), c.kept);
    EXPECT_EQ(cache.GetItemIndex(c.looked_up), c.expected_index);
    EXPECT_FALSE(cache.IsIndexValid(c.kept + 1));
  }
}

TEST(UniqueItemsCache, KeepingTheFirstItemsOfALargeCacheLeavesThemIndexed) {
  BorderCacheForTest cache;
  for (int32_t width = 1; width <= 5000; ++width)
    cache.AddItem(BorderInfo{BorderLineStyle::Single, 0, width});
  cache.KeepFirstItems(1);
  EXPECT_EQ(cache.Count(), 1);
  for (int32_t width = 1; width <= 3; ++width)
    EXPECT_EQ(cache.AddItem(BorderInfo{BorderLineStyle::Single, 0, width}), width);
  EXPECT_EQ(cache.GetItemIndex(BorderInfo::CreateDefaultItem()), 0);
}

TEST(UniqueItemsCache, KeepingMoreItemsThanItHoldsIsRefused) {
  BorderCacheForTest cache;
  EXPECT_THROW(cache.KeepFirstItems(2), Exception);
  EXPECT_THROW(cache.KeepFirstItems(-1), Exception);
  EXPECT_EQ(cache.Count(), 1);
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
