// Bases of deleting content and of the operations that walk a range paragraph by paragraph.
// The full-model operations with their per-paragraph steps derive from these.
#pragma once

#include <cstdint>
#include <memory>

#include "model/core/document_model_position.h"

namespace qw {

class SimpleDocumentModel;
class SimplePieceTable;

// What the steps for a range inside one paragraph are told.
struct SingleParagraphRangeOptions {
  bool allow_merge = true;  // the paragraph may join the next one when its mark goes
  bool document_last_paragraph_selected = false;
};

// What the step for the middle paragraphs of a longer range is told.
struct MiddleParagraphsOptions {
  bool first_result = false;  // what the step for the first paragraph answered
  bool document_last_paragraph_selected = false;
  // A deletion walks backwards: the whole paragraphs (or sections) that the step for the last
  // one left between it and the first one.
  int32_t whole_count = 0;
};

// Walks the run range of a selection: a range inside one paragraph is handled as a whole (a
// paragraph mark alone, or part of a paragraph), a longer one as its first, middle and last
// paragraphs.
class SelectionBasedOperation {
 public:
  explicit SelectionBasedOperation(SimplePieceTable* piece_table) : piece_table_(piece_table) {}
  virtual ~SelectionBasedOperation() = default;

  SimplePieceTable* PieceTable() const { return piece_table_; }
  SimpleDocumentModel* DocumentModel() const;
  // The user deleted backwards.
  bool BackspacePressed() const { return backspace_pressed_; }
  void SetBackspacePressed(bool value) { backspace_pressed_ = value; }
  // Inside the model's update and one history transaction; leaves the selection's changed mark as
  // it found it when it was clear. A length of 0 or less does nothing and answers false.
  bool Execute(int32_t start, int32_t length, bool document_last_paragraph_selected);

 protected:
  virtual void AfterExecute() {}
  virtual void BeforeExecute() {}
  virtual bool IsParagraphMarkOnlyRange(const RunInfo& run_info,
                                        const SingleParagraphRangeOptions& options) = 0;
  virtual bool IsSingleParagraphRange(const RunInfo& run_info,
                                      bool document_last_paragraph_selected) = 0;
  virtual void ProcessParagraphMarkOnly(const RunInfo& run_info,
                                        bool document_last_paragraph_selected) = 0;
  virtual void ProcessPartialParagraph(const RunInfo& run_info,
                                       const SingleParagraphRangeOptions& options) = 0;
  virtual bool ProcessSingleParagraphRange(const RunInfo& run_info,
                                           const SingleParagraphRangeOptions& options);
  virtual void ProcessMultipleParagraphRange(const RunInfo& run_info,
                                             bool document_last_paragraph_selected);
  virtual bool ProcessFirstParagraph(const RunInfo& run_info,
                                     bool document_last_paragraph_selected) = 0;
  virtual bool ProcessMiddleParagraphs(const RunInfo& run_info,
                                       const MiddleParagraphsOptions& options) = 0;
  virtual void ProcessLastParagraph(const RunInfo& run_info,
                                    bool document_last_paragraph_selected) = 0;
  // Core deletes the range; Execute opens the update and the transaction around it.
  virtual bool ExecuteCore(const RunInfo& run_info, bool document_last_paragraph_selected);

 private:
  SimplePieceTable* piece_table_;
  bool backspace_pressed_ = false;
};

class CustomDeleteContentOperation {
 public:
  explicit CustomDeleteContentOperation(SimplePieceTable* piece_table)
      : piece_table_(piece_table) {}
  virtual ~CustomDeleteContentOperation() = default;

  SimplePieceTable* PieceTable() const { return piece_table_; }
  SimpleDocumentModel* DocumentModel() const;
  bool AllowPartiallyDeletingField() const { return allow_partially_deleting_field_; }
  void SetAllowPartiallyDeletingField(bool value) { allow_partially_deleting_field_ = value; }
  bool BackspacePressed() const { return backspace_pressed_; }
  void SetBackspacePressed(bool value) { backspace_pressed_ = value; }
  bool ForceRemoveInnerFields() const { return force_remove_inner_fields_; }
  void SetForceRemoveInnerFields(bool value) { force_remove_inner_fields_ = value; }
  bool LeaveFieldIfResultIsRemoved() const { return leave_field_if_result_is_removed_; }
  void SetLeaveFieldIfResultIsRemoved(bool value) { leave_field_if_result_is_removed_ = value; }

  // True when a section break was deleted.
  virtual bool Execute(int32_t start, int32_t length, bool document_last_paragraph_selected) = 0;

 private:
  SimplePieceTable* piece_table_;
  bool allow_partially_deleting_field_ = false;
  bool backspace_pressed_ = false;
  bool force_remove_inner_fields_ = false;
  bool leave_field_if_result_is_removed_ = false;
};

// Execute builds the run range, then, in one history transaction, prepares, deletes the range and
// finishes. Every stretch goes through the selection-based operation that CreateDeleteOperation
// makes; the answer is true once one of them removed a section break.
class DeleteContentOperationBase : public CustomDeleteContentOperation {
 public:
  using CustomDeleteContentOperation::CustomDeleteContentOperation;
  bool Execute(int32_t start, int32_t length, bool document_last_paragraph_selected) override;
  // What the last Execute (or the stretches deleted since) answered.
  bool DeletingResult() const { return deleting_result_; }

 protected:
  virtual void AfterDeleteContent() {}
  virtual void PrepareDeleteContent(const RunInfo&) {}
  virtual std::unique_ptr<SelectionBasedOperation> CreateDeleteOperation(
      int32_t start, int32_t length, bool document_last_paragraph_selected) = 0;
  // Deletes the whole range plainly.
  virtual void DeleteRange(const RunInfo& run_info, bool document_last_paragraph_selected);
  // From the start's character through the end's, both included.
  void DeleteContentBetween(const DocumentModelPosition& start, const DocumentModelPosition& end,
                            bool document_last_paragraph_selected);
  // Core hands the stretch to a new delete operation and keeps what it answers.
  void DeleteContentCore(int32_t start, int32_t length, bool document_last_paragraph_selected);
  // A stretch another operation deleted on this one's behalf counts as this one's.
  void AddDeletingResult(bool value) { deleting_result_ = deleting_result_ || value; }

 private:
  bool deleting_result_ = false;  // stays true once a section break went
};

}  // namespace qw
