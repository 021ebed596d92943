#include "model/core/custom_document_model.h"

#include <algorithm>

#include "model/core/custom_piece_table.h"
#include "model/core/custom_section.h"
#include "model/core/paragraph_base.h"
#include "model/core/unit_converters.h"

namespace qw {

CustomDocumentModel::CustomDocumentModel(CreationKey key)
    : CustomDocumentModel(key, DefaultScreenDpiX(), DefaultScreenDpiY()) {}

CustomDocumentModel::CustomDocumentModel(CreationKey, float dpi_x, float dpi_y)
    : DpiSupport(dpi_x, dpi_y) {}

DocumentLayoutUnit CustomDocumentModel::GetDefaultLayoutUnit() const {
  return DocumentLayoutUnit::Document;
}

std::unique_ptr<DocumentModelUnitConverter> CustomDocumentModel::CreateDocumentModelUnitConverter()
    const {
  return std::make_unique<DocumentModelUnitTwipsConverter>(ScreenDpiX(), ScreenDpiY());
}

void CustomDocumentModel::CreateUnitConverters() {
  // Built once the tiers' overrides can answer, and kept when the document is built again, so
  // that the layout's unit survives a reinitialisation.
  if (unit_converter_) return;
  layout_unit_ = GetDefaultLayoutUnit();
  unit_converter_ = CreateDocumentModelUnitConverter();
  OnLayoutUnitChanged();
}

void CustomDocumentModel::OnLayoutUnitChanged() {
  to_document_layout_unit_converter_ =
      unit_converter_->CreateConverterToLayoutUnits(layout_unit_, ScreenDpi());
  layout_unit_converter_ = DocumentLayoutUnitConverter::CreateConverter(layout_unit_, ScreenDpi());
}

void CustomDocumentModel::SetLayoutUnit(DocumentLayoutUnit value) {
  if (value == layout_unit_) return;
  layout_unit_ = value;
  OnLayoutUnitChanged();
  layout_unit_changed_.Invoke(this, EventArgs::Empty());
}

CustomDocumentModel::~CustomDocumentModel() {
  BeforeDestruction();
  DisposeOwnObjects();
  deferred_changes_.reset();
  DestroyOwnDocumentObjects();
}

void CustomDocumentModel::Initialize() {
  // The services outlive a reinitialisation: what was registered stays registered.
  if (!service_manager_) service_manager_ = CreateServiceManager();
  CreateUnitConverters();
  CreateOptions();
  CreateDocumentObjects();
}

void CustomDocumentModel::CreateOptions() {
  document_capabilities_ = CreateDocumentCapabilitiesOptions();
}

void CustomDocumentModel::CreateDocumentObjects() {
  content_types_.clear();
  sections_ = CreateSectionCollection();
}

void CustomDocumentModel::DestroyDocumentObjects() { DestroyOwnDocumentObjects(); }

void CustomDocumentModel::DestroyOwnDocumentObjects() {
  sections_.reset();
  // A content type frees its piece table; stories go before the list that holds them.
  while (!content_types_.empty()) content_types_.pop_back();
}

void CustomDocumentModel::DisposeCore() { DisposeOwnObjects(); }

void CustomDocumentModel::DisposeOwnObjects() {
  DisposeHistory();
  cache_.reset();
  if (document_capabilities_) {
    document_capabilities_->Changed().Remove(capabilities_changed_token_);
    capabilities_changed_token_ = kNoEventToken;
    document_capabilities_.reset();
  }
}

std::unique_ptr<ServiceManager> CustomDocumentModel::CreateServiceManager() {
  return std::make_unique<ServiceManager>();
}

std::unique_ptr<DocumentHistory> CustomDocumentModel::CreateDocumentHistory() {
  return std::make_unique<DocumentHistory>(this);
}

void CustomDocumentModel::SubscribeOptionsEvents() {
  if (!document_capabilities_ || capabilities_changed_token_ != kNoEventToken) return;
  capabilities_changed_token_ = document_capabilities_->Changed().Add(
      [this](RichEditNotificationOptions*, const RichEditNotificationOptionsChangedArgs& args) {
        OnDocumentCapabilitiesChanged(args.Actions());
      });
}

void CustomDocumentModel::OnDocumentCapabilitiesChanged(RichEditOptionsActions actions) {
  // The history kind follows the undo capability at once.
  if (actions.Contains(RichEditOptionsAction::Undo)) SwitchToNormalHistory(false);
}

ContentTypeBase* CustomDocumentModel::RegisterContentType(
    std::unique_ptr<ContentTypeBase> content_type) {
  ContentTypeBase* raw = content_type.get();
  content_types_.push_back(std::move(content_type));
  raw->CreateOwnPieceTable();
  return raw;
}

std::unique_ptr<ContentTypeBase> CustomDocumentModel::UnregisterContentType(
    ContentTypeBase* content_type) {
  auto it = std::find_if(content_types_.begin(), content_types_.end(),
                         [content_type](const auto& c) { return c.get() == content_type; });
  if (it == content_types_.end()) return nullptr;
  std::unique_ptr<ContentTypeBase> result = std::move(*it);
  content_types_.erase(it);
  return result;
}

std::vector<CustomPieceTable*> CustomDocumentModel::GetPieceTables(bool) { return {}; }

int32_t CustomDocumentModel::FindSectionIndex(int32_t log_position, bool) const {
  const CustomSectionCollection& sections = *sections_;
  CustomPieceTable* main = MainPieceTable();
  if (sections.Count() == 0 || !main) return -1;
  const ParagraphBaseCollection& paragraphs = main->Paragraphs();
  // -1: the section lies before the position, 0: holds it, 1: lies after it.
  auto compare = [&](const CustomSection& s) {
    int32_t first = paragraphs.GetItemBase(s.FirstParagraphIndex())->LogPosition();
    if (first > log_position) return 1;
    if (first == log_position) return 0;
    const ParagraphBase* last = paragraphs.GetItemBase(s.LastParagraphIndex());
    // Compared in 64 bits: a position near the largest value must not wrap.
    if (int64_t{log_position} < int64_t{last->LogPosition()} + last->Length()) return 0;
    return -1;
  };
  int32_t lo = 0;
  int32_t hi = sections.Count() - 1;
  while (lo <= hi) {
    int32_t mid = lo + (hi - lo) / 2;
    int c = compare(*sections.GetItem(mid));
    if (c == 0) return mid;
    if (c < 0) {
      lo = mid + 1;
    } else {
      hi = mid - 1;
    }
  }
  return lo == sections.Count() ? sections.Count() - 1 : -1;
}

void CustomDocumentModel::InvalidateDocumentLayout() {
  using A = DocumentModelChangeAction;
  ApplyChangesCore(*ActivePieceTable(),
                   {A::Redraw, A::ResetAllPrimaryLayout, A::ResetSecondaryLayout,
                    A::ResetSelectionLayout, A::ResetCaretInputPositionFormatting,
                    A::ForceResetHorizontalRuler, A::ForceResetVerticalRuler},
                   0, kWholeStoryEndRunIndex);
}

void CustomDocumentModel::ClearDocument() {
  UnsubscribeDefaultPropertiesEvents();
  ClearDocumentCore();
  SubscribeDefaultPropertiesEvents();
}

void CustomDocumentModel::ClearDocumentCore() { ClearDocumentContent(); }

void CustomDocumentModel::ClearDocumentContent() {
  // History items may refer to the formatting records and styles that the clear frees: drop them
  // first, so that no undo can reach into a freed cache.
  if (history_) history_->Clear();
  if (!cache_ || !cache_->ResetToInitialState(*this)) {
    cache_ = CreateDocumentCache();
    cache_->Initialize(*this);
  }
  sections_->Clear();
}

void CustomDocumentModel::DisposeHistory() {
  if (!history_) return;
  UnsubscribeHistoryEvents();
  history_.reset();
}

void CustomDocumentModel::SubscribeHistoryEvents() {
  operation_completed_token_ = history_->OperationCompleted().Add(
      [this](DocumentHistory*, const EventArgs&) { OnHistoryOperationCompleted(); });
  modified_changed_token_ = history_->ModifiedChanged().Add(
      [this](DocumentHistory*, const EventArgs&) { OnHistoryModifiedChanged(); });
}

void CustomDocumentModel::UnsubscribeHistoryEvents() {
  if (!history_) return;
  history_->OperationCompleted().Remove(operation_completed_token_);
  history_->ModifiedChanged().Remove(modified_changed_token_);
  operation_completed_token_ = modified_changed_token_ = kNoEventToken;
}

void CustomDocumentModel::SwitchToEmptyHistory(bool dispose_history) {
  SwitchHistory(std::make_unique<EmptyHistory>(this), dispose_history);
}

void CustomDocumentModel::SwitchToNormalHistory(bool dispose_history) {
  SwitchHistory(CreateDocumentHistory(), dispose_history);
}

void CustomDocumentModel::SwitchHistory(std::unique_ptr<DocumentHistory> history,
                                        bool dispose_history) {
  // Every begun update holds a transaction of the history; a history switched in during an update
  // opens as many, so that the ends still to come match them. At level 0 it would free each item
  // as soon as an update running inside the item ended, while the item still runs.
  const int32_t level = history_ ? history_->TransactionLevel() : 0;
  if (dispose_history) DisposeHistory();
  UnsubscribeHistoryEvents();
  history_ = std::move(history);
  for (int32_t i = 0; i < level; ++i) history_->BeginTransaction();
  // The run that typing would extend was recorded by an item of the history just replaced.
  ResetMerging();
  SubscribeHistoryEvents();
}

void CustomDocumentModel::OnFirstBeginUpdate() {
  holds_emptied_content_ = false;
  deferred_changes_ = CreateDeferredChanges();
  history_->BeginTransaction();
}

void CustomDocumentModel::OnBeginUpdate() { history_->BeginTransaction(); }
void CustomDocumentModel::OnEndUpdate() { history_->EndTransaction(); }
void CustomDocumentModel::OnCancelUpdate() { history_->EndTransaction(); }

void CustomDocumentModel::OnLastEndUpdateCore() {
  history_->EndTransaction();
  FreeDeferredChanges();
}

}  // namespace qw
