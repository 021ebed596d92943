// Files from elsewhere are read as what they are or refused with their format's error: a document
// of a format without a reader here never loads as plain text.
#include <gtest/gtest.h>

#include <unistd.h>
#include <memory>

#include <filesystem>
#include <fstream>
#include <string>

#include "base/code_page.h"
#include "base/exception.h"
#include "base/messages.h"
#include "base/stream.h"
#include "base/utf.h"
#include "formats/core/content_signatures.h"
#include "formats/core/document_content.h"
#include "formats/core/file_formats.h"
#include "formats/core/plain_text_format.h"
#include "formats/doc/import/doc_format.h"
#include "formats/html/import/html_format.h"
#include "formats/rtf/import/rtf_format.h"
#include "model/document/document_model.h"
#include "model/document/piece_table.h"
#include "model/story/simple_paragraph.h"
#include "model/story/text_runs.h"
#include "support/message_of.h"

namespace qw {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;
using testing_support::MessageOf;

// Looked up by id instead of spelled out, so the tests follow a change of wording. They compare
// messages because the tests catch these errors through one common exception type.
const std::u16string kUnsupported = Str(StringId::RichEditExceptionUnsupportedFormatException);
const std::u16string kEncrypted = Str(StringId::RichEditExceptionEncryptedFile);
const std::u16string kInvalidRtf = Str(StringId::RichEditExceptionInvalidRtfFile);
const std::u16string kOldWord = Str(StringId::RichEditExceptionUnsupportedDocVersion);
const std::u16string kNotOle = Str(StringId::RichEditExceptionInvalidOleDocument);
const std::u16string kInvalidDoc = Str(StringId::RichEditExceptionInvalidDocFile);

std::string Utf16(std::u16string_view text, bool big_endian) {
  std::string bytes;
  for (char16_t c : text) {
    const char low = static_cast<char>(c & 0xFF);
    const char high = static_cast<char>(c >> 8);
    // The braces build a string of exactly two characters, so a zero byte is kept.
    bytes += big_endian ? std::string{high, low} : std::string{low, high};
  }
  return bytes;
}
std::string Utf16Le(std::u16string_view text) { return Utf16(text, false); }
std::string Utf16Be(std::u16string_view text) { return Utf16(text, true); }

// An HTML reader that only counts the documents it is given; it rates nothing itself.
class CountingHtmlImporter final : public IDocumentImporter {
 public:
  // Static because GetDocumentImporter makes a new importer on every call, so a count held in the
  // object would be lost. A test sets it to 0 before it counts.
  static inline int loads = 0;
  const FileDialogFilter& Filter() const override {
    // Filter returns a reference, so the filter has to outlive the call.
    static const FileDialogFilter kFilter(u"Test", {u"htm"});
    return kFilter;
  }
  std::unique_ptr<IImporterOptions> SetupLoading() const override {
    return std::make_unique<PlainTextDocumentImporterOptions>();
  }
  RichEditDocumentFormat Format() const override { return RichEditDocumentFormat::Html; }
  // Touches neither model nor stream and returns true, so the counter is the only trace of a load.
  bool LoadDocument(CustomDocumentModel&, Stream&, IImporterOptions&) override {
    ++loads;
    return true;
  }
};

class CountingHtmlFormat final : public ImportFileFormat {
 public:
  static constexpr RichEditDocumentFormat kDocumentFormat = RichEditDocumentFormat::Html;
  RichEditDocumentFormat GetDocumentFormat() const override { return kDocumentFormat; }
  std::unique_ptr<DocumentModelImporter> GetImporter(
      CustomDocumentModel&, std::shared_ptr<IImporterOptions>) const override {
    // There is no model importer to give; the counting is done by the importer that
    // GetDocumentImporter returns.
    return nullptr;
  }
  std::shared_ptr<IDocumentImporter> GetDocumentImporter() const override {
    return std::make_shared<CountingHtmlImporter>();
  }
};

// Registers readers for plain text, RTF and DOC only. HTML and OpenXml are left out on purpose of
// these cases: their files must be recognised and refused, and a test that needs an HTML reader
// adds and removes it itself.
class OutsideFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    SetSystemAnsiCodePageOverride(1252);
    RegisterPlainTextFileFormats();
    RegisterRtfImportFileFormat();
    RegisterDocImportFormat();
    // The process id keeps test programs that run at the same time out of each other's folder.
    // Tests within one process reuse the name, as TearDown removes the folder after each.
    folder_ = fs::temp_directory_path() / ("qw_outside_test_" + std::to_string(::getpid()));
    fs::create_directories(folder_);
  }
  void TearDown() override {
    // Undone after every test, code page included, so other suites in the program do not meet
    // these formats.
    UnregisterDocImportFormat();
    UnregisterRtfImportFileFormat();
    UnregisterPlainTextFileFormats();
    SetSystemAnsiCodePageOverride(0);
    fs::remove_all(folder_);
  }
  // The file's name says nothing of its format: only its content decides.
  fs::path Write(const std::string& bytes) {
    // The name is fixed, so each call overwrites the file of the call before; load it before
    // writing the next.
    const fs::path path = folder_ / "file";
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }
  // A fresh model each time: what a failed load leaves behind is not under test here.
  static std::u16string LoadError(const fs::path& path) {
    const std::unique_ptr<DocumentModel> owned_model = DocumentModel::Create();
    DocumentModel& model = *owned_model;
    AddDocumentFormatServices(model);
    // The DOC reader refuses old and encrypted files as invalid operations, as the format's
    // errors are.
    return MessageOf<Exception>(
        [&] { LoadDocument(model, path, RichEditDocumentFormat::Undefined); });
  }

  fs::path folder_;
};

