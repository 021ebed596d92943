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
  void SetDefaultTabWidth(int32_t value);
  bool HyphenateDocument() const { return Info().hyphenate_document; }
  void SetHyphenateDocument(bool value);
  bool DifferentOddAndEvenPages() const { return Info().different_odd_and_even_pages; }
  void SetDifferentOddAndEvenPages(bool value);
  AlphaColor PageBackColor() const { return Info().page_back_color; }
  void SetPageBackColor(AlphaColor value);
  bool DisplayBackgroundShape() const { return Info().display_background_shape; }
  void SetDisplayBackgroundShape(bool value);
  qw::UpdateDocVariablesBeforePrint UpdateDocVariablesBeforePrint() const {
    return Info().update_doc_variables_before_print;
  }
  void SetUpdateDocVariablesBeforePrint(qw::UpdateDocVariablesBeforePrint value);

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
  MulticastEvent<DocumentSettings&> on_page_background_changed_;
};

}  // namespace qw
