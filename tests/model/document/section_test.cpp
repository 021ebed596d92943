#include "model/document/section.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "base/exception.h"
#include "model/core/paragraph_base.h"
#include "model/document/document_model.h"
#include "model/document/document_model_deferred_changes.h"
#include "model/document/document_stories.h"
#include "model/document/piece_table.h"
#include "model/document/section_collection.h"
#include "model/drawing/foot_notes.h"
#include "model/formatting/document_settings.h"
#include "model/story/simple_paragraph.h"
#include "model/story/simple_piece_table.h"
#include "model/story/text_runs.h"

namespace qw {
namespace {

using T = RichEditHeaderFooterType;
using A = DocumentModelChangeAction;

struct Reported {
  CustomPieceTable* piece_table;
  DocumentModelChangeActions actions;
  int32_t start;
  int32_t end;
};

// Records what reaches the model, as the layout would see it.
class SpyDocumentModel : public DocumentModel {
 public:
  using DocumentModel::DocumentModel;
  void ApplyChangesCore(CustomPieceTable& piece_table, DocumentModelChangeActions actions,
                        int32_t start_run_index, int32_t end_run_index) override {
    reported.push_back({&piece_table, actions, start_run_index, end_run_index});
    DocumentModel::ApplyChangesCore(piece_table, actions, start_run_index, end_run_index);
  }
  std::vector<Reported> reported;
};

// A main story of `paragraphs` one-letter paragraphs cut into sections at the given first
// paragraph indexes (the first section always starts at 0).
class SectionTest : public ::testing::Test {
 protected:
  void Build(int32_t paragraphs, std::vector<int32_t> starts) {
    PieceTable& main = *model_->MainPieceTable();
    int32_t position = 0;
    for (int32_t i = 0; i < paragraphs; ++i) {
      main.InsertText(position, u"ab");
      position += 2;
      if (i + 1 < paragraphs) {
        main.InsertParagraph(position);
        ++position;
      }
    }
    starts.push_back(paragraphs);
    model_->Sections().GetItem(0)->SetLastParagraphIndex(starts[1] - 1);
    for (size_t i = 1; i + 1 < starts.size(); ++i) {
      auto section = std::make_unique<Section>(model_.get());
      section->SetFirstParagraphIndex(starts[i]);
      section->SetLastParagraphIndex(starts[i + 1] - 1);
      model_->Sections().Insert(static_cast<int32_t>(i), std::move(section));
    }
    model_->History().Clear();
    model_->reported.clear();
  }
  Section& S(int32_t index) { return *model_->Sections().GetItem(index); }
  // The reports that name runs (the model's own end-of-update reports name none).
  std::vector<Reported> RangeReports() const {
    std::vector<Reported> result;
    for (const Reported& r : model_->reported)
      if (r.start >= 0) result.push_back(r);
    return result;
  }
  int32_t FirstRun(int32_t paragraph) {
    return model_->MainPieceTable()->Paragraphs().GetItemBase(paragraph)->FirstRunIndex();
  }
  int32_t LastRun(int32_t paragraph) {
    return model_->MainPieceTable()->Paragraphs().GetItemBase(paragraph)->LastRunIndex();
  }