TEST_F(OutsideFiles, ContentOfAFormatWithoutAReaderIsRefusedWithItsError) {
  struct Case {
    const char* name;
    // A std::string, since several cases contain zero bytes. Those literals need the s suffix: as
    // a plain literal, the first ZIP case would end at its first \0.
    std::string bytes;
    std::u16string error;
  };
  // The expected error depends on whether the recognised format has a reader here. RTF-like and
  // compound content reaches its reader and gets that reader's error, while HTML, XML and ZIP have
  // none and give kUnsupported. Where a digit follows \0 it is written in hex (\x31), as \01 would
  // be read as one octal escape.
  const Case cases[] = {
      {"ZIP package", "PK\x03\x04\x14\0\x06\0 not really deflated"s, kUnsupported},
      {"empty ZIP", "PK\x05\x06"s + std::string(18, '\0'), kUnsupported},
      // RTF has its reader: content that only resembles RTF gets the reader's error.
      {"RTF fragment", "{\\pard\\ql Hello\\par}", kInvalidRtf},
      {"RTF after a byte-order mark", "\xEF\xBB\xBF{\\rtf1 x}", kInvalidRtf},
      {"HTML", "<!DOCTYPE html>\n<html><body>Hello</body></html>", kUnsupported},
      {"HTML after a comment", "<!--\n licence\n-->\n<html>x</html>", kUnsupported},
      {"HTML fragment", "  <p>Simple</p>", kUnsupported},
      {"Word 2", "\xDB\xA5-\0\x31@\t\x04"s + std::string(32, '\0'), kOldWord},
      {"Word for DOS", "\x31\xBE\0\0\0\xAB"s + std::string(32, '\0'), kOldWord},
      {"WordPerfect", "\xFFWPC\x10\0\0\0\x01\x0A"s, kUnsupported},
      {"binary", "\x01\x02\x03\x04 data \x05\x06"s, kUnsupported},
      {"NUL bytes", std::string(64, '\0'), kUnsupported},
      // Compound files go to the DOC reader: a damaged one is an invalid DOC file.
      {"compound file without a directory", "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1"s, kInvalidDoc},
      {"HTML in UTF-16 with its mark", Utf16Le(u"\uFEFF<html><body>Hello</body></html>"),
       kUnsupported},
      {"HTML in UTF-16 big-endian without a mark", Utf16Be(u"<!DOCTYPE html><p>Hi</p>"),
       kUnsupported},
      {"WordML",
       "<?xml version=\"1.0\"?>\n<?mso-application progid=\"Word.Document\"?>\n"
       "<w:wordDocument xmlns:w=\"urn:w\"><w:body><w:p><w:r><w:t>Hi</w:t></w:r></w:p>"
       "</w:body></w:wordDocument>",
       kUnsupported},
      {"WordML in UTF-16", Utf16Le(u"\uFEFF<?xml version=\"1.0\"?><w:wordDocument/>"),
       kUnsupported},
      {"other XML", "<?xml version=\"1.0\"?><note><to>x</to></note>", kUnsupported},
  };
  // EXPECT_EQ lets the remaining cases run after a failure, and the name tells which one failed.
  for (const Case& c : cases) EXPECT_EQ(LoadError(Write(c.bytes)), c.error) << c.name;
}

