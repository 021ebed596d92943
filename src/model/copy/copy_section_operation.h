// Copying a range of one story into another story at a copy manager's target position.
//
// The section copy walks the range section by section (in the main story; any other story is
// one piece), makes a target section for every section mark it copies, hands the content between
// marks to the paragraph copy, rebuilds the tables of that content and joins a pasted table with
// a table just before it. Around that it widens the range over fields it would cut, registers
// the copied fields in the target, copies bookmarks and range permissions and updates the copied
// fields.
//
// Execute leaves the source as it found it on every path, failure included: the runs split to
// make the range are joined again, layout is no longer suppressed, and a source whose undo was
// switched on for the copy gets its capability back.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "model/core/document_model_position.h"
#include "model/core/utils_types.h"
#include "model/story/field.h"

namespace qw {

class CopyFieldsOperation;
class DocumentModel;
class DocumentModelCopyManager;
class PieceTable;
class Section;
class CopyBookmarksOperation;

// The walk over a range shared by the section and the paragraph copies: a range within one
// piece (a section, or a paragraph) is a mark step or a partial step; a longer range is its
// first piece, the pieces between, and the last piece.
class CopyOperationBase {
 public:
  explicit CopyOperationBase(DocumentModelCopyManager& copy_manager);
  virtual ~CopyOperationBase() = default;
  CopyOperationBase(const CopyOperationBase&) = delete;
  CopyOperationBase& operator=(const CopyOperationBase&) = delete;

  DocumentModelCopyManager& CopyManager() const { return *copy_manager_; }
  qw::PieceTable* SourcePieceTable() const;
  qw::PieceTable* TargetPieceTable() const;
  DocumentModel* SourceModel() const;
  DocumentModel* TargetModel() const;
  DocumentModelPosition& TargetPosition() const;

  // Inside the source's update and a history transaction: the range (its runs split at its ends)
  // goes through ExecuteCore. A length of 0 or less copies nothing and answers false.
  bool Execute(int32_t start, int32_t length, bool document_last_paragraph_selected);
  virtual bool ExecuteCore(const RunInfo& run_info, bool document_last_paragraph_selected);

 protected:
  virtual bool ShouldProcessSingleParagraph(const RunInfo& run_info) const = 0;
  virtual bool ShouldProcessParagraphMark(const RunInfo& run_info) const = 0;
  virtual bool ProcessSingleParagraphRange(const RunInfo& run_info,
                                           bool document_last_paragraph_selected);
  virtual void ProcessParagraphMark(const RunInfo& run_info) = 0;
  virtual void ProcessPartialParagraph(const RunInfo& run_info) = 0;
  // Answers how many pieces the middle step is to handle.
  virtual int32_t ProcessFirstParagraph(const RunInfo& run_info) = 0;
  // Answers whether the last piece is left for ProcessLastParagraph.
  virtual bool ProcessMiddleParagraphs(const RunInfo& run_info, int32_t count) = 0;
  virtual void ProcessLastParagraph(const RunInfo& run_info,
                                    bool document_last_paragraph_selected) = 0;
  void ProcessMultiParagraphRange(const RunInfo& run_info, bool document_last_paragraph_selected);
  // A range of the source from `start` to `end`, both log positions of characters in it.
  RunInfo SourceRange(int32_t start, int32_t end) const;

 private:
  DocumentModelCopyManager* copy_manager_;  // not owned
};

// Paragraph by paragraph and run by run, for content without section marks.
class CopyParagraphOperation : public CopyOperationBase {
 public:
  using CopyOperationBase::CopyOperationBase;
  bool IsMergingTableCell() const { return is_merging_table_cell_; }
  void SetIsMergingTableCell(bool value) { is_merging_table_cell_ = value; }
  // In one transaction of the target's history; the last-paragraph flag is not passed on.
  bool ExecuteCore(const RunInfo& run_info, bool document_last_paragraph_selected) override;

 protected:
  bool ShouldProcessSingleParagraph(const RunInfo& run_info) const override;
  bool ShouldProcessParagraphMark(const RunInfo& run_info) const override;
  void ProcessParagraphMark(const RunInfo& run_info) override;
  void ProcessPartialParagraph(const RunInfo& run_info) override;
  int32_t ProcessFirstParagraph(const RunInfo& run_info) override;
  bool ProcessMiddleParagraphs(const RunInfo& run_info, int32_t count) override;
  void ProcessLastParagraph(const RunInfo& run_info,
                            bool document_last_paragraph_selected) override;

 private:
  void CopyParagraph(int32_t start_run_index, int32_t paragraph_index);
  void CopyParagraphs(int32_t first, int32_t last);
  void CopyRuns(int32_t from, int32_t to);
  void InsertSpaceInsteadOfParagraph();
  bool ShouldInsertParagraphBeforeCopy(const RunInfo& run_info) const;
  void InsertParagraphBeforeTable();
  void DeleteTargetParagraphMark();
  bool CarriesOwnNumbering(int32_t paragraph_index) const;
  void CopyNumbering(int32_t source_paragraph_index);

