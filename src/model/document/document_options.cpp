/*
 * Creates the option objects of a document model and turns changes of three table settings into a
 * new layout of the main story. The constructor subscribes to the layout and the table options;
 * their Changed events reach two handlers, which test the reported actions and end in
 * ResetLayoutForOptions. Other actions, and changes of the other option objects, start nothing
 * here.
 */
#include "model/document/document_options.h"

#include <cstdint>
#include <limits>

#include "model/core/display_options.h"
#include "model/core/rich_edit_notification_options.h"
#include "model/core/rich_edit_options.h"
#include "model/document/document_model.h"
#include "model/document/piece_table.h"

namespace qw {

// Takes just the address of the model and calls nothing on it, so the model may still be under
// construction.
DocumentOptions::DocumentOptions(DocumentModel& document_model)
    : document_model_(&document_model),
      editing_options_(std::make_unique<qw::RichEditEditingOptions>()),
      copy_paste_options_(std::make_unique<qw::CopyPasteOptions>()),
      clipboard_format_options_(std::make_unique<DataFormatOptions>()),
      field_options_(std::make_unique<qw::FieldOptions>()),
      mail_merge_options_(std::make_unique<RichEditMailMergeOptions>()),
      document_save_options_(std::make_unique<qw::DocumentSaveOptions>()),
      layout_options_(std::make_unique<RichEditLayoutOptions>()),
      bookmark_options_(std::make_unique<qw::BookmarkOptions>()),
      range_permission_options_(std::make_unique<qw::RangePermissionOptions>()),
      search_options_(std::make_unique<DocumentSearchOptions>()),
      authentication_options_(std::make_unique<qw::AuthenticationOptions>()),
      table_options_(std::make_unique<qw::TableOptions>()),
      auto_correct_options_(std::make_unique<qw::AutoCorrectOptions>()),
      behavior_options_(std::make_unique<RichEditBehaviorOptions>()),
      printing_options_(std::make_unique<qw::PrintingOptions>()),
      spell_checker_options_(std::make_unique<qw::SpellCheckerOptions>()) {
  // The options live exactly as long as this object, so the handlers need no removal.
  layout_options_->Changed().Add(
      [this](RichEditNotificationOptions*, const RichEditNotificationOptionsChangedArgs& args) {
        OnLayoutOptionsChanged(args);
      });
  table_options_->Changed().Add(
      [this](RichEditNotificationOptions*, const RichEditNotificationOptionsChangedArgs& args) {
        OnTableOptionsChanged(args);
      });
}

// Defined here because the header only forward-declares the option classes, and unique_ptr needs
// the complete types to delete them.
DocumentOptions::~DocumentOptions() = default;

// The two tests are independent: a change that carries both actions runs the reset twice.
void DocumentOptions::OnLayoutOptionsChanged(const RichEditNotificationOptionsChangedArgs& args) {
  if (args.Actions().Contains(RichEditOptionsAction::AllowTablesToExtendIntoMargins))
    OnLayoutTablesToExtendIntoMarginsOptionsChanged();
  if (args.Actions().Contains(RichEditOptionsAction::MatchHorizontalTableIndentsToTextEdge))
    OnMatchHorizontalTableIndentsToTextEdgeOptionsChanged();
}

void DocumentOptions::OnTableOptionsChanged(const RichEditNotificationOptionsChangedArgs& args) {
  if (args.Actions().Contains(RichEditOptionsAction::GridLines)) OnGridLinesOptionsChanged();
}

void DocumentOptions::ResetLayoutForOptions() {
  using A = DocumentModelChangeAction;
  // Inside an outer update this scope only nests, and the recorded changes wait for the outermost
  // end.
  DocumentModelUpdateScope update(*document_model_);
  // Runs 0 to the largest int32_t cover the whole story without asking for its run count.
  document_model_->ApplyChangesCore(*document_model_->MainPieceTable(),
                                    {A::Redraw, A::ResetAllPrimaryLayout, A::ResetSelectionLayout,
                                     A::ResetCaretInputPositionFormatting,
                                     A::ForceResetHorizontalRuler, A::ForceResetVerticalRuler},
                                    0, std::numeric_limits<int32_t>::max());
}

}  // namespace qw
