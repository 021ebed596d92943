/*
 * Splits address text into percent-encoded components, resolves one address against another, and
 * converts to and from plain text and local paths. Parse cuts the scheme and authority off the
 * front and the fragment and query off the back; what is left is the path. User info, host, path,
 * query and fragment pass through Encode, so spellings such as "%7e" and "~" end up equal and the
 * stored components are pure ASCII, which the decoding for LocalPath relies on. RemoveDotSegments
 * serves both Parse and Resolve.
 */
#include "base/uri.h"

#include <filesystem>

#include "base/utf.h"

namespace qw {

namespace {

constexpr bool IsAlpha(char16_t c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }
constexpr bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }
constexpr bool IsUnreserved(char16_t c) {
  return IsAlpha(c) || IsDigit(c) || c == u'-' || c == u'.' || c == u'_' || c == u'~';
}
constexpr bool IsSubDelimiter(char16_t c) {
  return c == u'!' || c == u'$' || c == u'&' || c == u'\'' || c == u'(' || c == u')' || c == u'*' ||
         c == u'+' || c == u',' || c == u';' || c == u'=';
}
// A character a path segment may hold as it is.
constexpr bool IsPathCharacter(char16_t c) {
  return IsUnreserved(c) || IsSubDelimiter(c) || c == u':' || c == u'@';
}

enum class Component { UserInfo, Host, Path, Query, Fragment };

// "%" is in none of these sets, so callers deal with it themselves: Encode looks for escapes
// first, while FromLocalPath takes each "%" as a literal one and writes "%25".
bool Allowed(char16_t c, Component component) {
  switch (component) {
    case Component::UserInfo:
      return IsUnreserved(c) || IsSubDelimiter(c) || c == u':';
    case Component::Host:
      // The colon and brackets stay for an IP literal such as "[::1]"; Parse has checked the
      // position of the brackets before it encodes the host.
      return IsUnreserved(c) || IsSubDelimiter(c) || c == u':' || c == u'[' || c == u']';
    case Component::Path:
      return IsPathCharacter(c) || c == u'/';
    case Component::Query:
    case Component::Fragment:
      return IsPathCharacter(c) || c == u'/' || c == u'?';
  }
  return false;
}

void AppendEscaped(std::u16string& out, uint8_t byte) {
  static constexpr char16_t kHex[] = u"0123456789ABCDEF";
  out += u'%';
  // The high four bits come first: 0x2F gives 2 and 15, hence "%2F".
  out += kHex[byte >> 4];
  out += kHex[byte & 15];
}

// The byte that an escape "%XX" at `i` stands for; -1 where none starts there.
int EscapedByteAt(std::u16string_view text, size_t i) {
  // Both digits must lie inside the text: for a "%4" at the very end, i + 2 equals the size and no
  // escape is seen.
  if (text[i] != u'%' || i + 2 >= text.size()) return -1;
  const int high = HexDigit(text[i + 1]);
  const int low = HexDigit(text[i + 2]);
  return high >= 0 && low >= 0 ? high * 16 + low : -1;
}

// The component in its normal encoded form; nothing when it holds a control character or an
// unpaired surrogate.
std::optional<std::u16string> Encode(std::u16string_view text, Component component) {
  std::u16string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    // Only raw control characters end the encoding. An escaped one such as "%00" is printable text
    // here and stays escaped.
    if (c < 0x20 || c == 0x7F) return std::nullopt;
    if (c == u'%') {
      const int escaped = EscapedByteAt(text, i);
      if (escaped < 0) {
        // Only the "%" itself is used up, so "%zz" becomes "%25zz" with the two letters read as
        // ordinary characters.
        AppendEscaped(out, '%');
        continue;
      }
      const auto byte = static_cast<char16_t>(escaped);
      // Only unreserved characters may be decoded without changing the meaning. "%2f" must not
      // turn into a separator, so it is written again, with upper-case digits, as "%2F".
      if (IsUnreserved(byte))
        out += byte;
      else
        AppendEscaped(out, static_cast<uint8_t>(byte));
      // Skips the two digits; the loop's own step passes the "%".
      i += 2;
      continue;
    }
    if (c < 0x80) {
      if (Allowed(c, component))
        out += c;
      else
        AppendEscaped(out, static_cast<uint8_t>(c));
      continue;
    }
    size_t length = 1;
    if (IsHighSurrogate(c)) {
      if (i + 1 >= text.size() || !IsLowSurrogate(text[i + 1])) return std::nullopt;
      length = 2;
    } else if (IsLowSurrogate(c)) {
      return std::nullopt;
    }
    // Both halves of a surrogate pair are converted in one call, since a half on its own would
    // come out as U+FFFD. U+00E9 gives the bytes C3 A9 and so "%C3%A9".
    for (const char byte : Utf16ToUtf8(text.substr(i, length)))
      AppendEscaped(out, static_cast<uint8_t>(byte));
    i += length - 1;
  }
  return out;
}

