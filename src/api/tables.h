// The tables of one story as the document API hands them out: tables, their rows and cells,
// their formatting and structure edits. Rows and cells stand for a position (row index in the
// table, cell index in the row), not for a model object: a wrapper names whatever row or cell is
// now at its position and becomes invalid, for good, once its table has fewer. A table wrapper
// checks on every call that its model table is still one of the story's.
//
// The parts hold their owner (a cell its row, a row its table); an owner keeps the parts it
// handed out only while somebody holds them, so that the same position gives the same object
// without the two keeping each other alive.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "api/document_api.h"
#include "api/table_properties.h"
#include "base/multicast_event.h"
#include "model/core/utils_types.h"
#include "model/formatting/table_infos.h"

namespace qw {

class IRichEditTableStyle;
class NativeSubDocument;
class NativeTableRow;
class NativeTableCell;
class Table;
class TableCell;
class TableRow;

enum class RichEditWidthType : uint8_t { None, Auto, FiftiethsOfPercent, Fixed };
enum class RichEditHeightType : uint8_t { AtLeast, Auto, Exact };

class IRichEditTable;
class IRichEditTableRow;
class IRichEditTableCell;
using TablePtr = std::shared_ptr<IRichEditTable>;
using TableRowPtr = std::shared_ptr<IRichEditTableRow>;
using TableCellPtr = std::shared_ptr<IRichEditTableCell>;
using TableRowProcessor = std::function<void(const TableRowPtr& row, int32_t row_index)>;
using TableCellProcessor =
    std::function<void(const TableCellPtr& cell, int32_t row_index, int32_t cell_index)>;
// Our model keeps no table cell styles the API could hand out: a cell's style reads as none.
class IRichEditTableCellStyle {
 public:
  virtual ~IRichEditTableCellStyle() = default;
};

class IRichEditTableCellCollection {
 public:
  virtual ~IRichEditTableCellCollection() = default;
  virtual int32_t Count() const = 0;
  // An index outside 0 .. Count - 1 raises "Argument out of range".
  virtual TableCellPtr GetItem(int32_t index) const = 0;
  virtual TableCellPtr First() const = 0;
  virtual TableCellPtr Last() const = 0;
  // The model inserts a whole column at the pattern cell; none for an index outside the row.
  virtual TableCellPtr Append() = 0;
  virtual TableCellPtr InsertBefore(int32_t index) = 0;
  virtual TableCellPtr InsertAfter(int32_t index) = 0;
  // Nothing for an index outside the row.
  virtual void Delete(int32_t index) = 0;
};

class IRichEditTableRowCollection {
 public:
  virtual ~IRichEditTableRowCollection() = default;
  virtual int32_t Count() const = 0;
  virtual TableRowPtr GetItem(int32_t index) const = 0;
  virtual TableRowPtr First() const = 0;
  virtual TableRowPtr Last() const = 0;
  virtual TableRowPtr Append() = 0;
  virtual TableRowPtr InsertBefore(int32_t index) = 0;
  virtual TableRowPtr InsertAfter(int32_t index) = 0;
  // The only row's deletion deletes the table.
  virtual void Delete(int32_t index) = 0;
};

class IRichEditTableCell {
 public:
  virtual ~IRichEditTableCell() = default;
  virtual AlphaColor BackgroundColor() const = 0;
  // The same object while somebody holds it.
  virtual std::shared_ptr<IRichEditTableCellBorders> Borders() = 0;
  virtual float BottomPadding() const = 0;
  virtual float LeftPadding() const = 0;
  virtual float RightPadding() const = 0;
  virtual float TopPadding() const = 0;
  virtual int32_t ColumnSpan() const = 0;
  // Without the cell's last paragraph mark: one shorter than Range.
  virtual DocumentRangePtr ContentRange() const = 0;
  virtual DocumentRangePtr Range() const = 0;
  // The row's.
  virtual float Height() const = 0;
  virtual RichEditHeightType HeightType() const = 0;
  virtual int32_t Index() const = 0;
  virtual int32_t NestingLevel() const = 0;
  virtual TableCellPtr Next() const = 0;
  virtual TableCellPtr Previous() const = 0;
  virtual float PreferredWidth() const = 0;
  virtual RichEditWidthType PreferredWidthType() const = 0;
  virtual TableRowPtr Row() const = 0;
  virtual TablePtr Table() const = 0;
  // None: see IRichEditTableCellStyle.
  virtual std::shared_ptr<IRichEditTableCellStyle> Style() const = 0;
  // The model's Both reads Top.
  virtual RichEditTableCellVerticalAlignment VerticalAlignment() const = 0;
  virtual bool WordWrap() const = 0;
  virtual void SetBackgroundColor(AlphaColor value) = 0;
  virtual void SetBottomPadding(float value) = 0;
  virtual void SetLeftPadding(float value) = 0;
  virtual void SetRightPadding(float value) = 0;
  virtual void SetTopPadding(float value) = 0;
  virtual void SetHeight(float value) = 0;
  virtual void SetHeightType(RichEditHeightType value) = 0;
  virtual void SetPreferredWidth(float value) = 0;
  virtual void SetPreferredWidthType(RichEditWidthType value) = 0;
  // No value gives the cell the document's default cell style; a value (none can be handed out)
  // is refused.
  virtual void SetStyle(const std::shared_ptr<IRichEditTableCellStyle>& value) = 0;
  virtual void SetVerticalAlignment(RichEditTableCellVerticalAlignment value) = 0;
  virtual void SetWordWrap(bool value) = 0;
  // Both counts at least 1, else the argument error before anything changes.
  virtual void Split(int32_t row_count, int32_t column_count) = 0;
  virtual void Delete() = 0;
};

class IRichEditTableRow {
 public:
  virtual ~IRichEditTableRow() = default;
  virtual std::shared_ptr<IRichEditTableCellCollection> Cells() = 0;
  virtual TableCellPtr FirstCell() = 0;
  virtual TableCellPtr LastCell() = 0;
  virtual TableCellPtr GetItem(int32_t cell_index) = 0;
  virtual int32_t GridAfter() const = 0;
  virtual int32_t GridBefore() const = 0;
  virtual float Height() const = 0;
  virtual RichEditHeightType HeightType() const = 0;
  virtual int32_t Index() const = 0;
  virtual bool IsFirst() const = 0;
  virtual bool IsLast() const = 0;
  virtual int32_t NestingLevel() const = 0;
  virtual TableRowPtr Next() const = 0;
  virtual TableRowPtr Previous() const = 0;
  virtual DocumentRangePtr Range() const = 0;
  virtual TablePtr Table() const = 0;
  // The row's own, else its exception's, else the table's.
  virtual RichEditTableRowAlignment TableRowAlignment() const = 0;
  virtual void SetHeight(float value) = 0;
  virtual void SetHeightType(RichEditHeightType value) = 0;
  virtual void SetTableRowAlignment(RichEditTableRowAlignment value) = 0;
  // The row goes, as Delete of the row collection does.
  virtual void Delete() = 0;
};

class IRichEditTable {
 public:
  virtual ~IRichEditTable() = default;
  // The same object while somebody holds it.
  virtual std::shared_ptr<IRichEditTableBorders> Borders() = 0;
  virtual float BottomPadding() const = 0;
  virtual float LeftPadding() const = 0;
  virtual float RightPadding() const = 0;
  virtual float TopPadding() const = 0;
  virtual TableRowPtr FirstRow() = 0;
  virtual TableRowPtr LastRow() = 0;
  virtual float Indent() const = 0;
  virtual TableCellPtr GetItem(int32_t row_index, int32_t cell_index) = 0;
  virtual int32_t NestingLevel() const = 0;
  // The cell holding a nested table; none for a top-level one.
  virtual TableCellPtr ParentCell() const = 0;
  virtual float PreferredWidth() const = 0;
  virtual RichEditWidthType PreferredWidthType() const = 0;
  // From the first paragraph to the last one's mark included.
  virtual DocumentRangePtr Range() const = 0;
  virtual std::shared_ptr<IRichEditTableRowCollection> Rows() = 0;
  // The main document's object for the table's style; none without one.
  virtual std::shared_ptr<IRichEditTableStyle> Style() const = 0;
  virtual RichEditTableRowAlignment TableAlignment() const = 0;
  virtual AlphaColor TableBackgroundColor() const = 0;
  virtual float TableCellSpacing() const = 0;
  virtual RichEditTableLayoutType TableLayout() const = 0;
  virtual RichEditTableLookTypes TableLook() const = 0;
  virtual void SetBottomPadding(float value) = 0;
  virtual void SetLeftPadding(float value) = 0;
  virtual void SetRightPadding(float value) = 0;
  virtual void SetTopPadding(float value) = 0;
  virtual void SetIndent(float value) = 0;
  virtual void SetPreferredWidth(float value) = 0;
  virtual void SetPreferredWidthType(RichEditWidthType value) = 0;
  // No value: the document's default table style; else a style of this document's table styles.
  virtual void SetStyle(const std::shared_ptr<IRichEditTableStyle>& value) = 0;
  virtual void SetTableAlignment(RichEditTableRowAlignment value) = 0;
  // The table's and every cell's, in one update.
  virtual void SetTableBackgroundColor(AlphaColor value) = 0;
  virtual void SetTableCellSpacing(float value) = 0;
  virtual void SetTableLayout(RichEditTableLayoutType value) = 0;
  virtual void SetTableLook(RichEditTableLookTypes value) = 0;
  // Changes between the outermost begin and end reach the model as one update.
  virtual void BeginUpdate() = 0;
  virtual void EndUpdate() = 0;
  virtual void CancelUpdate() = 0;
  virtual TableCellPtr Cell(int32_t row_index, int32_t cell_index) = 0;
  // Raises "Error: using deleted table" for a table that has gone.
  virtual void Validate() const = 0;
  // The rectangle the two cells span becomes one cell.
  virtual void MergeCells(const TableCellPtr& from, const TableCellPtr& to) = 0;
  // The type first, so that the width is read in it.
  virtual void SetPreferredWidth(float value, RichEditWidthType type) = 0;
  virtual void ForEachCell(const TableCellProcessor& processor) = 0;
  virtual void ForEachRow(const TableRowProcessor& processor) = 0;
  // The table's own formatting goes: all of it, or what the mask (table_mask) names.
  virtual void Reset() = 0;
  virtual void Reset(uint32_t mask) = 0;
};

class IRichEditReadOnlyTableCollection {
 public:
  virtual ~IRichEditReadOnlyTableCollection() = default;
  virtual int32_t Count() const = 0;
  // An index outside 0 .. Count - 1 raises "Argument out of range".
  virtual TablePtr GetItem(int32_t index) const = 0;
  // New objects over the tables whose paragraphs lie inside the range's.
  virtual std::shared_ptr<IRichEditReadOnlyTableCollection> Get(
      const DocumentRangePtr& range) const = 0;
  // The cell of the paragraph at the position; none outside the story's tables.
  virtual TableCellPtr GetTableCell(const DocumentPositionPtr& position) const = 0;
};

class IRichEditTableCollection : public virtual IRichEditReadOnlyTableCollection {
 public:
  virtual TablePtr First() const = 0;
  virtual TablePtr Last() const = 0;
  // A new table at the position, joined to a table of its level that ends just before it (that
  // table is answered then), as one undo step. The width, in the API's unit, is for a fixed
  // column width.
  virtual TablePtr Add(
      const DocumentPositionPtr& position, int32_t row_count, int32_t column_count,
      RichEditAutoFitBehaviorType auto_fit = RichEditAutoFitBehaviorType::AutoFitToContents,
      int32_t fixed_column_width = 0) = 0;
  // Nothing for an index outside the collection.
  virtual void Delete(int32_t table_index) = 0;
  virtual void Remove(const TablePtr& table) = 0;
  // -1 for a table that is not one of this collection's objects.
  virtual int32_t IndexOf(const TablePtr& table) const = 0;
};

class NativeTable final : public IRichEditTable, public std::enable_shared_from_this<NativeTable> {
 public:
  NativeTable(const std::shared_ptr<NativeSubDocument>& document, qw::Table& table)
      : document_(document), table_(&table) {}
  ~NativeTable() override;
  NativeTable(const NativeTable&) = delete;
  NativeTable& operator=(const NativeTable&) = delete;

