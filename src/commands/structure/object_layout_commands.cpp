/*
 * Opens the layout dialog for the single object the selection covers and writes back the fields
 * that came back changed. A state update classifies the selection and caches the result in
 * object_type_; execution reads that cache, so without an earlier update it is still None and no
 * dialog is sent. Execution then looks the run up again, takes a snapshot of its values in twips
 * and hands both to the dialog. The callback compares the answer with the snapshot and converts
 * the differences to model units.
 */
#include "commands/structure/object_layout_commands.h"

#include <algorithm>

#include "model/core/custom_document_model.h"
#include "model/core/history.h"
#include "model/core/run_base.h"
#include "model/core/unit_converters.h"
#include "model/document/document_selections.h"
#include "model/document/model_tiers.h"
#include "model/document/piece_table.h"
#include "model/drawing/floating_object_anchor_run.h"
#include "model/formatting/floating_object_properties.h"
#include "model/story/inline_picture_run.h"
#include "model/story/selection.h"
#include "model/story/simple_document_model.h"

namespace qw {

namespace {

const DocumentModelUnitConverter& UnitsOf(const RunBase& run) {
  return run.PieceTable()->DocumentModel()->UnitConverter();
}

}  // namespace

// The run's class decides which fields are filled. An inline picture has no offsets or wrap side
// to read, so those keep the defaults of FloatingObjectLayoutValues, as does everything for a run
// of any other class.
FloatingObjectLayoutValues LayoutValuesOf(const RunBase& run) {
  FloatingObjectLayoutValues values;
  const DocumentModelUnitConverter& units = UnitsOf(run);
  if (const auto* anchor = RunAs<FloatingObjectAnchorRun>(&run)) {
    const FloatingObjectProperties& properties = anchor->FloatingObjectProperties();
    values.text_wrap_type = properties.TextWrapType();
    values.text_wrap_side = properties.TextWrapSide();
    values.offset_x = units.ModelUnitsToTwips(properties.HorizontalOffset());
    values.offset_y = units.ModelUnitsToTwips(properties.VerticalOffset());
    const Size size = units.ModelUnitsToTwips(properties.ActualSize());
    values.width = size.cx;
    values.height = size.cy;
    values.lock_aspect_ratio = properties.LockAspectRatio();
  } else if (const auto* picture = RunAs<InlinePictureRun>(&run)) {
    values.text_wrap_type = DrawingObjectTextWrapType::Inline;
    const Size size = units.ModelUnitsToTwips(picture->ActualSize());
    values.width = size.cx;
    values.height = size.cy;
    values.lock_aspect_ratio = picture->LockAspectRatio();
  }
  return values;
}

// The normalized start is used so that a selection made backwards finds the same run as one made
// forwards. The run index is resolved in the active piece table.
RunBase* ShowFloatingObjectLayoutOptionsFormCommand::RunAtSelectionStart() const {
  const Selection& selection = *GetSelections().Full();
  const DocumentModelPosition& start = selection.Interval().NormalizedStart();
  return GetActivePieceTable().Runs().GetItem(start.RunIndex());
}

ShowFloatingObjectLayoutOptionsFormCommand::ObjectType
ShowFloatingObjectLayoutOptionsFormCommand::FindSelectedObjectType() const {
  const Selection& selection = *GetSelections().Full();
  // An object takes up one position in the text, so a bare caret (length 0) and a longer range
  // that merely contains an object both give None.
  if (selection.Length() != 1) return ObjectType::None;
  const RunBase* run = RunAtSelectionStart();
  if (RunAs<FloatingObjectAnchorRun>(run) != nullptr) return ObjectType::FloatingObject;
  if (selection.IsInlinePictureSelected()) return ObjectType::InlineObject;
  return ObjectType::None;
}

// Besides setting the flags, this refreshes object_type_, which ExecuteCore and
// SelectedObjectType() read later.
void ShowFloatingObjectLayoutOptionsFormCommand::UpdateUIStateCore(ICommandUIState& state) {
  object_type_ = FindSelectedObjectType();
  const bool available = IsControlEditable() && object_type_ != ObjectType::None;
  state.SetEnabled(available);
  state.SetVisible(available);
  ApplyCharacterProtectionToUIState(state);
}

void ShowFloatingObjectLayoutOptionsFormCommand::ExecuteCore() {
  CheckExecutedAtUIThread();
  DialogRequestHandlers* dialogs = Dialogs();
  if (dialogs == nullptr || object_type_ == ObjectType::None) return;
  RunBase* run = RunAtSelectionStart();
  FloatingInlineObjectParameters object;
  if (object_type_ == ObjectType::FloatingObject) {
    // The cached type may predate a change of selection, so the run found now must still be of
    // that class; otherwise nothing is sent. The same check guards the picture branch.
    if (RunAs<FloatingObjectAnchorRun>(run) == nullptr) return;
    object.floating_object_anchor_run = run;
  } else {
    if (RunAs<InlinePictureRun>(run) == nullptr) return;
    object.inline_picture_run = run;
  }
  // The callback keeps its own copy of this snapshot, so the answer is compared with what the
  // dialog was given and not with values read again later.
  const FloatingObjectLayoutValues before = LayoutValuesOf(*run);
  dialogs->Send(FloatingObjectLayoutOptionsRequest{
      object, before,
      [this, run, before](const FloatingInlineObjectLayoutOptionsFormControllerParameters& p) {
        ApplyFormResult(*run, before, p.Values());
      }});
}

// Fields are written one by one when they differ from the snapshot, so an untouched value is not
// replaced by its own round trip through twips. Width and height are the exception: they are set
// together when either changed.
void ShowFloatingObjectLayoutOptionsFormCommand::ApplyFormResult(
    RunBase& run, const FloatingObjectLayoutValues& before,
    const FloatingObjectLayoutValues& after) {
  // Leaving before BeginUpdate means an unchanged answer creates no transaction and needs no
  // matching EndUpdate.
  if (before == after) return;
  SimpleDocumentModel& model = GetSimpleDocumentModel();
  const DocumentModelUnitConverter& units = model.UnitConverter();
  // Sizes below one twip are not sizes; the dialog never offers them.
  const Size size =
      units.TwipsToModelUnits(Size{std::max(1, after.width), std::max(1, after.height)});
  // The comparison uses the raw answer, while the size written is the clamped one. Going from 1440
  // x 720 to 1440 x 0 twips counts as a change and sets 1440 x 1; 0 x 0 before and after writes
  // nothing.
  const bool size_changed = after.width != before.width || after.height != before.height;
  model.BeginUpdate();
  {
    // The inner block ends the transaction before EndUpdate runs, so the history entry is complete
    // while the model is still inside the update.
    HistoryTransaction transaction(&model.History());
    if (auto* anchor = RunAs<FloatingObjectAnchorRun>(&run)) {
      FloatingObjectProperties& properties = anchor->FloatingObjectProperties();
      // A floating object stays floating: the model keeps no way back to an inline picture.
      if (after.text_wrap_type != before.text_wrap_type &&
          after.text_wrap_type != DrawingObjectTextWrapType::Inline)
        properties.SetTextWrapType(after.text_wrap_type);
      if (after.text_wrap_side != before.text_wrap_side)
        properties.SetTextWrapSide(after.text_wrap_side);
      if (after.offset_x != before.offset_x)
        properties.SetHorizontalOffset(units.TwipsToModelUnits(after.offset_x));
      if (after.offset_y != before.offset_y)
        properties.SetVerticalOffset(units.TwipsToModelUnits(after.offset_y));
      if (size_changed) properties.SetActualSize(size);
      if (after.lock_aspect_ratio != before.lock_aspect_ratio)
        properties.SetLockAspectRatio(after.lock_aspect_ratio);
    } else if (auto* picture = RunAs<InlinePictureRun>(&run)) {
      // An inline picture keeps its place in the text; only its size and lock apply.
      if (size_changed) picture->SetActualSize(size);
      if (after.lock_aspect_ratio != before.lock_aspect_ratio)
        picture->SetLockAspectRatio(after.lock_aspect_ratio);
    }
  }
  model.EndUpdate();
}

}  // namespace qw
