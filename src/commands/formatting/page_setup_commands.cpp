#include "commands/formatting/page_setup_commands.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "base/exception.h"
#include "base/finally.h"
#include "model/core/paper_size_calculator.h"
#include "model/core/unit_converters.h"
#include "model/document/piece_table.h"
#include "model/document/section_collection.h"
#include "model/editing/section_property_modifiers.h"
#include "model/story/selection.h"
#include "model/story/simple_document_model.h"
#include "model/story/simple_paragraph.h"
#include "view/core/rich_edit_control.h"
#include "view/options/dialog_requests.h"

namespace qw {

namespace {

DialogRequestHandlers* AvailableDialogs(const IRichEditControl& control) {
  DialogRequestHandlers* dialogs = control.DialogRequests();
  return dialogs != nullptr && dialogs->SupportsDialogs() ? dialogs : nullptr;
}

template <typename Run>
void RunApplying(bool& applying, Run run) {
  applying = true;
  Finally done([&applying] { applying = false; });
  run();
}

// Halves away from zero, to two decimals.
float RoundToHundredths(float inches) {
  return static_cast<float>(std::round(static_cast<double>(inches) * 100.0) / 100.0);
}

}  // namespace

// ---- The section dialogs

template <typename T>
void ShowSectionFormCommandBase<T>::UpdateUIStateCore(ICommandUIState& state) {
  this->CheckExecutedAtUIThread();
  ChangeSectionFormattingCommandBase<T>::UpdateUIStateCore(state);
  if (OpensForm() && AvailableDialogs(this->RichEditControl()) == nullptr) {
    state.SetEnabled(false);
    state.SetVisible(false);
  }
  if (auto* value_state = AsValueBasedState<T>(state)) value_state->SetValue(GetCurrentValue());
}

template <typename T>
void ShowSectionFormCommandBase<T>::ForceExecute(ICommandUIState& state) {
  if (applying_) {
    ChangeSectionFormattingCommandBase<T>::ForceExecute(state);
    return;
  }
  this->CheckExecutedAtUIThread();
  DialogRequestHandlers* dialogs = AvailableDialogs(this->RichEditControl());
  if (dialogs == nullptr) return;
  this->NotifyExecutionBegin(state);
  Finally notify_end([this, &state] { this->NotifyExecutionEnd(state); });
  const auto* value_state = AsValueBasedState<T>(state);
  const bool carries_value = value_state != nullptr;
  const T value = carries_value ? value_state->Value() : T{};
  // The accepted value runs the section change through a state of its own, so that a dialog
  // answering after this call returned finds no state gone.
  ShowForm(*dialogs, value, [this, carries_value](const T& accepted) {
    if (!carries_value) ThrowInternalException();
    State apply(accepted);
    RunApplying(applying_, [this, &apply] { this->ForceExecute(apply); });
  });
}

template <typename T>
std::unique_ptr<SectionPropertyModifier<T>> ShowSectionFormCommandBase<T>::CreateSectionModifier(
    const ICommandUIState& state) {
  const auto* value_state = dynamic_cast<const State*>(&state);
  if (value_state == nullptr) ThrowInternalException();
  return CreateModifier(value_state->Value());
}

template <typename T>
T ShowSectionFormCommandBase<T>::GetCurrentValue() {
  // The sections from the first item's start to the last item's end, merged.
  const std::unique_ptr<MergedSectionPropertyModifier<T>> reader = CreateModifier(T{});
  int32_t start = -1;
  int32_t end = -1;
  for (SelectionItem* item : this->GetSelectionItems()) {
    const int32_t item_start = this->CalculateStartPosition(*item, false).LogPosition();
    const int32_t item_end = this->CalculateEndPosition(*item, false).LogPosition();
    start = start < 0 ? item_start : std::min(start, item_start);
    end = std::max(end, item_end);
  }
  if (start < 0) return T{};
  return reader->ObtainMergedSectionsPropertyValue(this->GetDocumentModel(), start,
                                                   std::max(1, end - start));
}

template <typename T>
void ShowSectionFormCommandBase<T>::ModifyForApplyType(SectionPropertiesApplyType apply_type,
                                                       ICommandUIState& state) {
  if (apply_type != SectionPropertiesApplyType::WholeDocument) {
    ChangeSectionFormattingCommandBase<T>::ModifyDocumentModelCore(state);
    return;
  }
  // Every section of the document: the main story's text from its first paragraph to its last,
  // also while a header, footer or text box is being edited.
  PieceTable& main = this->GetMainPieceTable();
  const ParagraphCollection& paragraphs = main.Paragraphs();
  const int32_t start = paragraphs[0]->LogPosition();
  const int32_t end = paragraphs[paragraphs.Count() - 1]->EndLogPosition();
  const std::unique_ptr<SectionPropertyModifier<T>> modifier = CreateSectionModifier(state);
  main.ApplySectionFormatting(start, std::max(1, end - start), *modifier);
}

template <typename T>
void ShowSectionFormCommandBase<T>::CalculateApplyTypes(
    SectionPropertiesApplyType& apply_type, SectionPropertiesApplyTypes& available) const {
  using A = SectionPropertiesApplyType;
  const DocumentModel& model = this->GetDocumentModel();
  int32_t first = -1;
  int32_t last = -1;
  for (SelectionItem* item : this->GetSelectionItems()) {
    const int32_t start = this->CalculateStartPosition(*item, false).LogPosition();
    const int32_t end = this->CalculateEndPosition(*item, false).LogPosition();
    const IndexRange sections = FindSectionIndexRange(model, start, std::max(1, end - start));
    first = sections.first;
    last = sections.last;
  }
  if (this->GetSections().Count() == 1) {
    apply_type = A::WholeDocument;
    available = SectionPropertiesApplyTypes{A::WholeDocument};
  } else if (first == last) {
    apply_type = A::CurrentSection;
    available = SectionPropertiesApplyTypes{A::WholeDocument, A::CurrentSection};
  } else {
    apply_type = A::SelectedSections;
    available = SectionPropertiesApplyTypes{A::WholeDocument, A::SelectedSections};
  }
}

// ---- Page setup

std::unique_ptr<MergedSectionPropertyModifier<PageSetupInfo>>
ShowPageSetupFormCommandBase::CreateModifier(const PageSetupInfo& value) {
  return CreateSectionPageSetupModifier(value);
}

namespace {

// The page setup modifier's merge, for the values of several selected ranges.
class PageSetupReader final : public SectionPageSetupModifier {
 public:
  PageSetupReader() : SectionPageSetupModifier(PageSetupInfo()) {}
  using SectionPageSetupModifier::Merge;
};

}  // namespace

PageSetupInfo ShowPageSetupFormCommandBase::GetCurrentValue() {
  // Each item's sections merged, then the items merged in order.
  const PageSetupReader reader;
  PageSetupInfo info;
  bool first = true;
  for (SelectionItem* item : GetSelectionItems()) {
    const int32_t start = CalculateStartPosition(*item, false).LogPosition();
    const int32_t end = CalculateEndPosition(*item, false).LogPosition();
    const PageSetupInfo value = reader.ObtainMergedSectionsPropertyValue(GetDocumentModel(), start,
                                                                         std::max(1, end - start));
    info = first ? value : reader.Merge(info, value);
    first = false;
  }
  CalculateApplyTypes(info.apply_type, info.available_apply_type);
  return info;
}

void ShowPageSetupFormCommandBase::ShowForm(DialogRequestHandlers& dialogs,
                                            const PageSetupInfo& value,
                                            std::function<void(const PageSetupInfo&)> callback) {
  dialogs.Send(PageSetupRequest{value, std::move(callback), GetInitialTabPage()});
}

void ShowPageSetupFormCommandBase::ModifyDocumentModelCore(ICommandUIState& state) {
  const auto* value_state = dynamic_cast<const State*>(&state);
  if (value_state == nullptr) ThrowInternalException();
  ModifyForApplyType(value_state->Value().apply_type, state);
}

std::unique_ptr<ShowPageSetupFormCommandBase::State>
ShowPageSetupFormCommandBase::ReadGalleryState() {
  auto state = std::make_unique<State>();
  UpdateUIState(*state);
  if (!state->Visible() || !state->Enabled()) return nullptr;
  CheckExecutedAtUIThread();
  if (!ValidateUIState(*state)) return nullptr;
  return state;
}

RichEditPaperKind ProcessPaperSizeGalleryCommand::GetCurrentPaperKind() {
  page_setup_info_ = ReadGalleryState();
  if (page_setup_info_ == nullptr || page_setup_info_->Value().paper_kind.IsNull())
    return RichEditPaperKind::Custom;
  return page_setup_info_->Value().paper_kind.Value();
}

void ProcessPaperSizeGalleryCommand::SetPaperKind(RichEditPaperKind kind) {
  if (page_setup_info_ == nullptr) return;
  State& state = *page_setup_info_;
  NotifyExecutionBegin(state);
  Finally notify_end([this, &state] { NotifyExecutionEnd(state); });
  PageSetupInfo info = state.Value();
  info.paper_kind = kind;
  if (kind != RichEditPaperKind::Custom) {
    const Size size = GetSimpleDocumentModel().UnitConverter().TwipsToModelUnits(
        PaperSizeCalculator::CalculatePaperSize(kind));
    const bool landscape = info.landscape.HasValue() && info.landscape.Value();
    info.paper_width = landscape ? size.cy : size.cx;
    info.paper_height = landscape ? size.cx : size.cy;
  }
  state.SetValue(info);
  ModifyDocumentModelInUpdate(state);
}

ProcessPageMarginsGalleryCommand::Margins ProcessPageMarginsGalleryCommand::GetCurrentMargins() {
  Margins result{0, 0, 0, 0};
  page_setup_info_ = ReadGalleryState();
  if (page_setup_info_ == nullptr) return result;
  const PageSetupInfo& info = page_setup_info_->Value();
  const DocumentModelUnitConverter& units = GetSimpleDocumentModel().UnitConverter();
  // A landscape page shows its left and right margins at the top and bottom.
  const bool landscape = info.landscape.HasValue() && info.landscape.Value();
  const Nullable<int32_t> sides[4] = {
      landscape ? info.left_margin : info.top_margin,
      landscape ? info.right_margin : info.bottom_margin,
      landscape ? info.bottom_margin : info.left_margin,
      landscape ? info.top_margin : info.right_margin,
  };
  for (size_t i = 0; i < 4; ++i) {
    if (sides[i].HasValue())
      result[i] =
          RoundToHundredths(units.ModelUnitsToInchesF(static_cast<float>(sides[i].Value())));
  }
  return result;
}

void ProcessPageMarginsGalleryCommand::SetMargins(const Margins& margins) {
  if (page_setup_info_ == nullptr) return;
  State& state = *page_setup_info_;
  NotifyExecutionBegin(state);
  Finally notify_end([this, &state] { NotifyExecutionEnd(state); });
  PageSetupInfo info = state.Value();
  const bool landscape = info.landscape.HasValue() && info.landscape.Value();
  // The inverse of the turn the read made: (top, bottom, left, right) of what the user sees.
  const Margins turned =
      landscape ? Margins{margins[3], margins[2], margins[0], margins[1]} : margins;
  const DocumentModelUnitConverter& units = GetSimpleDocumentModel().UnitConverter();
  auto model_units = [&units](float inches) {
    return static_cast<int32_t>(std::trunc(units.InchesToModelUnitsF(inches)));
  };
  info.top_margin = model_units(turned[0]);
  info.bottom_margin = model_units(turned[1]);
  info.left_margin = model_units(turned[2]);
  info.right_margin = model_units(turned[3]);
  state.SetValue(info);
  ModifyDocumentModelInUpdate(state);
}

// ---- Orientation and paper kind

std::unique_ptr<SectionPropertyModifier<bool>> SetPageOrientationCommandBase::CreateSectionModifier(
    const ICommandUIState& /*state*/) {
  return CreateSectionPageOrientationLandscapeModifier(Landscape());
}

void ChangeSectionPaperKindCommand::UpdateUIStateCore(ICommandUIState& state) {
  // The section rule alone: its modifier cannot be made, so nothing is asked for Checked.
  ChangeSectionFormattingCommandBase::UpdateUIStateCore(state);
  state.SetChecked(false);
}

void ChangeSectionPaperKindCommand::ForceExecute(ICommandUIState& /*state*/) {
  ThrowNotImplementedException();
}

std::unique_ptr<SectionPropertyModifier<RichEditPaperKind>>
ChangeSectionPaperKindCommand::CreateSectionModifier(const ICommandUIState& /*state*/) {
  ThrowNotImplementedException();
}

const std::vector<RichEditPaperKind>& ChangeSectionPaperKindCommand::DefaultPaperKindList() {
  using K = RichEditPaperKind;
  static const std::vector<K> kKinds = {K::Letter, K::Legal,     K::Folio, K::A4,
                                        K::B5,     K::Executive, K::A5,    K::A6};
  return kKinds;
}

const std::vector<RichEditPaperKind>& ChangeSectionPaperKindCommand::FullPaperKindList() {
  static const std::vector<RichEditPaperKind> kKinds = [] {
    std::vector<RichEditPaperKind> kinds;
    for (int32_t kind = 1; kind <= 118; ++kind) {
      const auto value = static_cast<RichEditPaperKind>(kind);
      if (value == RichEditPaperKind::Reserved_48 || value == RichEditPaperKind::Reserved_49)
        continue;
      kinds.push_back(value);
    }
    return kinds;
  }();
  return kKinds;
}

// ---- Columns and line numbering

std::unique_ptr<MergedSectionPropertyModifier<ColumnsInfoUI>>
ShowColumnsSetupFormCommand::CreateModifier(const ColumnsInfoUI& value) {
  return CreateSectionColumnsSetupModifier(value);
}

ColumnsInfoUI ShowColumnsSetupFormCommand::GetCurrentValue() {
  ColumnsInfoUI info = ShowSectionFormCommandBase::GetCurrentValue();
  SectionPropertiesApplyType apply_type = info.ApplyType();
  SectionPropertiesApplyTypes available = info.AvailableApplyType();
  CalculateApplyTypes(apply_type, available);
  info.SetApplyType(apply_type);
  info.SetAvailableApplyType(available);
  return info;
}

void ShowColumnsSetupFormCommand::ShowForm(DialogRequestHandlers& dialogs,
                                           const ColumnsInfoUI& value,
                                           std::function<void(const ColumnsInfoUI&)> callback) {
  dialogs.Send(ColumnsSetupRequest{value, std::move(callback)});
}

void ShowColumnsSetupFormCommand::ModifyDocumentModelCore(ICommandUIState& state) {
  const auto* value_state = dynamic_cast<const State*>(&state);
  if (value_state == nullptr) ThrowInternalException();
  ModifyForApplyType(value_state->Value().ApplyType(), state);
}

std::unique_ptr<MergedSectionPropertyModifier<LineNumberingInfo>>
ShowLineNumberingFormCommand::CreateModifier(const LineNumberingInfo& value) {
  return CreateSectionLineNumberingModifier(value);
}

void ShowLineNumberingFormCommand::ShowForm(
    DialogRequestHandlers& dialogs, const LineNumberingInfo& value,
    std::function<void(const LineNumberingInfo&)> callback) {
  dialogs.Send(LineNumberingRequest{value, std::move(callback)});
}

template class ShowSectionFormCommandBase<PageSetupInfo>;
template class ShowSectionFormCommandBase<ColumnsInfoUI>;
template class ShowSectionFormCommandBase<LineNumberingInfo>;

}  // namespace qw
