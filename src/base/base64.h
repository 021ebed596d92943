// Standard Base64 (RFC 4648 alphabet, with padding) for data addresses and embedded pictures.
#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace qw {

// With padding, without line breaks.
std::string EncodeBase64(std::span<const uint8_t> bytes);
// Blanks, tabs, carriage returns and line feeds anywhere are skipped; padding is optional at the
// end. Anything else outside the alphabet, or a length that cannot be Base64, gives nothing.
[[nodiscard]] std::optional<std::vector<uint8_t>> DecodeBase64(std::u16string_view text);
[[nodiscard]] std::optional<std::vector<uint8_t>> DecodeBase64(std::string_view text);

}  // namespace qw
