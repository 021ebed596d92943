/*
 * Keeps tab stops in ascending position order and converts between a full list and a difference to
 * a parent's list. Add, AddRange and SetItem end in the virtual OnChanged, which sorts; the batch
 * variant overrides it to put the sort off until its outermost EndUpdate. Merge applies a
 * difference to a parent and NormalizeTabs goes the other way. FindNextTab and NormalizeTabs read
 * the lists front to back and rely on that order.
 */
#include "model/formatting/tab_formatting_info.h"

#include <algorithm>
#include <iterator>

#include "model/core/unit_converters.h"

namespace qw {

int32_t TabInfo::GetLayoutPosition(const DocumentModelUnitToLayoutUnitConverter& converter) const {
  return converter.ToLayoutUnits(position);
}

int CompareTabInfos(const TabInfo& a, const TabInfo& b) {
  return (a.position > b.position) - (a.position < b.position);
}

namespace {

// What adding `later` one by one to `earlier` gives, sorted, in O(n log n) rather than a search
// per stop: of the stops at one position the last added wins.
std::vector<TabInfo> AddedByPosition(std::vector<TabInfo> earlier,
                                     const std::vector<TabInfo>& later) {
  earlier.insert(earlier.end(), later.begin(), later.end());
  // The sort must be stable: at equal positions the stops of `later` stay behind those of
  // `earlier`, so the loop below lets them overwrite. Left at 100 plus right at 100 leaves only
  // the right one.
  std::stable_sort(earlier.begin(), earlier.end(),
                   [](const TabInfo& a, const TabInfo& b) { return CompareTabInfos(a, b) < 0; });
  std::vector<TabInfo> result;
  result.reserve(earlier.size());
  for (const TabInfo& tab : earlier) {
    if (!result.empty() && result.back().position == tab.position)
      result.back() = tab;
    else
      result.push_back(tab);
  }
  return result;
}

}  // namespace

void TabFormattingInfo::CopyFrom(const TabFormattingInfo& source) {
  if (&source == this) return;
  tabs_ = source.tabs_;
}

size_t TabFormattingInfo::Hash() const {
  size_t hash = HashValue(tabs_.size());
  // The order of the stops counts, as it does in operator==.
  for (const TabInfo& tab : tabs_) hash = HashCombine(hash, tab.Hash());
  return hash;
}

void TabFormattingInfo::OnChanged() {
  std::stable_sort(tabs_.begin(), tabs_.end(),
                   [](const TabInfo& a, const TabInfo& b) { return CompareTabInfos(a, b) < 0; });
}

int32_t TabFormattingInfo::Add(const TabInfo& tab) {
  const int32_t existing = FindTabItemIndexByPosition(tab.position);
  if (existing >= 0) {
    SetItem(existing, tab);
    return existing;
  }
  tabs_.push_back(tab);
  OnChanged();
  return Count() - 1;
}

void TabFormattingInfo::AddRange(const TabFormattingInfo& other) { AddRange(other.tabs_); }

void TabFormattingInfo::AddRange(const std::vector<TabInfo>& tabs) {
  tabs_ = AddedByPosition(tabs_, tabs);  // `tabs` may be this list: both are read before the write
  OnChanged();
}

void TabFormattingInfo::SetItem(int32_t index, const TabInfo& tab) {
  // The new stop may have another position, so the list is sorted again and the stop can end up at
  // a different index.
  CheckedItem(tabs_, index) = tab;
  OnChanged();
}

void TabFormattingInfo::Remove(const TabInfo& tab) {
  const int32_t index = IndexOf(tab);
  if (index >= 0) tabs_.erase(tabs_.begin() + index);
}

int32_t TabFormattingInfo::IndexOf(const TabInfo& tab) const {
  for (size_t i = 0; i < tabs_.size(); ++i)
    if (tabs_[i].SameAs(tab)) return static_cast<int32_t>(i);
  return -1;
}

int32_t TabFormattingInfo::FindTabItemIndexByPosition(int32_t position) const {
  for (size_t i = 0; i < tabs_.size(); ++i)
    if (tabs_[i].position == position) return static_cast<int32_t>(i);
  return -1;
}

Nullable<TabInfo> TabFormattingInfo::FindNextTab(int32_t position) const {
  // In a sorted list the first match is the nearest stop; one exactly at `position` is passed
  // over.
  for (const TabInfo& tab : tabs_)
    if (tab.position > position) return tab;
  return {};
}

std::unique_ptr<TabFormattingInfoWithoutSort> TabFormattingInfo::Merge(
    const TabFormattingInfo& parent) const {
  auto result = std::make_unique<TabFormattingInfoWithoutSort>();
  std::vector<TabInfo> inherited;
  inherited.reserve(parent.tabs_.size());
  std::copy_if(parent.tabs_.begin(), parent.tabs_.end(), std::back_inserter(inherited),
               [](const TabInfo& tab) { return !tab.deleted; });
  // Own deleted stops must take part here, since they overwrite the parent's stop before both
  // vanish below. Parent 100, 200 with own deleted 100 and 300 gives 200, 300.
  result->tabs_ = AddedByPosition(std::move(inherited), tabs_);
  std::erase_if(result->tabs_, [](const TabInfo& tab) { return tab.deleted; });
  return result;
}

std::unique_ptr<TabFormattingInfo> TabFormattingInfo::NormalizeTabs(
    const TabFormattingInfo& parent) const {
  if (parent.tabs_.empty()) return nullptr;
  auto deleted_copy = [](const TabInfo& tab) {
    return TabInfo(tab.position, tab.alignment, tab.leader, {.deleted = true});
  };
  std::vector<TabInfo> result;
  result.reserve(tabs_.size());
  size_t own = 0, par = 0;
  // Walks both sorted lists in step, so the result comes out sorted as the constructor needs. Own
  // 100, 300 against parent 100, 200 gives deleted 200, then 300, if the stops at 100 are equal.
  while (own < tabs_.size() && par < parent.tabs_.size()) {
    const TabInfo& o = tabs_[own];
    const TabInfo& p = parent.tabs_[par];
    if (o.position == p.position) {
      // An equal stop is inherited anyway and needs no entry.
      if (!(o == p)) result.push_back(o);
      ++own;
      ++par;
    } else if (o.position > p.position) {
      if (!p.deleted) result.push_back(deleted_copy(p));
      ++par;
    } else {
      result.push_back(o);
      ++own;
    }
  }
  for (; own < tabs_.size(); ++own) result.push_back(tabs_[own]);
  for (; par < parent.tabs_.size(); ++par)
    if (!parent.tabs_[par].deleted) result.push_back(deleted_copy(parent.tabs_[par]));
  return std::make_unique<TabFormattingInfo>(std::move(result));
}

void TabFormattingInfoWithoutSort::EndUpdate() {
  if (update_depth_ == 0) return;
  // Nested batches sort once, when the depth returns to zero.
  if (--update_depth_ == 0) OnChanged();
}

void TabFormattingInfoWithoutSort::OnChanged() {
  if (!IsUpdateLocked()) TabFormattingInfo::OnChanged();
}

}  // namespace qw
