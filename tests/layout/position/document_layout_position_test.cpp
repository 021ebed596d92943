// Positions resolved on laid-out pages: every level down to the character that shows a model
// position, the copies and the failures.
#include "layout/position/document_layout_position.h"

#include <gtest/gtest.h>

#include "laid_out_pages.h"
#include "model/document/piece_table.h"

namespace qw {
namespace {

using Level = DocumentLayoutDetailsLevel;

constexpr char16_t kText[] =
    u"The quick brown fox jumps over the lazy dog again and again\r"
    u"Pack my box with five dozen liquor jugs\r"
    u"How vexingly quick daft zebras jump";

class PositionTest : public ::testing::Test {
 protected:
  // Narrow, short columns: several rows per column and several pages.
  testing::LaidOutPages pages_{kText, Rect{100, 200, 700, 400}};
};

TEST_F(PositionTest, EveryPositionResolvesToTheCharacterThatShowsIt) {
  ASSERT_GT(pages_.Pages().Count(), 1);
  PieceTable& story = pages_.Story();
  const int32_t end = story.DocumentEndLogPosition();
  int32_t previous_page = -1;
  for (int32_t position = 0; position <= end; ++position) {
    DocumentLayoutPosition layout_position(&pages_.Layout(), &story, position);
    ASSERT_TRUE(layout_position.Update(pages_.Pages(), Level::Character)) << position;
    const CharacterBox* character = layout_position.Character();
    ASSERT_NE(character, nullptr);
    EXPECT_EQ(character->GetFirstPosition(story).LogPosition(), position);
    EXPECT_LE(character->GetFirstPosition(story).LogPosition(),
              layout_position.GetRow()->GetLastPosition(story).LogPosition());
    // Pages never go back as the position moves on.
    EXPECT_GE(layout_position.GetPageValue()->PageIndex(), previous_page);
    previous_page = layout_position.GetPageValue()->PageIndex();
    EXPECT_EQ(layout_position.TableCell(), nullptr);
  }
}

TEST_F(PositionTest, LevelsResolveOnceAndFailuresKeepTheLevelReached) {
  PieceTable& story = pages_.Story();
  DocumentLayoutPosition position(&pages_.Layout(), &story, 5);
  EXPECT_TRUE(position.Update(pages_.Pages(), Level::None));
  EXPECT_EQ(position.DetailsLevel(), Level::None);
  ASSERT_TRUE(position.Update(pages_.Pages(), Level::Row));
  EXPECT_EQ(position.DetailsLevel(), Level::Row);
  EXPECT_EQ(position.GetBox(), nullptr);
  // Deeper levels start from what was found.
  Row* row = position.GetRow();
  ASSERT_TRUE(position.Update(pages_.Pages(), Level::Box));
  EXPECT_EQ(position.GetRow(), row);

  DocumentLayoutPosition beyond(&pages_.Layout(), &story, story.DocumentEndLogPosition() + 50);
  EXPECT_FALSE(beyond.Update(pages_.Pages(), Level::Character));
  EXPECT_EQ(beyond.DetailsLevel(), Level::None);
}

TEST_F(PositionTest, CopyFromALevelCopiesOnlyTheLevelsAboveIt) {
  PieceTable& story = pages_.Story();
  DocumentLayoutPosition source(&pages_.Layout(), &story, 70);
  ASSERT_TRUE(source.Update(pages_.Pages(), Level::Character));
  DocumentLayoutPosition copy(&pages_.Layout(), &story, 0);
  copy.CopyFrom(source, Level::Column);
  EXPECT_EQ(copy.DetailsLevel(), Level::Column);
  EXPECT_EQ(copy.GetPageValue(), source.GetPageValue());
  EXPECT_EQ(copy.GetPageAreaValue(), source.GetPageAreaValue());
  EXPECT_EQ(copy.GetColumn(), source.GetColumn());
  EXPECT_EQ(copy.GetRow(), nullptr);
  EXPECT_EQ(copy.GetBox(), nullptr);
  EXPECT_EQ(copy.LogPosition(), 0);
  std::unique_ptr<DocumentLayoutPosition> clone = source.Clone();
  EXPECT_EQ(clone->Character(), source.Character());
  EXPECT_EQ(clone->LogPosition(), 70);
}

TEST_F(PositionTest, APositionKeepsItsPageWhenTheLayoutDropsIt) {
  PieceTable& story = pages_.Story();
  DocumentLayoutPosition position(&pages_.Layout(), &story, 2);
  ASSERT_TRUE(position.Update(pages_.Pages(), Level::Character));
  const Ref<Page> page(position.GetPageValue());
  pages_.Pages().Clear();  // a re-layout that deletes every page
  EXPECT_EQ(page->ReferenceCount(), 2);
  EXPECT_FALSE(position.GetPageValue()->Areas().IsEmpty());
}

}  // namespace
}  // namespace qw
