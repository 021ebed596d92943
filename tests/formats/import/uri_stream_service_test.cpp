/*
 * Checks how the bytes behind an address are found and, in the other direction, how pictures and
 * style sheets are given addresses. UriStreamService asks its providers in turn until one returns
 * bytes, and a newly registered provider goes to the front. UriProviderService likewise lets a
 * later provider answer first. Relative paths need a base folder and web addresses need
 * permission, so a new service reaches neither. The tests that touch the disk work in folders
 * under the temporary directory and remove them at the end.
 */
#include "model/fields/uri_stream_service.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "base/base64.h"
#include "base/utf.h"
#include "formats/import/web_fetching.h"
#include "model/fields/uri_provider_service.h"
#include "platform/images/picture.h"
#include "support/local_http_server.h"

namespace qw {
namespace {

std::vector<uint8_t> Bytes(std::string_view text) { return {text.begin(), text.end()}; }

class CountingProvider : public IUriStreamProvider {
 public:
  // Returning nothing lets the search go on, so the count shows that this provider was asked
  // without changing the outcome.
  std::optional<std::vector<uint8_t>> GetStream(std::u16string_view, int32_t) override {
    ++calls;
    return std::nullopt;
  }
  int calls = 0;
};

TEST(DataUri, DecodesPicturesAndOctetStreamsInBase64Only) {
  // The escape \x89 ends at the P because that is not a hex digit; a letter from A to F there
  // would be read as part of the escape.
  const std::string png = EncodeBase64(Bytes("\x89PNG bytes"));
  struct Case {
    std::u16string uri;
    std::optional<std::vector<uint8_t>> expected;
  };
  const std::u16string encoded = Utf8ToUtf16(png);
  const std::u16string escaped = u"data:image/png;base64,AAE%3D";  // "AAE=" escaped
  // AAE= stands for the bytes 0 and 1. Among these cases only base64 data of an image or
  // octet-stream type decodes, the scheme has to be in lower case, and percent escapes are undone
  // before decoding.
  const Case cases[] = {
      {u"data:image/png;base64," + encoded, Bytes("\x89PNG bytes")},
      {u"data:application/octet-stream;base64,AAE=", std::vector<uint8_t>{0, 1}},
      {u"data:image/png," + encoded, std::nullopt},
      {u"data:text/plain;base64,AAE=", std::nullopt},
      {u"data:application/pdf;base64,AAE=", std::nullopt},
      {u"data:image/png;utf8,AAE=", std::nullopt},
      {u"DATA:image/png;base64,AAE=", std::nullopt},
      {escaped, std::vector<uint8_t>{0, 1}},
      {u"http://example.org/a.png", std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DecodeDataUri(c.uri), c.expected) << Utf16ToUtf8(c.uri);
  }
}

TEST(UriStreamService, ProvidersAreAskedInOrderAndBlankAddressesAskNone) {
  UriStreamService service;
  ASSERT_EQ(service.Providers().size(), 2u);
  EXPECT_NE(dynamic_cast<LocalUriStreamProvider*>(service.Providers()[0].get()), nullptr);
  EXPECT_NE(dynamic_cast<WebUriStreamProvider*>(service.Providers()[1].get()), nullptr);
  auto counting = std::make_shared<CountingProvider>();
  service.RegisterProvider(counting);
  // A null provider is ignored: the counting one stays in front, and removing it below brings the
  // count back to 2.
  service.RegisterProvider(nullptr);
  EXPECT_EQ(service.Providers().front(), counting);
  EXPECT_EQ(service.GetStream(u""), std::nullopt);
  EXPECT_EQ(service.GetStream(u"  \t "), std::nullopt);
  EXPECT_EQ(counting->calls, 0);
  EXPECT_EQ(service.GetStream(u"nothing-here.png"), std::nullopt);
  EXPECT_EQ(counting->calls, 1);
  service.UnregisterProvider(counting.get());
  EXPECT_EQ(service.Providers().size(), 2u);
  service.RegisterProvider(std::make_shared<DataStringUriStreamProvider>());
  EXPECT_EQ(service.GetStream(u"data:application/octet-stream;base64,AAE="),
            (std::vector<uint8_t>{0, 1}));
}

TEST(UriStreamService, RelativePathsResolveAgainstTheDocumentsFolderOnly) {
  const auto folder = std::filesystem::temp_directory_path() / "qw_uri_local_test";
  std::filesystem::create_directories(folder);
  // The temporary stream is destroyed at the end of this statement, which closes the file, so its
  // content is on disk before the service reads it.
  std::ofstream(folder / "picture.bin", std::ios::binary) << "local";
  UriStreamService service;
  EXPECT_EQ(service.GetStream(u"picture.bin"), std::nullopt);  // no document folder yet
  service.SetBaseDirectory(folder);
  EXPECT_EQ(service.GetStream(u"picture.bin"), Bytes("local"));
  EXPECT_EQ(service.GetStream(Utf8ToUtf16("file://" + (folder / "picture.bin").string())),
            Bytes("local"));
  // A query is not cut off a file address; it counts as part of the name, and no such file exists.
  EXPECT_EQ(service.GetStream(Utf8ToUtf16("file://" + (folder / "picture.bin").string() + "?x")),
            std::nullopt);
  EXPECT_EQ(service.GetStream(u"ftp://example.org/picture.bin"), std::nullopt);
  std::filesystem::remove_all(folder);
}

// Opt-in (QW_HTTP_TESTS=1): the web provider fetches only once the user allowed it.
TEST(UriStreamService, WebAddressesAreFetchedOnlyWhenAllowed) {
  testing::LocalHttpServer server;
  if (!server.Start()) GTEST_SKIP() << "set QW_HTTP_TESTS=1 to run the local server tests";
  server.AddFile("p.bin", "served");
  UriStreamService service;
  InstallHttpFetcher(service);
  const std::u16string url = Utf8ToUtf16(server.Url("p.bin"));
  // Having a fetcher installed is not enough: until access is allowed, the address gives nothing
  // even though the server has the file.
  EXPECT_EQ(service.GetStream(url), std::nullopt);
  service.SetWebAccessAllowed(true);
  EXPECT_EQ(service.GetStream(url, 5000), Bytes("served"));
  // The cancel callback says yes at once, so nothing comes back although the same address has just
  // been served.
  EXPECT_EQ(service.AsyncGetStream(url, 5000, [] { return true; }), std::nullopt);
}

TEST(FileBasedUriProvider, NamesFilesOneAfterAnotherPerKind) {
  const auto folder = std::filesystem::temp_directory_path() / "qw_uri_provider_test";
  // Files left from an earlier run could affect the numbering. The folder is not made again here,
  // so the provider has to create it when it writes the first file.
  std::filesystem::remove_all(folder);
  const std::u16string root = Utf8ToUtf16((folder / "page.html").string());
  auto png = OfficeImage::CreateImage(EncodePng(Bitmap::Create(2, 2, PixelFormat::Rgb24)));
  auto jpeg = OfficeImage::CreateImage(EncodeJpeg(Bitmap::Create(2, 2, PixelFormat::Rgb24), 80));
  UriProviderService service;
  EXPECT_EQ(service.CreateImageUri(root, png.get(), u"page_files/"), u"page_files/image0.png");
  EXPECT_EQ(service.CreateImageUri(root, png.get(), u"page_files/"), u"page_files/image1.png");
  EXPECT_EQ(service.CreateImageUri(root, jpeg.get(), u"page_files/"), u"page_files/image0.jpg");
  // The prefix page_files/ appears only in the returned address; the file itself goes into the
  // folder that holds the page.
  EXPECT_TRUE(std::filesystem::exists(folder / "image1.png"));
  // With no picture or no style text there is nothing to write, and the address is empty.
  EXPECT_EQ(service.CreateImageUri(root, nullptr, u""), u"");
  EXPECT_EQ(service.CreateCssUri(root, u"", u""), u"");
  const std::u16string css =
      service.CreateCssUri(root, u"p { font-family: \u00C9l\u00E9gant }", u"");
  // Without a relative prefix the address is the full file path. Style sheets have a number of
  // their own, so this one starts at 0 after three images.
  EXPECT_EQ(css, Utf8ToUtf16("file://" + (folder / "style0.css").string()));
  std::ifstream in(folder / "style0.css");
  // The extra parentheses around the first iterator keep the line from being parsed as a function
  // declaration.
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(text, "@charset \"UTF-8\";\np { font-family: \xC3\x89l\xC3\xA9gant }");

  auto data = std::make_shared<DataStringUriProvider>();
  service.RegisterProvider(data);
  const std::u16string uri = service.CreateImageUri(root, png.get(), u"");
  EXPECT_TRUE(uri.starts_with(u"data:image/png;base64,"));
  // Decoding the address gives back exactly the image's stored bytes, so the two directions agree.
  EXPECT_EQ(DecodeDataUri(uri), std::vector<uint8_t>(png->Data().begin(), png->Data().end()));
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace qw