  std::unique_ptr<SpyDocumentModel> model_ = DocumentModel::Create<SpyDocumentModel>();
};

TEST_F(SectionTest, NewSectionHasDefaultsAndNoHeadersOrFooters) {
  Section section(model_.get());
  EXPECT_EQ(section.FirstParagraphIndex(), -1);
  EXPECT_EQ(section.LastParagraphIndex(), -1);
  EXPECT_EQ(section.Margins().Left(), 1700);
  EXPECT_EQ(section.Margins().Right(), 850);
  EXPECT_EQ(section.Page().Width(), 12240);
  EXPECT_EQ(section.Columns().Space(), 708);
  EXPECT_EQ(section.FootNote().Index(), 0);
  EXPECT_EQ(section.EndNote().Index(), 1);
  EXPECT_EQ(section.EndNote().FormatCounterValue(3), u"iii");
  for (int32_t index : {section.InnerFirstPageHeaderIndex(), section.InnerOddPageHeaderIndex(),
                        section.InnerEvenPageHeaderIndex(), section.InnerFirstPageFooterIndex(),
                        section.InnerOddPageFooterIndex(), section.InnerEvenPageFooterIndex()}) {
    EXPECT_EQ(index, -1);
  }
  EXPECT_FALSE(section.HasNonEmptyHeadersOrFooters());
  EXPECT_EQ(section.Headers().CalculateActualObject({.first_page_of_section = true}), nullptr);
  EXPECT_EQ(section.Footers().CalculateActualObject({.is_even_page = true}), nullptr);
}

TEST_F(SectionTest, FormattingChangeReportsExactlyTheSectionsRuns) {
  Build(6, {0, 2, 4});
  S(1).Margins().SetTop(2000);
  std::vector<Reported> reports = RangeReports();
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].piece_table, model_->MainPieceTable());
  EXPECT_EQ(reports[0].start, FirstRun(2));
  EXPECT_EQ(reports[0].end, LastRun(3));
  EXPECT_TRUE(reports[0].actions.Contains(A::ForceResetVerticalRuler));
  EXPECT_EQ(model_->History().Count(), 1);
  model_->Undo();
  EXPECT_EQ(S(1).Margins().Top(), 1133);
  EXPECT_EQ(RangeReports().back().start, FirstRun(2));
}

TEST_F(SectionTest, ActualColumnCountFollowsTheColumnMode) {
  Section& section = S(0);
  section.Columns().SetColumnCount(0);
  EXPECT_EQ(section.Columns().ColumnCount(), 0);
  EXPECT_EQ(section.GetActualColumnsCount(), 1);
  std::vector<std::unique_ptr<ColumnInfo>> columns;
  for (int i = 0; i < 3; ++i)
    columns.push_back(std::make_unique<ColumnInfo>(ColumnInfo{2000, 300}));
  section.Columns().BeginUpdate();
  section.Columns().SetColumns(std::move(columns));
  section.Columns().SetEqualWidthColumns(false);
  section.Columns().EndUpdate();
  EXPECT_EQ(section.GetActualColumnsCount(), 3);
}

TEST_F(SectionTest, NeighboursCopyAndReset) {
  Build(3, {0, 1, 2});
  EXPECT_EQ(S(0).Previous(), nullptr);
  EXPECT_EQ(S(1).Previous(), &S(0));
  EXPECT_EQ(S(1).Next(), &S(2));
  EXPECT_EQ(S(2).Next(), nullptr);

  S(0).Margins().SetLeft(900);
  S(0).Page().SetLandscape(true);
  S(0).Headers().Add(T::Odd);
  S(2).CopyFrom(S(0));
  EXPECT_EQ(S(2).Margins().Index(), S(0).Margins().Index());
  EXPECT_TRUE(S(2).Page().Landscape());
  EXPECT_EQ(S(2).InnerOddPageHeaderIndex(), 0);
  EXPECT_EQ(S(2).FirstParagraphIndex(), 0);  // the range is copied too

  S(0).Reset();
  EXPECT_EQ(S(0).Margins().Index(), 0);
  EXPECT_EQ(S(0).Page().Index(), 0);
  EXPECT_EQ(S(0).EndNote().Index(), 1);
}

