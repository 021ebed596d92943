#include "base/messages.h"

#include <algorithm>
#include <array>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

namespace qw {
namespace {

struct StringEntry {
  std::u16string_view name;
  std::u16string_view text;
};

constexpr std::array<StringEntry, kStringIdCount> kStrings = {{
#define QW_STRING_ENTRY(name, text) {u"sqw" #name, text},
    QW_ENGINE_STRINGS(QW_STRING_ENTRY)
#undef QW_STRING_ENTRY
}};

// A translation resolved to ids once, at registration, so that Str() is an index.
struct Translation {
  std::u16string name;
  std::vector<std::optional<std::u16string>> texts;  // indexed by StringId
};

// Registered translations, oldest first, and for every id the text of the newest one that has it
// (empty when none is registered). Both change only together, under the mutex.
struct Registry {
  std::mutex mutex;
  std::vector<Translation> translations;
  std::vector<const std::u16string*> current;
};

Registry& GetRegistry() {
  static Registry registry;
  return registry;
}

[[nodiscard]] std::optional<size_t> IndexOfName(std::u16string_view name) {
  // Registration is rare, so a linear search keeps the table free of a second, sorted copy.
  for (size_t i = 0; i < kStrings.size(); ++i)
    if (kStrings[i].name == name) return i;
  return std::nullopt;
}

// Caller holds the registry's mutex.
void Rebuild(Registry& registry) {
  registry.current.clear();
  if (registry.translations.empty()) return;
  registry.current.assign(kStringIdCount, nullptr);
  for (const Translation& t : registry.translations)
    for (size_t i = 0; i < kStringIdCount; ++i)
      if (t.texts[i]) registry.current[i] = &*t.texts[i];
}

}  // namespace

std::u16string Str(StringId id) {
  auto index = static_cast<size_t>(id);
  Registry& registry = GetRegistry();
  std::lock_guard lock(registry.mutex);
  // The text is copied under the lock: a translation may be unregistered right after.
  if (!registry.current.empty() && registry.current[index]) return *registry.current[index];
  return std::u16string(kStrings[index].text);
}

std::u16string_view StrDefault(StringId id) { return kStrings[static_cast<size_t>(id)].text; }

std::u16string_view StrName(StringId id) { return kStrings[static_cast<size_t>(id)].name; }

void RegisterTranslation(std::u16string_view name, StringTranslation texts) {
  Translation translation{std::u16string(name),
                          std::vector<std::optional<std::u16string>>(kStringIdCount)};
  for (auto& [key, text] : texts)
    if (auto index = IndexOfName(key)) translation.texts[*index] = std::move(text);

  Registry& registry = GetRegistry();
  std::lock_guard lock(registry.mutex);
  auto& list = registry.translations;
  list.erase(std::remove_if(list.begin(), list.end(),
                            [&](const Translation& t) { return t.name == name; }),
             list.end());
  list.push_back(std::move(translation));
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
