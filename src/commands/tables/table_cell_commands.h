// Commands that walk the selected cells of one table and change each: the ten border toggles
// (which also change the facing borders of the neighbouring cells and, for a whole table, the
// table's outer borders) and the nine content alignments of the 3 x 3 grid. After every change
// the table's own inside borders follow the cells'.
#pragma once

#include <cstdint>
#include <optional>
#include <unordered_set>
#include <utility>
#include <vector>

#include "commands/core/command_texts.h"
#include "commands/tables/table_insert_commands.h"
#include "model/formatting/border_info.h"
#include "model/formatting/paragraph_formatting_info.h"
#include "model/formatting/section_infos.h"

namespace qw {

class BorderBase;
class BordersBase;
class SelectedCellsCollection;
class SelectedCellsIntervalInRow;
class SelectedTableStructureBase;
class TableCell;

// Where a collected cell lies in the selected rectangle.
struct CellEdgeFlags {
  bool top = false;
  bool bottom = false;
  bool left = false;
  bool right = false;
};

class ChangeTableCellsCommandBase : public TableStructureSelectionCommandBase {
 public:
  using TableStructureSelectionCommandBase::TableStructureSelectionCommandBase;
  // Holds the state for the run, whose Checked value the toggles read.
  void ForceExecute(ICommandUIState& state) override;

 protected:
  void UpdateUIStateCore(ICommandUIState& state) override;
  void PerformModifyModel() override;
  bool ChangeSelectionInUpdate() override { return true; }

  virtual void CollectCells(std::vector<TableCell*>& cells);
  virtual void CollectRowCells(const SelectedCellsIntervalInRow& interval, CellEdgeFlags flags,
                               std::vector<TableCell*>& cells);
  virtual void AddCell(TableCell& cell, CellEdgeFlags flags, std::vector<TableCell*>& cells);
  virtual void CollectCellsFromStructure(const SelectedCellsCollection& structure,
                                         std::vector<TableCell*>& cells);
  virtual void ModifyModelCore(ICommandUIState& state);
  virtual void ModifyCells(const std::vector<TableCell*>& cells, ICommandUIState& state);
  virtual void ModifyCell(TableCell& cell) = 0;
  virtual void UpdateUIStateForStructure(ICommandUIState& state,
                                         const SelectedTableStructureBase* structure);
  // The table's inside borders: the style's where some cell has one, else none.
  void UpdateTableInsideBorders();
  bool IsSelectedCellsSquare() const { return is_selected_cells_square_; }