  void Invalidate() { is_valid_ = false; }
  // The model table, still one of the story's; else "Error: using deleted table".
  qw::Table& ModelTable() const;
  // For comparison only; never followed.
  const qw::Table* ModelTablePointer() const { return table_; }
  NativeSubDocument& Document() const;
  // The row object at a held index, made where none is held.
  std::shared_ptr<NativeTableRow> RowAt(int32_t index);
  // A write as one undo step.
  template <typename F>
  void Change(F&& change);

  std::shared_ptr<IRichEditTableBorders> Borders() override;
  float BottomPadding() const override;
  float LeftPadding() const override;
  float RightPadding() const override;
  float TopPadding() const override;
  TableRowPtr FirstRow() override;
  TableRowPtr LastRow() override;
  float Indent() const override;
  TableCellPtr GetItem(int32_t row_index, int32_t cell_index) override;
  int32_t NestingLevel() const override;
  TableCellPtr ParentCell() const override;
  float PreferredWidth() const override;
  RichEditWidthType PreferredWidthType() const override;
  DocumentRangePtr Range() const override;
  std::shared_ptr<IRichEditTableRowCollection> Rows() override;
  std::shared_ptr<IRichEditTableStyle> Style() const override;
  RichEditTableRowAlignment TableAlignment() const override;
  AlphaColor TableBackgroundColor() const override;
  float TableCellSpacing() const override;
  RichEditTableLayoutType TableLayout() const override;
  RichEditTableLookTypes TableLook() const override;
  void SetBottomPadding(float value) override;
  void SetLeftPadding(float value) override;
  void SetRightPadding(float value) override;
  void SetTopPadding(float value) override;
  void SetIndent(float value) override;
  void SetPreferredWidth(float value) override;
  void SetPreferredWidthType(RichEditWidthType value) override;
  void SetStyle(const std::shared_ptr<IRichEditTableStyle>& value) override;
  void SetTableAlignment(RichEditTableRowAlignment value) override;
  void SetTableBackgroundColor(AlphaColor value) override;
  void SetTableCellSpacing(float value) override;
  void SetTableLayout(RichEditTableLayoutType value) override;
  void SetTableLook(RichEditTableLookTypes value) override;
  void BeginUpdate() override;
  void EndUpdate() override;
  void CancelUpdate() override;
  TableCellPtr Cell(int32_t row_index, int32_t cell_index) override;
  void Validate() const override;
  void MergeCells(const TableCellPtr& from, const TableCellPtr& to) override;
  void SetPreferredWidth(float value, RichEditWidthType type) override;
  void ForEachCell(const TableCellProcessor& processor) override;
  void ForEachRow(const TableRowProcessor& processor) override;
  void Reset() override;
  void Reset(uint32_t mask) override;

