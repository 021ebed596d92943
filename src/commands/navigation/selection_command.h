// The protocol every caret move and selection change runs through, and the selection decisions
// that depend on where the selection or the pointer is.
//
// RichEditSelectionCommand::ExecuteCore, in order: the control's update opens; the caret's layout
// is brought to the level the command needs; the caret may be scrolled into view; then, inside
// one model update, the model is changed (editing commands) and the selection moved, so both
// reach the layout together; the caret is scrolled into view again; unless the command keeps the
// caret's remembered X (line and screen moves), X becomes where the caret now stands; the table
// anchor follows the caret's cell; a changed selection updates the caret and is redrawn. A
// subclass answers a few questions (does it extend, which end is current, where to go, how much
// layout it needs) and, for editing, overrides PerformModifyModel.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "commands/core/command_texts.h"
#include "commands/core/simple_command.h"
#include "layout/position/document_layout_position.h"
#include "model/core/document_model_change_actions.h"
#include "model/core/document_model_position.h"
#include "model/core/geometry.h"

namespace qw {

class BoxHitTestResult;
class CaretPosition;
class CustomTableCell;
class FloatingObjectBox;
class MarginUnitBase;
class PieceTable;
class Selection;
class SelectionItem;
class TableElementAccessorBase;
class TableRow;
class TableRowViewInfoBase;
class TableViewInfo;
class VirtualTableColumn;

// A simple command that works with the caret of the active view.
class RichEditCaretBasedCommand : public RichEditMenuItemSimpleCommand {
 public:
  using RichEditMenuItemSimpleCommand::RichEditMenuItemSimpleCommand;

  // The active view's caret, asked anew each time; null without an active view.
  CaretPosition* GetCaretPosition() const;
  // Lays the caret's place out down to `level`; false when it could not get there (or there is
  // no view). None asks for nothing and succeeds.
  virtual bool UpdateCaretPosition(DocumentLayoutDetailsLevel level);
  // Puts the caret and the selection layout on page `page_index` (a header, footer or text box
  // repeated on many pages is edited on one of them); nothing for a negative index.
  void ApplyPreferredPageIndex(int32_t page_index);
};

// Selection decisions that depend on the selection or on a hit test, for one story.
class EnhancedSelectionManager {
 public:
  explicit EnhancedSelectionManager(PieceTable& piece_table);
  virtual ~EnhancedSelectionManager() = default;
  EnhancedSelectionManager(const EnhancedSelectionManager&) = delete;
  EnhancedSelectionManager& operator=(const EnhancedSelectionManager&) = delete;

  PieceTable& GetPieceTable() const { return piece_table_; }
  // 4 pixels in layout units: the narrowest band a border is hit in.
  int32_t MinBorderWidthToHitTest() const { return min_border_width_to_hit_test_; }

  // A backward drag out of a paragraph whose mark anchored the selection leaves the mark out.
  virtual int32_t ExtendSelectionStartToParagraphMark(const Selection& selection,
                                                      int32_t log_position) const;
  // An extension that reaches the last character before a paragraph mark takes the mark along.
  virtual int32_t ExtendSelectionEndToParagraphMark(const Selection& selection,
                                                    int32_t log_position) const;
  // The whole table row at the selection's start or end, or the selection's own end outside
  // tables.
  virtual int32_t GetTableRowSelectionStart(const Selection& selection) const;
  virtual int32_t GetTableRowSelectionEnd(const Selection& selection) const;

  // What a click at the hit test's point selects.
  virtual bool ShouldSelectFloatingObject(const BoxHitTestResult& result) const;
  // True unless the point lies in the text area of a text box (which then edits its text).
  bool ShouldSelectFloatingObject(FloatingObjectBox& box, Point logical_point) const;
  virtual bool ShouldSelectToTheEndOfRow(const BoxHitTestResult& result) const;
  virtual bool ShouldSelectEntireRow(const BoxHitTestResult& result) const;
  virtual bool ShouldSelectEntireTableRow(const BoxHitTestResult& result) const;
  virtual bool ShouldSelectEntireTableCell(const BoxHitTestResult& result) const;
  // A cell margin in layout units: one in model units is converted, other kinds are taken as
  // they are.
  virtual int32_t MarginToLayoutUnits(const MarginUnitBase& margin) const;
  virtual bool ShouldSelectEntireTableColumn(const BoxHitTestResult& result) const;
  // The row whose bottom border lies under the point: the row above the hit row's top border, or
  // the hit row at the bottom of a table that does not go on; null elsewhere.
  virtual TableRowViewInfoBase* CalculateTableRowToResize(const BoxHitTestResult& result) const;

