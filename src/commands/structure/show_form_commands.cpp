/*
 * Runs the font, paragraph and tabs dialogs over the selection. Each ForceExecute reads the values
 * the selected items share, sends them in a request, and on acceptance wraps the answer in a fresh
 * UI state for ApplyAccepted. The Create...Modifier methods unpack such a state into the modifier
 * that carries out the change. The state type is therefore the contract between the two halves,
 * and each command has its own: font, paragraph, or tabs with the default tab width.
 */
#include "commands/structure/show_form_commands.h"

#include <algorithm>
#include <vector>

#include "base/exception.h"
#include "commands/core/view_commands.h"
#include "commands/editing/insert_commands.h"
#include "model/document/piece_table.h"
#include "model/editing/paragraph_property_modifiers.h"
#include "model/editing/run_property_modifiers.h"
#include "model/formatting/document_settings.h"
#include "model/story_formatting/piece_table_formatting.h"
#include "view/core/rich_edit_control.h"
#include "view/options/dialog_requests.h"

namespace qw {

namespace {

// What the selection's items share: each item read, the later ones merged into the first.
template <typename T, typename Reader, typename Read>
T MergeSelectionItems(const std::vector<SelectionItem*>& items, const Reader& reader, Read read) {
  // With no items the result is a default-constructed T. The first value is assigned and not
  // merged, because merging it into the default would mix in values that no item has. For items A,
  // B and C, the result starts as A, then B and C are merged in turn.
  T merged;
  bool first = true;
  for (SelectionItem* item : items) {
    const T value = read(*item);
    if (first)
      merged = value;
    else
      reader.Merge(merged, value);
    first = false;
  }
  return merged;
}

}  // namespace

using FontState = ValueBasedCommandUIState<MergedCharacterProperties>;

std::unique_ptr<ICommandUIState> ShowFontFormCommand::CreateDefaultCommandUIState() {
  return std::make_unique<FontState>();
}

// The inherited rules run first, and their enabled result survives only if the control supports
// dialogs. Visibility is simply overwritten with that support.
void ShowFontFormCommand::UpdateUIStateCore(ICommandUIState& state) {
  CommandWithTexts::UpdateUIStateCore(state);
  const bool supported = RichEditControl().SupportsDialogs();
  state.SetVisible(supported);
  state.SetEnabled(state.Enabled() && supported);
}

void ShowFontFormCommand::ForceExecute(ICommandUIState& state) {
  OpenForm(state, [this, &state](DialogRequestHandlers& requests) {
    // The state is examined here and only the answer is captured, so the acceptance callback does
    // not depend on the caller's state object still existing.
    const bool carries_value = dynamic_cast<const FontState*>(&state) != nullptr;
    MergedCharacterProperties current;
    // Read over the selection: a value the runs disagree on keeps its use flag clear.
    (void)GetCurrentValue(current);
    requests.Send(
        FontFormRequest{current, [this, carries_value](const MergedCharacterProperties& accepted) {
                          // A state of the wrong type does not stop the dialog from opening; the
                          // exception comes when the user accepts, before anything is applied.
                          if (!carries_value) ThrowInternalException();
                          FontState apply(accepted);
                          ApplyAccepted(apply);
                        }});
  });
}

std::unique_ptr<RunPropertyModifier<MergedCharacterProperties>>
ShowFontFormCommand::CreateRunModifier(const ICommandUIState& state) const {
  // A state of another type falls back to default merged properties here, whereas the tabs command
  // throws in the same situation.
  const auto* value = dynamic_cast<const FontState*>(&state);
  return std::make_unique<FontPropertiesModifier>(value != nullptr ? value->Value()
                                                                   : MergedCharacterProperties());
}

using ParagraphState = ValueBasedCommandUIState<MergedParagraphProperties>;

std::unique_ptr<ICommandUIState> ShowParagraphFormCommand::CreateDefaultCommandUIState() {
  return std::make_unique<ParagraphState>();
}

void ShowParagraphFormCommand::UpdateUIStateCore(ICommandUIState& state) {
  CommandWithTexts::UpdateUIStateCore(state);
  const bool supported = RichEditControl().SupportsDialogs();
  state.SetVisible(supported);
  state.SetEnabled(state.Enabled() && supported);
}

// Returns the paragraph properties that all selected items share, for the dialog to start with.
MergedParagraphProperties ShowParagraphFormCommand::ReadSelectedParagraphs() {
  // The modifier serves here only as the reader and merger of properties; the default value it is
  // built with is not applied to the document.
  const ParagraphPropertiesModifier reader{MergedParagraphProperties()};
  return MergeSelectionItems<MergedParagraphProperties>(
      GetSelectionItems(), reader, [this, &reader](SelectionItem& item) {
        const int32_t start = CalculateStartPosition(item, false).LogPosition();
        const int32_t end = CalculateEndPosition(item, false).LogPosition();
        // The length is at least 1, so a caret still reads the paragraph it stands in: start 5 and
        // end 5 ask for 1 position, start 5 and end 12 for 7.
        return GetActivePieceTable().Formatting().ObtainMergedParagraphsProperties(
            start, std::max(1, end - start), reader);
      });
}

// Follows the same steps as the font command, with the state's type checked up front and enforced
// on acceptance.
void ShowParagraphFormCommand::ForceExecute(ICommandUIState& state) {
  OpenForm(state, [this, &state](DialogRequestHandlers& requests) {
    const bool carries_value = dynamic_cast<const ParagraphState*>(&state) != nullptr;
    requests.Send(ParagraphFormRequest{
        ReadSelectedParagraphs(), [this, carries_value](const MergedParagraphProperties& accepted) {
          if (!carries_value) ThrowInternalException();
          ParagraphState apply(accepted);
          ApplyAccepted(apply);
        }});
  });
}

std::unique_ptr<ParagraphPropertyModifier<MergedParagraphProperties>>
ShowParagraphFormCommand::CreateParagraphModifier(const ICommandUIState& state) {
  const auto* value = dynamic_cast<const ParagraphState*>(&state);
  return std::make_unique<ParagraphPropertiesModifier>(
      value != nullptr ? value->Value() : MergedParagraphProperties());
}

// The accepted stops and the default tab width travel together to the modifier.
class TabsState final : public ValueBasedCommandUIState<TabFormattingInfo> {
 public:
  TabsState() = default;
  // The tab stops go to the base class as its value; the width is kept beside them because the
  // base holds a single value.
  TabsState(const TabFormattingInfo& tabs, int32_t default_tab_width)
      : ValueBasedCommandUIState(tabs), default_tab_width_(default_tab_width) {}
  int32_t DefaultTabWidth() const { return default_tab_width_; }

