/*
 * Gives Enter a choice between opening a hyperlink and starting a paragraph, and lets Insert flip
 * overtyping. Enter holds both actions as children in order of preference and runs the first that
 * is available; the hyperlink child is enabled only when the character laid out at the caret
 * belongs to a suitable hyperlink field. That search runs once, and its answer serves both the
 * state and the execution.
 */
#include "commands/editing/keyboard_commands.h"

#include <algorithm>

#include "commands/editing/editing_helpers.h"
#include "commands/editing/hyperlink_navigation.h"
#include "commands/editing/insert_commands.h"
#include "commands/formatting/paragraph_indent_commands.h"
#include "layout/boxes/box.h"
#include "layout/boxes/document_layout.h"
#include "layout/boxes/row.h"
#include "layout/position/document_layout_position.h"
#include "model/core/rich_edit_options.h"
#include "model/document/document_selections.h"
#include "model/document/piece_table.h"
#include "model/story/field.h"
#include "model/story/input_position.h"
#include "model/story/selection.h"
#include "model/story/simple_paragraph.h"
#include "model/table_editing/table_command_operations.h"
#include "model/tables/selected_table_cells.h"
#include "model/tables/table.h"
#include "model/tables/table_selection.h"
#include "view/core/caret_position.h"
#include "view/core/page_view_info_generator.h"
#include "view/core/rich_edit_view.h"
#include "view/options/rich_edit_control_options_base.h"

namespace qw {

// Hyperlinks -----------------------------------------------------------------------------------

Field* OpenHyperlinkAtCaretPositionCommand::HyperlinkField() {
  // A separate flag is needed because null is a valid answer and has to be remembered too. The
  // answer is not renewed when the caret moves, so another caret position needs a new command
  // object.
  if (!searched_) {
    hyperlink_field_ = FindHyperlinkField();
    searched_ = true;
  }
  return hyperlink_field_;
}

Field* OpenHyperlinkAtCaretPositionCommand::FindHyperlinkField() const {
  RichEditView* view = GetActiveView();
  if (view == nullptr) return nullptr;
  CaretPosition& caret = view->CaretPosition();
  // The lookup below starts from the character box at the caret, so the layout must reach
  // character level; if it cannot, no link is reported.
  if (!caret.Update(DocumentLayoutDetailsLevel::Character)) return nullptr;
  const DocumentLayoutPosition& layout = caret.LayoutPosition();
  if (layout.Character() == nullptr) return nullptr;
  PieceTable& story = GetActivePieceTable();
  Field* field = story.GetHyperlinkField(layout.Character()->StartPos().run_index);
  if (field == nullptr || field->IsCodeView()) return nullptr;
  // For a field whose first run is 5, a caret at run 5, offset 0 gives null, while a later offset
  // or a later run inside the field gives the field.
  const DocumentModelPosition position =
      DocumentModelPosition::FromLogPosition(&story, layout.LogPosition());
  // The caret just before the field does not open it.
  if (position.RunIndex() == field->FirstRunIndex() && position.GetRunOffset() == 0) return nullptr;
  return field;
}

void OpenHyperlinkAtCaretPositionCommand::UpdateUIStateCore(ICommandUIState& state) {
  CheckExecutedAtUIThread();
  // A disabled state here is what lets Enter pass on to the paragraph child.
  state.SetEnabled(HyperlinkField() != nullptr);
  state.SetVisible(true);
}

void OpenHyperlinkAtCaretPositionCommand::ExecuteCore() {
  const Field* field = HyperlinkField();
  if (field == nullptr) return;
  IRichEditControl& control = RichEditControl();
  if (control.RaiseHyperlinkClick(*field)) return;
  FollowHyperlink(control.UserPrompts(), GetActivePieceTable(), *field);
}

// Enter ----------------------------------------------------------------------------------------

EnterKeyCommand::EnterKeyCommand(IRichEditControl& control) : CommandWithTexts(control) {
  CreateCommands();
}

void EnterKeyCommand::CreateCommands() {
  // The order is the priority: with the paragraph first, it would be chosen whenever it is
  // available and the link would not open.
  AddCommand(std::make_unique<OpenHyperlinkAtCaretPositionCommand>(RichEditControl()));
  AddCommand(std::make_unique<InsertParagraphCommand>(RichEditControl()));
}

// Insert ---------------------------------------------------------------------------------------

void ToggleOvertypeCommand::ExecuteCore() {
  IRichEditControl& control = RichEditControl();
  control.SetOvertype(!control.Overtype());
}

void ToggleOvertypeCommand::UpdateUIStateCore(ICommandUIState& state) {
  const RichEditBehaviorOptions* behavior = Options().Behavior();
  // Missing behavior options count as permission, so only options that forbid overtype disable the
  // command.
  state.SetEnabled(behavior == nullptr || behavior->OvertypeAllowed());
  state.SetVisible(true);
  state.SetChecked(RichEditControl().Overtype());
}

}  // namespace qw