  // The virtual column of the vertical border under the hit test's point, or null off any
  // border. Given a selection of whole cells in one table, only elements whose right border the
  // selection holds join it.
  std::unique_ptr<VirtualTableColumn> CalculateTableCellsToResizeHorizontally(
      const BoxHitTestResult& result, const Selection* selection = nullptr) const;
  // The band a vertical border is hit in: down to the last row a merged cell spans, and at least
  // the minimum width, keeping its right edge.
  virtual Rect CalculateBorderHitTestBounds(const Rect& band, TableRowViewInfoBase& first_row,
                                            TableRowViewInfoBase& last_row) const;
  virtual bool IsVirtualColumnElementSelected(const Selection& selection,
                                              const TableElementAccessorBase& accessor) const;
  // Rows up (or down) from `row` whose element ends exactly at the border and that are aligned
  // as `row` is; the walk stops at the first row without one, unless the column is restricted to
  // selected cells or started in the table's first row.
  virtual void CollectVirtualColumnElements(const TableViewInfo& table_view_info, TableRow& row,
                                            int32_t model_border_index, VirtualTableColumn& column,
                                            bool selected_only, bool from_first_row,
                                            const Selection* selection, bool downwards) const;
  // The element of the row whose right border lies at the model grid index, or null.
  virtual std::unique_ptr<TableElementAccessorBase> CreateElementAccessorAtColumn(
      TableRow& row, int32_t model_index) const;
  // The column's range shrinks to each element's, less the minimum distance on each side.
  virtual void NarrowVirtualColumnBorders(VirtualTableColumn& column,
                                          const TableViewInfo& table_view_info,
                                          const TableElementAccessorBase& accessor) const;

 protected:
  // The paragraph of the selection's normalized end, capped at the story's last one.
  int32_t EndParagraphIndex(const Selection& selection) const;
  bool IsOwnStory(const BoxHitTestResult& result) const;
  std::unique_ptr<VirtualTableColumn> CalculateTableCellsToResizeHorizontallyCore(
      TableViewInfo& table_view_info, TableRow& row,
      std::unique_ptr<TableElementAccessorBase> accessor, int32_t layout_border_index,
      int32_t model_border_index, const Selection* selection) const;

 private:
  PieceTable& piece_table_;
  int32_t drag_height_;
  int32_t min_distance_;
  int32_t min_border_width_to_hit_test_;
};

class RichEditSelectionCommand : public RichEditCaretBasedCommand {
 public:
  using RichEditCaretBasedCommand::RichEditCaretBasedCommand;

  bool ShouldEnsureCaretVisibleVerticallyBeforeUpdate() const { return ensure_visible_before_; }
  void SetShouldEnsureCaretVisibleVerticallyBeforeUpdate(bool value) {
    ensure_visible_before_ = value;
  }
  bool ShouldEnsureCaretVisibleVerticallyAfterUpdate() const { return ensure_visible_after_; }
  void SetShouldEnsureCaretVisibleVerticallyAfterUpdate(bool value) {
    ensure_visible_after_ = value;
  }

 protected:
  void ExecuteCore() override;
  // Enabled when the command can move from the current position.
  void UpdateUIStateCore(ICommandUIState& state) override;

