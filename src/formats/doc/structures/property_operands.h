// Structured operands of property modifiers: tab changes, width units, cell ranges with widths
// or hidden marks, table definitions with their cell descriptors and the table look. Each reads
// itself from the operand bytes (never past them: a short operand reads zeros) and writes the
// same layout back.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "formats/doc/structures/conversions.h"
#include "model/formatting/section_infos.h"
#include "model/formatting/tab_formatting_info.h"
#include "model/formatting/table_infos.h"
#include "model/formatting/unit_infos.h"

namespace qw {
class BorderBase;
struct BorderInfo;
class ByteWriter;
class CellMargins;
class DocumentModel;
class IDocumentModelUnitConverter;
class TableBorders;
class TableCellBorders;
class TableProperties;
class TableStyle;
}  // namespace qw

namespace qw::doc {

// The most stops a tab operand holds when written: its size byte (2d + 3a + 2) must hold it.
inline constexpr int32_t kMaxWrittenTabCount = 64;

// One TBD byte: alignment in bits 0-2 (bar and unknown codes are Left), leader in bits 3-5.
class TabDescriptor {
 public:
  static TabDescriptor Create(uint8_t tbd);
  static TabDescriptor Create(TabAlignmentType alignment, TabLeaderType leader);
  static uint8_t CalcTabAlignmentCode(TabAlignmentType alignment);
  static uint8_t CalcTabLeaderCode(TabLeaderType leader);
  uint8_t ToByte() const;
  void Write(ByteWriter& writer) const;

  TabAlignmentType tab_alignment = TabAlignmentType::Left;
  TabLeaderType tab_leader = TabLeaderType::None;
};

// The operand of a tab change: deleted positions, then added positions with their descriptors.
class TabsOperandBase {
 public:
  virtual ~TabsOperandBase() = default;
  // The stops in the model's tab list: deleted ones first, then the added ones.
  void AddTabs(TabFormattingInfo& info, const IDocumentModelUnitConverter& converter) const;
  // The operand of a model tab list (deleted stops dropped first when there are more than the
  // operand holds).
  void ConvertFromFormattingTabInfo(const TabFormattingInfo& info,
                                    const IDocumentModelUnitConverter& converter);
  // The size byte and the operand.
  void Write(ByteWriter& writer) const;

  std::vector<int32_t> deleted_tabs_positions;
  std::vector<int32_t> added_tabs_positions;
  std::vector<TabDescriptor> added_tabs;

 protected:
  void ReadFrom(std::span<const uint8_t> bytes);
  // Returns the bytes the deleted entries take after their count.
  virtual size_t ReadDeletedTabs(std::span<const uint8_t> bytes, size_t index);
  virtual void ReadAddedTabs(std::span<const uint8_t> bytes, size_t index);
};

class TabsOperand final : public TabsOperandBase {
 public:
  static std::unique_ptr<TabsOperand> FromByteArray(std::span<const uint8_t> bytes);
};

// The deleted positions are followed by one close tolerance each, which is skipped.
class TabsOperandClose final : public TabsOperandBase {
 public:
  static std::unique_ptr<TabsOperandClose> FromByteArray(std::span<const uint8_t> bytes);

 protected:
  size_t ReadDeletedTabs(std::span<const uint8_t> bytes, size_t index) override;
};

// A width with its unit (3 bytes).
class WidthUnitOperand {
 public:
  static WidthUnitOperand FromByteArray(std::span<const uint8_t> bytes, size_t start = 0);
  // As FromByteArray with a negative value read as 0.
  static WidthUnitOperand NonNegativeFromByteArray(std::span<const uint8_t> bytes,
                                                   size_t start = 0);
  void ConvertFromWidthUnitInfo(WidthUnitType type, int32_t value,
                                const IDocumentModelUnitConverter& converter);
  std::vector<uint8_t> GetBytes() const;

  WidthUnitType type = WidthUnitType::Nil;
  int16_t value = 0;
};

// A range of cells: the file stores the index after the last cell, the operand the last cell.
struct CellRange {
  static CellRange FromByteArray(std::span<const uint8_t> bytes);
  uint8_t start_index = 0;
  int32_t end_index = -1;
};

class TableCellWidthOperand {
 public:
  static TableCellWidthOperand FromByteArray(std::span<const uint8_t> bytes);
  std::vector<uint8_t> GetBytes() const;

  CellRange range;
  WidthUnitOperand width_unit;
};

class CellHideMarkOperand {
 public:
  static CellHideMarkOperand FromByteArray(std::span<const uint8_t> bytes);
  std::vector<uint8_t> GetBytes() const;

  CellRange range;
  bool hide_cell_mark = false;
};

// A cell range given one width in twips (the column-width modifier).
class ColumnWidthOperand {
 public:
  static ColumnWidthOperand FromByteArray(std::span<const uint8_t> bytes);
  std::vector<uint8_t> GetBytes() const;

  CellRange range;
  int16_t width_in_twips = 0;
};

// Cells to insert before a cell, each of one width in twips.
class InsertOperand {
 public:
  static InsertOperand FromByteArray(std::span<const uint8_t> bytes);
  std::vector<uint8_t> GetBytes() const;

