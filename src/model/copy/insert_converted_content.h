// Content from outside a story is first converted into an intermediate document model, whose
// main story is then inserted at a position of the target story. This is that insert step and
// the paste commands built on it.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "model/core/document_format.h"
#include "model/core/rich_edit_options.h"
#include "model/story/piece_table_commands.h"
#include "platform/input/paste_source.h"  // IWYU pragma: export

namespace qw {

class DocumentModel;
class DocumentModelCopyManager;
class PieceTable;

// Text data taken from a paste source.
class ClipboardStringContent {
 public:
  explicit ClipboardStringContent(std::u16string content) : content_(std::move(content)) {}
  const std::u16string& StringContent() const { return content_; }

 private:
  std::u16string content_;
};

// The sizes of pictures that are not stored with copied content, as "x,y" pairs of percent
// scales separated by ";": numbers with "." whatever the user's culture, decimals kept.
std::u16string WriteStoredImageSizes(const qw::DocumentModel& model);
// Each picture not stored with the content takes the next pair; an item that is not a number
// leaves that scale as it was, and a list that runs out leaves the remaining pictures alone.
void ApplyStoredImageSizes(qw::DocumentModel& model, std::u16string_view sizes);

// A copy manager from the source story into `target` with the options an insertion asks for:
// keeping the source's formatting copies numbering always and the source's look; matching the
// destination copies numbering of whole paragraphs and uses the destination's styles.
std::unique_ptr<DocumentModelCopyManager> GetCopyManager(qw::PieceTable& target,
                                                         qw::PieceTable& source,
                                                         RichEditInsertOptions insert_options);

class PieceTableInsertContentConvertedToDocumentModelCommand
    : public PieceTableInsertObjectAtLogPositionCommand {
 public:
  // A negative position raises the "logPosition" error.
  PieceTableInsertContentConvertedToDocumentModelCommand(qw::PieceTable& piece_table,
                                                         qw::DocumentModel& source_model,
                                                         int32_t log_position,
                                                         RichEditInsertOptions insert_options,
                                                         bool force_visible);
  PieceTableInsertContentConvertedToDocumentModelCommand(qw::PieceTable& piece_table,
                                                         qw::DocumentModel& source_model,
                                                         int32_t log_position, bool force_visible);

  bool PasteFromIE() const { return paste_from_ie_; }
  void SetPasteFromIE(bool value) { paste_from_ie_ = value; }
  bool SuppressParentFieldsUpdate() const { return suppress_parent_fields_update_; }
  void SetSuppressParentFieldsUpdate(bool value) { suppress_parent_fields_update_ = value; }
  bool CopyLastParagraph() const { return copy_last_paragraph_; }
  void SetCopyLastParagraph(bool value) { copy_last_paragraph_ = value; }
  RichEditInsertOptions InsertOptions() const { return insert_options_; }
  bool SuppressFieldsUpdate() const { return suppress_fields_update_; }
  void SetSuppressFieldsUpdate(bool value) { suppress_fields_update_ = value; }
  bool SuppressCopySectionProperties() const { return suppress_copy_section_properties_; }
  void SetSuppressCopySectionProperties(bool value) { suppress_copy_section_properties_ = value; }
  bool CopyBetweenInternalModels() const { return copy_between_internal_models_; }
  void SetCopyBetweenInternalModels(bool value) { copy_between_internal_models_ = value; }
  bool IsMergingTableCell() const { return is_merging_table_cell_; }
  void SetIsMergingTableCell(bool value) { is_merging_table_cell_ = value; }
  bool RemoveLeadingPageBreak() const { return remove_leading_page_break_; }
  void SetRemoveLeadingPageBreak(bool value) { remove_leading_page_break_ = value; }
  // The content's runs and paragraph marks go in as inserted text: the structure notifications
  // tell each of them, and the change recorded from the insertion paragraph to the first run
  // after it (moved on by what goes in) is what layout lays out again.
  DocumentModelChangeType ChangeType() const override {
    return DocumentModelChangeType::InsertText;
  }

  // Where the model's main story ends: its last paragraph's position plus its length.
  static int32_t GetDocumentLength(const qw::DocumentModel& model);
  void CopyDocumentModelContent(DocumentModelCopyManager& copy_manager, int32_t length);

 protected:
  void ExecuteCore() override { PerformChange(); }
  virtual void PerformChange();

 private:
  bool paste_from_ie_ = false;
  bool suppress_parent_fields_update_ = false;
  bool copy_last_paragraph_ = false;
  RichEditInsertOptions insert_options_;
  bool suppress_fields_update_ = false;
  bool suppress_copy_section_properties_ = false;
  bool copy_between_internal_models_ = false;
  qw::DocumentModel* source_model_;  // not owned
  bool is_merging_table_cell_ = false;
  bool remove_leading_page_break_ = false;
};

// Takes data from a paste source and puts it into the story. The source starts empty; the
// caller assigns one before executing.
class PieceTablePasteContentCommand : public CustomPieceTableCommand {
 public:
  explicit PieceTablePasteContentCommand(qw::PieceTable& piece_table);
  qw::PieceTable* TargetPieceTable() const;
  const IPasteSource& PasteSource() const { return *paste_source_; }
  void SetPasteSource(std::shared_ptr<const IPasteSource> value) {
    paste_source_ = value ? std::move(value) : std::make_shared<EmptyPasteSource>();
  }
  virtual RichEditDocumentFormat PasteFormat() const = 0;
  RichEditDocumentFormat Format() const { return PasteFormat(); }
  virtual bool IsDataAvailable() const = 0;

