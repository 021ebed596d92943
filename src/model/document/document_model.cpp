#include "model/document/document_model.h"
#include "base/finally.h"
#include "model/document/document_encryption_password.h"
#include "model/document/document_events.h"
#include "model/document/document_layout_service.h"
#include "model/document/document_mail_merge.h"
#include "model/document/document_model_deferred_changes.h"
#include "model/document/document_model_flags.h"
#include "model/document/document_options.h"
#include "model/document/document_selections.h"
#include "model/document/document_service_registry.h"
#include "model/document/document_stories.h"
#include "model/document/document_structure_forwarder.h"
#include "model/document/document_syntax_highlight.h"
#include "model/document/document_table_defaults.h"
#include "model/document/main_content_type.h"
#include "model/document/model_tiers.h"
#include "model/document/piece_table.h"
#include "model/document/section_collection.h"

#include "model/core/unit_converters.h"

#include "model/core/service_manager.h"
#include "model/document/auto_correct_service.h"

#include "model/document/rich_edit_history.h"

#include "model/core/mail_merge.h"
#include "model/core/web_settings.h"
#include "model/document/field_document_variables.h"
#include "model/document/safe_document_model_editor.h"
#include "model/numbering/document_numbering.h"

#include <algorithm>
#include <limits>
#include <memory>
#include <optional>
#include <type_traits>
#include <variant>
#include <vector>

#include "base/culture.h"
#include "base/exception.h"
#include "model/core/custom_internal_api.h"
#include "model/core/custom_table.h"
#include "model/core/display_options.h"
#include "model/core/formatting_mark_visibility_options.h"
#include "model/core/history_rollback.h"
#include "model/core/rich_edit_options.h"
#include "model/document/property_modifiers.h"
#include "model/document/search_context.h"
#include "model/document/spell_check_state.h"
#include "model/drawing/floating_object_anchor_run.h"
#include "model/formatting/document_protection_properties.h"
#include "model/formatting/document_settings.h"
#include "model/formatting/styles.h"
#include "model/formatting/table_properties.h"
#include "model/formatting/table_row_properties.h"
#include "model/marks/piece_table_marks.h"
#include "model/marks/range_permission_editable_checker.h"
#include "model/numbering/numbering_counters.h"
#include "model/numbering/piece_table_numbering.h"
#include "model/story/inline_picture_run.h"
#include "model/story/paragraph_box_collection.h"
#include "model/story/selection.h"
#include "model/story/story_tables_base.h"
#include "model/story/text_runs.h"
#include "model/story/visible_text_filter.h"
#include "model/story_fields/piece_table_fields.h"
#include "model/story_formatting/piece_table_formatting.h"

