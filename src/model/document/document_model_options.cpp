// What the document answers from its settings objects, and the objects it keeps beside its
// content: the line-number run.
#include <cstdint>
#include <memory>

#include "model/core/display_options.h"
#include "model/core/formatting_mark_visibility_options.h"
#include "model/core/rich_edit_notification_options.h"
#include "model/core/rich_edit_options.h"
#include "model/document/document_model.h"
#include "model/document/document_model_flags.h"
#include "model/document/document_options.h"
#include "model/document/model_tiers.h"
#include "model/formatting/styles.h"
#include "model/story/text_runs.h"

namespace qw {

bool DocumentModel::GetUseFontSubstitution() const {
  return options_->BehaviorOptions().UseFontSubstitution();
}

qw::BookmarkOptions& DocumentModel::BookmarkOptions() const { return options_->BookmarkOptions(); }

qw::RangePermissionOptions& DocumentModel::RangePermissionOptions() const {
  return options_->RangePermissionOptions();
}

qw::AuthenticationOptions& DocumentModel::AuthenticationOptions() const {
  return options_->AuthenticationOptions();
}

qw::FormattingMarkVisibilityOptions& DocumentModel::FormattingMarkVisibilityOptions() const {
  // CreateFormattingMarkVisibilityOptions makes the full tier's options.
  return static_cast<qw::FormattingMarkVisibilityOptions&>(
      SimpleDocumentModel::FormattingMarkVisibilityOptions());
}

// Callers set what the new model shares with this one themselves, as GetFieldResultModel does.
std::unique_ptr<DocumentModel> DocumentModel::CreateNew() const { return Create(); }

// Hands over settings but copies no text: the caller owns the model and fills it with the field's
// result.
std::unique_ptr<DocumentModel> DocumentModel::GetFieldResultModel() const {
  std::unique_ptr<DocumentModel> result = CreateNew();
  result->Flags().SetDisableCheckDocumentModelIntegrity(
      flags_->DisableCheckDocumentModelIntegrity());
  result->SetModelForExport(ModelForExport());
  result->Options().FieldOptions().Assign(options_->FieldOptions());
  result->Flags().SetFieldResultModel(true);
  return result;
}

// Builds the run on the paragraph that is first in the main story at this moment. The assignment
// destroys the earlier run, so a pointer to that one must not be kept across the call.
void DocumentModel::RecreateLineNumberRun() {
  auto* first_paragraph = AsSimpleParagraph(MainPieceTable()->Paragraphs().First());
  line_number_run_ = std::make_unique<LineNumberCommonRun>(first_paragraph, 0, 1);
  const int32_t style_index =
      CharacterStyles().GetStyleIndexByName(CharacterStyleCollection::kLineNumberStyleName);
  // A negative index means that no style has the name, and style 0 takes its place: -1 becomes 0,
  // while 3 stays 3.
  line_number_run_->SetCharacterStyleIndexCore(style_index >= 0 ? style_index : 0);
}

// The line-number run is kept beside the content, so it gets its own reset after the base class
// has done its part. It is null until RecreateLineNumberRun has been called.
void DocumentModel::ResetDocumentFormattingCaches(ResetFormattingCacheType type) {
  SimpleDocumentModel::ResetDocumentFormattingCaches(type);
  if (line_number_run_) line_number_run_->ResetCachedIndices(type);
}

}  // namespace qw
