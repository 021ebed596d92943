// The document: the full tier of the model and of its stories.
//
// A new or cleared document has one main story holding one empty paragraph and one section, the
// main story active, and an unmodified history. Every change runs between BeginUpdate and
// EndUpdate: while locked, edits only record change actions and the changed run range in the
// deferred changes; the last EndUpdate then, once and in this order, splits the runs collected
// for splitting, decides whether content changed, raises BeforeEndDocumentUpdate, commits the
// undo transaction, resets paragraph layout over the changed range and raises EndDocumentUpdate
// and AfterEndDocumentUpdate.
//
// Structure notifications of a story reach, in this order, its listeners (intervals), its own
// bookkeeping hooks and this model, which passes them to the deferred changes (run indexes to
// split, change anchors) and the selection; for merged and unmerged runs the model comes first.
#pragma once

#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "model/core/document_format.h"
#include "model/drawing/drawing_document.h"
#include "model/formatting/document_info.h"
#include "model/marks/document_protection.h"
#include "model/marks/marks_document.h"
#include "model/numbering/numbering_document.h"
#include "model/story/simple_document_model.h"

namespace qw {

class AuthenticationOptions;
class AutoCorrectOptions;
class BookmarkOptions;
class BorderInfoRepository;
class CalculateDocumentVariableEventArgs;
class CopyPasteOptions;
class DataFormatOptions;
class DocumentEncryptionPassword;
class DocumentEvents;
class DocumentMailMerge;
class DocumentModel;
class DocumentModelDeferredChanges;
class DocumentModelFlags;
class DocumentOptions;
class DocumentTableDefaults;
class DocumentNumbering;
class DocumentSaveOptions;
class DocumentSearchOptions;
class DocumentSelections;
class DocumentServiceRegistry;
class DocumentSettings;
class DocumentStories;
class DocumentStructureForwarder;
class DocumentSyntaxHighlight;
class DocumentVariableCollection;
class FieldOptions;
class FormattingMarkVisibilityOptions;
class LineNumberCommonRun;
class MailMergeFinishedEventArgs;
class MailMergeGetTargetDocumentEventArgs;
class MailMergeProperties;
class MailMergeRecordFinishedEventArgs;
class MailMergeRecordStartedEventArgs;
class MailMergeStartedEventArgs;
class PieceTable;
class PieceTableMarks;
class PrintingOptions;
class RangePermissionOptions;
class RichEditBehaviorOptions;
class RichEditDataControllerAdapterBase;
class RichEditEditingOptions;
class RichEditLayoutOptions;
class RichEditMailMergeOptions;
class RichEditNotificationOptionsChangedArgs;
class RichEditSpellCheckerManager;
class SafeDocumentModelEditor;
class SearchContext;
class SearchParameters;
class Section;
class SectionCollection;
class Selection;
class SpellCheckerOptions;
class TableOptions;
class WebSettings;

// The page count that the last layout reported; 0 after every clear.
struct ExtendedDocumentProperties {
  int32_t pages = 0;
};

class DocumentModel : public SimpleDocumentModel,
                      public IDocumentEncryptionPropertiesContainer,
                      public INumberingDocument,
                      public IMarksDocument,
                      public IDrawingDocument {
 public:
  // A new document (`auto model = DocumentModel::Create();`), or a model of a derived kind T.
  template <typename T = DocumentModel, typename... Args>
  static std::unique_ptr<T> Create(Args&&... args) {
    return CustomDocumentModel::Create<T>(std::forward<Args>(args)...);
  }

  explicit DocumentModel(CreationKey key);
  DocumentModel(CreationKey key, float dpi_x, float dpi_y);
  ~DocumentModel() override;

  // The story of one of this model's content types.
  static PieceTable& PieceTableOf(const ContentTypeBase& content_type);
  // The full tier's factories made these, so each is of the full kind.
  PieceTable* MainPieceTable() const;
  SectionCollection& Sections() const;
  DocumentModelDeferredChanges* DeferredChanges() const;
  // The active story and section and the selection over it (document_selections.h).
  DocumentSelections& Selections() const { return *selections_; }
  // The note, header and footer stories, and the operations over every referenced story:
  // fields, z-orders, bookmarks, pictures (document_stories.h).
  DocumentStories& Stories() const { return *stories_; }
  // Without a story, the main story; a header or footer alone means the section it belongs to.
  void SetActivePieceTable(CustomPieceTable* piece_table) override;
  // A section break at the position of the main story, as one undo step.
  void InsertSection(int32_t log_position, bool force_visible = false);
  // Forgets the layout the document's layout service keeps, when there is one.
  void ResetTemporaryLayout();
  bool Modified() const { return History().Modified(); }
  void SetModified(bool value) { History().SetModified(value); }
  // The main story is empty and its one section shows no header or footer with text.
  bool IsEmpty() const;
  qw::FormattingMarkVisibilityOptions& FormattingMarkVisibilityOptions() const;
  qw::WebSettings& WebSettings() const { return *web_settings_; }
  // Frees the document's objects and builds them again, as for a new document; the services
  // stay registered.
  virtual void Reinitialize();
  // The behaviour option that lets typed text take a font that covers it.
  bool GetUseFontSubstitution() const override;
  qw::DocumentSettings& DocumentSettings() const { return *document_settings_; }

  // The numbering lists, their identifier providers, the list styles and the list operations; one
  // object for the model's life, emptied at every clear (the list styles go with the styles).
  DocumentNumbering& Numbering() const override { return *numbering_; }
  // The spelling state a new story starts with: one that checks nothing, until the editing
  // control sets its own.
  virtual std::unique_ptr<RichEditSpellCheckerManager> CreateEmptySpellCheckerManager(
      PieceTable& piece_table) const;
  // The document's one record of the anchor run inserted last, first rebound (and so reset)
  // when it belongs to another story.
  LastInsertedFloatingObjectAnchorRunInfo& GetLastInsertedFloatingObjectAnchorRunInfo(
      PieceTable& piece_table);
  // The floating objects' questions (floating_object_stories.cpp).
  std::vector<TextBoxContentType*>& StoryTextBoxes(CustomPieceTable& story) override;
  TextRunBase* CopyFloatingObjectAnchorRun(const FloatingObjectAnchorRun& source,
                                           SimpleDocumentModelCopyManager& copy_manager) override;

  // Protection: enforcing, checking and lifting it (model/marks/document_protection.h).
  qw::DocumentProtection& Protection() const override { return *protection_; }
  // The simple tier's question, answered by Protection().
  bool IsDocumentProtectionEnabled() const override {
    return protection_->IsDocumentProtectionEnabled();
  }
  // Whether the main story's text of the section may be edited under the current protection.
  bool CanEditSection(const Section& section) const;
  // The marks of one of this model's stories (piece_table_maintenance.cpp).
  PieceTableMarks& StoryMarks(const CustomPieceTable& story) const override;

  std::unique_ptr<CustomPieceTable> CreatePieceTable(ContentTypeBase& content_type) override;
  std::unique_ptr<CustomSection> CreateSection() override;
  HistoryItem* AddHistoryItem(std::unique_ptr<HistoryItem> item) override;
  void ApplyChanges(CustomPieceTable& piece_table, DocumentModelChangeType change_type,
                    int32_t start_run_index, int32_t end_run_index) override;
  void ApplyChangesCore(CustomPieceTable& piece_table, DocumentModelChangeActions actions,
                        int32_t start_run_index, int32_t end_run_index) override;
  void ApplySectionFormatting(int32_t log_position_start, int32_t length,
                              SectionPropertyModifierBase& modifier) override;
  int32_t LookupSectionIndexByParagraphIndex(int32_t paragraph_index) override;
  std::vector<CustomPieceTable*> GetPieceTables(bool include_unreferenced) override;
  // The numbering's question, answered by the lowest tier.
  void InvalidateDocumentLayout() override { CustomDocumentModel::InvalidateDocumentLayout(); }

  // Styles arrive with the style collections of the formatting library.
  CharacterStyleCollection& CharacterStyles() override;
  ParagraphStyleCollection& ParagraphStyles() override;
  StyleLinkManager& StyleLinks() override;

  // What tables fall back on: default properties, table styles, preset borders.
  DocumentTableDefaults& TableDefaults() const { return *table_defaults_; }

  // The document's events and their raisers (document_events.h).
  DocumentEvents& Events() const { return *events_; }
  // The document's variables, emptied with the document; a DOCVARIABLE field asks the event
  // first (field_document_variables.h).
  DocumentVariableCollection& Variables() const { return *variables_; }
  // The mail merge run with this document as its template (document_mail_merge.h).
  DocumentMailMerge& MailMerge() const { return *mail_merge_; }

  // The stories' and sections' structure notifications go through this object
  // (document_structure_forwarder.h).
  IDocumentModelStructureChangedListener& StructureListener() override;
  DocumentStructureForwarder& StructureForwarder() const { return *structure_forwarder_; }

  // ---- The document's settings and the objects it keeps beside its content
  // (document_model_options.cpp). The settings objects live as long as the model.
  DocumentOptions& Options() const { return *options_; }
  // The marks' questions, answered by Options().
  qw::BookmarkOptions& BookmarkOptions() const override;
  qw::RangePermissionOptions& RangePermissionOptions() const override;
  qw::AuthenticationOptions& AuthenticationOptions() const override;
  // When syntax highlighting runs: suspended and forced by commands, run at the end of the
  // update (document_syntax_highlight.h).
  DocumentSyntaxHighlight& SyntaxHighlight() const { return *syntax_highlight_; }
  // Hooks for models with mail-merge data or a table of contents; nothing to do here.
  virtual void ClearDataSources() {}
  virtual void UpdateTableOfContents() {}
  // A new empty model of this model's kind; the caller owns it.
  virtual std::unique_ptr<DocumentModel> CreateNew() const;
  // A new model to hold a calculated field result, with this model's field display settings.
  std::unique_ptr<DocumentModel> GetFieldResultModel() const;
  // The run whose formatting line numbers are drawn with, in the main story's first paragraph;
  // it takes the "Line Number" character style as it was at the last clear.
  LineNumberCommonRun& LineNumberRun() const { return *line_number_run_; }
  void RecreateLineNumberRun();
  void ResetDocumentFormattingCaches(ResetFormattingCacheType type) override;
  // Inserts sections as whole undo steps.
  SafeDocumentModelEditor& SafeEditor() const { return *safe_editor_; }
  // The find and replace parameters, and the running series of search commands over the main
  // story; both are made anew with the document objects.
  qw::SearchParameters& SearchParameters() const { return *search_parameters_; }
  qw::SearchContext& SearchContext() const { return *search_context_; }
  // An independent copy of the main text, its sections and settings for printing and export,
  // owned by the caller; `initializer` sees the new empty model first. When the copy fails, the
  // half-made copy is ended and freed, and the failure passes on (document_model_export.cpp).
  using ExportModelInitializer = std::function<void(DocumentModel&)>;
  std::unique_ptr<DocumentModel> CreateDocumentModelForExport(
      const ExportModelInitializer& initializer = {});

  // The format the document was loaded from or saved to.
  RichEditDocumentFormat DocumentFormat() const override { return document_format_; }
  void SetDocumentFormat(RichEditDocumentFormat value) { document_format_ = value; }
  // Its file name, number separators and the flags of short-lived models
  // (document_model_flags.h).
  DocumentModelFlags& Flags() const { return *flags_; }
  qw::ExtendedDocumentProperties& ExtendedDocumentProperties() {
    return extended_document_properties_;
  }

  // The content interface that the format layer made for this model when its services were
  // registered; it hears the stories' structure notifications after the deferred changes.
  CustomInternalAPI* InternalAPI() const override { return internal_api_.get(); }
  void SetInternalAPI(std::unique_ptr<CustomInternalAPI> internal_api);

  // The services registered for this model, and the factories they came from
  // (document_service_registry.h).
  DocumentServiceRegistry& ServiceRegistry() const { return *service_registry_; }

  DocumentEncryptionProperties& EncryptionProperties() override { return encryption_properties_; }
  // The password an encrypted document is opened with (document_encryption_password.h).
  DocumentEncryptionPassword& EncryptionPassword() const { return *encryption_password_; }

 protected:
  // The lower tiers' objects, then an empty document with its history and selection.
  void Initialize() override;
  std::unique_ptr<ContentTypeBase> CreateMainContentType() override;
  std::unique_ptr<CustomSectionCollection> CreateSectionCollection() override;
  std::unique_ptr<SimpleFormattingMarkVisibilityOptions> CreateFormattingMarkVisibilityOptions()
      override;
  std::unique_ptr<CustomDocumentModelDeferredChanges> CreateDeferredChanges() override;
  std::unique_ptr<DocumentHistory> CreateDocumentHistory() override;
  void CreateDocumentObjects() override;
  void DestroyDocumentObjects() override;
  void ClearDocumentContent() override;
  void CreateDocumentProperties() override;
  void CreateDefaultProperties() override;
  void InitializeDefaultProperties() override;
  void SubscribeDefaultPropertiesEvents() override;
  void CreateStyles() override;
  void DisposeCore() override;
  void OnHistoryOperationCompleted() override;
  void OnHistoryModifiedChanged() override;
  void OnFirstBeginUpdate() override;
  void OnBeginUpdate() override;
  void OnEndUpdate() override;
  void OnCancelUpdate() override;
  void OnLastEndUpdateCore() override;
  CustomPieceTable* GetActivePieceTableCore() override;

 private:
  void DisposeOwnObjects();
  void DestroyOwnDocumentObjects();
  // It hears the stories for this model and tells the search context.
  friend class DocumentStructureForwarder;
  void ResetParagraphsOnLastEndUpdate();
  // The objects that live as long as the model, each made once before the options.
  void CreateLifetimeObjects();

  // The concerns the model hands out, made once for the model's life; the events first, so
  // that they outlive everything that raises or hears them.
  std::unique_ptr<DocumentEvents> events_;
  std::unique_ptr<DocumentOptions> options_;
  std::unique_ptr<DocumentMailMerge> mail_merge_;
  std::unique_ptr<DocumentStructureForwarder> structure_forwarder_;
  std::unique_ptr<DocumentSelections> selections_;
  std::unique_ptr<CharacterStyleCollection> character_styles_;
  std::unique_ptr<ParagraphStyleCollection> paragraph_styles_;
  std::unique_ptr<StyleLinkManager> style_links_;
  std::unique_ptr<DocumentNumbering> numbering_;
  // The lists of the note, header and footer stories go after the settings and before the
  // numbering.
  std::unique_ptr<DocumentStories> stories_;
  std::unique_ptr<qw::DocumentSettings> document_settings_;
  std::unique_ptr<qw::DocumentProtection> protection_;
  std::unique_ptr<qw::WebSettings> web_settings_;
  LastInsertedFloatingObjectAnchorRunInfo last_inserted_floating_object_anchor_run_info_;
  std::unique_ptr<DocumentVariableCollection> variables_;
  DocumentEncryptionProperties encryption_properties_;
  std::unique_ptr<DocumentEncryptionPassword> encryption_password_;
  std::unique_ptr<DocumentModelFlags> flags_;
  RichEditDocumentFormat document_format_ = RichEditDocumentFormat::Undefined;
  qw::ExtendedDocumentProperties extended_document_properties_;
  std::unique_ptr<DocumentSyntaxHighlight> syntax_highlight_;
  std::unique_ptr<LineNumberCommonRun> line_number_run_;
  std::unique_ptr<SafeDocumentModelEditor> safe_editor_;
  std::unique_ptr<qw::SearchParameters> search_parameters_;
  std::unique_ptr<qw::SearchContext> search_context_;
  // Before the stories go: the table styles' properties live on the main story.
  std::unique_ptr<DocumentTableDefaults> table_defaults_;
  std::unique_ptr<DocumentServiceRegistry> service_registry_;
  // Last, so that it goes first: it listens to the events above.
  std::unique_ptr<CustomInternalAPI> internal_api_;
};

}  // namespace qw
