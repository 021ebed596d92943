// Deleting a range of a story, with undo.
//
// DeleteContentOperation first drops the bookmarks and range permissions that lie inside the range,
// then looks at the fields the range touches: a range that is exactly a field's visible result
// takes the whole field, a range that cuts a field keeps the field's marks and hidden part, and
// fields lying wholly inside go as fields. What remains is deleted by the section delete, which
// takes whole sections and hands the rest to the paragraph delete.
//
// Both delete operations walk a range backwards, from its last paragraph (or section) to its first,
// so the indexes still to be visited never move. The story's final paragraph mark always stays, so
// a story never loses its last paragraph, and a table cell's end mark stays unless allowed.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "model/story/delete_content_operation.h"
#include "model/story/table_range_deletion_interface.h"

namespace qw {

class Field;
class Paragraph;
class PieceTable;
class BookmarkBase;
class RangePermission;

class DeleteContentOperation : public DeleteContentOperationBase {
 public:
  explicit DeleteContentOperation(qw::PieceTable* piece_table);
  // Fields are not looked at: the range is deleted plainly (the update of a field's result).
  bool SuppressFieldDelete() const { return suppress_field_delete_; }
  void SetSuppressFieldDelete(bool value) { suppress_field_delete_ = value; }

  // Log positions: End is one past the range's last character.
  static bool ShouldDeleteBookmark(const BookmarkBase& bookmark, int32_t start, int32_t end);
  static bool ShouldDeleteRangePermission(const RangePermission& permission, int32_t start,
                                          int32_t end);

 protected:
  std::unique_ptr<SelectionBasedOperation> CreateDeleteOperation(
      int32_t start, int32_t length, bool document_last_paragraph_selected) override;
  void PrepareDeleteContent(const RunInfo& run_info) override;
  void DeleteRange(const RunInfo& run_info, bool document_last_paragraph_selected) override;
  void DeleteBookmarksAndRangePermissions(const RunInfo& run_info);
  // False when the caller is to delete the (possibly widened) range plainly.
  bool DeleteRangeWithFields(RunInfo& run_info, bool document_last_paragraph_selected);

 private:
  qw::PieceTable* const piece_table_;  // not owned; the base keeps the same story
  bool suppress_field_delete_ = false;
};

// Deletes a range that cuts fields: the fields lying wholly inside go as fields, and of the rest
// only what the fields do not protect (their marks, and the part each one hides).
class DeleteContentWithFieldsOperation : public DeleteContentOperationBase {
 public:
  explicit DeleteContentWithFieldsOperation(qw::PieceTable* piece_table);

  void RemoveFieldsInRange(const RunInfo& run_info);
  // Last to first in the collection.
  std::vector<Field*> GetFieldsToRemove(const RunInfo& run_info) const;
  static bool IsFieldInRange(const Field& field, const RunInfo& run_info);
  // The fields lying wholly inside the range, first to last in the collection.
  std::vector<Field*> FieldsInRange(const RunInfo& run_info) const;
  // Some field lies wholly inside the range and yet stays (it sits in the part its parent
  // hides): its runs must not go without it.
  bool KeepsAFieldInRange(const RunInfo& run_info) const;
  // A field lying wholly inside the range goes with it only where its runs go too: not when a
  // parent that stays hides it or is hidden itself, nor with a parent in the range that stays
  // (unless inner fields are forced out).
  bool GoesWithRange(const Field& field, const RunInfo& run_info) const;
  static bool IsParentFieldRemoved(const Field& field, const RunInfo& run_info);
  // The field lies in the part its parent does not show.
  static bool IsFieldInHiddenPartOfParent(const Field& field);
  bool IsProtectedFieldRun(int32_t run_index) const;
  // The fields lying wholly inside go, then every run of the range the fields do not protect.
  void DeleteRange(const RunInfo& run_info, bool document_last_paragraph_selected) override;

 protected:
  std::unique_ptr<SelectionBasedOperation> CreateDeleteOperation(
      int32_t start, int32_t length, bool document_last_paragraph_selected) override;
  void DeleteRangeSkippingFieldMarks(const DocumentModelPosition& start,
                                     const DocumentModelPosition& end,
                                     bool document_last_paragraph_selected);

 private:
  qw::PieceTable* const piece_table_;  // not owned; the base keeps the same story
};

// Removes whole sections of the main story with their section objects and cuts partial sections
// at their edges; every other story's range goes to the paragraph delete. Answers true when a
// section break went.
class DeleteSectionOperation : public SelectionBasedOperation {
 public:
  explicit DeleteSectionOperation(qw::PieceTable* piece_table);
  // Set once the head of a last section that began in another section was deleted; every
  // paragraph delete started afterwards is told.
  bool IsDeletedSomeSections() const { return is_deleted_some_sections_; }

