#include "commands/navigation/vertical_caret_calculators.h"

#include "layout/boxes/box.h"
#include "layout/boxes/document_layout.h"
#include "layout/boxes/row.h"
#include "layout/hittest/box_hit_test_calculator.h"
#include "model/document/document_model.h"
#include "model/document/piece_table.h"
#include "view/core/caret_position.h"
#include "view/core/rich_edit_view.h"
#include "view/options/rich_edit_control.h"

namespace qw {

namespace {

template <class Collection, class Item>
int32_t IndexIn(const Collection& collection, const Item* item) {
  for (int32_t i = 0; i < collection.Count(); ++i)
    if (collection.GetItem(i) == item) return i;
  return -1;
}

}  // namespace

PieceTable& NextCaretPositionVerticalDirectionCalculator::ActivePieceTable() const {
  return *static_cast<PieceTable*>(control_.InnerControl()->GetDocumentModel().ActivePieceTable());
}

DocumentModelPosition NextCaretPositionVerticalDirectionCalculator::GetDefaultTargetPosition()
    const {
  return DocumentModelPosition::Null();
}

DocumentModelPosition ExtendNextCaretPositionLineUpCalculator::GetDefaultTargetPosition() const {
  return DocumentModelPosition::FromParagraphStart(&ActivePieceTable(), 0);
}

DocumentModelPosition ExtendNextCaretPositionLineDownCalculator::GetDefaultTargetPosition() const {
  PieceTable& story = ActivePieceTable();
  return DocumentModelPosition::FromParagraphEnd(&story, story.Paragraphs().Count() - 1);
}

DocumentModelPosition NextCaretPositionVerticalDirectionCalculator::CalculateNextPosition(
    CaretPosition& caret) {
  // The remembered X: moves that keep no X set it where the caret stood, line moves keep it, so
  // repeated Up and Down return to the column they started in.
  const int32_t x = caret.X();
  if (!caret.Update(DocumentLayoutDetailsLevel::Row)) return GetDefaultTargetPosition();
  const Target target = GetTargetRow(caret);
  if (target.row == nullptr) return GetDefaultTargetPosition();
  return GetTargetPosition(target, x);
}

NextCaretPositionVerticalDirectionCalculator::Target
NextCaretPositionVerticalDirectionCalculator::GetTargetRow(CaretPosition& caret) const {
  const DocumentLayoutPosition& position = caret.LayoutPosition();
  Page* page = position.GetPageValue();
  PageArea* area = position.GetPageAreaValue();
  Column* column = position.GetColumn();
  Row* row = position.GetRow();
  if (page == nullptr || area == nullptr || column == nullptr || row == nullptr) return {};
  RowCollection& rows = column->Rows();
  const int32_t index = IndexIn(rows, row);
  const int32_t next = IsUp() ? index - 1 : index + 1;
  if (index >= 0 && next >= 0 && next < rows.Count()) return {rows.GetItem(next), page};
  const int32_t area_index = IndexIn(page->Areas(), area);
  const int32_t column_index = IndexIn(area->Columns(), column);
  return EntryRowAfterColumn(*page, area_index, column_index);
}

NextCaretPositionVerticalDirectionCalculator::Target
NextCaretPositionVerticalDirectionCalculator::EntryRowAfterColumn(Page& page, int32_t area_index,
                                                                  int32_t column_index) const {
  const int32_t step = IsUp() ? -1 : 1;
  // The next column of the page area, the next page area, then the next page.
  PageArea& area = *page.Areas().GetItem(area_index);
  if (column_index + step >= 0 && column_index + step < area.Columns().Count())
    return EntryRow(page, area_index, column_index + step);
  if (area_index + step >= 0 && area_index + step < page.Areas().Count()) {
    PageArea& next_area = *page.Areas().GetItem(area_index + step);
    return EntryRow(page, area_index + step, IsUp() ? next_area.Columns().Count() - 1 : 0);
  }
  RichEditView* view = control_.InnerControl()->ActiveView();
  if (view == nullptr) return {};
  PageCollection& pages = view->DocumentLayout().Pages();
  const int32_t page_index = IndexIn(pages, &page) + step;
  if (page_index < 0) return {};
  // A page not laid out yet is laid out now, off screen.
  if (page_index >= pages.Count()) view->EnsureFormattingCompleteForPreferredPage(page_index);
  if (page_index >= pages.Count()) return {};
  Page& next_page = *pages.GetItem(page_index);
  if (next_page.Areas().Count() == 0) return {};
  const int32_t next_area_index = IsUp() ? next_page.Areas().Count() - 1 : 0;
  PageArea& next_area = *next_page.Areas().GetItem(next_area_index);
  return EntryRow(next_page, next_area_index, IsUp() ? next_area.Columns().Count() - 1 : 0);
}

NextCaretPositionVerticalDirectionCalculator::Target
NextCaretPositionVerticalDirectionCalculator::EntryRow(Page& page, int32_t area_index,
                                                       int32_t column_index) const {
  PageArea& area = *page.Areas().GetItem(area_index);
  if (column_index < 0 || column_index >= area.Columns().Count()) return {};
  RowCollection& rows = area.Columns().GetItem(column_index)->Rows();
  if (rows.Count() == 0) return EntryRowAfterColumn(page, area_index, column_index);
  return {IsUp() ? rows.Last() : rows.First(), &page};
}

DocumentModelPosition NextCaretPositionVerticalDirectionCalculator::GetTargetPosition(
    const Target& target, int32_t x) const {
  PieceTable& story = ActivePieceTable();
  Row& row = *target.row;
  const DocumentModelPosition last = row.GetLastPosition(story);
  BoxHitTestRequest request(&story);
  request.details_level = DocumentLayoutDetailsLevel::Character;
  request.logical_point = {x, row.Bounds().top + row.BaseLineOffset()};
  RichEditView* view = control_.InnerControl()->ActiveView();
  BoxHitTestResult result(view != nullptr ? &view->DocumentLayout() : nullptr, &story);
  BoxHitTestCalculator(request, result).HitTest(*target.page);
  if (!result.IsValid(DocumentLayoutDetailsLevel::Character) || result.GetRow() != &row) {
    // No character under X on the row: its nearer end.
    return x < row.Bounds().left ? row.GetFirstPosition(story) : last;
  }
  const CharacterBox& character = *result.Character();
  DocumentModelPosition position = character.GetFirstPosition(story);
  const Rect& bounds = character.Bounds();
  // The hit test gives a character whose right edge is X as readily as the one starting there:
  // X at or past a character's right edge, like X in its right half, lands after it.
  const bool after =
      x >= bounds.right || (bounds.left <= x && (bounds.left + bounds.right) / 2 < x);
  if (position.LogPosition() < last.LogPosition() && after)
    // Past the whole character: one above U+FFFF spans two code units.
    position = DocumentModelPosition::FromLogPosition(
        &story, character.GetLastPosition(story).LogPosition() + 1);
  return position;
}

}  // namespace qw
