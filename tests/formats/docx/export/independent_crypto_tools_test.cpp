// Encrypted packages against encryption tools we did not write: the npm package
// officecrypto-tool (scripts/install-deps.sh installs it outside the sources, into QW_NPM_TOOLS),
// Debian's msoffcrypto-tool (decryption only) and python3-olefile. Files the tool encrypts open
// in our reader, and every corpus package we encrypt decrypts with both tools to its own bytes.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "base/clock_random.h"
#include "base/exception.h"
#include "base/messages.h"
#include "base/secret_text.h"
#include "base/stream.h"
#include "base/utf.h"
#include "formats/core/document_content.h"
#include "formats/core/plain_text_format.h"
#include "formats/docx/crypto/ole_crypto_container.h"
#include "formats/docx/export/open_xml_export_format.h"
#include "formats/docx/import/docx_test_package.h"
#include "formats/docx/import/open_xml_format.h"
#include "model/document/document_encryption_password.h"
#include "model/document/document_model.h"
#include "model/document/piece_table.h"
#include "model/story/text_runs.h"
#include "support/round_trip_support.h"
#include "support/run_tool.h"

namespace qw::docx {
namespace {

namespace fs = std::filesystem;

std::vector<uint8_t> ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const fs::path& path, const std::vector<uint8_t>& bytes) {
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
}

// Where install-deps.sh puts the npm tools.
fs::path NpmTools() {
  if (const char* folder = std::getenv("QW_NPM_TOOLS")) return folder;
  const char* home = std::getenv("HOME");
  return fs::path(home != nullptr ? home : "/") / ".local/share/quobrant/npm-tools";
}

// The main story's paragraphs with their runs' text and formatting.
std::string Describe(DocumentModel& model) {
  const PieceTable& story = *model.MainPieceTable();
  std::ostringstream out;
  for (int32_t r = 0; r < story.Runs().Count(); ++r) {
    const TextRunBase& run = *story.Run(r);
    out << "'" << Utf16ToUtf8(run.GetPlainText(story.TextBuffer())) << "'"
        << qw::testing::DescribeRunFormatting(run.MergedCharacterFormatting()) << "\n";
  }
  return out.str();
}

class DocxIndependentCryptoTools : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterPlainTextFileFormats();
    RegisterOpenXmlImportFormat();
    RegisterOpenXmlExportFormat();
    folder_ = fs::temp_directory_path() / ("qw_crypto_tools_" + std::to_string(::getpid()));
    fs::create_directories(folder_);
  }
  void TearDown() override {
    fs::remove_all(folder_);
    UnregisterOpenXmlExportFormat();
    UnregisterOpenXmlImportFormat();
    UnregisterPlainTextFileFormats();
  }

  // Empty when node and officecrypto-tool are there, else why not.
  static std::string MissingOfficeCryptoTool() {
    if (qw::testing::RunTool({"node", "--version"}).exit_code != 0) return "node is not installed";
    if (!fs::exists(NpmTools() / "node_modules/officecrypto-tool/package.json"))
      return "officecrypto-tool is not installed in " + NpmTools().string() +
             " (scripts/install-deps.sh installs it)";
    return {};
  }
  static qw::testing::ToolResult OfficeCrypto(std::vector<std::string> args) {
    setenv("NODE_PATH", (NpmTools() / "node_modules").c_str(), 1);
    args.insert(args.begin(),
                {"node", std::string(QW_SOURCE_DIR) +
                             "/tests/formats/docx/crypto/officecrypto/officecrypto.js"});
    return qw::testing::RunTool(args);
  }
  static std::unique_ptr<DocumentModel> NewModel() {
    auto model = DocumentModel::Create();
    AddDocumentFormatServices(*model);
    return model;
  }
  static void Load(DocumentModel& model, const std::vector<uint8_t>& bytes) {
    MemoryStream stream(bytes);
    LoadDocument(model, stream, RichEditDocumentFormat::Undefined, u"");
  }

  fs::path folder_;
};

