/*
 * Checks the layout tree of pages, areas, columns, rows and boxes, and the document layout that
 * builds detail rows from it. Trees are put together by hand from reference-counted parts: a
 * collection takes its own reference in Add, so a temporary Ref may end right after the call. The
 * later tests plug a small exporter into DocumentLayout through its factory and follow the events
 * around a build as a string. The last one checks how hits found at the levels of the tree reach a
 * calculator.
 */
#include "layout/boxes/document_layout.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "model/core/layout_unit_converters.h"

namespace qw {
namespace {

// Returns the box it was given, so that bounds can be set inside an Add call.
Ref<Box> Sized(Ref<Box> box, const Rect& bounds) {
  box->SetBounds(bounds);
  return box;
}

// A row whose boxes are given as (kind, right edge): 't' text, 's' space, 'l' line break.
Ref<Row> RowOf(const std::vector<std::pair<char, int32_t>>& boxes) {
  auto row = MakeRef<Row>();
  int32_t left = 0;
  // Each box starts where the one before ended: {'t', 40}, {'s', 45} gives boxes from 0 to 40 and
  // from 40 to 45.
  for (const auto& [kind, right] : boxes) {
    Ref<Box> box = kind == 't'   ? Ref<Box>(MakeRef<TextBox>())
                   : kind == 's' ? Ref<Box>(MakeRef<SingleSpaceBox>())
                                 : Ref<Box>(MakeRef<LineBreakBox>());
    row->Boxes().Add(Sized(box, {left, 0, right, 10}).Get());
    left = right;
  }
  return row;
}

TEST(Page, NewPageIsEmptyAndUnnumbered) {
  Page page;
  EXPECT_EQ(page.PageIndex(), -1);
  EXPECT_EQ(page.PageOrdinal(), -1);
  EXPECT_EQ(page.NumPages(), -1);
  EXPECT_EQ(page.NumSkippedPages(), 0);
  EXPECT_TRUE(page.IsEmpty());
  // A page made without another page is its own source of page numbers; one made with a page, like
  // `second` below, refers to that page.
  EXPECT_EQ(&page.PageNumberSource(), &page);
  EXPECT_FALSE(page.PrimaryFormattingComplete());
  EXPECT_EQ(page.InnerFloatingObjects(), nullptr);
  // With no content there is no first position, and the largest value stands for that.
  EXPECT_EQ(page.GetFirstFormatterPosition(), FormatterPosition::MaxValue());
  Page second(&page);
  EXPECT_EQ(&second.PageNumberSource(), &page);
}

// Negative ordinals matter because in C++ -1 % 2 is -1: a test for a remainder of 1 would take -1
// for even.
TEST(Page, EvenOrdinals) {
  const struct {
    int32_t ordinal;
    bool even;
  } cases[] = {{0, true}, {2, true}, {-2, true}, {1, false}, {-1, false}, {7, false}};
  for (const auto& c : cases) {
    Page page;
    page.SetPageOrdinal(c.ordinal);
    EXPECT_EQ(page.IsEven(), c.even) << c.ordinal;
  }
}

TEST(Page, LevelsRaiseTheirOwnInternalErrors) {
  Page page;
  Column column;
  EXPECT_THROW(page.CreateBox(), InternalException);
  EXPECT_THROW(column.CreateBox(), RichEditException);
  ISimpleDocumentLayoutExporter simple;
  // This exporter handles only the simple levels, so a page has to refuse it with an exception.
  EXPECT_THROW(page.ExportTo(simple), InterfaceNotSupported);
}

TEST(Page, SharedHeaderLivesWhileAPageHoldsIt) {
  // Declared before the pages, so it outlives them and the header's destructor still has a flag to
  // write to.
  bool freed = false;
  struct Watched : HeaderPageArea {
    explicit Watched(bool& freed) : HeaderPageArea(nullptr, nullptr), freed_(freed) {}
    ~Watched() override { freed_ = true; }

   private:
    bool& freed_;
  };
  auto first = std::make_unique<Page>();
  auto second = std::make_unique<Page>();
  {
    auto header = MakeRef<Watched>(freed);
    first->SetHeader(header.Get());
    // Setting the header it already has must leave the page with one reference; an extra one would
    // keep the header alive and `freed` false at the end.
    first->SetHeader(header.Get());
    second->SetHeader(header.Get());
  }
  // Drops the first page's reference only. The local Ref has already ended, so the second page
  // alone keeps the header alive.
  first.reset();
  EXPECT_FALSE(freed);
  second->SetHeader(nullptr);
  EXPECT_TRUE(freed);
}

TEST(Page, ContentRightIsTheRightmostNonBreakBoxOfTheFirstColumns) {
  Page page;
  auto area = MakeRef<PageArea>(nullptr, nullptr);
  auto column = MakeRef<Column>();
  column->Rows().Add(RowOf({{'t', 40}, {'s', 45}, {'l', 50}}).Get());  // 45: trailing space counts
  column->Rows().Add(RowOf({{'l', 90}}).Get());                        // only a break: nothing
  column->Rows().Add(MakeRef<Row>().Get());                            // no boxes: nothing
  area->Columns().Add(column.Get());
  auto second_column = MakeRef<Column>();
  second_column->Rows().Add(RowOf({{'t', 300}}).Get());  // not the first column: not read
  area->Columns().Add(second_column.Get());
  page.Areas().Add(area.Get());
  page.Areas().Add(MakeRef<PageArea>(nullptr, nullptr).Get());  // no columns: skipped
  // The line break ending at 50 and the lone one at 90 are passed over, as is the 300 of the
  // second column, which leaves the space that ends at 45.
  EXPECT_EQ(page.CalculateContentRight(), 45);

  auto floating = MakeRef<FloatingObjectBox>();
  floating->SetBounds({100, 0, 120, 10});
  page.FloatingObjects().Add(floating.Get());
  // Floating objects count as well: 120 lies to the right of 45.
  EXPECT_EQ(page.CalculateContentRight(), 120);
}

TEST(Page, MovingAPageMovesItsTreeAndClientBoundsButNotFloatingObjects) {
  Page page;
  page.SetClientBounds({0, 0, 100, 100});
  auto area = MakeRef<PageArea>(nullptr, nullptr);
  auto column = MakeRef<Column>();
  Ref<Row> row = RowOf({{'t', 40}});
  column->Rows().Add(row.Get());
  area->Columns().Add(column.Get());
  page.Areas().Add(area.Get());
  auto floating = MakeRef<FloatingObjectBox>();
  page.FloatingObjects().Add(floating.Get());
  page.MoveVertically(10);
  EXPECT_EQ(page.ClientBounds(), (Rect{0, 10, 100, 110}));
  EXPECT_EQ(row->Boxes().GetItem(0)->Bounds(), (Rect{0, 10, 40, 20}));
  // The box has empty bounds at the start; had it moved with the page, its top and bottom would be
  // 10.
  EXPECT_EQ(floating->Bounds(), Rect{});
}

TEST(Page, NonBackgroundFloatingObjectsComeFromTheMainAndForegroundLists) {
  Page page;
  page.FloatingObjects().Add(MakeRef<FloatingObjectBox>().Get());
  page.BackgroundFloatingObjects().Add(MakeRef<FloatingObjectBox>().Get());
  // The Inner accessor only looks and gives null while no list exists. The call below creates the
  // foreground list as a side effect, which the later checks rely on.
  EXPECT_EQ(page.InnerForegroundFloatingObjects(), nullptr);
  const auto list = page.GetNonBackgroundFloatingObjects();
  EXPECT_EQ(list->Count(), 1);
  ASSERT_NE(page.InnerForegroundFloatingObjects(), nullptr);
  EXPECT_EQ(page.InnerForegroundFloatingObjects()->Count(), 0);
  // One reference from the page's main list and one from the returned list, so the result stays
  // valid by itself.
  EXPECT_EQ(list->GetItem(0)->ReferenceCount(), 2);
}

TEST(Page, ClearInvalidatedContentDropsFootNotesFromTheRun) {
  Page page;
  for (int32_t run : {3, 8, 12})
    page.FootNotes().Add(MakeRef<FootNotePageArea>(nullptr, nullptr, run).Get());
  page.ClearInvalidatedContent(8, nullptr);
  // The run given is itself included: of 3, 8 and 12 only the note of run 3 stays.
  ASSERT_EQ(page.InnerFootNotes()->Count(), 1);
  EXPECT_EQ(page.InnerFootNotes()->GetItem(0)->ReferenceRunIndex(), 3);
}

TEST(Column, AddsOneFrameBoxPerParagraphOfAStory) {
  Column column;
  EXPECT_FALSE(column.ShouldProcessParagraphFrames());
  EXPECT_EQ(column.InnerExtendedBoxes(), nullptr);
  // These addresses point at no object, so the column may store and compare the pointers but must
  // not read through them.
  auto* story = reinterpret_cast<SimplePieceTable*>(0x10);
  auto* other_story = reinterpret_cast<SimplePieceTable*>(0x20);
  column.AddParagraphFrame(story, 4);
  // Same story and same paragraph: no second frame is made. The index alone does not decide, since
  // paragraph 4 of the other story gets its own frame below.
  column.AddParagraphFrame(story, 4);
  EXPECT_EQ(column.ParagraphFrames().Count(), 1);
  column.AddParagraphFrame(other_story, 4);
  EXPECT_EQ(column.ParagraphFrames().Count(), 2);
  EXPECT_TRUE(column.ShouldProcessParagraphFrames());
}

TEST(ParagraphFrames, ClearInvalidatedRangeDropsFramesInIt) {
  const struct {
    // A frame at `from` itself goes: 5..8 drops 5 and 7. The largest int32_t means up to the end,
    // so adding one to `to` would overflow. The range 6..6 falls between two frames, and the last
    // two ranges lie wholly after and wholly before the frames; all three must drop nothing.
    int32_t from, to;
    std::vector<int32_t> left;
  } cases[] = {
      {5, 8, {2, 9}},       {5, std::numeric_limits<int32_t>::max(), {2}},
      {6, 6, {2, 5, 7, 9}}, {10, 20, {2, 5, 7, 9}},
      {0, 1, {2, 5, 7, 9}},
  };
  for (const auto& c : cases) {
    ParagraphFrameBoxCollection frames;
    for (int32_t paragraph : {2, 5, 7, 9})
      frames.Add(MakeRef<ParagraphFrameBox>(nullptr, paragraph).Get());
    frames.ClearInvalidatedParagraphFrames(c.from, c.to);
    std::vector<int32_t> left;
    for (int32_t i = 0; i < frames.Count(); ++i)
      left.push_back(frames.GetItem(i)->ParagraphIndex());
    EXPECT_EQ(left, c.left) << c.from << ".." << c.to;
  }
}

TEST(ParagraphFrames, ParagraphIndexComparerPlacesAFrameAgainstAnIndex) {
  // The result tells where the frame lies as seen from the index: frame 5 comes after index 4,
  // which gives 1, and before index 6, which gives -1. Swapping the signs would send a binary
  // search the wrong way.
  const Ref<ParagraphFrameBox> frame = MakeRef<ParagraphFrameBox>(nullptr, 5);
  EXPECT_EQ((ParagraphIndexComparer{4}.CompareTo(*frame)), 1);
  EXPECT_EQ((ParagraphIndexComparer{5}.CompareTo(*frame)), 0);
  EXPECT_EQ((ParagraphIndexComparer{6}.CompareTo(*frame)), -1);
}

TEST(CommentPadding, DefaultsInDocumentUnits) {
  // The expected numbers hold for this unit only, so the converter is fixed here.
  const auto converter =
      DocumentLayoutUnitConverter::CreateConverter(DocumentLayoutUnit::Document, 96);
  const CommentPadding padding = CommentPadding::GetDefaultCommentPadding(*converter);
  EXPECT_EQ(padding.comment_left, 112);
  EXPECT_EQ(padding.comment_right, 37);
  EXPECT_EQ(padding.more_button_size, (Size{71, 43}));
  EXPECT_EQ(padding.more_button_horizontal_alignment, MoreButtonHorizontalAlignment::Right);
}

TEST(DocumentLayout, StartsWithTheNoteCountersAndNoVisiblePages) {
  DocumentLayout layout(nullptr, nullptr);
  EXPECT_NE(layout.GetCounters().GetCounter(kFootNotesCounterId), nullptr);
  EXPECT_NE(layout.GetCounters().GetCounter(kEndNotesCounterId), nullptr);
  // 0 would be a real page index, so -1 marks that no page is visible.
  EXPECT_EQ(layout.FirstVisiblePageIndex(), -1);
  EXPECT_EQ(layout.LastVisiblePageIndex(), -1);
  EXPECT_EQ(layout.Measurer(), nullptr);
}

}  // namespace
}  // namespace qw

