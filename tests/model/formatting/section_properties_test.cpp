#include "model/formatting/section_properties.h"

#include <gtest/gtest.h>

#include <functional>

#include "base/exception.h"
#include "model/formatting/section_info_caches.h"
#include "section_test_model.h"
#include "support/message_of.h"

namespace qw {
namespace {

using A = DocumentModelChangeAction;
using testing_support::SectionTestModel;

class SectionPropertiesTest : public ::testing::Test {
 protected:
  // Every object reports the same run range, as a section would.
  template <typename T>
  T& Track(T& object) {
    object.OnObtainAffectedRange().Add(
        [](UndoableIndexBasedObject&, ObtainAffectedRangeEventArgs& e) {
          e.start = 3;
          e.end = 7;
        });
    return object;
  }
  int32_t HistoryItems() { return model_->History().Count(); }
  DocumentModelChangeActions LastActions() {
    return model_->Changes().empty() ? DocumentModelChangeActions{}
                                     : model_->Changes().back().actions;
  }

  std::unique_ptr<SectionTestModel> model_ = SectionTestModel::Create();
  SectionInfoCaches& caches_ = model_->Cache().SectionCaches();
};

using testing_support::MessageOf;

TEST_F(SectionPropertiesTest, RefusedValuesRaiseBeforeAnythingChanges) {
  SectionMargins margins(*model_);
  SectionPage page(*model_);
  SectionColumns columns(*model_);
  SectionLineNumbering lines(*model_);
  SectionPageNumbering numbering(*model_);
  SectionFootNote notes(*model_);
  const struct {
    std::function<void()> set;
    const char16_t* message;
  } cases[] = {
      {[&] { margins.SetLeft(-5); }, u"'-5' is not a valid value for 'Left'"},
      {[&] { margins.SetRight(-1); }, u"'-1' is not a valid value for 'Right'"},
      {[&] { margins.SetGutter(-1); }, u"'-1' is not a valid value for 'Gutter'"},
      {[&] { margins.SetHeaderOffset(-1); }, u"'-1' is not a valid value for 'HeaderOffset'"},
      {[&] { margins.SetFooterOffset(-1); }, u"'-1' is not a valid value for 'FooterOffset'"},
      {[&] { page.SetWidth(0); }, u"'0' is not a valid value for 'Width'"},
      {[&] { page.SetHeight(-1); }, u"'-1' is not a valid value for 'Height'"},
      {[&] { columns.SetSpace(-1); }, u"'-1' is not a valid value for 'Space'"},
      {[&] { lines.SetDistance(-1); }, u"'-1' is not a valid value for 'Distance'"},
      {[&] { lines.SetStep(-1); }, u"'-1' is not a valid value for 'Step'"},
      {[&] { lines.SetStartingLineNumber(-1); },
       u"'-1' is not a valid value for 'StartingLineNumber'"},
      {[&] { numbering.SetChapterHeaderStyle(-1); },
       u"'-1' is not a valid value for 'ChapterHeaderStyle'"},
      {[&] { notes.SetStartingNumber(-1); }, u"'-1' is not a valid value for 'StartingNumber'"},
  };
  for (const auto& c : cases) EXPECT_EQ(MessageOf(c.set), c.message);
  EXPECT_EQ(HistoryItems(), 0);
  EXPECT_EQ(caches_.MarginsInfoCache().Count(), 1);

  // The edges of the ranges are accepted; Top, Bottom and ColumnCount take any value.
  margins.SetGutter(0);
  margins.SetTop(-1);
  margins.SetBottom(-2);
  columns.SetColumnCount(0);
  lines.SetStep(0);
  lines.SetStartingLineNumber(0);
  notes.SetStartingNumber(0);
  EXPECT_EQ(margins.Top(), -1);
  EXPECT_EQ(margins.Bottom(), -2);
  EXPECT_EQ(columns.ColumnCount(), 0);
  EXPECT_EQ(columns.GetActualColumnsCount(), 1);
  EXPECT_EQ(lines.StartingLineNumber(), 0);
  EXPECT_EQ(notes.StartingNumber(), 0);
}

TEST_F(SectionPropertiesTest, CurrentValueRecordsNothingAndReportsNothing) {
  SectionMargins margins(*model_);
  Track(margins);
  margins.SetLeft(1700);
  margins.SetHeaderOffset(708);
  EXPECT_EQ(HistoryItems(), 0);
  EXPECT_TRUE(model_->Changes().empty());
}

TEST_F(SectionPropertiesTest, ChangeIsUndoableAndReportsItsActionsForTheOwnersRuns) {
  SectionMargins margins(*model_);
  Track(margins);
  margins.SetLeft(2000);
  ASSERT_EQ(model_->Changes().size(), 1u);
  EXPECT_EQ(model_->Changes()[0].start, 3);
  EXPECT_EQ(model_->Changes()[0].end, 7);
  EXPECT_FALSE(LastActions().Contains(A::ForceResetVerticalRuler));
  EXPECT_TRUE(LastActions().Contains(A::ForceResize));
  margins.SetHeaderOffset(800);
  EXPECT_TRUE(LastActions().Contains(A::ForceResetVerticalRuler));
  EXPECT_EQ(HistoryItems(), 2);

  const int32_t changed = margins.Index();
  model_->Undo();
  model_->Undo();
  EXPECT_EQ(margins.Index(), 0);
  EXPECT_EQ(margins.Left(), 1700);
  model_->Redo();
  model_->Redo();
  EXPECT_EQ(margins.Index(), changed);
  EXPECT_EQ(margins.HeaderOffset(), 800);
}

TEST_F(SectionPropertiesTest, WithoutAHandlerNothingIsReported) {
  SectionPage page(*model_);
  page.SetLandscape(true);
  EXPECT_EQ(HistoryItems(), 1);
  EXPECT_TRUE(model_->Changes().empty());
  // Orientation alone changes neither the size nor the paper kind.
  EXPECT_EQ(page.Width(), 12240);
  EXPECT_EQ(page.Height(), 15840);
  EXPECT_EQ(page.PaperKind(), RichEditPaperKind::Letter);
}

TEST_F(SectionPropertiesTest, EqualValuesShareOneCachedRecord) {
  SectionMargins first(*model_), second(*model_);
  first.SetLeft(2000);
  second.SetLeft(2000);
  EXPECT_EQ(first.Index(), second.Index());
  EXPECT_EQ(caches_.MarginsInfoCache().Count(), 2);
  first.SetLeft(1700);
  EXPECT_EQ(first.Index(), 0);
  EXPECT_EQ(caches_.MarginsInfoCache().Count(), 2);
}

TEST_F(SectionPropertiesTest, ABatchMakesOneUndoItemWithTheBatchActions) {
  SectionMargins margins(*model_);
  Track(margins);
  margins.BeginUpdate();
  margins.SetLeft(100);
  margins.SetRight(200);
  margins.SetGutter(300);
  EXPECT_EQ(margins.Left(), 100);  // the batch's record is read while it is open
  margins.EndUpdate();
  EXPECT_EQ(HistoryItems(), 1);
  ASSERT_EQ(model_->Changes().size(), 1u);
  EXPECT_EQ(LastActions(), margins.BatchUpdateChangeActions());
  EXPECT_TRUE(LastActions().Contains(A::ForceResetVerticalRuler));
  model_->Undo();
  EXPECT_EQ(margins.Right(), 850);
}

TEST_F(SectionPropertiesTest, SwitchingContinuationOffGivesFirstPageNumberOneInOneChange) {
  SectionPageNumbering numbering(*model_);
  numbering.SetContinueNumbering(false);
  EXPECT_EQ(numbering.FirstPageNumber(), 1);
  EXPECT_EQ(HistoryItems(), 1);
  model_->Undo();
  EXPECT_TRUE(numbering.ContinueNumbering());
  EXPECT_EQ(numbering.FirstPageNumber(), -1);

  numbering.SetFirstPageNumber(5);
  numbering.SetContinueNumbering(false);
  numbering.SetContinueNumbering(true);
  EXPECT_EQ(numbering.FirstPageNumber(), 5);
  numbering.SetContinueNumbering(false);
  numbering.SetFirstPageNumber(-1);
  EXPECT_EQ(numbering.FirstPageNumber(), -1);
}

TEST_F(SectionPropertiesTest, GeneralSettingsReportTheirOwnActions) {
  SectionGeneralSettings general(*model_);
  Track(general);
  general.SetFirstPagePaperSource(2);
  EXPECT_EQ(HistoryItems(), 1);
  ASSERT_EQ(model_->Changes().size(), 1u);
  EXPECT_TRUE(LastActions().Empty());
  general.SetVerticalTextAlignment(VerticalAlignment::Center);
  EXPECT_EQ(LastActions(), (DocumentModelChangeActions{A::Redraw, A::ResetSecondaryLayout}));
  general.SetStartType(RichEditSectionStartType::Continuous);
  EXPECT_EQ(LastActions(), (DocumentModelChangeActions{A::Redraw, A::ResetPrimaryLayout,
                                                       A::ResetSecondaryLayout}));
}

TEST_F(SectionPropertiesTest, ColumnListIsReplacedAsAWholeAndSharedOnlyInOrder) {
  SectionColumns columns(*model_), other(*model_);
  Track(columns);
  EXPECT_TRUE(columns.GetColumns().empty());
  auto list = [](std::initializer_list<std::pair<int32_t, int32_t>> items) {
    std::vector<std::unique_ptr<ColumnInfo>> result;
    for (auto [width, space] : items)
      result.push_back(std::make_unique<ColumnInfo>(ColumnInfo{width, space}));
    return result;
  };
  columns.SetColumns(list({{3000, 720}, {4000, 0}}));
  EXPECT_EQ(HistoryItems(), 1);
  EXPECT_TRUE(LastActions().Contains(A::ForceResetHorizontalRuler));
  const ColumnInfoView view = columns.GetColumns();
  ASSERT_EQ(view.size(), 2u);
  EXPECT_EQ(view[0]->width, 3000);
  EXPECT_EQ(view[0]->space, 720);
  EXPECT_EQ(view[1]->width, 4000);
  EXPECT_EQ(columns.ColumnCount(), 1);
  EXPECT_TRUE(columns.EqualWidthColumns());

  other.SetColumns(list({{3000, 720}, {4000, 0}}));
  EXPECT_EQ(other.Index(), columns.Index());
  other.SetColumns(list({{4000, 0}, {3000, 720}}));
  EXPECT_NE(other.Index(), columns.Index());

  columns.SetDrawVerticalSeparator(true);
  EXPECT_TRUE(LastActions().Contains(A::ResetRuler));
  EXPECT_FALSE(LastActions().Contains(A::ForceResetHorizontalRuler));

  model_->Undo();
  model_->Undo();
  model_->Undo();
  model_->Undo();
  EXPECT_TRUE(columns.GetColumns().empty());
  // An empty list is the current list: nothing to record.
  columns.SetColumns(list({}));
  EXPECT_EQ(columns.Index(), 0);
}

TEST_F(SectionPropertiesTest, NullColumnIsRefused) {
  SectionColumns columns(*model_);
  std::vector<std::unique_ptr<ColumnInfo>> list;
  list.push_back(nullptr);
  EXPECT_EQ(MessageOf([&] { columns.SetColumns(std::move(list)); }),
            u"'nil' is not a valid value for 'columns'");
}

TEST_F(SectionPropertiesTest, EndNoteSetToFootNoteDefaultsSharesItsRecord) {
  SectionFootNote foot(*model_), end(*model_);
  end.SetIndexInitial(FootNoteInfoCache::DefaultEndNoteItemIndex());
  EXPECT_EQ(end.NumberingFormat(), NumberingFormat::LowerRoman);
  end.BeginUpdate();
  end.SetPosition(FootNotePosition::BottomOfPage);
  end.SetNumberingFormat(NumberingFormat::Decimal);
  end.EndUpdate();
  EXPECT_EQ(end.Index(), 0);
  EXPECT_EQ(foot.Index(), 0);
  EXPECT_EQ(HistoryItems(), 1);

  foot.SetCustomMark(u"a");
  const int32_t lower = foot.Index();
  foot.SetCustomMark(u"A");
  EXPECT_NE(foot.Index(), lower);
}

TEST_F(SectionPropertiesTest, FormatCounterValueUsesTheNumberingFormat) {
  SectionFootNote notes(*model_);
  const struct {
    NumberingFormat format;
    int32_t value;
    const char16_t* text;
  } cases[] = {
      {NumberingFormat::Decimal, 4, u"4"},
      {NumberingFormat::LowerRoman, 4, u"iv"},
      {NumberingFormat::LowerRoman, 0, u""},
      {NumberingFormat::UpperLetter, 27, u"AA"},
  };
  for (const auto& c : cases) {
    notes.SetNumberingFormat(c.format);
    EXPECT_EQ(notes.FormatCounterValue(c.value), c.text) << static_cast<int>(c.format);
  }
}

}  // namespace
}  // namespace qw
