// Updates one field: has it calculated and puts the new value in place of its result as one undo
// step, through the story's own insert and delete operations. The new text takes the old result's
// look group by group when the field asks for MERGEFORMAT, else the look of the field's code. In
// the final mail merge the whole field gives way to its result.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "model/core/size.h"

#include "model/fields/calculated_field_base.h"
#include "model/story/field.h"

namespace qw {

class CustomDocumentModel;
class DocumentModel;
class PieceTable;
class TextRunBase;

enum class UpdateFieldResult : uint8_t {
  FieldNotUpdated,
  FieldUpdated,
  FieldUpdatedAndCodeDeleted
};

struct UpdateFieldOperationResult {
  qw::UpdateFieldResult update_field_result = qw::UpdateFieldResult::FieldNotUpdated;
  // The fields of the new result are not to be updated after it.
  bool suppress_update_inner_code_fields = false;

  qw::UpdateFieldResult UpdateFieldResult() const { return update_field_result; }
  bool SuppressUpdateInnerCodeFields() const { return suppress_update_inner_code_fields; }
  bool operator==(const UpdateFieldOperationResult&) const = default;
};

class UpdateFieldOperation {
 public:
  UpdateFieldOperation(qw::PieceTable& piece_table, qw::MailMergeDataMode mail_merge_data_mode)
      : piece_table_(piece_table), mail_merge_data_mode_(mail_merge_data_mode) {}
  virtual ~UpdateFieldOperation() = default;

  qw::PieceTable& PieceTable() const { return piece_table_; }
  qw::MailMergeDataMode MailMergeDataMode() const { return mail_merge_data_mode_; }
  qw::DocumentModel& DocumentModel() const;

  // Never raises: a calculation or an insertion that fails leaves the old result, with every
  // change of the field's own step taken back, and answers FieldNotUpdated.
  UpdateFieldOperationResult Execute(Field& field, UpdateFieldOperationType update_type);
  UpdateFieldOperationResult InsertResult(Field& field, CalculateFieldResult* result,
                                          UpdateFieldOperationType update_type);

 protected:
  virtual void BeginFieldUpdate(Field& field);
  virtual void EndFieldUpdate();
  virtual UpdateFieldOperationResult UpdateFieldResult(CalculateFieldResult& result,
                                                       UpdateFieldOperationType update_type);
  // The size of the old result when it is exactly one inline picture, which the user may have
  // resized; unset otherwise.
  [[nodiscard]] virtual std::optional<Size> GetResultPictureSize() const;
  // With MERGEFORMAT, the paragraph that closes content of more than one paragraph, inserted at
  // `start`, takes the look of the content's last paragraph, whose own mark was not inserted.
  virtual void ApplyLastParagraphFormatting(const CustomDocumentModel& model, int32_t start);
  // The first and the last log position the new result replaces: the old result (the last one
  // before the first when it is empty), or in the final merge the whole field.
  virtual int32_t GetStartPosition(bool final_merge) const;
  virtual int32_t GetEndPosition(bool final_merge) const;
  // The inserted content from `position` up to `end` takes the look of the field's code.
  virtual void ApplyFieldCodeFormattingToModel(int32_t position, int32_t end);
  // Splits the text run at the log position, unless a run starts there.
  virtual void SplitRunAt(int32_t log_position);
  // The first code run holding something other than white space; -1 for a blank code.
  virtual int32_t GetFieldCodeFormattingRun() const;
  // The new runs [start, start + length) take the look of the old result [old_start, old_end],
  // group by group; what the old result cannot cover takes the code's look.
  virtual void CopyCharacterFormatting(int32_t start, int32_t length, int32_t old_start,
                                       int32_t old_end);
  // Every run of [start, start + length) takes the look of the run `code_run`.
  virtual void ApplyFieldCodeFormattingToRange(int32_t code_run, int32_t start, int32_t length);
  // Removes the fields lying wholly in [start, start + length) and deletes the characters.
  virtual void DeleteResultContent(int32_t start, int32_t length);
  // Puts the value at `position` and answers how many characters it took.
  virtual int32_t InsertValue(const CalculatedFieldValue& value, int32_t position);

 private:
  int32_t InsertDocumentModelContent(const CustomDocumentModel& model, int32_t position);
  void ApplyRunFormatting(const TextRunBase& source, int32_t start, int32_t length);
  // A load, a copy or an export keeps the size a resized picture result had, when the new result
  // is one picture again; an explicit update shows the new picture at its own size.
  void KeepResultPictureSize(UpdateFieldOperationType update_type,
                             const std::optional<Size>& saved_size, int32_t start, int32_t length);

  qw::PieceTable& piece_table_;
  const qw::MailMergeDataMode mail_merge_data_mode_;
  Field* field_ = nullptr;
  int32_t start_result_log_pos_ = -1;
  int32_t end_result_log_pos_ = -1;
  int32_t transaction_start_ = 0;
};

}  // namespace qw
