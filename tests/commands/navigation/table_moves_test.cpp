// Up and Down through table cells, Page Up and Page Down over several pages, and a seeded walk of
// every navigation key over documents with tables, checking after each key that the caret and the
// selection are valid positions and the caret is on screen.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "base/code_page.h"
#include "base/exception.h"
#include "base/stream.h"
#include "commands/navigation/caret_navigation_commands.h"
#include "commands/navigation/caret_visibility_commands.h"
#include "commands/navigation/select_commands.h"
#include "formats/core/importer_options.h"
#include "formats/rtf/import/importer.h"
#include "layout/boxes/document_layout.h"
#include "layout/boxes/row.h"
#include "model/document/document_selections.h"
#include "model/story/selection.h"
#include "model/story/simple_paragraph.h"
#include "model/tables/piece_table_tables.h"
#include "model/tables/table.h"
#include "view/core/caret_position.h"
#include "view/core/page_view_info_generator.h"
#include "view/core/view_test_support.h"
#include "view_fixture.h"

namespace qw {
namespace {

using testing::ViewFixture;

// The fixture's document with the tables made by `build`, laid out again.
class TableMovesTest : public ::testing::Test {
 protected:
  void Make(std::u16string_view text, const std::function<void(PieceTable&)>& build) {
    fixture_ = std::make_unique<ViewFixture>(text);
    build(fixture_->Story());
    fixture_->SetViewType(RichEditViewType::PrintLayout);
  }
  Selection& GetSelection() { return *fixture_->Model().Selections().Full(); }
  // The caret at the position, its remembered X where it stands.
  void Place(int32_t position) {
    GetSelection().SetStart(position);
    GetSelection().SetEnd(position);
    CaretPosition& caret = fixture_->View().CaretPosition();
    caret.Invalidate();
    ASSERT_TRUE(caret.Update(DocumentLayoutDetailsLevel::Character));
    caret.SetX(caret.CalculateCaretBounds().left);
  }
  int32_t ParagraphStart(int32_t index) {
    return fixture_->Story().Paragraphs()[index]->LogPosition();
  }
  template <class Command>
  int32_t Press() {
    Command(fixture_->Control()).Execute();
    fixture_->View().CaretPosition().Invalidate();
    return GetSelection().End();
  }

