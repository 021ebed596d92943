/*
 * Gathers what a reader learns of a floating object, then turns it into an anchor run in the
 * story. The three property objects stay in batch update from construction until
 * InsertFloatingObject, or until destruction if that is not called. The insertion first checks
 * that the object can be placed, then makes the anchor, gives it its content and copies the
 * collected values onto it.
 */
#include "formats/import/floating_object_import_info.h"

#include "model/document/piece_table.h"
#include "model/drawing/floating_object_anchor_run.h"
#include "model/formatting/index_based_object.h"
#include "model/images/office_image.h"
#include "model/story/input_position.h"
#include "model/story/simple_document_model.h"

namespace qw {

FloatingObjectImportInfo::FloatingObjectImportInfo(qw::PieceTable* piece_table)
    : piece_table_(piece_table),
      properties_(std::make_unique<qw::FloatingObjectProperties>(this)),
      shape_(std::make_unique<qw::Shape>(this)),
      text_box_properties_(std::make_unique<qw::TextBoxProperties>(this)) {
  properties_->BeginUpdate();
  shape_->BeginUpdate();
  text_box_properties_->BeginUpdate();
}

FloatingObjectImportInfo::~FloatingObjectImportInfo() {
  // Skipped once InsertFloatingObject has closed the batches, so each BeginUpdate meets just one
  // CancelUpdate.
  if (!in_batch_update_) return;
  text_box_properties_->CancelUpdate();
  shape_->CancelUpdate();
  properties_->CancelUpdate();
}

void FloatingObjectImportInfo::SetImage(std::unique_ptr<OfficeImageReference> value) {
  image_ = std::move(value);
}

bool FloatingObjectImportInfo::IsFloatingObject() const {
  const SimplePieceTable& story = *piece_table_;
  return is_floating_object_ &&
         story.DocumentModel()->DocumentCapabilities().FloatingObjectsAllowed();
}

bool FloatingObjectImportInfo::InsertFloatingObject(InputPosition& position) {
  const bool result = InsertAnchorAndContent(position);
  // Runs after a refused insertion as well. The cancels come last because InsertAnchorAndContent
  // reads the collected values while the batches are still open.
  if (in_batch_update_) {
    in_batch_update_ = false;
    text_box_properties_->CancelUpdate();
    shape_->CancelUpdate();
    properties_->CancelUpdate();
  }
  return result;
}

bool FloatingObjectImportInfo::InsertAnchorAndContent(InputPosition& position) {
  if (!IsFloatingObject()) return false;
  const bool is_text_box = shape_type_ == kTextBoxShapeType;
  // Both refusals come before the anchor is made, so a false result leaves story and position as
  // they were. Any shape type but 202 counts as a picture: type 0 with an image goes in, type 202
  // with an image but no story does not.
  if (is_text_box ? text_box_content_ == nullptr : image_ == nullptr) return false;
  FloatingObjectAnchorRun* run = InsertFloatingObjectAnchorCore(
      *piece_table_, position.ParagraphIndex(), position.LogPosition());
  // The reader goes on after the anchor.
  position.SetLogPosition(position.LogPosition() + 1);
  if (is_text_box) {
    auto content = std::make_unique<TextBoxFloatingObjectContent>(*run, text_box_content_);
    // Must precede SetContent, since the move leaves `content` null.
    content->TextBoxProperties().CopyFrom(text_box_properties_->Info());
    run->SetContent(std::move(content));
  } else {
    run->SetContent(std::make_unique<FloatingObjectPictureContent>(*run, *image_));
  }
  run->FloatingObjectProperties().CopyFrom(properties_->Info());
  run->Shape().CopyFrom(shape_->Info());
  run->SetName(name_);
  return true;
}

CustomPieceTable* FloatingObjectImportInfo::GetPieceTable() const { return piece_table_; }

}  // namespace qw
