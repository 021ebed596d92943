#include "control/spelling/spell_checker_error_box_calculator.h"

#include <algorithm>
#include <memory>

#include "layout/boxes/box.h"
#include "layout/boxes/box_measurer.h"
#include "layout/boxes/document_layout.h"
#include "layout/boxes/row.h"
#include "layout/boxes/row_decorations.h"
#include "layout/fonts/font_info.h"
#include "layout/position/document_layout_position.h"
#include "model/document/piece_table.h"

namespace qw {

namespace {

using Level = DocumentLayoutDetailsLevel;

void AppendAreaRows(PageArea* area, std::vector<Row*>& rows) {
  if (area == nullptr) return;
  ColumnCollection& columns = area->Columns();
  for (int32_t c = 0; c < columns.Count(); ++c) {
    RowCollection& column_rows = columns.GetItem(c)->Rows();
    for (int32_t r = 0; r < column_rows.Count(); ++r) rows.push_back(column_rows.GetItem(r));
  }
}

int32_t IndexOf(const std::vector<Row*>& rows, const Row* row) {
  const auto it = std::find(rows.begin(), rows.end(), row);
  return it == rows.end() ? -1 : static_cast<int32_t>(it - rows.begin());
}

}  // namespace

std::vector<Row*> SpellCheckerErrorBoxCalculator::PageRows(Page& page) {
  std::vector<Row*> rows;
  AppendAreaRows(page.Header(), rows);
  AppendAreaRows(page.Footer(), rows);
  PageAreaCollection& areas = page.Areas();
  for (int32_t a = 0; a < areas.Count(); ++a) AppendAreaRows(areas.GetItem(a), rows);
  return rows;
}

std::unique_ptr<DocumentLayoutPosition> SpellCheckerErrorBoxCalculator::MakePosition(
    int32_t log_position, int32_t page_index) const {
  if (piece_table_.ContentType() != nullptr && piece_table_.ContentType()->IsHeaderFooter())
    return std::make_unique<HeaderFooterDocumentLayoutPosition>(&document_layout_, &piece_table_,
                                                                log_position, page_index);
  return std::make_unique<DocumentLayoutPosition>(&document_layout_, &piece_table_, log_position);
}

void SpellCheckerErrorBoxCalculator::Calculate(int32_t page_index,
                                               const DocumentModelPosition& start,
                                               const DocumentModelPosition& end,
                                               SpellingError error_type) {
  PageCollection& pages = document_layout_.Pages();
  if (page_index < 0 || page_index >= pages.Count()) return;
  std::unique_ptr<DocumentLayoutPosition> first = MakePosition(start.LogPosition(), page_index);
  std::unique_ptr<DocumentLayoutPosition> last = MakePosition(end.LogPosition(), page_index);
  if (!first->Update(pages, Level::Box) || !last->Update(pages, Level::Box)) return;
  Page* page = pages.GetItem(page_index);
  const std::vector<Row*> rows = PageRows(*page);
  const int32_t first_row = IndexOf(rows, first->GetRow());
  const int32_t last_row = IndexOf(rows, last->GetRow());
  if (first_row < 0 || last_row < first_row) return;
  const FormatterPosition error_start = FormatterPosition::FromModelPosition(start);
  const FormatterPosition error_end = FormatterPosition::FromModelPosition(end);
  for (int32_t r = first_row; r <= last_row; ++r) {
    Row& row = *rows[static_cast<size_t>(r)];
    BoxCollection& boxes = row.Boxes();
    if (boxes.IsEmpty()) continue;
    Box* first_box = r == first_row ? first->GetBox() : boxes.First();
    Box* last_box = r == last_row ? last->GetBox() : boxes.Last();
    if (first_box == nullptr || last_box == nullptr) continue;
    Ref<ErrorBox> error_box = MakeRef<ErrorBox>();
    error_box->SetErrorType(error_type);
    error_box->SetStartPos(std::max(first_box->StartPos(), error_start));
    error_box->SetEndPos(std::min(last_box->EndPos(), error_end));
    AddErrorBox(row, *error_box, *first_box, *last_box, start, end);
  }
}

void SpellCheckerErrorBoxCalculator::AddErrorBox(Row& row, ErrorBox& error_box, Box& first_box,
                                                 Box& last_box, const DocumentModelPosition& start,
                                                 const DocumentModelPosition& end) {
  if (&row != last_processed_row_) {
    row.ClearErrors();
    last_processed_row_ = &row;
  }
  row.Errors().Add(&error_box);
  // The underline follows the misspelt text's own font, not the row's first box.
  const FontInfo& font = first_box.GetFontInfo(piece_table_);
  const int32_t position = font.UnderlinePosition();
  const int32_t thickness = font.UnderlineThickness();
  int32_t left = first_box.Bounds().left;
  if (start.RunIndex() == first_box.StartPos().run_index)
    left += GetLeadingCharsWidth(first_box, start.GetRunOffset() - first_box.StartPos().offset);
  int32_t right = last_box.Bounds().right;
  if (end.RunIndex() == last_box.EndPos().run_index)
    right -= GetTrailingCharsWidth(last_box, last_box.EndPos().offset - end.GetRunOffset());
  const Rect& row_bounds = row.Bounds();
  const int32_t base = row_bounds.top + row.BaseLineOffset() + error_box.UnderlineBounds().top;
  int32_t top = base + position / 2;
  int32_t bottom = base + position + thickness;
  if (bottom > row_bounds.bottom) {
    const int32_t excess = bottom - row_bounds.bottom;
    top -= excess;
    bottom -= excess;
  }
  error_box.SetUnderlinePosition(position);
  error_box.SetUnderlineThickness(thickness);
  error_box.SetUnderlineBounds(Rect{row_bounds.left, top, row_bounds.right, bottom});
  error_box.SetClipBounds(Rect{left, top, right, bottom});
}

int32_t SpellCheckerErrorBoxCalculator::GetLeadingCharsWidth(Box& box, int32_t count) {
  if (count <= 0) return 0;
  const std::u16string text = box.GetText(piece_table_);
  if (count >= static_cast<int32_t>(text.size()) || measurer_ == nullptr)
    return box.Bounds().Width();
  const std::vector<Rect> bounds =
      measurer_->MeasureCharactersBounds(text, box.GetFontInfo(piece_table_), box.Bounds());
  if (static_cast<int32_t>(bounds.size()) < count) return 0;
  int32_t width = 0;
  for (int32_t i = 0; i < count; ++i) width += bounds[static_cast<size_t>(i)].Width();
  return width;
}

int32_t SpellCheckerErrorBoxCalculator::GetTrailingCharsWidth(Box& box, int32_t count) {
  if (count <= 0) return 0;
  const std::u16string text = box.GetText(piece_table_);
  const auto length = static_cast<int32_t>(text.size());
  if (count >= length || measurer_ == nullptr) return box.Bounds().Width();
  const std::vector<Rect> bounds =
      measurer_->MeasureCharactersBounds(text, box.GetFontInfo(piece_table_), box.Bounds());
  if (static_cast<int32_t>(bounds.size()) < length) return 0;
  int32_t width = 0;
  for (int32_t i = length - count; i < length; ++i) width += bounds[static_cast<size_t>(i)].Width();
  return width;
}

void SpellCheckerErrorBoxCalculator::ClearErrorBoxes(int32_t start, int32_t end) {
  PageCollection& pages = document_layout_.Pages();
  std::unique_ptr<DocumentLayoutPosition> first = MakePosition(start, -1);
  std::unique_ptr<DocumentLayoutPosition> last = MakePosition(end, -1);
  if (!first->Update(pages, Level::Row) || !last->Update(pages, Level::Row)) return;
  const int32_t first_page = pages.IndexOf(first->GetPageValue());
  const int32_t last_page = pages.IndexOf(last->GetPageValue());
  if (first_page < 0 || last_page < first_page) return;
  for (int32_t p = first_page; p <= last_page; ++p) {
    const std::vector<Row*> rows = PageRows(*pages.GetItem(p));
    int32_t from = p == first_page ? IndexOf(rows, first->GetRow()) : 0;
    int32_t to =
        p == last_page ? IndexOf(rows, last->GetRow()) : static_cast<int32_t>(rows.size()) - 1;
    if (from < 0) from = 0;
    if (to < 0) to = static_cast<int32_t>(rows.size()) - 1;
    for (int32_t r = from; r <= to; ++r) rows[static_cast<size_t>(r)]->ClearErrors();
  }
}

}  // namespace qw
