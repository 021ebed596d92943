// The information group's password hashes and the mail-merge settings.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "model/core/mail_merge.h"
#include "model/document/document_mail_merge.h"
#include "model/document/document_model.h"
#include "model/formatting/document_protection_properties.h"
#include "platform/crypto/password_hash_code_calculator.h"
#include "rtf_test_support.h"

namespace qw::rtf {
namespace {

// Checks what the {\info} group's password destinations and the {\*\mailmerge} group put into the
// model. HashRecord lays out a binary record with PutLe32, Hex writes it as the digits RTF
// carries, and ReadInfo wraps it in a small document whose body is "x". The password tests then
// read the protection properties or the error text, and one goes on to lift the protection with
// the password. The mail-merge tests read the data source settings and the field map.
std::string Hex(const std::vector<uint8_t>& bytes) {
  static const char kDigits[] = "0123456789ABCDEF";
  std::string text;
  for (const uint8_t b : bytes) {
    text += kDigits[b >> 4];
    text += kDigits[b & 15];
  }
  return text;
}

void PutLe32(std::vector<uint8_t>& bytes, uint32_t value) {
  // Lowest byte first: 100000 is 0x000186A0 and goes in as A0 86 01 00.
  for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// A password hash record: 12 bytes, algorithm, spin count, lengths, 12 bytes, hash, salt.
std::vector<uint8_t> HashRecord(uint32_t algorithm, uint32_t spins, uint32_t hash_length,
                                uint32_t salt_length, size_t data) {
  // The leading 12 bytes stay zero; the four numbers then fill bytes 12 to 27.
  std::vector<uint8_t> bytes(12, 0);
  PutLe32(bytes, algorithm);
  PutLe32(bytes, spins);
  PutLe32(bytes, hash_length);
  PutLe32(bytes, salt_length);
  // Twelve more zero bytes bring the header to 40, where the hash begins and the salt follows it
  // directly.
  bytes.resize(40, 0);
  // The data counts up from 1, so a test can tell from the values where the reader cut hash from
  // salt. The data size is separate from the two lengths, which allows records that promise more
  // than they hold.
  for (size_t i = 0; i < data; ++i) bytes.push_back(static_cast<uint8_t>(i + 1));
  return bytes;
}

// The title comes first so that the password group is not alone in \info; a body of just "x" shows
// whether any of the group's text leaks into the story.
RtfRead ReadInfo(const std::string& info) {
  return ReadRtf("{\\rtf1{\\info{\\title T}" + info + "}x}");
}

// The spaces between the hex digits are skipped, and the four bytes come out last first.
TEST(RtfInfo, LegacyPasswordBytesAreReversed) {
  const RtfRead read = ReadInfo("{\\*\\password 0a 0b0c 0d}");
  ASSERT_EQ(read.error, u"");
  EXPECT_EQ(read.model->Protection().ProtectionProperties().Word2003PasswordHash(),
            (std::vector<uint8_t>{0x0d, 0x0c, 0x0b, 0x0a}));
  // The information fields leave no text.
  EXPECT_EQ(read.text, u"x");
}

TEST(RtfInfo, PasswordHashRecords) {
  // Hash length 2 and salt length 3 split the data 1 to 5 into {1, 2} and {3, 4, 5}; algorithm 4
  // is SHA1.
  const RtfRead both = ReadInfo("{\\*\\passwordhash " + Hex(HashRecord(4, 100000, 2, 3, 5)) + "}");
  ASSERT_EQ(both.error, u"");
  const auto& protection = both.model->Protection().ProtectionProperties();
  EXPECT_EQ(protection.HashAlgorithmType(), HashAlgorithmType::SHA1);
  EXPECT_EQ(protection.HashIterationCount(), 100000);
  EXPECT_EQ(protection.PasswordHash(), (std::vector<uint8_t>{1, 2}));
  EXPECT_EQ(protection.PasswordPrefix(), (std::vector<uint8_t>{3, 4, 5}));

  // Zero lengths with no data are valid: algorithm and spin count are still taken over and the
  // hash stays empty.
  const RtfRead lengths0 = ReadInfo("{\\*\\passwordhash " + Hex(HashRecord(12, 7, 0, 0, 0)) + "}");
  ASSERT_EQ(lengths0.error, u"");
  EXPECT_EQ(lengths0.model->Protection().ProtectionProperties().HashAlgorithmType(),
            HashAlgorithmType::SHA256);
  EXPECT_EQ(lengths0.model->Protection().ProtectionProperties().HashIterationCount(), 7);
  EXPECT_TRUE(lengths0.model->Protection().ProtectionProperties().PasswordHash().empty());

  // The first two records fail on a length itself, and the error names the field: 129 is refused
  // although 200 data bytes follow. The third promises 16 + 16 bytes but holds 8, and the fourth
  // ends after 20 bytes, before its lengths; both give the general error.
  const std::pair<std::vector<uint8_t>, const char*> failures[] = {
      {HashRecord(4, 1, 129, 0, 200), "PasswordHashLength"},
      {HashRecord(4, 1, 0, 4000, 200), "PasswordPrefixLength"},
      {HashRecord(4, 1, 16, 16, 8), "Invalid RTF file"},
      {std::vector<uint8_t>(20, 0), "Invalid RTF file"},
  };
  for (const auto& [record, message] : failures) {
    const RtfRead read = ReadInfo("{\\*\\passwordhash " + Hex(record) + "}");
    // The message is widened character by character, which works because it is plain ASCII.
    EXPECT_NE(read.error.find(std::u16string(message, message + std::strlen(message))),
              std::u16string::npos)
        << message;
  }
  // Two bytes are not a legacy hash; the accepted ones here have four.
  EXPECT_EQ(ReadInfo("{\\*\\password 0a0b}").error, u"Invalid RTF file");
}

TEST(RtfInfo, LegacyHashProtectsUntilItsPasswordIsGiven) {
  std::vector<uint8_t> hash = PasswordHashCodeCalculator::CalculateLegacyPasswordHash(u"secret");
  ASSERT_EQ(hash.size(), 4u);
  // Written back to front because the reader reverses the bytes; the model then holds the hash in
  // its calculated order.
  const std::vector<uint8_t> written(hash.rbegin(), hash.rend());
  const RtfRead read = ReadRtf("{\\rtf1\\enforceprot1\\protlevel3{\\info{\\*\\password " +
                               Hex(written) + "}}locked}");
  ASSERT_EQ(read.error, u"");
  DocumentModel& model = *read.model;
  EXPECT_TRUE(model.Protection().IsDocumentProtectionEnabled());
  // A wrong password returns false and must leave the protection on, so the state is checked again
  // before the right one is tried.
  EXPECT_FALSE(model.Protection().RemoveDocumentProtection(u"wrong"));
  EXPECT_TRUE(model.Protection().IsDocumentProtectionEnabled());
  EXPECT_TRUE(model.Protection().RemoveDocumentProtection(u"secret"));
  EXPECT_FALSE(model.Protection().IsDocumentProtectionEnabled());
}

TEST(RtfMailMerge, DataSourceSettings) {
  // Quotes and outer spaces are trimmed from the connection string, outer spaces from the source
  // name. Each doubled backslash in the RTF text is one character in the value.
  const RtfRead read = ReadRtf(
      "{\\rtf1{\\*\\mailmerge\\mmmaintypeletters\\mmdatatypeodso"
      "{\\*\\mmconnectstr \" Provider=X;Data Source=C:\\\\db\\\\a.mdb \"}"
      "{\\*\\mmquery SELECT * FROM `a\\\\b`}{\\*\\mmdatasource  People }"
      "{\\*\\mmodsofldmpdata\\mmfttypedbcolumn{\\*\\mmodsoname First}\\mmodsofmcolumn2"
      "\\mmodsodynaddr}"
      "{\\*\\mmodsofldmpdata{\\*\\mmodsoname Second}{\\*\\mmodsomappedname Last Name}"
      "\\mmodsolid-5}}x}");
  ASSERT_EQ(read.error, u"");
  MailMergeProperties& mail_merge = read.model->MailMerge().MailMergeProperties();
  EXPECT_EQ(mail_merge.ConnectionString(), u"Provider=X;Data Source=C:\\db\\a.mdb");
  EXPECT_EQ(mail_merge.Query(), u"SELECT * FROM `a\\b`");
  EXPECT_EQ(mail_merge.DataSource(), u"People");
  FieldMapDataCollection& map = mail_merge.DataSourceObjectProperties().FieldsMapData();
  // Both \mmodsofldmpdata groups end up in one entry: "Second" replaces "First", while column
  // type, column index and dynamic address from the first group remain. The negative \mmodsolid
  // reads as 0.
  ASSERT_EQ(map.Count(), 1u);
  EXPECT_EQ(map[0].ColumnName(), u"Second");
  EXPECT_EQ(map[0].MappedName(), u"Last Name");
  EXPECT_EQ(map[0].FieldType(), MailMergeFieldType::DbColumn);
  EXPECT_EQ(map[0].ColumnIndex(), 2);
  EXPECT_TRUE(map[0].DynamicAddress());
  EXPECT_EQ(map[0].MergeFieldNameLanguageId(), 0);
  EXPECT_EQ(read.text, u"x");
}

TEST(RtfMailMerge, DynamicAddressForms) {
  // The word without a number means on, as 1 does; 0 turns it off.
  const std::pair<const char*, bool> cases[] = {
      {"\\mmodsodynaddr", true}, {"\\mmodsodynaddr1", true}, {"\\mmodsodynaddr0", false}};
  for (const auto& [word, expected] : cases) {
    const RtfRead read =
        ReadRtf(std::string("{\\rtf1{\\*\\mailmerge{\\*\\mmodsofldmpdata") + word + "}}}");
    ASSERT_EQ(read.error, u"") << word;
    EXPECT_EQ(read.model->MailMerge()
                  .MailMergeProperties()
                  .DataSourceObjectProperties()
                  .FieldsMapData()[0]
                  .DynamicAddress(),
              expected)
        << word;
  }
}

}  // namespace
}  // namespace qw::rtf
