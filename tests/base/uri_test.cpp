/*
 * Checks an address type by comparing its text form and components with expected values, mostly
 * through tables of input and result. Parse takes absolute and relative text, cleans and escapes
 * it, and answers nothing for text it refuses; Resolve then joins a parsed reference to an
 * absolute base. The later tests convert between file addresses and local paths and undo escapes.
 * Most tables print the input on failure, since one loop covers many cases.
 */
#include "base/uri.h"

#include <gtest/gtest.h>

#include <string>

#include "base/utf.h"

namespace qw {
namespace {

// Shows a refused address as "(none)", so a comparison fails with readable text instead of reading
// an empty optional.
std::string Text(const std::optional<Uri>& uri) {
  return uri ? Utf16ToUtf8(uri->ToString()) : std::string("(none)");
}

TEST(Uri, ResolvesTheRfcExamples) {
  // The last segment, d;p, gives way to a relative path: "g" lands beside it as /b/c/g. It stays
  // when the reference has no path, so "?y" gives d;p?y and drops q, while "#s" keeps q too.
  const std::optional<Uri> base = Uri::TryCreateAbsoluteUri(u"http://a/b/c/d;p?q");
  ASSERT_TRUE(base);
  const std::pair<const char16_t*, const char*> cases[] = {
      // Normal examples.
      {u"g:h", "g:h"},
      {u"g", "http://a/b/c/g"},
      {u"./g", "http://a/b/c/g"},
      {u"g/", "http://a/b/c/g/"},
      {u"/g", "http://a/g"},
      {u"//g", "http://g"},
      {u"?y", "http://a/b/c/d;p?y"},
      {u"g?y", "http://a/b/c/g?y"},
      {u"#s", "http://a/b/c/d;p?q#s"},
      {u"g#s", "http://a/b/c/g#s"},
      {u"g?y#s", "http://a/b/c/g?y#s"},
      {u";x", "http://a/b/c/;x"},
      {u"g;x", "http://a/b/c/g;x"},
      {u"g;x?y#s", "http://a/b/c/g;x?y#s"},
      {u"", "http://a/b/c/d;p?q"},
      {u".", "http://a/b/c/"},
      {u"./", "http://a/b/c/"},
      {u"..", "http://a/b/"},
      {u"../", "http://a/b/"},
      {u"../g", "http://a/b/g"},
      {u"../..", "http://a/"},
      {u"../../", "http://a/"},
      {u"../../g", "http://a/g"},
      // Abnormal examples.
      {u"../../../g", "http://a/g"},
      {u"../../../../g", "http://a/g"},
      {u"/./g", "http://a/g"},
      {u"/../g", "http://a/g"},
      {u"g.", "http://a/b/c/g."},
      {u".g", "http://a/b/c/.g"},
      {u"g..", "http://a/b/c/g.."},
      {u"..g", "http://a/b/c/..g"},
      {u"./../g", "http://a/b/g"},
      {u"./g/.", "http://a/b/c/g/"},
      {u"g/./h", "http://a/b/c/g/h"},
      {u"g/../h", "http://a/b/c/h"},
      {u"g;x=1/./y", "http://a/b/c/g;x=1/y"},
      {u"g;x=1/../y", "http://a/b/c/y"},
      {u"g?y/./x", "http://a/b/c/g?y/./x"},
      {u"g#s/../x", "http://a/b/c/g#s/../x"},
      {u"http:g", "http:g"},
  };
  for (const auto& [reference, expected] : cases) {
    // Parsing must leave leading dots in a relative reference, as they can be applied only once
    // the base path is known.
    const std::optional<Uri> parsed = Uri::Parse(reference);
    ASSERT_TRUE(parsed) << Utf16ToUtf8(reference);
    EXPECT_EQ(Text(base->Resolve(*parsed)), expected) << Utf16ToUtf8(reference);
  }
}

TEST(Uri, ReadsTheComponentsOfAnAddress) {
  // The mixed case shows what is folded: scheme and host come back in lower case, while user info,
  // path and fragment keep theirs. Query and fragment come without their ? and #.
  const std::optional<Uri> uri = Uri::Parse(u"HTTPS://User:pw@Example.TEST:8080/a/b?x=1#Top");
  ASSERT_TRUE(uri);
  EXPECT_TRUE(uri->IsAbsolute());
  EXPECT_TRUE(uri->IsWeb());
  EXPECT_EQ(uri->Scheme(), u"https");
  EXPECT_EQ(uri->UserInfo(), u"User:pw");
  EXPECT_EQ(uri->Host(), u"example.test");
  EXPECT_EQ(uri->Port(), u"8080");
  EXPECT_EQ(uri->Path(), u"/a/b");
  EXPECT_EQ(uri->Query(), std::optional<std::u16string>(u"x=1"));
  EXPECT_EQ(uri->Fragment(), std::optional<std::u16string>(u"Top"));
  const std::optional<Uri> relative = Uri::Parse(u"pictures/a.png");
  ASSERT_TRUE(relative);
  EXPECT_FALSE(relative->IsAbsolute());
  EXPECT_FALSE(Uri::TryCreateAbsoluteUri(u"pictures/a.png"));
  EXPECT_FALSE(Uri::TryCreateAbsoluteUri(u"/etc/passwd"));
  EXPECT_TRUE(Uri::TryCreateAbsoluteUri(u"mailto:someone@example.test"));
  EXPECT_FALSE(Uri::TryCreateAbsoluteUri(u"[::1]:80")) << "no scheme: a relative path";
}

TEST(Uri, EncodesWhatAnAddressMayNotHoldAndRefusesControls) {
  // A percent sign survives only before two hex digits, so "a%zz" becomes a%25zz. Escaped letters
  // and dots are decoded, but %2f stays escaped, in upper case, because a bare slash would split
  // the segment. Outer blanks are trimmed, and tabs and line breaks inside vanish.
  const std::pair<const char16_t*, const char*> cases[] = {
      {u"  a b.png \n", "a%20b.png"},
      {u"caf\u00E9/\U0001F600", "caf%C3%A9/%F0%9F%98%80"},
      {u"100%.png", "100%25.png"},
      {u"a%zz", "a%25zz"},
      {u"%2e%2E/%41%2f", "../A%2F"},
      {u"a\"<>\\^`{|}", "a%22%3C%3E%5C%5E%60%7B%7C%7D"},
      {u"li\tne\r\nbreak", "linebreak"},
      {u"x?a b#c#d", "x?a%20b#c%23d"},
      {u"http://[::1]:80/x", "http://[::1]:80/x"},
  };
  for (const auto& [text, expected] : cases)
    EXPECT_EQ(Text(Uri::Parse(text)), expected) << Utf16ToUtf8(text);
  // The explicit length keeps the zero character, at which a plain literal would end. The unpaired
  // surrogates are built from numbers because a literal cannot spell them.
  const std::u16string hostile[] = {
      std::u16string(u"a\0b", 3),
      u"a\u0001b",
      u"a\u007Fb",
      std::u16string(1, char16_t{0xD800}) + u"x",
      std::u16string(1, char16_t{0xDC00}),
      u"http://host:80x/",
      u"http://ho[st/",
      u"http://[::1/",
      u"http://[a][b]/",
      u"http://a]/",
  };
  for (const std::u16string& text : hostile) EXPECT_FALSE(Uri::Parse(text)) << Utf16ToUtf8(text);
}

TEST(Uri, DotSegmentsOfAnAbsoluteAddressGoAtOnce) {
  // Three segments, home, u and docs, are cancelled by three double dots. Below, the escaped dots
  // count as dots too, and surplus ones stop at the root.
  EXPECT_EQ(Text(Uri::Parse(u"file:///home/u/docs/../../../etc/passwd")), "file:///etc/passwd");
  EXPECT_EQ(Text(Uri::Parse(u"file:///home/u/%2e%2e/x")), "file:///home/x");
  EXPECT_EQ(Text(Uri::Parse(u"http://a/../../../x")), "http://a/x");
  // A relative reference keeps them until it is resolved.
  EXPECT_EQ(Text(Uri::Parse(u"../x")), "../x");
  // Many segments cost one pass.
  std::u16string deep = u"http://a";
  // Each "/b/.." cancels itself, so half a million characters shrink to one slash. Rescanning from
  // the start for each segment would make this test crawl.
  for (int i = 0; i < 100000; ++i) deep += u"/b/..";
  EXPECT_EQ(Text(Uri::Parse(deep)), "http://a/");
}

TEST(Uri, FileAddressesAndLocalPaths) {
  // An escaped slash separates once it is decoded: "b%2F..%2Fc" is one segment of the address, yet
  // its dots still collapse in the path, giving /a/c.
  const std::pair<const char16_t*, const char*> to_path[] = {
      {u"file:///home/u/a%20b.html", "/home/u/a b.html"},
      {u"file://localhost/home/u/x", "/home/u/x"},
      {u"FILE://LocalHost/x", "/x"},
      {u"file:///a/b/%2E%2E/c", "/a/c"},
      {u"file:///a/b%2F..%2Fc", "/a/c"},
      {u"file:///caf%C3%A9", "/caf\xC3\xA9"},
      {u"file:/a/./b", "/a/b"},
  };
  for (const auto& [text, path] : to_path) {
    const std::optional<Uri> uri = Uri::Parse(text);
    ASSERT_TRUE(uri) << Utf16ToUtf8(text);
    EXPECT_EQ(uri->LocalPath(), std::optional<std::string>(path)) << Utf16ToUtf8(text);
  }
  // These all parse, so the refusal comes from LocalPath: another host, a query, user info, a
  // port, a zero character, another scheme, or no rooted path.
  const char16_t* no_path[] = {
      u"file://server/share/x", u"file:///x?y",   u"file://u@localhost/x",
      u"file://localhost:1/x",  u"file:///a%00b", u"http://localhost/x",
      u"relative/path",         u"file:relative",
  };
  for (const char16_t* text : no_path) {
    const std::optional<Uri> uri = Uri::Parse(text);
    ASSERT_TRUE(uri) << Utf16ToUtf8(text);
    EXPECT_FALSE(uri->LocalPath()) << Utf16ToUtf8(text);
  }
  EXPECT_EQ(Text(Uri::FromLocalPath("/home/u/a b#1%.html")), "file:///home/u/a%20b%231%25.html");
  EXPECT_EQ(Text(Uri::FromLocalPath("/home/u/../v/./caf\xC3\xA9")), "file:///home/v/caf%C3%A9");
  EXPECT_FALSE(Uri::FromLocalPath("relative/x"));
  EXPECT_FALSE(Uri::FromLocalPath(std::string_view("/a\0b", 4)));
  // A path goes there and back unchanged.
  const std::string path = "/tmp/a b/%41?#/\xE2\x82\xAC.html";
  // The name holds a literal "%41". Its percent sign must be escaped as %25, or the way back would
  // turn it into "A".
  EXPECT_EQ(Uri::FromLocalPath(path)->LocalPath(), std::optional<std::string>(path));
}

TEST(Uri, UnescapesRunsOfEscapesAsUtf8) {
  // Neighbouring escapes are decoded together, since C3 A9 is one character. Decoding happens
  // once, so %2541 stops at %41; malformed escapes stay as they are.
  const std::pair<const char16_t*, const char16_t*> cases[] = {
      {u"a%20b", u"a b"},  {u"caf%C3%A9", u"caf\u00E9"}, {u"%E2%82%AC%41", u"\u20ACA"},
      {u"100%", u"100%"},  {u"%zz%4", u"%zz%4"},         {u"%2541", u"%41"},
      {u"%FF", u"\uFFFD"},
  };
  for (const auto& [text, expected] : cases)
    EXPECT_EQ(Uri::UnescapeDataString(text), expected) << Utf16ToUtf8(text);
}

}  // namespace
}  // namespace qw
