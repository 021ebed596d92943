// How misspelt words are underlined on screen: the spell checker's underline colour and whether
// its style asks for a straight line instead of a wave. The layer that owns the spell checker
// sets the source; without one (or while it answers none) the underline is a red wave.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>

namespace qw {

struct SpellingUnderlineSettings {
  uint32_t color = 0xFFFF0000;  // 0xAARRGGBB, opaque
  bool straight = false;
};

using SpellingUnderlineSettingsSource = std::function<std::optional<SpellingUnderlineSettings>()>;

// Meant for start-up and tests; a null source restores the red wave.
void SetSpellingUnderlineSettingsSource(SpellingUnderlineSettingsSource source);
SpellingUnderlineSettings CurrentSpellingUnderlineSettings();

}  // namespace qw
