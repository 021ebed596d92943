// A document model with only what the section property objects use: a main story, the history,
// the update bracket, the document cache and a unit converter. It records the change actions
// the objects report.
#pragma once
#include <memory>
#include <stdexcept>
#include <vector>

#include "model/core/custom_document_model.h"
#include "model/core/custom_piece_table.h"
#include "model/core/custom_section.h"
#include "model/core/paragraph_base.h"
#include "model/core/run_base.h"
#include "model/core/unit_converters.h"
#include "model/formatting/document_cache.h"

namespace qw::testing_support {

struct ReportedChange {
  DocumentModelChangeActions actions;
  int32_t start;
  int32_t end;
};

class NoParagraphs : public ParagraphBaseCollection {
 public:
  ParagraphBase* GetItemBase(int32_t) const override { return nullptr; }
  void Clear() override {}
  int32_t SearchByLogPosition(int32_t) const override { return -1; }

 protected:
  int32_t GetCount() const override { return 0; }
  ParagraphBase* GetFirstCore() const override { return nullptr; }
  ParagraphBase* GetLastCore() const override { return nullptr; }
};

class TestPieceTable : public CustomPieceTable {
 public:
  using CustomPieceTable::CustomPieceTable;
  void AddPieceTables(std::vector<CustomPieceTable*>& result, bool) override {
    result.push_back(this);
  }
  bool CanEditRange(int32_t, int32_t) override { return true; }
  void ResetParagraphs(int32_t, int32_t) override {}

 protected:
  int32_t GetDocumentStartLogPosition() const override { return 0; }
  int32_t GetDocumentEndLogPosition() const override { return 0; }
  bool GetIsEmpty() const override { return true; }
  std::unique_ptr<ParagraphBaseCollection> CreateParagraphCollection() override {
    return std::make_unique<NoParagraphs>();
  }
  std::unique_ptr<RunCollection> CreateRunCollection() override {
    return std::make_unique<RunCollection>();
  }
};

class TestMainContentType : public ContentTypeBase {
 public:
  using ContentTypeBase::ContentTypeBase;
  void FixLastParagraphOfLastSection(int32_t) override {}
};

class SectionTestModel : public CustomDocumentModel {
 public:
  explicit SectionTestModel(CreationKey key) : CustomDocumentModel(key) {}
  static std::unique_ptr<SectionTestModel> Create() {
    return CustomDocumentModel::Create<SectionTestModel>();
  }

  std::vector<ReportedChange>& Changes() { return changes_; }

  HistoryItem* AddHistoryItem(std::unique_ptr<HistoryItem> item) override {
    return History().Add(std::move(item));
  }
  CustomPieceTable* MainPieceTableCore() const override { return main_; }
  std::unique_ptr<CustomPieceTable> CreatePieceTable(ContentTypeBase& content_type) override {
    return CustomPieceTable::Create<TestPieceTable>(this, &content_type);
  }
  std::unique_ptr<CustomSection> CreateSection() override { throw std::logic_error("unused"); }
  int32_t LookupSectionIndexByParagraphIndex(int32_t) override { return 0; }
  void ApplyChanges(CustomPieceTable&, DocumentModelChangeType, int32_t, int32_t) override {}
  void ApplyChangesCore(CustomPieceTable&, DocumentModelChangeActions actions, int32_t start,
                        int32_t end) override {
    changes_.push_back({actions, start, end});
  }
  void ApplySectionFormatting(int32_t, int32_t, SectionPropertyModifierBase&) override {}
  DocumentCache& Cache() override { return static_cast<DocumentCache&>(*CustomCache()); }
  CharacterStyleCollection& CharacterStyles() override { throw std::logic_error("unused"); }
  ParagraphStyleCollection& ParagraphStyles() override { throw std::logic_error("unused"); }
  StyleLinkManager& StyleLinks() override { throw std::logic_error("unused"); }
  CharacterProperties& DefaultCharacterProperties() override { throw std::logic_error("unused"); }
  ParagraphProperties& DefaultParagraphProperties() override { throw std::logic_error("unused"); }
  void ResetDocumentFormattingCaches(ResetFormattingCacheType) override {}

 protected:
  void Initialize() override {
    CustomDocumentModel::Initialize();
    main_ = RegisterContentType(std::make_unique<TestMainContentType>(*this))->PieceTable();
    SwitchToNormalHistory(false);
    ClearDocumentContent();
  }
  std::unique_ptr<CustomDocumentCapabilitiesOptions> CreateDocumentCapabilitiesOptions() override {
    return std::make_unique<DocumentCapabilitiesOptions>();
  }
  std::unique_ptr<CustomDocumentCache> CreateDocumentCache() override {
    return std::make_unique<DocumentCache>();
  }
  std::unique_ptr<CustomDocumentModelDeferredChanges> CreateDeferredChanges() override {
    return std::make_unique<CustomDocumentModelDeferredChanges>(*this);
  }
  std::unique_ptr<CustomSectionCollection> CreateSectionCollection() override {
    return std::make_unique<CustomSectionCollection>();
  }
  void OnHistoryOperationCompleted() override {}
  void OnHistoryModifiedChanged() override {}

 private:
  CustomPieceTable* main_ = nullptr;
  std::vector<ReportedChange> changes_;
};

}  // namespace qw::testing_support