 protected:
  void CalculateExecutionParameters() override {}
  void CalculateApplyChangesParameters() override {}
  void ApplyChanges() override {}

 private:
  std::shared_ptr<const IPasteSource> paste_source_;
};

class PieceTablePasteContentConvertedToDocumentModelCommandBase
    : public PieceTablePasteContentCommand {
 public:
  // The insert options come from the document's copy and paste options.
  explicit PieceTablePasteContentConvertedToDocumentModelCommandBase(qw::PieceTable& piece_table);
  PieceTablePasteContentConvertedToDocumentModelCommandBase(qw::PieceTable& piece_table,
                                                            RichEditInsertOptions insert_options);

  bool CopyBetweenInternalModels() const { return copy_between_internal_models_; }
  void SetCopyBetweenInternalModels(bool value) { copy_between_internal_models_ = value; }
  bool ForceInsertFloatingObjectAtParagraphStart() const {
    return force_insert_floating_object_at_paragraph_start_;
  }
  void SetForceInsertFloatingObjectAtParagraphStart(bool value) {
    force_insert_floating_object_at_paragraph_start_ = value;
  }
  RichEditInsertOptions InsertOptions() const { return insert_options_; }
  bool PasteFromIE() const { return paste_from_ie_; }
  void SetPasteFromIE(bool value) { paste_from_ie_ = value; }

  // Null when there is nothing to paste.
  virtual std::unique_ptr<qw::DocumentModel> CreateSourceModel(std::u16string_view sizes) = 0;
  virtual std::unique_ptr<PieceTableInsertContentConvertedToDocumentModelCommand>
  CreateInsertCommand(int32_t log_position, qw::DocumentModel& source_model,
                      bool suppress_fields_update, bool paste_from_ie);
  virtual std::u16string GetStoredImageSizes() const { return {}; }
  // Nothing for a null model.
  virtual void InsertSourceModel(qw::DocumentModel* source_model, int32_t log_position);
  virtual void ApplyStoredImageSizes(qw::DocumentModel& source_model, std::u16string_view sizes);
  virtual bool ShouldSuppressCopySectionProperties(const qw::DocumentModel& source_model) const;

 protected:
  void ExecuteCore() override { PerformChange(); }
  virtual void PerformChange();

 private:
  // A pasted lone floating object goes to the paragraph's start, off any object already there.
  bool InsertFloatingObjectAtParagraphStart(qw::DocumentModel& source_model, int32_t& log_position);

  bool copy_between_internal_models_ = false;
  bool force_insert_floating_object_at_paragraph_start_ = false;
  RichEditInsertOptions insert_options_;
  bool paste_from_ie_ = false;
};

class PieceTablePasteTextContentConvertedToDocumentModelCommandBase
    : public PieceTablePasteContentConvertedToDocumentModelCommandBase {
 public:
  using PieceTablePasteContentConvertedToDocumentModelCommandBase::
      PieceTablePasteContentConvertedToDocumentModelCommandBase;

  std::unique_ptr<qw::DocumentModel> CreateSourceModel(std::u16string_view sizes) override;
  // A new intermediate model of the target's kind holding the content; null for no content. A
  // paste into any story but the main one gets no sections and no headers and footers.
  virtual std::unique_ptr<qw::DocumentModel> CreateModelFromContent(
      const ClipboardStringContent* content, std::u16string_view sizes);
  virtual std::unique_ptr<ClipboardStringContent> GetClipboardContent() = 0;
  virtual void ImportContent(qw::DocumentModel& model, const ClipboardStringContent& content,
                             std::u16string_view sizes) = 0;
  void InsertContent(const ClipboardStringContent& content, int32_t log_position,
                     std::u16string_view sizes);
};

}  // namespace qw
