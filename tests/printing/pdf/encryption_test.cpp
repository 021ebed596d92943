/*
 * Checks PDF encryption from outside: a one-page file with a title and a line of text is written
 * under given passwords and rights, then qpdf, pdftotext and pdfinfo must agree on what it allows
 * and holds. WriteEncryptedFile makes the files for the first three tests. The last two work in
 * memory, on a password that cannot be encoded and on encryption left off.
 */
#include "printing/pdf/encryption.h"

#include <gtest/gtest.h>

#include "pdf_test_support.h"
#include "printing/pdf/document.h"
#include "printing/pdf/page_content.h"

namespace qw::pdf {
namespace {

using testing::RunTool;

struct EncryptionCase {
  const char* name;
  EncryptKeyLength key_length;
  DocumentActions allow;
  const char16_t* user;
  const char16_t* owner;
  // The signed number expected after /P. Only the first test compares it; WriteEncryptedFile does
  // not read it.
  int32_t expected_p;
};

void WriteEncryptedFile(const EncryptionCase& c, const std::filesystem::path& path) {
  File file;
  file.SetCompressStreams(true);
  file.SetFontFactory(testing::AsciiTestFontFactory());
  file.DocumentInfo().title = u"Secret title";
  file.DocumentInfo().created = {2025, 6, 1, 12, 0, 0};
  SecurityOptions options;
  options.SetEnabled(true);
  options.SetKeyLength(c.key_length);
  options.SetAllowActions(c.allow);
  options.SetUserPassword(SecretText(c.user));
  options.SetOwnerPassword(SecretText(c.owner));
  file.SetSecurityOptions(options);
  PageContent& content = file.AddPage().Content();
  content.FillRectByBrush({10, 10, 100, 100}, 0xFF, BrushStyle::Cross);
  content.SetFont(file.AddFont({u"Helvetica", kDefaultCharset, {}}));
  content.SelectFont(*content.Font());
  content.WriteCommand("BT");
  content.WriteTextOffset(50, 700);
  content.WriteText(u"Encrypted text");
  content.WriteCommand("ET");
  file.SaveToFile(path);
}

TEST(Encryption, QpdfReadsPermissionsAndDecryptsWithEitherPassword) {
  const DocumentActions print_only{DocumentAction::Print};
  // The rights are bits of a negative 32-bit number, so each one withheld lowers it. With 40-bit
  // keys, print alone drops 8, 16 and 32 from -4, giving -60. The 128-bit form also uses the four
  // bits from 256 to 2048: all rights still leave 256 and 512 clear, -4 - 768 = -772, and print
  // alone clears all four, -60 - 3840 = -3900.
  const EncryptionCase cases[] = {
      {"128 all", EncryptKeyLength::Bits128, kAllDocumentActions, u"user", u"owner", -772},
      {"40 all", EncryptKeyLength::Bits40, kAllDocumentActions, u"user", u"owner", -4},
      {"40 print", EncryptKeyLength::Bits40, print_only, u"user", u"owner", -60},
      {"128 print", EncryptKeyLength::Bits128, print_only, u"user", u"owner", -3900},
      {"128 long passwords cut to 32 bytes", EncryptKeyLength::Bits128, kAllDocumentActions,
       u"0123456789abcdef0123456789abcdefXYZ", u"owner", -772},
  };
  testing::TempDir dir;
  for (const EncryptionCase& c : cases) {
    const auto path = dir.File("e.pdf");
    WriteEncryptedFile(c, path);
    const std::string pdf = testing::ReadFileBytes(path);
    // The line end is part of the search, so that -4 cannot match the start of a longer number.
    EXPECT_NE(pdf.find("/P " + std::to_string(c.expected_p) + "\r\n"), std::string::npos) << c.name;
    // The file identifier goes into the key, so a reader could not work out the key without it.
    EXPECT_NE(pdf.find("/ID [<"), std::string::npos) << c.name;
    // Strings have to be encrypted as well as streams; the title must come back only in the
    // decrypted copy below.
    EXPECT_EQ(pdf.find("Secret title"), std::string::npos) << c.name;

    const auto show = RunTool({"qpdf", "--password=owner", "--show-encryption", path.string()});
    EXPECT_EQ(show.exit_code, 0) << c.name << show.output;
    const bool may_print = c.allow.Contains(DocumentAction::Print);
    EXPECT_NE(show.output.find(std::string("print low resolution: ") +
                               (may_print ? "allowed" : "not allowed")),
              std::string::npos)
        << c.name << show.output;
    EXPECT_NE(show.output.find(
                  std::string("extract for any purpose: ") +
                  (c.allow.Contains(DocumentAction::ContentCopy) ? "allowed" : "not allowed")),
              std::string::npos)
        << c.name << show.output;

    for (const char* password : {"user", "owner"}) {
      std::string pw = password;
      // The long user password has 35 characters. Opening the file with just the first 32 shows
      // that the writer left the final three out of the key.
      if (std::string_view(password) == "user" && std::u16string_view(c.user).size() > 32) {
        pw = "0123456789abcdef0123456789abcdef";
      }
      const auto plain = dir.File("plain.pdf");
      const auto decrypt =
          RunTool({"qpdf", "--password=" + pw, "--decrypt", path.string(), plain.string()});
      EXPECT_EQ(decrypt.exit_code, 0) << c.name << " " << pw << decrypt.output;
      const auto text = RunTool({"pdftotext", plain.string(), "-"});
      EXPECT_NE(text.output.find("Encrypted text"), std::string::npos) << c.name << text.output;
      const auto info = RunTool({"pdfinfo", plain.string()});
      EXPECT_NE(info.output.find("Secret title"), std::string::npos) << c.name << info.output;
    }
    const auto wrong = RunTool({"qpdf", "--password=wrong", "--check", path.string()});
    EXPECT_NE(wrong.exit_code, 0) << c.name;
  }
}

TEST(Encryption, EmptyOwnerPasswordMakesTheUserPasswordTheOwnerPassword) {
  testing::TempDir dir;
  const auto path = dir.File("e.pdf");
  // No rights are granted and the expected number is a filler, as this test looks only at which
  // password qpdf takes it for.
  WriteEncryptedFile({"", EncryptKeyLength::Bits128, {}, u"user", u"", 0}, path);
  const auto show = RunTool({"qpdf", "--password=user", "--show-encryption", path.string()});
  EXPECT_NE(show.output.find("Supplied password is owner password"), std::string::npos)
      << show.output;
}

TEST(Encryption, EmptyUserPasswordOpensWithoutPassword) {
  testing::TempDir dir;
  const auto path = dir.File("e.pdf");
  WriteEncryptedFile({"", EncryptKeyLength::Bits40, kAllDocumentActions, u"", u"owner", -4}, path);
  // No password is given to pdftotext, so it has to open the file with the empty one.
  const auto text = RunTool({"pdftotext", path.string(), "-"});
  EXPECT_EQ(text.exit_code, 0) << text.output;
  EXPECT_NE(text.output.find("Encrypted text"), std::string::npos) << text.output;
}

TEST(Encryption, RefusesPasswordsTheCodePageCannotHold) {
  File file;  // code page 1252
  file.AddPage();
  SecurityOptions options;
  options.SetEnabled(true);
  options.SetUserPassword(SecretText(u"\u0416\u0443\u043A"));  // Cyrillic
  file.SetSecurityOptions(options);
  MemoryStream stream;
  try {
    file.SaveToStream(stream);
    FAIL() << "a password that would turn into question marks was accepted";
  } catch (const Exception& e) {
    EXPECT_NE(std::string(e.what()).find("1252"), std::string::npos) << e.what();
  }
  // The refusal has to come before the first byte is written, so a failed save leaves the stream
  // empty. The same File must then save once its code page can hold the password.
  EXPECT_EQ(stream.Size(), 0);
  // The same password is fine where the code page holds it.
  file.SetCodePage(1251);
  MemoryStream ok;
  EXPECT_NO_THROW(file.SaveToStream(ok));
}

TEST(Encryption, DisabledHelperChangesNothing) {
  CodePageEncoder encoder(1252);
  SecurityOptions options;
  // A helper is returned even with encryption off, so callers can use it without a check: the
  // buffer keeps its bytes and no object is added to the export list.
  auto helper = CreateEncryptHelper(options, encoder);
  std::vector<uint8_t> data = {1, 2, 3};
  helper->EncryptBuffer(data, 5);
  EXPECT_EQ(data, (std::vector<uint8_t>{1, 2, 3}));
  ObjectList list;
  helper->PopulateExportList(list);
  EXPECT_EQ(list.Count(), 0u);
}

}  // namespace
}  // namespace qw::pdf
