// Addresses as RFC 3986 reads them: a reference split into scheme, authority, path, query and
// fragment, each kept percent-encoded; whether it is absolute; resolution against a base; and
// "file:" addresses to and from POSIX paths.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace qw {

class Uri {
 public:
  // A reference (absolute or relative), read the way pages write them: surrounding white space
  // and line breaks inside are dropped, a character an address may not hold (a space, a
  // non-ASCII character, a quote) is percent-encoded as UTF-8, a "%" that begins no escape
  // becomes "%25", and escapes of letters, digits and "-._~" are decoded (so "%2E%2E" is a ".."
  // segment). Nothing for a control character, an unpaired surrogate, a port that is not a
  // number or an authority that holds "[" or "]" anywhere but around a host.
  static std::optional<Uri> Parse(std::u16string_view text);
  // The same, only for an absolute address (one with a scheme).
  static std::optional<Uri> TryCreateAbsoluteUri(std::u16string_view text);
  // Percent escapes decoded, each run of them as UTF-8; an escape whose bytes are no UTF-8
  // decodes to U+FFFD. Everything else is kept.
  static std::u16string UnescapeDataString(std::u16string_view text);
  // "file:///a/b%20c" for "/a/b c" (made lexically normal); nothing for a relative path or one
  // that holds a NUL.
  static std::optional<Uri> FromLocalPath(std::string_view path);

  bool IsAbsolute() const { return !scheme_.empty(); }
  // Lower case.
  const std::u16string& Scheme() const { return scheme_; }
  bool HasAuthority() const { return has_authority_; }
  const std::u16string& UserInfo() const { return user_info_; }
  // Lower case.
  const std::u16string& Host() const { return host_; }
  const std::u16string& Port() const { return port_; }
  const std::u16string& Path() const { return path_; }
  const std::optional<std::u16string>& Query() const { return query_; }
  const std::optional<std::u16string>& Fragment() const { return fragment_; }

  bool IsFile() const { return scheme_ == u"file"; }
  bool IsWeb() const { return scheme_ == u"http" || scheme_ == u"https"; }
  // The path a "file:" address without host (or with "localhost") names, decoded and made
  // lexically normal; nothing for another address, one with a query, user or port, or one whose
  // path decodes to a NUL.
  std::optional<std::string> LocalPath() const;

  // The reference made absolute against this address (RFC 3986, 5.2), its dot segments
  // removed. This address should be absolute; a relative one resolves as if its scheme were
  // empty.
  Uri Resolve(const Uri& reference) const;

  std::u16string ToString() const;

  friend bool operator==(const Uri&, const Uri&) = default;

 private:
  std::u16string scheme_;
  bool has_authority_ = false;
  std::u16string user_info_;
  std::u16string host_;
  std::u16string port_;
  std::u16string path_;
  std::optional<std::u16string> query_;
  std::optional<std::u16string> fragment_;
};

}  // namespace qw
