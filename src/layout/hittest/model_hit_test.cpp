/*
 * Answers a model hit test by turning the request into a layout request, running the calculator
 * over one page, and flattening the result into plain numbers and rectangles. HitTestPage owns the
 * request and the result for the length of the call, and what it returns holds no layout boxes.
 */
#include "layout/hittest/model_hit_test.h"

#include <algorithm>

#include "layout/boxes/document_layout.h"
#include "layout/hittest/box_hit_test_calculator.h"
#include "layout/tables/table_view_infos.h"

namespace qw {

// A level that was not hit leaves its fields at their defaults, so a reader checks details_level
// before trusting the bounds. The row's position also needs the story it is counted in.
RichEditHitTestResultCore ToModelHitTestResult(const BoxHitTestResult& result) {
  RichEditHitTestResultCore core;
  core.details_level = static_cast<int32_t>(result.DetailsLevel());
  core.logical_point = result.LogicalPoint();
  if (const Page* page = result.GetPageValue()) {
    core.page_index = page->PageIndex();
    core.page_bounds = page->Bounds();
    core.page_client_bounds = page->ClientBounds();
  }
  if (const Column* column = result.GetColumn()) core.column_bounds = column->Bounds();
  if (const TableCellViewInfo* cell = result.TableCell())
    core.table_cell_bounds = cell->GetBounds();
  if (Row* row = result.GetRow(); row && result.PieceTable())
    core.row_first_log_position = row->GetFirstPosition(*result.PieceTable()).LogPosition();
  return core;
}

std::unique_ptr<RichEditHitTestResultCore> HitTestPage(DocumentLayout& layout,
                                                       const RichEditHitTestRequest& request,
                                                       int32_t page_index, Point logical_point) {
  if (page_index < 0 || page_index >= layout.Pages().Count()) return nullptr;
  BoxHitTestRequest box_request(request.piece_table);
  box_request.logical_point = logical_point;
  box_request.physical_point = request.physical_point;
  box_request.accuracy = static_cast<uint32_t>(request.accuracy);
  // The model passes the level as a plain number, so it is brought into range before the cast:
  // 1000 searches as Character, -7 as -1.
  box_request.details_level = static_cast<DocumentLayoutDetailsLevel>(std::clamp(
      request.details_level, -1, static_cast<int32_t>(DocumentLayoutDetailsLevel::Character)));
  box_request.ignore_invalid_areas = request.ignore_invalid_areas;
  BoxHitTestResult result(&layout, request.piece_table);
  BoxHitTestCalculator calculator(box_request, result);
  calculator.HitTest(*layout.Pages().GetItem(page_index));
  // A missed page discards the whole result.
  if (!result.IsValid(DocumentLayoutDetailsLevel::Page)) return nullptr;
  return std::make_unique<RichEditHitTestResultCore>(ToModelHitTestResult(result));
}

}  // namespace qw
