/*
 * Imports small pages with img tags and checks the runs the importer leaves in the main story:
 * inline pictures, floating anchors, or a space where pictures are forbidden. One embedded PNG of
 * 50 x 40 pixels serves as data URI, local file and web answer, and since an unreadable address
 * gives a 28 x 28 placeholder, the pixel size alone tells whether a picture was read. Most tests
 * are tables of cases, each imported into a fresh model. Options, capabilities and services must
 * be set before the import starts, because the result is fixed once it ends.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <optional>
#include "base/base64.h"
#include "formats/html/import/html_read.h"
#include "model/core/document_capabilities_options.h"
#include "model/core/service_manager.h"
#include "model/drawing/floating_object_anchor_run.h"
#include "model/fields/uri_stream_service.h"
#include "model/formatting/floating_object_properties.h"
#include "model/images/office_image.h"
#include "model/story/inline_picture_run.h"

namespace qw::html {
namespace {

// A 50 x 40 pixel PNG without a resolution of its own (96 dpi).
constexpr char kPng50x40[] =
    "iVBORw0KGgoAAAANSUhEUgAAADIAAAAoCAIAAAAzED4bAAAAM0lEQVR42u3OAQkAAAjAsPcvrTVEBguwpg5KS0tLS0tLS0"
    "tL"
    "S0tLS0tLS0tLS0tL62NrAdfOyJokRI/eAAAAAElFTkSuQmCC";

// The scheme is a parameter so that a test can spell it in capitals.
std::string DataUri(const std::string& scheme = "data:") {
  return scheme + "image/png;base64," + kPng50x40;
}

// Collects the inline pictures in story order; a floating picture sits in an anchor run and is not
// among them. The pointers belong to the model, which must outlive the vector.
std::vector<const InlinePictureRun*> Pictures(const DocumentModel& model) {
  std::vector<const InlinePictureRun*> pictures;
  const PieceTable& story = *model.MainPieceTable();
  for (int32_t i = 0; i < story.Runs().Count(); ++i)
    if (const auto* run = dynamic_cast<const InlinePictureRun*>(story.Run(i)))
      pictures.push_back(run);
  return pictures;
}

TEST(HtmlImageTags, SizesScaleThePictureAndKeepItsShape) {
  struct Case {
    std::string attributes;
    float scale_x;
    float scale_y;
  };
  // Scales are percentages of the picture's own 50 x 40 pixels: width=100 is 100 / 50 = 200,
  // height=20 is 20 / 40 = 50, and 75pt is 100 pixels at 96 dpi, so 200 again. With both sides
  // given each scale stands alone, as in 25 x 80, which gives 50 and 200.
  const std::vector<Case> cases = {
      {"", 100, 100},
      // Only one side given: the other follows, so the picture keeps its aspect.
      {"width=100", 200, 200},
      {"height=20", 50, 50},
      {"width=100 height=80", 200, 200},
      {"width=25 height=80", 50, 200},
      {"width=75pt", 200, 200},
      // Relative sizes are not scales of the picture's own size.
      {"width=50%", 100, 100},
  };
  for (const Case& c : cases) {
    const HtmlRead read = ReadHtml("<p>a<img " + c.attributes + " src=\"" + DataUri() + "\">b");
    const auto pictures = Pictures(*read.model);
    // An assertion, since the lines below index the first picture.
    ASSERT_EQ(pictures.size(), 1u) << c.attributes;
    EXPECT_FLOAT_EQ(pictures[0]->ScaleX(), c.scale_x) << c.attributes;
    EXPECT_FLOAT_EQ(pictures[0]->ScaleY(), c.scale_y) << c.attributes;
    // The size asked for changes the scales, while the image itself keeps its pixels.
    EXPECT_EQ(pictures[0]->Image().SizeInPixels(), (Size{50, 40})) << c.attributes;
  }
}

TEST(HtmlImageTags, AddressesAreReadOnceAndOnlyWhereAllowed) {
  // "DATA:" counts as well; two tags of one address share one picture.
  const HtmlRead read =
      ReadHtml("<img src=\"" + DataUri("DATA:") + "\"><img src=\"" + DataUri("DATA:") + "\">");
  const auto pictures = Pictures(*read.model);
  ASSERT_EQ(pictures.size(), 2u);
  // Compares addresses, not contents: two equal copies of the picture would fail here.
  EXPECT_EQ(&pictures[0]->Image().Image(), &pictures[1]->Image().Image());

  // Map and area leave nothing.
  EXPECT_EQ(ReadHtml("<map name=m><area href=x shape=rect></map>text").text, u"text");

  // Pictures forbidden: a space stands for each.
  auto model = DocumentModel::Create();
  // The model has to be changed before the import, which is why this part builds its importer by
  // hand instead of calling ReadHtml. The cast to a reference throws if the capabilities are of
  // another type.
  dynamic_cast<DocumentCapabilitiesOptions&>(model->DocumentCapabilities())
      .SetInlinePictures(DocumentCapability::Disabled);
  HtmlImporter importer(*model, std::make_shared<HtmlDocumentImporterOptions>());
  const std::string page = "a<img src=\"" + DataUri() + "\">b";
  MemoryStream stream(page);
  importer.Import(&stream);
  EXPECT_EQ(StoryText(*model), u"a b");
}

// The pixel size of each picture of the story.
std::vector<Size> PictureSizes(const DocumentModel& model) {
  std::vector<Size> sizes;
  for (const InlinePictureRun* run : Pictures(model)) sizes.push_back(run->Image().SizeInPixels());
  return sizes;
}

// Without a worker thread to fetch them, background loading changes nothing the reader makes.
TEST(HtmlImageTags, PicturesReadTheSameWithAndWithoutBackgroundLoading) {
  // The same page must give the same sizes with the option on and off, for a picture that is read
  // and for one that is missing.
  for (const bool async : {true, false}) {
    auto options = std::make_shared<HtmlDocumentImporterOptions>();
    options->SetAsyncImageLoading(async);
    const HtmlRead read = ReadHtml(
        "<img src=\"" + DataUri() + "\"><img src=missing.png width=28 height=28>", options);
    EXPECT_EQ(PictureSizes(*read.model), (std::vector<Size>{{50, 40}, {28, 28}})) << async;
  }
}

TEST(HtmlImageTags, MissingPicturesShowBoundedPlaceholders) {
  struct Case {
    const char* html;
    Size pixels;
  };
  // Without a size in the tag the placeholder is 28 x 28 pixels. A modest request such as 40 x 30
  // becomes the placeholder's own pixel size, while 100000 x 100000 does not, so a page cannot
  // make the reader allocate a bitmap that large.
  const std::vector<Case> cases = {
      {"<img src=\"data:image/png;base64,AAAA\">", {28, 28}},
      {"<img src=\"missing.png\" width=40 height=30>", {40, 30}},
      {"<img src=\"/etc/hostname\">", {28, 28}},
      // A huge request gets the small shared placeholder, shown at the size asked for.
      {"<img src=\"missing.png\" width=100000 height=100000>", {28, 28}},
  };
  for (const Case& c : cases) {
    const HtmlRead read = ReadHtml(std::string("a") + c.html + "b");
    // Three characters are "a", one for the picture's run, and "b": the missing picture still
    // takes its place in the line.
    EXPECT_EQ(read.text.size(), 3u) << c.html;
    const std::vector<Size> expected = {c.pixels};
    EXPECT_EQ(PictureSizes(*read.model), expected) << c.html;
  }
}

TEST(HtmlImageTags, AlignedPicturesFloatUnlessTheStyleOrTheOptionsSayNot) {
  struct Case {
    std::string attributes;
    bool ignore_float;
    // An empty value means that no anchor is expected and the picture stays an inline run.
    std::optional<RichEditShapeHorizontalAlignment> side;  // none: in the line
  };
  const std::vector<Case> cases = {
      {"align=right", false, RichEditShapeHorizontalAlignment::Right},
      {"align=LEFT", false, RichEditShapeHorizontalAlignment::Left},
      {"style=\"float:right\"", false, RichEditShapeHorizontalAlignment::Right},
      {"align=right style=\"float:none\"", false, std::nullopt},
      {"align=right", true, std::nullopt},
      {"align=middle", false, std::nullopt},
  };
  for (const Case& c : cases) {
    auto options = std::make_shared<HtmlDocumentImporterOptions>();
    // With this set, align=right no longer makes the picture float.
    options->SetIgnoreFloatProperty(c.ignore_float);
    const HtmlRead read =
        ReadHtml("<p>a<img " + c.attributes + " width=100 src=\"" + DataUri() + "\">b", options);
    const PieceTable& story = *read.model->MainPieceTable();
    // Stays null when the story has no floating picture; each page has a single img, so at most
    // one anchor is expected.
    const FloatingObjectAnchorRun* anchor = nullptr;
    for (int32_t i = 0; i < story.Runs().Count(); ++i)
      if (const auto* run = dynamic_cast<const FloatingObjectAnchorRun*>(story.Run(i)))
        anchor = run;
    EXPECT_EQ(anchor != nullptr, c.side.has_value()) << c.attributes;
    // The picture must be in one place or the other: a floating one may not leave an inline run
    // behind as well.
    EXPECT_EQ(Pictures(*read.model).size(), c.side ? 0u : 1u) << c.attributes;
    // The two checks above do not stop the test, so a case that failed them could arrive here with
    // a null anchor.
    if (!anchor || !c.side) continue;
    const FloatingObjectProperties& properties = anchor->FloatingObjectProperties();
    EXPECT_EQ(properties.HorizontalPositionAlignment(), *c.side) << c.attributes;
    EXPECT_EQ(properties.TextWrapType(), DrawingObjectTextWrapType::Square) << c.attributes;
    // Width given only: the height follows the picture's shape, never 0.
    EXPECT_EQ(properties.ActualSize(), (Size{1500, 1200})) << c.attributes;
  }
}

TEST(HtmlImageTags, LocalPathsStayInsideThePagesFolder) {
  namespace fs = std::filesystem;
  // The process id in the name keeps test programs running at the same time out of each other's
  // folder.
  const fs::path root = fs::temp_directory_path() / ("qw-html-img-" + std::to_string(getpid()));
  fs::create_directories(root / "page" / "pictures");
  const std::vector<uint8_t> png = *DecodeBase64(std::string_view(kPng50x40));
  // The same picture is put below the page's folder and one level above it, so a refused address
  // fails because of where it points and not because the file is absent.
  for (const fs::path& path : {root / "page" / "pictures" / "in.jpg", root / "outside.png"}) {
    // The stream closes at the end of each pass, so the file is complete before an import reads
    // it.
    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  }
  const std::string outside = (root / "outside.png").string();
  struct Case {
    // In "pictures/%69n.jpg" the escape %69 is the letter i, so the address names in.jpg.
    std::string src;
    bool read;  // else a placeholder stands for it
  };
  // The file is a PNG whatever its name says.
  const std::vector<Case> cases = {
      {"pictures/in.jpg", true},
      {"./pictures/in.jpg", true},
      {"pictures/missing.png", false},
      {"../outside.png", false},
      {outside, false},
      {"file://" + outside, false},
      {"/outside.png", false},
      {"file://" + (root / "page" / "pictures" / "in.jpg").string(), true},
      {"pictures/%69n.jpg", true},
      {"pictures/../../outside.png", false}};
  for (const Case& c : cases) {
    auto options = std::make_shared<HtmlDocumentImporterOptions>();
    // The page file itself is not created; its path just tells the importer which folder the
    // relative addresses start from.
    options->SetSourceUri(Utf8ToUtf16((root / "page" / "index.html").string()));
    const HtmlRead read = ReadHtml("<img src=\"" + c.src + "\">", options);
    const Size expected = c.read ? Size{50, 40} : Size{28, 28};
    EXPECT_EQ(PictureSizes(*read.model), std::vector<Size>{expected}) << c.src;
  }
  // The checks above are expectations and not assertions, so a failed case still gets here and the
  // folder is removed.
  fs::remove_all(root);
}

TEST(HtmlImageTags, WebPicturesWaitForConsentAndAreFetchedOnce) {
  for (const bool allowed : {false, true}) {
    auto model = DocumentModel::Create();
    auto service = std::make_shared<UriStreamService>();
    // The fetcher counts through a reference to this variable, which therefore has to outlive the
    // import below.
    int32_t requests = 0;
    service->SetHttpFetcher([&](const std::string&, int32_t, const UriCancelStatus&) {
      ++requests;
      return std::optional<std::vector<uint8_t>>(*DecodeBase64(std::string_view(kPng50x40)));
    });
    service->SetWebAccessAllowed(allowed);
    // A service already registered for this interface is taken out first, so that the counting one
    // is the one the importer finds.
    if (model->Services()->ServiceExists(ServiceTypeOf<IUriStreamService>()))
      model->Services()->RemoveService(ServiceTypeOf<IUriStreamService>());
    model->Services()->AddService<IUriStreamService>(service);
    auto options = std::make_shared<HtmlDocumentImporterOptions>();
    options->SetSourceUri(u"https://example.test/docs/page.html");
    HtmlImporter importer(*model, options);
    const std::string page = "<img src=\"a.png\"><img src=\"/docs/a.png\">";
    MemoryStream stream(page);
    importer.Import(&stream);
    // One request serves both tags when access is allowed; without consent the fetcher is not
    // called at all and both show the placeholder.
    EXPECT_EQ(requests, allowed ? 1 : 0);
    const Size shown = allowed ? Size{50, 40} : Size{28, 28};
    EXPECT_EQ(PictureSizes(*model), (std::vector<Size>{shown, shown}));
  }
}

}  // namespace
}  // namespace qw::html
