// Tables as damaged files leave them are laid out to the end without a crash or a hang: spans
// of 0 and 2^31 - 1, stray vertical merges, rows made only of continuing cells, deep nesting and
// very wide rows.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <random>
#include <string>

#include "formatter_support.h"
#include "layout/tables/table_view_infos.h"
#include "model/document/document_model.h"
#include "model/document/piece_table.h"
#include "model/drawing/floating_object_anchor_run.h"
#include "model/formatting/floating_object_properties.h"
#include "model/formatting/table_row_properties.h"
#include "model/story/simple_paragraph.h"
#include "model/table_editing/table_command_operations.h"
#include "model/tables/piece_table_tables.h"
#include "model/tables/story_tables.h"
#include "model/tables/table.h"
#include "plain_controllers.h"
#include "support/walk_environment.h"

namespace qw {
namespace {

std::u16string Paragraphs(int32_t count) {
  std::u16string result;
  for (int32_t i = 0; i < count; ++i) {
    if (i > 0) result += u'\r';
    result += u"cell text";
  }
  return result;
}

int32_t CountPieces(PageCollection& pages) {
  int32_t pieces = 0;
  for (int32_t p = 0; p < pages.Count(); ++p) {
    Page& page = *pages.GetItem(p);
    for (int32_t a = 0; a < page.Areas().Count(); ++a)
      for (int32_t c = 0; c < page.Areas().GetItem(a)->Columns().Count(); ++c)
        if (TableViewInfoCollection* tables =
                InnerTables(*page.Areas().GetItem(a)->Columns().GetItem(c)))
          pieces += tables->Count();
  }
  return pieces;
}

struct BrokenCase {
  const char* name;
  int32_t rows;
  int32_t cells;
  std::function<void(Table&)> damage;
};

TEST(BrokenTables, DamagedTablesAreLaidOutToTheEnd) {
  const BrokenCase cases[] = {
      {"layout spans of 0", 3, 3,
       [](Table& t) { t.Rows().GetItem(1)->GetCell(1)->SetLayoutColumnSpan(0); }},
      {"a span of 2^31 - 1", 3, 3,
       [](Table& t) { t.Rows().GetItem(0)->GetCell(2)->SetColumnSpan(INT32_MAX); }},
      {"grid before of 2^31 - 1", 2, 2,
       [](Table& t) { t.Rows().GetItem(1)->SetGridBefore(INT32_MAX); }},
      {"a stray continuing cell in the first row", 3, 2,
       [](Table& t) {
         t.Rows().GetItem(0)->GetCell(0)->SetVerticalMerging(MergingState::Continue);
       }},
      {"a merge restarted in the last row", 3, 2,
       [](Table& t) {
         t.Rows().GetItem(2)->GetCell(1)->SetVerticalMerging(MergingState::Restart);
       }},
      {"a row made only of continuing cells", 3, 2,
       [](Table& t) {
         for (int32_t r = 0; r < 3; ++r)
           for (int32_t c = 0; c < 2; ++c)
             t.Rows().GetItem(r)->GetCell(c)->SetVerticalMerging(r == 0 ? MergingState::Restart
                                                                        : MergingState::Continue);
       }},
      {"an exact height of 2^31 - 1", 2, 2,
       [](Table& t) {
         t.Rows().GetItem(0)->Properties().Height().SetType(HeightUnitType::Exact);
         t.Rows().GetItem(0)->Properties().Height().SetValue(INT32_MAX);
       }},
      {"a huge cell spacing", 2, 2,
       [](Table& t) {
         WidthUnit& spacing = t.Rows().GetItem(0)->Properties().CellSpacing();
         spacing.SetType(WidthUnitType::ModelUnits);
         spacing.SetValue(INT32_MAX);
       }},
      {"a very wide row", 1, 2000, [](Table&) {}},
  };
  for (const BrokenCase& item : cases) {
    SCOPED_TRACE(item.name);
    std::unique_ptr<DocumentModel> model = MakeLayoutModel();
    SetStoryText(*model, Paragraphs(item.rows * item.cells + 1));
    Table* table = ConvertParagraphsToTable(*model->MainPieceTable(), 0, item.rows, item.cells);
    ASSERT_NE(table, nullptr);
    item.damage(*table);
    PlainLayout layout(*model);
    layout.FormatToEnd(2'000'000);
    EXPECT_TRUE(layout.Finished());
    EXPECT_GE(CountPieces(layout.Pages()), 1);
  }
}

TEST(BrokenTables, TablesNestedAHundredDeepAreLaidOut) {
  std::unique_ptr<DocumentModel> model = MakeLayoutModel();
  SetStoryText(*model, u"x");
  PieceTable& story = *model->MainPieceTable();
  for (int32_t level = 0; level < 100; ++level) InsertTable(story, 0, 1, 1);
  story.InsertText(0, u"deep");
  PlainLayout layout(*model);
  layout.FormatToEnd(2'000'000);
  EXPECT_TRUE(layout.Finished());
  EXPECT_EQ(CountPieces(layout.Pages()), 100);
}

// Objects anchored in the cells of nested tables, placed anywhere over the page (above their
// anchors, over earlier cells and rows, over the text before the tables), with cells merged
// down the first column: every restart they cause ends, and the story is laid out to its end.
// Each restart places an object that stays on its page and goes back no further than the
// page's start, so a page restarts at most once per object on it.
TEST(BrokenTables, ObjectsInNestedCellsOverEverythingStillFinish) {
  // CTest runs these rounds; QW_RANDOM_FIRST_SEED (the generator's seed) and QW_RANDOM_SEEDS (the
  // number of rounds, each a new document from the one generator) run others without a rebuild.
  const testing::WalkRange range = testing::WalkFromEnvironment(20261219, 24, 1);
  std::mt19937 random(range.first);
  const uint32_t rounds = range.seeds;
  int32_t restarts = 0;
  for (uint32_t round = 0; round < rounds; ++round) {
    SCOPED_TRACE(round);

    std::unique_ptr<DocumentModel> model = MakeLayoutModel();
    std::uniform_int_distribution<int32_t> words(1, 60);
    std::u16string text;
    for (int32_t i = 0; i < 12; ++i) {
      if (i > 0) text += u'\r';
      for (int32_t w = words(random); w > 0; --w) text += u"word ";
    }
    SetStoryText(*model, text);
    PieceTable& story = *model->MainPieceTable();
    ConvertParagraphsToTable(story, 2, 3, 3);
    if (round % 2)
      MergeTableCellsVertically(story, *TablesOf(story).GetTable(0)->FirstRow()->FirstCell(), 2);
    // Two tables nested in the middle cell, the inner one in the first cell of the outer.
    const int32_t middle =
        TablesOf(story).GetTable(0)->Rows().GetItem(1)->GetCell(1)->StartParagraphIndex();
    InsertTable(story, story.Paragraphs()[middle]->LogPosition(), 2, 2);
    InsertTable(story, story.Paragraphs()[middle]->LogPosition(), 2, 2);
    std::uniform_int_distribution<int32_t> offset(-20000, 20000);
    std::uniform_int_distribution<int32_t> size(1, 8000);
    std::uniform_int_distribution<int32_t> kind(0, 3);
    for (int32_t p = story.Paragraphs().Count() - 1; p >= 0; --p) {
      if (!story.Paragraphs()[p]->IsInCell() || kind(random) == 0) continue;
      FloatingObjectAnchorRun* run =
          InsertFloatingObjectAnchor(story, story.Paragraphs()[p]->LogPosition());
      ASSERT_NE(run, nullptr);
      FloatingObjectProperties& properties = run->FloatingObjectProperties();
      properties.SetActualSize({size(random), size(random)});
      properties.SetOffset({offset(random), offset(random)});
      properties.SetHorizontalPositionType(kind(random) % 2
                                               ? RichEditShapeRelativeHorizontalPosition::Page
                                               : RichEditShapeRelativeHorizontalPosition::Column);
      const int32_t v = kind(random);
      properties.SetVerticalPositionType(v == 0   ? RichEditShapeRelativeVerticalPosition::Page
                                         : v == 1 ? RichEditShapeRelativeVerticalPosition::Paragraph
                                         : v == 2 ? RichEditShapeRelativeVerticalPosition::Line
                                                  : RichEditShapeRelativeVerticalPosition::Margin);
      properties.SetTextWrapType(kind(random) == 0 ? DrawingObjectTextWrapType::TopAndBottom
                                                   : DrawingObjectTextWrapType::Square);
    }
    PlainLayout layout(*model);
    layout.FormatToEnd(200'000);
    ASSERT_TRUE(layout.Finished());
    for (int32_t i = 0; i < layout.Pages().Count(); ++i) {
      const FloatingObjectBoxList* objects = layout.Pages().GetItem(i)->InnerFloatingObjects();
      for (int32_t o = 0; objects && o < objects->Count(); ++o)
        restarts += objects->GetItem(o)->WasRestart() ? 1 : 0;
    }
  }
  // The objects do push text laid out before them.
  EXPECT_GT(restarts, 0);
}

}  // namespace
}  // namespace qw
