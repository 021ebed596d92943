/*
 * Turns bytes into padded Base64 text and back. One template decodes both 8-bit and 16-bit text,
 * using a table built at compile time from the alphabet the encoder indexes, so both directions
 * share one definition. Malformed text gives no result at all, never the bytes decoded so far.
 */
#include "base/base64.h"

#include <array>

namespace qw {

namespace {

constexpr std::string_view kAlphabet =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Both markers are negative so that they cannot be mistaken for a digit value, which runs from 0
// to 63.
constexpr int8_t kSkip = -2;
constexpr int8_t kBad = -1;

constexpr std::array<int8_t, 128> MakeTable() {
  std::array<int8_t, 128> table{};
  for (auto& v : table) v = kBad;
  for (size_t i = 0; i < kAlphabet.size(); ++i) {
    table[static_cast<size_t>(kAlphabet[i])] = static_cast<int8_t>(i);
  }
  for (char c : {' ', '\t', '\r', '\n'}) table[static_cast<size_t>(c)] = kSkip;
  return table;
}

constexpr std::array<int8_t, 128> kTable = MakeTable();

template <typename Char>
[[nodiscard]] std::optional<std::vector<uint8_t>> Decode(std::basic_string_view<Char> text) {
  std::vector<uint8_t> out;
  // The extra 3 leaves room for an unfinished last group: 7 characters reserve 6 bytes and give 5.
  out.reserve(text.size() / 4 * 3 + 3);
  uint32_t bits = 0;
  int32_t count = 0;
  int32_t padding = 0;
  for (Char ch : text) {
    // A negative char becomes a huge number here, so it fails the range test below instead of
    // indexing outside the table.
    const auto code = static_cast<uint32_t>(ch);
    if (code == '=') {
      ++padding;
      continue;
    }
    const int8_t value = code < 128 ? kTable[code] : kBad;
    if (value == kSkip) continue;
    // Data after padding, or a character outside the alphabet.
    if (value == kBad || padding > 0) return std::nullopt;
    bits = bits << 6 | static_cast<uint32_t>(value);
    if (++count == 4) {
      out.push_back(static_cast<uint8_t>(bits >> 16));
      out.push_back(static_cast<uint8_t>(bits >> 8));
      out.push_back(static_cast<uint8_t>(bits));
      bits = 0;
      count = 0;
    }
  }
  // A final group of 2 or 3 characters carries 1 or 2 bytes; 1 character carries nothing whole.
  if (count == 1 || padding > 2 || (padding > 0 && count + padding != 4)) return std::nullopt;
  // Two characters hold 12 bits, of which the low 4 are filler: "TQ" is 19 and 16, joined 1232,
  // and 1232 >> 4 is 77, the letter M.
  if (count == 2) out.push_back(static_cast<uint8_t>(bits >> 4));
  if (count == 3) {
    out.push_back(static_cast<uint8_t>(bits >> 10));
    out.push_back(static_cast<uint8_t>(bits >> 2));
  }
  return out;
}

}  // namespace

std::string EncodeBase64(std::span<const uint8_t> bytes) {
  std::string out;
  out.reserve((bytes.size() + 2) / 3 * 4);
  size_t i = 0;
  for (; i + 3 <= bytes.size(); i += 3) {
    const uint32_t v = uint32_t{bytes[i]} << 16 | uint32_t{bytes[i + 1]} << 8 | bytes[i + 2];
    for (int shift : {18, 12, 6, 0}) out += kAlphabet[v >> shift & 63];
  }
  const size_t rest = bytes.size() - i;
  if (rest > 0) {
    // The missing bytes count as zero bits: the single byte 77 gives the digits 19 and 16, so
    // "TQ==".
    uint32_t v = uint32_t{bytes[i]} << 16;
    if (rest == 2) v |= uint32_t{bytes[i + 1]} << 8;
    out += kAlphabet[v >> 18 & 63];
    out += kAlphabet[v >> 12 & 63];
    out += rest == 2 ? kAlphabet[v >> 6 & 63] : '=';
    out += '=';
  }
  return out;
}

std::optional<std::vector<uint8_t>> DecodeBase64(std::u16string_view text) { return Decode(text); }
std::optional<std::vector<uint8_t>> DecodeBase64(std::string_view text) { return Decode(text); }

}  // namespace qw