TEST_F(OutsideFiles, RtfOpensWithItsReader) {
  // One small RTF under a name without extension, so its content must decide, and one corpus file
  // that has its extension.
  for (const fs::path& path :
       {Write("{\\rtf1\\ansi Hello}"), fs::path(QW_CORPUS_DIR) / "rtf/pandoc-unicode.rtf"}) {
    const std::unique_ptr<DocumentModel> model = DocumentModel::Create();
    AddDocumentFormatServices(*model);
    EXPECT_NO_THROW(LoadDocument(*model, path, RichEditDocumentFormat::Undefined)) << path;
    // A load that read nothing would not throw either, so some text is required as well.
    EXPECT_GT(model->MainPieceTable()->DocumentEndLogPosition(), 0) << path;
  }
}

TEST_F(OutsideFiles, HtmlOpensWithItsReaderOnceRegistered) {
  RegisterHtmlImportFileFormat();
  const std::unique_ptr<DocumentModel> model = DocumentModel::Create();
  AddDocumentFormatServices(*model);
  EXPECT_NO_THROW(LoadDocument(*model, fs::path(QW_CORPUS_DIR) / "html/tika-testHTML.html",
                               RichEditDocumentFormat::Undefined));
  // The fixture's TearDown does not know this format. It is removed before the ASSERT below, which
  // would leave the test early and keep it registered for later tests.
  UnregisterHtmlImportFileFormat();
  // The heading, then the paragraph with its link's text; the title and the markup stay out.
  const PieceTable& main = *model->MainPieceTable();
  // ASSERT, because the lines below take paragraph 0.
  ASSERT_EQ(main.Paragraphs().Count(), 2);
  std::u16string heading;
  const Paragraph& first = *main.Paragraphs()[0];
  // Stops before the paragraph's last run, so that run's text is not part of the heading compared.
  // The characters lie in the piece table's shared buffer, which each run needs to give its text.
  for (int32_t r = first.FirstRunIndex(); r < first.LastRunIndex(); ++r)
    heading += main.Run(r)->GetRawText(main.TextBuffer());
  EXPECT_EQ(heading, u"Test Indexation Html");
  // The link in the second paragraph is read as a field.
  EXPECT_EQ(main.Fields().Count(), 1);
}

// A rights-managed document whose block is not encrypted opens the notice stored in it.
TEST_F(OutsideFiles, DocOpensWithItsReader) {
  // Both files keep their .doc names, and a fresh model for each keeps the text of one from
  // passing for that of the other.
  for (const char* file : {"doc/poi-Bug47742.doc", "encrypted/tika-testWORD_protected_drm.doc"}) {
    const std::unique_ptr<DocumentModel> model = DocumentModel::Create();
    AddDocumentFormatServices(*model);
    const fs::path path = fs::path(QW_CORPUS_DIR) / file;
    EXPECT_NO_THROW(LoadDocument(*model, path, RichEditDocumentFormat::Undefined)) << file;
    EXPECT_GT(model->MainPieceTable()->DocumentEndLogPosition(), 0) << file;
  }
}

