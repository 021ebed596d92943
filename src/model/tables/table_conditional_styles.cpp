/*
 * Turns a cell's row type and column type into the style regions that apply to it, first as an
 * ordered list and then as a set built from that list, so the two cannot disagree.
 */
#include "model/tables/table_conditional_styles.h"

namespace qw {

namespace {

using F = RichEditConditionalTableStyleFormattingType;
using R = ConditionalRowType;
using C = ConditionalColumnType;

// A corner needs both types to match, and each type holds a single value, so at most one corner is
// added.
void AddCorner(R row, C column, std::vector<F>& result) {
  if (row == R::FirstRow && column == C::FirstColumn) result.push_back(F::TopLeftCell);
  if (row == R::FirstRow && column == C::LastColumn) result.push_back(F::TopRightCell);
  if (row == R::LastRow && column == C::FirstColumn) result.push_back(F::BottomLeftCell);
  if (row == R::LastRow && column == C::LastColumn) result.push_back(F::BottomRightCell);
}

}  // namespace

// The order of the pushes is the priority, so moving a line changes which region wins. FirstRow
// with LastColumn gives TopRightCell, FirstRow, LastColumn, WholeTable.
std::vector<F> GetConditionalStyleCandidates(R row_type, C column_type) {
  std::vector<F> result;
  AddCorner(row_type, column_type, result);
  if (row_type == R::FirstRow) result.push_back(F::FirstRow);
  if (row_type == R::LastRow) result.push_back(F::LastRow);
  if (column_type == C::FirstColumn) result.push_back(F::FirstColumn);
  if (column_type == C::LastColumn) result.push_back(F::LastColumn);
  if (column_type == C::EvenColumnBand) result.push_back(F::EvenColumnBanding);
  if (column_type == C::OddColumnBand) result.push_back(F::OddColumnBanding);
  if (row_type == R::EvenRowBand) result.push_back(F::EvenRowBanding);
  if (row_type == R::OddRowBand) result.push_back(F::OddRowBanding);
  // Added unconditionally, so the list is never empty.
  result.push_back(F::WholeTable);
  return result;
}

RichEditConditionalTableStyleFormattingTypes GetConditionalPropertiesMask(R row_type,
                                                                          C column_type) {
  RichEditConditionalTableStyleFormattingTypes result;
  for (F type : GetConditionalStyleCandidates(row_type, column_type)) result.Include(type);
  return result;
}

}  // namespace qw
