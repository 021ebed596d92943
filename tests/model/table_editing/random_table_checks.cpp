/*
 * Writes the tables of a story out as text, checks their structure and holds a single edit to
 * both, with undo and redo. CheckedStep dumps the story, runs the edit, then alternates
 * CheckTables with further dumps and compares the texts. The two sides share the cached style
 * regions: a dump reads them and so fills them, and CheckTables compares them with fresh ones. For
 * that reason the check has to come before the next dump once an edit has completed. Faults come
 * back as text, with an empty string or nullopt for none.
 */
#include "random_table_checks.h"

#include <algorithm>
#include <climits>
#include <exception>
#include <string>
#include <tuple>
#include <vector>

#include "base/exception.h"
#include "base/utf.h"
#include "model/core/history.h"
#include "model/document/document_model.h"
#include "model/document/piece_table.h"
#include "model/story/simple_paragraph.h"
#include "model/story/text_runs.h"
#include "model/tables/story_tables.h"
#include "model/tables/table_invariants.h"

namespace qw::random_tables {

namespace {

std::string N(int64_t value) { return std::to_string(value); }

// Length counts the paragraph's closing mark, which is left out here: an empty paragraph has
// length 1 and gives an empty string.
std::string ParagraphText(const PieceTable& story, int32_t index) {
  const Paragraph& paragraph = *story.Paragraphs().GetItem(index);
  return Utf16ToUtf8(story.GetPlainText(paragraph.LogPosition(), paragraph.Length() - 1));
}

// One letter for each flag that is set, picked by the flag's enum value, so equal looks give equal
// text. With the flags of values 0 and 3 set the result is "fL".
std::string Look(const Table& table) {
  std::string out;
  const RichEditTableLookTypes look = table.TableLook();
  const char* letters = "flFLrc";
  for (int i = 0; i < 6; ++i)
    if (look.Contains(static_cast<RichEditTableLookType>(i))) out += letters[i];
  return out;
}

// An unmerged cell adds nothing, so its span is followed directly by the look.
std::string Merge(const TableCell& cell) {
  switch (cell.VerticalMerging()) {
    case MergingState::Restart:
      return "R";
    case MergingState::Continue:
      return "C";
    case MergingState::None:
      break;
  }
  return "";
}

// The cell's own look: what the dumps compare besides the structure.
std::string CellLook(Table& table, const TableCell& cell, int32_t row, int32_t index) {
  // Enum values go in as plain numbers. A letter before each number keeps neighbouring values
  // apart and shows in a failed comparison which one differs.
  const WidthUnit& width = cell.Properties().PreferredWidth();
  return "w" + N(static_cast<int>(width.Type())) + "/" + N(width.Value()) + "k" +
         N(static_cast<int>(table.GetColumnTypeByIndex(row, index))) + "s" + N(cell.StyleIndex()) +
         "b" + N(cell.Properties().BackgroundColor());
}

std::string RowLook(Table& table, const TableRow& row, int32_t index) {
  return "<" + N(row.GridBefore()) + "," + N(row.GridAfter()) + ",k" +
         N(static_cast<int>(table.GetRowTypeByIndex(index))) + ">";
}

std::string TableLook(const Table& table) { return "s" + N(table.StyleIndex()) + Look(table); }

}  // namespace

std::string DumpTables(PieceTable& story) {
  std::string out;
  // A story without tables skips this part and its dump is just the paragraphs' text.
  if (FindStoryTables(story)) {
    TablesOf(story).ForEach([&](Table& table) {
      // A nested table names its parent cell by that cell's first paragraph; an outermost one gets
      // "-".
      const TableCell* parent = table.ParentCell();
      out += "T" + N(table.Index()) + "@" + N(table.NestedLevel()) + "^" +
             (parent ? N(parent->StartParagraphIndex()) : std::string("-")) + " " +
             TableLook(table) + ":";
      for (int32_t r = 0; r < table.Rows().Count(); ++r) {
        TableRow& row = *table.Rows().GetItem(r);
        out += " [" + RowLook(table, row, r);
        for (int32_t i = 0; i < row.CellCount(); ++i) {
          const TableCell& cell = *row.GetCell(i);
          // A cell over paragraphs 3 to 4 with span 2 that starts a vertical merge begins
          // "3-4:2R", followed by its look.
          out += " " + N(cell.StartParagraphIndex()) + "-" + N(cell.EndParagraphIndex()) + ":" +
                 N(cell.ColumnSpan()) + Merge(cell) + CellLook(table, cell, r, i);
        }
        out += "]";
      }
      out += "\n";
    });
  }
  for (int32_t p = 0; p < story.Paragraphs().Count(); ++p)
    out += (p ? "|" : "") + ParagraphText(story, p);
  return out;
}

// Takes two passes over the tables: the first finds the lowest nesting level in the range, the
// second writes each table relative to it. A table belongs to the range by its first paragraph
// alone, so one that runs past last_paragraph is still written whole.
std::string DumpTablesByText(PieceTable& story, int32_t first_paragraph, int32_t last_paragraph) {
  std::vector<std::tuple<int32_t, int32_t, std::string>> tables;
  auto in_range = [&](const Table& table) {
    const int32_t start = table.StartParagraphIndex();
    return start >= first_paragraph && start <= last_paragraph;
  };
  // If no table starts in the range this value stays, but the second pass then skips every table
  // before subtracting it.
  int32_t outermost = INT32_MAX;
  if (FindStoryTables(story)) {
    TablesOf(story).ForEach([&](Table& table) {
      if (in_range(table)) outermost = std::min(outermost, table.NestedLevel());
    });
    TablesOf(story).ForEach([&](Table& table) {
      if (!in_range(table)) return;
      const int32_t start = table.StartParagraphIndex();
      // Levels 2 and 3 are written as 0 and 1, so a copy pasted deeper or less deep still compares
      // equal.
      std::string out = "T@" + N(table.NestedLevel() - outermost) + " " + TableLook(table) + ":";
      for (int32_t r = 0; r < table.Rows().Count(); ++r) {
        TableRow& row = *table.Rows().GetItem(r);
        out += " [" + RowLook(table, row, r);
        for (int32_t i = 0; i < row.CellCount(); ++i) {
          const TableCell& cell = *row.GetCell(i);
          out += i ? "|" : " ";
          // Paragraphs of one cell are joined by "/", cells by "|", so text moving from one cell
          // to its neighbour shows.
          for (int32_t p = cell.StartParagraphIndex(); p <= cell.EndParagraphIndex(); ++p)
            out += (p > cell.StartParagraphIndex() ? "/" : "") + ParagraphText(story, p);
          out += ":" + N(cell.ColumnSpan()) + Merge(cell) + CellLook(table, cell, r, i);
        }
        out += "]";
      }
      // Start and level serve only for sorting and are not written out. The level puts an outer
      // table before a nested one that starts at the same paragraph.
      tables.emplace_back(start, table.NestedLevel(), out);
    });
  }
  std::sort(tables.begin(), tables.end());
  std::string out;
  for (const auto& table : tables) out += std::get<2>(table) + "\n";
  for (int32_t p = first_paragraph; p <= last_paragraph; ++p)
    out += (p > first_paragraph ? "|" : "") + ParagraphText(story, p);
  return out;
}

// Answers the first fault found and stops there. It is not a pure reader: it resets the cached
// regions of each table that gets as far as that check.
std::optional<std::string> CheckTables(PieceTable& story) {
  if (!FindStoryTables(story)) return std::nullopt;
  const int32_t paragraphs = story.Paragraphs().Count();
  const TableCellsManager& cells = TableCellsManagerOf(story);
  TableCollection& tables = TablesOf(story);
  for (int32_t t = 0; t < tables.Count(); ++t) {
    Table& table = *tables.GetTable(t);
    const std::string where = "table " + N(t) + ": ";
    if (table.Index() != t) return where + "index " + N(table.Index());
    if (table.Rows().Count() == 0) return where + "no rows";
    if (auto fault = CheckTableInvariants(table)) return where + *fault;
    const TableCell* parent = table.ParentCell();
    if (parent && !tables.Contains(parent->Table())) return where + "parent table gone";
    // Kept across rows, not reset for each: the first cell may start anywhere, and after a cell
    // over paragraphs 4 to 6 the next one must start at 7, even in the next row.
    int32_t expected_start = -1;
    for (int32_t r = 0; r < table.Rows().Count(); ++r) {
      TableRow& row = *table.Rows().GetItem(r);
      if (row.Table() != &table) return where + "row " + N(r) + " of another table";
      if (row.CellCount() == 0) return where + "row " + N(r) + " without cells";
      for (int32_t i = 0; i < row.CellCount(); ++i) {
        const TableCell& cell = *row.GetCell(i);
        const std::string at = where + "cell " + N(r) + "," + N(i) + ": ";
        if (cell.Row() != &row) return at + "in another row";
        const int32_t start = cell.StartParagraphIndex();
        const int32_t end = cell.EndParagraphIndex();
        // Has to pass before the loop below fetches paragraphs by these indexes.
        if (start < 0 || end < start || end >= paragraphs)
          return at + "paragraphs " + N(start) + "-" + N(end) + " of " + N(paragraphs);
        if (expected_start >= 0 && start != expected_start)
          return at + "starts at " + N(start) + ", not " + N(expected_start);
        expected_start = end + 1;
        if (parent && (start < parent->StartParagraphIndex() || end > parent->EndParagraphIndex()))
          return at + "outside its parent cell";
        for (int32_t p = start; p <= end; ++p) {
          // Asked at the table's own level, because a paragraph inside a nested table also lies in
          // a cell of each table around it.
          if (cells.GetCellByNestingLevel(p, table.NestedLevel()) != &cell)
            return at + "paragraph " + N(p) + " does not find its cell";
          const Paragraph& paragraph = *story.Paragraphs().GetItem(p);
          if (dynamic_cast<const SectionRun*>(story.Run(paragraph.LastRunIndex())))
            return at + "paragraph " + N(p) + " ends a section";
        }
      }
    }
    // The cached regions against fresh ones.
    std::vector<int> cached;
    // Rows and cells go into one flat list: two rows of two cells give six entries, with the
    // second row's at index 3. The list must be filled before the reset, and the loop after it
    // must walk in exactly the same order for `next` to meet the right entry.
    for (int32_t r = 0; r < table.Rows().Count(); ++r) {
      cached.push_back(static_cast<int>(table.GetRowTypeByIndex(r)));
      for (int32_t i = 0; i < table.Rows().GetItem(r)->CellCount(); ++i)
        cached.push_back(static_cast<int>(table.GetColumnTypeByIndex(r, i)));
    }
    table.ResetConditionalTypes(0);
    size_t next = 0;
    for (int32_t r = 0; r < table.Rows().Count(); ++r) {
      if (cached[next++] != static_cast<int>(table.GetRowTypeByIndex(r)))
        return where + "stale region of row " + N(r);
      for (int32_t i = 0; i < table.Rows().GetItem(r)->CellCount(); ++i) {
        if (cached[next++] != static_cast<int>(table.GetColumnTypeByIndex(r, i)))
          return where + "stale region of cell " + N(r) + "," + N(i);
      }
    }
  }
  // Every paragraph in a cell belongs to a table of the collection.
  for (int32_t p = 0; p < paragraphs; ++p) {
    // The loop above goes from tables to paragraphs; this one goes the other way and finds cells
    // left behind by a table that is no longer in the collection.
    const TableCell* cell = cells.GetCell(p);
    if (cell && !tables.Contains(cell->Table()))
      return "paragraph " + N(p) + " in a cell of a table gone";
  }
  return std::nullopt;
}

// After a completed edit that was recorded, the model is left in the redone state, so the next
// step of a run builds on the edit.
std::string CheckedStep(DocumentModel& model, const std::function<void()>& edit) {
  PieceTable& story = *model.MainPieceTable();
  DocumentHistory& history = model.History();
  const std::string before = DumpTables(story);
  // Count and position are both compared after a refusal, since an entry left behind can show in
  // either.
  const int32_t count = history.Count();
  const int32_t index = history.CurrentIndex();
  // Handlers are tried from top to bottom, so the two internal kinds stand before the general one,
  // which accepts the exception as a proper refusal if nothing changed.
  try {
    edit();
  } catch (const ListIndexError& e) {
    // An index outside a list is the engine's own fault, never a reason to refuse an edit.
    return "refused with an internal message (" + std::string(e.what()) + ")";
  } catch (const InternalException& e) {
    return "refused with an internal message (" + std::string(e.what()) + ")";
  } catch (const std::exception& e) {
    const std::string after = DumpTables(story);
    if (after != before)
      return "refused (" + std::string(e.what()) + ") after changing\n" + before + "\n---\n" +
             after;
    if (history.Count() != count || history.CurrentIndex() != index)
      return "refused (" + std::string(e.what()) + ") leaving an undo step";
    if (auto fault = CheckTables(story)) return "refused, then " + *fault;
    return {};
  }
  // The dump taken before the edit filled the region caches, so a region the edit should have
  // dropped is still there to be found. The check refreshes the caches, and the dump that follows
  // reads fresh values.
  if (auto fault = CheckTables(story)) return *fault + "\n" + DumpTables(story);
  const std::string after = DumpTables(story);
  // No new history position is fine for an edit that did nothing, but not for one that changed the
  // dump.
  if (history.CurrentIndex() == index) {
    if (after != before) return "changed without an undo step\n" + before + "\n---\n" + after;
    return {};
  }
  // One Undo must bring everything back: an edit that spread its changes over two steps would not
  // match `before` here.
  model.Undo();
  if (auto fault = CheckTables(story)) return "after undo: " + *fault + "\n" + DumpTables(story);
  if (const std::string undone = DumpTables(story); undone != before)
    return "undo gave\n" + undone + "\n--- instead of\n" + before;
  model.Redo();
  if (auto fault = CheckTables(story)) return "after redo: " + *fault + "\n" + DumpTables(story);
  if (const std::string redone = DumpTables(story); redone != after)
    return "redo gave\n" + redone + "\n--- instead of\n" + after;
  return {};
}

}  // namespace qw::random_tables
