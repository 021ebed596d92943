// What a document model knows of itself beside its content: the file it was loaded from or
// saved to, the separators it shows numbers with, and the flags that mark a short-lived model
// or change how content is loaded into it.
//
// One object per document model, made with it. The separators are read again from the culture
// at every clear; everything else keeps its value until it is set.
#pragma once

#include <cstdint>
#include <string>
#include <utility>

namespace qw {

// What a reader met in a file and the model does not hold: the comments, which are skipped, and
// the tracked changes, whose inserted text stays as ordinary text and whose deleted text is left
// out; and what a damaged file held that could not be read: its drawings, which are left out, and
// the formatting of its paragraphs, whose text stays in plain paragraphs. The window tells the
// user when such a document opens.
struct UnkeptContent {
  int32_t comments = 0;
  int32_t tracked_changes = 0;
  bool damaged_drawings = false;
  bool damaged_paragraph_formatting = false;
  bool Empty() const {
    return comments == 0 && tracked_changes == 0 && !damaged_drawings &&
           !damaged_paragraph_formatting;
  }
};

class DocumentModelFlags final {
 public:
  // The file the document was loaded from or saved to.
  const std::u16string& DocumentFileName() const { return document_file_name_; }
  void SetDocumentFileName(std::u16string value) { document_file_name_ = std::move(value); }
  // The user's number separators.
  const std::u16string& NumberDecimalSeparator() const { return number_decimal_separator_; }
  void SetNumberDecimalSeparator(std::u16string value) {
    number_decimal_separator_ = std::move(value);
  }
  const std::u16string& NumberGroupSeparator() const { return number_group_separator_; }
  void SetNumberGroupSeparator(std::u16string value) { number_group_separator_ = std::move(value); }
  // The short-lived models: one holding a field result, one built by a command.
  bool FieldResultModel() const { return field_result_model_; }
  void SetFieldResultModel(bool value) { field_result_model_ = value; }
  bool IntermediateModel() const { return intermediate_model_; }
  void SetIntermediateModel(bool value) { intermediate_model_ = value; }
  bool ShouldApplyAppearanceProperties() const { return should_apply_appearance_properties_; }
  void SetShouldApplyAppearanceProperties(bool value) {
    should_apply_appearance_properties_ = value;
  }
  bool DisableCheckDocumentModelIntegrity() const { return disable_check_integrity_; }
  void SetDisableCheckDocumentModelIntegrity(bool value) { disable_check_integrity_ = value; }
  // Emptied with the content, filled by the reader of the next file.
  qw::UnkeptContent& UnkeptContent() { return unkept_content_; }
  const qw::UnkeptContent& UnkeptContent() const { return unkept_content_; }
  // True while fields are updated at the end of setting content (BeginFieldsUpdate).
  bool SuppressFieldsChangeNotification() const { return suppress_fields_change_notification_; }
  void SetSuppressFieldsChangeNotification(bool value) {
    suppress_fields_change_notification_ = value;
  }

 private:
  std::u16string document_file_name_;
  std::u16string number_decimal_separator_;
  std::u16string number_group_separator_;
  bool field_result_model_ = false;
  bool intermediate_model_ = false;
  bool should_apply_appearance_properties_ = false;
  bool disable_check_integrity_ = false;
  bool suppress_fields_change_notification_ = false;
  qw::UnkeptContent unkept_content_;
};

}  // namespace qw
