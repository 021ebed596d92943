// Field types that pick, link or merge: IF chooses one of two texts of its code by comparing two
// values, HYPERLINK keeps its field's link information and leaves the result alone, MERGEFIELD
// shows a column of the current merge record, SHAPE keeps what other programs wrote.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "model/fields/calculated_field_base.h"

namespace qw {

class DocumentModel;
class HyperlinkInfo;

class IfField : public CalculatedFieldBase {
 public:
  static std::unique_ptr<CalculatedFieldBase> CreateField() { return std::make_unique<IfField>(); }
  std::u16string GetFieldTypeName() const override { return u"IF"; }
  MailMergeUsages GetMailMergeUsage() const override {
    return {MailMergeUsage::WithoutMergeData, MailMergeUsage::WithMergeData};
  }
  FieldResultOptions GetResultOptions() const override;
  void Initialize(PieceTable& piece_table, InstructionCollection switches) override;
  // Numbers compare as numbers; other texts exactly, character by character. A second text with
  // "*" or "?" is no pattern: "=" and "<>" then ask for the very same text.
  virtual bool EvaluateCondition() const;

  const std::u16string& Expression1() const { return expression1_; }
  const std::u16string& CmpOperator() const { return cmp_operator_; }
  const std::u16string& Expression2() const { return expression2_; }
  DocumentLogInterval TrueResult() const { return true_result_; }
  DocumentLogInterval FalseResult() const { return false_result_; }

 protected:
  CoreValue GetCalculatedValueCore(PieceTable& source_piece_table, MailMergeDataMode,
                                   Field&) override;
  // The interval of the source story, with its look and the fields nested in it, copied into the
  // target's main story.
  static void CopyResultInterval(PieceTable& source, DocumentModel& target_model,
                                 DocumentLogInterval interval);

 private:
  std::u16string expression1_;
  std::u16string cmp_operator_;
  std::u16string expression2_;
  DocumentLogInterval true_result_ = DocumentLogInterval::Null();
  DocumentLogInterval false_result_ = DocumentLogInterval::Null();
};

class HyperlinkField : public CalculatedFieldBase {
 public:
  static std::unique_ptr<CalculatedFieldBase> CreateField() {
    return std::make_unique<HyperlinkField>();
  }
  std::u16string GetFieldTypeName() const override { return u"HYPERLINK"; }
  const std::vector<std::u16string>& GetSwitchesWithArgument() const override;
  UpdateFieldOperationTypes GetAllowedUpdateFieldTypes(
      const FieldUpdateOnLoadOptions* options) const override;
  void Initialize(PieceTable& piece_table, InstructionCollection switches) override;
  CalculatedFieldValue Update(SimplePieceTable& source_piece_table,
                              MailMergeDataMode mail_merge_data_mode,
                              Field& document_field) override;
  HyperlinkInfo CreateHyperlinkInfo() const;
  // The link information the story keeps for the field, or null.
  virtual HyperlinkInfo* FindHyperlinkInfo(PieceTable& piece_table, const Field& field) const;

  const std::u16string& Location() const { return location_; }
  const std::u16string& LocationInFile() const { return location_in_file_; }
  bool AppendCoordinates() const { return append_coordinates_; }
  bool OpenInNewWindow() const { return open_in_new_window_; }
  const std::u16string& ScreenTip() const { return screen_tip_; }
  const std::u16string& Target() const { return target_; }

 protected:
  CoreValue GetCalculatedValueCore(PieceTable&, MailMergeDataMode, Field&) override {
    return CoreValue::Null();
  }

 private:
  std::u16string location_;
  std::u16string location_in_file_;
  bool append_coordinates_ = false;
  bool open_in_new_window_ = false;
  std::u16string screen_tip_;
  std::u16string target_;
};

// What names the data column a field reads.
class IDataFieldNameOwner {
 public:
  virtual ~IDataFieldNameOwner() = default;
  virtual const std::u16string& DataFieldName() const = 0;
};

class MergefieldField : public CalculatedFieldBase, public IDataFieldNameOwner {
 public:
  static std::unique_ptr<CalculatedFieldBase> CreateField() {
    return std::make_unique<MergefieldField>();
  }
  std::u16string GetFieldTypeName() const override { return u"MERGEFIELD"; }
  const std::vector<std::u16string>& GetSwitchesWithArgument() const override;
  MailMergeUsages GetMailMergeUsage() const override { return {MailMergeUsage::WithMergeData}; }
  void Initialize(PieceTable& piece_table, InstructionCollection switches) override;
  virtual CalculatedFieldValue CreateBlankValue() const {
    return CalculatedFieldValue(std::u16string());
  }

  const std::u16string& DataFieldName() const override { return data_field_name_; }
  const std::u16string& TextBeforeIfFieldNotBlank() const { return text_before_; }
  const std::u16string& TextAfterIfFieldNotBlank() const { return text_after_; }
  bool MappedField() const { return mapped_field_; }
  bool EnableConversionForVerticalFormatting() const { return vertical_formatting_; }

 protected:
  CoreValue GetCalculatedValueCore(PieceTable& source_piece_table,
                                   MailMergeDataMode mail_merge_data_mode, Field&) override;

 private:
  std::u16string data_field_name_;
  std::u16string text_before_;
  std::u16string text_after_;
  bool mapped_field_ = false;
  bool vertical_formatting_ = false;
};

// A shape written by another program: its result always stays, even when the field is locked.
class ShapeField : public CalculatedFieldBase {
 public:
  static std::unique_ptr<CalculatedFieldBase> CreateField() {
    return std::make_unique<ShapeField>();
  }
  std::u16string GetFieldTypeName() const override { return u"SHAPE"; }
  UpdateFieldOperationTypes GetAllowedUpdateFieldTypes(
      const FieldUpdateOnLoadOptions*) const override {
    return {UpdateFieldOperationType::Load};
  }
  bool CalculatedWhenLocked() const override { return true; }
  // The result stays; a shape written with a copy of itself as a picture behind it (a
  // pseudo-inline shape followed by its pseudo-inline picture) loses the picture.
  CalculatedFieldValue Update(SimplePieceTable& source_piece_table, MailMergeDataMode,
                              Field& document_field) override;

 protected:
  CoreValue GetCalculatedValueCore(PieceTable&, MailMergeDataMode, Field&) override {
    return CoreValue::Null();
  }
};

}  // namespace qw