// RFC 3986, 5.2.4, in one pass: the output only ever loses its last segment.
std::u16string RemoveDotSegments(std::u16string_view input) {
  std::u16string out;
  out.reserve(input.size());
  // Removes the last segment with the slash before it: "/a/b" becomes "/a". With no slash left the
  // output becomes empty, so surplus ".." segments stop at the root.
  const auto drop_last_segment = [&out] {
    const size_t slash = out.rfind(u'/');
    out.resize(slash == std::u16string::npos ? 0 : slash);
  };
  // Each round shortens the input or leaves the loop. "/a/b/../c" moves "/a" and "/b" to the
  // output, drops "/b" at "/../", then moves "/c", which gives "/a/c".
  while (!input.empty()) {
    if (input.starts_with(u"../")) {
      input.remove_prefix(3);
    } else if (input.starts_with(u"./")) {
      input.remove_prefix(2);
    } else if (input.starts_with(u"/./")) {
      // Two of the three characters go; the second slash stays as the start of the next segment.
      input.remove_prefix(2);
    } else if (input == u"/.") {
      // A dot segment at the end still names a directory, so its slash is kept: "/a/." becomes
      // "/a/".
      out += u'/';
      break;
    } else if (input.starts_with(u"/../")) {
      input.remove_prefix(3);
      drop_last_segment();
    } else if (input == u"/..") {
      drop_last_segment();
      out += u'/';
      break;
    } else if (input == u"." || input == u"..") {
      break;
    } else {
      // A leading slash belongs to the segment being moved, so the search starts behind it.
      // Starting at 0 would find that same slash, move nothing and never end.
      const size_t end = input.find(u'/', input.front() == u'/' ? 1 : 0);
      const size_t length = end == std::u16string_view::npos ? input.size() : end;
      out += input.substr(0, length);
      input.remove_prefix(length);
    }
  }
  return out;
}

std::u16string AsciiLowered(std::u16string_view text) {
  std::u16string out(text);
  for (char16_t& c : out) c = AsciiLower(c);
  return out;
}

// Cuts what follows the first `separator` off `rest` into `out`, encoded as `component`; false
// when it does not encode. Without a separator both stay as they are.
bool TakeEncodedTail(std::u16string_view& rest, char16_t separator, Component component,
                     std::optional<std::u16string>& out) {
  const size_t at = rest.find(separator);
  if (at == std::u16string_view::npos) return true;
  // Encoded before anything is assigned, so a failure leaves `rest` and `out` untouched. A
  // separator with nothing behind it gives an empty text, which differs from no value at all.
  std::optional<std::u16string> tail = Encode(rest.substr(at + 1), component);
  if (!tail) return false;
  out = std::move(tail);
  rest = rest.substr(0, at);
  return true;
}

// Walks the text, handing each escaped byte to `on_byte` and each other unit, as a text of one
// unit, to `on_unit`.
template <typename OnByte, typename OnUnit>
void ForEachUnescaped(std::u16string_view text, OnByte on_byte, OnUnit on_unit) {
  for (size_t i = 0; i < text.size(); ++i) {
    if (const int escaped = EscapedByteAt(text, i); escaped >= 0) {
      on_byte(static_cast<char>(escaped));
      i += 2;
    } else {
      on_unit(text.substr(i, 1));
    }
  }
}

// The bytes of a decoded component; nothing when it decodes to a NUL.
std::optional<std::string> DecodeToBytes(std::u16string_view text) {
  std::string bytes;
  bytes.reserve(text.size());
  // Converting unit by unit would split a surrogate pair, but the path handed in by LocalPath is
  // ASCII, with other characters present only as escapes.
  ForEachUnescaped(
      text, [&bytes](char byte) { bytes += byte; },
      [&bytes](std::u16string_view unit) { bytes += Utf16ToUtf8(unit); });
  if (bytes.find('\0') != std::string::npos) return std::nullopt;
  return bytes;
}

}  // namespace

