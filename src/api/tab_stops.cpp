/*
 * Keeps an ordered list of shared tab stops and converts it to and from the model's tab list, with
 * positions changing units on the way. A collection read from the document remembers the model
 * list it came from as its source. When the collection is given back, ChangedTabs rebuilds a model
 * list from it and compares the two, so an equal list leads to no write.
 */
#include "api/tab_stops.h"

#include <algorithm>

#include "api/api_errors.h"
#include "api/native_sub_document.h"
#include "base/exception.h"

namespace qw {

TabInfoPtr NativeTabInfoCollection::GetItem(int32_t index) const {
  if (index < 0 || index >= Count()) ThrowArgumentOutOfRange();
  return items_[static_cast<size_t>(index)];
}

// A null tab is accepted here; CreateModelTabInfoCollection skips it later.
int32_t NativeTabInfoCollection::Add(const TabInfoPtr& tab) {
  items_.push_back(tab);
  return Count() - 1;
}

void NativeTabInfoCollection::Insert(int32_t index, const TabInfoPtr& tab) {
  // Count() itself is allowed and appends: with 3 stops, index 3 is valid and 4 throws.
  if (index < 0 || index > Count()) ThrowArgumentOutOfRange();
  items_.insert(items_.begin() + index, tab);
}

int32_t NativeTabInfoCollection::Remove(const TabInfoPtr& tab) {
  // Compares pointers, not values: another object with the same settings is not found, and of a
  // stop added twice the first entry goes.
  const auto it = std::find(items_.begin(), items_.end(), tab);
  if (it == items_.end()) return -1;
  const auto index = static_cast<int32_t>(it - items_.begin());
  items_.erase(it);
  return index;
}

void NativeTabInfoCollection::Delete(int32_t index) {
  if (index < 0 || index >= Count()) ThrowArgumentOutOfRange();
  items_.erase(items_.begin() + index);
}

TabInfoPtr NativeTabInfoCollection::Extract(const TabInfoPtr& tab) {
  return Remove(tab) < 0 ? nullptr : tab;
}

std::shared_ptr<NativeTabInfoCollection> CreateTabInfoCollection(const NativeSubDocument& document,
                                                                 const TabFormattingInfo& tabs) {
  auto collection = std::make_shared<NativeTabInfoCollection>(tabs);
  for (const TabInfo& tab : tabs.List()) {
    auto item = std::make_shared<NativeTabInfo>();
    item->SetAlignment(tab.alignment);
    item->SetDeleted(tab.deleted);
    item->SetLeader(tab.leader);
    item->SetPosition(document.ModelUnitsToUnits(tab.position));
    collection->Add(item);
  }
  return collection;
}

TabFormattingInfo CreateModelTabInfoCollection(const NativeSubDocument& document,
                                               const IRichEditTabInfoCollection& tabs) {
  TabFormattingInfo result;
  for (int32_t i = 0; i < tabs.Count(); ++i) {
    const TabInfoPtr tab = tabs.GetItem(i);
    if (!tab) continue;
    result.Add(TabInfo(document.UnitsToModelUnits(tab->Position()), tab->Alignment(), tab->Leader(),
                       {.deleted = tab->Deleted()}));
  }
  return result;
}

std::optional<TabFormattingInfo> ChangedTabs(const NativeSubDocument& document,
                                             const IRichEditTabInfoCollection& tabs) {
  const auto* native = dynamic_cast<const NativeTabInfoCollection*>(&tabs);
  if (native == nullptr) ThrowInvalidOperationException(kOtherDocumentMessage);
  TabFormattingInfo list = CreateModelTabInfoCollection(document, tabs);
  // A collection made without a source has nothing to compare with, so its list is returned even
  // when empty.
  if (native->Source() && *native->Source() == list) return std::nullopt;
  return list;
}

}  // namespace qw
