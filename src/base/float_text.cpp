#include "base/float_text.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "base/utf.h"

namespace qw {

std::string FloatToAscii(double value) {
  if (std::isnan(value)) return "NAN";
  if (std::isinf(value)) return value < 0 ? "-INF" : "INF";
  char buf[64];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, 15);
  return std::string(buf, end);
}

std::u16string FloatToText(double value) { return AsciiToUtf16(FloatToAscii(value)); }

std::optional<double> TryParseFloat(std::string_view text) {
  if (!text.empty() && text.front() == '+') {
    text.remove_prefix(1);
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) return std::nullopt;
  }
  if (text.empty()) return std::nullopt;
  // from_chars accepts "inf", "nan" and "infinity"; file numbers never take that form.
  for (char c : text) {
    const bool allowed =
        (c >= '0' && c <= '9') || c == '.' || c == '-' || c == '+' || c == 'e' || c == 'E';
    if (!allowed) return std::nullopt;
  }
  double parsed = 0;
  auto [end, ec] =
      std::from_chars(text.data(), text.data() + text.size(), parsed, std::chars_format::general);
  if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(parsed))
    return std::nullopt;
  return parsed;
}

std::optional<double> TryParseFloat(std::u16string_view text) {
  std::string ascii;
  ascii.reserve(text.size());
  for (char16_t c : text) {
    if (c > 0x7F) return std::nullopt;
    ascii.push_back(static_cast<char>(c));
  }
  return TryParseFloat(std::string_view(ascii));
}

std::optional<float> TryParseSingleFloat(std::u16string_view text) {
  const std::optional<double> parsed = TryParseFloat(text);
  if (!parsed || std::fabs(*parsed) > std::numeric_limits<float>::max()) return std::nullopt;
  return static_cast<float>(*parsed);
}

}  // namespace qw