 private:
  ICommandUIState* execute_state_ = nullptr;  // not owned; set for one run
  std::vector<TableCell*> cells_;
  // The cells already collected into the list being filled, so that a whole large table is
  // collected in linear time.
  std::unordered_set<const TableCell*> collected_;
  bool is_selected_cells_square_ = false;
};

// Which sides of a cell, or of the table, a toggle changes.
struct BorderSides {
  bool left = false;
  bool right = false;
  bool top = false;
  bool bottom = false;
};

class ToggleTableCellsBordersCommandBase
    : public CommandWithTexts<
          ChangeTableCellsCommandBase,
          CommandStringId::RichEditCommandToggleTableCellsAllBordersDescription,
          CommandStringId::RichEditCommandToggleTableCellsAllBordersMenuCaption> {
 public:
  using CommandWithTexts::CommandWithTexts;
  // The border applied; unset, the table border chosen in the ribbon.
  BorderInfo NewBorder() const;
  void SetNewBorder(const BorderInfo& value) { new_border_ = value; }

 protected:
  void UpdateUIStateCore(ICommandUIState& state) override;
  void CollectCells(std::vector<TableCell*>& cells) override;
  void CollectRowCells(const SelectedCellsIntervalInRow& interval, CellEdgeFlags flags,
                       std::vector<TableCell*>& cells) override;
  void AddCell(TableCell& cell, CellEdgeFlags flags, std::vector<TableCell*>& cells) override;
  void CollectCellsFromStructure(const SelectedCellsCollection& structure,
                                 std::vector<TableCell*>& cells) override;
  void ModifyCells(const std::vector<TableCell*>& cells, ICommandUIState& state) override;
  void ModifyCell(TableCell& /*cell*/) override {}

  virtual bool AreBordersChecked() const;
  // The sides of a collected cell, by where it lies.
  virtual BorderSides CellSides(CellEdgeFlags flags) const = 0;
  // The table's own sides when the whole table is selected.
  virtual BorderSides TableSides() const = 0;
  // The neighbours' facing borders: above the top row, below the bottom row, left and right of
  // each row.
  virtual BorderSides NeighbourSides() const = 0;

  void AddVerticalNeighbours(const SelectedCellsIntervalInRow& first,
                             const SelectedCellsIntervalInRow& last);
  void AddBorderAboveSelection(const SelectedCellsIntervalInRow& interval);
  void AddBorderBelowSelection(const SelectedCellsIntervalInRow& interval);
  void AddBorderLeftOfRow(const SelectedCellsIntervalInRow& interval);
  void AddBorderRightOfRow(const SelectedCellsIntervalInRow& interval);
  void AddBorder(BorderBase& border);
  void ApplyNewBorder(BorderBase& border) const;
  static void ResetBorder(BorderBase& border);

 private:
  std::optional<BorderInfo> new_border_;
  std::vector<BorderBase*> borders_;  // the borders a run changes
  std::unordered_set<const BorderBase*> listed_borders_;
  std::vector<BorderInfo> actual_borders_;  // the borders in effect, for the checked state
};

#define QW_TABLE_CELLS_BORDER_TOGGLE(Name, Caption, Image)                                   \
  class Name final : public ToggleTableCellsBordersCommandBase {                             \
   public:                                                                                   \
    using ToggleTableCellsBordersCommandBase::ToggleTableCellsBordersCommandBase;            \
    RichEditCommandId Id() const override;                                                   \
    std::u16string GetMenuCaption() const override { return Str(CommandStringId::Caption); } \
    std::u16string GetImageName() const override { return Image; }                           \
                                                                                             \
   protected:                                                                                \
    BorderSides CellSides(CellEdgeFlags flags) const override;                               \
    BorderSides TableSides() const override;                                                 \
    BorderSides NeighbourSides() const override;                                             \
    bool AreBordersChecked() const override;                                                 \
  };

QW_TABLE_CELLS_BORDER_TOGGLE(ToggleTableCellsAllBordersCommand,
                             RichEditCommandToggleTableCellsAllBordersMenuCaption,
                             u"RichEdit\\BordersAll.png")
QW_TABLE_CELLS_BORDER_TOGGLE(ResetTableCellsBordersCommand,
                             RichEditCommandResetTableCellsBordersMenuCaption,
                             u"RichEdit\\BorderNone.png")
QW_TABLE_CELLS_BORDER_TOGGLE(ToggleTableCellsOutsideBorderCommand,
                             RichEditCommandToggleTableCellsOutsideBorderMenuCaption,
                             u"RichEdit\\BordersOutside.png")
QW_TABLE_CELLS_BORDER_TOGGLE(ToggleTableCellsInsideBorderCommand,
                             RichEditCommandToggleTableCellsInsideBorderMenuCaption,
                             u"RichEdit\\BordersInside.png")
QW_TABLE_CELLS_BORDER_TOGGLE(ToggleTableCellsLeftBorderCommand,
                             RichEditCommandToggleTableCellsLeftBorderMenuCaption,
                             u"RichEdit\\BorderLeft.png")
QW_TABLE_CELLS_BORDER_TOGGLE(ToggleTableCellsRightBorderCommand,
                             RichEditCommandToggleTableCellsRightBorderMenuCaption,
                             u"RichEdit\\BorderRight.png")
QW_TABLE_CELLS_BORDER_TOGGLE(ToggleTableCellsTopBorderCommand,
                             RichEditCommandToggleTableCellsTopBorderMenuCaption,
                             u"RichEdit\\BorderTop.png")
QW_TABLE_CELLS_BORDER_TOGGLE(ToggleTableCellsBottomBorderCommand,
                             RichEditCommandToggleTableCellsBottomBorderMenuCaption,
                             u"RichEdit\\BorderBottom.png")
QW_TABLE_CELLS_BORDER_TOGGLE(ToggleTableCellsInsideHorizontalBorderCommand,
                             RichEditCommandToggleTableCellsInsideHorizontalBorderMenuCaption,
                             u"RichEdit\\BorderInsideHorizontal.png")
QW_TABLE_CELLS_BORDER_TOGGLE(ToggleTableCellsInsideVerticalBorderCommand,
                             RichEditCommandToggleTableCellsInsideVerticalBorderMenuCaption,
                             u"RichEdit\\BorderInsideVertical.png")
#undef QW_TABLE_CELLS_BORDER_TOGGLE

// The text of the selected cells at one of nine places: the cells' vertical alignment and every
// paragraph's horizontal alignment, in one undo step. Checked when all selected cells and their
// paragraphs already stand there.
class ToggleTableCellsContentAlignmentCommandBase : public ChangeTableCellsCommandBase {
 public:
  using ChangeTableCellsCommandBase::ChangeTableCellsCommandBase;

