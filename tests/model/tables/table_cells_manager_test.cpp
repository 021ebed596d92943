// The tree of a story's cells: which cell holds a paragraph at each depth, and how the cells'
// ranges follow paragraphs inserted and removed through the story.
#include "model/tables/table_cells_manager.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "model/document/document_model.h"
#include "model/document/piece_table.h"
#include "model/document/text_manipulator_helper.h"
#include "model/story/simple_paragraph.h"
#include "model/tables/piece_table_tables.h"
#include "model/tables/selected_table_cells.h"
#include "model/tables/story_tables.h"
#include "model/tables/table_grid.h"

namespace qw {
namespace {

class TableCellsManagerTest : public ::testing::Test {
 protected:
  // Ten paragraphs; an outer table of two rows (A = 1-3, B = 4; C = 5, D = 6) and, in A, an
  // inner table of one row (E = 1, F = 2).
  void SetUp() override {
    SetDocumentPlainText(*model_, u"0\r\n1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8\r\n9",
                         DocumentModelChangeType::LoadNewDocument);
    model_->History().Clear();
    outer_ = Manager().CreateTableCore(1, 2, 2);
    outer_->ForEachCell([&](TableCell& cell) { Manager().RemoveTableCell(cell); });
    Manager().InitializeTableCell(*Cell(outer_, 0, 0), 1, 3);
    Manager().InitializeTableCell(*Cell(outer_, 0, 1), 4, 4);
    Manager().InitializeTableCell(*Cell(outer_, 1, 0), 5, 5);
    Manager().InitializeTableCell(*Cell(outer_, 1, 1), 6, 6);
    inner_ = Manager().CreateTableCore(1, 1, 2);
  }

  PieceTable& Story() { return *model_->MainPieceTable(); }
  TableCellsManager& Manager() { return TableCellsManagerOf(Story()); }
  static TableCell* Cell(Table* table, int32_t row, int32_t cell) {
    return table->Rows().GetItem(row)->GetCell(cell);
  }
  // "start-end/level" of every cell, outer table first.
  std::string Ranges() {
    std::ostringstream out;
    TablesOf(Story()).ForEach([&](Table& table) {
      table.ForEachCell([&](TableCell& cell) {
        out << cell.StartParagraphIndex() << "-" << cell.EndParagraphIndex() << "/"
            << table.NestedLevel() << " ";
      });
      out << "| ";
    });
    return out.str();
  }
  int32_t LogPositionOf(int32_t paragraph) {
    return Story().Paragraphs().GetItem(paragraph)->LogPosition();
  }

