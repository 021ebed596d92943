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
  const std::optional<size_t> position = indexes_.Find(field_index);
  return position ? infos_[*position].get() : nullptr;
}

HyperlinkInfo& HyperlinkInfoCollection::Add(int32_t field_index,
                                            std::unique_ptr<HyperlinkInfo> info) {
  if (IsHyperlink(field_index)) ThrowInternalException();
  return SetItem(field_index, std::move(info));
}

HyperlinkInfo& HyperlinkInfoCollection::SetItem(int32_t field_index,
                                                std::unique_ptr<HyperlinkInfo> info) {
  indexes_.Set(field_index, Own(std::move(info)));
  return *infos_.back();
}

size_t HyperlinkInfoCollection::Own(std::unique_ptr<HyperlinkInfo> info) {
  positions_.emplace(info.get(), infos_.size());
  infos_.push_back(std::move(info));
  return infos_.size() - 1;
}

void HyperlinkInfoCollection::SetItem(int32_t field_index, const HyperlinkInfo& info) {
  indexes_.Set(field_index, PositionOf(info));
}

size_t HyperlinkInfoCollection::PositionOf(const HyperlinkInfo& info) {
  // Undo and redo put back the infos the collection kept: found by address, not by a walk.
  const auto owned = positions_.find(&info);
  return owned != positions_.end() ? owned->second : Own(info.Clone());
}

void HyperlinkInfoCollection::Clear() {
  indexes_.Clear();
  positions_.clear();
  infos_.clear();
}

void HyperlinkInfoCollection::RecalcKeys(int32_t from, int32_t delta_index) {
  // Only the keys from `from` on move, so that fields added at the end cost no walk over the
  // others. A moved key that meets a key below `from` gives way to it.
  indexes_.Shift(from, delta_index);
}

std::vector<int32_t> HyperlinkInfoCollection::Keys() const { return indexes_.Keys(); }

}  // namespace qw
