// The copy manager of the full model and the rebuilding of tables around copied paragraphs.
//
// Copying runs and paragraphs walks the manager's target position forward; tables come after
// the paragraphs of a range are in place: every cell that lies wholly in the range is made again
// over the copies of its paragraphs, nested tables inside their new cells. A cell the range cuts
// ends the rebuilding of its table, and its paragraphs stay plain paragraphs.
#pragma once

#include <cstdint>
#include <vector>

#include "model/core/document_model_position.h"
#include "model/story/copy_manager.h"

namespace qw {

class DocumentModel;
class DocumentModelCopyManager;
class PieceTable;
class Section;
class Table;
class TableCell;
class TableCellNode;
class TableProperties;
class TableRow;
class TableRowProperties;

// The tables of one nesting level being copied.
struct TableCopyInfo {
  const Table* last_source_table = nullptr;
  Table* last_target_table = nullptr;
  const TableRow* last_source_row = nullptr;
  const TableCell* last_source_cell = nullptr;
};

class TableCopyHelper {
 public:
  explicit TableCopyHelper(DocumentModelCopyManager& owner);

  const Table* LastSourceTable() const { return Top().last_source_table; }
  void SetLastSourceTable(const Table* value) { Top().last_source_table = value; }
  Table* LastTargetTable() const { return Top().last_target_table; }
  void SetLastTargetTable(Table* value) { Top().last_target_table = value; }
  const TableRow* LastSourceRow() const { return Top().last_source_row; }
  void SetLastSourceRow(const TableRow* value) { Top().last_source_row = value; }
  const TableCell* LastSourceCell() const { return Top().last_source_cell; }
  void SetLastSourceCell(const TableCell* value) { Top().last_source_cell = value; }
  // Where the copied paragraphs begin in the target.
  int32_t TargetStartParagraphIndex() const { return target_start_paragraph_index_; }
  void SetTargetStartParagraphIndex(int32_t value) { target_start_paragraph_index_ = value; }
  // Set by the paste of converted content; tables are rebuilt all the same.
  bool SuppressCopyTables() const { return suppress_copy_tables_; }
  void SetSuppressCopyTables(bool value) { suppress_copy_tables_ = value; }
  // The nesting level from which tables are copied; -1 for all.
  int32_t CopyFromNestedLevel() const { return copy_from_nested_level_; }
  void SetCopyFromNestedLevel(int32_t value) { copy_from_nested_level_ = value; }

  // After the paragraphs of the range were copied from TargetStartParagraphIndex on.
  void CopyTables(const RunInfo& source_run_info);
  Table* CreateTable(qw::PieceTable& piece_table, TableCell* target_parent_cell,
                     const TableCell& source_cell);
  void CreateRow(Table& table, const TableRowProperties& source_row_properties,
                 const TableProperties& source_table_properties_exception);
  TableCell* CreateCell(int32_t start_paragraph_index, int32_t end_paragraph_index,
                        const TableCell& source_cell);
  bool IsNewTable(const Table* table) const { return table != LastSourceTable(); }
  bool IsNewRow(const TableRow* row) const { return row != LastSourceRow(); }

 private:
  TableCopyInfo& Top() { return table_copy_stack_.back(); }
  const TableCopyInfo& Top() const { return table_copy_stack_.back(); }
  void CopyCellNodes(const TableCellNode& node, TableCell* parent_cell, const RunInfo& range,
                     int32_t offset);

  std::vector<TableCopyInfo> table_copy_stack_;
  std::vector<Table*> created_tables_;  // not owned: the tables made by the current copy
  DocumentModelCopyManager* owner_;     // not owned
  int32_t target_start_paragraph_index_ = 0;
  bool suppress_copy_tables_ = false;
  int32_t copy_from_nested_level_ = -1;
};

class DocumentModelCopyManager : public SimpleDocumentModelCopyManager {
 public:
  DocumentModelCopyManager(qw::PieceTable& source_piece_table, qw::PieceTable& target_piece_table,
                           ParagraphNumerationCopyOptions paragraph_numeration_copy_options,
                           FormattingCopyOptions formatting_copy_options);

  qw::PieceTable* SourcePieceTable() const;
  qw::PieceTable* TargetPieceTable() const;
  DocumentModel* SourceModel() const;
  DocumentModel* TargetModel() const;
  qw::TableCopyHelper& TableCopyHelper() { return table_copy_helper_; }

  // The target position moves past the new section's mark.
  void OnTargetSectionInserted(const Section& source_section, const Section& target_section);

 private:
  qw::TableCopyHelper table_copy_helper_;
};

}  // namespace qw