  virtual bool ShouldKeepCaretX() const = 0;
  virtual bool UseSelectionStartAsCurrent() const = 0;
  virtual bool ExtendsSelection() const = 0;
  virtual DocumentLayoutDetailsLevel RequiredDetailsLevel() const = 0;
  virtual bool ShouldUpdateCaretTableAnchor() const { return true; }
  virtual bool CanChangePosition(const DocumentModelPosition& current) const = 0;
  virtual int32_t CalculateNewPosition(const DocumentModelPosition& current) = 0;
  // The interval's end when extending; else its smaller or larger end.
  virtual DocumentModelPosition CalculateCurrentPosition(const Selection& selection) const;
  virtual int32_t CalculateExtendedSelectionStart(const Selection& selection,
                                                  int32_t log_position) const;
  virtual int32_t CalculateExtendedSelectionEnd(const Selection& selection,
                                                int32_t log_position) const;
  virtual void UpdateTableSelection(Selection& selection, int32_t log_position);
  // A growing selection takes whole fields, a shrinking one lets go of them.
  virtual void ValidateSelectionFields(Selection& selection, bool grew);
  // True when the caret is to be drawn after the previous box.
  virtual bool ChangeSelectionEnd(Selection& selection, int32_t log_position);
  virtual void UpdateSelectionStart(Selection& selection, int32_t log_position);
  virtual void BeforeUpdate() {}
  virtual void AfterUpdate() {}
  // True when the selection had or has a length, so that it must be redrawn.
  virtual bool ChangeSelectionInUpdate();
  // Scrolls the caret into view; nothing while the model is being updated.
  virtual void MakeCaretVisible();
  virtual int32_t GetSelectionEndParagraphIndex() const;
  virtual bool IsSelectionEndInTableCell() const;
  virtual bool IsSelectionEndAfterTable() const;
  virtual const CustomTableCell* GetSelectionEndTableCell() const;
  virtual std::unique_ptr<Command> CreateEnsureCaretVisibleVerticallyCommand();
  virtual std::unique_ptr<Command> CreateEnsureCaretVisibleHorizontallyCommand();
  virtual bool UpdateCaretPositionToRequiredLevel();
  // The nearest visible position; the position itself when none lies inside the story.
  virtual int32_t ToVisibleLogPosition(const DocumentModelPosition& position) const;
  virtual void PerformModifyModel() {}
  virtual void ChangeSelection(Selection& selection);

  // The caret's remembered X becomes where it stands now; the table anchor follows its cell.
  virtual void UpdateCaretX();
  virtual void UpdateCaretTableAnchor();

  Selection& GetSelection() const;

 private:
  bool ensure_visible_before_ = true;
  bool ensure_visible_after_ = true;
};

// A command that sets the selection where the caret stands: it keeps no caret X, needs no caret
// layout, and takes the current position as it is.
class InPlaceSelectionCommand : public RichEditSelectionCommand {
 public:
  using RichEditSelectionCommand::RichEditSelectionCommand;

 protected:
  bool ShouldKeepCaretX() const override { return false; }
  bool UseSelectionStartAsCurrent() const override { return false; }
  bool ExtendsSelection() const override { return false; }
  DocumentLayoutDetailsLevel RequiredDetailsLevel() const override {
    return DocumentLayoutDetailsLevel::None;
  }
  int32_t CalculateNewPosition(const DocumentModelPosition& current) override {
    return current.LogPosition();
  }
};

// A command that acts on every item of the selection, between each item's start and end.
class SelectionBasedCommandBase : public RichEditCommand {
 public:
  using RichEditCommand::RichEditCommand;

 protected:
  virtual DocumentModelPosition CalculateStartPosition(const SelectionItem& item,
                                                       bool allow_expanding) const;
  virtual DocumentModelPosition CalculateEndPosition(const SelectionItem& item,
                                                     bool allow_expanding) const;
};

// Changes a property over every selection item in one model update; the active story applies the
// collected change actions once at the end. Under protection every item must be editable.
class SelectionBasedPropertyChangeCommandBase : public SelectionBasedCommandBase {
 public:
  using SelectionBasedCommandBase::SelectionBasedCommandBase;
  void ForceExecute(ICommandUIState& state) override;
  bool CanEditSelection() const override;

 protected:
  virtual DocumentModelChangeActions ModifyDocumentModel(const DocumentModelPosition& start,
                                                         const DocumentModelPosition& end,
                                                         ICommandUIState& state) = 0;
  virtual std::vector<SelectionItem*> GetSelectionItems() const;
  virtual void ModifyDocumentModelInUpdate(ICommandUIState& state);
  // Core makes the change; ModifyDocumentModelInUpdate opens the model's update around it.
  virtual void ModifyDocumentModelCore(ICommandUIState& state);
  virtual bool ShouldModifySelectionItem(const SelectionItem& /*item*/) const { return true; }
  [[nodiscard]] virtual bool ValidateUIState(const ICommandUIState& /*state*/) const {
    return true;
  }
};

// Sets the selection to a position its creator keeps and sets before running it.
class SimpleSetSelectionCommand final
    : public CommandWithTexts<RichEditMenuItemSimpleCommand,
                              StringId::RichEditExceptionThrowInternalException,
                              StringId::RichEditExceptionThrowInternalException> {
 public:
  SimpleSetSelectionCommand(IRichEditControl& control, const DocumentModelPosition& position)
      : CommandWithTexts(control), position_(position) {}

 protected:
  void ExecuteCore() override;
  void UpdateUIStateCore(ICommandUIState& state) override;

 private:
  const DocumentModelPosition& position_;
};

}  // namespace qw
