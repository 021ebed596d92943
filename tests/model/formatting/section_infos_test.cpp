#include "model/formatting/section_infos.h"

#include <gtest/gtest.h>

#include "model/core/unit_converters.h"
#include "model/formatting/section_info_caches.h"

namespace qw {
namespace {

using K = RichEditPaperKind;

class SectionInfosTest : public ::testing::Test {
 protected:
  DocumentModelUnitTwipsConverter converter_;
  SectionInfoCaches caches_{converter_};
};

TEST_F(SectionInfosTest, DefaultRecordsDescribeAPortraitLetterPage) {
  const MarginsInfo& margins = caches_.MarginsInfoCache().DefaultItem();
  EXPECT_EQ(margins.Left(), 1700);
  EXPECT_EQ(margins.Right(), 850);
  EXPECT_EQ(margins.Top(), 1133);
  EXPECT_EQ(margins.Bottom(), 1133);
  EXPECT_EQ(margins.HeaderOffset(), 708);
  EXPECT_EQ(margins.FooterOffset(), 708);
  EXPECT_EQ(margins.Gutter(), 0);
  EXPECT_EQ(margins.GutterAlignment(), SectionGutterAlignment::Left);

  const PageInfo& page = caches_.PageInfoCache().DefaultItem();
  EXPECT_EQ(page.Width(), 12240);
  EXPECT_EQ(page.Height(), 15840);
  EXPECT_FALSE(page.Landscape());
  EXPECT_EQ(page.PaperKind(), K::Letter);

  const GeneralSectionInfo& general = caches_.GeneralSectionInfoCache().DefaultItem();
  EXPECT_EQ(general.StartType(), RichEditSectionStartType::NextPage);
  EXPECT_FALSE(general.DifferentFirstPage());
  EXPECT_EQ(general.TextDirection(), TextDirection::LeftToRightTopToBottom);
  EXPECT_EQ(general.VerticalTextAlignment(), VerticalAlignment::Top);

  const PageNumberingInfo& numbering = caches_.PageNumberingInfoCache().DefaultItem();
  EXPECT_TRUE(numbering.ContinueNumbering());
  EXPECT_EQ(numbering.FirstPageNumber(), -1);
  EXPECT_EQ(numbering.NumberingFormat(), NumberingFormat::Decimal);

  const ColumnsInfo& columns = caches_.ColumnsInfoCache().DefaultItem();
  EXPECT_EQ(columns.ColumnCount(), 1);
  EXPECT_EQ(columns.Space(), 708);
  EXPECT_TRUE(columns.EqualWidthColumns());
  EXPECT_FALSE(columns.DrawVerticalSeparator());
  EXPECT_TRUE(columns.Columns().empty());

  const LineNumberingInfo& lines = caches_.LineNumberingInfoCache().DefaultItem();
  EXPECT_EQ(lines.Step(), 0);
  EXPECT_EQ(lines.StartingLineNumber(), 1);
  EXPECT_EQ(lines.Distance(), 0);
  EXPECT_EQ(lines.NumberingRestartType(), RichEditLineNumberingRestart::NewPage);

  FootNoteInfoCache& notes = caches_.FootNoteInfoCache();
  ASSERT_EQ(notes.Count(), 2);
  const FootNoteInfo& foot = notes.GetItem(FootNoteInfoCache::DefaultFootNoteItemIndex());
  const FootNoteInfo& end = notes.GetItem(FootNoteInfoCache::DefaultEndNoteItemIndex());
  EXPECT_EQ(foot.Position(), FootNotePosition::BottomOfPage);
  EXPECT_EQ(foot.NumberingFormat(), NumberingFormat::Decimal);
  EXPECT_EQ(end.Position(), FootNotePosition::EndOfDocument);
  EXPECT_EQ(end.NumberingFormat(), NumberingFormat::LowerRoman);
  for (const FootNoteInfo* note : {&foot, &end}) {
    EXPECT_EQ(note->NumberingRestartType(), RichEditLineNumberingRestart::Continuous);
    EXPECT_EQ(note->StartingNumber(), 1);
    EXPECT_TRUE(note->CustomMark().empty());
  }
}

TEST(PageNumberingInfo, SwitchingContinuationOffStartsAtOneWhenUnset) {
  PageNumberingInfo info;
  info.SetFirstPageNumber(-1);
  info.SetContinueNumbering(false);
  EXPECT_EQ(info.FirstPageNumber(), 1);

  info.SetFirstPageNumber(5);
  info.SetContinueNumbering(true);
  info.SetContinueNumbering(false);
  EXPECT_EQ(info.FirstPageNumber(), 5);

  // -1 with continuation already off is stored as given; CopyFrom applies no rule.
  info.SetFirstPageNumber(-1);
  info.SetContinueNumbering(false);
  EXPECT_EQ(info.FirstPageNumber(), -1);
  PageNumberingInfo copy;
  copy.CopyFrom(info);
  EXPECT_EQ(copy.FirstPageNumber(), -1);
  EXPECT_FALSE(copy.ContinueNumbering());
}

struct ValidateCase {
  const char* name;
  int32_t width, height;
  bool landscape;
  K kind;
  int32_t expected_width, expected_height;
  K expected_kind;
};

TEST(PageInfo, ValidatePaperKindFillsMissingSizeAndReclassifies) {
  const ValidateCase cases[] = {
      {"A4 filled", 0, 0, false, K::A4, 11907, 16839, K::A4},
      {"A4 landscape filled", 0, 0, true, K::A4, 16839, 11907, K::A4},
      {"Custom filled as Letter", 0, 0, false, K::Custom, 12240, 15840, K::Letter},
      {"both 240 off", 12000, 15600, false, K::Custom, 12000, 15600, K::Letter},
      {"first within 240", 12000, 15599, false, K::Custom, 12000, 15599, K::Quarto},
      {"no paper near", 12000, 15000, false, K::Letter, 12000, 15000, K::Custom},
      {"landscape looks up portrait", 16839, 11907, true, K::Custom, 16839, 11907, K::A4},
      {"negative width filled", -5, 16839, false, K::A4, 11907, 16839, K::A4},
  };
  DocumentModelUnitTwipsConverter converter;
  for (const auto& c : cases) {
    PageInfo page;
    page.SetWidth(c.width);
    page.SetHeight(c.height);
    page.SetLandscape(c.landscape);
    page.SetPaperKind(c.kind);
    page.ValidatePaperKind(converter);
    EXPECT_EQ(page.Width(), c.expected_width) << c.name;
    EXPECT_EQ(page.Height(), c.expected_height) << c.name;
    EXPECT_EQ(page.PaperKind(), c.expected_kind) << c.name;
    EXPECT_EQ(page.Landscape(), c.landscape) << c.name;
  }
}

TEST(ColumnsInfo, CloneIsDeepAndEqualityFollowsColumnOrder) {
  ColumnsInfo a;
  a.Columns().emplace_back(3000, 720);
  a.Columns().emplace_back(4000, 0);
  ColumnsInfo b = a;
  EXPECT_TRUE(a == b);
  EXPECT_EQ(a.Hash(), b.Hash());
  ASSERT_EQ(b.Columns().size(), 2u);
  EXPECT_NE(&b.Columns()[0], &a.Columns()[0]);

  std::swap(b.Columns()[0], b.Columns()[1]);
  EXPECT_FALSE(a == b);
  b.Columns().pop_back();
  EXPECT_FALSE(a == b);
}

TEST(ColumnsInfo, ActualColumnCountIsAtLeastOne) {
  ColumnsInfo info;
  for (int32_t count : {0, -3, INT32_MIN}) {
    info.SetColumnCount(count);
    EXPECT_EQ(info.ColumnCount(), count);  // kept for writing back
    EXPECT_EQ(info.GetActualColumnsCount(), 1);
  }
  info.SetColumnCount(2);
  EXPECT_EQ(info.GetActualColumnsCount(), 2);
  info.SetEqualWidthColumns(false);
  EXPECT_EQ(info.GetActualColumnsCount(), 1);  // empty explicit list
  for (int i = 0; i < 3; ++i) info.Columns().emplace_back(1000, 100);
  EXPECT_EQ(info.GetActualColumnsCount(), 3);
}

TEST(FootNoteInfo, CustomMarkComparesCaseSensitively) {
  FootNoteInfo a, b;
  a.SetCustomMark(u"a");
  b.SetCustomMark(u"A");
  EXPECT_FALSE(a == b);
  b.SetCustomMark(u"a");
  EXPECT_TRUE(a == b);
  EXPECT_EQ(a.Hash(), b.Hash());
}

TEST_F(SectionInfosTest, EqualRecordsShareOneCacheEntry) {
  PageInfo page = caches_.PageInfoCache().DefaultItem();
  page.SetLandscape(true);
  const int32_t index = caches_.PageInfoCache().GetItemIndex(page);
  EXPECT_EQ(index, 1);
  EXPECT_EQ(caches_.PageInfoCache().GetItemIndex(PageInfo(page)), 1);
  page.SetLandscape(false);
  EXPECT_EQ(caches_.PageInfoCache().GetItemIndex(page), 0);
  EXPECT_EQ(caches_.PageInfoCache().Count(), 2);
}

}  // namespace
}  // namespace qw