 protected:
  bool ExecuteCore(const RunInfo& run_info, bool document_last_paragraph_selected) override;
  bool IsSingleParagraphRange(const RunInfo& run_info,
                              bool document_last_paragraph_selected) override;
  bool IsParagraphMarkOnlyRange(const RunInfo& run_info,
                                const SingleParagraphRangeOptions& options) override;
  void ProcessParagraphMarkOnly(const RunInfo& run_info,
                                bool document_last_paragraph_selected) override;
  void ProcessPartialParagraph(const RunInfo& run_info,
                               const SingleParagraphRangeOptions& options) override;
  void ProcessMultipleParagraphRange(const RunInfo& run_info,
                                     bool document_last_paragraph_selected) override;
  bool ProcessFirstParagraph(const RunInfo& run_info,
                             bool document_last_paragraph_selected) override;
  bool ProcessMiddleParagraphs(const RunInfo& run_info,
                               const MiddleParagraphsOptions& options) override;
  void ProcessLastParagraph(const RunInfo& run_info,
                            bool document_last_paragraph_selected) override;
  void DeleteWholeSections(int32_t first, int32_t count, bool document_last_paragraph_selected);
  void DeleteSectionsContent(int32_t first, int32_t end);

 private:
  qw::PieceTable& Table() const { return *piece_table_; }
  int32_t SectionOf(int32_t paragraph_index) const;
  // Answers the sections between the start's and the end's that are left whole.
  int32_t DeleteLastSectionPart(const RunInfo& run_info, bool document_last_paragraph_selected);
  void DeleteThroughParagraphs(int32_t start, int32_t end, bool document_last_paragraph_selected);

  qw::PieceTable* const piece_table_;  // not owned; the base keeps the same story
  bool is_deleted_some_sections_ = false;
};

// Removes runs and paragraphs: merges the paragraphs at the cut, carries or drops list numbering,
// deletes the table rows the range covers completely, keeps table cells' end marks and joins two
// tables that become neighbours.
class DeleteParagraphOperation : public SelectionBasedOperation {
 public:
  explicit DeleteParagraphOperation(qw::PieceTable* piece_table);
  // The section delete runs a paragraph delete over a range it already holds.
  bool ExecuteCore(const RunInfo& run_info, bool document_last_paragraph_selected) override;

  bool AllowedDeleteLastParagraphInTableCell() const {
    return allowed_delete_last_paragraph_in_table_cell_;
  }
  void SetAllowedDeleteLastParagraphInTableCell(bool value) {
    allowed_delete_last_paragraph_in_table_cell_ = value;
  }
  bool IsDeletedSomeSections() const { return is_deleted_some_sections_; }
  void SetIsDeletedSomeSections(bool value) { is_deleted_some_sections_ = value; }

 protected:
  bool IsSingleParagraphRange(const RunInfo& run_info,
                              bool document_last_paragraph_selected) override;
  bool IsParagraphMarkOnlyRange(const RunInfo& run_info,
                                const SingleParagraphRangeOptions& options) override;
  void ProcessParagraphMarkOnly(const RunInfo& run_info,
                                bool document_last_paragraph_selected) override;
  void ProcessPartialParagraph(const RunInfo& run_info,
                               const SingleParagraphRangeOptions& options) override;
  void ProcessMultipleParagraphRange(const RunInfo& run_info,
                                     bool document_last_paragraph_selected) override;
  bool ProcessFirstParagraph(const RunInfo& run_info,
                             bool document_last_paragraph_selected) override;
  bool ProcessMiddleParagraphs(const RunInfo& run_info,
                               const MiddleParagraphsOptions& options) override;
  void ProcessLastParagraph(const RunInfo& run_info,
                            bool document_last_paragraph_selected) override;
  void ProcessRangeWithTables(const RunInfo& run_info, bool document_last_paragraph_selected);
  void ProcessTableParagraphs(const RunInfo& run_info, bool document_last_paragraph_selected);
  void DeleteParagraphsKeepingCellEnds(int32_t first, int32_t count);

 private:
  qw::PieceTable& Table() const { return *piece_table_; }
  Paragraph& ParagraphAt(int32_t index) const;
  ITableRangeDeletion* Tables() const;
  int32_t DeleteLastParagraphPart(const RunInfo& run_info);
  // True when the runs went with the mark and the paragraph is to join the next one.
  bool DeleteRunsInParagraph(const RunInfo& run_info, bool allow_merge);
  void MergeWithNextParagraph(int32_t paragraph_index);
  void MergeParagraphsNumbering(Paragraph& paragraph, bool use_first);
  void DeleteWholeParagraphs(int32_t first, int32_t count);
  bool ShouldJoinTables(int32_t first, int32_t last) const;
  void JoinTablesAround(int32_t paragraph_index);
  bool IsRangeEndAtCellEnd(const RunInfo& run_info) const;
  bool IsTableAfterRangeEnd(const RunInfo& run_info) const;
  bool IsEmptyListParagraph(const Paragraph& paragraph) const;
  DeleteTablesOptions TablesOptions(bool document_last_paragraph_selected) const;

  qw::PieceTable* const piece_table_;  // not owned; the base keeps the same story
  bool allowed_delete_last_paragraph_in_table_cell_ = false;
  bool is_process_content_cross_parent_execute_ = false;
  bool is_deleted_some_sections_ = false;
};

}  // namespace qw
