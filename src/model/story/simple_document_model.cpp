/*
 * Keeps the document-wide state of a model built around one main story: its selection, image
 * cache, default formatting and the record of the last inserted run. Virtual factories supply the
 * parts, and CreateDocumentObjects ties them together in a fixed order, ending with a selection
 * whose Changed event leads back to OnSelectionChanged. Within an update batch a selection change
 * is turned into change actions, while outside one it is announced at once. Teardown sits in
 * non-virtual helpers shared by the dispose and destroy overrides and the destructor, so they have
 * to tolerate being run twice.
 */
#include "model/story/simple_document_model.h"

#include <algorithm>

#include "model/core/chunked_string_builder.h"
#include "model/core/custom_section.h"
#include "model/core/formatting_mark_visibility_options.h"
#include "model/core/run_base.h"
#include "model/core/selection_ranges.h"
#include "model/core/structure_changed_listener.h"
#include "model/formatting/character_properties.h"
#include "model/formatting/document_cache.h"
#include "model/formatting/paragraph_properties.h"
#include "model/images/office_image.h"
#include "model/story/simple_paragraph.h"
#include "model/story/simple_piece_table.h"
#include "model/story/story_tiers.h"
#include "model/story/text_runs.h"

namespace qw {

// ---------------------------------------------------------------------------------------------
// Deferred changes

SimpleDocumentModelDeferredChanges::SimpleDocumentModelDeferredChanges(
    SimpleDocumentModel& document_model)
    : CustomDocumentModelDeferredChanges(document_model), document_model_(&document_model) {}

SimpleDocumentModelDeferredChanges::~SimpleDocumentModelDeferredChanges() = default;

// Sets the baseline for SelectionLengthChanged(), so it has to run before the selection is
// altered.
void SimpleDocumentModelDeferredChanges::StoreOriginalSelectionLength() {
  original_selection_length_ = DocumentModel().Selection().Length();
}

// Compares lengths only: a selection moved from 5..8 to 10..13 is still 3 long and counts as
// unchanged. OnSelectionChanged covers that case by testing for a non-empty selection as well.
bool SimpleDocumentModelDeferredChanges::SelectionLengthChanged() const {
  return DocumentModel().Selection().Length() != original_selection_length_;
}

// Finds the story's collection by a linear search and makes an empty one at the first request.
// Each collection is held by its own pointer, so a returned reference stays good when later
// stories extend the list.
SortedRunIndexCollection& SimpleDocumentModelDeferredChanges::GetRunIndicesForSplit(
    CustomPieceTable* piece_table) {
  for (auto& [table, indices] : run_indices_for_split_)
    if (table == piece_table) return *indices;
  run_indices_for_split_.emplace_back(piece_table,
                                      std::make_unique<SortedRunIndexCollection>(piece_table));
  return *run_indices_for_split_.back().second;
}

// ---------------------------------------------------------------------------------------------
// Unsafe editor

void UnsafeDocumentModelEditor::InsertFirstParagraph(SimplePieceTable& piece_table) {
  ChunkedStringBuilder& buffer = piece_table.TextBuffer();
  // Read before the append, so that the run starts at the paragraph mark itself. In an empty
  // buffer start is 0 and the buffer then holds one character.
  int32_t start = buffer.Length();
  buffer.Append(u'\r');
  SimpleParagraph* paragraph =
      AsSimpleParagraph(piece_table.Paragraphs().Add(piece_table.CreateParagraph()));
  paragraph->SetLength(1);
  // Both run indices name the run added at the end of this method, which gets index 0 only if the
  // story has no runs yet.
  paragraph->SetRelativeFirstRunIndex(0);
  paragraph->SetRelativeLastRunIndex(0);
  paragraph->SetRelativeLogPosition(0);
  piece_table.Runs().Add(std::make_unique<ParagraphRun>(paragraph, start));
}

void UnsafeDocumentModelEditor::InsertFirstSection() {
  std::unique_ptr<CustomSection> section = document_model_->CreateSection();
  section->SetFirstParagraphIndex(0);
  // The section spans all paragraphs of the main story, so the first paragraph must already be
  // there: with one paragraph the range is 0..0, with none the last index would be -1.
  section->SetLastParagraphIndex(document_model_->MainPieceTable()->Paragraphs().Count() - 1);
  document_model_->Sections().Add(std::move(section));
}

// ---------------------------------------------------------------------------------------------
// SimpleDocumentModel

IDocumentModelStructureChangedListener& SimpleDocumentModel::StructureListener() {
  // Every handler of the interface does nothing.
  class NoListener final : public IDocumentModelStructureChangedListener {};
  // One stateless instance serves every model, so callers can notify the listener without a null
  // check.
  static NoListener none;
  return none;
}

SimpleDocumentModel::SimpleDocumentModel(CreationKey key) : CustomDocumentModel(key) {}

SimpleDocumentModel::SimpleDocumentModel(CreationKey key, float dpi_x, float dpi_y)
    : CustomDocumentModel(key, dpi_x, dpi_y) {}

// Virtual calls made from a base destructor no longer reach this class's overrides, so its own
// parts are released here. After an earlier dispose or destroy the two helpers find only null
// pointers and do nothing more.
SimpleDocumentModel::~SimpleDocumentModel() {
  BeforeDestruction();
  DisposeOwnObjects();
  DestroyOwnDocumentObjects();
}

// Null until CreateDocumentObjects has registered the content type, and again after
// DestroyDocumentObjects.
SimplePieceTable* SimpleDocumentModel::MainPieceTable() const {
  return content_type_ ? AsSimplePieceTable(content_type_->PieceTable()) : nullptr;
}

CustomPieceTable* SimpleDocumentModel::MainPieceTableCore() const { return MainPieceTable(); }

CustomPieceTable* SimpleDocumentModel::GetPieceTable() const { return MainPieceTable(); }

// The unchecked cast relies on CreateDocumentCache: an override of that factory must still return
// a DocumentCache or a type derived from it. The cache must exist, as the pointer is dereferenced.
DocumentCache& SimpleDocumentModel::Cache() { return static_cast<DocumentCache&>(*CustomCache()); }

std::unique_ptr<CustomDocumentCache> SimpleDocumentModel::CreateDocumentCache() {
  return std::make_unique<DocumentCache>();
}

std::unique_ptr<CustomDocumentCapabilitiesOptions>
SimpleDocumentModel::CreateDocumentCapabilitiesOptions() {
  return std::make_unique<DocumentCapabilitiesOptions>();
}

std::unique_ptr<CustomDocumentModelDeferredChanges> SimpleDocumentModel::CreateDeferredChanges() {
  return std::make_unique<SimpleDocumentModelDeferredChanges>(*this);
}

std::unique_ptr<ContentTypeBase> SimpleDocumentModel::CreateMainContentType() {
  return std::make_unique<SimpleMainContentType>(*this);
}

void SimpleDocumentModel::CreateOptions() {
  CustomDocumentModel::CreateOptions();
  // Must be in place before SubscribeOptionsEvents runs, which dereferences it.
  formatting_mark_visibility_options_ = CreateFormattingMarkVisibilityOptions();
}

std::unique_ptr<SimpleFormattingMarkVisibilityOptions>
SimpleDocumentModel::CreateFormattingMarkVisibilityOptions() {
  return std::make_unique<SimpleFormattingMarkVisibilityOptions>();
}

void SimpleDocumentModel::SubscribeOptionsEvents() {
  CustomDocumentModel::SubscribeOptionsEvents();
  // Keeps a repeated call from adding a second handler. The token returns to kNoEventToken when
  // the options object is destroyed, which lets the next one be subscribed.
  if (formatting_mark_visibility_changed_token_ != kNoEventToken) return;
  formatting_mark_visibility_changed_token_ = formatting_mark_visibility_options_->Changed().Add(
      [this](FormattingMarkVisibilityOption option) {
        if (option == FormattingMarkVisibilityOption::HiddenText ||
            option == FormattingMarkVisibilityOption::ShowHiddenText)
          UpdateHiddenTextVisibility();
      });
}

void SimpleDocumentModel::CreateDocumentObjects() {
  CustomDocumentModel::CreateDocumentObjects();
  // MainPieceTable() reads this pointer, so it is set before the Reset calls and the selection
  // below, which would otherwise be given null.
  content_type_ = RegisterContentType(CreateMainContentType());
  unsafe_editor_ = std::make_unique<UnsafeDocumentModelEditor>(*this);
  last_inserted_run_info_ = std::make_unique<LastInsertedRunInfo>();
  last_inserted_inline_picture_run_info_ = std::make_unique<LastInsertedInlinePictureRunInfo>();
  last_inserted_separator_run_info_ = std::make_unique<LastInsertedSeparatorRunInfo>();
  last_inserted_run_info_->Reset(MainPieceTable());
  last_inserted_inline_picture_run_info_->Reset(MainPieceTable());
  last_inserted_separator_run_info_->Reset(MainPieceTable());
  image_cache_ = std::make_unique<qw::ImageCache>();
  SwitchToSelectionCore(std::make_unique<SimpleSelection>(MainPieceTable()));
}

void SimpleDocumentModel::DestroyDocumentObjects() {
  DestroyOwnDocumentObjects();
  CustomDocumentModel::DestroyDocumentObjects();
  // From here on MainPieceTable() returns null instead of reading the old content type.
  content_type_ = nullptr;
}

void SimpleDocumentModel::DestroyOwnDocumentObjects() {
  unsafe_editor_.reset();
  // A new options object gets a new subscription when the document is built again.
  formatting_mark_visibility_options_.reset();
  formatting_mark_visibility_changed_token_ = kNoEventToken;
  last_inserted_run_info_.reset();
  last_inserted_inline_picture_run_info_.reset();
  last_inserted_separator_run_info_.reset();
  // Picture runs and undo items share the images they use, so none dangles once this is gone.
  image_cache_.reset();
}

void SimpleDocumentModel::DisposeCore() {
  CustomDocumentModel::DisposeCore();
  DisposeOwnObjects();
}

void SimpleDocumentModel::DisposeOwnObjects() {
  default_character_properties_.reset();
  default_paragraph_properties_.reset();
  if (selection_) {
    // The handler captures this model, so it is detached before the model lets go of the
    // selection. The surrounding null check allows a second call.
    selection_->Changed().Remove(selection_changed_token_);
    selection_.reset();
  }
}

void SimpleDocumentModel::ClearDocumentContent() {
  MainPieceTable()->Clear();
  CustomDocumentModel::ClearDocumentContent();
  // Forgets the last inserted run, which went away with the cleared text, so that later typing
  // does not try to extend it.
  ResetMerging();
  if (image_cache_) image_cache_->Clear();
}

// Gives equal loaded pictures one shared image: the first is added to the cache under its CRC, and
// a later one with the same content gets the cached object while its own is dropped. A null image
// is replaced by an empty OfficeImage. The image cache must exist, so this works only between
// creating and destroying the document objects.
std::unique_ptr<OfficeImageReference> SimpleDocumentModel::CreateImage(
    std::shared_ptr<OfficeImage> native_image) {
  if (!native_image) native_image = std::make_shared<OfficeImage>(nullptr);
  // A loading image has no bytes yet to compare: it is shared with nothing.
  if (!native_image->IsLoaded())
    return std::make_unique<OfficeImageReference>(image_cache_.get(), std::move(native_image));
  uint32_t crc = native_image->CalculateCrc32();
  std::shared_ptr<OfficeImage> cached = image_cache_->GetImage(crc, *native_image);
  if (!cached) {
    // The cache gets its own share first; moving native_image before this call would hand it a
    // null pointer.
    image_cache_->AddImage(native_image, crc);
    cached = std::move(native_image);
  }
  return std::make_unique<OfficeImageReference>(image_cache_.get(), std::move(cached));
}

std::unique_ptr<OfficeImageReference> SimpleDocumentModel::CreateImage(
    std::span<const uint8_t> bytes) {
  return CreateImage(OfficeImage::CreateImage(bytes));
}

void SimpleDocumentModel::ClearDocumentCore() {
  CustomDocumentModel::ClearDocumentCore();
  // Assigning new objects frees the previous defaults, so pointers to those do not survive a
  // clear. InitializeDefaultProperties dereferences the new ones and has to come second.
  CreateDefaultProperties();
  InitializeDefaultProperties();
  CreateDocumentProperties();
  CreateStyles();
}

void SimpleDocumentModel::CreateDefaultProperties() {
  default_paragraph_properties_ = std::make_unique<ParagraphProperties>(this);
  default_character_properties_ = std::make_unique<CharacterProperties>(this);
}

void SimpleDocumentModel::InitializeDefaultProperties() {
  default_paragraph_properties_->SetIndexInitial(1);
  default_character_properties_->SetIndexInitial(1);
}

void SimpleDocumentModel::OnLastEndUpdateCore() {
  CustomDocumentModel::OnLastEndUpdateCore();
  // A history that does not keep its items frees them with the batch; the run that typing would
  // extend must not be reached through such an item any more.
  if (!History().KeepsItems()) ResetMerging();
}

std::unique_ptr<CharacterFormattingBase> SimpleDocumentModel::CreateEmptyCharacterFormatting() {
  return std::make_unique<CharacterFormattingBase>(
      MainPieceTable(), this, &Cache().CharacterFormattingInfoCache().DefaultItem(),
      CharacterFormattingOptions());
}

std::unique_ptr<ParagraphFormattingBase> SimpleDocumentModel::CreateEmptyParagraphFormatting() {
  return std::make_unique<ParagraphFormattingBase>(
      MainPieceTable(), this, &Cache().ParagraphFormattingInfoCache().DefaultItem(),
      ParagraphFormattingOptions());
}

void SimpleDocumentModel::ResetCharacterFormatting(CharacterFormattingBase& character_formatting) {
  character_formatting.ReplaceInfo(Cache().CharacterFormattingInfoCache().DefaultItem(),
                                   CharacterFormattingOptions());
}

void SimpleDocumentModel::ResetSpellCheck(CustomPieceTable& piece_table, int32_t start_run_index,
                                          int32_t end_run_index, bool formatting_only) {
  using A = DocumentModelChangeAction;
  DocumentModelChangeActions actions{A::Redraw, A::ResetSecondaryLayout, A::ResetSelectionLayout};
  // A formatting-only reset redraws and lays out again but leaves the unchecked intervals as they
  // are.
  if (!formatting_only) actions |= DocumentModelChangeActions{A::ResetUncheckedIntervals};
  DocumentModelUpdateScope update(*this);
  ApplyChangesCore(piece_table, actions, start_run_index, end_run_index);
}

void SimpleDocumentModel::ResetSpellCheck(int32_t start_run_index, int32_t end_run_index,
                                          bool formatting_only) {
  ResetSpellCheck(*ActivePieceTable(), start_run_index, end_run_index, formatting_only);
}

void SimpleDocumentModel::ResetUncheckedSpellIntervals() {
  for (CustomPieceTable* story : GetPieceTables(false)) story->ResetUncheckedSpellIntervals();
}

void SimpleDocumentModel::ResetParagraphFormatting(ParagraphFormattingBase& paragraph_formatting) {
  paragraph_formatting.ReplaceInfo(Cache().ParagraphFormattingInfoCache().DefaultItem(),
                                   ParagraphFormattingOptions());
}

// Looks for the active story by address among those reachable without the unreferenced ones; false
// means that the active story is no longer part of that list.
bool SimpleDocumentModel::ValidateActivePieceTable() {
  const std::vector<CustomPieceTable*> piece_tables = GetPieceTables(false);
  return std::find(piece_tables.begin(), piece_tables.end(), ActivePieceTable()) !=
         piece_tables.end();
}

// Resets only the record for text runs; those for inline pictures and separators keep their state.
// Does nothing while the document objects do not exist.
void SimpleDocumentModel::ResetMerging() {
  if (last_inserted_run_info_) last_inserted_run_info_->Reset(nullptr);
}

std::vector<CustomPieceTable*> SimpleDocumentModel::GetPieceTables(bool include_unreferenced) {
  std::vector<CustomPieceTable*> result;
  MainPieceTable()->AddPieceTables(result, include_unreferenced);
  return result;
}

void SimpleDocumentModel::ResetDocumentFormattingCaches(ResetFormattingCacheType type) {
  // Passing true takes in unreferenced stories too, so none of them keeps formatting computed from
  // the old defaults.
  for (CustomPieceTable* pt : GetPieceTables(true))
    AsSimplePieceTable(pt)->ResetFormattingCaches(type);
}

void SimpleDocumentModel::UpdateHiddenTextVisibility() {
  using A = DocumentModelChangeAction;
  DocumentModelUpdateScope update(*this);
  const bool show_hidden_text = formatting_mark_visibility_options_->ShowHiddenText();
  // Every story gets the new flag before the layout is reset below, and the update scope holds
  // both steps in one batch.
  for (CustomPieceTable* pt : GetPieceTables(true))
    AsSimplePieceTable(pt)->SetShowHiddenText(show_hidden_text);
  MainPieceTable()->ApplyChangesCore({A::Redraw, A::ResetAllPrimaryLayout, A::ResetSelectionLayout,
                                      A::ResetCaretInputPositionFormatting,
                                      A::ForceResetHorizontalRuler, A::ForceResetVerticalRuler},
                                     0, kWholeStoryEndRunIndex);
}

void SimpleDocumentModel::SwitchToSelectionCore(std::unique_ptr<SimpleSelection> selection) {
  // The token belongs to the old selection's event, so it is used before both are overwritten. The
  // new selection must not be null, and switching does not itself raise a selection change.
  if (selection_) selection_->Changed().Remove(selection_changed_token_);
  selection_ = std::move(selection);
  selection_changed_token_ = selection_->Changed().Add(
      [this](CustomSelection*, const EventArgs&) { OnSelectionChanged(); });
}

void SimpleDocumentModel::OnSelectionChanged() {
  inner_selection_changed_.Invoke(this, EventArgs::Empty());
  // Outside a batch the change is announced directly. If the last inserted run ends at log
  // position 12, a selection ending at 12 still lets typing extend it, while one ending at 7
  // resets the merging. In a batch this check is skipped, since edits move the caret themselves,
  // and RaiseSelectionChanged among the actions stands for the announcement.
  if (!IsUpdateLocked()) {
    // The caret was moved, not carried along by an edit: typing somewhere else starts a new step,
    // also once the caret comes back.
    if (last_inserted_run_info_ && selection_->End() != last_inserted_run_info_->log_position)
      ResetMerging();
    selection_changed_.Invoke(this, EventArgs::Empty());
    return;
  }
  using A = DocumentModelChangeAction;
  DocumentModelChangeActions actions{A::ResetSelectionLayout, A::ResetCaretInputPositionFormatting,
                                     A::RaiseSelectionChanged, A::ForceResetHorizontalRuler,
                                     A::ForceResetVerticalRuler};
  // The cast depends on CreateDeferredChanges returning this type or one derived from it; a null
  // result is allowed for below.
  auto* deferred = static_cast<SimpleDocumentModelDeferredChanges*>(DeferredChanges());
  // Collapsing 5 selected characters to a caret changes the length to 0, and the redraw removes
  // the old highlight. A caret that merely moves stays at length 0 and adds no redraw here.
  if ((deferred && deferred->SelectionLengthChanged()) || selection_->Length() > 0)
    actions.Include(A::Redraw);
  ApplyChangesCore(*ActivePieceTable(), actions, -1, -1);
}

// Any change of the character properties drops the cached character formatting of all stories,
// whichever property it was.
void SimpleDocumentModel::OnPropertiesChanged(CharacterProperties& /*properties*/) {
  ResetDocumentFormattingCaches(ResetFormattingCacheType::Character);
}

void SimpleDocumentModel::OnPropertiesChanged(ParagraphProperties& /*properties*/) {
  ResetDocumentFormattingCaches(ResetFormattingCacheType::Paragraph);
}

}  // namespace qw
