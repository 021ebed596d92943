// Every HTML file of the corpus opens through the model's load entry point, as a user opens it,
// and gives the text LibreOffice gives (its text output in reference/txt/).
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include "base/base64.h"
#include "base/exception.h"
#include "base/utf.h"
#include "formats/core/document_content.h"
#include "formats/core/plain_text_format.h"
#include "formats/html/import/html_format.h"
#include "formats/html/import/html_read.h"
#include "model/core/service_manager.h"
#include "model/drawing/floating_object_anchor_run.h"
#include "model/fields/uri_stream_service.h"
#include "model/story/inline_picture_run.h"
#include "model/tables/story_tables.h"
#include "support/text_similarity.h"

namespace qw::html {
namespace {

namespace fs = std::filesystem;
using testing_support::TextSimilarity;

const fs::path kCorpus = QW_CORPUS_DIR;

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class HtmlCorpusTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterPlainTextFileFormats();
    RegisterHtmlImportFileFormat();
  }
  void TearDown() override {
    UnregisterHtmlImportFileFormat();
    UnregisterPlainTextFileFormats();
  }

  // The text of the main story, one line per paragraph; the error when the load failed.
  static std::u16string LoadText(const fs::path& file, std::u16string* error) {
    auto model = DocumentModel::Create();
    AddDocumentFormatServices(*model);
    try {
      LoadDocument(*model, file, RichEditDocumentFormat::Undefined);
    } catch (const Exception& e) {
      *error = e.Message();
      return {};
    }
    return StoryText(*model, u'\n');
  }
};

// Files whose text differs from LibreOffice's, with the reason.
const std::map<std::string, const char*> kExceptions = {
    // The meta says UTF-8, the bytes are windows-1256: strict decoding fails and detection reads
    // the Arabic, where LibreOffice follows the meta and shows question marks
    // (MisleadingCharsetReadsTheBytes checks the words).
    {"tika-testArabicMisleadingCharset.html", "detected encoding"},
    // LibreOffice marks page headers, footers and notes of its own HTML (div title=header,
    // sdfootnote anchors) and reads them back there; for this reader they are body text.
    {"lo-python-docx-hdr-header-footer.html", "header and footer in the body"},
    {"lo-poi-Bug54849.html", "header, footer and notes in the body"},
};

TEST_F(HtmlCorpusTest, EveryFileOpensWithLibreOfficesText) {
  int files = 0;
  for (const auto& entry : fs::directory_iterator(kCorpus / "html")) {
    const fs::path& file = entry.path();
    const std::string name = file.filename().string();
    ++files;
    std::u16string error;
    const std::u16string text = LoadText(file, &error);
    EXPECT_EQ(Utf16ToUtf8(error), "") << name;
    const std::u16string expected =
        Utf8ToUtf16(ReadFile(kCorpus / "reference" / "txt" / (name + ".txt")));
    const double similarity = TextSimilarity(text, expected);
    std::printf("%s similarity=%.3f\n", name.c_str(), similarity);
    if (kExceptions.count(name)) continue;
    EXPECT_GE(similarity, 0.9) << name << "\n--- read:\n"
                               << Utf16ToUtf8(text) << "\n--- LibreOffice:\n"
                               << Utf16ToUtf8(expected);
  }
  EXPECT_EQ(files, 23);
}

TEST_F(HtmlCorpusTest, MisleadingCharsetReadsTheBytes) {
  std::u16string error;
  const std::u16string text =
      LoadText(kCorpus / "html/tika-testArabicMisleadingCharset.html", &error);
  EXPECT_EQ(Utf16ToUtf8(error), "");
  EXPECT_NE(text.find(u"\u0627\u0644\u0644\u063A\u0629 \u0627\u0644\u0639\u0631\u0628\u064A\u0629"),
            std::u16string::npos);
}

TEST_F(HtmlCorpusTest, HostilePagesOpenWithTheirTextOnly) {
  struct Case {
    const char* file;
    const char16_t* present;
    const char16_t* absent;
  };
  const Case cases[] = {
      {"hostile/tika-testHTML_script_in_body.html", u"This is a test.", u"cool script"},
      // Quoted-printable mail text: the "=3D" stay, the words read.
      {"hostile/tika-test_ignore_IBM420.html", u"Hi, Luis, good morning.", nullptr},
      {"hostile/tika-testBrokenHTMLContainingRFC822.html", u"A heading", nullptr},
  };
  for (const Case& c : cases) {
    std::u16string error;
    const std::u16string text = LoadText(kCorpus / c.file, &error);
    EXPECT_EQ(Utf16ToUtf8(error), "") << c.file;
    EXPECT_NE(text.find(c.present), std::u16string::npos) << c.file << "\n" << Utf16ToUtf8(text);
    if (c.absent) {
      EXPECT_EQ(text.find(c.absent), std::u16string::npos) << c.file;
    }
  }
}

