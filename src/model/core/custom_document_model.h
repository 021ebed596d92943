// The lowest tier of the document model.
//
// Layering (dependencies point down):
//   qw_model_core       (src/model/core)       this tier, CustomPieceTable, positions, the
//   paragraph
//                                               tree, intervals, history and batch updates;
//   qw_model_formatting (src/model/formatting) the property framework, formatting caches, styles;
//   qw_model_document   (src/model/document)   the tiers that own formatting: SimpleDocumentModel,
//                                               SimplePieceTable, text runs, paragraphs, sections,
//                                               and the full DocumentModel and PieceTable.
// The formatting tier needs the document's history, its update bracket, its caches, styles,
// default properties and unit converter. This tier therefore declares those accessors with
// forward-declared types and never includes a formatting header; the tier that owns the objects
// (model/document) implements them. The formatting caches derive from CustomDocumentCache, which
// this tier owns and recreates at every clear.
//
// The update bracket: the first BeginUpdate creates the deferred changes (what the running batch
// changed) and opens a history transaction; every BeginUpdate opens one more, so the history's
// transaction level is one above the update depth and the outermost EndUpdate (or CancelUpdate)
// closes both, committing the batch as one undo item. DeferredChanges() exists exactly from the
// first BeginUpdate to the end of the last EndUpdate.
#pragma once

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "model/core/batch_update_helper.h"
#include "model/core/document_capabilities_options.h"
#include "model/core/document_model_change_actions.h"
#include "model/core/events.h"
#include "model/core/history.h"
#include "model/core/layout_unit_converters.h"
#include "model/core/service_manager.h"

namespace qw {

// Owned and defined by the tiers above.
class CharacterProperties;
class CharacterStyleCollection;
class DocumentCache;
class ParagraphProperties;
class ParagraphStyleCollection;
class StyleLinkManager;

class ContentTypeBase;
class CustomInternalAPI;
class CustomDocumentModel;
class CustomPieceTable;
class CustomSection;
class CustomSectionCollection;
class DocumentModelUnitConverter;
class DocumentModelUnitToLayoutUnitConverter;
class RunBase;

// The base of the document's formatting caches (model/formatting derives DocumentCache from it).
class CustomDocumentCache {
 public:
  virtual ~CustomDocumentCache() = default;
  virtual void Initialize(CustomDocumentModel& document_model) = 0;
  // Back to the state Initialize left, when Initialize would make the same again for the model:
  // a clear then keeps the default records instead of making them anew. False when the cache
  // cannot tell, and the model makes a new one.
  virtual bool ResetToInitialState(CustomDocumentModel& document_model) {
    (void)document_model;
    return false;
  }
};

// What the running batch changed; the tiers above add the change range and the runs to split.
class CustomDocumentModelDeferredChanges {
 public:
  explicit CustomDocumentModelDeferredChanges(CustomDocumentModel& document_model)
      : document_model_(&document_model) {}
  virtual ~CustomDocumentModelDeferredChanges() = default;
  CustomDocumentModelDeferredChanges(const CustomDocumentModelDeferredChanges&) = delete;
  CustomDocumentModelDeferredChanges& operator=(const CustomDocumentModelDeferredChanges&) = delete;

  CustomDocumentModel& DocumentModel() const { return *document_model_; }
  // Content is being loaded in bulk: structure notifications reach no listener.
  bool IsSetContentMode() const { return is_set_content_mode_; }
  void SetIsSetContentMode(bool value) { is_set_content_mode_ = value; }
  bool SuppressSyntaxHighlight() const { return suppress_syntax_highlight_; }
  void SetSuppressSyntaxHighlight(bool value) { suppress_syntax_highlight_ = value; }

