// The CSS tests' document: the parser asks its document only for the unit converter.
#pragma once

#include <memory>
#include <stdexcept>
#include <string>

#include "model/core/custom_document_model.h"
#include "model/core/custom_section.h"
#include "model/core/document_capabilities_options.h"

namespace qw {

// A model of the core tier with the document's converter (twips at the screen's resolution) and
// nothing else.
class UnitsOnlyModel final : public CustomDocumentModel {
 public:
  explicit UnitsOnlyModel(CreationKey key) : CustomDocumentModel(key) {}
  // Creation goes through the base's factory template, which supplies the key that the constructor
  // passes on. The caller owns the model, and a converter taken from it by reference must not
  // outlive it.
  static std::unique_ptr<UnitsOnlyModel> Create() {
    return CustomDocumentModel::Create<UnitsOnlyModel>();
  }

  HistoryItem* AddHistoryItem(std::unique_ptr<HistoryItem>) override { throw Unused(); }
  // Answers null where its neighbours throw, so asking whether there is a main piece table is
  // allowed, but the result must not be dereferenced.
  CustomPieceTable* MainPieceTableCore() const override { return nullptr; }
  std::unique_ptr<CustomPieceTable> CreatePieceTable(ContentTypeBase&) override { throw Unused(); }
  std::unique_ptr<CustomSection> CreateSection() override { throw Unused(); }
  int32_t LookupSectionIndexByParagraphIndex(int32_t) override { throw Unused(); }
  // The change notifications do nothing instead of throwing, so a caller that merely reports a
  // change does not end the test.
  void ApplyChanges(CustomPieceTable&, DocumentModelChangeType, int32_t, int32_t) override {}
  void ApplyChangesCore(CustomPieceTable&, DocumentModelChangeActions, int32_t, int32_t) override {}
  void ApplySectionFormatting(int32_t, int32_t, SectionPropertyModifierBase&) override {}
  DocumentCache& Cache() override { throw Unused(); }
  CharacterStyleCollection& CharacterStyles() override { throw Unused(); }
  ParagraphStyleCollection& ParagraphStyles() override { throw Unused(); }
  StyleLinkManager& StyleLinks() override { throw Unused(); }
  CharacterProperties& DefaultCharacterProperties() override { throw Unused(); }
  ParagraphProperties& DefaultParagraphProperties() override { throw Unused(); }
  void ResetDocumentFormattingCaches(ResetFormattingCacheType) override {}

 protected:
  // The options, the deferred changes and the section collection are real objects, while the
  // document cache between them throws when asked for. The deferred changes are given this model
  // by reference.
  std::unique_ptr<CustomDocumentCapabilitiesOptions> CreateDocumentCapabilitiesOptions() override {
    return std::make_unique<DocumentCapabilitiesOptions>();
  }
  std::unique_ptr<CustomDocumentCache> CreateDocumentCache() override { throw Unused(); }
  std::unique_ptr<CustomDocumentModelDeferredChanges> CreateDeferredChanges() override {
    return std::make_unique<CustomDocumentModelDeferredChanges>(*this);
  }
  std::unique_ptr<CustomSectionCollection> CreateSectionCollection() override {
    return std::make_unique<CustomSectionCollection>();
  }
  void OnHistoryOperationCompleted() override {}
  void OnHistoryModifiedChanged() override {}

 private:
  // Returns the exception and leaves the throw to each override. The compiler then sees that those
  // functions end there, and they need no dummy reference or pointer to return.
  static std::logic_error Unused() { return std::logic_error("the CSS tests ask only for units"); }
};

}  // namespace qw