// The character set a page's meta names decides its text, whatever the label's spelling.
TEST_F(HtmlCorpusTest, CharsetLabelsOfThePagesDecideTheirText) {
  const std::pair<const char*, const char16_t*> cases[] = {
      // windows-1251: the words `uconv -f windows-1251` gives.
      {"html/tika-big-preamble.html",
       u"\u0410\u0433\u0435\u043D\u0442\u0441\u0442\u0432\u043E "
       u"\u043D\u0435\u0434\u0432\u0438\u0436\u0438\u043C\u043E\u0441\u0442\u0438"},
      // "unicode", a label no converter knows: the bytes are read as they are.
      {"html/tika-testHTML_charset_utf8.html", u"This is a sample text"},
      // A meta refresh reloads nothing: the page's text is read once.
      {"html/tika-testHTML.html", nullptr},
      {"html/tika-testXHTML.html", nullptr},
  };
  for (const auto& [file, words] : cases) {
    std::u16string error;
    const std::u16string text = LoadText(kCorpus / file, &error);
    EXPECT_EQ(Utf16ToUtf8(error), "") << file;
    if (words) {
      EXPECT_NE(text.find(words), std::u16string::npos) << file << "\n" << Utf16ToUtf8(text);
    } else {
      const std::u16string expected = Utf8ToUtf16(
          ReadFile(kCorpus / "reference" / "txt" / (fs::path(file).filename().string() + ".txt")));
      EXPECT_GE(TextSimilarity(text, expected), 0.9) << file;
    }
  }
}

// Pages whose look comes from their style blocks or style attributes.
TEST_F(HtmlCorpusTest, StyleRulesOfThePagesApply) {
  struct Case {
    const char* file;
    const char* what;
    bool (*holds)(const CharacterFormattingInfo&);
  };
  const Case cases[] = {
      // <td style="color: #151950">
      {"pandoc-html-reader.html", "a cell's own colour",
       [](const CharacterFormattingInfo& info) { return info.fore_color == 0xFF151950; }},
      // html { color: #1a1a1a }, inherited by the text
      {"pandoc-writer-html4.html", "the page's text colour",
       [](const CharacterFormattingInfo& info) { return info.fore_color == 0xFF1A1A1A; }},
      // style="color:#999999;font-size:8pt;"
      {"tika-resume.html", "grey 8 pt text",
       [](const CharacterFormattingInfo& info) {
         return info.fore_color == 0xFF999999 && info.double_font_size == 16;
       }},
  };
  for (const Case& c : cases) {
    auto model = DocumentModel::Create();
    AddDocumentFormatServices(*model);
    LoadDocument(*model, kCorpus / "html" / c.file, RichEditDocumentFormat::Undefined);
    const PieceTable& story = *model->MainPieceTable();
    bool found = false;
    for (int32_t i = 0; i < story.Runs().Count() && !found; ++i)
      found = story.Run(i)->GetRawText(story.TextBuffer()).size() > 0 &&
              c.holds(story.Run(i)->CharacterProperties().Info().Info());
    EXPECT_TRUE(found) << c.file << ": " << c.what;
  }
}

TEST_F(HtmlCorpusTest, EveryTableElementBecomesATable) {
  // The table start tags of each page as an HTML parser counts them; a page missing here has
  // none. Every one becomes a table of ours, nested ones included.
  const std::map<std::string, int32_t> kTables = {{"lo-poi-Bug54849.html", 2},
                                                  {"lo-poi-bug57031.html", 21},
                                                  {"lo-poi-bug65738.html", 2},
                                                  {"lo-poi-form_footnotes.html", 6},
                                                  {"lo-tika-testWORD_embedded_pics.html", 3},
                                                  {"pandoc-html-reader.html", 20},
                                                  {"pandoc-tables-html5.html", 7},
                                                  {"pandoc-writer-html4.html", 1},
                                                  {"tika-big-preamble.html", 38},
                                                  {"tika-boilerplate.html", 2},
                                                  {"tika-resume.html", 3}};
  for (const auto& entry : fs::directory_iterator(kCorpus / "html")) {
    const std::string name = entry.path().filename().string();
    auto model = DocumentModel::Create();
    AddDocumentFormatServices(*model);
    LoadDocument(*model, entry.path(), RichEditDocumentFormat::Undefined);
    const auto it = kTables.find(name);
    EXPECT_EQ(TablesOf(*model->MainPieceTable()).Count(), it == kTables.end() ? 0 : it->second)
        << name;
  }
}

// The pixel sizes of the main story's pictures, inline and floating, in the order of the text.
std::vector<Size> PictureSizes(const DocumentModel& model) {
  std::vector<Size> sizes;
  const PieceTable& story = *model.MainPieceTable();
  for (int32_t i = 0; i < story.Runs().Count(); ++i) {
    if (const auto* run = dynamic_cast<const InlinePictureRun*>(story.Run(i)))
      sizes.push_back(run->Image().SizeInPixels());
    else if (const auto* anchor = dynamic_cast<const FloatingObjectAnchorRun*>(story.Run(i));
             anchor != nullptr && anchor->PictureContent() != nullptr)
      sizes.push_back(anchor->PictureContent()->Image().SizeInPixels());
  }
  return sizes;
}