 private:
  float Padding(int32_t mask) const;
  void SetPadding(int32_t side, float value);
  void EndBatch();

  std::weak_ptr<NativeSubDocument> document_;
  // Compared with the story's tables, never followed before it is found among them.
  qw::Table* table_;
  bool is_valid_ = true;
  int32_t update_count_ = 0;
  std::map<int32_t, std::weak_ptr<NativeTableRow>> rows_;
  std::weak_ptr<IRichEditTableBorders> borders_;
};

class NativeTableRow final : public IRichEditTableRow,
                             public std::enable_shared_from_this<NativeTableRow> {
 public:
  NativeTableRow(std::shared_ptr<NativeTable> table, int32_t index)
      : table_(std::move(table)), index_(index) {}

  // The model row at the index; "Error: using deleted table row" once the table has fewer.
  TableRow& ModelRow() const;
  NativeTable& OwnerTable() const { return *table_; }
  // False once a check found the table with fewer rows.
  bool IsValid() const { return is_valid_; }
  std::shared_ptr<NativeTableCell> CellAt(int32_t index);

  std::shared_ptr<IRichEditTableCellCollection> Cells() override;
  TableCellPtr FirstCell() override;
  TableCellPtr LastCell() override;
  TableCellPtr GetItem(int32_t cell_index) override;
  int32_t GridAfter() const override;
  int32_t GridBefore() const override;
  float Height() const override;
  RichEditHeightType HeightType() const override;
  int32_t Index() const override { return index_; }
  bool IsFirst() const override { return index_ == 0; }
  bool IsLast() const override;
  int32_t NestingLevel() const override { return table_->NestingLevel(); }
  TableRowPtr Next() const override;
  TableRowPtr Previous() const override;
  DocumentRangePtr Range() const override;
  TablePtr Table() const override { return table_; }
  RichEditTableRowAlignment TableRowAlignment() const override;
  void SetHeight(float value) override;
  void SetHeightType(RichEditHeightType value) override;
  void SetTableRowAlignment(RichEditTableRowAlignment value) override;
  void Delete() override;

 private:
  std::shared_ptr<NativeTable> table_;
  int32_t index_;
  mutable bool is_valid_ = true;
  std::map<int32_t, std::weak_ptr<NativeTableCell>> cells_;
};

class NativeTableCell final : public IRichEditTableCell,
                              public std::enable_shared_from_this<NativeTableCell> {
 public:
  NativeTableCell(std::shared_ptr<NativeTableRow> row, int32_t index)
      : row_(std::move(row)), index_(index) {}

  // The model cell at the index; "Error: using deleted table cell" once the row has fewer.
  TableCell& ModelCell() const;
  bool IsValid() const { return is_valid_; }
  NativeSubDocument& Document() const;

  AlphaColor BackgroundColor() const override;
  std::shared_ptr<IRichEditTableCellBorders> Borders() override;
  float BottomPadding() const override;
  float LeftPadding() const override;
  float RightPadding() const override;
  float TopPadding() const override;
  int32_t ColumnSpan() const override;
  DocumentRangePtr ContentRange() const override;
  DocumentRangePtr Range() const override;
  float Height() const override { return row_->Height(); }
  RichEditHeightType HeightType() const override { return row_->HeightType(); }
  int32_t Index() const override { return index_; }
  int32_t NestingLevel() const override { return row_->NestingLevel(); }
  TableCellPtr Next() const override;
  TableCellPtr Previous() const override;
  float PreferredWidth() const override;
  RichEditWidthType PreferredWidthType() const override;
  TableRowPtr Row() const override;
  TablePtr Table() const override { return row_->Table(); }
  std::shared_ptr<IRichEditTableCellStyle> Style() const override;
  RichEditTableCellVerticalAlignment VerticalAlignment() const override;
  bool WordWrap() const override;
  void SetBackgroundColor(AlphaColor value) override;
  void SetBottomPadding(float value) override;
  void SetLeftPadding(float value) override;
  void SetRightPadding(float value) override;
  void SetTopPadding(float value) override;
  void SetHeight(float value) override { row_->SetHeight(value); }
  void SetHeightType(RichEditHeightType value) override { row_->SetHeightType(value); }
  void SetPreferredWidth(float value) override;
  void SetPreferredWidthType(RichEditWidthType value) override;
  void SetStyle(const std::shared_ptr<IRichEditTableCellStyle>& value) override;
  void SetVerticalAlignment(RichEditTableCellVerticalAlignment value) override;
  void SetWordWrap(bool value) override;
  void Split(int32_t row_count, int32_t column_count) override;
  void Delete() override;

 private:
  float Padding(int32_t side) const;
  void SetPadding(int32_t side, float value);
  DocumentRangePtr Span(bool with_mark) const;

  std::shared_ptr<NativeTableRow> row_;
  int32_t index_;
  mutable bool is_valid_ = true;
  std::weak_ptr<IRichEditTableCellBorders> borders_;
};

// The story's own collection, owned by its sub-document and kept in step with the model.
class NativeTableCollection final : public IRichEditTableCollection {
 public:
  explicit NativeTableCollection(NativeSubDocument& document);
  ~NativeTableCollection() override;
  NativeTableCollection(const NativeTableCollection&) = delete;
  NativeTableCollection& operator=(const NativeTableCollection&) = delete;

