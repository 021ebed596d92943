/*
 * Checks an intrusive reference-counting pointer: the count sits in the object, and Box makes the
 * object's lifetime visible through an integer owned by the test. The tests cover copies, moves,
 * conversion from derived to base and references held in vectors.
 */
#include "base/ref_counted.h"

#include <gtest/gtest.h>

#include <vector>

namespace qw {
namespace {

// Raises the test's counter on construction and lowers it on destruction, so 0 means everything
// was freed.
class Box : public RefCounted {
 public:
  explicit Box(int& alive) : alive_(alive) { ++alive_; }
  ~Box() override { --alive_; }

 private:
  int& alive_;
};

class CharacterBox : public Box {
 public:
  using Box::Box;
};

TEST(Ref, TheLastReferenceFreesTheObject) {
  int alive = 0;
  // Resetting an empty reference must do nothing.
  Ref<Box> none;
  none.Reset();
  EXPECT_EQ(none, nullptr);

  Ref<Box> box = MakeRef<Box>(alive);
  Ref<Box> second = box;
  Ref<Box> third(box.Get());  // a plain pointer handed out by a list becomes a reference again
  // One each for box, second and third; the raw pointer joins the same count.
  EXPECT_EQ(box->ReferenceCount(), 3);
  third.Reset();
  second = nullptr;
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->ReferenceCount(), 1);
  EXPECT_EQ(alive, 1);
  box.Reset();
  EXPECT_EQ(box, nullptr);
  EXPECT_EQ(alive, 0);
}

TEST(Ref, MovesAndConversionsKeepTheCount) {
  int alive = 0;
  Ref<CharacterBox> made = MakeRef<CharacterBox>(alive);
  CharacterBox* raw = made.Get();
  Ref<Box> copied = made;
  EXPECT_EQ(raw->ReferenceCount(), 2);
  // A converting move hands its reference over, so the count stays 2: copied and moved.
  Ref<Box> moved = std::move(made);
  EXPECT_EQ(made, nullptr);  // NOLINT(bugprone-use-after-move): a moved-from Ref is empty
  EXPECT_EQ(raw->ReferenceCount(), 2);
  copied = moved;  // assigning the object it already holds
  EXPECT_EQ(raw->ReferenceCount(), 2);
  moved.Reset();
  EXPECT_EQ(raw->ReferenceCount(), 1);
  copied.Reset();
  EXPECT_EQ(alive, 0);
}

TEST(Ref, AnItemInTwoListsLivesUntilBothLetGo) {
  int alive = 0;
  std::vector<Ref<Box>> first;
  std::vector<Ref<Box>> second;
  first.push_back(MakeRef<Box>(alive));
  second.push_back(first[0]);
  Box* box = first[0].Get();
  EXPECT_EQ(box->ReferenceCount(), 2);
  first.erase(first.begin());
  EXPECT_EQ(alive, 1);
  EXPECT_EQ(box->ReferenceCount(), 1);

  Ref<Box> extracted = std::move(second[0]);  // taken out, not freed
  // The moved-from slot is empty, so erasing it releases nothing.
  second.erase(second.begin());
  EXPECT_EQ(alive, 1);
  EXPECT_EQ(extracted->ReferenceCount(), 1);
  extracted.Reset();
  EXPECT_EQ(alive, 0);

  {
    std::vector<Ref<Box>> owning;
    owning.push_back(MakeRef<Box>(alive));
    owning.push_back(MakeRef<Box>(alive));
    // A null entry must be harmless when the vector is destroyed.
    owning.push_back(nullptr);
    EXPECT_EQ(alive, 2);
  }
  EXPECT_EQ(alive, 0);  // freed with the list
}

}  // namespace
}  // namespace qw
