// The command through which a story's content is deleted as one undo step: it runs the story's
// delete-content operation and reports the change from the paragraph the range started in (from
// its section's first paragraph when a section break went).
#pragma once

#include <cstdint>

#include "model/story/piece_table_commands.h"

namespace qw {

class PieceTable;

class PieceTableDeleteTextCommand : public CustomPieceTableCommand {
 public:
  // A negative position raises the "logPosition" error before anything changes.
  PieceTableDeleteTextCommand(qw::PieceTable& piece_table, int32_t log_position, int32_t length);

  qw::PieceTable* TargetPieceTable() const;
  int32_t LogPosition() const { return log_position_; }
  int32_t Length() const { return length_; }
  bool AllowPartiallyDeletingField() const { return allow_partially_deleting_field_; }
  void SetAllowPartiallyDeletingField(bool value) { allow_partially_deleting_field_ = value; }
  bool LeaveFieldIfResultIsRemoved() const { return leave_field_if_result_is_removed_; }
  void SetLeaveFieldIfResultIsRemoved(bool value) { leave_field_if_result_is_removed_ = value; }
  bool ForceRemoveInnerFields() const { return force_remove_inner_fields_; }
  void SetForceRemoveInnerFields(bool value) { force_remove_inner_fields_ = value; }
  bool BackspacePressed() const { return backspace_pressed_; }
  void SetBackspacePressed(bool value) { backspace_pressed_ = value; }
  // The range takes the story's final paragraph mark, which may then go too.
  bool DocumentLastParagraphSelected() const { return document_last_paragraph_selected_; }
  void SetDocumentLastParagraphSelected(bool value) { document_last_paragraph_selected_ = value; }
  // Fields are not looked at: the range goes plainly (a field's old result being replaced).
  bool SuppressFieldDelete() const { return suppress_field_delete_; }
  void SetSuppressFieldDelete(bool value) { suppress_field_delete_ = value; }

  // The paragraph from which the change is reported, once the command ran.
  int32_t ParagraphIndex() const { return paragraph_index_; }
  // What the last Execute answered: a section break was deleted.
  bool SectionBreakDeleted() const { return section_break_deleted_; }

 protected:
  void CalculateExecutionParameters() override {}
  void CalculateApplyChangesParameters() override;
  void ExecuteCore() override;
  void ApplyChanges() override;

 private:
  const int32_t log_position_;
  const int32_t length_;
  bool allow_partially_deleting_field_ = false;
  bool leave_field_if_result_is_removed_ = false;
  bool force_remove_inner_fields_ = false;
  bool backspace_pressed_ = false;
  bool document_last_paragraph_selected_ = false;
  bool suppress_field_delete_ = false;
  int32_t paragraph_index_ = -1;
  // The range lies inside one paragraph, before its mark, and the story's paragraph count.
  bool inside_paragraph_ = false;
  int32_t paragraph_count_ = 0;
  bool section_break_deleted_ = false;
};

}  // namespace qw