namespace qw {

// ---------------------------------------------------------------------------------------------
// Sections

SectionCollection& DocumentModel::Sections() const {
  return static_cast<SectionCollection&>(SimpleDocumentModel::Sections());
}

PieceTable& DocumentModel::PieceTableOf(const ContentTypeBase& content_type) {
  // CreatePieceTable makes every story of the full model, and it makes PieceTables.
  return static_cast<PieceTable&>(*content_type.PieceTable());
}

PieceTable* DocumentModel::MainPieceTable() const {
  return static_cast<PieceTable*>(SimpleDocumentModel::MainPieceTable());
}

CustomSection* SectionCollection::Insert(int32_t index, std::unique_ptr<CustomSection> section) {
  CustomSection* result = CustomSectionCollection::Insert(index, std::move(section));
  document_model_->StructureForwarder().OnSectionInserted(index);
  return result;
}

std::unique_ptr<CustomSection> SectionCollection::Extract(int32_t index) {
  std::unique_ptr<CustomSection> result = CustomSectionCollection::Extract(index);
  document_model_->StructureForwarder().OnSectionRemoved(index);
  return result;
}

// ---------------------------------------------------------------------------------------------
// PieceTable

PieceTable::PieceTable(CreationKey key, qw::DocumentModel* document_model,
                       ContentTypeBase* content_type)
    : SimplePieceTable(key, document_model, content_type),
      document_model_(document_model),
      marks_(std::make_unique<PieceTableMarks>(*this, *document_model, listeners_)),
      formatting_(std::make_unique<PieceTableFormatting>(*this)),
      numbering_(std::make_unique<PieceTableNumbering>(*this, *document_model, *formatting_)),
      fields_(std::make_unique<PieceTableFields>(*this, *this)) {
  SetSpellCheckerManager(DocumentModel()->CreateEmptySpellCheckerManager(*this));
  // The lower tier made its own filter while this tier was not there yet.
  hidden_text_hidden_navigation_filter_ = CreateNavigationVisibleTextFilter(false);
  navigation_visible_text_filter_ = hidden_text_hidden_navigation_filter_.get();
}

PieceTable::~PieceTable() = default;

std::unique_ptr<VisibleTextFilterBase> PieceTable::CreateNavigationVisibleTextFilter(
    bool show_hidden_text) {
  if (show_hidden_text) return std::make_unique<EmptyTextFilterSkipFloatingObjects>(this);
  return std::make_unique<VisibleTextFilterSkipFloatingObjects>(*this);
}

void PieceTable::SetShowHiddenText(bool value) {
  SimplePieceTable::SetShowHiddenText(value);
  std::unique_ptr<VisibleTextFilterBase>& filter =
      value ? hidden_text_shown_navigation_filter_ : hidden_text_hidden_navigation_filter_;
  if (!filter) filter = CreateNavigationVisibleTextFilter(value);
  navigation_visible_text_filter_ = filter.get();
}

std::unique_ptr<ParagraphBaseCollection> PieceTable::CreateParagraphCollection() {
  return std::make_unique<ParagraphCollection>();
}

std::unique_ptr<SimpleParagraph> PieceTable::CreateParagraph() {
  return std::make_unique<Paragraph>(this);
}

void PieceTable::NotifyIntervalsParagraphInserted(const ParagraphInserted& n) {
  numbering_->ResetNumberingListCounters();
  listeners_.Notify(n);
}
void PieceTable::NotifyIntervalsParagraphRemoved(const ParagraphRemoved& n) {
  numbering_->ResetNumberingListCounters();
  listeners_.Notify(n);
}
void PieceTable::NotifyIntervalsParagraphMerged(const ParagraphMerged& n) {
  numbering_->ResetNumberingListCounters();
  listeners_.Notify(n);
}
void PieceTable::NotifyIntervalsRunInserted(const RunInserted& n) { listeners_.Notify(n); }
void PieceTable::NotifyIntervalsRunRemoved(const RunRemoved& n) { listeners_.Notify(n); }
void PieceTable::NotifyIntervalsRunMerged(const RunMerged& n) { listeners_.Notify(n); }
void PieceTable::NotifyIntervalsRunUnmerged(const RunUnmerged& n) { listeners_.Notify(n); }
void PieceTable::NotifyIntervalsRunSplit(const RunSplit& n) { listeners_.Notify(n); }
void PieceTable::NotifyIntervalsRunJoined(const RunJoined& n) { listeners_.Notify(n); }

void FootNoteBaseCollection::GetPieceTables(std::vector<CustomPieceTable*>& result,
                                            bool include_unreferenced) const {
  for (FootNoteBase* note : notes_)
    if (include_unreferenced || note->IsReferenced())
      note->PieceTable()->AddPieceTables(result, include_unreferenced);
}

int32_t FootNoteBaseCollection::IndexOf(const FootNoteBase* note) const {
  const auto it = std::ranges::find(notes_, note);
  return it == notes_.end() ? -1 : static_cast<int32_t>(it - notes_.begin());
}

// ---------------------------------------------------------------------------------------------
// Deferred changes

DocumentModelDeferredChanges::DocumentModelDeferredChanges(qw::DocumentModel& document_model)
    : SimpleDocumentModelDeferredChanges(document_model), document_model_(&document_model) {
  PieceTable* main = document_model.MainPieceTable();
  int32_t count = main->Paragraphs().Count();
  // An inverted range: nothing has changed yet, so any change moves the start back and the end
  // forward.
  change_start_ = count ? DocumentModelPosition::FromParagraphEnd(main, count - 1)
                        : DocumentModelPosition(main);
  change_end_ =
      count ? DocumentModelPosition::FromParagraphStart(main, 0) : DocumentModelPosition(main);
  start_anchor_ = std::make_unique<DocumentModelPositionAnchor>(change_start_);
  end_anchor_ = std::make_unique<DocumentModelPositionAnchor>(change_end_);
  StoreOriginalSelectionLength();
}

void DocumentModelDeferredChanges::StoreOriginalSelectionLength() {
  SimpleDocumentModelDeferredChanges::StoreOriginalSelectionLength();
  selection_changed_ = false;
}

bool DocumentModelDeferredChanges::ShouldUpdatePositions(DocumentModelChangeActions actions) {
  using A = DocumentModelChangeAction;
  return actions.ContainsAny(
      {A::ResetPrimaryLayout, A::ResetAllPrimaryLayout, A::ResetSecondaryLayout});
}

void DocumentModelDeferredChanges::ApplyChanges(CustomPieceTable& piece_table,
                                                DocumentModelChangeActions actions,
                                                int32_t start_run_index, int32_t end_run_index) {
  using A = DocumentModelChangeAction;
  qw::DocumentModel& model = DocumentModel();
  if (model.SuppressPerformLayout())
    actions -= {A::ResetPrimaryLayout, A::ResetAllPrimaryLayout, A::ResetSecondaryLayout};
  change_actions_ |= actions;
  if (actions.Contains(A::SplitRunByCharset) && !IsSetContentMode())
    GetRunIndicesForSplit(&piece_table).Add(start_run_index);
  if (ShouldUpdatePositions(actions) && start_run_index >= 0) {
    PieceTable* main = model.MainPieceTable();
    const int32_t last_run = main->Runs().Count() - 1;
    const int32_t start = std::min(start_run_index, last_run);
    if (start < change_start_.RunIndex() ||
        (start == change_start_.RunIndex() &&
         change_start_.LogPosition() != change_start_.RunStartLogPosition()))
      change_start_.CopyFrom(main->RunStartPosition(start));
    if (end_run_index >= change_end_.RunIndex())
      change_end_.CopyFrom(main->RunEndPosition(std::min(end_run_index, last_run)));
    // Content set whole tells no notifications.
    if (!next_change_told_ || IsSetContentMode())
      WidenEditedRuns(start, std::max(start, std::min(end_run_index, last_run)));
  }
  if (&piece_table != model.MainPieceTable()) AddAdditionalChangedPieceTable(&piece_table);
}

void DocumentModelDeferredChanges::WidenEditedRuns(int32_t first, int32_t last) {
  edited_first_run_ = std::min(edited_first_run_, first);
  edited_last_run_ = std::max(edited_last_run_, last);
}

void DocumentModelDeferredChanges::FollowEditedRuns(const TextNotification& notification) {
  // The runs after one put in or taken out move first; then the runs the notification changed
  // widen the range. Splits and joins change no text: they only move the runs.
  int32_t& first = edited_first_run_;
  int32_t& last = edited_last_run_;
  const bool any = last >= 0;
  std::visit(
      [&](const auto& n) {
        using N = std::decay_t<decltype(n)>;
        if constexpr (std::is_same_v<N, RunInserted>) {
          if (any && n.new_run_index <= last) ++last;
          WidenEditedRuns(n.new_run_index, n.new_run_index);
        } else if constexpr (std::is_same_v<N, RunRemoved>) {
          if (any && n.run_index < last) --last;
          WidenEditedRuns(n.run_index, n.run_index);
        } else if constexpr (std::is_same_v<N, RunSplit>) {
          if (!any) return;
          if (first > n.run_index) ++first;
          if (last >= n.run_index) ++last;
        } else if constexpr (std::is_same_v<N, RunJoined>) {
          if (!any) return;
          const int32_t tail = n.joined_run_index + 1;
          if (first >= tail) first = first == tail ? n.joined_run_index : first - 1;
          if (last >= tail) --last;
        } else if constexpr (std::is_same_v<N, RunMerged> || std::is_same_v<N, RunUnmerged> ||
                             std::is_same_v<N, ParagraphInserted> ||
                             std::is_same_v<N, ParagraphRemoved> ||
                             std::is_same_v<N, ParagraphMerged>) {
          // A mark's own run comes and goes with a run notification of its own.
          WidenEditedRuns(n.run_index, n.run_index);
        }
      },
      notification);
}

void DocumentModelDeferredChanges::AddAdditionalChangedPieceTable(CustomPieceTable* piece_table) {
  if (std::find(additional_changed_piece_tables_.begin(), additional_changed_piece_tables_.end(),
                piece_table) == additional_changed_piece_tables_.end())
    additional_changed_piece_tables_.push_back(piece_table);
}

void DocumentModelDeferredChanges::SetChangeParagraphStart(int32_t paragraph_index) {
  qw::DocumentModel& model = DocumentModel();
  change_start_.CopyFrom(
      DocumentModelPosition::FromParagraphStart(model.MainPieceTable(), paragraph_index));
}

void DocumentModelDeferredChanges::SetChangeParagraphEnd(int32_t paragraph_index) {
  qw::DocumentModel& model = DocumentModel();
  change_end_.CopyFrom(
      DocumentModelPosition::FromParagraphEnd(model.MainPieceTable(), paragraph_index));
}

template <typename N>
void DocumentModelDeferredChanges::Forward(const N& notification) {
  for (auto& [table, indices] : RunIndicesForSplit())
    if (table == notification.piece_table) Notify(*indices, notification);
  if (notification.piece_table != DocumentModel().MainPieceTable()) return;
  Notify(*start_anchor_, notification);
  Notify(*end_anchor_, notification);
  FollowEditedRuns(notification);
}

void DocumentModelDeferredChanges::ForwardTextNotification(const TextNotification& notification) {
  std::visit([this](const auto& n) { Forward(n); }, notification);
}
// ---------------------------------------------------------------------------------------------
// DocumentModel: life cycle

DocumentModel::DocumentModel(CreationKey key) : SimpleDocumentModel(key) {
  CreateLifetimeObjects();
}

DocumentModel::DocumentModel(CreationKey key, float dpi_x, float dpi_y)
    : SimpleDocumentModel(key, dpi_x, dpi_y) {
  CreateLifetimeObjects();
}

void DocumentModel::CreateLifetimeObjects() {
  events_ = std::make_unique<DocumentEvents>(*this);
  options_ = std::make_unique<DocumentOptions>(*this);
  mail_merge_ = std::make_unique<DocumentMailMerge>(*this);
  structure_forwarder_ = std::make_unique<DocumentStructureForwarder>(*this);
  selections_ = std::make_unique<DocumentSelections>(
      *this, [this](std::unique_ptr<SimpleSelection> selection) {
        SwitchToSelectionCore(std::move(selection));
      });
  table_defaults_ = std::make_unique<DocumentTableDefaults>();
  numbering_ = std::make_unique<DocumentNumbering>(*this);
  web_settings_ = std::make_unique<qw::WebSettings>();
  variables_ = std::make_unique<DocumentVariableCollection>(*this);
  safe_editor_ = std::make_unique<SafeDocumentModelEditor>(*this);
  syntax_highlight_ = std::make_unique<DocumentSyntaxHighlight>(*this);
  stories_ = std::make_unique<DocumentStories>(*this);
  flags_ = std::make_unique<DocumentModelFlags>();
  service_registry_ = std::make_unique<DocumentServiceRegistry>(*this);
  encryption_password_ =
      std::make_unique<DocumentEncryptionPassword>(*this, encryption_properties_);
}

void DocumentModel::Initialize() {
  SimpleDocumentModel::Initialize();
  ClearDocument();
  SubscribeDocumentObjectsEvents();
  SubscribeOptionsEvents();
  SwitchToNormalHistory(true);
  search_parameters_ = std::make_unique<qw::SearchParameters>();
  search_context_ = std::make_unique<qw::SearchContext>(*MainPieceTable());
  // The controller and the services outlive a reinitialisation: they are made once.
  if (mail_merge_->MailMergeDataController()) return;
  mail_merge_->SetMailMergeDataController(mail_merge_->CreateMailMergeDataController());
  service_registry_->AddServiceFactories(RegisteredDocumentServiceFactories());
}

void DocumentModel::Reinitialize() {
  // The running batch holds the stories, history and selection that this would free under it.
  if (IsUpdateLocked())
    ThrowInvalidOperationException(u"The document cannot be reset while it is being changed.");
  // Everything Initialize builds is freed first, so that building it again leaks nothing. The
  // search context goes before the story it searches.
  search_context_.reset();
  DisposeCore();
  DestroyDocumentObjects();
  Initialize();
}

DocumentModel::~DocumentModel() {
  // The content interface listens to this model's events and stories: it goes while both exist.
  internal_api_.reset();
  search_context_.reset();
  // A story's spelling state listens to this model's selection while a typed word waits to be
  // checked; the stories go in the lowest tier's destructor, after the event: it lets go here.
  for (CustomPieceTable* story : GetPieceTables(true))
    if (PieceTable* piece_table = AsPieceTable(story))
      piece_table->SpellCheckerManager().ResetModifiedWord();
  BeforeDestruction();
  DisposeOwnObjects();
  DestroyOwnDocumentObjects();
  // The sections' header and footer holders keep this tier's collections: they go while those
  // collections still exist, before the stories the lower tier frees.
  Sections().Clear();
}

MainContentType::MainContentType(qw::DocumentModel& document_model)
    : SimpleMainContentType(document_model), document_model_(&document_model) {}

void MainContentType::SetPageCount(int32_t page_count) {
  document_model_->ExtendedDocumentProperties().pages = page_count;
}

std::unique_ptr<ContentTypeBase> DocumentModel::CreateMainContentType() {
  return std::make_unique<MainContentType>(*this);
}

std::unique_ptr<CustomSectionCollection> DocumentModel::CreateSectionCollection() {
  return std::make_unique<SectionCollection>(*this);
}

std::unique_ptr<SimpleFormattingMarkVisibilityOptions>
DocumentModel::CreateFormattingMarkVisibilityOptions() {
  return std::make_unique<qw::FormattingMarkVisibilityOptions>();
}

std::unique_ptr<CustomDocumentModelDeferredChanges> DocumentModel::CreateDeferredChanges() {
  return std::make_unique<DocumentModelDeferredChanges>(*this);
}

std::unique_ptr<DocumentHistory> DocumentModel::CreateDocumentHistory() {
  if (DocumentCapabilities().UndoAllowed()) return std::make_unique<RichEditDocumentHistory>(this);
  return std::make_unique<DisabledHistory>(this);
}

std::unique_ptr<CustomPieceTable> DocumentModel::CreatePieceTable(ContentTypeBase& content_type) {
  return CustomPieceTable::Create<PieceTable>(this, &content_type);
}

std::unique_ptr<CustomSection> DocumentModel::CreateSection() {
  return std::make_unique<Section>(this);
}

void DocumentModel::CreateDocumentObjects() {
  SimpleDocumentModel::CreateDocumentObjects();
  // Preset widths come in model units, so the repositories wait for the unit converter.
  auto twips_to_model_units = [this](int32_t twips) {
    return UnitConverter().TwipsToModelUnits(twips);
  };
  table_defaults_->CreateBorderInfoRepositories(twips_to_model_units);
  selections_->ResetToMainPieceTable();
  numbering_->Clear();
  selections_->SwitchToNormal();
}

void DocumentModel::DestroyDocumentObjects() {
  DestroyOwnDocumentObjects();
  SimpleDocumentModel::DestroyDocumentObjects();
}

void DocumentModel::DestroyOwnDocumentObjects() {
  numbering_->Clear();
  line_number_run_.reset();
  // The stories go with the content types, after the sections that listen to them.
  stories_->ForgetAll();
  selections_->ForgetActivePieceTable();
}

void DocumentModel::CreateDocumentProperties() {
  SimpleDocumentModel::CreateDocumentProperties();
  document_settings_ = std::make_unique<qw::DocumentSettings>(*this);
  // The settings live no longer than this model, so the handler needs no removal.
  document_settings_->OnPageBackgroundChanged().Add(
      [this](qw::DocumentSettings&) { events_->RaisePageBackgroundChanged(); });
  protection_ = std::make_unique<qw::DocumentProtection>(*this, *this);
}

void DocumentModel::ClearDocumentContent() {
  // It sits in the main story's first paragraph, which the clear frees.
  line_number_run_.reset();
  SimpleDocumentModel::ClearDocumentContent();
  variables_->Clear();
  // The sections went with the content above, so no holder listens to the note, header and
  // footer stories any more.
  stories_->UnregisterAll();
  // A text box's story is reached only through its anchor, and every story that held an anchor is
  // gone: the boxes go last, so that no anchor outlives the box it names. Kept, each load into an
  // open model would add the boxes of the file before.
  std::vector<ContentTypeBase*> text_boxes;
  for (const std::unique_ptr<ContentTypeBase>& content_type : ContentTypes())
    if (content_type->IsTextBox()) text_boxes.push_back(content_type.get());
  for (ContentTypeBase* text_box : text_boxes) UnregisterContentType(text_box);
  selections_->ResetToMainPieceTable();
  numbering_->Clear();
  extended_document_properties_ = {};
  flags_->UnkeptContent() = {};
  const std::shared_ptr<const Culture> culture = CurrentCulture();
  flags_->SetNumberDecimalSeparator(std::u16string(1, culture->DecimalSeparator()));
  flags_->SetNumberGroupSeparator(std::u16string(1, culture->GroupSeparator()));
}

void DocumentModel::SubscribeDefaultPropertiesEvents() {
  UnsafeEditor().InsertFirstParagraph(*MainPieceTable());
  UnsafeEditor().InsertFirstSection();
  RecreateLineNumberRun();
  SimpleDocumentModel::SubscribeDefaultPropertiesEvents();
}

// ---------------------------------------------------------------------------------------------
// Queries

bool DocumentModel::IsEmpty() const {
  if (!MainPieceTable()->IsEmpty() || Sections().Count() != 1) return false;
  return !Sections().First()->HasNonEmptyHeadersOrFooters();
}

std::vector<CustomPieceTable*> DocumentModel::GetPieceTables(bool include_unreferenced) {
  std::vector<CustomPieceTable*> result;
  MainPieceTable()->AddPieceTables(result, include_unreferenced);
  const SectionCollection& sections = Sections();
  for (int32_t i = 0; i < sections.Count(); ++i)
    sections.GetItem(i)->AddPieceTables(result, include_unreferenced);
  stories_->AddNotePieceTables(result, include_unreferenced);
  return result;
}

int32_t DocumentModel::LookupSectionIndexByParagraphIndex(int32_t paragraph_index) {
  const SectionCollection& sections = Sections();
  int32_t lo = 0;
  int32_t hi = sections.Count() - 1;
  while (lo <= hi) {
    int32_t mid = lo + (hi - lo) / 2;
    const CustomSection* s = sections.GetItem(mid);
    if (paragraph_index < s->FirstParagraphIndex()) {
      hi = mid - 1;
    } else if (paragraph_index > s->LastParagraphIndex()) {
      lo = mid + 1;
    } else {
      return mid;
    }
  }
  return -1;
}

CharacterStyleCollection& DocumentModel::CharacterStyles() { return *character_styles_; }
ParagraphStyleCollection& DocumentModel::ParagraphStyles() { return *paragraph_styles_; }
StyleLinkManager& DocumentModel::StyleLinks() { return *style_links_; }

void DocumentModel::CreateStyles() {
  // The table and table cell styles hold indexes into the caches just made anew: they go too, and
  // come back with the built-in ones when next asked for.
  table_defaults_->ResetTableStyles();
  // Links first: the character styles' construction reads no link, but everything after may.
  style_links_ = std::make_unique<StyleLinkManager>(this);
  character_styles_ = std::make_unique<CharacterStyleCollection>(this);
  paragraph_styles_ = std::make_unique<ParagraphStyleCollection>(this);
  numbering_->SetNumberingListStyles(std::make_unique<NumberingListStyleCollection>(this));
}

void DocumentModel::DisposeCore() {
  SimpleDocumentModel::DisposeCore();
  DisposeOwnObjects();
}

void DocumentModel::CreateDefaultProperties() {
  SimpleDocumentModel::CreateDefaultProperties();
  table_defaults_->CreateDefaultProperties(*MainPieceTable());
}

void DocumentModel::InitializeDefaultProperties() {
  SimpleDocumentModel::InitializeDefaultProperties();
  table_defaults_->InitializeDefaultProperties();
}

void DocumentModel::DisposeOwnObjects() {
  table_defaults_->DisposeDefaultProperties();
  style_links_.reset();
  numbering_->SetNumberingListStyles(nullptr);
  paragraph_styles_.reset();
  character_styles_.reset();
}

int32_t PieceTable::GetParagraphStyleIndex(int32_t paragraph_index) const {
  return Paragraphs().GetItem(paragraph_index)->ParagraphStyleIndex();
}

void PieceTable::SetParagraphStyleIndexCore(int32_t paragraph_index, int32_t style_index) {
  Paragraphs().GetItem(paragraph_index)->SetParagraphStyleIndexCore(style_index);
}

int32_t PieceTable::GetCharacterStyleIndex(int32_t run_index) const {
  auto* run = RunAs<TextRunBase>(Runs().GetItem(run_index));
  return run ? run->CharacterStyleIndex() : -1;
}

void PieceTable::SetCharacterStyleIndexCore(int32_t run_index, int32_t style_index) {
  if (auto* run = RunAs<TextRunBase>(Runs().GetItem(run_index)))
    run->SetCharacterStyleIndexCore(style_index);
}

HistoryItem* DocumentModel::AddHistoryItem(std::unique_ptr<HistoryItem> item) {
  return History().Add(std::move(item));
}

// ---------------------------------------------------------------------------------------------
// Change recording

void DocumentModel::ApplyChanges(CustomPieceTable& piece_table, DocumentModelChangeType change_type,
                                 int32_t start_run_index, int32_t end_run_index) {
  // Typed text and deleted content are told run by run by the structure notifications: the
  // commands record the whole paragraph (and the one after it) for layout to reset. A range to
  // the story's end (text taken over a paragraph mark, a field's code taken out) says that
  // everything after the change moves, and stays as recorded. A split changes no text and no
  // formatting, and its notification moves the runs: named edited, the run it cut (in a long
  // paragraph often the only one) would say the paragraph changed from its start to its end.
  const bool told = ((change_type == DocumentModelChangeType::InsertText ||
                      change_type == DocumentModelChangeType::DeleteContent) &&
                     end_run_index != std::numeric_limits<int32_t>::max()) ||
                    change_type == DocumentModelChangeType::SplitRun;
  DocumentModelDeferredChanges* deferred = told ? DeferredChanges() : nullptr;
  if (deferred) deferred->SetNextChangeToldByNotifications(true);
  Finally reset([deferred] {
    if (deferred) deferred->SetNextChangeToldByNotifications(false);
  });
  ApplyChangesCore(piece_table, ChangeActionsOf(change_type), start_run_index, end_run_index);
}

void DocumentModel::ApplyChangesCore(CustomPieceTable& piece_table,
                                     DocumentModelChangeActions actions, int32_t start_run_index,
                                     int32_t end_run_index) {
  if (actions.Empty()) return;
  if (DocumentModelDeferredChanges* deferred = DeferredChanges()) {
    deferred->ApplyChanges(piece_table, actions, start_run_index, end_run_index);
    return;
  }
  // Recorded outside an update: open one, so the change still reaches the views once.
  BeginUpdate();
  if (DocumentModelDeferredChanges* deferred = DeferredChanges())
    deferred->ApplyChanges(piece_table, actions, start_run_index, end_run_index);
  EndUpdate();
}

void DocumentModel::ApplySectionFormatting(int32_t log_position_start, int32_t length,
                                           SectionPropertyModifierBase& modifier) {
  if (log_position_start < 0)
    ThrowArgumentExceptionForIntegerValue(u"logPositionStart", log_position_start);
  if (length <= 0) ThrowArgumentExceptionForIntegerValue(u"length", length);
  const IndexRange sections = FindSectionIndexRange(*this, log_position_start, length);
  if (sections.last < sections.first) return;
  RunInUndoStep(*this, [&] {
    for (int32_t i = sections.first; i <= sections.last; ++i)
      modifier.ModifySection(*Sections().GetItem(i), i);
  });
}

// ---------------------------------------------------------------------------------------------
// Update cycle

void DocumentModel::OnFirstBeginUpdate() {
  events_->RaiseBeginDocumentUpdate();
  SimpleDocumentModel::OnFirstBeginUpdate();
}

void DocumentModel::OnBeginUpdate() {
  SimpleDocumentModel::OnBeginUpdate();
  Selection().BeginUpdate();
}

void DocumentModel::OnEndUpdate() {
  SimpleDocumentModel::OnEndUpdate();
  Selection().EndUpdate();
}

void DocumentModel::OnCancelUpdate() {
  Selection().CancelUpdate();
  SimpleDocumentModel::OnCancelUpdate();
}

DocumentModelDeferredChanges* DocumentModel::DeferredChanges() const {
  return static_cast<DocumentModelDeferredChanges*>(SimpleDocumentModel::DeferredChanges());
}

namespace {

// Asks the autocorrect service, when the model has one, what to correct and applies it.
void PerformAutoCorrect(DocumentModel& model) {
  std::shared_ptr<IAutoCorrectService> service =
      model.Services() ? model.Services()->GetService<IAutoCorrectService>() : nullptr;
  if (!service) return;
  if (std::unique_ptr<AutoCorrectInfo> info = service->CalculateAutoCorrectInfo())
    service->ApplyAutoCorrectInfo(*info);
}

}  // namespace

namespace {

// The stories an update recorded that still stand when it ends: content replaced inside the
// update (a load while a header is being edited) has freed the others. Only freed stories'
// addresses are compared; a story made since at the same address has its stale run indexes
// checked by the split, and a reset of its paragraphs changes nothing but layout.
class StandingStories {
 public:
  explicit StandingStories(DocumentModel& model) : model_(model) {}
  bool Contains(const CustomPieceTable* story) {
    if (story == model_.MainPieceTable()) return true;
    if (!stories_) stories_ = model_.GetPieceTables(true);
    return std::find(stories_->begin(), stories_->end(), story) != stories_->end();
  }