  uint8_t start_index = 0;
  uint8_t count = 0;
  int16_t width_in_twips = 0;
};

// The sides of a cell a spacing or border operand names.
enum class DocTableCellBorder : uint8_t { Top = 1, Left = 2, Bottom = 4, Right = 8 };

// A margin (or spacing) of some sides of a range of cells.
class CellSpacingOperand {
 public:
  static CellSpacingOperand FromByteArray(std::span<const uint8_t> bytes);
  // Model units for a twips width (kept converted), then each named side, bottom first.
  void ApplyProperties(CellMargins& margins, const IDocumentModelUnitConverter& converter);
  void Write(ByteWriter& writer) const;
  bool HasSide(DocTableCellBorder side) const {
    return (cell_borders & static_cast<uint8_t>(side)) != 0;
  }

  CellRange range;
  uint8_t cell_borders = 0;
  WidthUnitOperand width_unit;
};

class CellRangeVerticalAlignmentOperand {
 public:
  static CellRangeVerticalAlignmentOperand FromByteArray(std::span<const uint8_t> bytes);
  std::vector<uint8_t> GetBytes() const;

  CellRange range;
  VerticalAlignment vertical_alignment = VerticalAlignment::Top;
};

// One border for some sides of a range of cells: a BRC, or in the older form a BRC80.
class TableBordersOverrideOperand {
 public:
  static TableBordersOverrideOperand FromByteArray(std::span<const uint8_t> bytes);
  static TableBordersOverrideOperand FromByteArray80(std::span<const uint8_t> bytes);
  void ApplyProperties(TableCellBorders& borders,
                       const IDocumentModelUnitConverter& converter) const;
  void Write(ByteWriter& writer) const;

  CellRange range;
  uint8_t cell_borders = 0;
  BorderDescriptor border;
  std::optional<BorderDescriptor97> border80;
};

// The six borders of a table: top, left, bottom, right, inside horizontal, inside vertical.
class TableBordersOperand {
 public:
  static constexpr size_t kSize = 48;
  static TableBordersOperand FromByteArray(std::span<const uint8_t> bytes);
  void ApplyProperties(TableBorders& borders, const IDocumentModelUnitConverter& converter) const;
  void Write(ByteWriter& writer) const;

  std::array<BorderDescriptor, 6> borders;
};

// The same six borders with the 4-byte descriptors of older files.
class TableBordersOperand80 {
 public:
  static constexpr size_t kSize = 24;
  static TableBordersOperand80 FromByteArray(std::span<const uint8_t> bytes);
  void Write(ByteWriter& writer) const;
  void ApplyProperties(TableBorders& borders, const IDocumentModelUnitConverter& converter) const;

  std::array<BorderDescriptor97, 6> borders;
};

// A merge (or split) of cells first..last of a row.
struct HorizontalMergeInfo {
  uint8_t first_cell_index = 0;
  uint8_t last_cell_index = 0;
  bool split = false;
};

struct VerticalMergeInfo {
  uint8_t cell_index = 0;
  MergingState merging_state = MergingState::None;
};

// The model border of a border record: style, width, colour, offset, frame and shadow in one
// update.
void SetBorder(BorderBase& border, const BorderInfo& info);

// TC80: one cell of a table definition.
class TableCellDescriptor {
 public:
  static constexpr size_t kSize = 20;
  static TableCellDescriptor FromByteArray(std::span<const uint8_t> bytes, size_t start);
  void Write(ByteWriter& writer) const;

  MergingState horizontal_merging = MergingState::None;
  TextDirection text_direction = TextDirection::LeftToRightTopToBottom;
  MergingState vertical_merging = MergingState::None;
  VerticalAlignment vertical_alignment = VerticalAlignment::Top;
  WidthUnitType type = WidthUnitType::Nil;
  bool fit_text = false;
  bool no_wrap = false;
  bool hide_cell_mark = false;
  int16_t preferred_width = 0;
  BorderDescriptor97 top_border;
  BorderDescriptor97 left_border;
  BorderDescriptor97 bottom_border;
  BorderDescriptor97 right_border;
};

// The operand of a table definition: the cell count, the cell boundaries and as many cell
// descriptors as the operand holds whole.
class TableDefinitionOperand {
 public:
  static TableDefinitionOperand FromByteArray(std::span<const uint8_t> bytes);
  // The size word (the operand's length plus one), the cell count, the boundaries and the cells.
  void Write(ByteWriter& writer) const;

  uint8_t columns_count = 0;
  std::vector<int16_t> positions;
  std::vector<TableCellDescriptor> cells;
};

// The table look: a predefined style by index and which of its parts apply.
class TLP {
 public:
  static TLP FromByteArray(std::span<const uint8_t> bytes);
  void Write(ByteWriter& writer) const;
  // The model's table style of the look's name; none for an index outside the 40 looks.
  TableStyle* GetTableStyle(DocumentModel& model) const;
  // Copies the style's borders when bit 0 of the flags asks for them.
  void ApplyProperties(TableProperties& properties, DocumentModel& model) const;

  int16_t itl = -1;
  uint16_t grfatl = 0;
};

}  // namespace qw::doc
