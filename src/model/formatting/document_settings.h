// Undoable document-wide settings.
#pragma once
#include <cstdint>

#include "base/multicast_event.h"
#include "model/formatting/document_info.h"
#include "model/formatting/index_based_object.h"

namespace qw {

class DocumentSettings : public RichEditIndexBasedObject<DocumentInfo> {
 public:
  // On the model's main story.
  explicit DocumentSettings(CustomDocumentModel& document_model);

  int32_t DefaultTabWidth() const { return Info().default_tab_width; }
  void SetDefaultTabWidth(int32_t value) {
    SetFieldValue(&DocumentInfo::default_tab_width, value, Relayout());
  }
  bool HyphenateDocument() const { return Info().hyphenate_document; }
  void SetHyphenateDocument(bool value) {
    SetFieldValue(&DocumentInfo::hyphenate_document, value, Relayout());
  }
  bool DifferentOddAndEvenPages() const { return Info().different_odd_and_even_pages; }
  void SetDifferentOddAndEvenPages(bool value) {
    SetFieldValue(&DocumentInfo::different_odd_and_even_pages, value, Relayout());
  }
  AlphaColor PageBackColor() const { return Info().page_back_color; }
  void SetPageBackColor(AlphaColor value) {
    SetFieldValue(&DocumentInfo::page_back_color, value, Relayout());
  }
  bool DisplayBackgroundShape() const { return Info().display_background_shape; }
  void SetDisplayBackgroundShape(bool value) {
    SetFieldValue(&DocumentInfo::display_background_shape, value, Relayout());
  }
  qw::UpdateDocVariablesBeforePrint UpdateDocVariablesBeforePrint() const {
    return Info().update_doc_variables_before_print;
  }
  // Changes no layout.
  void SetUpdateDocVariablesBeforePrint(qw::UpdateDocVariablesBeforePrint value) {
    SetFieldValue(&DocumentInfo::update_doc_variables_before_print, value, {});
  }

  // The document variable that carries UpdateDocVariablesBeforePrint in RTF and DOC files.
  static constexpr const char16_t* kUpdateDocVariableName = u"__dx_updateDocVarBeforePrint";
  std::u16string GetUpdateFieldsBeforePrintDocVarValue() const {
    return DocumentInfo::UpdateDocVariablesBeforePrintText(UpdateDocVariablesBeforePrint());
  }
  void SetUpdateFieldsBeforePrintFromDocVar(std::u16string_view value) {
    SetUpdateDocVariablesBeforePrint(DocumentInfo::ParseUpdateDocVariablesBeforePrint(value));
  }

  // Raised after every change of the settings, whatever field changed.
  MulticastEvent<DocumentSettings&>& OnPageBackgroundChanged() {
    return on_page_background_changed_;
  }

 protected:
  Cache& GetCache() const override;
  DocumentModelChangeActions GetBatchUpdateChangeActions() const override;
  void OnIndexChanged() override { on_page_background_changed_.Invoke(*this); }

 private:
  DocumentModelChangeActions Relayout() const { return GetBatchUpdateChangeActions(); }

  MulticastEvent<DocumentSettings&> on_page_background_changed_;
};

}  // namespace qw
