#include "commands/formatting/section_commands.h"

#include <algorithm>
#include <vector>

#include "model/document/piece_table.h"
#include "model/editing/section_property_modifiers.h"
#include "model/story/selection.h"
#include "model/ui_values/ui_property_records.h"

namespace qw {

template <typename T>
void ChangeSectionFormattingCommandBase<T>::UpdateUIStateCore(ICommandUIState& state) {
  this->ApplyEditableCapabilityToUIState(state,
                                         this->Capability(DocumentCapabilityOption::Sections));
  this->ApplySectionProtectionToUIState(state);
}

template <typename T>
void ChangeSectionFormattingCommandBase<T>::ApplySectionFormattingToRange(
    int32_t start, int32_t end, SectionPropertyModifierBase& modifier) {
  this->GetActivePieceTable().ApplySectionFormatting(start, std::max(1, end - start), modifier);
}

template <typename T>
void ToggleChangeSectionFormattingCommandBase<T>::UpdateUIStateCore(ICommandUIState& state) {
  ChangeSectionFormattingCommandBase<T>::UpdateUIStateCore(state);
  if (this->GetActivePieceTable().IsMain()) state.SetChecked(ComputeChecked());
}

template <typename T>
bool ToggleChangeSectionFormattingCommandBase<T>::ComputeChecked() {
  for (SelectionItem* item : this->GetSelectionItems()) {
    const int32_t start = this->CalculateStartPosition(*item, false).LogPosition();
    const int32_t end = this->CalculateEndPosition(*item, false).LogPosition();
    const std::unique_ptr<ICommandUIState> state = this->CreateDefaultCommandUIState();
    const std::unique_ptr<SectionPropertyModifier<T>> modifier =
        this->CreateSectionModifier(*state);
    if (!RangeMatchesCheckedValue(start, end, *modifier)) return false;
  }
  return true;
}

template <typename T>
bool ToggleChangeSectionFormattingCommandBase<T>::RangeMatchesCheckedValue(
    int32_t start, int32_t end, const SectionPropertyModifier<T>& modifier) const {
  const Nullable<T> value = modifier.ObtainSectionsPropertyValue(this->GetDocumentModel(), start,
                                                                 std::max(1, end - start));
  return value.HasValue() && MatchesCheckedValue(value.Value());
}

template class ChangeSectionFormattingCommandBase<int32_t>;
template class ToggleChangeSectionFormattingCommandBase<int32_t>;
template class ChangeSectionFormattingCommandBase<bool>;
template class ToggleChangeSectionFormattingCommandBase<bool>;
template class ChangeSectionFormattingCommandBase<RichEditPaperKind>;
template class ToggleChangeSectionFormattingCommandBase<RichEditPaperKind>;
template class ChangeSectionFormattingCommandBase<PageSetupInfo>;
template class ChangeSectionFormattingCommandBase<ColumnsInfoUI>;
template class ChangeSectionFormattingCommandBase<LineNumberingInfo>;

std::unique_ptr<SectionPropertyModifier<int32_t>>
SetPredefinedSectionLineNumberingCommand::CreateSectionModifier(const ICommandUIState& /*state*/) {
  return CreateSectionLineNumberingStepAndRestartModifier(GetLineNumberingValue());
}

void ChangeSectionLineNumberingCommand::UpdateUIStateCore(ICommandUIState& state) {
  ApplyEditableCapabilityToUIState(state, Capability(DocumentCapabilityOption::Sections));
  ApplySectionProtectionToUIState(state);
  if (!GetActivePieceTable().CanContainCompositeContent()) state.SetEnabled(false);
}

}  // namespace qw