std::optional<Uri> Uri::Parse(std::u16string_view text) {
  const auto is_space = [](char16_t c) {
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f';
  };
  while (!text.empty() && is_space(text.front())) text.remove_prefix(1);
  while (!text.empty() && is_space(text.back())) text.remove_suffix(1);
  // Line breaks and tabs go before any splitting, so one inside a scheme or host cannot change
  // where a component ends. An inner space stays and is escaped later.
  std::u16string joined;
  joined.reserve(text.size());
  for (const char16_t c : text)
    if (c != u'\t' && c != u'\n' && c != u'\r') joined += c;
  std::u16string_view rest = joined;

  Uri uri;
  // A scheme: a letter, then letters, digits, "+", "-" or ".", up to a ":" before any "/", "?"
  // or "#".
  if (!rest.empty() && IsAlpha(rest.front())) {
    size_t i = 1;
    while (i < rest.size() && (IsAlpha(rest[i]) || IsDigit(rest[i]) || rest[i] == u'+' ||
                               rest[i] == u'-' || rest[i] == u'.'))
      ++i;
    // Without the colon nothing is consumed and the text stays a relative reference: in "a/b:c"
    // the scan stops at the slash.
    if (i < rest.size() && rest[i] == u':') {
      uri.scheme_ = AsciiLowered(rest.substr(0, i));
      rest.remove_prefix(i + 1);
    }
  }
  if (rest.starts_with(u"//")) {
    rest.remove_prefix(2);
    const size_t end = rest.find_first_of(u"/?#");
    std::u16string_view authority = rest.substr(0, end);
    rest.remove_prefix(authority.size());
    uri.has_authority_ = true;
    // The last "@" separates user from host; earlier ones belong to the user info and are escaped,
    // so "a@b@h" gives the user "a%40b" and the host "h".
    if (const size_t at = authority.rfind(u'@'); at != std::u16string_view::npos) {
      std::optional<std::u16string> user = Encode(authority.substr(0, at), Component::UserInfo);
      if (!user) return std::nullopt;
      uri.user_info_ = std::move(*user);
      authority.remove_prefix(at + 1);
    }
    // The port follows the last ":" outside an IP literal's brackets.
    const size_t bracket = authority.rfind(u']');
    // In "[::1]:80" the last colon lies behind the bracket and starts the port; in "[::1]" it lies
    // before the bracket and belongs to the host. A colon with no digits behind it leaves the port
    // empty.
    const size_t colon = authority.rfind(u':');
    if (colon != std::u16string_view::npos &&
        (bracket == std::u16string_view::npos || colon > bracket)) {
      const std::u16string_view port = authority.substr(colon + 1);
      for (const char16_t c : port)
        if (!IsDigit(c)) return std::nullopt;
      uri.port_ = std::u16string(port);
      authority = authority.substr(0, colon);
    }
    const size_t open = authority.find(u'[');
    const size_t close = authority.find(u']');
    if (open != std::u16string_view::npos || close != std::u16string_view::npos) {
      // Brackets only around the whole host, once.
      if (open != 0 || close != authority.size() - 1 ||
          authority.find(u'[', 1) != std::u16string_view::npos)
        return std::nullopt;
    }
    std::optional<std::u16string> host = Encode(authority, Component::Host);
    if (!host) return std::nullopt;
    // Lowered after encoding, so a letter that came out of an escape is covered too: "%41" becomes
    // "A" and then "a".
    uri.host_ = AsciiLowered(*host);
  }
  // The fragment must go first, because it may contain a "?": "a#b?c" has the fragment "b?c" and
  // no query.
  if (!TakeEncodedTail(rest, u'#', Component::Fragment, uri.fragment_) ||
      !TakeEncodedTail(rest, u'?', Component::Query, uri.query_))
    return std::nullopt;
  std::optional<std::u16string> path = Encode(rest, Component::Path);
  if (!path) return std::nullopt;
  uri.path_ = std::move(*path);
  // With an authority the path is empty or begins with "/"; RFC 3986 allows nothing else.
  if (uri.has_authority_ && !uri.path_.empty() && uri.path_.front() != u'/') return std::nullopt;
  // Relative references keep their ".." segments, which Resolve needs to climb the base path.
  // Paths without a leading slash or authority, as in "mailto:", are left alone.
  if (uri.IsAbsolute() && (uri.has_authority_ || uri.path_.starts_with(u'/')))
    uri.path_ = RemoveDotSegments(uri.path_);
  return uri;
}

std::optional<Uri> Uri::TryCreateAbsoluteUri(std::u16string_view text) {
  std::optional<Uri> uri = Parse(text);
  if (!uri || !uri->IsAbsolute()) return std::nullopt;
  return uri;
}

