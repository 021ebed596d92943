// Linked style sheets and the other addresses a page names: a sheet for the screen is read from
// the page's own folder, or from the web once the user allows it; nothing else reaches the network
// or the disk while a page opens.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/uri.h"
#include "formats/core/document_content.h"
#include "formats/core/plain_text_format.h"
#include "formats/html/import/html_format.h"
#include "formats/html/import/html_read.h"
#include "formats/html/import/html_tags.h"
#include "model/core/service_manager.h"
#include "model/fields/uri_stream_service.h"

namespace qw::html {
namespace {

namespace fs = std::filesystem;

// Colors carry their opacity in the top byte, so an opaque color differs from 0, which the tests
// below read as no color set.
constexpr AlphaColor kRed = 0xFFFF0000;
constexpr AlphaColor kBlue = 0xFF0000FF;

// A URI stream service whose web fetcher records each address it is asked for and answers with
// a sheet that makes paragraphs red.
struct RecordingWeb {
  // Replaces the model's stream service with one that records. The fetcher keeps a pointer to this
  // object, so the object must not be moved or copied and has to outlive the imports that may
  // fetch.
  explicit RecordingWeb(DocumentModel& model, bool allowed) {
    service = std::make_shared<UriStreamService>();
    service->SetHttpFetcher([this](const std::string& uri, int32_t, const UriCancelStatus&) {
      requests.push_back(uri);
      const std::string sheet = "p { color: red }";
      return std::optional<std::vector<uint8_t>>(std::vector<uint8_t>(sheet.begin(), sheet.end()));
    });
    // Without permission an import should not get as far as the fetcher, so the list of requests
    // stays empty.
    service->SetWebAccessAllowed(allowed);
    // A service already registered for the interface is removed before the new one is added.
    if (model.Services()->ServiceExists(ServiceTypeOf<IUriStreamService>()))
      model.Services()->RemoveService(ServiceTypeOf<IUriStreamService>());
    model.Services()->AddService<IUriStreamService>(service);
  }
  std::shared_ptr<UriStreamService> service;
  // In the order asked for, repeats included, so a test can compare both the sequence and the
  // number of fetches.
  std::vector<std::string> requests;
};

// Does what ReadHtml does, but puts the recording service into the model before the import and
// gives the page a web address, against which its relative links resolve.
HtmlRead ReadWebPage(const std::string& html, bool allowed, std::vector<std::string>* requests) {
  HtmlRead read;
  read.model = DocumentModel::Create();
  RecordingWeb web(*read.model, allowed);
  auto options = std::make_shared<HtmlDocumentImporterOptions>();
  options->SetSourceUri(u"https://example.test/docs/page.html");
  HtmlImporter importer(*read.model, options);
  MemoryStream stream(html);
  importer.Import(&stream);
  read.text = StoryText(*read.model);
  *requests = web.requests;
  return read;
}

TEST(HtmlLinks, SheetsForTheScreenLoadWithTheUsersConsent) {
  struct Case {
    const char* link;
    bool loaded;
  };
  // The type must be there, in capitals or not, while rel may be missing. A media list counts if
  // it has a plain screen or all, or if there is no list; print alone and a query with conditions
  // do not.
  const Case cases[] = {
      {"<link rel=stylesheet href=s.css>", false},  // no type: not a sheet to this reader
      {"<link rel=stylesheet type=TEXT/CSS media='screen, print' href=s.css>", true},
      {"<link type=text/css href=s.css>", true},
      {"<link type=text/css media=all href=s.css>", true},
      {"<link type=text/css media=print href=s.css>", false},
      {"<link type=text/css media='only screen and (min-width: 500px)' href=s.css>", false},
      {"<link type=text/css href=''>", false},
  };
  for (const Case& c : cases) {
    for (const bool allowed : {false, true}) {
      std::vector<std::string> requests;
      const HtmlRead read = ReadWebPage(std::string(c.link) + "<p>x</p>", allowed, &requests);
      // Both are needed: a link this reader takes for a screen sheet, and the user's consent.
      const bool loaded = c.loaded && allowed;
      EXPECT_EQ(requests, loaded ? std::vector<std::string>{"https://example.test/docs/s.css"}
                                 : std::vector<std::string>{})
          << c.link;
      // The color shows that the sheet was applied and not merely fetched, as no other rule on the
      // page sets one.
      EXPECT_EQ(RunFormatting(read, u"x").fore_color, loaded ? kRed : 0) << c.link;
    }
  }
}

TEST(HtmlLinks, ALinkedRuleFollowsEveryStyleBlockRuleAndTheTagsAfterTheLink) {
  std::vector<std::string> requests;
  // The second paragraph carries an id with a blue rule of its own, which by CSS weight would beat
  // a rule for p. It is expected red, so the linked rule wins over both style block rules. The
  // first paragraph comes before the link and stays blue. The address without a scheme takes https
  // from the page.
  const HtmlRead read = ReadWebPage(
      "<style>#x { color: blue } p { color: blue }</style><p>before</p>"
      "<link type=text/css href='//cdn.example.test/s.css'><p id=x>after</p>",
      true, &requests);
  EXPECT_EQ(requests, std::vector<std::string>{"https://cdn.example.test/s.css"});
  EXPECT_EQ(RunFormatting(read, u"before").fore_color, kBlue);
  EXPECT_EQ(RunFormatting(read, u"after").fore_color, kRed);
}

TEST(HtmlLinks, AWebBaseMovesTheAddressesAfterItAndNoOtherDoes) {
  struct Case {
    const char* base;
    const char* request;
  };
  // A base counts when it is a web address; an empty one and a file address leave the page's own
  // address in force.
  const Case cases[] = {
      {"<base href='https://other.test/css/'>", "https://other.test/css/s.css"},
      {"<base href=''>", "https://example.test/docs/s.css"},
      {"<base href='file:///etc/'>", "https://example.test/docs/s.css"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> requests;
    // The same link stands before and after the base, so the first request shows that a base does
    // not reach back. Where the base is ignored, the same address is expected twice.
    ReadWebPage(
        std::string("<link type=text/css href=s.css>") + c.base + "<link type=text/css href=s.css>",
        true, &requests);
    EXPECT_EQ(requests, (std::vector<std::string>{"https://example.test/docs/s.css", c.request}))
        << c.base;
  }
}

TEST(HtmlLinks, TagsMakeAddressesAbsoluteAgainstTheBase) {
  auto model = DocumentModel::Create();
  HtmlImporter importer(*model, std::make_shared<HtmlDocumentImporterOptions>());
  // GetAbsoluteUri is called through a tag, so one is created by hand; no page is read in this
  // test.
  const std::unique_ptr<TagBase> tag = CreateTag(importer, HtmlTagNameId::Anchor);
  ASSERT_TRUE(tag);
  struct Case {
    const char16_t* base;
    const char16_t* value;
    const char16_t* expected;
  };
  // Steps above the root are dropped: from /home/u/docs/ three ".." reach the root and the fourth
  // changes nothing, which gives /etc/passwd. A space is escaped as %20, but an escape already
  // there is not escaped again. A fragment is added to the whole address of the page.
  const Case cases[] = {
      {u"https://example.test/docs/page.html", u"s.css", u"https://example.test/docs/s.css"},
      {u"https://example.test/docs/page.html", u"../../x/s.css", u"https://example.test/x/s.css"},
      {u"https://example.test/docs/page.html", u"/s.css", u"https://example.test/s.css"},
      {u"https://example.test/docs/page.html", u"//cdn.test/s.css", u"https://cdn.test/s.css"},
      {u"https://example.test/docs/page.html", u"http://other.test/a b",
       u"http://other.test/a%20b"},
      {u"https://example.test/docs/page.html", u"#top", u"https://example.test/docs/page.html#top"},
      {u"file:///home/u/docs/page.html", u"pics/a%20b.png", u"file:///home/u/docs/pics/a%20b.png"},
      {u"file:///home/u/docs/page.html", u"../../../../etc/passwd", u"file:///etc/passwd"},
      {u"file://localhost/home/u/page.html", u"a.png", u"file://localhost/home/u/a.png"},
      {u"file:///home/u/page.html", u"data:,x", u"data:,x"},
      // No absolute base: the value alone.
      {u"", u"pics/a.png", u"pics/a.png"},
      {u"not a base", u"https://example.test/x", u"https://example.test/x"},
      {u"", u"file:///a/./b/../c", u"file:///a/c"},
      // No address at all: the value as it was.
      {u"https://example.test/", u"a\u0001b", u"a\u0001b"},
      {u"https://example.test/", u"http://host:port/", u"http://host:port/"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(tag->GetAbsoluteUri(c.base, c.value), c.expected) << Utf16ToUtf8(c.value);
}

TEST(HtmlLinks, ThePagesAddressBecomesAnAbsoluteBase) {
  EXPECT_EQ(HtmlImporter::GetAbsoluteBaseUri(u"https://example.test/a.html"),
            u"https://example.test/a.html");
  EXPECT_EQ(HtmlImporter::GetAbsoluteBaseUri(u""), u"");
  // A plain path becomes a file address, with its space escaped.
  EXPECT_EQ(HtmlImporter::GetAbsoluteBaseUri(u"/home/u/my page.html"),
            u"file:///home/u/my%20page.html");
  // A relative path is the program's own (a file named on its command line).
  EXPECT_EQ(HtmlImporter::GetAbsoluteBaseUri(u"docs/a.html"),
            Uri::FromLocalPath((fs::current_path() / "docs" / "a.html").string())->ToString());
}

// Gives each test a temporary folder with a page folder in it, and opens pages through the
// document loader, so that format detection and the page's own path take part.
class HtmlLinkFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    // The formats have to be registered before LoadDocument can find a reader. TearDown takes them
    // out in the opposite order, so that other tests start without them.
    RegisterPlainTextFileFormats();
    RegisterHtmlImportFileFormat();
    // The process id keeps test programs that run side by side apart.
    root_ = fs::temp_directory_path() / ("qw-html-link-" + std::to_string(getpid()));
    fs::create_directories(root_ / "page" / "css");
  }
  void TearDown() override {
    fs::remove_all(root_);
    UnregisterHtmlImportFileFormat();
    UnregisterPlainTextFileFormats();
  }
  static void Write(const fs::path& path, const std::string& text) {
    // The temporary stream is destroyed at the end of the statement, so the file is complete when
    // the next line opens it.
    std::ofstream(path, std::ios::binary) << text;
  }
  // The page opened as a user opens a file, with a web fetcher that records and never answers.
  std::unique_ptr<DocumentModel> Open(const fs::path& page, std::vector<std::string>* requests) {
    auto model = DocumentModel::Create();
    AddDocumentFormatServices(*model);
    // Comes after the format services are added, because it replaces whatever stream service the
    // model has by then. Web access stays off.
    RecordingWeb web(*model, false);
    LoadDocument(*model, page, RichEditDocumentFormat::Undefined);
    *requests = web.requests;
    return model;
  }
  fs::path root_;
};

TEST_F(HtmlLinkFiles, SheetsAreReadFromThePagesFolderOnly) {
  Write(root_ / "page" / "css" / "in.css", "p { color: red }");
  Write(root_ / "out.css", "p { color: red }");
  // The link lies in the page's folder but leads to a file outside it, so checking the path's text
  // alone would let it through.
  fs::create_symlink(root_ / "out.css", root_ / "page" / "css" / "leads-out.css");
  struct Case {
    std::string href;
    bool loaded;
  };
  // Paths are judged by where they end up: "css/../css/in.css" stays inside, while ".." written as
  // %2e%2e or with an escaped slash still climbs out. A file address may name no host or
  // localhost, but not another host. A query, an escaped NUL and the name of a folder all leave
  // the page without a sheet.
  const std::vector<Case> cases = {
      {"css/in.css", true},
      {"./css/%69n.css", true},
      {"../out.css", false},
      {(root_ / "out.css").string(), false},
      {"file://" + (root_ / "out.css").string(), false},
      {"css/leads-out.css", false},
      {"file://" + (root_ / "page" / "css" / "in.css").string(), true},
      {"file://localhost" + (root_ / "page" / "css" / "in.css").string(), true},
      {"file://elsewhere" + (root_ / "page" / "css" / "in.css").string(), false},
      {(root_ / "page" / "css" / "in.css").string(), true},
      {"css/../css/in.css", true},
      {"css/%2e%2e/%2E%2E/out.css", false},
      {"css/..%2F..%2Fout.css", false},
      {"css/sub/../../../out.css", false},
      {"linked-folder/out.css", false},
      {"css/in.css?x=1", false},
      {"css/in.css%00.png", false},
      {"css", false},
      {"ftp://example.test/in.css", false},
      {"javascript:alert(1)", false},
      {"css/a b.css", true},
      {"css/a%20b.css", true},
      // Escapes decode once: "lit%2541" names the file "lit%41".
      {"css/lit%2541.css", true},
      {"css/litA.css", false},
  };
  Write(root_ / "page" / "css" / "a b.css", "p { color: red }");
  // The name really holds a percent sign. Decoding "lit%2541" twice would look for litA.css, which
  // does not exist.
  Write(root_ / "page" / "css" / "lit%41.css", "p { color: red }");
  // Through this link "linked-folder/out.css" is the sheet above the page's folder, which exists
  // and would turn the text red if it were read.
  fs::create_directory_symlink(root_, root_ / "page" / "linked-folder");
  for (const Case& c : cases) {
    // Every case overwrites the same page, so the folder that its addresses are judged by does not
    // change.
    Write(root_ / "page" / "index.html",
          "<html><link type=text/css href=\"" + c.href + "\"><p>x</p></html>");
    std::vector<std::string> requests;
    // The text is left empty, since RunFormatting needs just the model.
    HtmlRead read{Open(root_ / "page" / "index.html", &requests), {}};
    EXPECT_EQ(RunFormatting(read, u"x").fore_color, c.loaded ? kRed : 0) << c.href;
    EXPECT_TRUE(requests.empty());
  }
  // A base naming another folder does not let the page read there.
  for (const std::string& base : {"file://" + root_.string() + "/", root_.string() + "/"}) {
    Write(root_ / "page" / "index.html",
          "<base href=\"" + base + "\"><link type=text/css href=out.css><p>x</p>");
    std::vector<std::string> requests;
    HtmlRead read{Open(root_ / "page" / "index.html", &requests), {}};
    EXPECT_EQ(RunFormatting(read, u"x").fore_color, 0) << base;
  }
}

// The page's own address, whatever form it comes in, is what its relative addresses resolve
// against; a folder name with a space or an escape is the folder's.
TEST_F(HtmlLinkFiles, AddressesResolveAgainstThePagesOwnAddressInEveryForm) {
  // The folder name has a space and a percent sign, the two characters that look different in a
  // path and in an address.
  const fs::path folder = root_ / "my pages" / "100%";
  fs::create_directories(folder / "css");
  Write(folder / "css" / "in.css", "p { color: red }");
  Write(root_ / "my pages" / "out.css", "p { color: red }");
  std::u16string encoded_folder;
  // Only the space and the percent sign are escaped; the rest is copied character by character,
  // which needs a temporary path in plain ASCII.
  for (const char c : folder.string()) {
    if (c == ' ')
      encoded_folder += u"%20";
    else if (c == '%')
      encoded_folder += u"%25";
    else
      encoded_folder += static_cast<char16_t>(c);
  }
  // One page in three forms: a plain path with the characters as they are, an escaped file
  // address, and one with a capital scheme, a host and a detour through a folder that need not
  // exist.
  const std::u16string sources[] = {
      Utf8ToUtf16((folder / "index.html").string()),
      u"file://" + encoded_folder + u"/index.html",
      u"FILE://localhost" + encoded_folder + u"/sub/../index.html",
  };
  for (const std::u16string& source : sources) {
    // For each form the sheet below the page's folder must load, and the one beside that folder,
    // in "my pages", must not.
    for (const auto& [href, loaded] : {std::pair{"css/in.css", true}, {"../out.css", false}}) {
      HtmlRead read;
      read.model = DocumentModel::Create();
      // Web access is allowed here, so the empty list below shows that local addresses are not
      // handed to the web fetcher.
      RecordingWeb web(*read.model, true);
      auto options = std::make_shared<HtmlDocumentImporterOptions>();
      options->SetSourceUri(source);
      HtmlImporter importer(*read.model, options);
      MemoryStream stream(std::string("<link type=text/css href=\"") + href + "\"><p>x</p>");
      importer.Import(&stream);
      EXPECT_EQ(RunFormatting(read, u"x").fore_color, loaded ? kRed : 0)
          << Utf16ToUtf8(source) << " " << href;
      EXPECT_TRUE(web.requests.empty());
    }
  }
  // A page without an address (pasted without a web source) reads no file at all.
  HtmlRead read;
  // The sheet exists and was readable in the loop above, so a missing color comes from the missing
  // page address and from nothing else.
  read.model = DocumentModel::Create();
  HtmlImporter importer(*read.model, std::make_shared<HtmlDocumentImporterOptions>());
  MemoryStream stream("<link type=text/css href=\"file://" + (folder / "css" / "in.css").string() +
                      "\"><p>x</p>");
  importer.Import(&stream);
  EXPECT_EQ(RunFormatting(read, u"x").fore_color, 0);
}

// The corpus pages that name sheets, scripts, pictures and objects on the web and beside them.
TEST_F(HtmlLinkFiles, CorpusPagesFetchNothingAndReadTheSheetBesideThem) {
  const fs::path corpus = QW_CORPUS_DIR;
  const auto read_file = [](const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  };
  // Open replaces the contents on every call, so each check below sees the requests of the last
  // page opened.
  std::vector<std::string> requests;
  Open(corpus / "html" / "tika-testHTML_head.html", &requests);
  EXPECT_TRUE(requests.empty());
  // The same page with the type its links lack still fetches nothing without consent.
  std::string head = read_file(corpus / "html" / "tika-testHTML_head.html");
  // The inserted text is 16 characters long, so the match moves to at + 16. Going on from at + 20
  // is past its start; a smaller step would find the same match again and never end.
  for (size_t at = 0; (at = head.find("rel=\"stylesheet\"", at)) != std::string::npos; at += 20)
    head.insert(at, "type=\"text/css\" ");
  // Makes sure that the edit took hold and that a sheet on the web is named in the form this
  // reader accepts. Without that, the empty list below would prove nothing.
  ASSERT_NE(head.find("type=\"text/css\" rel=\"stylesheet\" href=\"https://"), std::string::npos);
  Write(root_ / "page" / "head.html", head);
  Open(root_ / "page" / "head.html", &requests);
  EXPECT_TRUE(requests.empty());

  fs::copy_file(corpus / "html" / "tika-big-preamble.html", root_ / "page" / "preamble.html");
  // The first time, the sheet the page names is not beside it yet, and the page must open all the
  // same.
  Open(root_ / "page" / "preamble.html", &requests);
  EXPECT_TRUE(requests.empty());
  // Now the sheet is there. Its color is an unusual one, so the runs it styled can be told from
  // those colored by the page itself.
  Write(root_ / "page" / "continent.css", "* { color: #123456 }");
  const std::unique_ptr<DocumentModel> model = Open(root_ / "page" / "preamble.html", &requests);
  EXPECT_TRUE(requests.empty());
  const PieceTable& story = *model->MainPieceTable();
  int32_t styled = 0;
  // Counts runs whose color is that of the sheet with the opaque top byte added. One is enough, as
  // the test is about the sheet being read and not about which runs it reaches.
  for (int32_t i = 0; i < story.Runs().Count(); ++i)
    styled += story.Run(i)->CharacterProperties().Info().Info().fore_color == 0xFF123456;
  EXPECT_GT(styled, 0);
}

}  // namespace
}  // namespace qw::html
