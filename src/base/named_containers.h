// Small generic containers the document readers keep their records in: a dictionary from name
// to object (owning or not) and a stack of objects (owning or not).
//
// Names are compared exactly, case included. Values() answers in the order the names were first
// added, so that what a reader does with the records never depends on hashing.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "base/exception.h"
#include "base/messages.h"

namespace qw {

// Maps names to values of type V (a pointer type for non-owning dictionaries, a unique_ptr for
// owning ones).
template <typename V>
class NamedDictionary {
 public:
  int32_t Count() const { return static_cast<int32_t>(names_.size()); }
  bool ContainsKey(std::u16string_view name) const { return Find(name) != nullptr; }

  // A name already present raises the list error "Duplicates not allowed".
  void Add(std::u16string_view name, V value) {
    if (ContainsKey(name)) {
      throw ListIndexError(Str(StringId::RichEditExceptionDuplicatesNotAllowed));
    }
    Insert(name, std::move(value));
  }
  // Replaces (and, in an owning dictionary, frees) the value stored under the name.
  void AddOrSetValue(std::u16string_view name, V value) {
    if (V* slot = Find(name)) {
      *slot = std::move(value);
      return;
    }
    Insert(name, std::move(value));
  }
  bool Remove(std::u16string_view name) {
    auto it = index_.find(std::u16string(name));
    if (it == index_.end()) return false;
    const size_t at = it->second;
    index_.erase(it);
    names_.erase(names_.begin() + static_cast<std::ptrdiff_t>(at));
    values_.erase(values_.begin() + static_cast<std::ptrdiff_t>(at));
    for (auto& entry : index_) {
      if (entry.second > at) --entry.second;
    }
    return true;
  }
  void Clear() {
    index_.clear();
    names_.clear();
    values_.clear();
  }
  // The stored value, or null when the name is missing.
  V* Find(std::u16string_view name) {
    auto it = index_.find(std::u16string(name));
    return it == index_.end() ? nullptr : &values_[it->second];
  }
  const V* Find(std::u16string_view name) const {
    auto it = index_.find(std::u16string(name));
    return it == index_.end() ? nullptr : &values_[it->second];
  }
  // Every stored value, in the order the names were added.
  const std::vector<V>& Values() const { return values_; }
  const std::vector<std::u16string>& Keys() const { return names_; }

 private:
  void Insert(std::u16string_view name, V value) {
    index_.emplace(std::u16string(name), values_.size());
    names_.emplace_back(name);
    values_.push_back(std::move(value));
  }

  std::unordered_map<std::u16string, size_t> index_;
  std::vector<std::u16string> names_;
  std::vector<V> values_;
};

// A dictionary that owns its records; Find-style lookups answer raw pointers.
template <typename T>
class NamedObjectDictionary : public NamedDictionary<std::unique_ptr<T>> {
  using Base = NamedDictionary<std::unique_ptr<T>>;

 public:
  bool OwnsObjects() const { return true; }
  // The record, or null for a missing name.
  T* GetItem(std::u16string_view name) const {
    const std::unique_ptr<T>* slot = Base::Find(name);
    return slot ? slot->get() : nullptr;
  }
  // The same lookup under the dictionary's Try name: a pointer is the record's optional form.
  [[nodiscard]] T* TryGetValue(std::u16string_view name) const { return GetItem(name); }
};

// A dictionary of values it does not own (streams handed out elsewhere, ordinals).
template <typename V>
class NamedOrdinalDictionary : public NamedDictionary<V> {
  using Base = NamedDictionary<V>;

 public:
  bool OwnsObjects() const { return false; }
  // A missing name raises the list error "Item not found".
  const V& GetItem(std::u16string_view name) const {
    const V* slot = Base::Find(name);
    if (!slot) throw ListIndexError(std::u16string(u"Item not found"));
    return *slot;
  }
  [[nodiscard]] std::optional<V> TryGetValue(std::u16string_view name) const {
    const V* slot = Base::Find(name);
    if (!slot) return std::nullopt;
    return *slot;
  }
  V GetValueDef(std::u16string_view name, V default_value) const {
    const V* slot = Base::Find(name);
    return slot ? *slot : default_value;
  }
  bool ContainsValue(const V& value) const {
    for (const V& v : Base::Values()) {
      if (v == value) return true;
    }
    return false;
  }
};

// A stack of objects. An owning stack (Owning = true) frees what it pops and clears; Extract
// hands the top over without freeing it.
template <typename T, bool Owning>
class ObjectStack {
  using Stored = std::conditional_t<Owning, std::unique_ptr<T>, T*>;

 public:
  ObjectStack() = default;
  ObjectStack(const ObjectStack&) = delete;
  ObjectStack& operator=(const ObjectStack&) = delete;
  ~ObjectStack() { Clear(); }

  bool OwnsObjects() const { return Owning; }
  int32_t Count() const { return static_cast<int32_t>(items_.size()); }
  bool Empty() const { return items_.empty(); }
  T* Push(Stored item) {
    items_.push_back(std::move(item));
    return Get(items_.back());
  }
  // Removes the top; an owning stack frees it. Popping an empty stack raises the list error.
  void Pop() { (void)Extract(); }
  // The top, or null for an empty stack.
  T* Peek() const { return items_.empty() ? nullptr : Get(items_.back()); }
  // Removes the top and hands it over.
  Stored Extract() {
    if (items_.empty()) ThrowListIndexError(0);
    Stored top = std::move(items_.back());
    items_.pop_back();
    return top;
  }
  // Pops every item, the top first.
  void Clear() {
    while (!items_.empty()) items_.pop_back();
  }
  // Bottom first.
  std::vector<T*> ToArray() const {
    std::vector<T*> result;
    result.reserve(items_.size());
    for (const Stored& item : items_) result.push_back(Get(item));
    return result;
  }
  T* operator[](int32_t index) const { return Get(CheckedItem(items_, index)); }

 private:
  static T* Get(const Stored& item) {
    if constexpr (Owning) {
      return item.get();
    } else {
      return item;
    }
  }

  std::vector<Stored> items_;
};

}  // namespace qw
