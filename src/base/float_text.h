// Locale-independent text for floating-point numbers, as written to and read from files.
//
// The decimal separator is always ".", whatever the user's culture: document formats store
// numbers this way, and a file written under one locale must read back under any other. Numbers
// shown to the user go through qw::Culture instead.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace qw {

// Shortest general form with at most 15 significant digits: 2.5 -> "2.5", 1e20 -> "1e+20",
// 0.1f widened -> "0.100000001490116". NaN and infinities give "NAN", "INF" and "-INF".
std::u16string FloatToText(double value);
std::string FloatToAscii(double value);

// Parses a whole text as a decimal or exponent number ("12", "-0.5", "+3.5e2", ".5").
// Leading or trailing blanks, a decimal comma, hexadecimal floats, "inf" and "nan" are refused,
// as are numbers outside the double range: those give nothing.
[[nodiscard]] std::optional<double> TryParseFloat(std::u16string_view text);
[[nodiscard]] std::optional<double> TryParseFloat(std::string_view text);
// The same, rounded once to single precision; values outside the float range are refused.
[[nodiscard]] std::optional<float> TryParseSingleFloat(std::u16string_view text);

}  // namespace qw
