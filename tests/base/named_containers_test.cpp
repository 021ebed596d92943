/*
 * Checks an owning and a non-owning pointer stack, then a dictionary that owns its values.
 * Ownership is observed through Counted, whose live instances are tallied in a local integer of
 * each test.
 */
#include "base/named_containers.h"

#include <gtest/gtest.h>

namespace qw {
namespace {

// The counter is borrowed and must outlive the object, so tests declare it before the container.
struct Counted {
  explicit Counted(int* alive) : alive(alive) { ++*alive; }
  ~Counted() { --*alive; }
  int* alive;
};

TEST(ObjectStack, OwningStackFreesWhatItPopsAndClears) {
  int alive = 0;
  {
    ObjectStack<Counted, true> stack;
    Counted* bottom = stack.Push(std::make_unique<Counted>(&alive));
    Counted* top = stack.Push(std::make_unique<Counted>(&alive));
    stack.Push(std::make_unique<Counted>(&alive));
    EXPECT_EQ(alive, 3);
    stack.Pop();
    EXPECT_EQ(alive, 2);
    EXPECT_EQ(stack.Peek(), top);
    // Extract hands over the top element without freeing it, unlike Pop, so the count stays at 2.
    std::unique_ptr<Counted> taken = stack.Extract();
    EXPECT_EQ(taken.get(), top);
    EXPECT_EQ(alive, 2);
    EXPECT_EQ(stack.ToArray(), std::vector<Counted*>{bottom});
    stack.Push(std::make_unique<Counted>(&alive));
  }
  EXPECT_EQ(alive, 0);

  ObjectStack<int, false> refs;
  int a = 1;
  int b = 2;
  refs.Push(&a);
  refs.Push(&b);
  EXPECT_EQ(refs.ToArray(), (std::vector<int*>{&a, &b}));
  refs.Clear();
  EXPECT_EQ(refs.Peek(), nullptr);
  EXPECT_THROW(refs.Pop(), ListIndexError);
}

TEST(NamedObjectDictionary, KeysAreExactAndReplacedValuesAreFreed) {
  int alive = 0;
  NamedObjectDictionary<Counted> dictionary;
  dictionary.Add(u"Name", std::make_unique<Counted>(&alive));
  dictionary.Add(u"name", std::make_unique<Counted>(&alive));
  // The rejected value is freed as well, so the count returns to 2.
  EXPECT_THROW(dictionary.Add(u"Name", std::make_unique<Counted>(&alive)), ListIndexError);
  EXPECT_EQ(alive, 2);
  // The count goes briefly to 3, then the replaced value is freed.
  dictionary.AddOrSetValue(u"Name", std::make_unique<Counted>(&alive));
  EXPECT_EQ(alive, 2);
  EXPECT_TRUE(dictionary.Remove(u"name"));
  EXPECT_EQ(alive, 1);
  EXPECT_EQ(dictionary.GetItem(u"name"), nullptr);
  EXPECT_NE(dictionary.GetItem(u"Name"), nullptr);
  dictionary.Clear();
  EXPECT_EQ(alive, 0);
}

}  // namespace
}  // namespace qw
