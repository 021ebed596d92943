#include "base/messages.h"

#include <algorithm>
#include <array>
#include <mutex>
#include <utility>
#include <vector>

namespace qw {

struct StringTableAccess {
  static std::vector<const std::u16string*>& Current(StringTable& table) { return table.current_; }
  static std::span<const StringTableRow> Rows(const StringTable& table) { return table.rows_; }
};

namespace {

constexpr std::array<StringTableRow, kStringIdCount> kStrings = {
    {QW_ENGINE_STRINGS(QW_STRING_TABLE_ROW)}};

struct Translation {
  std::u16string name;
  StringTranslation texts;
};

// Registered translations, oldest first, and the tables whose texts they replace. Both, and each
// table's resolved texts, change only under the mutex.
struct Registry {
  std::mutex mutex;
  std::vector<Translation> translations;
  std::vector<StringTable*> tables;
};

Registry& GetRegistry() {
  static Registry registry;
  return registry;
}

// Resolves the table's rows to the newest translation that has each, once per registration, so
// that Str() is an index. Caller holds the registry's mutex.
void Resolve(const Registry& registry, StringTable& table) {
  std::vector<const std::u16string*>& current = StringTableAccess::Current(table);
  current.clear();
  if (registry.translations.empty()) return;
  const std::span<const StringTableRow> rows = StringTableAccess::Rows(table);
  current.assign(rows.size(), nullptr);
  std::u16string key;
  for (size_t i = 0; i < rows.size(); ++i) {
    key.assign(rows[i].name);
    for (const Translation& t : registry.translations)
      if (auto it = t.texts.find(key); it != t.texts.end()) current[i] = &it->second;
  }
}

// Caller holds the registry's mutex.
void Rebuild(Registry& registry) {
  for (StringTable* table : registry.tables) Resolve(registry, *table);
}

const StringTable& EngineTable() {
  static const StringTable kTable(kStrings);
  return kTable;
}

}  // namespace

StringTable::StringTable(std::span<const StringTableRow> rows) : rows_(rows) {
  Registry& registry = GetRegistry();
  std::lock_guard lock(registry.mutex);
  registry.tables.push_back(this);
  Resolve(registry, *this);
}

StringTable::~StringTable() {
  Registry& registry = GetRegistry();
  std::lock_guard lock(registry.mutex);
  std::erase(registry.tables, this);
}

std::u16string StringTable::Str(size_t index) const {
  Registry& registry = GetRegistry();
  std::lock_guard lock(registry.mutex);
  // The text is copied under the lock: a translation may be unregistered right after.
  if (!current_.empty() && current_[index]) return *current_[index];
  return std::u16string(rows_[index].text);
}

std::u16string Str(StringId id) { return EngineTable().Str(static_cast<size_t>(id)); }

std::u16string_view StrDefault(StringId id) { return kStrings[static_cast<size_t>(id)].text; }

std::u16string_view StrName(StringId id) { return kStrings[static_cast<size_t>(id)].name; }

void RegisterTranslation(std::u16string_view name, StringTranslation texts) {
  Registry& registry = GetRegistry();
  std::lock_guard lock(registry.mutex);
  auto& list = registry.translations;
  list.erase(std::remove_if(list.begin(), list.end(),
                            [&](const Translation& t) { return t.name == name; }),
             list.end());
  list.push_back(Translation{std::u16string(name), std::move(texts)});
  Rebuild(registry);
}

bool UnregisterTranslation(std::u16string_view name) {
  Registry& registry = GetRegistry();
  std::lock_guard lock(registry.mutex);
  auto& list = registry.translations;
  auto it =
      std::find_if(list.begin(), list.end(), [&](const Translation& t) { return t.name == name; });
  if (it == list.end()) return false;
  list.erase(it);
  Rebuild(registry);
  return true;
}

}  // namespace qw
