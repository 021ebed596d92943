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
  EXPECT_EQ(margins.left, 1700);
  EXPECT_EQ(margins.right, 850);
  EXPECT_EQ(margins.top, 1133);
  EXPECT_EQ(margins.bottom, 1133);
  EXPECT_EQ(margins.header_offset, 708);
  EXPECT_EQ(margins.footer_offset, 708);
  EXPECT_EQ(margins.gutter, 0);
  EXPECT_EQ(margins.gutter_alignment, SectionGutterAlignment::Left);

  const PageInfo& page = caches_.PageInfoCache().DefaultItem();
  EXPECT_EQ(page.width, 12240);
  EXPECT_EQ(page.height, 15840);
  EXPECT_FALSE(page.landscape);
  EXPECT_EQ(page.paper_kind, K::Letter);

  const GeneralSectionInfo& general = caches_.GeneralSectionInfoCache().DefaultItem();
  EXPECT_EQ(general.start_type, RichEditSectionStartType::NextPage);
  EXPECT_FALSE(general.different_first_page);
  EXPECT_EQ(general.text_direction, TextDirection::LeftToRightTopToBottom);
  EXPECT_EQ(general.vertical_text_alignment, VerticalAlignment::Top);

  const PageNumberingInfo& numbering = caches_.PageNumberingInfoCache().DefaultItem();
  EXPECT_TRUE(numbering.ContinueNumbering());
  EXPECT_EQ(numbering.first_page_number, -1);
  EXPECT_EQ(numbering.numbering_format, NumberingFormat::Decimal);

  const ColumnsInfo& columns = caches_.ColumnsInfoCache().DefaultItem();
  EXPECT_EQ(columns.column_count, 1);
  EXPECT_EQ(columns.space, 708);
  EXPECT_TRUE(columns.equal_width_columns);
  EXPECT_FALSE(columns.draw_vertical_separator);
  EXPECT_TRUE(columns.columns.empty());

  const LineNumberingInfo& lines = caches_.LineNumberingInfoCache().DefaultItem();
  EXPECT_EQ(lines.step, 0);
  EXPECT_EQ(lines.starting_line_number, 1);
  EXPECT_EQ(lines.distance, 0);
  EXPECT_EQ(lines.numbering_restart_type, RichEditLineNumberingRestart::NewPage);

  FootNoteInfoCache& notes = caches_.FootNoteInfoCache();
  ASSERT_EQ(notes.Count(), 2);
  const FootNoteInfo& foot = notes.GetItem(FootNoteInfoCache::DefaultFootNoteItemIndex());
  const FootNoteInfo& end = notes.GetItem(FootNoteInfoCache::DefaultEndNoteItemIndex());
  EXPECT_EQ(foot.position, FootNotePosition::BottomOfPage);
  EXPECT_EQ(foot.numbering_format, NumberingFormat::Decimal);
  EXPECT_EQ(end.position, FootNotePosition::EndOfDocument);
  EXPECT_EQ(end.numbering_format, NumberingFormat::LowerRoman);
  for (const FootNoteInfo* note : {&foot, &end}) {
    EXPECT_EQ(note->numbering_restart_type, RichEditLineNumberingRestart::Continuous);
    EXPECT_EQ(note->starting_number, 1);
    EXPECT_TRUE(note->custom_mark.empty());
  }
}

TEST(PageNumberingInfo, SwitchingContinuationOffStartsAtOneWhenUnset) {
  PageNumberingInfo info;
  info.first_page_number = -1;
  info.SetContinueNumbering(false);
  EXPECT_EQ(info.first_page_number, 1);

  info.first_page_number = 5;
  info.SetContinueNumbering(true);
  info.SetContinueNumbering(false);
  EXPECT_EQ(info.first_page_number, 5);

  // -1 with continuation already off is stored as given; CopyFrom applies no rule.
  info.first_page_number = -1;
  info.SetContinueNumbering(false);
  EXPECT_EQ(info.first_page_number, -1);
  PageNumberingInfo copy;
  copy.CopyFrom(info);
  EXPECT_EQ(copy.first_page_number, -1);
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
    page.width = c.width;
    page.height = c.height;
    page.landscape = c.landscape;
    page.paper_kind = c.kind;
    page.ValidatePaperKind(converter);
    EXPECT_EQ(page.width, c.expected_width) << c.name;
    EXPECT_EQ(page.height, c.expected_height) << c.name;
    EXPECT_EQ(page.paper_kind, c.expected_kind) << c.name;
    EXPECT_EQ(page.landscape, c.landscape) << c.name;
  }
}

TEST(ColumnsInfo, CloneIsDeepAndEqualityFollowsColumnOrder) {
  ColumnsInfo a;
  a.columns.push_back({3000, 720});
  a.columns.push_back({4000, 0});
  ColumnsInfo b = a;
  EXPECT_TRUE(a == b);
  EXPECT_EQ(a.Hash(), b.Hash());
  ASSERT_EQ(b.columns.size(), 2u);
  EXPECT_NE(&b.columns[0], &a.columns[0]);

  std::swap(b.columns[0], b.columns[1]);
  EXPECT_FALSE(a == b);
  b.columns.pop_back();
  EXPECT_FALSE(a == b);
}

TEST(ColumnsInfo, ActualColumnCountIsAtLeastOne) {
  ColumnsInfo info;
  for (int32_t count : {0, -3, INT32_MIN}) {
    info.column_count = count;
    EXPECT_EQ(info.column_count, count);  // kept for writing back
    EXPECT_EQ(info.GetActualColumnsCount(), 1);
  }
  info.column_count = 2;
  EXPECT_EQ(info.GetActualColumnsCount(), 2);
  info.equal_width_columns = false;
  EXPECT_EQ(info.GetActualColumnsCount(), 1);  // empty explicit list
  for (int i = 0; i < 3; ++i) info.columns.push_back({1000, 100});
  EXPECT_EQ(info.GetActualColumnsCount(), 3);
}

TEST(FootNoteInfo, CustomMarkComparesCaseSensitively) {
  FootNoteInfo a, b;
  a.custom_mark = u"a";
  b.custom_mark = u"A";
  EXPECT_FALSE(a == b);
  b.custom_mark = u"a";
  EXPECT_TRUE(a == b);
  EXPECT_EQ(a.Hash(), b.Hash());
}

TEST_F(SectionInfosTest, EqualRecordsShareOneCacheEntry) {
  PageInfo page = caches_.PageInfoCache().DefaultItem();
  page.landscape = true;
  const int32_t index = caches_.PageInfoCache().GetItemIndex(page);
  EXPECT_EQ(index, 1);
  EXPECT_EQ(caches_.PageInfoCache().GetItemIndex(PageInfo(page)), 1);
  page.landscape = false;
  EXPECT_EQ(caches_.PageInfoCache().GetItemIndex(page), 0);
  EXPECT_EQ(caches_.PageInfoCache().Count(), 2);
}

}  // namespace
}  // namespace qw