TEST_F(SectionTest, FirstAndEvenPagesChooseTheirHeaders) {
  Section& section = S(0);
  for (T type : {T::First, T::Odd, T::Even}) section.Headers().Add(type);
  SectionHeader* first = section.InnerFirstPageHeader();
  SectionHeader* odd = section.InnerOddPageHeader();
  SectionHeader* even = section.InnerEvenPageHeader();
  ASSERT_TRUE(first && odd && even);

  const struct {
    bool different_first, different_odd_even, first_page, even_page;
    SectionHeader* shown;
  } cases[] = {
      {false, false, true, false, odd}, {true, false, true, false, first},
      {true, false, false, true, odd},  {true, true, false, true, even},
      {false, true, false, false, odd}, {false, true, true, true, even},
  };
  for (const auto& c : cases) {
    section.GeneralSettings().SetDifferentFirstPage(c.different_first);
    model_->DocumentSettings().SetDifferentOddAndEvenPages(c.different_odd_even);
    EXPECT_EQ(section.Headers().CalculateActualObject(
                  {.first_page_of_section = c.first_page, .is_even_page = c.even_page}),
              c.shown)
        << c.different_first << c.different_odd_even << c.first_page << c.even_page;
    EXPECT_EQ(section.FirstPageHeader(), c.different_first ? first : nullptr);
    EXPECT_EQ(section.EvenPageHeader(), c.different_odd_even ? even : odd);
  }
}

TEST_F(SectionTest, CaptionsNameTheTypeAsTheDocumentDistinguishesPages) {
  Section& section = S(0);
  for (T type : {T::First, T::Odd, T::Even}) {
    section.Headers().Add(type);
    section.Footers().Add(type);
  }
  const struct {
    bool different;
    T type;
    const char16_t* header;
    const char16_t* footer;
  } cases[] = {
      {false, T::First, u"First Page Header", u"First Page Footer"},
      {false, T::Odd, u"Header", u"Footer"},
      {false, T::Even, u"Header", u"Footer"},
      {true, T::First, u"First Page Header", u"First Page Footer"},
      {true, T::Odd, u"Odd Page Header", u"Odd Page Footer"},
      {true, T::Even, u"Even Page Header", u"Even Page Footer"},
  };
  for (const auto& c : cases) {
    model_->DocumentSettings().SetDifferentOddAndEvenPages(c.different);
    EXPECT_EQ(section.Headers().GetObject(c.type)->Caption(), c.header);
    EXPECT_EQ(section.Footers().GetObject(c.type)->Caption(), c.footer);
  }
}

TEST_F(SectionTest, AddIsUndoneAndRedoneWithTheSameObject) {
  Build(2, {0, 1});
  S(1).Headers().Add(T::Odd);
  const int32_t index = S(1).InnerOddPageHeaderIndex();
  EXPECT_EQ(index, 0);
  EXPECT_EQ(model_->Stories().Headers().Count(), 1);
  EXPECT_TRUE(model_->Stories().Headers().GetItem(0)->PieceTable()->IsEmpty());
  model_->reported.clear();
  model_->Undo();
  EXPECT_EQ(S(1).InnerOddPageHeaderIndex(), -1);
  ASSERT_EQ(RangeReports().size(), 1u);
  EXPECT_EQ(RangeReports()[0].start, FirstRun(1));
  EXPECT_EQ(RangeReports()[0].end, LastRun(1));
  EXPECT_TRUE(RangeReports()[0].actions.Contains(A::ForceResetVerticalRuler));
  model_->Redo();
  EXPECT_EQ(S(1).InnerOddPageHeaderIndex(), index);
  EXPECT_EQ(model_->Stories().Headers().Count(), 1);
}

