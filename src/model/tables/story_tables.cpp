#include "model/tables/story_tables.h"

#include "model/tables/table_selection.h"

namespace qw {

StoryTables::StoryTables(qw::PieceTable& piece_table)
    : document_styles_(piece_table),
      tables_(&document_styles_),
      cells_manager_(piece_table, tables_),
      range_deletion_(piece_table) {}

void StoryTables::SetStartCell(Selection& selection, int32_t log_position) {
  qw::SetStartCell(selection, log_position);
}

}  // namespace qw
