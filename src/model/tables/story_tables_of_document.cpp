// The story's tables meet the document's table styles here: the story files themselves know no
// document root.
#include "model/document/piece_table.h"
#include "model/tables/story_tables.h"
#include "model/tables/table_styles.h"

namespace qw {

const ITableStyle* DocumentTableStyleProvider::GetTableStyle(int32_t index) const {
  return TableStylesOf(*piece_table_->DocumentModel()).GetTableStyle(index);
}

ITableCellStyle* DocumentTableStyleProvider::GetTableCellStyle(int32_t index) const {
  return TableStylesOf(*piece_table_->DocumentModel()).GetTableCellStyle(index);
}

StoryTables* FindStoryTables(const PieceTable& piece_table) {
  // Only GetStoryTables installs a story's tables, so the base the story holds is always ours.
  return static_cast<StoryTables*>(piece_table.StoryTables());
}

StoryTables& GetStoryTables(PieceTable& piece_table) {
  // The document's table styles are made before a table comes, outside any edit the table comes
  // with (making the built-in styles is no step a user should undo), and on the thread that edits:
  // a story keeps its tables' home when the document's styles are cleared for a new content, and
  // the styles made on a first read would be made by the layout worker.
  TableStylesOf(*piece_table.DocumentModel());
  if (!piece_table.StoryTables())
    piece_table.SetStoryTables(std::make_unique<StoryTables>(piece_table));
  return *FindStoryTables(piece_table);
}

}  // namespace qw
