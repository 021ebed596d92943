// What the rows controller needs of the controllers above it: columns from a column controller,
// which reaches the page controller through its page area controller. The page layout implements
// these contracts; the row formatter only calls them.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "base/ref_counted.h"
#include "model/core/geometry.h"
#include "model/core/utils_types.h"

namespace qw {

class DocumentLayout;

class BoxMeasurer;
class Column;
class Page;
class ParagraphFramesLayout;
class Row;
class RunBase;
class Section;
class CustomTableCell;
class FloatingObjectsLayout;

// The page controller's operations that rows and tables reach.
class PageController {
 public:
  virtual ~PageController() = default;
  virtual FloatingObjectsLayout* GetFloatingObjectsLayout() const = 0;
  virtual ParagraphFramesLayout* GetParagraphFramesLayout() const = 0;
  // The bounds of the page being laid out, layout units.
  virtual Rect PageBounds() const = 0;
  // The section whose pages are being laid out.
  virtual Section* CurrentSection() const = 0;
  virtual int32_t PageLastRunIndex() const = 0;
  virtual void SetPageLastRunIndex(int32_t value) = 0;
  // A section ended: the next page area begins the next section.
  virtual void SetNextSection(bool value) = 0;
  virtual void BeginTableFormatting(const CustomTableCell* cell) = 0;
  // The last table being laid out was left: the pages held back since it began complete.
  virtual void EndTableFormatting() {}
  // Rows of the table being laid out can no longer move back to the pages before the last one:
  // those pages complete now instead of when the table is left.
  virtual void CompleteTablePagesBeforeLast() {}
  // The number the layout's counter of that name gives a note reference at the log position.
  virtual int32_t IncrementCounter(std::u16string_view counter_name, int32_t log_position) = 0;
  virtual int32_t PageCount() const = 0;
  // The page being laid out; nullptr before the first.
  virtual Page* LastPage() const { return nullptr; }
  // The layout the pages belong to; nullptr for controllers without one.
  virtual DocumentLayout* Layout() const { return nullptr; }

  // Footnotes at the foot of the page being laid out; a layout that shows none keeps these.
  // While a row is filled, room is reserved for the note referenced at the run: the column ends
  // above it; the answer is what the page's notes grow by (0: nothing to add).
  virtual int32_t ReserveFootNote(int32_t /*run_index*/, Column& /*column*/) { return 0; }
  // The row ended in the column: the notes of its references go on the page, the room reserved
  // for references that left the row is given back.
  virtual void CommitRowFootNotes(const Row& /*row*/, Column& /*column*/) {}
  // The row being filled left the column: the room reserved for it is given back.
  virtual void DropReservedFootNotes(Column& /*column*/) {}
  // Ends the column above the notes of the page being laid out (and no lower than before,
  // unless it ended above notes that went).
  virtual void FitColumnAboveFootNotes(Column& /*column*/) {}

 protected:
  PageController() = default;
};

class PageAreaController {
 public:
  virtual ~PageAreaController() = default;
  virtual PageController& GetPageController() const = 0;

 protected:
  PageAreaController() = default;
};

// Hands out the columns rows go into. Counted: the formatting controller and the table cell
// column controllers below it share their parent.
class CustomColumnController : public RefCounted {
 public:
  virtual Rect GetCurrentPageBounds(Page* current_page, Column* current_column) const = 0;
  virtual Rect GetCurrentPageClientBounds(Page* current_page, Column* current_column) const = 0;
  virtual BoxMeasurer* Measurer() const = 0;
  virtual PageAreaController& GetPageAreaController() const = 0;
  virtual int32_t PageLastRunIndex() const = 0;
  // True: a row moved to the next column loses its spacing before.
  virtual bool ShouldZeroSpacingBeforeWhenMoveRowToNextColumn() const = 0;
  virtual int32_t TopLevelColumnsCount() const = 0;
  virtual CompleteFormattingResult CompleteCurrentColumnFormatting(Column* column) = 0;
  virtual Ref<Row> CreateRow() = 0;
  virtual Column* GetNextColumn(Column* column, bool keep_floating_objects) = 0;
  virtual Column* GetPreviousColumn(Column* column) const = 0;
  virtual void Reset(Section* section);
  virtual void ResetToFirstColumn() = 0;
  // A table cell column controller answers its parent; the body's controller answers null.
  virtual CustomColumnController* Parent() const { return nullptr; }

  void AddChild(CustomColumnController* child);
  void RemoveChild(CustomColumnController* child);
  int32_t ChildCount() const { return static_cast<int32_t>(children_.size()); }

 protected:
  CustomColumnController() = default;

 private:
  std::vector<Ref<CustomColumnController>> children_;
};

}  // namespace qw
