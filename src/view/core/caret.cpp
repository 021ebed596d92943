/*
 * Paints carets by inverting pixels; the plain caret takes its position from the view, while the
 * drag caret owns one that the view's current caret position creates.
 */
#include "view/core/caret.h"

#include <algorithm>

#include "model/core/selection_ranges.h"
#include "model/story/simple_document_model.h"
#include "view/core/caret_position.h"
#include "view/core/rich_edit_view.h"

namespace qw {

void Caret::SetBounds(const Rect& value) {
  if (bounds_ == value) return;
  bounds_ = value;
  on_changed_.Invoke(*this);
}

void Caret::DrawCore(IInvertingSurface& surface) { surface.InvertRect(bounds_); }

bool Caret::ShouldDrawCaret(const SimpleDocumentModel& document_model) const {
  return document_model.Selection().Length() < 1;
}

CaretPosition& Caret::GetCaretPosition(RichEditView& view) { return view.CaretPosition(); }

DragCaret::DragCaret(RichEditView& view)
    : position_(view.CaretPosition().CreateDragCaretPosition()) {}

// Defined here, where the position's type is complete, as unique_ptr needs to delete it.
DragCaret::~DragCaret() = default;

void DragCaret::SetLogPosition(int32_t log_position) { position_->SetLogPosition(log_position); }

void DragCaret::DrawCore(IInvertingSurface& surface) {
  const Rect& bounds = Bounds();
  const int32_t width = 2 * bounds.Width();
  // At least 1, so a zero-width caret cannot stall the loop; width 1 over y 0 to 10 gives dots at
  // 0, 2, 4, 6, 8.
  const int32_t step = std::max(bounds.Width(), 1);
  for (int32_t y = bounds.top; y < bounds.bottom; y += 2 * step)
    surface.InvertRect({bounds.left, y, bounds.left + width, y + step});
}

CaretPosition& DragCaret::GetCaretPosition(RichEditView& /*view*/) { return *position_; }

}  // namespace qw
