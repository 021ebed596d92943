#include "model/core/structure_changed_listener.h"

#include <algorithm>
#include <utility>

namespace qw {

namespace detail {

void StructureListenerRegistry::Remove(uint64_t id) {
  auto it = std::find_if(entries.begin(), entries.end(),
                         [id](const Entry& entry) { return entry.id == id; });
  if (it == entries.end()) return;
  // A running delivery walks the entries by index: leave a hole for it to skip.
  if (delivery_depth > 0) {
    it->listener = nullptr;
    return;
  }
  entries.erase(it);
}

void StructureListenerRegistry::Compact() {
  std::erase_if(entries, [](const Entry& entry) { return entry.listener == nullptr; });
}

}  // namespace detail

StructureChangedSubscription::StructureChangedSubscription(
    StructureChangedSubscription&& other) noexcept
    : registry_(std::move(other.registry_)), id_(std::exchange(other.id_, 0)) {}

StructureChangedSubscription& StructureChangedSubscription::operator=(
    StructureChangedSubscription&& other) noexcept {
  if (this == &other) return *this;
  Reset();
  registry_ = std::move(other.registry_);
  id_ = std::exchange(other.id_, 0);
  return *this;
}

void StructureChangedSubscription::Reset() {
  if (id_ == 0) return;
  if (std::shared_ptr<detail::StructureListenerRegistry> registry = registry_.lock())
    registry->Remove(id_);
  registry_.reset();
  id_ = 0;
}

StructureChangedSubscription StructureChangedListenerList::Subscribe(
    IDocumentModelStructureChangedListener& listener) {
  const uint64_t id = registry_->next_id++;
  registry_->entries.push_back({id, &listener});
  return StructureChangedSubscription(registry_, id);
}

int32_t StructureChangedListenerList::Count() const {
  return static_cast<int32_t>(
      std::count_if(registry_->entries.begin(), registry_->entries.end(),
                    [](const detail::StructureListenerRegistry::Entry& entry) {
                      return entry.listener != nullptr;
                    }));
}

}  // namespace qw
