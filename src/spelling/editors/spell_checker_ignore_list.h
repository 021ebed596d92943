// The lists behind "ignore once": one case-insensitive word list per control, and the manager
// that keeps them by control (the container of an inner edit stands for it) and drops a list
// when its control goes away.
#pragma once

#include <memory>
#include <unordered_map>

#include "spelling/core/spell_checker_control.h"
#include "spelling/core/spell_checker_core.h"
#include "spelling/dictionaries/word_list.h"

namespace qw {

// Positions are not kept: a word ignored once in a control is ignored everywhere in it until the
// list is cleared.
class SpellCheckerIgnoreList final : public ISpellCheckerIgnoreList {
 public:
  static constexpr uint32_t kSystemDefaultLocale = 2048;

  SpellCheckerIgnoreList() : list_(kSystemDefaultLocale, SpellCheckerWordList::kSmallTableSize) {}

  void Add(const std::u16string& word) override { list_.Add(word); }
  void Add(const SpellCheckerPositionPtr&, const SpellCheckerPositionPtr&,
           const std::u16string& word) override {
    list_.Add(word);
  }
  void Clear() override { list_.Clear(); }
  bool Contains(const std::u16string& word) override { return list_.Find(word); }
  bool Contains(const SpellCheckerPositionPtr&, const SpellCheckerPositionPtr&,
                const std::u16string& word) override {
    return list_.Find(word);
  }
  void Remove(const std::u16string& word) override { list_.Remove(word); }
  void Remove(const SpellCheckerPositionPtr&, const SpellCheckerPositionPtr&,
              const std::u16string& word) override {
    list_.Remove(word);
  }

 private:
  SpellCheckerWordList list_;
};

class SpellCheckerIgnoreOnceListsManager {
 public:
  SpellCheckerIgnoreOnceListsManager() = default;
  ~SpellCheckerIgnoreOnceListsManager() { UnregisterAll(); }
  SpellCheckerIgnoreOnceListsManager(const SpellCheckerIgnoreOnceListsManager&) = delete;
  SpellCheckerIgnoreOnceListsManager& operator=(const SpellCheckerIgnoreOnceListsManager&) = delete;

  // The control's list, made on first use; null without a control.
  SpellCheckerIgnoreListPtr Get(Control* control);
  void Reset(Control* control);
  // A control registered already throws.
  void Register(Control* control, const SpellCheckerIgnoreListPtr& list);
  void Unregister(Control* control);
  void UnregisterAll();
  int32_t Count() const { return static_cast<int32_t>(map_.size()); }

 private:
  struct Entry {
    SpellCheckerIgnoreListPtr list;
    EventToken notification = kNoEventToken;
  };
  std::unordered_map<Control*, Entry> map_;
};

}  // namespace qw