 private:
  DocumentModel& model_;
  std::optional<std::vector<CustomPieceTable*>> stories_;
};

}  // namespace

void DocumentModel::OnLastEndUpdateCore() {
  using A = DocumentModelChangeAction;
  DocumentModelDeferredChanges& deferred = *DeferredChanges();
  if (deferred.ChangeActions().Contains(A::RaiseSelectionChanged))
    selections_->FormatSpecialEmptyParagraph();
  StandingStories standing(*this);
  for (auto& [pieceTable, runIndices] : deferred.RunIndicesForSplit())
    if (standing.Contains(pieceTable))
      AsSimplePieceTable(pieceTable)->PerformTextRunSplit(*runIndices);
  if (History().HasChangesInCurrentTransaction() &&
      !deferred.ChangeActions().Contains(
          A::SuppressRaiseContentChangedCalculationByCurrentTransactionChanges)) {
    deferred.SetChangeActions(deferred.ChangeActions() |
                              DocumentModelChangeActions{A::RaiseContentChanged});
  }
  events_->RaiseBeforeEndDocumentUpdate();
  History().EndTransaction();
  if (!History().KeepsItems()) ResetMerging();
  if (deferred.ChangeActions().Contains(A::ApplyAutoCorrect)) PerformAutoCorrect(*this);
  ResetParagraphsOnLastEndUpdate();
  events_->RaiseEndDocumentUpdate();
  events_->RaiseAfterEndDocumentUpdate();
  if (!deferred.SuppressClearOutdatedSelectionItems()) Selection().ClearOutdatedItems();
  FreeDeferredChanges();
}

void DocumentModel::ResetParagraphsOnLastEndUpdate() {
  using A = DocumentModelChangeAction;
  DocumentModelDeferredChanges& deferred = *DeferredChanges();
  DocumentModelChangeActions actions = deferred.ChangeActions();
  // The tables' cells measure their content again where it may have changed: every cell of a
  // story reset whole, else the cells holding the paragraphs the edits changed. The runs the
  // edits changed name those (the range recorded for layout may reach far past them: an Enter
  // resets layout to the story's end); they are followed also where the update resets no layout,
  // as an undo or redo does, which leaves layout to its command.
  const auto reset_tables = [](CustomPieceTable* story, int32_t from, int32_t to) {
    PieceTable* piece_table = AsPieceTable(story);
    if (StoryTablesBase* tables = piece_table ? piece_table->StoryTables() : nullptr)
      tables->ResetCachedTableLayoutInfo(from, to);
  };
  if (actions.Contains(A::ResetAllPrimaryLayout)) {
    for (CustomPieceTable* pt : GetPieceTables(true)) {
      pt->ResetParagraphs();
      reset_tables(pt, 0, INT32_MAX);
    }
    return;
  }
  PieceTable& main = *MainPieceTable();
  const int32_t first_run = deferred.EditedFirstRunIndex();
  const int32_t last_run = std::min(deferred.EditedLastRunIndex(), main.Runs().Count() - 1);
  const bool edited = first_run >= 0 && last_run >= first_run;
  if (edited)
    reset_tables(&main, main.RunStartPosition(first_run).ParagraphIndex(),
                 main.RunEndPosition(last_run).ParagraphIndex());
  if (!actions.ContainsAny({A::ResetPrimaryLayout, A::ResetSecondaryLayout})) return;
  main.ResetEditedParagraphs(deferred.ChangeStart().ParagraphIndex(),
                             deferred.ChangeEnd().ParagraphIndex());
  if (!edited)
    reset_tables(&main, deferred.ChangeStart().ParagraphIndex(),
                 deferred.ChangeEnd().ParagraphIndex());
  StandingStories standing(*this);
  for (CustomPieceTable* pt : deferred.AdditionalChangedPieceTables()) {
    if (!standing.Contains(pt)) continue;
    pt->ResetParagraphs(0, kWholeStoryEndRunIndex);
    reset_tables(pt, 0, INT32_MAX);
  }
}

void DocumentModel::OnHistoryOperationCompleted() {
  events_->RaiseInnerContentChanged();
  if (IsUpdateLockedOrOverlapped()) {
    if (DeferredChanges())
      ApplyChangesCore(*ActivePieceTable(), {DocumentModelChangeAction::RaiseContentChanged}, -1,
                       -1);
    return;
  }
  events_->RaiseContentChanged();
}

void DocumentModel::OnHistoryModifiedChanged() {
  if (IsUpdateLockedOrOverlapped()) {
    if (DeferredChanges())
      ApplyChangesCore(*ActivePieceTable(), {DocumentModelChangeAction::RaiseModifiedChanged}, -1,
                       -1);
    return;
  }
  events_->RaiseModifiedChanged();
}

// ---------------------------------------------------------------------------------------------
// Structure notifications

void DocumentModel::SetActivePieceTable(CustomPieceTable* piece_table) {
  selections_->SetActivePieceTable(piece_table);
}

CustomPieceTable* DocumentModel::GetActivePieceTableCore() {
  return selections_->ActivePieceTable();
}

void DocumentModel::ResetTemporaryLayout() {
  std::shared_ptr<IDocumentLayoutService> layout =
      Services() ? Services()->GetService<IDocumentLayoutService>() : nullptr;
  if (layout) layout->ResetLayout();
}

IDocumentModelStructureChangedListener& DocumentModel::StructureListener() {
  return *structure_forwarder_;
}

// ---------------------------------------------------------------------------------------------
// Content interface and encryption

void DocumentModel::SetInternalAPI(std::unique_ptr<CustomInternalAPI> internal_api) {
  internal_api_ = std::move(internal_api);
}

}  // namespace qw
