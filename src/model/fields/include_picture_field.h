// INCLUDEPICTURE shows a picture read from a path or an address. It is read only when the user
// updates the field: never while a document loads, is pasted or printed, so that opening a
// document reaches nothing outside it. A relative name is looked for beside the saved document,
// never beside the program.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "model/fields/calculated_field_base.h"

namespace qw {

class DocumentOptions;
class OfficeImage;

class IncludePictureField : public CalculatedFieldBase {
 public:
  static std::unique_ptr<CalculatedFieldBase> CreateField() {
    return std::make_unique<IncludePictureField>();
  }
  std::u16string GetFieldTypeName() const override { return u"INCLUDEPICTURE"; }
  const std::vector<std::u16string>& GetSwitchesWithArgument() const override;
  MailMergeUsages GetMailMergeUsage() const override {
    return {MailMergeUsage::WithoutMergeData, MailMergeUsage::WithMergeData};
  }
  UpdateFieldOperationTypes GetAllowedUpdateFieldTypes(
      const FieldUpdateOnLoadOptions*) const override {
    return {UpdateFieldOperationType::Normal};
  }
  void Initialize(PieceTable& piece_table, InstructionCollection switches) override;

  const std::u16string& DocumentName() const { return document_name_; }
  const std::optional<std::u16string>& GraphicsFilter() const { return graphics_filter_; }
  bool SuppressStoreGraphicsDataWithDocument() const {
    return suppress_store_graphics_data_with_document_;
  }
  // Where the picture is looked for, in order: the name as written, with doubled backslashes
  // made single, then both beside the document's file (when it has one), which `options` (the
  // document's) name.
  std::vector<std::u16string> GetCandidates(const DocumentOptions& options) const;
  // The picture at the start of the result model's story, at its own size.
  void InsertPicture(std::shared_ptr<OfficeImage> image, PieceTable& target_story,
                     bool suppress_store) const;

 protected:
  // The first candidate that can be read; a file that is no picture raises "The specified image
  // is not valid.", no readable candidate "The picture '...' could not be found.", and either
  // keeps the field's old result.
  CoreValue GetCalculatedValueCore(PieceTable& source_piece_table,
                                   MailMergeDataMode mail_merge_data_mode, Field&) override;

 private:
  std::u16string document_name_;
  std::optional<std::u16string> graphics_filter_;
  bool suppress_store_graphics_data_with_document_ = false;
};

}  // namespace qw