TEST_F(SectionTest, SharedHeaderBelongsToTheFirstSectionThatShowsIt) {
  Build(3, {0, 1, 2});
  S(1).Footers().Add(T::Odd);
  SectionFooter* footer = S(1).InnerOddPageFooter();
  EXPECT_EQ(footer->GetSectionIndex(), 1);
  S(2).Footers().LinkToPrevious(T::Odd);
  EXPECT_TRUE(S(2).Footers().IsLinkedToPrevious(T::Odd));
  EXPECT_EQ(footer->GetSectionIndex(), 1);
  S(0).Footers().LinkToNext(T::Odd);
  EXPECT_EQ(footer->GetSectionIndex(), 0);
  EXPECT_EQ(footer->GetSection(), &S(0));

  // While a document loads, every header answers section 0.
  S(1).Footers().Remove(T::Odd);
  S(0).Footers().Remove(T::Odd);
  EXPECT_EQ(footer->GetSectionIndex(), 2);
  model_->BeginUpdate();
  model_->DeferredChanges()->SetIsSetContentMode(true);
  EXPECT_EQ(footer->GetSectionIndex(), 0);
  model_->DeferredChanges()->SetIsSetContentMode(false);
  model_->EndUpdate();
}

TEST_F(SectionTest, ChangeInASharedHeaderReportsTheRunsOfEverySectionShowingIt) {
  Build(4, {0, 1, 2, 3});
  S(3).Headers().Add(T::Odd);
  S(0).Headers().Add(T::Odd);
  // Sections 2 and 3 hold no header (-1 each) and count as linked: 2 follows 1 to the header.
  S(1).Headers().LinkToPrevious(T::Odd);
  SectionHeader* header = S(0).InnerOddPageHeader();
  ASSERT_EQ(S(2).InnerOddPageHeader(), header);
  ASSERT_NE(S(3).InnerOddPageHeader(), header);
  model_->reported.clear();
  static_cast<SimplePieceTable*>(header->PieceTable())->InsertText(0, u"x");
  ASSERT_FALSE(RangeReports().empty());
  for (const Reported& r : RangeReports()) {
    EXPECT_EQ(r.piece_table, header->PieceTable());
    if (r.actions == DocumentModelChangeActions{A::SplitRunByCharset}) continue;
    EXPECT_EQ(r.start, FirstRun(0));
    EXPECT_EQ(r.end, LastRun(2));
  }
}

TEST_F(SectionTest, LinkingAndUnlinkingFollowTheChain) {
  Build(3, {0, 1, 2});
  S(0).Headers().Add(T::Odd);
  SectionHeader* original = S(0).InnerOddPageHeader();
  static_cast<SimplePieceTable*>(original->PieceTable())->InsertText(0, u"Title");
  S(1).Headers().LinkToPrevious(T::Odd);
  S(2).Headers().LinkToPrevious(T::Odd);
  ASSERT_EQ(S(2).InnerOddPageHeader(), original);

  S(1).Headers().UnlinkFromPrevious(T::Odd);
  SectionHeader* copy = S(1).InnerOddPageHeader();
  ASSERT_NE(copy, original);
  EXPECT_EQ(static_cast<SimplePieceTable*>(copy->PieceTable())->GetPlainText(0, 5), u"Title");
  EXPECT_EQ(S(2).InnerOddPageHeader(), copy) << "the next section follows to the copy";
  EXPECT_EQ(S(0).InnerOddPageHeader(), original);
  EXPECT_EQ(copy->GetSectionIndex(), 1);
  EXPECT_EQ(original->GetSectionIndex(), 0);

  model_->Undo();  // one step: the copy, the unlink and the relink of section 3
  EXPECT_EQ(S(1).InnerOddPageHeader(), original);
  EXPECT_EQ(S(2).InnerOddPageHeader(), original);
}

TEST_F(SectionTest, LinkingToAPreviousSectionWithoutHeaderDropsTheHeader) {
  Build(2, {0, 1});
  S(1).Headers().Add(T::Even);
  S(1).Headers().LinkToPrevious(T::Even);
  EXPECT_EQ(S(1).InnerEvenPageHeaderIndex(), -1);
  EXPECT_EQ(model_->Stories().Headers().Count(), 1) << "the old header stays in the collection";
  // Unlinking from a previous section without a header makes a new, empty one.
  S(1).Headers().UnlinkFromPrevious(T::Even);
  EXPECT_EQ(S(1).InnerEvenPageHeaderIndex(), 1);
  EXPECT_TRUE(S(1).Headers().CanLinkToPrevious(T::Even));
  EXPECT_FALSE(S(0).Headers().CanLinkToPrevious(T::Even));
}

