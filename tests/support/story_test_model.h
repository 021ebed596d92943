// A document over the story tier for the tests of a library between the story and the document
// root: one main story of the test's own type, one section, the history, the formatting caches and
// the default styles. Each library's test model derives from it and adds what its library asks of
// a document.
#pragma once
#include <cstdint>
#include <memory>

#include "model/core/custom_section.h"
#include "model/formatting/styles.h"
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
  Story* MainPieceTable() const {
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
  CharacterStyleCollection& CharacterStyles() override { return *character_styles_; }
  ParagraphStyleCollection& ParagraphStyles() override { return *paragraph_styles_; }
  StyleLinkManager& StyleLinks() override { return *style_links_; }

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
  // The default styles only, made as the full document makes its collections.
  void CreateStyles() override {
    style_links_ = std::make_unique<StyleLinkManager>(this);
    character_styles_ = std::make_unique<CharacterStyleCollection>(this);
    paragraph_styles_ = std::make_unique<ParagraphStyleCollection>(this);
  }
  void OnHistoryOperationCompleted() override {}
  void OnHistoryModifiedChanged() override {}

 private:
  std::unique_ptr<StyleLinkManager> style_links_;
  std::unique_ptr<CharacterStyleCollection> character_styles_;
  std::unique_ptr<ParagraphStyleCollection> paragraph_styles_;
};

}  // namespace qw::testing_support
