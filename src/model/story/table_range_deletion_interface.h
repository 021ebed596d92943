// What deleting a range asks of a story's tables. The tables library answers for a story that has
// tables (StoryTablesBase::RangeDeletion); a story without any deletes as if no paragraph stood in
// a cell. Paragraph indexes are the story's; a range is the run range being deleted.
#pragma once

#include <cstdint>

namespace qw {

class RunInfo;

// Given to the deletion of the table rows a range covers.
struct DeleteTablesOptions {
  bool document_last_paragraph_selected = false;
  bool is_deleted_some_sections = false;
  bool backspace_pressed = false;
};

class ITableRangeDeletion {
 public:
  virtual ~ITableRangeDeletion() = default;
  // The paragraph is in no cell while the next one is in one, or both lie in cells of tables of
  // different nesting levels. False for the story's last paragraph.
  virtual bool IsTableAfterParagraph(int32_t paragraph_index) const = 0;
  // Deleting paragraphs first..last brings two tables of one nesting level and one parent cell
  // together.
  virtual bool ShouldJoinTables(int32_t first, int32_t last) const = 0;
  // Joins the table ending before the paragraph with the one starting at it.
  virtual void JoinTablesAround(int32_t paragraph_index) = 0;
  // The tables the range selects completely, the innermost first.
  virtual void DeleteSelectedTables(const RunInfo& run_info,
                                    bool document_last_paragraph_selected) = 0;
  virtual bool RangeContainsTableCells(const RunInfo& run_info,
                                       bool is_deleted_some_sections) const = 0;
  // The rows the range covers completely, when the range takes whole rows; a table left without
  // rows leaves the story's tables.
  virtual void DeleteEntirelySelectedTableRows(const RunInfo& run_info,
                                               const DeleteTablesOptions& options) = 0;
};

}  // namespace qw
