#include "model/formatting/table_properties_base.h"

#include "model/core/custom_document_model.h"
#include "model/formatting/document_cache.h"
#include "model/formatting/unit_properties.h"

namespace qw {

namespace {

TablePropertiesOptionsCache& OptionsCache(DocumentCache& cache, const TablePropertiesOptions*) {
  return cache.TablePropertiesOptionsCache();
}
TableRowPropertiesOptionsCache& OptionsCache(DocumentCache& cache,
                                             const TableRowPropertiesOptions*) {
  return cache.TableRowPropertiesOptionsCache();
}
TableCellPropertiesOptionsCache& OptionsCache(DocumentCache& cache,
                                              const TableCellPropertiesOptions*) {
  return cache.TableCellPropertiesOptionsCache();
}

}  // namespace

template <typename Options>
PropertiesBase<Options>::PropertiesBase(CustomPieceTable* piece_table)
    : RichEditIndexBasedObject<Options>(piece_table) {}

template <typename Options>
typename RichEditIndexBasedObject<Options>::Cache& PropertiesBase<Options>::GetCache() const {
  return OptionsCache(this->DocumentModel()->Cache(), static_cast<const Options*>(nullptr));
}

template <typename Options>
std::optional<BoolPropertyAccessor<Options>> PropertiesBase<Options>::GetAccessor(
    Properties) const {
  return std::nullopt;
}

template <typename Options>
void PropertiesBase<Options>::ResetUse(int32_t mask) {
  Options options = this->Info();
  options.SetValue(mask, false);
  this->ReplaceInfo(options, GetBatchUpdateChangeActions());
}

template <typename Options>
void PropertiesBase<Options>::ResetAllUse() {
  this->ReplaceInfo(Options(), GetBatchUpdateChangeActions());
}

template <typename Options>
bool PropertiesBase<Options>::ChangeUseByAccessor(const Accessor& accessor, bool used) {
  if (accessor.Get(this->Info()) == used) return false;
  typename RichEditIndexBasedObject<Options>::Holder holder;
  Options& options = this->GetInfoForModification(holder);
  accessor.Set(options, used);
  // Inside a batch the batch copy itself was changed and ReplaceInfo leaves it to the batch end.
  this->ReplaceInfo(options, GetBatchUpdateChangeActions());
  return true;
}

template <typename Options>
bool PropertiesBase<Options>::SetUseByAccessor(const Accessor& accessor) {
  return ChangeUseByAccessor(accessor, true);
}

template <typename Options>
bool PropertiesBase<Options>::ResetUseByAccessor(const Accessor& accessor) {
  return ChangeUseByAccessor(accessor, false);
}

template <typename Options>
bool PropertiesBase<Options>::SetPropertyUseCore(Properties property) {
  const std::optional<Accessor> accessor = GetAccessor(property);
  return accessor && SetUseByAccessor(*accessor);
}

template <typename Options>
bool PropertiesBase<Options>::ResetPropertyUseCore(Properties property) {
  const std::optional<Accessor> accessor = GetAccessor(property);
  return accessor && ResetUseByAccessor(*accessor);
}

template <typename Options>
void PropertiesBase<Options>::ReplaceUseValue(int32_t value) {
  typename RichEditIndexBasedObject<Options>::Holder holder;
  Options& options = this->GetInfoForModification(holder);
  options.CopyFrom(Options(value));
  this->ReplaceInfo(options, GetBatchUpdateChangeActions());
}

template <typename Options>
void PropertiesBase<Options>::BeginChanging(Properties changed_property) {
  DocumentHistory& history = this->DocumentModel()->History();
  const bool opens_transaction = suspend_count_ == 0;
  if (opens_transaction) history.BeginTransaction();
  changing_transactions_.push_back(opens_transaction);
  try {
    SetPropertyUseCore(changed_property);
  } catch (...) {
    // The caller's EndChanging never comes when its BeginChanging fails.
    EndChanging();
    throw;
  }
}

template <typename Options>
void PropertiesBase<Options>::EndChanging() {
  if (changing_transactions_.empty()) return;
  const bool opened_transaction = changing_transactions_.back();
  changing_transactions_.pop_back();
  if (opened_transaction) this->DocumentModel()->History().EndTransaction();
}

template <typename Options>
void PropertiesBase<Options>::BeginPropertiesUpdate() {
  if (++suspend_count_ > 1) return;
  this->DocumentModel()->History().BeginTransaction();
  this->BeginUpdate();
  deferred_changes_ = {};
}

template <typename Options>
void PropertiesBase<Options>::EndPropertiesUpdate() {
  if (suspend_count_ == 0 || --suspend_count_ > 0) return;
  const DocumentModelChangeActions changes = deferred_changes_;
  deferred_changes_ = {};
  DocumentHistory& history = this->DocumentModel()->History();
  try {
    if (!changes.Empty()) RichEditIndexBasedObject<Options>::ApplyChangeActions(changes);
    this->EndUpdate();
  } catch (...) {
    if (this->IsUpdateLocked()) this->CancelUpdate();
    history.EndTransaction();
    throw;
  }
  history.EndTransaction();
}

template <typename Options>
void PropertiesBase<Options>::RaiseObtainAffectedRange(ObtainAffectedRangeEventArgs& args) {
  RichEditIndexBasedObject<Options>::RaiseObtainAffectedRange(args);
}

template <typename Options>
void PropertiesBase<Options>::ResetPropertyUse(Properties changed_property) {
  ResetPropertyUseCore(changed_property);
}

template <typename Options>
void PropertiesBase<Options>::ApplyChanges(DocumentModelChangeActions actions) {
  if (suspend_count_ > 0) {
    deferred_changes_ |= actions;
    return;
  }
  if (!actions.Empty()) RichEditIndexBasedObject<Options>::ApplyChangeActions(actions);
}

void CopyIndexOrValue(CellMargins& target, const CellMargins& source) {
  CopyIndexOrValue(target.Top(), source.Top());
  CopyIndexOrValue(target.Left(), source.Left());
  CopyIndexOrValue(target.Right(), source.Right());
  CopyIndexOrValue(target.Bottom(), source.Bottom());
}

template class PropertiesBase<TablePropertiesOptions>;
template class PropertiesBase<TableRowPropertiesOptions>;
template class PropertiesBase<TableCellPropertiesOptions>;

}  // namespace qw