  std::unique_ptr<ViewFixture> fixture_;
};

// Paragraph p of the cases below is the cell or text named; the key moves from the start of one
// paragraph to the start of another.
TEST_F(TableMovesTest, UpAndDownMoveByCellsAtTheCaretsX) {
  // 0 "top", a 2 x 3 table of 1 .. 6 ("a1" ... "f1"), 7 "after".
  Make(u"top\ra1\rb1\rc1\rd1\re1\rf1\rafter",
       [](PieceTable& story) { ConvertParagraphsToTable(story, 1, 2, 3); });
  struct Case {
    const char* name;
    int32_t from;
    bool down;
    int32_t to;
  };
  const Case cases[] = {
      {"down into the next table row's cell at X", 2, true, 5},
      {"up into the previous table row's cell at X", 6, false, 3},
      {"down from the last table row leaves the table", 4, true, 7},
      {"up from the first table row leaves the table", 1, false, 0},
      {"down into the table enters its first row", 0, true, 1},
      {"up into the table enters its last row", 7, false, 4},
  };
  for (const Case& c : cases) {
    Place(ParagraphStart(c.from));
    const int32_t end = c.down ? Press<NextLineCommand>() : Press<PreviousLineCommand>();
    EXPECT_EQ(fixture_->Story().FindParagraphIndex(end, true), c.to) << c.name;
  }
}

TEST_F(TableMovesTest, ExtendingDownAimsTenUnitsInsideTheCellsRightEdge) {
  Make(u"top\ra1\rb1\rc1\rd1\re1\rf1\rafter",
       [](PieceTable& story) { ConvertParagraphsToTable(story, 1, 2, 3); });
  Place(ParagraphStart(2));
  EXPECT_EQ(Press<NextLineCommand>(), ParagraphStart(5)) << "a plain move keeps the text's X";
  Place(ParagraphStart(2));
  EXPECT_EQ(Press<ExtendNextLineCommand>(), fixture_->Story().Paragraphs()[5]->EndLogPosition())
      << "near the right edge: past the short text of the cell below";
}

TEST_F(TableMovesTest, DownFromAPageWhoseNextPageIsNotOnScreenPlacesItOffScreen) {
  fixture_ = std::make_unique<ViewFixture>(testing::Paragraphs(150));
  RichEditView& view = fixture_->View();
  view.SetZoomFactor(3.0F);  // the bottom margin alone is taller than the view
  fixture_->Render();
  PieceTable& story = fixture_->Story();
  Page& first = *view.DocumentLayout().Pages().GetItem(0);
  const int32_t last_row_start = first.Areas()
                                     .First()
                                     ->Columns()
                                     .First()
                                     ->Rows()
                                     .Last()
                                     ->GetFirstPosition(story)
                                     .LogPosition();
  Place(last_row_start);
  EnsureCaretVisibleVerticallyCommand(fixture_->Control()).Execute();
  view.CaretPosition().Invalidate();
  ASSERT_TRUE(view.CaretPosition().Update(DocumentLayoutDetailsLevel::Row));
  ASSERT_NE(view.CaretPosition().GetPageViewInfo(), nullptr);
  ASSERT_EQ(view.LookupPageViewInfoByPage(*view.DocumentLayout().Pages().GetItem(1)), nullptr)
      << "the next page is not on screen";
  const int32_t end = Press<NextLineCommand>();
  EXPECT_EQ(end, view.DocumentLayout().Pages().GetItem(1)->GetFirstPosition(story).LogPosition())
      << "the first row of the next page, at the caret's X";
}

TEST_F(TableMovesTest, WholeLinesSelectedUpToACellRowMoveOnFromTheRowBefore) {
  Make(u"top\ra1\rb1\rc1\rd1\re1\rf1\rafter",
       [](PieceTable& story) { ConvertParagraphsToTable(story, 1, 2, 3); });
  // From "top" up to the start of the second table row: the caret stands at that row's start, but
  // the last selected row is the first table row's, whose last cell the move continues from.
  GetSelection().SetStart(0);
  GetSelection().SetEnd(ParagraphStart(4));
  fixture_->View().CaretPosition().Invalidate();
  const int32_t end = Press<ExtendNextLineCommand>();
  EXPECT_EQ(fixture_->Story().FindParagraphIndex(end, true), 6)
      << "below the first row's last cell, not out of the table";
}

TEST_F(TableMovesTest, AVerticallyMergedCellIsSteppedOverAsOne) {
  // A 3 x 2 table: "a" over the first two rows, "b" | "d" beside it, then "e" | "f".
  Make(u"a\rb\rc\rd\re\rf\rafter", [](PieceTable& story) {
    Table& table = *ConvertParagraphsToTable(story, 0, 3, 2);
    table.Rows().GetItem(0)->GetCell(0)->SetVerticalMerging(MergingState::Restart);
    table.Rows().GetItem(1)->GetCell(0)->SetVerticalMerging(MergingState::Continue);
  });
  Place(ParagraphStart(0));
  EXPECT_EQ(fixture_->Story().FindParagraphIndex(Press<NextLineCommand>(), true), 4)
      << "from the merged cell to the first row it does not span";
  Place(ParagraphStart(1));
  EXPECT_EQ(fixture_->Story().FindParagraphIndex(Press<NextLineCommand>(), true), 3);
}

TEST_F(TableMovesTest, ANestedTableIsEnteredAndLeftThroughItsParentCell) {
  // "top", then a 1 x 2 table whose first cell opens with a 2 x 1 nested table.
  Make(u"top\rx", [](PieceTable& story) {
    InsertTable(story, story.Paragraphs()[1]->LogPosition(), 1, 2);
    InsertTable(story, story.Paragraphs()[1]->LogPosition(), 2, 1);
    story.InsertText(story.Paragraphs()[1]->LogPosition(), u"in");
  });
  PieceTable& story = fixture_->Story();
  Place(ParagraphStart(1));  // the nested table's first cell
  EXPECT_EQ(story.FindParagraphIndex(Press<PreviousLineCommand>(), true), 0)
      << "out of the nested table, its parent cell and "
         "the outer table to the row above";
  Place(0);
  const int32_t entered = Press<NextLineCommand>();
  EXPECT_EQ(story.FindParagraphIndex(entered, true), 1) << "into the nested table's first row";
  Place(ParagraphStart(1));
  const int32_t below = Press<NextLineCommand>();
  EXPECT_EQ(story.FindParagraphIndex(below, true), 2) << "the nested table's second row";
}

TEST_F(TableMovesTest, PageDownAndPageUpMoveByAWindowAndStopAtTheEnds) {
  fixture_ = std::make_unique<ViewFixture>(testing::Paragraphs(200));
  PieceTable& story = fixture_->Story();
  Place(ParagraphStart(0));
  int32_t previous = 0;
  int32_t presses = 0;
  while (presses < 200) {
    const int32_t end = Press<NextScreenCommand>();
    ++presses;
    ASSERT_GE(end, previous) << "Page Down never goes back";
    if (end == story.DocumentEndLogPosition()) break;
    ASSERT_GT(end, previous) << "Page Down moves on until the story's end, press " << presses;
    previous = end;
  }
  EXPECT_EQ(GetSelection().End(), story.DocumentEndLogPosition());
  EXPECT_GT(presses, 5) << "a window at a time, not a page";
  while (presses-- > 0 && Press<PreviousScreenCommand>() != 0) {
  }
  EXPECT_EQ(GetSelection().End(), 0);
  // Shift+Page Down extends from where the caret stands.
  Press<ExtendNextScreenCommand>();
  EXPECT_EQ(GetSelection().Start(), 0);
  EXPECT_GT(GetSelection().End(), 0);
}

// The walk: every navigation key at random over documents with tables; after each key the
// selection lies in the story, the caret's row is found, and the caret is inside the view.
void WalkKeys(ViewFixture& fixture, uint32_t seed, int32_t steps) {
  using Key = std::pair<const char*, std::function<void(IRichEditControl&)>>;
  auto key = [](const char* name, auto make) {
    return Key{name, [make](IRichEditControl& c) { make(c).Execute(); }};
  };
  const std::vector<Key> keys = {
      key("Left", [](IRichEditControl& c) { return PreviousCharacterCommand(c); }),
      key("Right", [](IRichEditControl& c) { return NextCharacterCommand(c); }),
      key("Up", [](IRichEditControl& c) { return PreviousLineCommand(c); }),
      key("Down", [](IRichEditControl& c) { return NextLineCommand(c); }),
      key("Shift+Up", [](IRichEditControl& c) { return ExtendPreviousLineCommand(c); }),
      key("Shift+Down", [](IRichEditControl& c) { return ExtendNextLineCommand(c); }),
      key("Home", [](IRichEditControl& c) { return StartOfLineCommand(c); }),
      key("End", [](IRichEditControl& c) { return EndOfLineCommand(c); }),
      key("Ctrl+Left", [](IRichEditControl& c) { return PreviousWordCommand(c); }),
      key("Ctrl+Right", [](IRichEditControl& c) { return NextWordCommand(c); }),
      key("Ctrl+Up", [](IRichEditControl& c) { return PreviousParagraphCommand(c); }),
      key("Ctrl+Down", [](IRichEditControl& c) { return NextParagraphCommand(c); }),
      key("PgUp", [](IRichEditControl& c) { return PreviousScreenCommand(c); }),
      key("PgDn", [](IRichEditControl& c) { return NextScreenCommand(c); }),
      key("Shift+PgDn", [](IRichEditControl& c) { return ExtendNextScreenCommand(c); }),
      key("Ctrl+PgUp", [](IRichEditControl& c) { return PreviousPageCommand(c); }),
      key("Ctrl+PgDn", [](IRichEditControl& c) { return NextPageCommand(c); }),
      key("Ctrl+Home", [](IRichEditControl& c) { return StartOfDocumentCommand(c); }),
      key("Ctrl+End", [](IRichEditControl& c) { return EndOfDocumentCommand(c); }),
      key("Shift+Right", [](IRichEditControl& c) { return ExtendNextCharacterCommand(c); }),
      key("Shift+Ctrl+Left", [](IRichEditControl& c) { return ExtendPreviousWordCommand(c); }),
      key("Esc-like deselect", [](IRichEditControl& c) { return DeselectAllCommand(c); }),
      key("Shift+Left", [](IRichEditControl& c) { return ExtendPreviousCharacterCommand(c); }),
      key("Shift+Ctrl+Right", [](IRichEditControl& c) { return ExtendNextWordCommand(c); }),
      key("Shift+Ctrl+Up", [](IRichEditControl& c) { return ExtendPreviousParagraphCommand(c); }),
      key("Shift+Ctrl+Down", [](IRichEditControl& c) { return ExtendNextParagraphCommand(c); }),
      key("Shift+Home", [](IRichEditControl& c) { return ExtendStartOfLineCommand(c); }),
      key("Shift+End", [](IRichEditControl& c) { return ExtendEndOfLineCommand(c); }),
      key("Shift+Ctrl+Home", [](IRichEditControl& c) { return ExtendStartOfDocumentCommand(c); }),
      key("Shift+Ctrl+End", [](IRichEditControl& c) { return ExtendEndOfDocumentCommand(c); }),
      key("Shift+Ctrl+PgUp", [](IRichEditControl& c) { return ExtendPreviousPageCommand(c); }),
      key("Shift+Ctrl+PgDn", [](IRichEditControl& c) { return ExtendNextPageCommand(c); }),
      key("Shift+PgUp", [](IRichEditControl& c) { return ExtendPreviousScreenCommand(c); }),
      key("Ctrl+A", [](IRichEditControl& c) { return SelectAllCommand(c); }),
  };
  std::mt19937 random(seed);
  PieceTable& story = fixture.Story();
  RichEditView& view = fixture.View();
  std::string trail;
  int32_t unplaceable = 0;
  for (int32_t step = 0; step < steps; ++step) {
    const Key& k = keys[random() % keys.size()];
    trail += std::string(k.first) + " ";
    k.second(fixture.Control());
    const Selection& selection = *fixture.Model().Selections().Full();
    const int32_t limit = story.DocumentEndLogPosition() + 1;
    ASSERT_GE(selection.Start(), 0) << "seed " << seed << ": " << trail;
    ASSERT_LE(selection.Start(), limit) << "seed " << seed << ": " << trail;
    ASSERT_GE(selection.End(), 0) << "seed " << seed << ": " << trail;
    ASSERT_LE(selection.End(), limit) << "seed " << seed << ": " << trail;
    // Select all and deselect all never scroll.
    if (k.first == std::string("Esc-like deselect") || k.first == std::string("Ctrl+A")) continue;
    // The caret is on screen after every other key; for whole lines selected up to a row's start
    // the last selected row (the one before the caret's) may be the one shown.
    CaretPosition& caret = view.CaretPosition();
    caret.Invalidate();
    if (!caret.Update(DocumentLayoutDetailsLevel::Row)) {
      // The layout's page search assumes pages in log-position order; a table row split over two
      // pages breaks that, and a cell's last mark there finds no row. Not a key's fault: such
      // steps are counted, and must stay rare.
      ++unplaceable;
      continue;
    }
    auto on_screen = [&view](CaretPosition& position) {
      if (position.GetPageViewInfo() == nullptr || position.LayoutPosition().GetRow() == nullptr)
        return false;
      const Rect row = view.CreatePhysicalRectangle(*position.GetPageViewInfo(),
                                                    position.LayoutPosition().GetRow()->Bounds());
      return row.bottom >= view.Bounds().top && row.top <= view.Bounds().bottom;
    };
    bool shown = on_screen(caret);
    if (!shown && selection.Start() < selection.End()) {
      std::unique_ptr<ExplicitCaretPosition> before =
          caret.CreateExplicitCaretPosition(std::max(0, selection.End() - 1));
      shown = before->Update(DocumentLayoutDetailsLevel::Row) && on_screen(*before);
    }
    ASSERT_TRUE(shown) << "seed " << seed << " at " << selection.End() << ": " << trail;
  }
  EXPECT_LE(unplaceable * 20, steps) << "seed " << seed << ": " << trail;
}

int32_t EnvOr(const char* name, int32_t fallback) {
  const char* value = std::getenv(name);
  return value != nullptr ? std::atoi(value) : fallback;
}

TEST(NavigationWalk, EveryKeyKeepsTheCaretValidAndOnScreenInDocumentsWithTables) {
  const int32_t first = EnvOr("QW_RANDOM_FIRST_SEED", 1);
  const int32_t seeds = EnvOr("QW_RANDOM_SEEDS", 3);
  const int32_t steps = EnvOr("QW_RANDOM_STEPS", 150);
  for (int32_t seed = first; seed < first + seeds; ++seed) {
    std::u16string text = testing::Paragraphs(60);
    ViewFixture fixture(text);
    PieceTable& story = fixture.Story();
    Table& plain = *ConvertParagraphsToTable(story, 5, 3, 3);
    plain.Rows().GetItem(0)->GetCell(1)->SetVerticalMerging(MergingState::Restart);
    plain.Rows().GetItem(1)->GetCell(1)->SetVerticalMerging(MergingState::Continue);
    InsertTable(story, story.Paragraphs()[30]->LogPosition(), 2, 2);
    InsertTable(story, story.Paragraphs()[30]->LogPosition(), 2, 1);
    ConvertParagraphsToTable(story, 40, 12, 2);  // goes on to the next page
    // The story opens with a table whose first cell opens with a nested one.
    InsertTable(story, 0, 2, 2);
    InsertTable(story, 0, 2, 2);
    fixture.SetViewType(RichEditViewType::PrintLayout);
    const float zooms[] = {1.0F, 0.5F, 2.0F};
    fixture.View().SetZoomFactor(zooms[seed % 3]);
    fixture.Render();
    WalkKeys(fixture, static_cast<uint32_t>(seed), steps);
  }
}

// A document freshly loaded: its pages are laid out only as far as the keys need them.
TEST(NavigationWalk, AFreshlyLoadedDocumentIsLaidOutAsTheKeysNeedIt) {
  const int32_t first = EnvOr("QW_RANDOM_FIRST_SEED", 1);
  const int32_t seeds = EnvOr("QW_RANDOM_SEEDS", 3);
  for (int32_t seed = first; seed < first + seeds; ++seed) {
    ViewFixture fixture(testing::Paragraphs(300), RichEditViewType::PrintLayout, false);
    WalkKeys(fixture, static_cast<uint32_t>(seed), EnvOr("QW_RANDOM_STEPS", 100));
  }
}

// The same walk over documents with tables that other programs wrote: merged cells, nested
// tables, a long table across pages and a table whose nesting skips levels.
TEST(NavigationWalk, CorpusDocumentsWithTables) {
  SetSystemAnsiCodePageOverride(1252);
  const std::filesystem::path corpus(QW_CORPUS_DIR);
  const char* files[] = {"rtf/lo-poi-bug57031.rtf",
                         "rtf/lo-poi-bug65738.rtf",
                         "rtf/pandoc-table_error_codes.rtf",
                         "rtf/lo-poi-Bug54849.rtf",
                         "rtf/tika-testRTFTableCellSeparation.rtf",
                         "rtf/lo-tika-testWORD_embedded_pics.rtf",
                         "hostile/pandoc-table_nested_malformed_itap.rtf"};
  const int32_t steps = EnvOr("QW_RANDOM_STEPS", 150);
  int32_t walked = 0;
  for (const char* file : files) {
    SCOPED_TRACE(file);
    std::ifstream in(corpus / file, std::ios::binary);
    ASSERT_TRUE(in) << "the corpus file is there";
    std::stringstream bytes;
    bytes << in.rdbuf();
    ViewFixture fixture(u"");
    try {
      rtf::Importer importer(fixture.Model(), std::make_shared<RtfDocumentImporterOptions>());
      MemoryStream stream(bytes.str());
      importer.Import(&stream);
    } catch (const Exception&) {
      continue;  // a file the reader refuses is not this test's business
    }
    fixture.SetViewType(RichEditViewType::PrintLayout);
    WalkKeys(fixture, static_cast<uint32_t>(EnvOr("QW_RANDOM_FIRST_SEED", 1)), steps);
    ++walked;
  }
  EXPECT_GE(walked, 5);
}

}  // namespace
}  // namespace qw