 private:
  // Zero is what a default-created state carries; ForceExecute builds its own state with the width
  // the dialog returned.
  int32_t default_tab_width_ = 0;
};

std::unique_ptr<ICommandUIState> ShowTabsFormCommand::CreateDefaultCommandUIState() {
  return std::make_unique<TabsState>();
}

// Starts from the tabs capability and does not call the inherited update, as the font and
// paragraph commands do. Dialog support is combined with the visibility found so far, so a command
// hidden by an earlier step stays hidden.
void ShowTabsFormCommand::UpdateUIStateCore(ICommandUIState& state) {
  ApplyEditableCapabilityToUIState(state, Capability(DocumentCapabilityOption::ParagraphTabs));
  // A protected selection that may not be edited keeps its tabs, as it keeps its paragraphs.
  ApplyDocumentProtectionToUIState(state);
  const bool supported = RichEditControl().SupportsDialogs();
  state.SetVisible(state.Visible() && supported);
  state.SetEnabled(state.Enabled() && supported);
}

TabFormattingInfo ShowTabsFormCommand::ReadSelectedParagraphs() {
  // The zero width only completes the constructor call. This modifier reads and merges tab stops;
  // the width shown in the dialog comes from the document settings.
  const TabFormattingInfoModifier reader(TabFormattingInfo(), 0);
  return MergeSelectionItems<TabFormattingInfo>(
      GetSelectionItems(), reader, [this, &reader](SelectionItem& item) {
        const int32_t start = CalculateStartPosition(item, false).LogPosition();
        const int32_t end = CalculateEndPosition(item, false).LogPosition();
        return GetActivePieceTable().Formatting().ObtainMergedParagraphsTabFormattingInfo(
            start, std::max(1, end - start), reader);
      });
}

void ShowTabsFormCommand::ForceExecute(ICommandUIState& state) {
  OpenForm(state, [this, &state](DialogRequestHandlers& requests) {
    const bool carries_value = dynamic_cast<const TabsState*>(&state) != nullptr;
    // The request carries two separate things: stops merged from the selected paragraphs and a
    // default width that belongs to the whole document. Both come back in the callback and are
    // applied together.
    requests.Send(TabsFormRequest{
        ReadSelectedParagraphs(), GetDocumentSettings().DefaultTabWidth(),
        [this, carries_value](const TabFormattingInfo& accepted, int32_t default_tab_width) {
          if (!carries_value) ThrowInternalException();
          TabsState apply(accepted, default_tab_width);
          ApplyAccepted(apply);
        }});
  });
}

std::unique_ptr<ParagraphPropertyModifier<TabFormattingInfo>>
ShowTabsFormCommand::CreateParagraphModifier(const ICommandUIState& state) {
  const auto* value = dynamic_cast<const TabsState*>(&state);
  // There is no fallback, because a default width of 0 would be passed on as if it had been
  // chosen. A plain value state holding only TabFormattingInfo fails the cast as well, since it
  // has no width.
  if (value == nullptr) ThrowInternalException();
  return CreateTabFormattingInfoModifier(value->Value(), value->DefaultTabWidth());
}

}  // namespace qw