TEST_F(SectionTest, StoredIndexMustNameAnObject) {
  Section& section = S(0);
  EXPECT_THROW(section.SetInnerOddPageHeaderIndex(0), RichEditException);
  section.Headers().Add(T::Odd);
  section.SetInnerEvenPageFooterIndex(-1);
  EXPECT_THROW(section.SetInnerEvenPageFooterIndex(3), RichEditException);
  section.SetInnerFirstPageHeaderIndex(0);
  EXPECT_EQ(section.InnerFirstPageHeader(), section.InnerOddPageHeader());
}

TEST_F(SectionTest, HeadersAndFootersAddTheirStoriesInOrder) {
  Section& section = S(0);
  section.Footers().Add(T::Odd);
  section.Headers().Add(T::Even);
  section.Headers().Add(T::First);
  std::vector<CustomPieceTable*> stories;
  section.AddPieceTables(stories, true);
  EXPECT_EQ(stories, (std::vector<CustomPieceTable*>{section.InnerFirstPageHeader()->PieceTable(),
                                                     section.InnerEvenPageHeader()->PieceTable(),
                                                     section.InnerOddPageFooter()->PieceTable()}));
  EXPECT_FALSE(section.HasNonEmptyHeadersOrFooters());
  static_cast<SimplePieceTable*>(section.InnerOddPageFooter()->PieceTable())->InsertText(0, u"1");
  EXPECT_TRUE(section.HasNonEmptyHeadersOrFooters());
  EXPECT_EQ(section.GetCorrespondingFooter(*section.InnerEvenPageHeader()), nullptr);
  EXPECT_EQ(section.GetCorrespondingHeader(*section.InnerOddPageFooter()), nullptr);
}

TEST_F(SectionTest, HeadersCopiedFromAnotherDocumentKeepLinksAndText) {
  Build(2, {0, 1});
  S(0).Headers().Add(T::Odd);
  static_cast<SimplePieceTable*>(S(0).InnerOddPageHeader()->PieceTable())->InsertText(0, u"Top");
  S(1).Headers().LinkToPrevious(T::Odd);

  auto target = DocumentModel::Create();
  PieceTable& main = *target->MainPieceTable();
  main.InsertParagraph(0);
  target->Sections().GetItem(0)->SetLastParagraphIndex(0);
  auto second = std::make_unique<Section>(target.get());
  second->SetFirstParagraphIndex(1);
  second->SetLastParagraphIndex(1);
  target->Sections().Insert(1, std::move(second));

  Section& first = *target->Sections().GetItem(0);
  Section& last = *target->Sections().GetItem(1);
  first.Headers().CopyFrom(S(0));
  last.Headers().CopyFrom(S(1));
  ASSERT_NE(first.InnerOddPageHeader(), nullptr);
  EXPECT_EQ(
      static_cast<SimplePieceTable*>(first.InnerOddPageHeader()->PieceTable())->GetPlainText(0, 3),
      u"Top");
  EXPECT_EQ(last.InnerOddPageHeader(), first.InnerOddPageHeader());
  EXPECT_EQ(target->Stories().Headers().Count(), 1);
  EXPECT_EQ(first.InnerEvenPageHeaderIndex(), -1);
}

TEST_F(SectionTest, SectionIsHiddenWhenEveryParagraphIs) {
  Build(3, {0, 2});
  PieceTable& main = *model_->MainPieceTable();
  auto hide_mark = [&](int32_t paragraph) {
    main.Run(main.Paragraphs().GetItem(paragraph)->LastRunIndex())
        ->CharacterProperties()
        .SetHidden(true);
  };
  EXPECT_FALSE(S(0).IsHidden());
  hide_mark(0);
  EXPECT_FALSE(S(0).IsHidden());
  hide_mark(1);
  EXPECT_TRUE(S(0).IsHidden());
  EXPECT_FALSE(S(1).IsHidden());
  Section empty(model_.get());
  EXPECT_TRUE(empty.IsHidden()) << "no paragraphs: last before first";
}

