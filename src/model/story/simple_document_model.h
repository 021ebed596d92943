// The simple tier of the document model: the main story, the default character and paragraph
// properties, the selection, the last-inserted-run bookkeeping and the unsafe editor that builds
// the first paragraph and section without history. The full model (document_model.h) derives
// from it and overrides most hooks.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <utility>
#include <vector>

#include "model/core/custom_document_model.h"
#include "model/core/custom_piece_table.h"
#include "model/formatting/properties_owner.h"
#include "model/story/last_inserted_run_info.h"

namespace qw {

class CharacterFormattingBase;
class CharacterProperties;
class IDocumentModelStructureChangedListener;
class IFontCache;
class ImageCache;
class OfficeImage;
class OfficeImageReference;
class ParagraphFormattingBase;
class ParagraphProperties;
class PieceTable;
class SectionRun;
class SimpleDocumentModel;
class SimpleFormattingMarkVisibilityOptions;
class SimpleParagraph;
class SimplePieceTable;
class SimpleSelection;
class SortedRunIndexCollection;

class SimpleMainContentType : public ContentTypeBase {
 public:
  using ContentTypeBase::ContentTypeBase;
  void FixLastParagraphOfLastSection(int32_t) override {}
};

class SimpleDocumentModelDeferredChanges : public CustomDocumentModelDeferredChanges {
 public:
  explicit SimpleDocumentModelDeferredChanges(SimpleDocumentModel& document_model);
  ~SimpleDocumentModelDeferredChanges() override;
  SimpleDocumentModel& DocumentModel() const { return *document_model_; }

  virtual void StoreOriginalSelectionLength();
  bool SelectionLengthChanged() const;
  // The runs of `pieceTable` waiting to be split by font coverage; created on first use.
  SortedRunIndexCollection& GetRunIndicesForSplit(CustomPieceTable* piece_table);
  const std::vector<std::pair<CustomPieceTable*, std::unique_ptr<SortedRunIndexCollection>>>&
  RunIndicesForSplit() const {
    return run_indices_for_split_;
  }

 private:
  SimpleDocumentModel* document_model_;  // not owned; the lower tier keeps the same model
  int32_t original_selection_length_ = 0;
  std::vector<std::pair<CustomPieceTable*, std::unique_ptr<SortedRunIndexCollection>>>
      run_indices_for_split_;
};

// Structural edits without the checks of the ordinary commands: the first paragraph and section
// of an empty story (without history), and the deletions the delete operation is made of (as
// history items). Callers keep the story consistent.
class UnsafeDocumentModelEditor {
 public:
  explicit UnsafeDocumentModelEditor(SimpleDocumentModel& document_model)
      : document_model_(&document_model) {}
  void InsertFirstParagraph(SimplePieceTable& piece_table);
  void InsertFirstSection();
  // Defined with the deletion (unsafe_editor_deletion.cpp). The runs of DeleteRuns belong to one
  // paragraph; DeleteSections and MergeParagraphs work on the full model's main story and are
  // defined with their history items (model/editing/deletion_history_items.cpp).
  void DeleteRuns(SimplePieceTable& piece_table, int32_t start_run_index, int32_t count);
  void DeleteAllRunsInParagraph(SimplePieceTable& piece_table, int32_t paragraph_index);
  // Takes out paragraphs whose runs are already deleted; runs first, then adds its undo item.
  void DeleteParagraphs(SimplePieceTable& piece_table, int32_t start_paragraph_index,
                        int32_t count);
  void DeleteSections(qw::PieceTable& main_piece_table, int32_t start_section_index, int32_t count);
  // The merged paragraph keeps the first paragraph's formatting, and its style unless told to
  // take the second one's.
  void MergeParagraphs(SimplePieceTable& piece_table, SimpleParagraph* first_paragraph,
                       SimpleParagraph* second_paragraph, bool use_first_paragraph_style = true);
  void ReplaceParagraphRunWithSectionRun(SimplePieceTable& piece_table,
                                         std::unique_ptr<SectionRun> section_run,
                                         int32_t run_index);
  void ReplaceSectionRunWithParagraphRun(SimplePieceTable& piece_table,
                                         const SectionRun& section_run, int32_t run_index);

 private:
  SimpleDocumentModel* document_model_;
};

// The story and the index of the hyperlink field whose info was inserted or deleted.
class HyperlinkInfoEventArgs : public EventArgs {
 public:
  HyperlinkInfoEventArgs(SimplePieceTable* piece_table, int32_t field_index)
      : piece_table_(piece_table), field_index_(field_index) {}
  SimplePieceTable* PieceTable() const { return piece_table_; }
  int32_t FieldIndex() const { return field_index_; }