  std::unique_ptr<DocumentModel> model_ = DocumentModel::Create();
  Table* outer_ = nullptr;
  Table* inner_ = nullptr;
};

TEST_F(TableCellsManagerTest, AnswersTheCellOfAParagraphAtEveryDepth) {
  EXPECT_EQ(inner_->ParentCell(), Cell(outer_, 0, 0));
  EXPECT_EQ(inner_->NestedLevel(), 1);
  struct Case {
    int32_t paragraph;
    TableCell* innermost;
    TableCell* at_level_0;
    TableCell* at_level_5;
  };
  TableCell* a = Cell(outer_, 0, 0);
  TableCell* f = Cell(inner_, 0, 1);
  const Case cases[] = {
      {0, nullptr, nullptr, nullptr},
      {1, Cell(inner_, 0, 0), a, Cell(inner_, 0, 0)},
      {2, f, a, f},
      {3, a, a, a},
      {6, Cell(outer_, 1, 1), Cell(outer_, 1, 1), Cell(outer_, 1, 1)},
      {7, nullptr, nullptr, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.paragraph);
    EXPECT_EQ(Manager().GetCell(c.paragraph), c.innermost);
    EXPECT_EQ(Manager().GetCellByNestingLevel(c.paragraph, 0), c.at_level_0);
    EXPECT_EQ(Manager().GetCellByNestingLevel(c.paragraph, 5), c.at_level_5);
    EXPECT_EQ(Manager().IsInCell(c.paragraph), c.innermost != nullptr);
    EXPECT_EQ(Story().Paragraphs().GetItem(c.paragraph)->GetCellCore(), c.innermost);
  }
  EXPECT_EQ(Manager().GetCellsByParagraphIndex(2, 0), (TableCellList{a, f}));
  EXPECT_EQ(Manager().GetCellsByParagraphIndex(2, 1), (TableCellList{f}));
  EXPECT_EQ(Story().GetTableCore(-1), nullptr);
  EXPECT_EQ(Story().GetTableCore(1), inner_);
}

TEST_F(TableCellsManagerTest, CellsFollowParagraphsInsertedAndRemovedThroughTheStory) {
  const std::string before = Ranges();
  EXPECT_EQ(before, "1-3/0 4-4/0 5-5/0 6-6/0 | 1-1/1 2-2/1 | ");
  struct Case {
    const char* what;
    int32_t paragraph;
    const char* after;
  };
  const Case cases[] = {
      {"outside every table, before it", 0, "2-4/0 5-5/0 6-6/0 7-7/0 | 2-2/1 3-3/1 | "},
      {"in a nested cell", 2, "1-4/0 5-5/0 6-6/0 7-7/0 | 1-1/1 2-3/1 | "},
      {"in the outer cell after the nested table", 3, "1-4/0 5-5/0 6-6/0 7-7/0 | 1-1/1 2-2/1 | "},
      {"in a later cell", 5, "1-3/0 4-4/0 5-6/0 7-7/0 | 1-1/1 2-2/1 | "},
      {"after the table", 8, "1-3/0 4-4/0 5-5/0 6-6/0 | 1-1/1 2-2/1 | "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Story().InsertParagraphs(LogPositionOf(c.paragraph), 1);
    EXPECT_EQ(Ranges(), c.after);
    model_->History().Undo();
    EXPECT_EQ(Ranges(), before);
    model_->History().Redo();
    EXPECT_EQ(Ranges(), c.after);
    model_->History().Undo();
  }
}

// Two tables of more cells than one chunk of the tree holds, with paragraphs before, between and
// after them: each paragraph finds its cell, and those outside find none, also after paragraphs
// inserted all over the first table have left chunks owing shifts, and after they are taken back.
TEST(TableCellTree, ParagraphsFindTheirCellsAcrossTheTreesChunks) {
  std::unique_ptr<DocumentModel> model = DocumentModel::Create();
  PieceTable& story = *model->MainPieceTable();
  std::u16string text = u"before";
  for (int32_t i = 0; i < 400 + 1 + 300 + 1; ++i) text += u"\r\np";
  SetDocumentPlainText(*model, text, DocumentModelChangeType::LoadNewDocument);
  model->History().Clear();
  TableCellsManager& manager = TableCellsManagerOf(story);
  manager.CreateTableCore(1, 200, 2);    // paragraphs 1-400
  manager.CreateTableCore(402, 150, 2);  // 402-701; 0, 401 and 702 lie outside
  const auto expect_every_paragraph_found = [&] {
    const int32_t count = story.Paragraphs().Count();
    std::vector<const TableCell*> expected(static_cast<size_t>(count), nullptr);
    TablesOf(story).ForEach([&](Table& table) {
      table.ForEachCell([&](TableCell& cell) {
        for (int32_t p = cell.StartParagraphIndex(); p <= cell.EndParagraphIndex(); ++p)
          expected[static_cast<size_t>(p)] = &cell;
      });
    });
    int32_t outside = 0;
    for (int32_t p = 0; p < count; ++p) {
      const TableCell* cell = expected[static_cast<size_t>(p)];
      outside += cell == nullptr;
      EXPECT_EQ(manager.GetCell(p), cell) << "paragraph " << p;
      EXPECT_EQ(manager.IsInCell(p), cell != nullptr) << "paragraph " << p;
    }
    EXPECT_EQ(outside, 3);
  };
  expect_every_paragraph_found();
  for (const int32_t paragraph : {1, 130, 131, 255, 256, 257, 300, 399, 400, 200, 5})
    story.InsertParagraphs(story.Paragraphs().GetItem(paragraph)->LogPosition(), 1);
  expect_every_paragraph_found();
  while (model->History().CanUndo()) model->History().Undo();
  expect_every_paragraph_found();
  EXPECT_EQ(story.Paragraphs().Count(), 703);
}

// Three levels below a table of more cells than one chunk holds: the nested tables sit in the
// outer table's later chunk, and paragraphs inserted before them, in the outer cell before the
// middle table and in the inner cell leave chunks owing shifts at every level. Each paragraph
// still finds its cells at every depth, after the insertions are undone and redone too, and a
// table added at the deepest level then nests below the cells that hold it.
TEST(TableCellTree, NestedCellsFindTheirParagraphsBelowChunksOwingShifts) {
  std::unique_ptr<DocumentModel> model = DocumentModel::Create();
  PieceTable& story = *model->MainPieceTable();
  constexpr int32_t kOuterCells = 300;  // more than two chunks' worth: the tree splits the list
  std::u16string text = u"before";
  for (int32_t i = 0; i < 3 * kOuterCells + 1; ++i) text += u"\r\np";
  SetDocumentPlainText(*model, text, DocumentModelChangeType::LoadNewDocument);
  model->History().Clear();
  TableCellsManager& manager = TableCellsManagerOf(story);
  // Outer cell k holds paragraphs 3k+1 to 3k+3; the middle table of cell 280 holds its last two,
  // one each, and the inner table its first of those.
  Table* outer = manager.CreateTableCore(1, kOuterCells, 1);
  outer->ForEachCell([&](TableCell& cell) { manager.RemoveTableCell(cell); });
  int32_t k = 0;
  outer->ForEachCell([&](TableCell& cell) {
    manager.InitializeTableCell(cell, 3 * k + 1, 3 * k + 3);
    ++k;
  });
  constexpr int32_t kHost = 3 * 280 + 1;
  Table* middle = manager.CreateTableCore(kHost + 1, 1, 2);
  Table* inner = manager.CreateTableCore(kHost + 1, 1, 1);
  ASSERT_EQ(inner->NestedLevel(), 2);

  // Outermost first, the cells whose ranges hold each paragraph, read from the cells themselves.
  const auto expect_every_paragraph_found = [&] {
    const int32_t count = story.Paragraphs().Count();
    std::vector<TableCellList> holding(static_cast<size_t>(count));
    for (int32_t level = 0; level <= 3; ++level) {
      TablesOf(story).ForEach([&](Table& table) {
        if (table.NestedLevel() != level) return;
        table.ForEachCell([&](TableCell& cell) {
          for (int32_t p = cell.StartParagraphIndex(); p <= cell.EndParagraphIndex(); ++p)
            holding[static_cast<size_t>(p)].push_back(&cell);
        });
      });
    }
    for (int32_t p = 0; p < count; ++p) {
      const TableCellList& cells = holding[static_cast<size_t>(p)];
      SCOPED_TRACE(p);
      const TableCell* deepest = cells.empty() ? nullptr : cells.back();
      EXPECT_EQ(manager.GetCell(p), deepest);
      EXPECT_EQ(manager.GetCellsByParagraphIndex(p, 0), cells);
      EXPECT_EQ(manager.GetCellByNestingLevel(p, 1), cells.size() > 1 ? cells[1] : deepest);
    }
  };
  expect_every_paragraph_found();
  const auto insert_at = [&](int32_t paragraph) {
    story.InsertParagraphs(story.Paragraphs().GetItem(paragraph)->LogPosition(), 1);
  };
  insert_at(5);          // in the outer table's first chunk: the later chunk owes one
  insert_at(kHost + 1);  // in the host cell before the middle table: the middle chunk owes one
  insert_at(kHost + 3);  // in the inner cell: the middle table's second cell moves on
  ASSERT_EQ(outer->Rows().GetItem(280)->GetCell(0)->StartParagraphIndex(), kHost + 1);
  ASSERT_EQ(inner->Rows().GetItem(0)->GetCell(0)->StartParagraphIndex(), kHost + 3);
  expect_every_paragraph_found();
  while (model->History().CanUndo()) model->History().Undo();
  expect_every_paragraph_found();
  EXPECT_EQ(story.Paragraphs().Count(), 3 * kOuterCells + 2);
  while (model->History().CanRedo()) model->History().Redo();
  expect_every_paragraph_found();

  TableCell* innermost = inner->Rows().GetItem(0)->GetCell(0);
  Table* deepest = manager.CreateTableCore(kHost + 3, 1, 1);
  EXPECT_EQ(deepest->ParentCell(), innermost);
  EXPECT_EQ(deepest->NestedLevel(), 3);
  expect_every_paragraph_found();
  EXPECT_EQ(middle->Rows().GetItem(0)->GetCell(0)->EndParagraphIndex(), kHost + 4);

  // Removed below chunks that still owe shifts, the deepest tables leave the tree, innermost
  // first and then the middle one with the inner table below it, which moves one level up.
  const std::unique_ptr<Table> deepest_removed = manager.RemoveTable(*deepest);
  expect_every_paragraph_found();
  const std::unique_ptr<Table> middle_removed = manager.RemoveTable(*middle);
  EXPECT_EQ(inner->NestedLevel(), 1);
  expect_every_paragraph_found();
}

// A paragraph inserted early in a chunk moves the whole chunk and takes the shift back out of the
// nodes before it, a cell holding a nested table among them; one inserted late moves the nodes
// after it. Either way every paragraph finds its cells at every depth, and again once undone.
TEST(TableCellTree, AChunkMovesWholeOrFromThePlaceOfTheParagraph) {
  std::unique_ptr<DocumentModel> model = DocumentModel::Create();
  PieceTable& story = *model->MainPieceTable();
  constexpr int32_t kCells = 300;  // the cells 128 on share the list's second chunk
  constexpr int32_t kHost = 130;   // early in that chunk, two paragraphs and a nested table
  std::u16string text = u"before";
  for (int32_t i = 0; i < kCells + 2; ++i) text += u"\r\np";
  SetDocumentPlainText(*model, text, DocumentModelChangeType::LoadNewDocument);
  model->History().Clear();
  TableCellsManager& manager = TableCellsManagerOf(story);
  Table* outer = manager.CreateTableCore(1, kCells, 1);
  outer->ForEachCell([&](TableCell& cell) { manager.RemoveTableCell(cell); });
  int32_t k = 0;
  outer->ForEachCell([&](TableCell& cell) {
    const int32_t start = k <= kHost ? k + 1 : k + 2;
    manager.InitializeTableCell(cell, start, k == kHost ? start + 1 : start);
    ++k;
  });
  Table* inner = manager.CreateTableCore(kHost + 1, 1, 2);
  ASSERT_EQ(inner->NestedLevel(), 1);
  const auto expect_every_paragraph_found = [&] {
    const int32_t count = story.Paragraphs().Count();
    std::vector<TableCellList> holding(static_cast<size_t>(count));
    for (Table* table : {outer, inner}) {
      table->ForEachCell([&](TableCell& cell) {
        for (int32_t p = cell.StartParagraphIndex(); p <= cell.EndParagraphIndex(); ++p)
          holding[static_cast<size_t>(p)].push_back(&cell);
      });
    }
    for (int32_t p = 0; p < count; ++p) {
      SCOPED_TRACE(p);
      EXPECT_EQ(manager.GetCellsByParagraphIndex(p, 0), holding[static_cast<size_t>(p)]);
    }
  };
  const auto insert_into_cell = [&](int32_t cell) {
    const int32_t paragraph = outer->Rows().GetItem(cell)->GetCell(0)->StartParagraphIndex();
    story.InsertParagraphs(story.Paragraphs().GetItem(paragraph)->LogPosition(), 1);
  };
  expect_every_paragraph_found();
  insert_into_cell(kHost + 10);  // early: the host moves back by what its chunk now owes
  EXPECT_EQ(inner->FirstRow()->GetCell(0)->StartParagraphIndex(), kHost + 1);
  expect_every_paragraph_found();
  insert_into_cell(kCells - 5);  // late: the nodes after it move
  expect_every_paragraph_found();
  insert_into_cell(kHost - 1);  // before the host, in the first chunk: the host's chunk moves
  EXPECT_EQ(inner->FirstRow()->GetCell(0)->StartParagraphIndex(), kHost + 2);
  expect_every_paragraph_found();
  while (model->History().CanUndo()) model->History().Undo();
  expect_every_paragraph_found();
  EXPECT_EQ(story.Paragraphs().Count(), kCells + 3);
}

// A cell leaves the tree from its own node's place: of two cells of one table over the same
// paragraph the one asked goes and the other stays found, and a tree that does not hold the cell
// leaves it where it is.
TEST(TableCellTree, ACellLeavesTheTreeFromItsOwnPlace) {
  const std::unique_ptr<DocumentModel> model = DocumentModel::Create();
  SetDocumentPlainText(*model, u"0\r\n1\r\n2\r\n3", DocumentModelChangeType::LoadNewDocument);
  PieceTable& story = *model->MainPieceTable();
  TableCellsManager& manager = TableCellsManagerOf(story);
  Table* table = manager.CreateTableCore(1, 1, 3);
  TableRow& row = *table->FirstRow();
  TableCell& first = *row.GetCell(0);
  TableCell& twin = *row.GetCell(2);
  manager.RemoveTableCell(twin);
  manager.InitializeTableCell(twin, 1, 1);  // beside the first cell, over its paragraph
  ASSERT_EQ(twin.TreeNode()->Cell(), &twin);

  const std::unique_ptr<DocumentModel> other = DocumentModel::Create();
  SetDocumentPlainText(*other, u"0\r\n1\r\n2\r\n3", DocumentModelChangeType::LoadNewDocument);
  TableCellsManagerOf(*other->MainPieceTable()).RemoveTableCell(first);
  EXPECT_NE(first.TreeNode(), nullptr);
  EXPECT_NE(manager.GetCell(1), nullptr);

  manager.RemoveTableCell(first);
  EXPECT_EQ(first.TreeNode(), nullptr);
  EXPECT_EQ(manager.GetCell(1), &twin);
  EXPECT_EQ(manager.GetCell(2), row.GetCell(1));
  manager.RemoveTableCell(twin);
  EXPECT_EQ(manager.GetCell(1), nullptr);
  EXPECT_EQ(manager.GetCell(2), row.GetCell(1));
}

TEST_F(TableCellsManagerTest, AParagraphInsertedAtTheStartOfACellShiftsItsNestedTable) {
  TableCell* a = Cell(outer_, 0, 0);
  Manager().OnParagraphInserted({.piece_table = &Story(), .paragraph_index = 1, .cell = a});
  EXPECT_EQ(Ranges(), "1-4/0 5-5/0 6-6/0 7-7/0 | 2-2/1 3-3/1 | ");
}

TEST_F(TableCellsManagerTest, ARemovedCellKeepsItsNestedTablesOneLevelUp) {
  TableCell* a = Cell(outer_, 0, 0);
  Manager().RemoveTableCell(*a);
  EXPECT_EQ(inner_->ParentCell(), nullptr);
  EXPECT_EQ(inner_->NestedLevel(), 0);
  EXPECT_EQ(Manager().GetCell(1), Cell(inner_, 0, 0));
  EXPECT_EQ(Manager().GetCell(3), nullptr);
  // Put back, the cell takes its nested table below it again.
  Manager().InitializeTableCell(*a, 1, 3);
  EXPECT_EQ(inner_->ParentCell(), a);
  EXPECT_EQ(inner_->NestedLevel(), 1);
  EXPECT_EQ(Manager().GetCell(3), a);
  EXPECT_EQ(Manager().GetCell(2), Cell(inner_, 0, 1));
}

TEST_F(TableCellsManagerTest, AReinsertedTableTakesTheNestedCellsBelowIt) {
  std::unique_ptr<Table> removed = Manager().RemoveTable(*outer_);
  EXPECT_EQ(inner_->NestedLevel(), 0);
  EXPECT_EQ(inner_->Index(), 0);
  removed->SetIndexUnchecked(0);
  Manager().InsertTable(std::move(removed));
  EXPECT_EQ(inner_->ParentCell(), Cell(outer_, 0, 0));
  EXPECT_EQ(inner_->NestedLevel(), 1);
  EXPECT_EQ(Ranges(), "1-3/0 4-4/0 5-5/0 6-6/0 | 1-1/1 2-2/1 | ");
}

// A reset of a range forgets the content widths of the cells holding its paragraphs, at every
// depth, and marks their tables' grids (and those of the paragraphs just outside it) to be made
// again; the other cells keep theirs. A whole-story reset drops the tables' records.
TEST_F(TableCellsManagerTest, ResettingARangeForgetsTheContentOfItsCellsAndMarksTheirGrids) {
  const std::vector<std::pair<const char*, TableCell*>> cells = {
      {"A", Cell(outer_, 0, 0)}, {"B", Cell(outer_, 0, 1)}, {"C", Cell(outer_, 1, 0)},
      {"D", Cell(outer_, 1, 1)}, {"E", Cell(inner_, 0, 0)}, {"F", Cell(inner_, 0, 1)}};
  auto cache_both = [&] {
    for (Table* table : {outer_, inner_}) {
      auto info = std::make_unique<TableLayoutInfo>();
      info->table_grid = std::make_shared<const TableGrid>();
      table->SetCachedTableLayoutInfo(std::move(info));
    }
    for (const auto& [name, cell] : cells)
      cell->Table()->CachedTableLayoutInfo()->cell_content_widths[cell] = {1, 2};
  };
  // The cells that kept their widths, then "|" and each table's grid marked changed (o, i).
  auto state = [&] {
    std::string out;
    for (const auto& [name, cell] : cells)
      if (cell->Table()->CachedTableLayoutInfo()->cell_content_widths.contains(cell)) out += name;
    out += "|";
    if (outer_->CachedTableLayoutInfo()->content_changed) out += "o";
    if (inner_->CachedTableLayoutInfo()->content_changed) out += "i";
    return out;
  };
  struct Case {
    int32_t from, to;
    const char* expected;
  };
  const Case cases[] = {
      {4, 4, "ACDEF|o"},   // B; the paragraphs beside it are A's and C's
      {2, 2, "BCDE|oi"},   // F in the nested table and A holding it; E beside it
      {3, 3, "BCDEF|oi"},  // A outside its nested table; F beside it
      {7, 7, "ABCDEF|o"},  // after the tables: D's paragraph is beside it
      {8, 9, "ABCDEF|"},   // far after them
      {4, 6, "AEF|o"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.from << "-" << c.to);
    cache_both();
    Manager().ResetCachedTableLayoutInfo(c.from, c.to);
    EXPECT_EQ(state(), c.expected);
  }
  cache_both();
  Manager().ResetCachedTableLayoutInfo(0, 9);
  EXPECT_EQ(outer_->CachedTableLayoutInfo(), nullptr);
  EXPECT_EQ(inner_->CachedTableLayoutInfo(), nullptr);
  // A table that no cell node covers any more is still cleared by a whole-story reset.
  cache_both();
  Manager().Clear();
  Manager().ResetCachedTableLayoutInfo(0, Story().Paragraphs().Count() - 1);
  EXPECT_EQ(outer_->CachedTableLayoutInfo(), nullptr);
  EXPECT_EQ(inner_->CachedTableLayoutInfo(), nullptr);
}

// In a story without nested tables, a table the range crosses from its first row to its last
// drops its whole record at once (every cell of it would be measured again); a table of one or
// two rows does so only when the range holds it whole, and a range within a table's rows forgets
// its cells one by one. The tables beside the range still mark their grids.
TEST(TableCellsManagerReset, ATableTheRangeCrossesForgetsItsRecordWhole) {
  const std::unique_ptr<DocumentModel> model = DocumentModel::Create();
  std::u16string text;
  for (int32_t i = 0; i < 20; ++i) text += u"p\r\n";
  text += u"end";
  SetDocumentPlainText(*model, text, DocumentModelChangeType::LoadNewDocument);
  PieceTable& story = *model->MainPieceTable();
  // Four rows of two cells over 1-8, one row of three over 10-12, two rows of two over 14-17.
  Table* four = ConvertParagraphsToTable(story, 1, 4, 2);
  Table* one = ConvertParagraphsToTable(story, 10, 1, 3);
  Table* two = ConvertParagraphsToTable(story, 14, 2, 2);
  ASSERT_TRUE(four && one && two);
  model->History().Clear();
  const std::vector<Table*> tables = {four, one, two};
  auto cache_all = [&] {
    for (Table* table : tables) {
      auto info = std::make_unique<TableLayoutInfo>();
      info->table_grid = std::make_shared<const TableGrid>();
      table->SetCachedTableLayoutInfo(std::move(info));
      table->ForEachCell([&](TableCell& cell) {
        table->CachedTableLayoutInfo()->cell_content_widths[&cell] = {1, 2};
      });
    }
  };
  // For each table: "-" when its record went, else the cells that kept their widths, "*" when
  // its grid is to be made again.
  auto state = [&] {
    std::string out;
    for (Table* table : tables) {
      if (!out.empty()) out += "|";
      const TableLayoutInfo* info = table->CachedTableLayoutInfo();
      if (!info) {
        out += "-";
        continue;
      }
      out += std::to_string(info->cell_content_widths.size());
      if (info->content_changed) out += "*";
    }
    return out;
  };
  struct Case {
    int32_t from, to;
    const char* expected;
  };
  const Case cases[] = {
      {5, 5, "7*|3|4"},    // one cell, as typing into it
      {3, 6, "4*|3|4"},    // within the rows
      {2, 7, "-|3|4"},     // from its first row to its last
      {1, 8, "-|3|4"},     // whole
      {0, 9, "-|3*|4"},    // and beyond: the paragraph after the range is the next table's
      {2, 11, "-|1*|4"},   // on into the next table, two of its cells
      {10, 11, "8|1*|4"},  // one row, not whole
      {10, 12, "8|-|4"},   // one row, whole
      {15, 16, "8|3|2*"},  // two rows, crossed but not whole
      {14, 17, "8|3|-"},   // two rows, whole
      {0, 20, "-|-|-"},    // every table
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.from << "-" << c.to);
    cache_all();
    TableCellsManagerOf(story).ResetCachedTableLayoutInfo(c.from, c.to);
    EXPECT_EQ(state(), c.expected);
  }
}

TEST_F(TableCellsManagerTest, ASubTreeOfARangeStandsForItsCells) {
  // The cells the result stands for; nodes without cell group the answers of deeper levels.
  auto cells_of = [&](int32_t start, int32_t end, int32_t level) {
    std::vector<TableCell*> result;
    std::function<void(const TableCellNode&)> visit = [&](const TableCellNode& node) {
      if (node.Cell()) {
        result.push_back(node.Cell());
        return;
      }
      if (node.ChildNodes())
        for (int32_t i = 0; i < node.ChildNodes()->Count(); ++i)
          visit(*node.ChildNodes()->GetItem(i));
    };
    if (std::unique_ptr<TableCellNode> tree = Manager().GetCellSubTree(start, end, level))
      visit(*tree);
    return result;
  };
  EXPECT_EQ(cells_of(4, 6, 0),
            (std::vector<TableCell*>{Cell(outer_, 0, 1), Cell(outer_, 1, 0), Cell(outer_, 1, 1)}));
  EXPECT_EQ(cells_of(1, 2, 1), (std::vector<TableCell*>{Cell(inner_, 0, 0), Cell(inner_, 0, 1)}));
  EXPECT_EQ(cells_of(1, 3, 0), (std::vector<TableCell*>{Cell(outer_, 0, 0)}));
  EXPECT_TRUE(cells_of(8, 9, 0).empty());
}

TEST_F(TableCellsManagerTest, ATableSelectionStartsAtTheCellOfThePosition) {
  SelectedTableCellsCalculator calculator(&Story());
  const int32_t in_nested = LogPositionOf(2);
  std::shared_ptr<SelectedTableStructureBase> start = calculator.CalculateStartCell(in_nested);
  EXPECT_EQ(start->FirstSelectedCell(), Cell(inner_, 0, 1));
  EXPECT_EQ(start->OriginalStartLogPosition(), in_nested);
  EXPECT_EQ(start->RowsCount(), 1);
  std::shared_ptr<SelectedTableStructureBase> outside = calculator.CalculateStartCell(0);
  EXPECT_EQ(outside->FirstSelectedCell(), nullptr);
  EXPECT_FALSE(outside->IsNotEmpty());
  EXPECT_THROW(calculator.CalculateStartCell(-1), RichEditException);
}

}  // namespace
}  // namespace qw
