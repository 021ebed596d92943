// Text helpers of the PDF writer: numbers, colours, rectangles, strings, names and dates as the
// operators and dictionaries write them, and the conversion of text to single-byte code pages.
//
// Every operator and dictionary entry is ASCII; only text strings and the bytes of simple fonts
// depend on a code page, and those go through CodePageEncoder.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace qw::pdf {

// Platform colour values: 0x00BBGGRR, or a system colour (0x80000000 | index).
using Color = uint32_t;
inline constexpr Color kClNone = 0x1FFFFFFF;     // paint nothing
inline constexpr Color kClDefault = 0x20000000;  // the current text (or fill) colour
inline constexpr Color kClBlack = 0x000000;
inline constexpr Color kClWhite = 0xFFFFFF;

// Resolves system colours to their RGB value; other values keep their low 24 bits.
Color ColorToRgb(Color color);

struct PointF {
  float x = 0;
  float y = 0;
};

struct RectF {
  double left = 0;
  double top = 0;
  double right = 0;
  double bottom = 0;
  double Width() const { return right - left; }
  double Height() const { return bottom - top; }
  bool IsEmpty() const { return right <= left || bottom <= top; }
};

// "0.0000" with a point under every locale.
std::string PDFFloatToStr(double x);
// "r g b" with each component / 255.
std::string PDFColorToStr(Color color);
// "left pageHeight-bottom width height re " (trailing space kept).
std::string PDFRectToStr(const RectF& r, double page_height);
std::string PDFLineToStr(double x, double y);
std::string PDFMoveToStr(double x, double y);
// Escapes "\", "(", ")", CR and LF for a literal string; other bytes stay as they are.
std::string PDFEscapeText(std::string_view bytes);
std::string PDFBytesToHex(std::span<const uint8_t> bytes);
std::string PDFBytesToHex(std::string_view bytes);
// Four upper-case hex digits per UTF-16 code unit.
std::string PDFTextToHex(std::u16string_view text);

// The bytes of a PDF name after its "/": every byte outside "!".."~", every delimiter and "#" is
// written as "#" and two hex digits, so any text yields a valid name.
std::string PDFEscapeName(std::string_view bytes);
// A name from text: its UTF-8 bytes, escaped.
std::string PDFEscapeName(std::u16string_view text);

// A calendar date and time as the document information and the signature carry it.
struct DateTime {
  int32_t year = 0;  // 0 = no date
  int32_t month = 1;
  int32_t day = 1;
  int32_t hour = 0;
  int32_t minute = 0;
  int32_t second = 0;

  bool IsSet() const { return year > 0; }
  static DateTime NowUtc();
};

// UTC minus local time in minutes at that local date (daylight saving included), from the process
// time zone.
int32_t LocalTimeZoneBias(const DateTime& local);

// "D:YYYYMMDDHHmmSS" followed by "Z" when is_utc, else by the zone of the local time zone's bias.
std::string PDFDateTimeToStr(const DateTime& dt, bool is_utc);
// The same with an explicit bias (UTC minus local, minutes).
std::string PDFDateTimeToStr(const DateTime& dt, bool is_utc, int32_t bias_minutes);

// The PDF writer's rules for text in a Windows code page (1250, 1252, 932, ...), over the base
// conversion: shown text may take a look-alike or "?", a password must fit exactly.
class CodePageEncoder {
 public:
  // Throws Exception when the code page is not supported.
  explicit CodePageEncoder(int32_t code_page);

  int32_t CodePage() const { return code_page_; }
  // Characters the code page lacks take its best-fit replacement, else "?".
  std::string Encode(std::u16string_view text) const;
  // Empty when some character has no exact mapping in the code page.
  [[nodiscard]] std::optional<std::string> EncodeExact(std::u16string_view text) const;
  bool CanEncode(char16_t c) const;

 private:
  int32_t code_page_;
};

}  // namespace qw::pdf
