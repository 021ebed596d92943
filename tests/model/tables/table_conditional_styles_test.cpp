// The order in which a cell's conditional regions are asked: corners beat rows, rows beat
// columns, column bands beat row bands, and the whole table comes last.
#include "model/tables/table_conditional_styles.h"

#include <gtest/gtest.h>

namespace qw {
namespace {

using F = RichEditConditionalTableStyleFormattingType;
using R = ConditionalRowType;
using C = ConditionalColumnType;

TEST(ConditionalStyleCandidatesTest, StrongestRegionFirst) {
  struct Case {
    R row;
    C column;
    std::vector<F> expected;
  };
  const Case cases[] = {
      {R::FirstRow, C::FirstColumn, {F::TopLeftCell, F::FirstRow, F::FirstColumn, F::WholeTable}},
      {R::LastRow, C::LastColumn, {F::BottomRightCell, F::LastRow, F::LastColumn, F::WholeTable}},
      {R::OddRowBand, C::EvenColumnBand, {F::EvenColumnBanding, F::OddRowBanding, F::WholeTable}},
      {R::FirstRow, C::OddColumnBand, {F::FirstRow, F::OddColumnBanding, F::WholeTable}},
      {R::Normal, C::Normal, {F::WholeTable}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(GetConditionalStyleCandidates(c.row, c.column), c.expected)
        << static_cast<int>(c.row) << "," << static_cast<int>(c.column);
    RichEditConditionalTableStyleFormattingTypes mask;
    for (F type : c.expected) mask.Include(type);
    EXPECT_EQ(GetConditionalPropertiesMask(c.row, c.column), mask);
  }
}

}  // namespace
}  // namespace qw
