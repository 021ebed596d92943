#include "printing/pdf/signature.h"

#include <gtest/gtest.h>

#include <fstream>

#include "pdf_test_support.h"
#include "printing/pdf/document.h"
#include "printing/pdf/page_content.h"

namespace qw::pdf {
namespace {

using testing::RunTool;

// A self-signed test certificate made with certtool for each test run.
class SignatureTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto key = dir_.File("key.pem");
    const auto cert = dir_.File("cert.pem");
    const auto tmpl = dir_.File("cert.cfg");
    std::ofstream(tmpl) << "cn = \"Quobrant Writer Test Signer\"\nexpiration_days = 30\n"
                           "signing_key\nencryption_key\n";
    auto r = RunTool({"certtool", "--generate-privkey", "--key-type=rsa", "--bits=2048",
                      "--outfile", key.string()});
    ASSERT_EQ(r.exit_code, 0) << r.output;
    r = RunTool({"certtool", "--generate-self-signed", "--load-privkey", key.string(), "--template",
                 tmpl.string(), "--outfile", cert.string()});
    ASSERT_EQ(r.exit_code, 0) << r.output;
    certificate_ = X509Certificate::LoadFromPemFiles(cert, key);
  }

  SignatureOptions Options() const {
    SignatureOptions options;
    options.SetEnabled(true);
    options.SetCertificate(certificate_);
    options.SetReason(u"Schváleno");
    options.SetLocation(u"Praha");
    return options;
  }

  std::filesystem::path Save(File& file, const std::string& name) {
    const auto path = dir_.File(name);
    file.SaveToFile(path);
    return path;
  }

  testing::TempDir dir_;
  std::shared_ptr<X509Certificate> certificate_;
};

TEST_F(SignatureTest, PdfsigFindsAValidSignature) {
  for (bool encrypted : {false, true}) {
    File file;
    file.SetCompressStreams(true);
    file.SetSignatureOptions(Options());
    if (encrypted) {
      SecurityOptions security;
      security.SetEnabled(true);
      security.SetOwnerPassword(SecretText(u"owner"));
      file.SetSecurityOptions(security);
    }
    file.AddPage().Content().FillRect({10, 10, 50, 50}, 0xFF);
    file.AddPage();
    const auto path = Save(file, encrypted ? "se.pdf" : "s.pdf");
    const auto sig = RunTool({"pdfsig", path.string()});
    EXPECT_NE(sig.output.find("Signature is Valid"), std::string::npos) << encrypted << sig.output;
    EXPECT_NE(sig.output.find("Quobrant Writer Test Signer"), std::string::npos) << sig.output;
    EXPECT_NE(sig.output.find("Total document signed"), std::string::npos) << sig.output;
    const auto check = RunTool({"qpdf", "--check", path.string()});
    EXPECT_EQ(check.exit_code, 0) << check.output;
    // The widget has an appearance, so no reader complains about the field.
    EXPECT_EQ(testing::RenderWithReaders(path, dir_), "") << encrypted;
  }
}

TEST_F(SignatureTest, ByteRangeCoversAllButTheSignatureAndObjectsFollowTheContent) {
  File file;
  SignatureOptions options = Options();
  options.SetReason(u"");
  file.SetSignatureOptions(options);
  file.AddPage();
  const std::string pdf = testing::ReadFileBytes(Save(file, "s.pdf"));
  const size_t range = pdf.find("/ByteRange[ 0 ");
  ASSERT_NE(range, std::string::npos);
  size_t c = 0, c_plus_l = 0, rest = 0;
  ASSERT_EQ(std::sscanf(pdf.c_str() + range, "/ByteRange[ 0 %zu %zu %zu]", &c, &c_plus_l, &rest),
            3);
  EXPECT_EQ(pdf[c], '<');
  EXPECT_EQ(pdf[c_plus_l - 1], '>');
  EXPECT_EQ(c_plus_l + rest, pdf.size());
  EXPECT_EQ(pdf.find("/Reason"), std::string::npos);
  EXPECT_NE(pdf.find("/Location <FEFF"), std::string::npos);
  // 1 info, 2 catalog, 3 resources, 4 pages, 5 page, 6 content, 7 length, 8 widget, 9 field,
  // 10 the widget's appearance, 11 its length, 12 form; the page's /Annots and the form's
  // /Fields name the same widget.
  EXPECT_NE(pdf.find("/Annots [8 0 R ]"), std::string::npos);
  EXPECT_NE(pdf.find("/Fields [8 0 R ]"), std::string::npos);
  EXPECT_NE(pdf.find("8 0 obj\r\n<<\r\n/Type /Annot\r\n/Subtype /Widget\r\n/F 132"),
            std::string::npos);
  EXPECT_NE(pdf.find("9 0 obj\r\n<<\r\n/Type /Sig\r\n"), std::string::npos);
  EXPECT_NE(pdf.find("/AP << /N 10 0 R >>"), std::string::npos);
  EXPECT_NE(pdf.find("10 0 obj\r\n<<\r\n/Type /XObject\r\n/Subtype /Form\r\n/BBox [0 0 0 0]\r\n"
                     "/Length 11 0 R\r\n>>\r\nstream\r\n\r\nendstream"),
            std::string::npos);
  EXPECT_NE(pdf.find("12 0 obj\r\n<<\r\n/Q 0\r\n/DR null\r\n/SigFlags 3"), std::string::npos);
  EXPECT_NE(pdf.find("/AcroForm 12 0 R"), std::string::npos);
}

TEST_F(SignatureTest, SigningIsOnWithoutCertificateIsAnError) {
  File file;
  SignatureOptions options;
  options.SetEnabled(true);
  file.SetSignatureOptions(options);
  file.AddPage();
  testing::TempDir dir;
  const auto path = dir.File("never.pdf");
  EXPECT_THROW(file.SaveToFile(path), Exception);
  EXPECT_FALSE(std::filesystem::exists(path));
}

TEST_F(SignatureTest, SignedFileWithoutPagesIsAnError) {
  File file;
  file.SetSignatureOptions(Options());
  MemoryStream stream;
  EXPECT_THROW(file.SaveToStream(stream), Exception);
}

// A signer whose real message is longer than its trial one, as a changed certificate chain or a
// longer time encoding could make it.
class GrowingSigner final : public X509Certificate {
 public:
  std::string SignatureAlgorithmName() const override { return "RSA-SHA256"; }
  std::string SubjectName() const override { return "test"; }
  std::vector<uint8_t> SignDetached(std::span<const uint8_t>) const override {
    return std::vector<uint8_t>(calls_++ == 0 ? 100 : 1000, 0x30);
  }

 private:
  mutable int calls_ = 0;
};

TEST(Signature, MessageLongerThanItsPlaceholderIsRefused) {
  File file;
  SignatureOptions options;
  options.SetEnabled(true);
  options.SetCertificate(std::make_shared<GrowingSigner>());
  file.SetSignatureOptions(options);
  file.AddPage();
  MemoryStream stream;
  EXPECT_THROW(file.SaveToStream(stream), Exception);
  // Nothing was written over the bytes after the placeholder.
  const std::string pdf(stream.Data().begin(), stream.Data().end());
  const size_t contents = pdf.rfind("/Contents");
  ASSERT_NE(contents, std::string::npos);
  EXPECT_EQ(pdf.substr(contents + 9 + 2 * (100 + 64) + 2, 10), "/ByteRange");
}

}  // namespace
}  // namespace qw::pdf