 protected:
  virtual ParagraphAlignment GetParagraphAlignment() const = 0;
  virtual VerticalAlignment GetCellVerticalAlignment() const = 0;
  void CollectCellsFromStructure(const SelectedCellsCollection& structure,
                                 std::vector<TableCell*>& cells) override;
  void AddCell(TableCell& cell, CellEdgeFlags flags, std::vector<TableCell*>& cells) override;
  void ModifyModelCore(ICommandUIState& state) override;
  void ModifyCell(TableCell& cell) override;
  void UpdateUIStateForStructure(ICommandUIState& state,
                                 const SelectedTableStructureBase* structure) override;

 private:
  // Per collected cell, its paragraphs from the first's start to past the last's mark.
  std::vector<std::pair<int32_t, int32_t>> cells_content_intervals_;
};

#define QW_TABLE_CELLS_ALIGNMENT(Name, Place, Image, Paragraph, Cell)                            \
  class Name final : public CommandWithTexts<                                                    \
                         ToggleTableCellsContentAlignmentCommandBase,                            \
                         CommandStringId::RichEditCommandToggleTableCells##Place##Description,   \
                         CommandStringId::RichEditCommandToggleTableCells##Place##MenuCaption> { \
   public:                                                                                       \
    using CommandWithTexts::CommandWithTexts;                                                    \
    RichEditCommandId Id() const override { return RichEditCommandId::ToggleTableCells##Place; } \
    std::u16string GetImageName() const override { return Image; }                               \
                                                                                                 \
   protected:                                                                                    \
    ParagraphAlignment GetParagraphAlignment() const override {                                  \
      return ParagraphAlignment::Paragraph;                                                      \
    }                                                                                            \
    VerticalAlignment GetCellVerticalAlignment() const override {                                \
      return VerticalAlignment::Cell;                                                            \
    }                                                                                            \
  };

QW_TABLE_CELLS_ALIGNMENT(ToggleTableCellsTopLeftAlignmentCommand, TopLeftAlignment,
                         u"RichEdit\\AlignTopLeft.png", Left, Top)
QW_TABLE_CELLS_ALIGNMENT(ToggleTableCellsTopCenterAlignmentCommand, TopCenterAlignment,
                         u"RichEdit\\AlignTopCenter.png", Center, Top)
QW_TABLE_CELLS_ALIGNMENT(ToggleTableCellsTopRightAlignmentCommand, TopRightAlignment,
                         u"RichEdit\\AlignTopRight.png", Right, Top)
QW_TABLE_CELLS_ALIGNMENT(ToggleTableCellsMiddleLeftAlignmentCommand, MiddleLeftAlignment,
                         u"RichEdit\\AlignMiddleLeft.png", Left, Center)
QW_TABLE_CELLS_ALIGNMENT(ToggleTableCellsMiddleCenterAlignmentCommand, MiddleCenterAlignment,
                         u"RichEdit\\AlignMiddleCenter.png", Center, Center)
QW_TABLE_CELLS_ALIGNMENT(ToggleTableCellsMiddleRightAlignmentCommand, MiddleRightAlignment,
                         u"RichEdit\\AlignMiddleRight.png", Right, Center)
QW_TABLE_CELLS_ALIGNMENT(ToggleTableCellsBottomLeftAlignmentCommand, BottomLeftAlignment,
                         u"RichEdit\\AlignBottomLeft.png", Left, Bottom)
QW_TABLE_CELLS_ALIGNMENT(ToggleTableCellsBottomCenterAlignmentCommand, BottomCenterAlignment,
                         u"RichEdit\\AlignBottomCenter.png", Center, Bottom)
QW_TABLE_CELLS_ALIGNMENT(ToggleTableCellsBottomRightAlignmentCommand, BottomRightAlignment,
                         u"RichEdit\\AlignBottomRight.png", Right, Bottom)
#undef QW_TABLE_CELLS_ALIGNMENT

// Heads the cell-alignment drop-down: shown exactly when enabled, does nothing.
class ChangeTableCellsContentAlignmentPlaceholderCommand final
    : public CommandWithTexts<
          ChangeTableCellsCommandBase,
          CommandStringId::RichEditCommandChangeTableCellsContentAlignmentDescription,
          CommandStringId::RichEditCommandChangeTableCellsContentAlignmentMenuCaption> {
 public:
  using CommandWithTexts::CommandWithTexts;
  RichEditCommandId Id() const override {
    return RichEditCommandId::ChangeTableCellsContentAlignmentPlaceholder;
  }
  void ForceExecute(ICommandUIState& /*state*/) override {}

 protected:
  void UpdateUIStateCore(ICommandUIState& state) override;
  void ModifyCell(TableCell& /*cell*/) override {}
};

}  // namespace qw