// Two small packages encrypted by the tool, with its default Agile encryption and with Standard
// encryption, open with the right password to the model of the plain package; a wrong password,
// or none where nobody can be asked, ends with one clear error and leaves the open document as
// it was.
TEST_F(DocxIndependentCryptoTools,
       PackagesTheToolEncryptedOpenWithTheirPasswordAndWithoutOneAskForIt) {
  if (const std::string missing = MissingOfficeCryptoTool(); !missing.empty())
    GTEST_SKIP() << missing;
  const std::vector<uint8_t> plain = testing::MakeDocx(
      "<w:p><w:r><w:rPr><w:b/></w:rPr><w:t>bold</w:t></w:r><w:r><w:t xml:space=\"preserve\"> "
      "plain</w:t></w:r></w:p><w:p><w:r><w:rPr><w:i/><w:sz w:val=\"30\"/></w:rPr><w:t>second"
      "</w:t></w:r></w:p>");
  const auto reference = NewModel();
  Load(*reference, plain);
  const std::string expected = Describe(*reference);
  WriteBytes(folder_ / "plain.docx", plain);

  for (const char* type : {"agile", "standard"}) {
    SCOPED_TRACE(type);
    const fs::path encrypted_path = folder_ / (std::string(type) + ".docx");
    std::vector<std::string> args = {"encrypt", (folder_ / "plain.docx").string(),
                                     encrypted_path.string(), "Sesame"};
    if (std::string(type) == "standard") args.emplace_back("standard");
    const qw::testing::ToolResult made = OfficeCrypto(args);
    ASSERT_EQ(made.exit_code, 0) << made.output;
    const std::vector<uint8_t> encrypted = ReadBytes(encrypted_path);
    MemoryStream probe(encrypted);
    ASSERT_TRUE(OLECryptoContainer::IsOurStream(probe));

    {  // asked through the callback
      const auto model = NewModel();
      int asked = 0;
      model->EncryptionPassword().SetOnEncryptionPasswordQuery(
          [&](DocumentModel&, std::u16string& password) {
            ++asked;
            password = u"Sesame";
            return true;
          });
      Load(*model, encrypted);
      EXPECT_EQ(asked, 1);
      EXPECT_EQ(Describe(*model), expected);
    }
    {  // the model's stored password
      const auto model = NewModel();
      model->EncryptionProperties().SetPassword(u"Sesame");
      Load(*model, encrypted);
      EXPECT_EQ(Describe(*model), expected);
    }
    // A wrong stored password, and no password without a callback: one error, the open
    // document untouched.
    for (const std::u16string& password : {std::u16string(u"wrong"), std::u16string()}) {
      const auto model = NewModel();
      Load(*model, plain);
      model->EncryptionProperties().SetPassword(password);
      int errors = 0;
      std::u16string message;
      try {
        Load(*model, encrypted);
      } catch (const Exception& e) {
        ++errors;
        message = e.Message();
      }
      EXPECT_EQ(errors, 1);
      EXPECT_EQ(message, Str(password.empty() ? StringId::OleCryptoContainerPasswordRequired
                                              : StringId::OleCryptoContainerInvalidPassword));
      EXPECT_EQ(Describe(*model), expected) << "the open document changed";
    }
  }
}

// A document with a password saves as a compound file whose package both tools decrypt to the
// package written without the password; python3-docx opens it, and our reader opens it with the
// password, asks for one without it, and ends with one clear error for a wrong one or none.
TEST_F(DocxIndependentCryptoTools, APasswordSaveDecryptsToThePackageWeWriteAndWithoutOneAsksForIt) {
  const std::string missing_node = MissingOfficeCryptoTool();
  const bool python =
      qw::testing::RunTool({"/usr/bin/python3", "-c", "import msoffcrypto, docx"}).exit_code == 0;
  SetCurrentClock(std::make_shared<FixedClock>(std::chrono::system_clock::time_point{}));
  const auto model = NewModel();
  Load(*model, testing::MakeDocx("<w:p><w:r><w:rPr><w:b/></w:rPr><w:t>locked</w:t></w:r></w:p>"
                                 "<w:p><w:r><w:t>text</w:t></w:r></w:p>"));
  const std::string expected = Describe(*model);
  auto save = [&] {
    MemoryStream stream;
    SaveDocument(*model, stream, RichEditDocumentFormat::OpenXml, u"");
    return stream.TakeData();
  };
  const std::vector<uint8_t> plain = save();
  model->EncryptionProperties().SetPassword(u"pass");
  const std::vector<uint8_t> encrypted = save();
  SetCurrentClock(nullptr);
  MemoryStream probe(encrypted);
  ASSERT_TRUE(OLECryptoContainer::IsOurStream(probe));
  WriteBytes(folder_ / "ours.docx", encrypted);

  if (missing_node.empty()) {
    fs::create_directories(folder_ / "node");
    const qw::testing::ToolResult node = OfficeCrypto(
        {"decrypt-all", "pass", (folder_ / "node").string(), (folder_ / "ours.docx").string()});
    EXPECT_EQ(node.exit_code, 0) << node.output;
    EXPECT_EQ(ReadBytes(folder_ / "node" / "ours.docx"), plain);
  }
  if (python) {
    const qw::testing::ToolResult decrypted = qw::testing::RunTool(
        {"/usr/bin/python3", "-m", "msoffcrypto", "-p", "pass", (folder_ / "ours.docx").string(),
         (folder_ / "python.docx").string()});
    EXPECT_EQ(decrypted.exit_code, 0) << decrypted.output;
    EXPECT_EQ(ReadBytes(folder_ / "python.docx"), plain);
    const qw::testing::ToolResult opened = qw::testing::RunTool(
        {"/usr/bin/python3", "-c",
         "import sys, docx; print('|'.join(p.text for p in docx.Document(sys.argv[1]).paragraphs))",
         (folder_ / "python.docx").string()});
    EXPECT_EQ(opened.exit_code, 0) << opened.output;
    EXPECT_EQ(opened.output, "locked|text\n");
  }

  {  // with the password
    const auto other = NewModel();
    other->EncryptionProperties().SetPassword(u"pass");
    Load(*other, encrypted);
    EXPECT_EQ(Describe(*other), expected);
  }
  {  // asked for it
    const auto other = NewModel();
    int asked = 0;
    other->EncryptionPassword().SetOnEncryptionPasswordQuery(
        [&](DocumentModel&, std::u16string& password) {
          ++asked;
          password = u"pass";
          return true;
        });
    Load(*other, encrypted);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(Describe(*other), expected);
  }
  for (const std::u16string& password : {std::u16string(u"wrong"), std::u16string()}) {
    const auto other = NewModel();
    other->EncryptionProperties().SetPassword(password);
    int errors = 0;
    try {
      Load(*other, encrypted);
    } catch (const Exception& e) {
      ++errors;
      EXPECT_EQ(e.Message(), Str(password.empty() ? StringId::OleCryptoContainerPasswordRequired
                                                  : StringId::OleCryptoContainerInvalidPassword));
    }
    EXPECT_EQ(errors, 1);
  }
  if (!missing_node.empty()) GTEST_SKIP() << missing_node;
  if (!python) GTEST_SKIP() << "python3-msoffcrypto-tool or python3-docx is not installed";
}

