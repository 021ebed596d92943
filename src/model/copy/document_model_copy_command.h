// Copying ranges of a story into the main story of another (usually new) document model, and
// the copying of bookmarks and range permissions that follows the content.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "model/copy/copy_section_operation.h"
#include "model/story/piece_table_commands.h"

namespace qw {

class BookmarkBase;
class DocumentModelCopyOptions;

// Copies the bookmarks and permissions lying wholly in a range, relative to the target position
// at which the range's content began.
class CopyBookmarksOperation : public CopySectionOperation {
 public:
  using CopySectionOperation::CopySectionOperation;
  const DocumentModelPosition& TargetBookmarksPosition() const {
    return target_bookmarks_position_;
  }
  void SetTargetBookmarksPosition(const DocumentModelPosition& value) {
    target_bookmarks_position_ = value;
  }
  bool ExecuteCore(const RunInfo& run_info, bool document_last_paragraph_selected) override;
  // In the updates of the source and then the target.
  void CopyBookmarksToTargetModel(const RunInfo& run_info,
                                  const DocumentModelPosition& target_position);

 private:
  void CopyIntervals(const RunInfo& run_info, const DocumentModelPosition& target_position);

  DocumentModelPosition target_bookmarks_position_;
};

class BookmarkCopyOperationBase {
 public:
  virtual ~BookmarkCopyOperationBase() = default;
  // The intervals lying wholly inside the range.
  virtual std::vector<BookmarkBase*> GetEntireBookmarks(const qw::PieceTable& source, int32_t start,
                                                        int32_t length) const = 0;
  virtual void InsertBookmark(qw::PieceTable& target, int32_t start, int32_t length,
                              const BookmarkBase& source) const = 0;
};

class BookmarkCopyOperation : public BookmarkCopyOperationBase {
 public:
  bool ForceUpdateInterval() const { return force_update_interval_; }
  void SetForceUpdateInterval(bool value) { force_update_interval_ = value; }
  std::vector<BookmarkBase*> GetEntireBookmarks(const qw::PieceTable& source, int32_t start,
                                                int32_t length) const override;
  // A bookmark of the source's name over the range.
  void InsertBookmark(qw::PieceTable& target, int32_t start, int32_t length,
                      const BookmarkBase& source) const override;

 private:
  bool force_update_interval_ = false;
};

// A permission travels only into a model made for export or by a command, or out of a document
// whose protection is off: a protected document's permissions stay with it.
class RangePermissionCopyOperation : public BookmarkCopyOperationBase {
 public:
  std::vector<BookmarkBase*> GetEntireBookmarks(const qw::PieceTable& source, int32_t start,
                                                int32_t length) const override;
  void InsertBookmark(qw::PieceTable& target, int32_t start, int32_t length,
                      const BookmarkBase& source) const override;
};

class DocumentModelCopyCommand : public CustomPieceTableCommand {
 public:
  DocumentModelCopyCommand(qw::PieceTable& source_piece_table, qw::DocumentModel& target_model,
                           const DocumentModelCopyOptions& options);
  qw::PieceTable* SourcePieceTable() const;

  int32_t TableCopyFromNestedLevel() const { return table_copy_from_nested_level_; }
  void SetTableCopyFromNestedLevel(int32_t value) { table_copy_from_nested_level_ = value; }
  bool AllowCopyWholeFieldResult() const { return allow_copy_whole_field_result_; }
  void SetAllowCopyWholeFieldResult(bool value) { allow_copy_whole_field_result_ = value; }
  bool FixLastParagraph() const { return fix_last_paragraph_; }
  void SetFixLastParagraph(bool value) { fix_last_paragraph_ = value; }
  bool SuppressFieldsUpdate() const { return suppress_fields_update_; }
  void SetSuppressFieldsUpdate(bool value) { suppress_fields_update_ = value; }
  qw::DocumentModel& TargetModel() const { return *target_model_; }
  const DocumentModelCopyOptions& Options() const { return *options_; }
  bool RemoveLeadingPageBreak() const { return remove_leading_page_break_; }
  void SetRemoveLeadingPageBreak(bool value) { remove_leading_page_break_ = value; }
  qw::UpdateFieldOperationType UpdateFieldOperationType() const {
    return update_field_operation_type_;
  }
  void SetUpdateFieldOperationType(qw::UpdateFieldOperationType value) {
    update_field_operation_type_ = value;
  }
  bool UpdateIntervals() const { return update_intervals_; }
  void SetUpdateIntervals(bool value) { update_intervals_ = value; }

  // The source's default formatting and document settings become the target's.
  static void ReplaceDefaultProperties(qw::DocumentModel& target_model,
                                       qw::DocumentModel& source_model);
  // Every target style with a namesake in the source takes that style's properties.
  static void ReplaceDefaultStyles(qw::DocumentModel& target_model,
                                   qw::DocumentModel& source_model);
  virtual std::unique_ptr<CopyBookmarksOperation> CreateCopyBookmarksOperation(
      DocumentModelCopyManager& copy_manager);

 protected:
  void ExecuteCore() override { PerformChange(); }
  virtual void PerformChange();
  void CalculateExecutionParameters() override {}
  void CalculateApplyChangesParameters() override {}
  void ApplyChanges() override {}

 private:
  // The copied tables get the grid the widest row has, then are normalized.
  void RepairCopiedTables();

  int32_t table_copy_from_nested_level_ = -1;
  bool allow_copy_whole_field_result_ = false;
  bool fix_last_paragraph_ = false;
  bool suppress_fields_update_ = false;
  qw::DocumentModel* target_model_;          // not owned
  const DocumentModelCopyOptions* options_;  // not owned
  bool remove_leading_page_break_ = false;
  qw::UpdateFieldOperationType update_field_operation_type_ = qw::UpdateFieldOperationType::Copy;
  bool update_intervals_ = false;
};

std::unique_ptr<DocumentModelCopyCommand> CreateDocumentModelCopyCommand(
    qw::PieceTable& source_piece_table, qw::DocumentModel& target_model,
    const DocumentModelCopyOptions& options);

}  // namespace qw
