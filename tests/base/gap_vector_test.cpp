#include "base/gap_vector.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <vector>

namespace qw {
namespace {

// Random inserts and takes, walking and jumping, against a plain vector: every item keeps its
// place and owner whichever way the gap moved, and grows keep the items on both sides of it.
TEST(GapVector, InsertsAndTakesAnywhereKeepTheOrderOfAPlainVector) {
  std::mt19937 random(7);
  GapVector<std::unique_ptr<int>> gapped;
  std::vector<int> plain;
  int next = 0;
  for (int step = 0; step < 5000; ++step) {
    const size_t size = plain.size();
    const bool walk = random() % 2 == 0;
    const size_t at = walk ? std::min(size, static_cast<size_t>(step % 7)) : random() % (size + 1);
    if (size == 0 || random() % 3 != 0) {
      gapped.insert(at, std::make_unique<int>(next));
      plain.insert(plain.begin() + static_cast<ptrdiff_t>(at), next++);
    } else {
      const size_t index = at == size ? size - 1 : at;
      ASSERT_EQ(*gapped.Take(index), plain[index]);
      plain.erase(plain.begin() + static_cast<ptrdiff_t>(index));
    }
    ASSERT_EQ(gapped.size(), plain.size());
  }
  for (size_t i = 0; i < plain.size(); ++i) ASSERT_EQ(*gapped[i], plain[i]) << i;
  gapped.reserve(gapped.size() + 1000);
  gapped.push_back(std::make_unique<int>(-1));
  EXPECT_EQ(*gapped.back(), -1);
  EXPECT_EQ(*gapped.front(), plain.front());
  gapped.clear();
  EXPECT_TRUE(gapped.empty());
}

}  // namespace
}  // namespace qw
