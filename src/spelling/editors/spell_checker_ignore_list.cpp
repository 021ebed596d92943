/*
 * Maps controls, as resolved by ContainerOf, to shared word lists and pairs each entry with a free
 * notification, so that both are added and removed together.
 */
#include "spelling/editors/spell_checker_ignore_list.h"

namespace qw {

SpellCheckerIgnoreListPtr SpellCheckerIgnoreOnceListsManager::Get(Control* control) {
  Control* key = ContainerOf(control);
  if (key == nullptr) return nullptr;
  if (auto it = map_.find(key); it != map_.end()) return it->second.list;
  // Shared, so a check mode holding the list can go on using it after the entry is erased.
  auto list = std::make_shared<SpellCheckerIgnoreList>();
  Register(key, list);
  return list;
}

void SpellCheckerIgnoreOnceListsManager::Reset(Control* control) {
  if (auto it = map_.find(ContainerOf(control)); it != map_.end() && it->second.list) {
    it->second.list->Clear();
  }
}

void SpellCheckerIgnoreOnceListsManager::Register(Control* control,
                                                  const SpellCheckerIgnoreListPtr& list) {
  Control* key = ContainerOf(control);
  if (key == nullptr) return;
  if (map_.count(key) != 0) {
    throw SpellCheckerException(std::u16string(u"Duplicates not allowed"));
  }
  // The callback captures this manager, so the token is kept to withdraw it before the manager
  // goes away.
  Entry entry{list, key->AddFreeNotification([this](Control& gone) { Unregister(&gone); })};
  map_.emplace(key, std::move(entry));
}

void SpellCheckerIgnoreOnceListsManager::Unregister(Control* control) {
  Control* key = ContainerOf(control);
  auto it = map_.find(key);
  if (it == map_.end()) return;
  key->RemoveFreeNotification(it->second.notification);
  map_.erase(it);
}

void SpellCheckerIgnoreOnceListsManager::UnregisterAll() {
  // Taken out first, so the map is already empty while the notifications are removed.
  auto taken = std::move(map_);
  map_.clear();
  for (auto& [control, entry] : taken) control->RemoveFreeNotification(entry.notification);
}

}  // namespace qw
