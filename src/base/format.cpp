#include "base/format.h"

#include <charconv>
#include <vector>

#include "base/utf.h"

namespace qw {
namespace {

std::u16string IntegerText(int64_t v, int base) {
  char buf[32];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v, base);
  std::u16string out;
  for (char* p = buf; p != end; ++p) {
    char c = *p;
    if (c >= 'a' && c <= 'f') c = static_cast<char>(c - 'a' + 'A');
    out.push_back(static_cast<unsigned char>(c));
  }
  return out;
}

std::u16string GeneralFloatText(double v) {
  char buf[64];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 15);
  return AsciiToUtf16(std::string_view(buf, end - buf));
}

[[noreturn]] void Fail(std::u16string_view pattern) {
  throw FormatError("Format '" + Utf16ToUtf8(pattern) + "' invalid or incompatible with argument");
}

}  // namespace

std::u16string FormatList(std::u16string_view pattern, std::initializer_list<FormatArg> list) {
  const std::vector<FormatArg> args(list);
  std::u16string out;
  out.reserve(pattern.size() + 16 * args.size());
  size_t next = 0;
  for (size_t i = 0; i < pattern.size(); ++i) {
    char16_t c = pattern[i];
    if (c != u'%') {
      out.push_back(c);
      continue;
    }
    if (++i >= pattern.size()) Fail(pattern);
    if (pattern[i] == u'%') {
      out.push_back(u'%');
      continue;
    }
    // Optional index: digits followed by ':'.
    size_t j = i;
    size_t index = 0;
    while (j < pattern.size() && pattern[j] >= u'0' && pattern[j] <= u'9' && j - i < 6)
      index = index * 10 + (pattern[j++] - u'0');
    if (j > i && j < pattern.size() && pattern[j] == u':') {
      next = index;
      i = j + 1;
    }
    if (i >= pattern.size() || next >= args.size()) Fail(pattern);
    const auto& value = args[next++].Value();
    switch (pattern[i]) {
      case u's':
      case u'S':
        if (!std::holds_alternative<std::u16string_view>(value)) Fail(pattern);
        out += std::get<std::u16string_view>(value);
        break;
      case u'd':
      case u'D':
        if (!std::holds_alternative<int64_t>(value)) Fail(pattern);
        out += IntegerText(std::get<int64_t>(value), 10);
        break;
      case u'x':
      case u'X':
        if (!std::holds_alternative<int64_t>(value)) Fail(pattern);
        out += IntegerText(std::get<int64_t>(value), 16);
        break;
      case u'g':
      case u'G':
        if (std::holds_alternative<double>(value)) {
          out += GeneralFloatText(std::get<double>(value));
        } else if (std::holds_alternative<int64_t>(value)) {
          out += GeneralFloatText(static_cast<double>(std::get<int64_t>(value)));
        } else {
          Fail(pattern);
        }
        break;
      default:
        Fail(pattern);
    }
  }
  return out;
}

}  // namespace qw
