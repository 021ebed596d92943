// A document over the story tier for the tests of a library between the story and the document
// root: one main story of the test's own type, one section, the history and the formatting
// caches; no styles. Each library's test model derives from it and adds what its library asks of
// a document.
#pragma once
#include <cstdint>
#include <memory>
#include <stdexcept>

#include "model/core/custom_section.h"
#include "model/story/simple_document_model.h"
#include "model/story/simple_piece_table.h"

namespace qw::testing_support {

class StoryTestSection : public CustomSection {
 public:
  using CustomSection::CustomSection;
  void SubscribeInnerObjectsEvents() override {}
  void UnsubscribeInnerObjectsEvents() override {}
  void SubscribeHeadersFootersEvents() override {}
  void UnsubscribeHeadersFootersEvents() override {}
};

// `Story` derives from SimplePieceTable; the derived model makes it in CreatePieceTable.
template <typename Story>
class StoryTestModel : public SimpleDocumentModel {
 public:
  Story* MainPieceTable() const override {
    return static_cast<Story*>(SimpleDocumentModel::MainPieceTable());
  }

  HistoryItem* AddHistoryItem(std::unique_ptr<HistoryItem> item) override {
    return History().Add(std::move(item));
  }
  std::unique_ptr<CustomSection> CreateSection() override {
    return std::make_unique<StoryTestSection>(this);
  }
  int32_t LookupSectionIndexByParagraphIndex(int32_t) override { return 0; }
  void ApplyChanges(CustomPieceTable&, DocumentModelChangeType, int32_t, int32_t) override {}
  void ApplyChangesCore(CustomPieceTable&, DocumentModelChangeActions, int32_t, int32_t) override {}
  void ApplySectionFormatting(int32_t, int32_t, SectionPropertyModifierBase&) override {}
  CharacterStyleCollection& CharacterStyles() override { throw std::logic_error("no styles"); }
  ParagraphStyleCollection& ParagraphStyles() override { throw std::logic_error("no styles"); }
  StyleLinkManager& StyleLinks() override { throw std::logic_error("no styles"); }

 protected:
  using SimpleDocumentModel::SimpleDocumentModel;

  void Initialize() override {
    SimpleDocumentModel::Initialize();
    ClearDocument();
    SubscribeOptionsEvents();
    SwitchToNormalHistory(true);
  }
  // The main story's first paragraph and the one section, as the full document makes them.
  void SubscribeDefaultPropertiesEvents() override {
    UnsafeEditor().InsertFirstParagraph(*MainPieceTable());
    UnsafeEditor().InsertFirstSection();
    SimpleDocumentModel::SubscribeDefaultPropertiesEvents();
  }
  std::unique_ptr<CustomSectionCollection> CreateSectionCollection() override {
    return std::make_unique<CustomSectionCollection>();
  }
  void OnHistoryOperationCompleted() override {}
  void OnHistoryModifiedChanged() override {}
};

}  // namespace qw::testing_support
