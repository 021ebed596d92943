#include "layout/final_pass/row_mark_boxes.h"

#include <memory>

#include "layout/boxes/box.h"
#include "layout/boxes/box_measurer.h"
#include "layout/boxes/document_layout.h"
#include "layout/boxes/row.h"
#include "layout/fonts/font_info.h"
#include "model/document/piece_table.h"
#include "model/marks/bookmark.h"
#include "model/story/text_runs.h"

namespace qw {

FormatterPosition RowBookmarkBoxes::FirstFormatterPosition() const {
  return row_.Boxes().GetItem(0)->StartPos();
}

FormatterPosition RowBookmarkBoxes::LastFormatterPosition() const {
  return row_.Boxes().Last()->EndPos();
}

int32_t RowBookmarkBoxes::BoxCount() const { return row_.Boxes().Count(); }

FormatterPosition RowBookmarkBoxes::BoxStartPos(int32_t index) const {
  return row_.Boxes().GetItem(index)->StartPos();
}

FormatterPosition RowBookmarkBoxes::BoxEndPos(int32_t index) const {
  return row_.Boxes().GetItem(index)->EndPos();
}

int32_t RowBookmarkBoxes::BoxLeft(int32_t index) const {
  return row_.Boxes().GetItem(index)->Bounds().left;
}

int32_t RowBookmarkBoxes::BoxRight(int32_t index) const {
  return row_.Boxes().GetItem(index)->Bounds().right;
}

namespace {

void Fill(const std::vector<BookmarkBox>& from, VisitableDocumentIntervalBoxCollection& to) {
  for (const BookmarkBox& mark : from) {
    std::unique_ptr<VisitableDocumentIntervalBox> box;
    if (mark.order == BookmarkBoundaryOrder::Start)
      box = std::make_unique<BookmarkStartBox>(mark.interval);
    else
      box = std::make_unique<BookmarkEndBox>(mark.interval);
    box->SetHorizontalPosition(mark.horizontal_position);
    box->SetColor(mark.color);
    to.push_back(std::move(box));
  }
}

}  // namespace

void RowBookmarkBoxes::Apply() {
  row_.ClearBookmarkBoxes();
  row_.ClearRangePermissionBoxes();
  if (!bookmarks_.empty()) Fill(bookmarks_, row_.BookmarkBoxes());
  if (!permissions_.empty()) Fill(permissions_, row_.RangePermissionBoxes());
}

int32_t LayoutBookmarkBoxMeasurer::MeasureText(const SimplePieceTable& piece_table,
                                               const FormatterPosition& from,
                                               const FormatterPosition& to) {
  BoxMeasurer* measurer = document_layout_.Measurer();
  if (!measurer || from.run_index != to.run_index || to.offset < from.offset ||
      from.run_index < 0 || from.run_index >= piece_table.Runs().Count())
    return 0;
  RunBase* base = piece_table.Runs()[from.run_index];
  const auto* run = RunAs<TextRunBase>(base);
  if (!run) return 0;
  // The run's own font: the measurement does not depend on the story the measurer is set to.
  const std::u16string text = run->GetText(piece_table.TextBuffer(), from.offset, to.offset);
  return measurer->CreateTextViewInfo(text, GetRunFontInfo(*base))->GetSize().cx;
}

}  // namespace qw
