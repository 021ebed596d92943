#include "model/story/field_hyperlink_info.h"

#include "base/exception.h"

namespace qw {

const HyperlinkInfo& HyperlinkInfo::Empty() {
  static const HyperlinkInfo kInfo;
  return kInfo;
}

std::u16string HyperlinkInfo::CreateUrl() const {
  if (navigate_uri.empty()) return {};
  if (anchor.empty()) return navigate_uri;
  return navigate_uri + u"#" + anchor;
}

HyperlinkInfo& HyperlinkInfoCollection::GetItem(int32_t field_index) const {
  HyperlinkInfo* info = TryGetHyperlinkInfo(field_index);
  if (!info) ThrowInternalException();
  return *info;
}

HyperlinkInfo* HyperlinkInfoCollection::TryGetHyperlinkInfo(int32_t field_index) const {
  auto it = indexes_.find(field_index);
  return it == indexes_.end() ? nullptr : infos_[it->second].get();
}

HyperlinkInfo& HyperlinkInfoCollection::Add(int32_t field_index,
                                            std::unique_ptr<HyperlinkInfo> info) {
  if (IsHyperlink(field_index)) ThrowInternalException();
  return SetItem(field_index, std::move(info));
}

HyperlinkInfo& HyperlinkInfoCollection::SetItem(int32_t field_index,
                                                std::unique_ptr<HyperlinkInfo> info) {
  infos_.push_back(std::move(info));
  indexes_[field_index] = infos_.size() - 1;
  return *infos_.back();
}

void HyperlinkInfoCollection::SetItem(int32_t field_index, const HyperlinkInfo& info) {
  indexes_[field_index] = PositionOf(info);
}

size_t HyperlinkInfoCollection::PositionOf(const HyperlinkInfo& info) {
  for (size_t i = 0; i < infos_.size(); ++i) {
    if (infos_[i].get() == &info) return i;
  }
  infos_.push_back(info.Clone());
  return infos_.size() - 1;
}

void HyperlinkInfoCollection::Clear() {
  indexes_.clear();
  infos_.clear();
}

void HyperlinkInfoCollection::RecalcKeys(int32_t from, int32_t delta_index) {
  if (delta_index == 0) return;
  // Only the keys from `from` on move, so that fields added at the end cost no walk over the
  // others. A moved key that meets a key below `from` gives way to it.
  std::vector<decltype(indexes_)::node_type> moved;
  for (auto it = indexes_.lower_bound(from); it != indexes_.end();)
    moved.push_back(indexes_.extract(it++));
  for (auto& node : moved) {
    node.key() += delta_index;
    indexes_.insert(indexes_.end(), std::move(node));
  }
}

std::vector<int32_t> HyperlinkInfoCollection::Keys() const {
  std::vector<int32_t> keys;
  keys.reserve(indexes_.size());
  for (const auto& entry : indexes_) keys.push_back(entry.first);
  return keys;
}

}  // namespace qw