 private:
  SimplePieceTable* piece_table_;
  int32_t field_index_;
};

class SimpleDocumentModel : public CustomDocumentModel,
                            public IPropertiesOwner<CharacterProperties>,
                            public IPropertiesOwner<ParagraphProperties> {
 public:
  ~SimpleDocumentModel() override;

  SimplePieceTable* MainPieceTable() const;
  CustomPieceTable* MainPieceTableCore() const override;

  bool ForceNotifyStructureChanged() const { return force_notify_structure_changed_; }
  void SetForceNotifyStructureChanged(bool value) { force_notify_structure_changed_ = value; }
  bool ModelForExport() const { return model_for_export_; }
  void SetModelForExport(bool value) { model_for_export_ = value; }
  SimpleSelection& Selection() const { return *selection_; }
  UnsafeDocumentModelEditor& UnsafeEditor() const { return *unsafe_editor_; }
  // Inner…: raised at once on every move; SelectionChanged waits for the update to end.
  Event<SimpleDocumentModel>& InnerSelectionChanged() { return inner_selection_changed_; }
  Event<SimpleDocumentModel>& SelectionChanged() { return selection_changed_; }
  // A hyperlink field of a story gained or lost its info.
  using HyperlinkInfoEvent = MulticastEvent<SimpleDocumentModel*, const HyperlinkInfoEventArgs&>;
  HyperlinkInfoEvent& HyperlinkInfoInserted() { return hyperlink_info_inserted_; }
  HyperlinkInfoEvent& HyperlinkInfoDeleted() { return hyperlink_info_deleted_; }
  void RaiseHyperlinkInfoInserted(SimplePieceTable* piece_table, int32_t field_index) {
    if (!hyperlink_info_inserted_.IsEmpty())
      hyperlink_info_inserted_.Invoke(this, HyperlinkInfoEventArgs(piece_table, field_index));
  }
  void RaiseHyperlinkInfoDeleted(SimplePieceTable* piece_table, int32_t field_index) {
    if (!hyperlink_info_deleted_.IsEmpty())
      hyperlink_info_deleted_.Invoke(this, HyperlinkInfoEventArgs(piece_table, field_index));
  }

  // Where a story sends its structure notifications after its own listeners and bookkeeping;
  // this tier hears none of them.
  virtual IDocumentModelStructureChangedListener& StructureListener();

  virtual bool IsDocumentProtectionEnabled() const { return false; }
  virtual bool GetUseFontSubstitution() const { return false; }
  // The layout's font cache for the current layout unit; none until the layout provides one.
  IFontCache* FontCache() const { return font_cache_; }
  void SetFontCache(IFontCache* font_cache) { font_cache_ = font_cache; }
  // Measures with `fonts` from here on. A run keeps the number of its font in the cache it was
  // measured with, and in another cache that number names another font: the runs look theirs up
  // again when the cache changes.
  void UseFontCache(IFontCache& fonts) {
    if (font_cache_ == &fonts) return;
    font_cache_ = &fonts;
    ResetDocumentFormattingCaches(ResetFormattingCacheType::Character);
  }

  CharacterProperties& DefaultCharacterProperties() override {
    return *default_character_properties_;
  }
  ParagraphProperties& DefaultParagraphProperties() override {
    return *default_paragraph_properties_;
  }
  DocumentCache& Cache() override;

  void ResetMerging() override;
  qw::ImageCache& ImageCache() const { return *image_cache_; }
  // A reference to the cached image with the same bytes, caching this one when there is none.
  std::unique_ptr<OfficeImageReference> CreateImage(std::shared_ptr<OfficeImage> native_image);
  // Decodes the bytes first; "The specified image is not valid." when they are no picture.
  std::unique_ptr<OfficeImageReference> CreateImage(std::span<const uint8_t> bytes);
  // The default record of the character formatting cache with no value set.
  std::unique_ptr<CharacterFormattingBase> CreateEmptyCharacterFormatting();
  std::unique_ptr<ParagraphFormattingBase> CreateEmptyParagraphFormatting();
  // Back to the cache's default record, with no value set.
  void ResetCharacterFormatting(CharacterFormattingBase& character_formatting);
  void ResetParagraphFormatting(ParagraphFormattingBase& paragraph_formatting);
  // The active story is one of the document's referenced stories.
  [[nodiscard]] bool ValidateActivePieceTable();
  // Lays the runs out and redraws them again; without `formatting_only` their text is also to be
  // spell-checked again. The overload without a story acts on the active one.
  void ResetSpellCheck(CustomPieceTable& piece_table, int32_t start_run_index,
                       int32_t end_run_index, bool formatting_only);
  void ResetSpellCheck(int32_t start_run_index, int32_t end_run_index, bool formatting_only);
  // Every referenced story's text is to be spell-checked again.
  void ResetUncheckedSpellIntervals();
  SimpleFormattingMarkVisibilityOptions& FormattingMarkVisibilityOptions() const {
    return *formatting_mark_visibility_options_;
  }
  std::vector<CustomPieceTable*> GetPieceTables(bool include_unreferenced) override;
  void ResetDocumentFormattingCaches(ResetFormattingCacheType type) override;
  // Every story shows or hides hidden text as the formatting-mark options say; the whole
  // document is laid out again.
  void UpdateHiddenTextVisibility();

  // The infos themselves; stories hand them out through their Get... accessors.
  LastInsertedRunInfo& LastInsertedRunInfoStore() { return *last_inserted_run_info_; }
  LastInsertedInlinePictureRunInfo& LastInsertedInlinePictureRunInfoStore() {
    return *last_inserted_inline_picture_run_info_;
  }
  LastInsertedSeparatorRunInfo& LastInsertedSeparatorRunInfoStore() {
    return *last_inserted_separator_run_info_;
  }

  // The default properties' container.
  CustomPieceTable* GetPieceTable() const override;
  void OnPropertiesChanged(CharacterProperties& properties) override;
  void OnPropertiesChanged(ParagraphProperties& properties) override;

 protected:
  explicit SimpleDocumentModel(CreationKey key);
  SimpleDocumentModel(CreationKey key, float dpi_x, float dpi_y);

  void CreateOptions() override;
  void SubscribeOptionsEvents() override;
  virtual std::unique_ptr<SimpleFormattingMarkVisibilityOptions>
  CreateFormattingMarkVisibilityOptions();
  void CreateDocumentObjects() override;
  void DestroyDocumentObjects() override;
  void DisposeCore() override;
  void ClearDocumentContent() override;
  void ClearDocumentCore() override;
  std::unique_ptr<CustomDocumentModelDeferredChanges> CreateDeferredChanges() override;
  std::unique_ptr<CustomDocumentCapabilitiesOptions> CreateDocumentCapabilitiesOptions() override;
  std::unique_ptr<CustomDocumentCache> CreateDocumentCache() override;
  void OnLastEndUpdateCore() override;

  virtual std::unique_ptr<ContentTypeBase> CreateMainContentType();
  virtual void CreateDefaultProperties();
  virtual void InitializeDefaultProperties();
  virtual void CreateDocumentProperties() {}
  virtual void CreateStyles() {}
  // Core installs the selection and listens to it; no public form: a tier calls it when built.
  virtual void SwitchToSelectionCore(std::unique_ptr<SimpleSelection> selection);
  virtual void OnSelectionChanged();

 private:
  void DisposeOwnObjects();
  void DestroyOwnDocumentObjects();

  ContentTypeBase* content_type_ = nullptr;  // the main story's; owned by the content type list
  IFontCache* font_cache_ = nullptr;         // not owned
  bool force_notify_structure_changed_ = false;
  bool model_for_export_ = false;
  std::unique_ptr<UnsafeDocumentModelEditor> unsafe_editor_;
  std::unique_ptr<SimpleFormattingMarkVisibilityOptions> formatting_mark_visibility_options_;
  EventToken formatting_mark_visibility_changed_token_ = kNoEventToken;
  std::unique_ptr<CharacterProperties> default_character_properties_;
  std::unique_ptr<ParagraphProperties> default_paragraph_properties_;
  std::unique_ptr<SimpleSelection> selection_;
  EventToken selection_changed_token_ = kNoEventToken;
  std::unique_ptr<LastInsertedRunInfo> last_inserted_run_info_;
  std::unique_ptr<LastInsertedInlinePictureRunInfo> last_inserted_inline_picture_run_info_;
  std::unique_ptr<LastInsertedSeparatorRunInfo> last_inserted_separator_run_info_;
  std::unique_ptr<qw::ImageCache> image_cache_;
  Event<SimpleDocumentModel> inner_selection_changed_;
  Event<SimpleDocumentModel> selection_changed_;
  HyperlinkInfoEvent hyperlink_info_inserted_;
  HyperlinkInfoEvent hyperlink_info_deleted_;
};

}  // namespace qw