// Every docx/ package of the corpus, encrypted by us (Standard), decrypts with officecrypto-tool
// and with msoffcrypto-tool to exactly its own bytes; olefile lists our streams and the
// data-space storages whose names begin with U+0006.
TEST_F(DocxIndependentCryptoTools, OurEncryptionDecryptsWithBothToolsToTheSameBytes) {
  const std::string missing_node = MissingOfficeCryptoTool();
  const bool msoffcrypto =
      qw::testing::RunTool({"/usr/bin/python3", "-c", "import msoffcrypto, olefile"}).exit_code ==
      0;
  if (!missing_node.empty() && !msoffcrypto)
    GTEST_SKIP() << missing_node << "; python3-msoffcrypto-tool or python3-olefile is missing";
  fs::create_directories(folder_ / "ours");
  fs::create_directories(folder_ / "node");
  fs::create_directories(folder_ / "python");
  std::vector<fs::path> sources;
  for (const fs::directory_entry& entry : fs::directory_iterator(fs::path(QW_CORPUS_DIR) / "docx"))
    sources.push_back(entry.path());
  std::sort(sources.begin(), sources.end());
  std::vector<std::string> encrypted;
  for (const fs::path& source : sources) {
    const fs::path target = folder_ / "ours" / source.filename();
    WriteBytes(target, OLECryptoContainer::Encrypt(ReadBytes(source), SecretText(u"Sesame")));
    encrypted.push_back(target.string());
  }
  ASSERT_GT(encrypted.size(), 100u);

  if (missing_node.empty()) {
    std::vector<std::string> args = {"decrypt-all", "Sesame", (folder_ / "node").string()};
    args.insert(args.end(), encrypted.begin(), encrypted.end());
    const qw::testing::ToolResult decrypted = OfficeCrypto(args);
    EXPECT_EQ(decrypted.exit_code, 0) << decrypted.output;
    for (const fs::path& source : sources)
      EXPECT_EQ(ReadBytes(folder_ / "node" / source.filename()), ReadBytes(source))
          << "officecrypto-tool: " << source.filename();
  }
  if (!msoffcrypto) GTEST_SKIP() << "python3-msoffcrypto-tool or python3-olefile is not installed";
  // One interpreter for every file: msoffcrypto decrypts, olefile lists the entries of the
  // first file.
  const std::string script =
      "import sys, os, olefile, msoffcrypto\n"
      "out = sys.argv[1]\n"
      "for name in sys.argv[2:]:\n"
      "    with open(name, 'rb') as f:\n"
      "        office = msoffcrypto.OfficeFile(f)\n"
      "        office.load_key(password='Sesame')\n"
      "        with open(os.path.join(out, os.path.basename(name)), 'wb') as o:\n"
      "            office.decrypt(o)\n"
      "ole = olefile.OleFileIO(sys.argv[2])\n"
      "for entry in sorted(ole.listdir(streams=True, storages=True)):\n"
      "    print('/'.join(part.replace('\\x06', '^F') for part in entry))\n";
  std::vector<std::string> args = {"/usr/bin/python3", "-c", script, (folder_ / "python").string()};
  args.insert(args.end(), encrypted.begin(), encrypted.end());
  const qw::testing::ToolResult python = qw::testing::RunTool(args);
  ASSERT_EQ(python.exit_code, 0) << python.output;
  for (const fs::path& source : sources)
    EXPECT_EQ(ReadBytes(folder_ / "python" / source.filename()), ReadBytes(source))
        << "msoffcrypto-tool: " << source.filename();
  for (const char* entry :
       {"EncryptedPackage\n", "EncryptionInfo\n", "^FDataSpaces\n", "^FDataSpaces/DataSpaceMap\n",
        "^FDataSpaces/DataSpaceInfo\n", "^FDataSpaces/Version\n", "^FDataSpaces/TransformInfo\n"})
    EXPECT_NE(python.output.find(entry), std::string::npos) << entry << " in\n" << python.output;
  if (!missing_node.empty()) GTEST_SKIP() << missing_node;
}

}  // namespace
}  // namespace qw::docx
