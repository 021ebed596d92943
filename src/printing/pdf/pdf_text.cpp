/*
 * Turns numbers, colours, geometry, strings and dates into the text fragments a PDF is written
 * from. Numbers and colour parts go through one formatter with exactly four decimals, and the path
 * fragments add the operator and a trailing space so that they can be joined as they are. Text
 * goes through a code page encoder first where single-byte or multi-byte codes are wanted, and the
 * escape and hex functions then make bytes fit a literal string, a name or a hex string.
 * Delimiters such as the parentheses or the leading slash are left to the caller.
 */
#include "printing/pdf/pdf_text.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <stdexcept>

#include "base/code_page.h"
#include "base/utf.h"
#include "printing/pdf/writer.h"

namespace qw::pdf {

namespace {

constexpr char kHexDigits[] = "0123456789ABCDEF";

// The default values of the system colours (COLOR_SCROLLBAR .. COLOR_MENUBAR), so that a picture
// or brush in a system colour prints the same on every machine.
constexpr Color kSystemColors[] = {
    0xC8C8C8, 0xD1B499, 0xDBCDBF, 0xF0F0F0, 0xFFFFFF, 0x646464, 0x000000, 0x000000,
    0x000000, 0xFFFFFF, 0xB4B4B4, 0xFCF7F4, 0xABABAB, 0xD77800, 0xFFFFFF, 0xF0F0F0,
    0xA0A0A0, 0x6D6D6D, 0x000000, 0x000000, 0xFFFFFF, 0x696969, 0xE3E3E3, 0x000000,
    0xE1FFFF, 0x000000, 0xCC6600, 0xEAD1B9, 0xF2E4D7, 0xFF9933, 0xF0F0F0};

void AppendFloat(std::string& out, double x) { out += PDFFloatToStr(x); }

}  // namespace

// A top byte of 0x80 marks a system colour whose index is the low byte; an index past the table
// gives black. For example 0x8000000D takes entry 13, 0xD77800. For any other colour the top byte
// is dropped.
Color ColorToRgb(Color color) {
  if ((color & 0xFF000000u) == 0x80000000u) {
    const uint32_t index = color & 0xFFu;
    return index < std::size(kSystemColors) ? kSystemColors[index] : 0;
  }
  return color & 0xFFFFFFu;
}

// The result is plain decimal notation, since PDF numbers have no exponent form. NaN and
// infinities become 0. A tie goes to the even digit: 0.03125 is 312.5 ten-thousandths and gives
// "0.0312", while 0.09375 is 937.5 and gives "0.0938".
std::string PDFFloatToStr(double x) {
  if (!std::isfinite(x)) x = 0;
  // Four decimals of the exact binary value, rounded to nearest with ties to even as printf
  // rounds, worked out in integers: the general conversion goes through vsnprintf and costs more
  // than the rest of writing an operator. Below 2^50 the ten-thousandths fit 64 bits.
  const double magnitude = std::abs(x);
  if (magnitude < 0x1p50) {
    uint64_t units = 0;  // the magnitude in ten-thousandths, rounded
    if (magnitude == std::trunc(magnitude)) {
      // Most coordinates, sizes and colour parts are whole.
      units = static_cast<uint64_t>(magnitude) * 10000;
    } else {
      // magnitude = mantissa / 2^shift, with shift > 2 below 2^50.
      const auto bits = std::bit_cast<uint64_t>(magnitude);
      // The sign bit is clear because magnitude is not negative, so the shift leaves just the
      // exponent.
      const auto biased_exponent = static_cast<int>(bits >> 52);
      uint64_t mantissa = bits & ((uint64_t{1} << 52) - 1);
      // Subnormals have exponent field 0, no implicit leading bit and a fixed scale of 2^-1074;
      // normal values get the leading bit and their own scale below.
      int shift = 1074;
      if (biased_exponent != 0) {
        mantissa |= uint64_t{1} << 52;
        shift = 1075 - biased_exponent;
      }
      // The scaled mantissa is below 2^67, so from a shift of 127 the value is far under half a
      // unit and units stays 0. The limit also keeps the 128-bit shifts in range.
      if (shift < 127) {
        const unsigned __int128 one = 1;
        const unsigned __int128 scaled = static_cast<unsigned __int128>(mantissa) * 10000;
        units = static_cast<uint64_t>(scaled >> shift);
        const unsigned __int128 rest = scaled & ((one << shift) - 1);
        const unsigned __int128 half = one << (shift - 1);
        if (rest > half || (rest == half && (units & 1) != 0)) ++units;
      }
    }
    char buf[40];
    char* at = buf;
    // A value that rounds to zero carries no sign.
    if (x < 0 && units != 0) *at++ = '-';
    at = std::to_chars(at, buf + sizeof(buf), units / 10000).ptr;
    *at++ = '.';
    uint64_t decimals = units % 10000;
    // Filled from the last digit back, so leading zeros are kept: 5 units become "0005" after the
    // point.
    for (int i = 3; i >= 0; --i, decimals /= 10) at[i] = static_cast<char>('0' + decimals % 10);
    return std::string(buf, at + 4);
  }
  // Reached from 2^50 upwards. A number too long for the buffer, at about 59 integer digits, is
  // written as zero.
  char buf[64];
  auto [end, ec] = std::to_chars(buf, buf + sizeof(buf), x, std::chars_format::fixed, 4);
  if (ec != std::errc()) return "0.0000";
  return std::string(buf, end);
}

// Red is the low byte and blue the third, so 0x0000FF gives "1.0000 0.0000 0.0000". No operator
// and no trailing space are added.
std::string PDFColorToStr(Color color) {
  const Color rgb = ColorToRgb(color);
  std::string s;
  AppendFloat(s, (rgb & 0xFF) / 255.0);
  s += ' ';
  AppendFloat(s, ((rgb >> 8) & 0xFF) / 255.0);
  s += ' ';
  AppendFloat(s, ((rgb >> 16) & 0xFF) / 255.0);
  return s;
}

// The rectangle has its origin at the top, PDF at the bottom, so the lower edge becomes y. On a
// page 842 high, left 10, top 20, right 110, bottom 70 gives "10.0000 772.0000 100.0000 50.0000 re
// ".
std::string PDFRectToStr(const RectF& r, double page_height) {
  std::string s;
  for (double v : {r.left, page_height - r.bottom, r.right - r.left, r.bottom - r.top}) {
    AppendFloat(s, v);
    s += ' ';
  }
  s += "re ";
  return s;
}

// Unlike the rectangle, the point is not flipped: y must already count from the bottom of the
// page.
std::string PDFLineToStr(double x, double y) {
  return PDFFloatToStr(x) + ' ' + PDFFloatToStr(y) + " l ";
}

std::string PDFMoveToStr(double x, double y) {
  return PDFFloatToStr(x) + ' ' + PDFFloatToStr(y) + " m ";
}

std::string PDFEscapeText(std::string_view bytes) {
  std::string s;
  s.reserve(bytes.size() + 8);
  for (char c : bytes) {
    switch (c) {
      case '\\':
        s += "\\\\";
        break;
      case '(':
        s += "\\(";
        break;
      case ')':
        s += "\\)";
        break;
      // A raw carriage return inside a literal string is read back as a line feed, so line ends
      // must be escaped to survive, above all in binary data.
      case '\r':
        s += "\\r";
        break;
      case '\n':
        s += "\\n";
        break;
      default:
        s += c;
    }
  }
  return s;
}

std::string PDFBytesToHex(std::span<const uint8_t> bytes) {
  std::string s;
  s.reserve(bytes.size() * 2);
  for (uint8_t b : bytes) {
    s += kHexDigits[b >> 4];
    s += kHexDigits[b & 15];
  }
  return s;
}

std::string PDFBytesToHex(std::string_view bytes) {
  return PDFBytesToHex(std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
}

// Each UTF-16 unit becomes four digits, high byte first, with no byte order mark; a surrogate pair
// gives eight digits.
std::string PDFTextToHex(std::u16string_view text) {
  std::string s;
  s.reserve(text.size() * 4);
  for (char16_t c : text) {
    for (int shift = 12; shift >= 0; shift -= 4) s += kHexDigits[(c >> shift) & 15];
  }
  return s;
}

std::string PDFEscapeName(std::string_view bytes) {
  static constexpr std::string_view kDelimiters = "()<>[]{}/%#";
  std::string s;
  s.reserve(bytes.size());
  for (char ch : bytes) {
    // Unsigned, so that bytes from 0x80 up compare and index kHexDigits correctly. "A B" becomes
    // "A#20B", and "#" is escaped because it starts an escape.
    const auto b = static_cast<uint8_t>(ch);
    if (b < 0x21 || b > 0x7E || kDelimiters.find(ch) != std::string_view::npos) {
      s += '#';
      s += kHexDigits[b >> 4];
      s += kHexDigits[b & 15];
    } else {
      s += ch;
    }
  }
  return s;
}

std::string PDFEscapeName(std::u16string_view text) { return PDFEscapeName(Utf16ToUtf8(text)); }

namespace {

DateTime FromTm(const std::tm& tm) {
  return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

std::tm ToTm(const DateTime& dt) {
  std::tm tm{};
  tm.tm_year = dt.year - 1900;
  tm.tm_mon = dt.month - 1;
  tm.tm_mday = dt.day;
  tm.tm_hour = dt.hour;
  tm.tm_min = dt.minute;
  tm.tm_sec = dt.second;
  // Lets mktime decide whether daylight saving time applies on that date.
  tm.tm_isdst = -1;
  return tm;
}

// Pads with zeros but never cuts a longer number; the sign is dropped.
void AppendDigits(std::string& s, int64_t value, int width) {
  std::string digits = std::to_string(value < 0 ? -value : value);
  if (static_cast<int>(digits.size()) < width) s.append(width - digits.size(), '0');
  s += digits;
}

}  // namespace

DateTime DateTime::NowUtc() {
  const std::time_t t = std::time(nullptr);
  std::tm tm{};
  gmtime_r(&t, &tm);
  return FromTm(tm);
}

// The same clock fields are read once as local time and once as UTC, and the difference is UTC
// minus local in minutes: two hours ahead of UTC gives -120.
int32_t LocalTimeZoneBias(const DateTime& local) {
  std::tm as_local = ToTm(local);
  std::tm as_utc = ToTm(local);
  as_utc.tm_isdst = 0;
  const std::time_t local_epoch = std::mktime(&as_local);
  const std::time_t utc_epoch = timegm(&as_utc);
  if (local_epoch == -1 || utc_epoch == -1) return 0;
  return static_cast<int32_t>((local_epoch - utc_epoch) / 60);
}

std::string PDFDateTimeToStr(const DateTime& dt, bool is_utc) {
  return PDFDateTimeToStr(dt, is_utc, is_utc ? 0 : LocalTimeZoneBias(dt));
}

std::string PDFDateTimeToStr(const DateTime& dt, bool is_utc, int32_t bias_minutes) {
  std::string s = "D:";
  AppendDigits(s, dt.year, 4);
  AppendDigits(s, dt.month, 2);
  AppendDigits(s, dt.day, 2);
  AppendDigits(s, dt.hour, 2);
  AppendDigits(s, dt.minute, 2);
  AppendDigits(s, dt.second, 2);
  if (is_utc || bias_minutes == 0) {
    s += 'Z';
    return s;
  }
  // The bias is what must be added to local time to reach UTC, so its sign is the reverse of the
  // one written: -330 gives "+05'30'".
  s += bias_minutes > 0 ? '-' : '+';
  const int32_t magnitude = std::abs(bias_minutes);
  AppendDigits(s, magnitude / 60, 2);
  s += '\'';
  AppendDigits(s, magnitude % 60, 2);
  s += '\'';
  return s;
}

namespace {

bool IsAscii(std::u16string_view text) {
  return std::all_of(text.begin(), text.end(), [](char16_t c) { return c < 0x80; });
}

std::string AsString(const std::vector<uint8_t>& bytes) { return {bytes.begin(), bytes.end()}; }

}  // namespace

CodePageEncoder::CodePageEncoder(int32_t code_page) : code_page_(code_page) {
  if (!IsCodePageSupported(code_page)) {
    throw Exception("The code page " + std::to_string(code_page) + " is not supported");
  }
}

std::string CodePageEncoder::Encode(std::u16string_view text) const {
  // Operators, names and most strings are ASCII, which every code page writes as it is.
  if (IsAscii(text)) return std::string(text.begin(), text.end());
  const EncodedBytes whole = EncodeCodePage(code_page_, text, CodePageMapping::BestFit);
  if (whole.complete) return AsString(whole.bytes);
  // The code page's own substitute byte is often a control character; a reader shows "?" as what
  // it is, so each character without bytes becomes one "?".
  std::string out;
  // Runs only when some character has no bytes. A surrogate pair is taken as one character and so
  // yields one "?", not two; an unpaired surrogate is tried alone.
  for (size_t i = 0; i < text.size();) {
    if (text[i] < 0x80) {
      out += static_cast<char>(text[i++]);
      continue;
    }
    const size_t n =
        IsHighSurrogate(text[i]) && i + 1 < text.size() && IsLowSurrogate(text[i + 1]) ? 2 : 1;
    const EncodedBytes one =
        EncodeCodePage(code_page_, text.substr(i, n), CodePageMapping::BestFit);
    out += one.complete ? AsString(one.bytes) : std::string("?");
    i += n;
  }
  return out;
}

// Nothing is substituted here: one character without bytes makes the whole result nullopt.
std::optional<std::string> CodePageEncoder::EncodeExact(std::u16string_view text) const {
  if (IsAscii(text)) return std::string(text.begin(), text.end());
  const EncodedBytes encoded = EncodeCodePage(code_page_, text);
  if (!encoded.complete) return std::nullopt;
  return AsString(encoded.bytes);
}

bool CodePageEncoder::CanEncode(char16_t c) const {
  return c < 0x80 || CanEncodeInCodePage(code_page_, std::u16string_view(&c, 1));
}

}  // namespace qw::pdf
