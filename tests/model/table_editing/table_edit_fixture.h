// A document whose tables are edited through the structure commands: paragraphs named by their
// text, tables laid over them, and a dump of every table with its cells' text, spans and
// vertical merges, checked against the table invariants after each edit.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <string_view>

#include "model/document/document_model.h"
#include "model/document/piece_table.h"
#include "model/document/text_manipulator_helper.h"
#include "model/story/simple_paragraph.h"
#include "model/tables/story_tables.h"
#include "model/tables/table_history_items.h"
#include "model/tables/table_invariants.h"

namespace qw::testing {

class TableEditTest : public ::testing::Test {
 protected:
  PieceTable& Story() { return *model_->MainPieceTable(); }
  TableCollection& Tables() { return TablesOf(Story()); }
  Table& At(int32_t index) { return *Tables().GetTable(index); }
  TableCell& CellAt(int32_t table, int32_t row, int32_t cell) {
    return *At(table).Rows().GetItem(row)->GetCell(cell);
  }

  // A new document of paragraphs separated by '|'.
  void SetText(std::u16string_view text) {
    model_ = DocumentModel::Create();
    std::u16string lines(text);
    for (char16_t& c : lines)
      if (c == u'|') c = u'\n';
    SetDocumentPlainText(*model_, lines, DocumentModelChangeType::LoadNewDocument);
    model_->History().Clear();
  }
  // A table of `rows` x `cells` over the paragraphs from `first`, one per cell.
  Table& MakeTable(int32_t first, int32_t rows, int32_t cells) {
    model_->BeginUpdate();
    auto* item = static_cast<CreateTableHistoryItem*>(model_->AddHistoryItem(
        std::make_unique<CreateTableHistoryItem>(&Story(), first, rows, cells)));
    item->Execute();
    Table& table = *item->Table();
    model_->EndUpdate();
    model_->History().Clear();
    return table;
  }

  std::string ParagraphText(int32_t index) {
    const Paragraph& paragraph = *Story().Paragraphs().GetItem(index);
    std::string result;
    for (char16_t c : Story().GetPlainText(paragraph.LogPosition(), paragraph.Length() - 1))
      result += static_cast<char>(c);
    return result;
  }
  // "T<index>: [a|b:2|cR] ..." per table in collection order, then the story's paragraphs; a
  // cell's paragraphs are joined with '/', a span above 1 follows ':', and R or C marks a cell
  // that restarts or continues a vertical merge.
  std::string Dump() {
    std::ostringstream out;
    if (FindStoryTables(Story())) {
      Tables().ForEach([&](Table& table) {
        out << "T" << table.Index() << ":";
        table.ForEachRow([&](TableRow& row) {
          out << " [";
          row.ForEachCell([&](TableCell& cell) {
            if (!cell.IsFirstCellInRow()) out << "|";
            for (int32_t p = cell.StartParagraphIndex(); p <= cell.EndParagraphIndex(); ++p)
              out << (p > cell.StartParagraphIndex() ? "/" : "") << ParagraphText(p);
            if (cell.ColumnSpan() != 1) out << ":" << cell.ColumnSpan();
            if (cell.VerticalMerging() == MergingState::Restart) out << "R";
            if (cell.VerticalMerging() == MergingState::Continue) out << "C";
          });
          out << "]";
        });
        out << "\n";
      });
    }
    for (int32_t p = 0; p < Story().Paragraphs().Count(); ++p)
      out << (p ? "|" : "") << ParagraphText(p);
    return out.str();
  }
  // Every table keeps its invariants, and every paragraph of a cell finds that cell.
  void ExpectValid() {
    Story().CheckInvariants();
    Tables().ForEach([&](Table& table) {
      if (auto fault = CheckTableInvariants(table)) ADD_FAILURE() << *fault << "\n" << Dump();
      table.ForEachCell([&](TableCell& cell) {
        for (int32_t p = cell.StartParagraphIndex(); p <= cell.EndParagraphIndex(); ++p) {
          const TableCell* found =
              TableCellsManagerOf(Story()).GetCellByNestingLevel(p, table.NestedLevel());
          if (found != &cell) ADD_FAILURE() << "paragraph " << p << " lost its cell\n" << Dump();
        }
      });
    });
  }
  void SetMerging(std::initializer_list<std::pair<TableCell*, MergingState>> states) {
    model_->BeginUpdate();
    for (const auto& [cell, state] : states) cell->SetVerticalMerging(state);
    model_->EndUpdate();
    model_->History().Clear();
  }

  std::unique_ptr<DocumentModel> model_ = DocumentModel::Create();
};

}  // namespace qw::testing