TEST_F(OutsideFiles, TextThatMerelyResemblesAFormatStillOpens) {
  // Near misses of the refused cases: "PK" without the bytes that follow it in a ZIP, "<" without
  // a known tag after it, braces without \rtf. One control character in a long line is still text,
  // where the short "binary" case with six of them is refused. Only the absence of an error is
  // checked, not the text read.
  for (const std::string& bytes :
       {"{ braces } and \\backslash"s, "<not markup at all"s, "a < b > c\r\n<p> later"s,
        "PK is a greeting"s, "tab\tpage\fescape\x1B[0m end\x1A"s,
        "a stray \x05 control in a longer line of ordinary text, as old files have"s,
        "\xEF\xBB\xBF<?xml?>"s}) {
    const std::unique_ptr<DocumentModel> owned_model = DocumentModel::Create();
    DocumentModel& model = *owned_model;
    AddDocumentFormatServices(model);
    EXPECT_NO_THROW(LoadDocument(model, Write(bytes), RichEditDocumentFormat::Undefined)) << bytes;
  }
}

TEST_F(OutsideFiles, CorpusDocumentsAreRefusedWithTheirFormatsError) {
  struct Case {
    const char* file;
    std::u16string error;
  };
  // These files keep their own names, so the extension has a say as well as the content. An
  // encrypted .docx is a compound file, not a ZIP, which is why it gives kEncrypted while an
  // ordinary .docx gives kUnsupported.
  const Case cases[] = {
      {"docx/poi-SampleDoc.docx", kUnsupported},
      {"docx/mammoth-empty.docx", kUnsupported},
      {"html/tika-testHTML_utf8.html", kUnsupported},
      {"html/pandoc-tables-html5.html", kUnsupported},
      {"encrypted/poi-PasswordProtected.doc", kEncrypted},
      {"encrypted/tika-protected_normal_case.docx", kEncrypted},
      {"hostile/poi-Word6.doc", kOldWord},
      // Named .doc, these go to the DOC reader, which finds no compound file.
      {"hostile/poi-word2.doc", kNotOle},
      {"hostile/tika-testWordPerfect_42.doc", kNotOle},
      {"hostile/tika-testWORD_truncated.docx", kUnsupported},
      {"hostile/pandoc-tables.rtf", kInvalidRtf},
      {"hostile/tika-testBrokenHTMLContainingRFC822.html", kUnsupported},
  };
  for (const Case& c : cases) {
    const fs::path path = fs::path(QW_CORPUS_DIR) / c.file;
    // Without this check a missing fixture would show up as a wrong error message.
    ASSERT_TRUE(fs::exists(path)) << "missing fixture " << path;
    EXPECT_EQ(LoadError(path), c.error) << c.file;
  }
}

TEST_F(OutsideFiles, RecognisedContentGoesToItsReaderWhenOneIsRegistered) {
  // Registered before the model gets its services, as the fixture does with its own formats. The
  // file loaded below is one that the corpus test above expects to be refused while HTML has no
  // reader.
  ImportFileFormats::RegisterFileFormat<CountingHtmlFormat>();
  CountingHtmlImporter::loads = 0;
  const std::unique_ptr<DocumentModel> owned_model = DocumentModel::Create();
  DocumentModel& model = *owned_model;
  AddDocumentFormatServices(model);
  LoadDocument(model, fs::path(QW_CORPUS_DIR) / "html/tika-testHTML_utf8.html",
               RichEditDocumentFormat::Undefined);
  ImportFileFormats::UnRegisterFileFormat<CountingHtmlFormat>();
  // Exactly one: the recognised file reaches the reader, and is not handed to it twice.
  EXPECT_EQ(CountingHtmlImporter::loads, 1);
}

TEST_F(OutsideFiles, RecognitionLeavesTheStreamWhereItWas) {
  MemoryStream stream(std::string("xx{\\rtf1 x}"));
  // Starts behind "xx", so RTF is found only if recognition looks from the current position and
  // not from the start of the stream.
  stream.SetPosition(2);
  const std::optional<RecognizedContent> recognized = RecognizeContent(stream);
  ASSERT_TRUE(recognized.has_value());
  EXPECT_EQ(recognized->format, RichEditDocumentFormat::Rtf);
  // The position must be back at 2, or a reader that takes over the stream would miss the start of
  // the content.
  EXPECT_EQ(stream.Position(), 2);
}

}  // namespace
}  // namespace qw