  // Every object becomes invalid, the model is no longer followed and later calls raise.
  void Detach();
  // The object over a model table of the story.
  std::shared_ptr<NativeTable> Wrapper(const qw::Table& table) const;

  int32_t Count() const override;
  TablePtr GetItem(int32_t index) const override;
  std::shared_ptr<IRichEditReadOnlyTableCollection> Get(
      const DocumentRangePtr& range) const override;
  TableCellPtr GetTableCell(const DocumentPositionPtr& position) const override;
  TablePtr First() const override;
  TablePtr Last() const override;
  TablePtr Add(const DocumentPositionPtr& position, int32_t row_count, int32_t column_count,
               RichEditAutoFitBehaviorType auto_fit, int32_t fixed_column_width) override;
  void Delete(int32_t table_index) override;
  void Remove(const TablePtr& table) override;
  int32_t IndexOf(const TablePtr& table) const override;

 private:
  NativeSubDocument& Doc() const;
  // The objects in the model's order: the model's notifications keep them, and a story that
  // changed without them is matched afresh.
  const std::vector<std::shared_ptr<NativeTable>>& Items() const;

  NativeSubDocument* document_;  // not owned; owns this collection; null once detached
  mutable std::vector<std::shared_ptr<NativeTable>> items_;
  EventToken changed_ = kNoEventToken;
};

}  // namespace qw