std::u16string Uri::UnescapeDataString(std::u16string_view text) {
  std::string bytes;
  std::u16string result;
  result.reserve(text.size());
  // A run of escaped bytes is one UTF-8 text.
  ForEachUnescaped(
      text, [&bytes](char byte) { bytes += byte; },
      [&](std::u16string_view unit) {
        // The bytes of one character may be spread over several escapes ("%C3%A9"), so they are
        // collected and converted only when an unescaped unit or the end of the text closes the
        // run.
        if (!bytes.empty()) {
          result += Utf8ToUtf16(bytes);
          bytes.clear();
        }
        result += unit;
      });
  if (!bytes.empty()) result += Utf8ToUtf16(bytes);
  return result;
}

std::optional<Uri> Uri::FromLocalPath(std::string_view path) {
  if (path.empty() || path.front() != '/' || path.find('\0') != std::string_view::npos)
    return std::nullopt;
  const std::string normal = std::filesystem::path(path).lexically_normal().string();
  Uri uri;
  uri.scheme_ = u"file";
  uri.has_authority_ = true;
  // Goes byte by byte instead of through Encode, because a file name holds no escapes: "/a%20b"
  // becomes "/a%2520b", which LocalPath turns back into the same name.
  for (const char byte : normal) {
    const auto c = static_cast<unsigned char>(byte);
    if (c < 0x80 && Allowed(static_cast<char16_t>(c), Component::Path))
      uri.path_ += static_cast<char16_t>(c);
    else
      AppendEscaped(uri.path_, c);
  }
  return uri;
}

std::optional<std::string> Uri::LocalPath() const {
  // These parts have no counterpart in a path, so the address is refused rather than cut down. A
  // fragment is ignored.
  if (!IsFile() || !user_info_.empty() || !port_.empty() || query_) return std::nullopt;
  if (!host_.empty() && host_ != u"localhost") return std::nullopt;
  if (!path_.starts_with(u'/')) return std::nullopt;
  std::optional<std::string> bytes = DecodeToBytes(path_);
  if (!bytes) return std::nullopt;
  // Normalised after decoding, so separators that were escaped count as well: "/a%2F..%2Fb" gives
  // "/b".
  return std::filesystem::path(*bytes).lexically_normal().string();
}

Uri Uri::Resolve(const Uri& reference) const {
  Uri target;
  if (reference.IsAbsolute()) {
    target = reference;
    target.path_ = RemoveDotSegments(reference.path_);
    return target;
  }
  target.scheme_ = scheme_;
  // The base's fragment is never inherited, even when the reference has none.
  target.fragment_ = reference.fragment_;
  if (reference.has_authority_) {
    target.has_authority_ = true;
    target.user_info_ = reference.user_info_;
    target.host_ = reference.host_;
    target.port_ = reference.port_;
    target.path_ = RemoveDotSegments(reference.path_);
    target.query_ = reference.query_;
    return target;
  }
  target.has_authority_ = has_authority_;
  target.user_info_ = user_info_;
  target.host_ = host_;
  target.port_ = port_;
  if (reference.path_.empty()) {
    target.path_ = path_;
    // Tests for presence, not for content: a bare "?" replaces the base's query with an empty one,
    // while an empty reference keeps it.
    target.query_ = reference.query_ ? reference.query_ : query_;
    return target;
  }
  target.query_ = reference.query_;
  if (reference.path_.front() == u'/') {
    target.path_ = RemoveDotSegments(reference.path_);
    return target;
  }
  // Merged with the base path up to its last "/" (5.2.3).
  std::u16string merged;
  if (has_authority_ && path_.empty()) {
    merged = u"/" + reference.path_;
  } else {
    // For the base path "/b/c/d" and the reference "../g" this gives "/b/c/../g", which becomes
    // "/b/g". A base path without a slash contributes nothing.
    const size_t slash = path_.rfind(u'/');
    merged = (slash == std::u16string::npos ? std::u16string() : path_.substr(0, slash + 1)) +
             reference.path_;
  }
  target.path_ = RemoveDotSegments(merged);
  return target;
}

std::u16string Uri::ToString() const {
  std::u16string out;
  if (!scheme_.empty()) out += scheme_ + u":";
  if (has_authority_) {
    out += u"//";
    if (!user_info_.empty()) out += user_info_ + u"@";
    out += host_;
    if (!port_.empty()) out += u":" + port_;
  }
  out += path_;
  if (query_) out += u"?" + *query_;
  if (fragment_) out += u"#" + *fragment_;
  return out;
}

}  // namespace qw
