// The document's settings objects, what it reacts to in them, and the objects it keeps beside its
// content: the line-number run, the preset border repositories and the never-made empty borders.
#include <cstdint>
#include <limits>
#include <memory>

#include "base/exception.h"
#include "model/core/display_options.h"
#include "model/core/rich_edit_notification_options.h"
#include "model/core/rich_edit_options.h"
#include "model/document/document_model.h"
#include "model/document/model_tiers.h"
#include "model/story/text_runs.h"

namespace qw {

bool DocumentModel::GetUseFontSubstitution() const {
  return behavior_options_->UseFontSubstitution();
}

qw::FormattingMarkVisibilityOptions& DocumentModel::FormattingMarkVisibilityOptions() const {
  // CreateFormattingMarkVisibilityOptions makes the full tier's options.
  return static_cast<qw::FormattingMarkVisibilityOptions&>(
      SimpleDocumentModel::FormattingMarkVisibilityOptions());
}

void DocumentModel::CreateOwnOptions() {
  editing_options_ = std::make_unique<qw::RichEditEditingOptions>();
  copy_paste_options_ = std::make_unique<qw::CopyPasteOptions>();
  clipboard_format_options_ = std::make_unique<DataFormatOptions>();
  field_options_ = std::make_unique<qw::FieldOptions>();
  mail_merge_options_ = std::make_unique<RichEditMailMergeOptions>();
  document_save_options_ = std::make_unique<qw::DocumentSaveOptions>();
  layout_options_ = std::make_unique<RichEditLayoutOptions>();
  bookmark_options_ = std::make_unique<qw::BookmarkOptions>();
  range_permission_options_ = std::make_unique<qw::RangePermissionOptions>();
  search_options_ = std::make_unique<DocumentSearchOptions>();
  authentication_options_ = std::make_unique<qw::AuthenticationOptions>();
  table_options_ = std::make_unique<qw::TableOptions>();
  auto_correct_options_ = std::make_unique<qw::AutoCorrectOptions>();
  behavior_options_ = std::make_unique<RichEditBehaviorOptions>();
  printing_options_ = std::make_unique<qw::PrintingOptions>();
  spell_checker_options_ = std::make_unique<qw::SpellCheckerOptions>();
  // The options live exactly as long as this model, so the handlers need no removal.
  layout_options_->Changed().Add(
      [this](RichEditNotificationOptions*, const RichEditNotificationOptionsChangedArgs& args) {
        OnLayoutOptionsChanged(args);
      });
  table_options_->Changed().Add(
      [this](RichEditNotificationOptions*, const RichEditNotificationOptionsChangedArgs& args) {
        OnTableOptionsChanged(args);
      });
}

void DocumentModel::OnLayoutOptionsChanged(const RichEditNotificationOptionsChangedArgs& args) {
  if (args.Actions().Contains(RichEditOptionsAction::AllowTablesToExtendIntoMargins))
    OnLayoutTablesToExtendIntoMarginsOptionsChanged();
  if (args.Actions().Contains(RichEditOptionsAction::MatchHorizontalTableIndentsToTextEdge))
    OnMatchHorizontalTableIndentsToTextEdgeOptionsChanged();
}

void DocumentModel::OnTableOptionsChanged(const RichEditNotificationOptionsChangedArgs& args) {
  if (args.Actions().Contains(RichEditOptionsAction::GridLines)) OnGridLinesOptionsChanged();
}

void DocumentModel::ResetLayoutForOptions() {
  using A = DocumentModelChangeAction;
  DocumentModelUpdateScope update(*this);
  ApplyChangesCore(*MainPieceTable(),
                   {A::Redraw, A::ResetAllPrimaryLayout, A::ResetSelectionLayout,
                    A::ResetCaretInputPositionFormatting, A::ForceResetHorizontalRuler,
                    A::ForceResetVerticalRuler},
                   0, std::numeric_limits<int32_t>::max());
}

void DocumentModel::ForceSyntaxHighlight() {
  using A = DocumentModelChangeAction;
  DocumentModelUpdateScope update(*this);
  DocumentModelDeferredChanges& deferred = *DeferredChanges();
  DocumentModelChangeActions actions = deferred.ChangeActions();
  actions.Include(A::ForceSyntaxHighlight);
  // Highlighting changes no content: without a content change already due, none is raised.
  if (!actions.Contains(A::RaiseContentChanged))
    actions.Include(A::SuppressRaiseContentChangedCalculationByCurrentTransactionChanges);
  deferred.SetChangeActions(actions);
}

void DocumentModel::PerformSyntaxHighlight() { ThrowNotImplementedException(); }

std::unique_ptr<DocumentModel> DocumentModel::CreateNew() const { return Create(); }

std::unique_ptr<DocumentModel> DocumentModel::GetFieldResultModel() const {
  std::unique_ptr<DocumentModel> result = CreateNew();
  result->SetDisableCheckDocumentModelIntegrity(DisableCheckDocumentModelIntegrity());
  result->SetModelForExport(ModelForExport());
  result->FieldOptions().Assign(FieldOptions());
  result->SetFieldResultModel(true);
  return result;
}

TopBorder& DocumentModel::EmptyTopBorder() const { ThrowNotImplementedException(); }

BottomBorder& DocumentModel::EmptyBottomBorder() const { ThrowNotImplementedException(); }

void DocumentModel::RecreateLineNumberRun() {
  auto* first_paragraph = AsSimpleParagraph(MainPieceTable()->Paragraphs().First());
  line_number_run_ = std::make_unique<LineNumberCommonRun>(first_paragraph, 0, 1);
  const int32_t style_index =
      CharacterStyles().GetStyleIndexByName(CharacterStyleCollection::kLineNumberStyleName);
  line_number_run_->SetCharacterStyleIndexCore(style_index >= 0 ? style_index : 0);
}

void DocumentModel::ResetDocumentFormattingCaches(ResetFormattingCacheType type) {
  SimpleDocumentModel::ResetDocumentFormattingCaches(type);
  if (line_number_run_) line_number_run_->ResetCachedIndices(type);
}

void DocumentModel::RaisePageBackgroundChanged() {
  page_background_changed_.Invoke(this, EventArgs::Empty());
}

}  // namespace qw
