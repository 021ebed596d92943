/*
 * Changes the selection's character formatting and reports the value it has now. Each command
 * supplies a modifier for one kind of value; the base applies it to runs, or to the caret's input
 * position when nothing is selected, and uses the same kind of modifier to read the current value
 * for the UI. Reading compares runs and selection items and stops at the first difference, after
 * which each command decides how to show a mixed selection. The input position is tied to a caret
 * place, so it is renewed once the caret has moved.
 */
#include "commands/formatting/character_commands.h"

#include <algorithm>
#include <concepts>
#include <vector>

#include "base/exception.h"
#include "base/finally.h"
#include "model/core/predefined_font_sizes.h"
#include "model/document/document_model_deferred_changes.h"
#include "model/document/piece_table.h"
#include "model/editing/run_property_modifiers.h"
#include "model/story/selection.h"
#include "model/story/simple_paragraph.h"
#include "model/story_formatting/piece_table_formatting.h"
#include "view/core/caret_position.h"
#include "view/core/rich_edit_view.h"

namespace qw {

namespace {

// The ladder Grow Font and Shrink Font step along.
const PredefinedFontSizeCollection& PredefinedFontSizes() {
  // Built on first use and then shared, so both steppers move along the same ladder.
  static const PredefinedFontSizeCollection kSizes;
  return kSizes;
}

// The run's entry in the document's merged formatting cache, made when the run has none yet.
int32_t MergedFormattingEntry(const TextRunBase& run) {
  // A negative index means no entry yet. MergedCharacterFormatting is called only for its side
  // effect of making one; its result is dropped and the index is read again below.
  if (run.MergedCharacterFormattingCacheIndex() < 0) run.MergedCharacterFormatting();
  return run.MergedCharacterFormattingCacheIndex();
}

// Reads the value strictly: a state that does not carry a T ends in an exception. The
// UpdateUIStateCore methods are more lenient and simply leave such a state without a value.
template <typename T>
const T& ValueOf(const ICommandUIState& state) {
  const auto* value_state = dynamic_cast<const ValueBasedCommandUIState<T>*>(&state);
  if (value_state == nullptr) ThrowInternalException();
  return value_state->Value();
}

}  // namespace

// The base
// ------------------------------------------------------------------------------------------

void ChangeCharacterPropertiesCommandBase::UpdateUIStateCore(ICommandUIState& state) {
  ApplyEditableCapabilityToUIState(state,
                                   Capability(DocumentCapabilityOption::CharacterFormatting));
  ApplyCharacterProtectionToUIState(state);
}

DocumentModelChangeActions ChangeCharacterPropertiesCommandBase::ApplyToCharacters(
    int32_t start, int32_t end, RunPropertyModifierBase& modifier) {
  PieceTable& story = GetActivePieceTable();
  // A range with characters is formatted directly, and the returned action tells the caller to
  // reset the caret's input formatting. An empty range goes on below, changes the input position
  // instead and returns no action.
  if (end > start) {
    story.Formatting().ApplyCharacterFormatting(start, end - start, modifier);
    return {DocumentModelChangeAction::ResetCaretInputPositionFormatting};
  }
  // The paragraph's last character is its mark. A paragraph that starts at 10 with length 6 has
  // its mark at 15, so an empty range at 15 formats the mark as well, while one at 12 changes only
  // the input position.
  const Paragraph& paragraph = *story.Paragraphs()[story.FindParagraphIndex(start)];
  if (paragraph.LogPosition() + paragraph.Length() - 1 == start) {
    // The mark grows with what is typed next, but must not take back the input formatting the
    // caret is about to get.
    DocumentModelDeferredChanges* deferred = GetDeferredChanges();
    // Records whether the reset was already requested before this change, because a request made
    // by someone else must survive. Without deferred changes it counts as requested, which also
    // keeps the block below from using a null pointer.
    const bool had_reset =
        deferred == nullptr || deferred->ChangeActions().Contains(
                                   DocumentModelChangeAction::ResetCaretInputPositionFormatting);
    story.Formatting().ApplyCharacterFormatting(start, 1, modifier);
    // Only a reset that arrived with the formatting of the mark is taken out again; left in, it
    // would undo what ApplyToInputPosition is about to set. The other pending actions stay as they
    // are.
    if (!had_reset) {
      DocumentModelChangeActions actions = deferred->ChangeActions();
      actions.Exclude(DocumentModelChangeAction::ResetCaretInputPositionFormatting);
      deferred->SetChangeActions(actions);
    }
  }
  // Reached for an empty range both on the mark and elsewhere, so that what is typed next takes
  // the new formatting.
  ApplyToInputPosition(modifier);
  return {};
}

// Gives the input position for the caret's present place, or null without an active view. With the
// caret at 20 and an input position left from 12, the old one is invalidated first and
// GetInputPosition then supplies the one for 20.
InputPosition* ChangeCharacterPropertiesCommandBase::CaretInputPosition() const {
  RichEditView* view = GetActiveView();
  if (view == nullptr) return nullptr;
  CaretPosition& caret = view->CaretPosition();
  const InputPosition* current = caret.TryGetInputPosition();
  // An input position left from an earlier caret place describes another place.
  if (current != nullptr && current->LogPosition() != caret.LogPosition())
    caret.InvalidateInputPosition();
  return &caret.GetInputPosition();
}

template <typename T>
void ChangeCharacterFormattingCommandBase<T>::ApplyToInputPosition(
    RunPropertyModifierBase& modifier) {
  // The cast is unchecked: the modifier must be a RunPropertyModifier of this command's own T, as
  // CreateRunModifier returns. Without a view there is no input position and nothing happens.
  if (InputPosition* position = CaretInputPosition())
    static_cast<RunPropertyModifier<T>&>(modifier).ModifyInputPosition(*position);
}

template <typename T>
bool ChangeCharacterFormattingCommandBase<T>::ReadRunsValue(int32_t start, int32_t length,
                                                            const RunPropertyModifier<T>& modifier,
                                                            T& value) const {
  // The way of reading is chosen at compile time. Types that cannot be compared with == let the
  // modifier read the whole range and say whether it is uniform; the others take the run by run
  // path below.
  if constexpr (!std::equality_comparable<T>) {
    const RangePropertyValue<T> read =
        modifier.ObtainRunsPropertyValue(this->GetActivePieceTable(), start, length);
    value = read.value;
    return read.is_uniform;
  } else {
    // The modifiers read a run's value from its merged formatting, and runs with the same entry
    // of the document's formatting cache have the same merged formatting: only a run with
    // another entry than the last one read needs reading. A long selection usually has a few
    // entries over thousands of runs.
    const PieceTable& story = this->GetActivePieceTable();
    const IndexRange runs = FindRunIndexRange(story, start, length);
    const TextRunBase& first = RunAt(story, runs.first);
    // The first run sets the value that the later runs are compared with. It stays in the output
    // even when the answer is false, so a caller can still show it for a mixed range.
    value = modifier.GetRunPropertyValue(first);
    int32_t known = MergedFormattingEntry(first);
    // With entries 4, 4, 7, 7 only the first and third runs have their value read. If those values
    // are equal, 7 becomes the known entry and the fourth run is skipped; if not, the range is
    // mixed and the loop ends at the third run.
    for (int32_t i = runs.first + 1; i <= runs.last; ++i) {
      const TextRunBase& run = RunAt(story, i);
      const int32_t entry = MergedFormattingEntry(run);
      if (entry == known) continue;
      if (!modifier.IsValueEquals(value, modifier.GetRunPropertyValue(run))) return false;
      // Two entries may differ in some other property and still agree on this one, so the loop
      // goes on with the new entry. Only the last entry is remembered: in 4, 7, 4 the third run is
      // read again.
      known = entry;
    }
    return true;
  }
}

// Answers true when the whole selection shares one value and false when it is mixed. With no
// selection items, or with an empty selection and no view, it answers true and leaves the caller's
// value untouched, so callers set a starting value.
template <typename T>
bool ChangeCharacterFormattingCommandBase<T>::GetCurrentValue(T& value) {
  // The modifier serves only for reading here, so a default state is enough to create it.
  const std::unique_ptr<ICommandUIState> state = this->CreateDefaultCommandUIState();
  const std::unique_ptr<RunPropertyModifier<T>> modifier = CreateRunModifier(*state);
  const std::vector<SelectionItem*> items = this->GetSelectionItems();
  for (size_t i = 0; i < items.size(); ++i) {
    const int32_t start = this->CalculateStartPosition(*items[i], false).LogPosition();
    const int32_t length = this->CalculateEndPosition(*items[i], false).LogPosition() - start;
    // Applies only when the empty item is the sole one; an empty item among several is read like
    // the others.
    if (items.size() == 1 && length < 1) {
      // An empty selection shows what is typed next, never the word around the caret.
      if (InputPosition* position = this->CaretInputPosition())
        value = modifier->GetInputPositionPropertyValue(*position);
      return true;
    }
    T read{};
    // An empty item among several has length 0, which is raised to 1 so that the character at its
    // start supplies a value.
    const bool uniform = ReadRunsValue(start, std::max(length, 1), *modifier, read);
    // Stored before the test for uniformity, so a mixed first item still hands its first value to
    // the caller. Later items are only compared with it.
    if (i == 0) value = read;
    if (!uniform || (i > 0 && !modifier->IsValueEquals(value, read))) return false;
  }
  return true;
}

// The template's members are defined in this source file, so a command with a new value type needs
// its own line here; without it, other files that use that type would fail to link.
template class ChangeCharacterFormattingCommandBase<std::u16string>;
template class ChangeCharacterFormattingCommandBase<float>;
template class ChangeCharacterFormattingCommandBase<AlphaColor>;
template class ChangeCharacterFormattingCommandBase<int32_t>;
template class ChangeCharacterFormattingCommandBase<bool>;
template class ChangeCharacterFormattingCommandBase<MergedCharacterProperties>;
template class ChangeCharacterFormattingCommandBase<UnderlineType>;
template class ChangeCharacterFormattingCommandBase<StrikeoutType>;
template class ChangeCharacterFormattingCommandBase<CharacterFormattingScript>;

// Values ------------------------------------------------------------------------------------------

std::unique_ptr<ICommandUIState> ChangeFontNameCommand::CreateDefaultCommandUIState() {
  return std::make_unique<ValueBasedCommandUIState<std::u16string>>();
}

void ChangeFontNameCommand::UpdateUIStateCore(ICommandUIState& state) {
  ChangeCharacterFormattingCommandBase::UpdateUIStateCore(state);
  auto* value_state = AsValueBasedState<std::u16string>(state);
  if (value_state == nullptr) return;
  std::u16string value;
  // A mixed selection shows no font name, whatever GetCurrentValue left in the local variable.
  value_state->SetValue(GetCurrentValue(value) ? value : std::u16string());
}

std::unique_ptr<RunPropertyModifier<std::u16string>> ChangeFontNameCommand::CreateRunModifier(
    const ICommandUIState& state) const {
  return CreateRunFontNamePropertyModifier(ValueOf<std::u16string>(state));
}

std::unique_ptr<ICommandUIState> ChangeFontSizeCommand::CreateDefaultCommandUIState() {
  return std::make_unique<ValueBasedCommandUIState<float>>(0.0F);
}

void ChangeFontSizeCommand::UpdateUIStateCore(ICommandUIState& state) {
  ChangeCharacterFormattingCommandBase::UpdateUIStateCore(state);
  auto* value_state = AsValueBasedState<float>(state);
  if (value_state == nullptr) return;
  float value = 0;
  // -1 stands for a mixed selection. ValidateUIState refuses it, so the displayed marker cannot be
  // applied as a size.
  value_state->SetValue(GetCurrentValue(value) ? value : -1.0F);
}

bool ChangeFontSizeCommand::ValidateUIState(const ICommandUIState& state) const {
  // Sizes of 0 and below are refused, which covers both the default state's 0 and the -1 shown for
  // a mixed selection.
  const auto* value_state = dynamic_cast<const ValueBasedCommandUIState<float>*>(&state);
  // A state without a value reaches the modifier, which reports it.
  return value_state == nullptr || value_state->Value() > 0;
}

std::unique_ptr<RunPropertyModifier<float>> ChangeFontSizeCommand::CreateRunModifier(
    const ICommandUIState& state) const {
  // Throws when the state carries no float, which is how a state let through by ValidateUIState
  // without a value gets reported.
  const float size = ValueOf<float>(state);
  // Reading the value only: the empty box's -1 becomes the modifier's smallest size.
  return CreateRunFontSizePropertyModifier(size == -1.0F ? 0.0F : size);
}

std::unique_ptr<ICommandUIState> ChangeColorCommandBase::CreateDefaultCommandUIState() {
  return std::make_unique<ValueBasedCommandUIState<AlphaColor>>(0);
}

void ChangeColorCommandBase::UpdateUIStateCore(ICommandUIState& state) {
  ChangeCharacterFormattingCommandBase::UpdateUIStateCore(state);
  auto* value_state = AsValueBasedState<AlphaColor>(state);
  if (value_state == nullptr) return;
  AlphaColor value = 0;
  // The answer is dropped on purpose: unlike font name and size, colors have no marker for a mixed
  // selection, so the first color read is shown. If nothing could be read, the starting 0 remains.
  static_cast<void>(GetCurrentValue(value));
  value_state->SetValue(value);
}

std::unique_ptr<RunPropertyModifier<AlphaColor>> ChangeFontColorCommand::CreateRunModifier(
    const ICommandUIState& state) const {
  return CreateRunFontColorPropertyModifier(ValueOf<AlphaColor>(state));
}

std::unique_ptr<RunPropertyModifier<AlphaColor>> ChangeFontBackColorCommand::CreateRunModifier(
    const ICommandUIState& state) const {
  return CreateRunBackColorModifier(ValueOf<AlphaColor>(state));
}

ChangeFontBackColorByMouseCommand::ChangeFontBackColorByMouseCommand(IRichEditControl& control)
    : RichEditCommand(control),
      internal_command_(std::make_unique<ChangeFontBackColorCommand>(control)) {}

ChangeFontBackColorByMouseCommand::~ChangeFontBackColorByMouseCommand() = default;

std::unique_ptr<ICommandUIState> ChangeFontBackColorByMouseCommand::CreateDefaultCommandUIState() {
  return std::make_unique<ValueBasedCommandUIState<AlphaColor>>(0);
}

void ChangeFontBackColorByMouseCommand::UpdateUIStateCore(ICommandUIState& state) {
  // The inner command decides the state, so the mouse variant is enabled under the same rules and
  // shows the same color as the plain back color command.
  internal_command_->UpdateUIState(state);
}

void ChangeFontBackColorByMouseCommand::ForceExecute(ICommandUIState& state) {
  NotifyExecutionBegin(state);
  // Declared right after the begin notification so that the end notification follows even when
  // ExecuteByMouse throws.
  Finally notify_end([this, &state] { NotifyExecutionEnd(state); });
  ExecuteByMouse();
}

// Toggles -----------------------------------------------------------------------------------------

std::unique_ptr<RunPropertyModifier<bool>> ToggleFontBoldCommand::CreateRunModifier(
    const ICommandUIState& state) const {
  // The modifier gets the opposite of what the state shows: checked writes false and unchecked
  // writes true. The state must therefore be up to date before the command is applied.
  return CreateRunFontBoldModifier(!state.Checked());
}

std::unique_ptr<RunPropertyModifier<bool>> ToggleFontItalicCommand::CreateRunModifier(
    const ICommandUIState& state) const {
  return CreateRunFontItalicModifier(!state.Checked());
}

std::unique_ptr<RunPropertyModifier<UnderlineType>>
ToggleFontUnderlineCommandBase::CreateRunModifier(const ICommandUIState& state) const {
  // A checked state removes the underline altogether; an unchecked one sets the type named by the
  // derived command.
  return CreateRunFontUnderlineTypeModifier(state.Checked() ? UnderlineType::None
                                                            : GetUnderlineType());
}

std::unique_ptr<RunPropertyModifier<StrikeoutType>>
ToggleFontStrikeoutCommandBase::CreateRunModifier(const ICommandUIState& state) const {
  // Same rule as for underlines: checked gives None, unchecked the derived command's own strikeout
  // type.
  return CreateRunFontStrikeoutTypeModifier(state.Checked() ? StrikeoutType::None
                                                            : GetStrikeoutType());
}

std::unique_ptr<RunPropertyModifier<CharacterFormattingScript>>
ToggleFontScriptCommandBase::CreateRunModifier(const ICommandUIState& state) const {
  // Turning a script off means going back to Normal, not to whatever script the text had before.
  return CreateRunScriptModifier(state.Checked() ? CharacterFormattingScript::Normal : GetScript());
}

// Steppers ----------------------------------------------------------------------------------------

std::unique_ptr<RunPropertyModifier<int32_t>> IncreaseFontSizeCommand::CreateRunModifier(
    const ICommandUIState& /*state*/) const {
  // The state is ignored, since a step carries no target size; the modifier gets the ladder and
  // finds the next size from it.
  return CreateRunIncreaseFontSizeModifier(PredefinedFontSizes());
}

std::unique_ptr<RunPropertyModifier<int32_t>> DecreaseFontSizeCommand::CreateRunModifier(
    const ICommandUIState& /*state*/) const {
  return CreateRunDecreaseFontSizeModifier(PredefinedFontSizes());
}

std::unique_ptr<RunPropertyModifier<int32_t>> IncrementFontSizeCommand::CreateRunModifier(
    const ICommandUIState& /*state*/) const {
  // No ladder is passed here, so this step does not depend on the predefined sizes that Grow Font
  // uses.
  return CreateRunIncrementFontSizeModifier();
}

std::unique_ptr<RunPropertyModifier<int32_t>> DecrementFontSizeCommand::CreateRunModifier(
    const ICommandUIState& /*state*/) const {
  return CreateRunDecrementFontSizeModifier();
}

}  // namespace qw
