#include "control/spelling/spell_checker_error_box_calculator.h"

#include <algorithm>
#include <memory>

#include "control/spelling/document_layout_iterator.h"
#include "layout/boxes/box.h"
#include "layout/boxes/box_measurer.h"
#include "layout/boxes/document_layout.h"
#include "layout/boxes/row.h"
#include "layout/boxes/row_decorations.h"
#include "layout/fonts/font_info.h"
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

}  // namespace

std::vector<Row*> SpellCheckerErrorBoxCalculator::PageRows(Page& page) {
  std::vector<Row*> rows;
  AppendAreaRows(page.Header(), rows);
  AppendAreaRows(page.Footer(), rows);
  PageAreaCollection& areas = page.Areas();
  for (int32_t a = 0; a < areas.Count(); ++a) AppendAreaRows(areas.GetItem(a), rows);
  return rows;
}

SpellCheckerErrorBoxCalculator::SpellCheckerErrorBoxCalculator(DocumentLayout& document_layout,
                                                               BoxMeasurer* measurer,
                                                               PieceTable& piece_table)
    : document_layout_(document_layout), measurer_(measurer), piece_table_(piece_table) {}

SpellCheckerErrorBoxCalculator::~SpellCheckerErrorBoxCalculator() = default;

void SpellCheckerErrorBoxCalculator::Calculate(int32_t page_index,
                                               const DocumentModelPosition& start,
                                               const DocumentModelPosition& end,
                                               SpellingError error_type) {
  PageCollection& pages = document_layout_.Pages();
  if (page_index < 0 || page_index >= pages.Count()) return;
  BoxLayoutInfo info(&document_layout_, &piece_table_, start.LogPosition(), end.LogPosition());
  bool found = false;
  if (last_calc_layout_pos_ == nullptr || last_calc_layout_pos_->PageIndex() != page_index) {
    last_calc_layout_pos_.reset();
    ++page_lookups_;
    found = info.Start().UpdateFromPage(pages, page_index, Level::Box) &&
            info.End().UpdateFromPosition(pages, info.Start(), Level::Box);
  } else {
    found = info.Start().UpdateFromPosition(pages, *last_calc_layout_pos_, Level::Box) &&
            info.End().UpdateFromPosition(pages, info.Start(), Level::Box);
    if (!found) last_calc_layout_pos_.reset();
  }
  // Only what shows on the page asked for is underlined there.
  if (!found || info.Start().PageIndex() != page_index || info.End().PageIndex() != page_index)
    return;
  CalculateSingleRow(info, start, end, error_type);
  last_calc_layout_pos_ = std::make_unique<ExpandedDocumentLayoutPosition>(
      &document_layout_, &piece_table_, info.EndLogPosition());
  last_calc_layout_pos_->CopyFromExpanded(info.End(), info.End().DetailsLevel());
}

void SpellCheckerErrorBoxCalculator::CalculateSingleRow(BoxLayoutInfo& info,
                                                        const DocumentModelPosition& start,
                                                        const DocumentModelPosition& end,
                                                        SpellingError error_type) {
  DocumentLayoutIterator iterator(document_layout_, info, false);
  if (info.Start().GetRow() != info.End().GetRow()) {
    CalculateRows(iterator, start, end, error_type);
    return;
  }
  Ref<ErrorBox> error_box = MakeRef<ErrorBox>();
  error_box->SetErrorType(error_type);
  error_box->SetStartPos(FormatterPosition::FromModelPosition(start));
  error_box->SetEndPos(FormatterPosition::FromModelPosition(end));
  AddErrorBox(*info.Start().GetRow(), *error_box, *info.Start().GetBox(), *info.End().GetBox(),
              start, end);
}

void SpellCheckerErrorBoxCalculator::CalculateRows(DocumentLayoutIterator& iterator,
                                                   const DocumentModelPosition& start,
                                                   const DocumentModelPosition& end,
                                                   SpellingError error_type) {
  do {
    if (Row* row = iterator.CurrentRow())
      CalculateRow(*row, iterator.BoxInfo(), start, end, error_type);
  } while (iterator.MoveNextRow());
}

void SpellCheckerErrorBoxCalculator::CalculateRow(Row& row, BoxLayoutInfo& info,
                                                  const DocumentModelPosition& start,
                                                  const DocumentModelPosition& end,
                                                  SpellingError error_type) {
  BoxCollection& boxes = row.Boxes();
  if (boxes.IsEmpty()) return;
  Box* start_box = info.Start().GetBox();
  Box* end_box = info.End().GetBox();
  // The later of the two by start, the earlier of the two by end.
  Box* first_box = start_box->StartPos() < boxes.First()->StartPos() ? boxes.First() : start_box;
  Box* last_box = boxes.Last()->EndPos() < end_box->EndPos() ? boxes.Last() : end_box;
  const FormatterPosition error_start = FormatterPosition::FromModelPosition(start);
  const FormatterPosition error_end = FormatterPosition::FromModelPosition(end);
  Ref<ErrorBox> error_box = MakeRef<ErrorBox>();
  error_box->SetErrorType(error_type);
  error_box->SetStartPos(std::max(first_box->StartPos(), error_start));
  error_box->SetEndPos(std::min(last_box->EndPos(), error_end));
  AddErrorBox(row, *error_box, *first_box, *last_box, start, end);
}

void SpellCheckerErrorBoxCalculator::AddErrorBox(Row& row, ErrorBox& error_box, Box& first_box,
                                                 Box& last_box, const DocumentModelPosition& start,
                                                 const DocumentModelPosition& end) {
  if (&row != last_processed_row_) {
    row.ClearErrors();
    last_processed_row_ = &row;
  }
  row.Errors().Add(&error_box);
  CalculateErrorBoxBounds(row, error_box, first_box, last_box, start, end);
}

void SpellCheckerErrorBoxCalculator::CalculateErrorBoxBounds(Row& row, ErrorBox& error_box,
                                                             Box& first_box, Box& last_box,
                                                             const DocumentModelPosition& start,
                                                             const DocumentModelPosition& end) {
  // The underline follows the misspelt text's own font, not the row's first box.
  const FontInfo& font = first_box.GetFontInfo(piece_table_);
  const int32_t position = font.UnderlinePosition();
  const int32_t thickness = font.UnderlineThickness();
  const int32_t left = GetErrorBoxLeft(first_box, start);
  const int32_t right = GetErrorBoxRight(last_box, end);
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

int32_t SpellCheckerErrorBoxCalculator::GetErrorBoxLeft(Box& first_box,
                                                        const DocumentModelPosition& start) {
  int32_t left = first_box.Bounds().left;
  if (start.RunIndex() == first_box.StartPos().run_index)
    left += GetLeadingCharsWidth(first_box, start.GetRunOffset() - first_box.StartPos().offset);
  return left;
}

int32_t SpellCheckerErrorBoxCalculator::GetErrorBoxRight(Box& last_box,
                                                         const DocumentModelPosition& end) {
  int32_t right = last_box.Bounds().right;
  if (end.RunIndex() == last_box.EndPos().run_index)
    right -= GetTrailingCharsWidth(last_box, last_box.EndPos().offset - end.GetRunOffset());
  return right;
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
  BoxLayoutInfo info(&document_layout_, &piece_table_, start, end);
  if (!info.Start().Update(pages, Level::Row) || !info.End().Update(pages, Level::Row)) return;
  DocumentLayoutIterator iterator(document_layout_, info, true);
  do {
    if (Row* row = iterator.CurrentRow()) row->ClearErrors();
  } while (iterator.MoveNextRow());
}

}  // namespace qw
