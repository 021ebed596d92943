// Which conditional regions of a table style format a cell, in the order they are asked: the
// corner, the row, the column, the column band, the row band, then the whole table.
#pragma once
#include <vector>

#include "model/formatting/table_infos.h"
#include "model/tables/table.h"

namespace qw {

// The regions a cell of the given row and column types falls in, the strongest first.
std::vector<RichEditConditionalTableStyleFormattingType> GetConditionalStyleCandidates(
    ConditionalRowType row_type, ConditionalColumnType column_type);
// The same regions as a set.
RichEditConditionalTableStyleFormattingTypes GetConditionalPropertiesMask(
    ConditionalRowType row_type, ConditionalColumnType column_type);

}  // namespace qw
