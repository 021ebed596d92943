/*
 * Each command only chooses a run modifier, and the shared base applies it to the characters
 * between the selection's two ends.
 */
#include "commands/formatting/text_case_commands.h"

#include "model/editing/run_property_modifiers.h"

namespace qw {

DocumentModelChangeActions ChangeCaseCommandBase::ModifyDocumentModel(
    const DocumentModelPosition& start, const DocumentModelPosition& end,
    ICommandUIState& /*state*/) {
  const std::unique_ptr<RunChangeCaseModifierBase> modifier = CreateRunModifier();
  // Null is a valid answer meaning nothing to apply: the text stays as it is and no change actions
  // are reported. The drop-down relies on this.
  if (!modifier) return {};
  // The modifier is owned here and lives just for this call.
  return ApplyToCharacters(start.LogPosition(), end.LogPosition(), *modifier);
}

std::unique_ptr<RunChangeCaseModifierBase> MakeTextUpperCaseCommand::CreateRunModifier() const {
  return CreateRunMakeUpperCaseModifier();
}

std::unique_ptr<RunChangeCaseModifierBase> MakeTextLowerCaseCommand::CreateRunModifier() const {
  return CreateRunMakeLowerCaseModifier();
}

std::unique_ptr<RunChangeCaseModifierBase> ToggleTextCaseCommand::CreateRunModifier() const {
  return CreateRunToggleCaseModifier();
}

// The drop-down applies nothing itself.
std::unique_ptr<RunChangeCaseModifierBase> ChangeTextCasePlaceholderCommand::CreateRunModifier()
    const {
  return nullptr;
}

}  // namespace qw
