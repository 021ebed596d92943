// The table steps of deleting a range of a story: which table rows the range takes whole, whether
// two tables come together, and joining them. The story's tables answer the paragraph delete
// through this (StoryTables::RangeDeletion).
#pragma once

#include <cstdint>
#include <vector>

#include "model/story/table_range_deletion_interface.h"

namespace qw {

class PieceTable;
class Table;
class TableRow;

class TableRangeDeletion final : public ITableRangeDeletion {
 public:
  explicit TableRangeDeletion(PieceTable& piece_table) : piece_table_(&piece_table) {}

  bool IsTableAfterParagraph(int32_t paragraph_index) const override;
  bool ShouldJoinTables(int32_t first, int32_t last) const override;
  void JoinTablesAround(int32_t paragraph_index) override;
  void DeleteSelectedTables(const RunInfo& run_info,
                            bool document_last_paragraph_selected) override;
  bool RangeContainsTableCells(const RunInfo& run_info,
                               bool is_deleted_some_sections) const override;
  void DeleteEntirelySelectedTableRows(const RunInfo& run_info,
                                       const DeleteTablesOptions& options) override;

  // The range starts a row's first cell or ends a row's last cell where the rows it touches may go:
  // across tables, from outside a table, or, within one table, when the document's last paragraph
  // is selected or sections are deleted.
  bool ShouldDeleteTableRows(const RunInfo& run_info, const DeleteTablesOptions& options) const;
  // Innermost rows first.
  std::vector<TableRow*> GetEntirelySelectedRows(const RunInfo& run_info) const;
  bool IsRowEntirelySelected(const TableRow& row, const RunInfo& run_info) const;

 private:
  PieceTable* piece_table_;  // not owned: the story that owns these tables
};

}  // namespace qw
