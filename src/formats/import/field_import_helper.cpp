/*
 * Builds a field of the story from the events a reader reports in order: begin, separator and end.
 * Each event inserts one mark run at the input position, keeps its run index in the
 * ImportFieldInfo and moves the position on by one. The end event turns the kept indices into the
 * field's code and result intervals and, if the info still owned the field, adds it to the story.
 */
#include "formats/import/field_import_helper.h"

#include <algorithm>

#include "formats/import/import_records.h"
#include "model/document/piece_table.h"
#include "model/story/field.h"
#include "model/story/field_hyperlink.h"
#include "model/story/input_position.h"

namespace qw {

namespace {

// A mark takes one character: the reader goes on after it.
void Advance(InputPosition& position) { position.SetLogPosition(position.LogPosition() + 1); }

}  // namespace

void ImportFieldHelper::ProcessFieldBegin(ImportFieldInfo& field_info, InputPosition& position) {
  field_info.SetCodeStartIndex(piece_table_->InsertFieldCodeStartRunCore(
      position.ParagraphIndex(), position.LogPosition(), false));
  Advance(position);
}

void ImportFieldHelper::ProcessFieldSeparator(ImportFieldInfo& field_info,
                                              InputPosition& position) {
  field_info.SetCodeEndIndex(piece_table_->InsertFieldCodeEndRunCore(
      position.ParagraphIndex(), position.LogPosition(), false));
  Advance(position);
}

Field* ImportFieldHelper::ProcessFieldEnd(ImportFieldInfo& field_info, InputPosition& position) {
  // Both indices are 0 until set, so a begin at run 5 without a separator compares 5 >= 0 and gets
  // its code end mark here. The equal case matters too: a begin at run 0 leaves 0 and 0.
  if (field_info.CodeStartIndex() >= field_info.CodeEndIndex()) {
    ProcessFieldSeparator(field_info, position);
  }
  field_info.SetResultEndIndex(piece_table_->InsertFieldResultEndRunCore(
      position.ParagraphIndex(), position.LogPosition(), false));
  Advance(position);
  // Null when the field was taken before or came in through SetField. Field() keeps pointing at
  // the object after ownership has left the info.
  std::unique_ptr<Field> owned = field_info.TakeField();
  Field* field = field_info.Field();
  field->SetDisableUpdate(field_info.DisableUpdate());
  field->SetHideByParent(field_info.HideByParent());
  field->SetLocked(field_info.Locked());
  field->Code().SetInterval(field_info.CodeStartIndex(), field_info.CodeEndIndex());
  // The result starts one run after the code end mark: with that mark at run 8 and the end mark at
  // run 12 it is 9 to 12.
  field->Result().SetInterval(field_info.CodeEndIndex() + 1, field_info.ResultEndIndex());
  if (owned) {
    // Read before the add, while the count does not yet include this field.
    field->SetIndex(piece_table_->Fields().Count());
    piece_table_->Fields().Add(std::move(owned));
  }
  return field;
}

void ImportFieldHelper::InsertHyperlinkInstruction(const HyperlinkInfo& hyperlink_info,
                                                   InputPosition& position) {
  const std::u16string instruction =
      HyperlinkInstructionBuilder(hyperlink_info).GetFieldInstruction();
  piece_table_->InsertTextCore(position, instruction, false);
}

std::u16string RemoveControlCharacters(std::u16string_view text) {
  std::u16string result;
  result.reserve(text.size());
  // Tabs and line breaks go too, with nothing in their place: "a\tb" becomes "ab".
  std::copy_if(text.begin(), text.end(), std::back_inserter(result),
               [](char16_t ch) { return ch >= u' '; });
  return result;
}

}  // namespace qw