namespace qw {
namespace {

// Gives a row one character box per box of the row, or fails on request.
class CharacterExporter : public IDetailRowExporter {
 public:
  CharacterExporter(CharacterBoxCollection& characters, bool fail)
      : characters_(characters), fail_(fail) {}
  // Goes through ExportRowBox for each box, so building a whole row and building a single box
  // share the copying of bounds and the failure.
  void ExportRow(Row& row) override {
    for (int32_t i = 0; i < row.Boxes().Count(); ++i) ExportRowBox(row, *row.Boxes().GetItem(i));
  }
  void ExportRowBox(Row& /*row*/, Box& box) override {
    // Thrown before anything is added, in the middle of a build, when the event before it has
    // fired and the one after it has not.
    if (fail_) throw Exception(u"cannot split");
    auto character = MakeRef<CharacterBox>();
    character->SetBounds(box.Bounds());
    characters_.Add(character.Get());
  }

 private:
  // Refers to the collection the layout passes to the factory, which must therefore outlive the
  // exporter.
  CharacterBoxCollection& characters_;
  bool fail_;
};

struct DetailRowFixture : ::testing::Test {
  DetailRowFixture() {
    // The factory reads `fail` when it is called, so a test may set the flag after the fixture is
    // built, as long as it does so before asking for a detail row.
    layout.SetCharacterBoxLevelExporterFactory(
        [this](CharacterBoxCollection& characters, BoxMeasurer*) {
          return std::make_unique<CharacterExporter>(characters, fail);
        });
    // The handlers add "<" before a build and ">" after it, so `events` shows both the order and
    // the number of announcements.
    before = layout.OnBeforeCreateDetailRow().Add([this](DocumentLayout&) { events += "<"; });
    after = layout.OnAfterCreateDetailRow().Add([this](DocumentLayout&) { events += ">"; });
    row->Boxes().Add(MakeRef<TextBox>().Get());
    row->Boxes().Add(MakeRef<SingleSpaceBox>().Get());
  }
  DocumentLayout layout{nullptr, nullptr};
  Ref<Row> row = MakeRef<Row>();
  bool fail = false;
  std::string events;
  EventToken before;
  EventToken after;
};

TEST_F(DetailRowFixture, BuildingIsAnnouncedBeforeAndAfter) {
  const auto detail = layout.CreateDetailRow(*row);
  EXPECT_EQ(detail->Characters().Count(), 2);
  EXPECT_EQ(events, "<>");
}

TEST_F(DetailRowFixture, SuppressedBuildOfABoxFiresNoEvent) {
  // The last argument suppresses the events. The string is still empty afterwards, so the single
  // "<>" checked below comes from the second call alone.
  const auto detail = layout.CreateDetailRowForBox(*row, *row->Boxes().GetItem(0), true);
  EXPECT_EQ(detail->Characters().Count(), 1);
  EXPECT_EQ(events, "");
  layout.CreateDetailRowForBox(*row, *row->Boxes().GetItem(0), false);
  EXPECT_EQ(events, "<>");
}

TEST_F(DetailRowFixture, FailedBuildStillResumesFormatting) {
  fail = true;
  EXPECT_THROW(layout.CreateDetailRow(*row), Exception);
  // The closing event has to fire although the exporter threw; a listener that stopped work at "<"
  // would otherwise never take it up again.
  EXPECT_EQ(events, "<>");
}

TEST(LayoutCollections, LevelsReportTheirHitsToTheFullCalculator) {
  // Keeps the last value reported at each level, so a test can tell a level that was set from one
  // that was cleared.
  struct Recorder : IBoxHitTestCalculator {
    Page* page = nullptr;
    Column* column = nullptr;
    SimpleRow* row = nullptr;
    void SetPage(Page* value) override { page = value; }
    void SetColumn(Column* value) override { column = value; }
    void SetRow(SimpleRow* value) override { row = value; }
  } calculator;
  PageCollection pages;
  ColumnCollection columns;
  RowCollection rows;
  Page page;
  Column column;
  Row row;
  // Each collection reports to the setter of its own level; a mix-up would leave one of the three
  // pointers null.
  pages.RegisterSuccessfulItemHitTest(calculator, page);
  columns.RegisterSuccessfulItemHitTest(calculator, column);
  rows.RegisterSuccessfulItemHitTest(calculator, row);
  EXPECT_EQ(calculator.page, &page);
  EXPECT_EQ(calculator.column, &column);
  EXPECT_EQ(calculator.row, &row);
  columns.RegisterFailedItemHitTest(calculator);
  // A miss clears the column only; the page found before it stays.
  EXPECT_EQ(calculator.column, nullptr);
  EXPECT_EQ(calculator.page, &page);
  BoxHitTestCustomCalculator plain;
  // This calculator has no setters for the levels, so even reporting a miss to it must throw
  // rather than pass unnoticed.
  EXPECT_THROW(pages.RegisterFailedItemHitTest(plain), InterfaceNotSupported);
}

}  // namespace
}  // namespace qw
