/*
 * Runs the Base64 encoder and decoder against fixed texts and against each other: bytes must
 * encode to the padded form, and decoding must give the same bytes back, or nullopt for a
 * malformed text.
 */
#include "base/base64.h"

#include <gtest/gtest.h>

namespace qw {
namespace {

std::vector<uint8_t> Bytes(std::string_view text) { return {text.begin(), text.end()}; }

TEST(Base64, EncodesTheRfcVectors) {
  const std::pair<const char*, const char*> cases[] = {
      {"", ""},
      {"f", "Zg=="},
      {"fo", "Zm8="},
      {"foo", "Zm9v"},
      {"foob", "Zm9vYg=="},
      {"fooba", "Zm9vYmE="},
      {"foobar", "Zm9vYmFy"},
  };
  for (const auto& [plain, encoded] : cases) {
    EXPECT_EQ(EncodeBase64(Bytes(plain)), encoded);
    EXPECT_EQ(DecodeBase64(std::string_view(encoded)), Bytes(plain)) << encoded;
  }
  // Holds each byte value once. 256 is 85 * 3 + 1, so the encoded text also ends in a padded
  // group.
  const std::vector<uint8_t> all = [] {
    std::vector<uint8_t> v(256);
    for (size_t i = 0; i < v.size(); ++i) v[i] = static_cast<uint8_t>(i);
    return v;
  }();
  EXPECT_EQ(DecodeBase64(EncodeBase64(all)), all);
}

TEST(Base64, SkipsBlanksAndRefusesWhatIsNoBase64) {
  EXPECT_EQ(DecodeBase64(u"Zm9v\r\nYmFy \t"), Bytes("foobar"));
  EXPECT_EQ(DecodeBase64(u"Zm9vYg"), Bytes("foob"));  // padding left out
  // A single digit left after full groups, as in "Zm9vY", carries 6 bits, too few for a byte.
  // Digits after padding and a third "=" are refused too.
  for (const char16_t* bad :
       {u"Zm9v!", u"Z", u"Zm9vY", u"Zg==Zg==", u"Zg===", u"Zm\u00E9v", u"%3D%3D"}) {
    EXPECT_EQ(DecodeBase64(bad), std::nullopt) << static_cast<int>(bad[0]);
  }
}

}  // namespace
}  // namespace qw
