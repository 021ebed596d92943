#include "model/document/delete_text_command.h"

#include <algorithm>

#include "model/core/utils_types.h"
#include "model/document/delete_content.h"
#include "model/document/document_model.h"
#include "model/document/piece_table.h"
#include "model/document/section_collection.h"
#include "model/story/simple_paragraph.h"

namespace qw {

PieceTableDeleteTextCommand::PieceTableDeleteTextCommand(qw::PieceTable& piece_table,
                                                         int32_t log_position, int32_t length)
    : CustomPieceTableCommand(piece_table), log_position_(log_position), length_(length) {
  // Past the final paragraph mark there is nothing to delete either.
  if (log_position < 0 || log_position > piece_table.DocumentEndLogPosition())
    ThrowArgumentExceptionForIntegerValue(u"logPosition", log_position);
  // A length past the story's end stops there; a negative one is a caller's mistake, refused.
  if (length < 0) ThrowArgumentExceptionForIntegerValue(u"length", length);
}

qw::PieceTable* PieceTableDeleteTextCommand::TargetPieceTable() const {
  return static_cast<qw::PieceTable*>(CustomPieceTableCommand::PieceTable());
}

void PieceTableDeleteTextCommand::CalculateApplyChangesParameters() {
  const qw::PieceTable& piece_table = *TargetPieceTable();
  paragraph_index_ = piece_table.FindParagraphIndex(log_position_, true);
  paragraph_count_ = piece_table.Paragraphs().Count();
  inside_paragraph_ = false;
  if (paragraph_index_ >= 0 && paragraph_index_ < paragraph_count_ && length_ > 0) {
    const Paragraph& paragraph = *piece_table.Paragraphs().GetItem(paragraph_index_);
    const int64_t mark = int64_t{paragraph.LogPosition()} + paragraph.Length() - 1;
    inside_paragraph_ =
        log_position_ >= paragraph.LogPosition() && int64_t{log_position_} + length_ - 1 < mark;
  }
}

void PieceTableDeleteTextCommand::ExecuteCore() {
  qw::PieceTable& piece_table = *TargetPieceTable();
  std::unique_ptr<CustomDeleteContentOperation> operation =
      piece_table.CreateDeleteContentOperation();
  operation->SetAllowPartiallyDeletingField(allow_partially_deleting_field_);
  operation->SetForceRemoveInnerFields(force_remove_inner_fields_);
  operation->SetLeaveFieldIfResultIsRemoved(leave_field_if_result_is_removed_);
  operation->SetBackspacePressed(backspace_pressed_);
  if (suppress_field_delete_) {
    // The story makes its own operation, which is of the full kind.
    static_cast<DeleteContentOperation&>(*operation).SetSuppressFieldDelete(true);
  }
  section_break_deleted_ =
      operation->Execute(log_position_, length_, document_last_paragraph_selected_);
}

void PieceTableDeleteTextCommand::ApplyChanges() {
  qw::PieceTable& piece_table = *TargetPieceTable();
  const int32_t last = piece_table.Paragraphs().Count() - 1;
  // The paragraph may have gone with the range: the change starts at the last one left.
  paragraph_index_ = std::clamp(paragraph_index_, 0, last);
  if (section_break_deleted_ && piece_table.IsMain()) {
    qw::DocumentModel& model = *piece_table.DocumentModel();
    const int32_t section =
        model.FindSectionIndex(piece_table.Paragraphs().GetItem(paragraph_index_)->LogPosition());
    if (section >= 0)
      paragraph_index_ = std::min(model.Sections().GetItem(section)->FirstParagraphIndex(), last);
  }
  const Paragraph& paragraph = *piece_table.Paragraphs().GetItem(paragraph_index_);
  // Text taken from inside one paragraph changes that paragraph only, as typed text does; a
  // range over a mark joins paragraphs and moves everything after it.
  const bool one_paragraph = inside_paragraph_ && !section_break_deleted_ &&
                             piece_table.Paragraphs().Count() == paragraph_count_;
  piece_table.ApplyChanges(DocumentModelChangeType::DeleteContent, paragraph.FirstRunIndex(),
                           one_paragraph ? paragraph.LastRunIndex() : kMaxInt);
}

}  // namespace qw