  bool is_merging_table_cell_ = false;
};

class CopySectionOperation : public CopyOperationBase {
 public:
  explicit CopySectionOperation(DocumentModelCopyManager& copy_manager);
  ~CopySectionOperation() override;

  bool ShouldCopyBookmarks() const { return should_copy_bookmarks_; }
  void SetShouldCopyBookmarks(bool value) { should_copy_bookmarks_ = value; }
  bool FixLastParagraph() const { return fix_last_paragraph_; }
  void SetFixLastParagraph(bool value) { fix_last_paragraph_ = value; }
  bool IsMergingTableCell() const { return is_merging_table_cell_; }
  void SetIsMergingTableCell(bool value) { is_merging_table_cell_ = value; }
  // Kept for callers; the copy does not read it.
  bool SuppressParentFieldsUpdate() const { return suppress_parent_fields_update_; }
  void SetSuppressParentFieldsUpdate(bool value) { suppress_parent_fields_update_ = value; }
  bool AllowCopyWholeFieldResult() const { return allow_copy_whole_field_result_; }
  void SetAllowCopyWholeFieldResult(bool value) { allow_copy_whole_field_result_ = value; }
  bool SuppressFieldsUpdate() const { return suppress_fields_update_; }
  void SetSuppressFieldsUpdate(bool value) { suppress_fields_update_ = value; }
  bool SuppressCopySectionProperties() const { return suppress_copy_section_properties_; }
  void SetSuppressCopySectionProperties(bool value) { suppress_copy_section_properties_ = value; }
  bool SuppressJoinTables() const { return suppress_join_tables_; }
  void SetSuppressJoinTables(bool value) { suppress_join_tables_ = value; }
  bool RemoveLeadingPageBreak() const { return remove_leading_page_break_; }
  void SetRemoveLeadingPageBreak(bool value) { remove_leading_page_break_ = value; }
  qw::UpdateFieldOperationType UpdateFieldOperationType() const {
    return update_field_operation_type_;
  }
  void SetUpdateFieldOperationType(qw::UpdateFieldOperationType value) {
    update_field_operation_type_ = value;
  }

  bool ExecuteCore(const RunInfo& run_info, bool document_last_paragraph_selected) override;
  // After bookmarks were copied apart (ShouldCopyBookmarks off): updates the fields of every
  // copy made since, in order.
  void AfterBookmarkCopied();
  void AfterBookmarkCopied(CopyFieldsOperation& operation);
  virtual std::unique_ptr<CopyBookmarksOperation> CreateCopyBookmarksOperation();

 protected:
  bool ShouldProcessSingleParagraph(const RunInfo& run_info) const override;
  bool ShouldProcessParagraphMark(const RunInfo& run_info) const override;
  bool ProcessSingleParagraphRange(const RunInfo& run_info,
                                   bool document_last_paragraph_selected) override;
  void ProcessParagraphMark(const RunInfo& run_info) override;
  void ProcessPartialParagraph(const RunInfo& run_info) override;
  int32_t ProcessFirstParagraph(const RunInfo& run_info) override;
  bool ProcessMiddleParagraphs(const RunInfo& run_info, int32_t count) override;
  void ProcessLastParagraph(const RunInfo& run_info,
                            bool document_last_paragraph_selected) override;

 private:
  bool IsMainPieceTable() const;
  bool IsCopyBetweenModels() const;
  Section& SourceSection(int32_t paragraph_index) const;
  int32_t SourceSectionIndex(int32_t paragraph_index) const;
  void CopyFirstSectionPart(const RunInfo& run_info, const Section& section);
  void CopyWholeSections(int32_t first_section_index, int32_t count);
  // The section's mark into the target (a section when the target can hold one), its content
  // before the mark, and the target position past the mark.
  void CopySectionWithContent(const Section& section, int32_t content_start, int32_t content_end);
  bool TryCopyLastSectionProperties(const RunInfo& run_info, bool document_last_paragraph_selected);
  bool IsTargetInLastSection() const;
  bool ShouldCopyLastSectionProperties(const Section& source, const Section& target) const;
  static bool IsEmptySection(const Section& section);
  void JoinTablesAtCopyStart(const RunInfo& run_info);

  bool should_copy_bookmarks_ = true;
  bool fix_last_paragraph_ = false;
  bool is_merging_table_cell_ = false;
  bool suppress_parent_fields_update_ = false;
  bool allow_copy_whole_field_result_ = false;
  bool suppress_fields_update_ = false;
  bool suppress_copy_section_properties_ = false;
  bool suppress_join_tables_ = false;
  bool remove_leading_page_break_ = false;
  qw::UpdateFieldOperationType update_field_operation_type_ = qw::UpdateFieldOperationType::Copy;
  std::vector<std::unique_ptr<CopyFieldsOperation>> unfinished_copy_operations_;
};

// The section copy of `source_model` for the manager (the document's factory of the copy).
std::unique_ptr<CopySectionOperation> CreateCopySectionOperation(DocumentModel& source_model,
                                                                 DocumentModelCopyManager& manager);

// Whole-story copies (text boxes, notes) go through the section copy from now on; called once
// at start-up.
void InstallStoryCopier();

}  // namespace qw
