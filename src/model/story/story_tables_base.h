// The tables of a story live in the tables library, above this one. The story owns them through
// this base, hears their answers about paragraphs, and passes them its paragraph notifications
// whether or not content is being set in bulk: the cells' paragraph ranges must always follow.
#pragma once
#include <cstdint>

#include "model/core/structure_changed_listener.h"

namespace qw {

class CustomTable;
class CustomTableCell;
class ITableRangeDeletion;
class Selection;

class StoryTablesBase {
 public:
  virtual ~StoryTablesBase() = default;
  // The innermost cell holding the paragraph, or null.
  virtual CustomTableCell* GetCell(int32_t paragraph_index) const = 0;
  // The table at an index of the story's collection; null for an index it does not hold.
  virtual CustomTable* GetTable(int32_t index) const = 0;
  // The story lost all its content: every table and every cell goes.
  virtual void Clear() = 0;
  // The paragraphs from `from` to `to` changed: the tables there lay out their grids again.
  virtual void ResetCachedTableLayoutInfo(int32_t from, int32_t to) = 0;
  virtual void OnParagraphInserted(const ParagraphInserted& n) = 0;
  virtual void OnParagraphRemoved(const ParagraphRemoved& n) = 0;
  virtual void OnParagraphMerged(const ParagraphMerged& n) = 0;
  // What deleting a range asks of the tables; null when they answer nothing.
  virtual ITableRangeDeletion* RangeDeletion() { return nullptr; }
  // The selection's table cells start again at the position: the cell holding it, or none.
  virtual void SetStartCell(Selection& /*selection*/, int32_t /*log_position*/) {}
  // After an undo or redo: the selection keeps table cells that are still the story's (a row
  // selection the step put back), and starts again at its start where the step took them out.
  virtual void KeepOrFindSelectedCells(Selection& /*selection*/) {}
};

// The model's table styles and table cell styles live in the tables library too; the model owns
// them through this base and asks them to recompute the tables' regions when styles change.
class DocumentTableStylesBase {
 public:
  virtual ~DocumentTableStylesBase() = default;
  virtual void ResetAllTablesConditionalStyles() = 0;
};

}  // namespace qw