 private:
  CustomDocumentModel* document_model_;
  bool is_set_content_mode_ = false;
  bool suppress_syntax_highlight_ = false;
};

class SectionPropertyModifierBase {
 public:
  virtual ~SectionPropertyModifierBase() = default;
  virtual void ModifySection(CustomSection& section, int32_t section_index) = 0;
};

class RunPropertyModifierBase {
 public:
  virtual ~RunPropertyModifierBase() = default;
  virtual void ModifyTextRun(RunBase& run, int32_t run_index) = 0;
};

class CustomDocumentModel : public DpiSupport,
                            public IBatchUpdateHandler,
                            public IBatchUpdatable,
                            public IHistoryDocumentModel {
 protected:
  // Only Create can make one, so that no model is used before Initialize has built it.
  class CreationKey {
    friend class CustomDocumentModel;
    CreationKey() = default;
  };

 public:
  // A model of kind T (constructed from the key and `args`), built by Initialize through the
  // factories of its own kind once the object is complete.
  template <typename T, typename... Args>
  static std::unique_ptr<T> Create(Args&&... args) {
    auto model = std::make_unique<T>(CreationKey(), std::forward<Args>(args)...);
    // An upcast: the tiers that override Initialize keep it protected.
    static_cast<CustomDocumentModel&>(*model).Initialize();
    return model;
  }

  ~CustomDocumentModel() override;
  CustomDocumentModel(const CustomDocumentModel&) = delete;
  CustomDocumentModel& operator=(const CustomDocumentModel&) = delete;

  // The update bracket.
  void BeginUpdate() override { batch_update_helper_.BeginUpdate(); }
  void EndUpdate() override { batch_update_helper_.EndUpdate(); }
  void CancelUpdate() override { batch_update_helper_.CancelUpdate(); }
  bool IsUpdateLocked() const override { return batch_update_helper_.IsUpdateLocked(); }
  BatchUpdateHelper& GetBatchUpdateHelper() override { return batch_update_helper_; }
  bool IsUpdateLockedOrOverlapped() const {
    return IsUpdateLocked() || batch_update_helper_.OverlappedTransaction();
  }
  CustomDocumentModelDeferredChanges* DeferredChanges() const { return deferred_changes_.get(); }

  DocumentHistory& History() const { return *history_; }
  void Undo() { history_->Undo(); }
  void Redo() { history_->Redo(); }
  virtual HistoryItem* AddHistoryItem(std::unique_ptr<HistoryItem> item) = 0;
  // The main story, as a core story; the tiers above hide this with their own story type.
  CustomPieceTable* MainPieceTable() const { return MainPieceTableCore(); }

  ServiceManager* Services() const { return service_manager_.get(); }
  // The content interface that the format layer gave the model; null without one.
  virtual CustomInternalAPI* InternalAPI() const { return nullptr; }

  // The screen resolution the font cache is fetched for.
  static float DefaultDpi() { return DefaultScreenDpi(); }
  static float DefaultDpiX() { return DefaultScreenDpiX(); }
  static float DefaultDpiY() { return DefaultScreenDpiY(); }

  // Model units are twips; the layout works in LayoutUnit().
  virtual const DocumentModelUnitConverter& UnitConverter() const { return *unit_converter_; }
  const DocumentModelUnitToLayoutUnitConverter& ToDocumentLayoutUnitConverter() const {
    return *to_document_layout_unit_converter_;
  }
  const DocumentLayoutUnitConverter& LayoutUnitConverter() const { return *layout_unit_converter_; }
  DocumentLayoutUnit LayoutUnit() const { return layout_unit_; }
  // A new unit recreates both layout converters, then raises LayoutUnitChanged.
  void SetLayoutUnit(DocumentLayoutUnit value);
  Event<CustomDocumentModel>& LayoutUnitChanged() { return layout_unit_changed_; }
  CustomDocumentCapabilitiesOptions& DocumentCapabilities() const {
    return *document_capabilities_;
  }

  // Stories. The model owns every registered content type; registering creates its piece table.
  CustomPieceTable* ActivePieceTable() { return GetActivePieceTableCore(); }
  virtual void SetActivePieceTable(CustomPieceTable*) {}
  ContentTypeBase* RegisterContentType(std::unique_ptr<ContentTypeBase> content_type);
  std::unique_ptr<ContentTypeBase> UnregisterContentType(ContentTypeBase* content_type);
  const std::vector<std::unique_ptr<ContentTypeBase>>& ContentTypes() const {
    return content_types_;
  }
  virtual std::unique_ptr<CustomPieceTable> CreatePieceTable(ContentTypeBase& content_type) = 0;
  // A new list: the main story first, then the stories the tiers above add.
  virtual std::vector<CustomPieceTable*> GetPieceTables(bool include_unreferenced);

  CustomSectionCollection& Sections() const { return *sections_; }
  virtual std::unique_ptr<CustomSection> CreateSection() = 0;
  // The section that holds the position; past the last section, the last one; -1 without
  // sections.
  int32_t FindSectionIndex(int32_t log_position, bool strict_search = false) const;
  virtual int32_t LookupSectionIndexByParagraphIndex(int32_t paragraph_index) = 0;

  // Change recording (inside an update); the run range -1..-1 affects no particular run, and
  // 0..kWholeStoryEndRunIndex the whole story.
  virtual void ApplyChanges(CustomPieceTable& piece_table, DocumentModelChangeType change_type,
                            int32_t start_run_index, int32_t end_run_index) = 0;
  // ApplyChanges turns the change type into its actions and records them through ApplyChangesCore.
  virtual void ApplyChangesCore(CustomPieceTable& piece_table, DocumentModelChangeActions actions,
                                int32_t start_run_index, int32_t end_run_index) = 0;
  virtual void ApplySectionFormatting(int32_t log_position_start, int32_t length,
                                      SectionPropertyModifierBase& modifier) = 0;
  // The whole document is laid out and drawn again: the layouts, the selection, the caret's
  // input formatting and both rulers are reset over every run of the active story.
  void InvalidateDocumentLayout();

  void BeginSuppressPerformLayout() { ++suppress_perform_layout_count_; }
  void EndSuppressPerformLayout() { --suppress_perform_layout_count_; }
  bool SuppressPerformLayout() const { return suppress_perform_layout_count_ != 0; }

  bool IsDestroying() const { return is_destroying_; }
  bool EnableFieldNames() const { return false; }
  int32_t MaxFieldSwitchLength() const { return 2; }
  // List numbers depend on which list and level each paragraph is in and on the levels' starts,
  // formats and restart rules: every such change moves this count on, and a counter cache made
  // before it starts again.
  uint64_t NumberingGeneration() const { return numbering_generation_; }
  void OnNumberingChanged() { ++numbering_generation_; }

  void ClearDocument();
  // Noted when the content just set was empty: until the next update of the model begins, the
  // model holds what a clear leaves, and setting content again need not clear it once more.
  void NoteEmptiedContent() { holds_emptied_content_ = true; }
  bool TakeEmptiedContent() { return std::exchange(holds_emptied_content_, false); }
  void SwitchToEmptyHistory(bool dispose_history);
  void SwitchToNormalHistory(bool dispose_history);
  void ResetMerging() override {}

  // Formatting owned by the tiers above.
  CustomDocumentCache* CustomCache() const { return cache_.get(); }
  virtual DocumentCache& Cache() = 0;
  virtual CharacterStyleCollection& CharacterStyles() = 0;
  virtual ParagraphStyleCollection& ParagraphStyles() = 0;
  virtual StyleLinkManager& StyleLinks() = 0;
  virtual CharacterProperties& DefaultCharacterProperties() = 0;
  virtual ParagraphProperties& DefaultParagraphProperties() = 0;
  virtual void ResetDocumentFormattingCaches(ResetFormattingCacheType type) = 0;

 protected:
  explicit CustomDocumentModel(CreationKey key);
  CustomDocumentModel(CreationKey key, float dpi_x, float dpi_y);

  // Creation, clearing and rebuilding, overridden tier by tier; Create runs Initialize once the
  // object is complete. Each tier's destructor frees what that tier owns (its part of DisposeCore,
  // then of DestroyDocumentObjects), so a tier below never reaches an override of a tier that is
  // already gone. Freeing is idempotent, so a step that finds its object gone skips it.
  virtual void Initialize();
  virtual void CreateOptions();
  virtual void CreateDocumentObjects();
  virtual void DestroyDocumentObjects();
  // Every tier's destructor marks the model first, so whatever its freeing wakes sees a model
  // on its way out.
  void BeforeDestruction() { is_destroying_ = true; }
  // Frees what each tier built, each override its own; no public Dispose: Reinitialize calls it.
  virtual void DisposeCore();
  virtual void SubscribeOptionsEvents();
  virtual void SubscribeDocumentObjectsEvents() {}
  virtual void UnsubscribeDefaultPropertiesEvents() {}
  virtual void SubscribeDefaultPropertiesEvents() {}
  // ClearDocument unsubscribes the default properties around ClearDocumentCore, which tiers extend.
  virtual void ClearDocumentCore();
  virtual void ClearDocumentContent();

  virtual std::unique_ptr<CustomDocumentCapabilitiesOptions>
  CreateDocumentCapabilitiesOptions() = 0;
  virtual std::unique_ptr<CustomDocumentCache> CreateDocumentCache() = 0;
  virtual std::unique_ptr<CustomDocumentModelDeferredChanges> CreateDeferredChanges() = 0;
  virtual std::unique_ptr<CustomSectionCollection> CreateSectionCollection() = 0;
  virtual std::unique_ptr<ServiceManager> CreateServiceManager();
  virtual DocumentLayoutUnit GetDefaultLayoutUnit() const;
  virtual std::unique_ptr<DocumentModelUnitConverter> CreateDocumentModelUnitConverter() const;
  virtual std::unique_ptr<DocumentHistory> CreateDocumentHistory();
  // ActivePieceTable answers this; a tier that can edit other stories overrides it.
  virtual CustomPieceTable* GetActivePieceTableCore() { return MainPieceTable(); }
  virtual void OnLayoutUnitChanged();

  void DisposeHistory();
  void SwitchHistory(std::unique_ptr<DocumentHistory> history, bool dispose_history);
  void SubscribeHistoryEvents();
  void UnsubscribeHistoryEvents();
  virtual void OnHistoryOperationCompleted() = 0;
  virtual void OnHistoryModifiedChanged() = 0;
  virtual void OnDocumentCapabilitiesChanged(RichEditOptionsActions actions);

  void OnFirstBeginUpdate() override;
  void OnBeginUpdate() override;
  void OnEndUpdate() override;
  void OnLastEndUpdate() override { OnLastEndUpdateCore(); }
  void OnCancelUpdate() override;
  void OnLastCancelUpdate() override { OnLastEndUpdateCore(); }
  // The last end and the last cancel of an update both come here; each tier extends it.
  virtual void OnLastEndUpdateCore();
  void FreeDeferredChanges() { deferred_changes_.reset(); }

 private:
  void CreateUnitConverters();
  void DisposeOwnObjects();
  void DestroyOwnDocumentObjects();

  BatchUpdateHelper batch_update_helper_{this};
  std::unique_ptr<CustomDocumentCache> cache_;
  std::vector<std::unique_ptr<ContentTypeBase>> content_types_;
  std::unique_ptr<CustomDocumentModelDeferredChanges> deferred_changes_;
  std::unique_ptr<CustomDocumentCapabilitiesOptions> document_capabilities_;
  EventToken capabilities_changed_token_ = kNoEventToken;
  std::unique_ptr<ServiceManager> service_manager_;
  std::unique_ptr<DocumentModelUnitConverter> unit_converter_;
  std::unique_ptr<DocumentModelUnitToLayoutUnitConverter> to_document_layout_unit_converter_;
  std::unique_ptr<DocumentLayoutUnitConverter> layout_unit_converter_;
  DocumentLayoutUnit layout_unit_ = DocumentLayoutUnit::Document;
  Event<CustomDocumentModel> layout_unit_changed_;
  std::unique_ptr<DocumentHistory> history_;
  EventToken operation_completed_token_ = kNoEventToken;
  EventToken modified_changed_token_ = kNoEventToken;
  bool is_destroying_ = false;
  std::unique_ptr<CustomSectionCollection> sections_;
  int32_t suppress_perform_layout_count_ = 0;
  uint64_t numbering_generation_ = 0;
  bool holds_emptied_content_ = false;
};

// Holds the model's update bracket open for a scope and closes it on every path out of it.
using DocumentModelUpdateScope = UpdateScope<CustomDocumentModel>;

}  // namespace qw