TEST_F(HtmlCorpusTest, DataPicturesLoadAtThePixelSizesOfTheirBytes) {
  // Each page's "data:" pictures as python3-pil reads the decoded addresses.
  const std::map<std::string, std::vector<Size>> kPictures = {
      {"lo-poi-bug57031.html", {{640, 480}, {624, 3}, {624, 3}, {624, 3}, {640, 480}}},
      // Four img tags without an address: placeholders of the width they ask, 28 pixels high.
      {"lo-poi-form_footnotes.html", {{71, 73}, {365, 28}, {365, 28}, {365, 28}, {365, 28}}},
      {"lo-tika-testWORD_embedded_pics.html",
       {{133, 100},
        {133, 100},
        {100, 75},
        {100, 75},
        {100, 75},
        {133, 100},
        {100, 75},
        {133, 100},
        {133, 100},
        {133, 100}}},
      {"pandoc-fb2-images-embedded.html", {{48, 32}}},
      {"tika-testHTML_embedded_img.html", {{100, 68}}},
  };
  for (const auto& [name, expected] : kPictures) {
    auto model = DocumentModel::Create();
    AddDocumentFormatServices(*model);
    LoadDocument(*model, kCorpus / "html" / name, RichEditDocumentFormat::Undefined);
    EXPECT_EQ(PictureSizes(*model), expected) << name;
  }
}

TEST_F(HtmlCorpusTest, PicturesOutsideThePagesFolderOrOnTheWebAreNotRead) {
  // A 50 x 40 pixel PNG.
  constexpr std::string_view kPng =
      "iVBORw0KGgoAAAANSUhEUgAAADIAAAAoCAIAAAAzED4bAAAAM0lEQVR42u3OAQkAAAjAsPcvrTVEBguwpg5KS0tLS0tL"
      "S0tLS0tLS0tLS0tLS0tL62NrAdfOyJokRI/eAAAAAElFTkSuQmCC";
  const fs::path folder =
      fs::temp_directory_path() / ("qw-html-corpus-" + std::to_string(getpid()));
  fs::remove_all(folder);
  fs::create_directories(folder);
  // Reads a copy of the page from the folder with a web service that records every request
  // and has no consent to fetch.
  const auto read = [&folder](const std::string& name, int32_t* requests) {
    fs::copy_file(kCorpus / "html" / name, folder / name, fs::copy_options::overwrite_existing);
    auto model = DocumentModel::Create();
    AddDocumentFormatServices(*model);
    auto service = std::make_shared<UriStreamService>();
    service->SetHttpFetcher([requests](const std::string&, int32_t, const UriCancelStatus&) {
      ++*requests;
      return std::optional<std::vector<uint8_t>>();
    });
    service->SetWebAccessAllowed(false);
    if (model->Services()->ServiceExists(ServiceTypeOf<IUriStreamService>()))
      model->Services()->RemoveService(ServiceTypeOf<IUriStreamService>());
    model->Services()->AddService<IUriStreamService>(service);
    LoadDocument(*model, folder / name, RichEditDocumentFormat::Undefined);
    return PictureSizes(*model);
  };
  int32_t requests = 0;
  // lalune.jpg and movie.jpg are not beside the page: placeholders of the default size.
  EXPECT_EQ(read("pandoc-html-reader.html", &requests), (std::vector<Size>{{28, 28}, {28, 28}}));
  // A picture beside the page is read, whatever its name says it is.
  {
    const std::vector<uint8_t> png = *DecodeBase64(kPng);
    std::ofstream file(folder / "lalune.jpg", std::ios::binary);
    file.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  }
  EXPECT_EQ(read("pandoc-html-reader.html", &requests), (std::vector<Size>{{50, 40}, {28, 28}}));
  // Root-relative and web pictures stay unread, even with the files they name inside the
  // page's folder: placeholders only, and no request goes out.
  const std::string preamble_page = ReadFile(kCorpus / "html" / "tika-big-preamble.html");
  int32_t planted = 0;
  for (size_t at = preamble_page.find("src=\"/"); at != std::string::npos;
       at = preamble_page.find("src=\"/", at + 1)) {
    const size_t start = at + 6;
    const std::string path = preamble_page.substr(start, preamble_page.find('"', start) - start);
    if (path.starts_with("/") || path.find("..") != std::string::npos) continue;
    fs::create_directories((folder / path).parent_path());
    fs::copy_file(folder / "lalune.jpg", folder / path, fs::copy_options::overwrite_existing);
    ++planted;
  }
  ASSERT_GT(planted, 0);
  const std::vector<Size> preamble = read("tika-big-preamble.html", &requests);
  EXPECT_FALSE(preamble.empty());
  for (const Size& size : preamble) EXPECT_NE(size, (Size{50, 40}));
  EXPECT_EQ(requests, 0);
  fs::remove_all(folder);
}

}  // namespace
}  // namespace qw::html
