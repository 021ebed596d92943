/*
 * Keeps one settings source for the whole process behind a mutex; a read copies the source under
 * the lock and calls it after release, so the source may itself use these functions without
 * deadlocking.
 */
#include "view/painting/spelling_underline_settings.h"

#include <mutex>

namespace qw {
namespace {

std::mutex& SourceMutex() {
  static std::mutex mutex;
  return mutex;
}

SpellingUnderlineSettingsSource& Source() {
  static SpellingUnderlineSettingsSource source;
  return source;
}

}  // namespace

void SetSpellingUnderlineSettingsSource(SpellingUnderlineSettingsSource source) {
  std::lock_guard lock(SourceMutex());
  Source() = std::move(source);
}

SpellingUnderlineSettings CurrentSpellingUnderlineSettings() {
  SpellingUnderlineSettingsSource source;
  {
    std::lock_guard lock(SourceMutex());
    source = Source();
  }
  if (source) {
    if (std::optional<SpellingUnderlineSettings> settings = source()) return *settings;
  }
  return {};
}

}  // namespace qw
