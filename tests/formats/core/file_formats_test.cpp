/*
 * Tests how document formats get registered, listed and recognised. Formats go into static
 * registries; a manager made by Create() is filled from them and then answers for its own list,
 * which can be changed without touching the registry. The fixture registers five import formats
 * before each test and removes them afterwards, so no test sees another's leftovers. Detection
 * asks the importers to rate a stream and must leave the stream where it stood.
 */
#include "formats/core/file_formats.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "base/exception.h"
#include "base/stream.h"
#include "formats/core/format_ratings.h"
#include "formats/core/import_manager_service.h"
#include "formats/core/plain_text_format.h"
#include "formats/doc/import/doc_format.h"

namespace qw {
namespace {

namespace fs = std::filesystem;
using DF = RichEditDocumentFormat;

// Stand-ins for the readers of the other formats: their real ratings, nothing else.
template <DF F, int32_t (*Rate)(Stream&)>
class RatedImporter final : public IDocumentImporter, public IFormatRatingCalculator {
 public:
  // Returned by reference, so the filter is a function-local static that outlives the call.
  const FileDialogFilter& Filter() const override {
    static const FileDialogFilter kFilter(u"Test", {u"tst"});
    return kFilter;
  }
  std::unique_ptr<IImporterOptions> SetupLoading() const override {
    return std::make_unique<PlainTextDocumentImporterOptions>();
  }
  DF Format() const override { return F; }
  // Detection calls Calculate() alone, so a load that reports failure is enough for these tests.
  bool LoadDocument(CustomDocumentModel&, Stream&, IImporterOptions&) override { return false; }
  int32_t Calculate(Stream& stream) override { return Rate(stream); }
};

template <DF F, int32_t (*Rate)(Stream&)>
class RatedImportFormat final : public ImportFileFormat {
 public:
  // Static, so the format can be read from the type without making an instance.
  static constexpr DF kDocumentFormat = F;
  DF GetDocumentFormat() const override { return F; }
  std::unique_ptr<DocumentModelImporter> GetImporter(
      CustomDocumentModel&, std::shared_ptr<IImporterOptions>) const override {
    return nullptr;
  }
  std::shared_ptr<IDocumentImporter> GetDocumentImporter() const override {
    // Each call makes a new importer, so two managers do not share one.
    return std::make_shared<RatedImporter<F, Rate>>();
  }
};

using RtfFormat = RatedImportFormat<DF::Rtf, CalculateRtfFormatRating>;
// The HTML rating needs the HTML parser; none of these streams is HTML.
int32_t NoRating(Stream&) { return 0; }
using HtmlFormat = RatedImportFormat<DF::Html, NoRating>;
using OpenXmlFormat = RatedImportFormat<DF::OpenXml, CalculateOpenXmlFormatRating>;

// A missing file is recorded with ADD_FAILURE, since ASSERT cannot be used in a function that
// returns a value. The caller then carries on with an empty string.
std::string ReadCorpus(const std::string& relative) {
  const std::string path = std::string(QW_CORPUS_DIR) + "/" + relative;
  std::ifstream in(path, std::ios::binary);
  if (!in) ADD_FAILURE() << "missing fixture " << path;
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class FileFormats : public ::testing::Test {
 protected:
  void SetUp() override {
    // The registration order of the real formats.
    RegisterPlainTextFileFormats();
    ImportFileFormats::RegisterFileFormat<RtfFormat>();
    ImportFileFormats::RegisterFileFormat<HtmlFormat>();
    ImportFileFormats::RegisterFileFormat<OpenXmlFormat>();
    RegisterDocImportFormat();
    // The process id keeps test processes that run at the same time out of each other's folder.
    folder_ = fs::temp_directory_path() / ("qw_formats_test_" + std::to_string(::getpid()));
    fs::create_directories(folder_);
  }
  void TearDown() override {
    // The registries are static and outlive the fixture, so whatever SetUp added has to be taken
    // out by hand.
    for (DF f : {DF::Doc, DF::OpenXml, DF::Html, DF::Rtf})
      ImportFileFormats::UnRegisterFileFormat(f);
    UnregisterPlainTextFileFormats();
    fs::remove_all(folder_);
  }

  // A file stream on `content` saved under `name`.
  std::unique_ptr<FileStream> FileWith(const std::string& name, const std::string& content) {
    const fs::path path = folder_ / name;
    // The temporary ofstream is destroyed at the end of this statement, which flushes and closes
    // the file before FileStream opens it.
    std::ofstream(path, std::ios::binary) << content;
    return std::make_unique<FileStream>(path, FileStream::Mode::Read);
  }

  fs::path folder_;
};

TEST_F(FileFormats, RegistrationKeepsTheFirstDescriptorOfAFormat) {
  ImportFileFormats::RegisterFileFormat<ImportPlainTextFormat>();  // again: ignored
  // This factory offers an RTF descriptor under the plain text key. Had it replaced the first one,
  // the dynamic_cast below would give null.
  ImportFileFormats::RegisterFileFormat(DF::PlainText, [] {
    return std::unique_ptr<ImportFileFormat>(std::make_unique<RtfFormat>());
  });
  auto manager = DocumentImportManagerService::Create();
  EXPECT_EQ(manager->GetImporters().size(), 5u);
  EXPECT_NE(dynamic_cast<PlainTextDocumentImporter*>(manager->GetImporter(DF::PlainText).get()),
            nullptr);

  EXPECT_TRUE(ImportFileFormats::IsFormatSupported(DF::PlainText));
  EXPECT_FALSE(ImportFileFormats::IsFormatSupported(DF::Undefined));
  EXPECT_EQ(ExportFileFormats::GetFileExtension(DF::PlainText), u"txt");
  EXPECT_EQ(ExportFileFormats::GetFileExtension(DF::Undefined), u"");

  // One call removes both the import and the export side, as the two checks after it show.
  UnregisterPlainTextFileFormats();
  EXPECT_FALSE(ImportFileFormats::IsFormatSupported(DF::PlainText));
  EXPECT_EQ(ExportFileFormats::GetFileExtension(DF::PlainText), u"");
  UnregisterPlainTextFileFormats();  // nothing left to remove: no effect
  RegisterPlainTextFileFormats();
  EXPECT_TRUE(ExportFileFormats::IsFormatSupported(DF::PlainText));
}

TEST_F(FileFormats, ManagersListFormatsInDialogOrderAndRefuseDuplicates) {
  auto manager = DocumentImportManagerService::Create();
  std::vector<DF> order;
  for (const auto& importer : manager->GetImporters()) order.push_back(importer->Format());
  // Registration ran plain text, RTF, HTML, OpenXml, Doc, so the manager puts the importers in an
  // order of its own.
  EXPECT_EQ(order, (std::vector{DF::Doc, DF::Html, DF::OpenXml, DF::PlainText, DF::Rtf}));
  // Unlike the static registry, which ignores a second registration, a manager throws.
  EXPECT_THROW(manager->RegisterImporter(std::make_shared<PlainTextDocumentImporter>()),
               InvalidOperation);

  // Held as a shared pointer, so the importer stays alive while the manager, given just the raw
  // pointer, drops its own reference.
  const auto html = manager->GetImporter(DF::Html);
  manager->UnregisterImporter(html.get());
  manager->UnregisterImporter(nullptr);
  EXPECT_EQ(manager->GetImporter(DF::Html), nullptr);
  for (DF f : {DF::Doc, DF::OpenXml, DF::PlainText, DF::Rtf})
    EXPECT_NE(manager->GetImporter(f), nullptr) << static_cast<int>(f);
  manager->UnregisterAllImporters();
  EXPECT_TRUE(manager->GetImporters().empty());

  auto exporters = DocumentExportManagerService::Create();
  // ASSERT stops the test here, because the next line dereferences the exporter it looks up.
  ASSERT_EQ(exporters->GetExporters().size(), 1u);
  EXPECT_TRUE(exporters->GetExporter(DF::PlainText)->FormatEquals(DF::PlainText));
  EXPECT_THROW(exporters->RegisterExporter(std::make_shared<PlainTextDocumentExporter>()),
               InvalidOperation);
}

TEST_F(FileFormats, DetectionPicksTheBestRatingAndKeepsThePosition) {
  const std::string rtf = "{\\rtf1\\ansi Hello}";
  const std::string doc = ReadCorpus("doc/poi-Bug47742.doc");
  const std::string docx = ReadCorpus("docx/poi-SampleDoc.docx");
  struct Case {
    const char* name;
    std::string content;
    const char* file_name;  // nullptr: a memory stream
    DF detected;
  };
  // The .txt name lifts plain text to a certain rating. RTF is certain too, and plain text wins
  // that tie; a .doc still beats it, while a .docx rates lower and loses. The extension is
  // compared by case here, so b.TXT gets no lift and stays RTF.
  const Case cases[] = {
      {"empty", "", nullptr, DF::Undefined},
      {"unrecognised bytes", "\x01\x02 random", nullptr, DF::PlainText},
      {"rtf", rtf, nullptr, DF::Rtf},
      {"doc", doc, nullptr, DF::Doc},
      {"docx", docx, nullptr, DF::OpenXml},
      {"PK but no archive", "PK\x03\x04 not really a zip file", nullptr, DF::PlainText},
      {"rtf named .txt", rtf, "a.txt", DF::PlainText},
      {"rtf named .TXT", rtf, "b.TXT", DF::Rtf},
      {"doc named .txt", doc, "c.txt", DF::Doc},
      {"docx named .txt", docx, "d.txt", DF::PlainText},
  };
  auto manager = DocumentImportManagerService::Create();
  for (const Case& c : cases) {
    std::unique_ptr<Stream> stream;
    if (c.file_name)
      stream = FileWith(c.file_name, c.content);
    else
      stream = std::make_unique<MemoryStream>(c.content);
    EXPECT_EQ(manager->DetectFormat(stream.get()), c.detected) << c.name;
    EXPECT_EQ(stream->Position(), 0) << c.name;
  }
  EXPECT_EQ(manager->DetectFormat(nullptr), DF::Undefined);

  // Rating starts at the stream's current position: from 0 the two extra letters would hide the
  // RTF signature, from 2 it is found. The position must come back as 2, not 0.
  MemoryStream shifted("xx" + rtf);
  shifted.SetPosition(2);
  EXPECT_EQ(manager->DetectFormat(&shifted), DF::Rtf);
  EXPECT_EQ(shifted.Position(), 2);

  MemoryStream memory(rtf);
  // With no file name to help it, plain text is left out of the list once RTF is certain.
  EXPECT_EQ(manager->GetFormatRatings(&memory, DF::Undefined),
            (std::vector<RichEditDocumentFormatRating>{{DF::Rtf, kFormatRatingCertain}}));
  // The second argument names a format to leave out. Without RTF, what remains is plain text with
  // a rating of 0.
  EXPECT_EQ(manager->GetFormatRatings(&memory, DF::Rtf),
            (std::vector<RichEditDocumentFormatRating>{{DF::PlainText, 0}}));
  auto named = FileWith("e.txt", rtf);
  EXPECT_EQ(manager->GetFormatRatings(named.get(), DF::Undefined),
            (std::vector<RichEditDocumentFormatRating>{{DF::PlainText, kFormatRatingCertain},
                                                       {DF::Rtf, kFormatRatingCertain}}));
}

TEST_F(FileFormats, PackageRatingCountsRelationshipAndDocumentParts) {
  MemoryStream docx(ReadCorpus("docx/poi-SampleDoc.docx"));
  const int32_t rate = CalculateOpenXmlFormatRating(docx);
  // A real package scores above 1 yet below kFormatRatingLikely, which agrees with the .docx named
  // .txt being taken for plain text in the detection test.
  EXPECT_GT(rate, 1);
  EXPECT_LT(rate, kFormatRatingLikely);
  EXPECT_EQ(docx.Position(), 0);
  for (const char* broken : {"PK", "PK\x05\x06", "PK\x03\x04\x14\x00\x00\x00\x08\x00"}) {
    // Braces are needed: with parentheses this line would declare a function taking a string_view.
    MemoryStream stream{std::string_view(broken)};
    EXPECT_EQ(CalculateOpenXmlFormatRating(stream), 0) << broken;
    EXPECT_EQ(stream.Position(), 0);
  }
}

}  // namespace
}  // namespace qw
