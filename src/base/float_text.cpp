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

bool TryParseFloat(std::string_view text, double& value) {
  if (!text.empty() && text.front() == '+') {
    text.remove_prefix(1);
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) return false;
  }
  if (text.empty()) return false;
  // from_chars accepts "inf", "nan" and "infinity"; file numbers never take that form.
  for (char c : text) {
    const bool allowed =
        (c >= '0' && c <= '9') || c == '.' || c == '-' || c == '+' || c == 'e' || c == 'E';
    if (!allowed) return false;
  }
  double parsed = 0;
  auto [end, ec] =
      std::from_chars(text.data(), text.data() + text.size(), parsed, std::chars_format::general);
  if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(parsed)) return false;
  value = parsed;
  return true;
}

bool TryParseFloat(std::u16string_view text, double& value) {
  std::string ascii;
  ascii.reserve(text.size());
  for (char16_t c : text) {
    if (c > 0x7F) return false;
    ascii.push_back(static_cast<char>(c));
  }
  return TryParseFloat(std::string_view(ascii), value);
}

bool TryParseFloat(std::u16string_view text, float& value) {
  double parsed = 0;
  if (!TryParseFloat(text, parsed)) return false;
  if (std::fabs(parsed) > std::numeric_limits<float>::max()) return false;
  value = static_cast<float>(parsed);
  return true;
}

}  // namespace qw