TEST_F(SectionTest, DocumentListsMainThenHeadersAndFootersThenNotes) {
  S(0).Headers().Add(T::Odd);
  FootNote* note = model_->Stories().CreateFootNote();
  EXPECT_EQ(
      model_->GetPieceTables(true),
      (std::vector<CustomPieceTable*>{
          model_->MainPieceTable(), S(0).InnerOddPageHeader()->PieceTable(), note->PieceTable()}));
}

// Cached column records are shared by every section that uses them: views cannot write them.
static_assert(std::is_same_v<ColumnInfoView::value_type, const ColumnInfo*>);
static_assert(std::is_same_v<decltype(std::declval<SectionProperties&>().ColumnInfoCollection()),
                             const ColumnInfoView&>);

TEST_F(SectionTest, SectionPropertiesWriteBackThroughTheSetters) {
  Section& section = S(0);
  SectionProperties properties(section);
  EXPECT_EQ(properties.PageWidth(), 12240);
  EXPECT_EQ(properties.LeftMargin(), 1700);
  EXPECT_EQ(properties.ColumnCount(), 1);
  EXPECT_TRUE(properties.ColumnInfoCollection().empty());
  properties.SetLeftMargin(1000);
  properties.SetSpace(500);
  properties.SetEqualWidthColumns(false);
  SectionProperties copy(properties);
  EXPECT_EQ(copy.LeftMargin(), 1000);
  copy.CopyToSection(section);
  EXPECT_EQ(section.Margins().Left(), 1000);
  EXPECT_EQ(section.Columns().Space(), 500);
  EXPECT_FALSE(section.Columns().EqualWidthColumns());
  EXPECT_EQ(section.Page().Width(), 12240);
}

// A copy of section properties whose columns were changed (a ruler's copy while a column is
// dragged) carries those columns, not the section's, and the section's record stays as it was.
TEST_F(SectionTest, ACopyOfSectionPropertiesCarriesItsOwnColumns) {
  Section& section = S(0);
  std::vector<std::unique_ptr<ColumnInfo>> columns;
  columns.push_back(std::make_unique<ColumnInfo>(ColumnInfo{3000, 720}));
  columns.push_back(std::make_unique<ColumnInfo>(ColumnInfo{4000, 0}));
  section.Columns().SetColumns(std::move(columns));
  section.Columns().SetColumnCount(2);
  SectionProperties dragged(section);
  dragged.SetColumnInfo(0, ColumnInfo{3500, 220});
  const SectionProperties copy(dragged);
  ASSERT_EQ(copy.ColumnInfoCollection().size(), 2u);
  EXPECT_EQ(*copy.ColumnInfoCollection()[0], (ColumnInfo{3500, 220}));
  EXPECT_EQ(*copy.ColumnInfoCollection()[1], (ColumnInfo{4000, 0}));
  EXPECT_EQ(copy.ColumnCount(), 2);
  EXPECT_EQ(*section.Columns().GetColumns()[0], (ColumnInfo{3000, 720}));
}

TEST_F(SectionTest, ClearingTheDocumentDropsHeadersAndFooters) {
  S(0).Headers().Add(T::Odd);
  S(0).Footers().Add(T::Odd);
  model_->ClearDocument();
  EXPECT_EQ(model_->Stories().Headers().Count(), 0);
  EXPECT_EQ(model_->Stories().Footers().Count(), 0);
  EXPECT_EQ(S(0).InnerOddPageHeaderIndex(), -1);
}

}  // namespace
}  // namespace qw
