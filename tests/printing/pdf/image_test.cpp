/*
 * Builds small pictures in memory, draws them into PDF documents and checks how the images are
 * stored. Most tests save the document, let qpdf check its structure and search the raw bytes for
 * dictionary entries, which can be matched even when streams are compressed. The image list
 * printed by pdfimages shows which pictures carry a soft mask. The last test asks the resource
 * list directly without saving.
 */
#include "printing/pdf/image.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <sstream>

#include "pdf_test_support.h"
#include "printing/pdf/document.h"
#include "printing/pdf/page_content.h"
#include "printing/pdf/pattern.h"

namespace qw::pdf {
namespace {

// Alpha follows x, from 0 in column 0 to 39 * 6 = 234 in the last one, so no pixel is fully opaque
// and the picture needs a soft mask.
std::shared_ptr<const Picture> AlphaPng() {
  Bitmap b = Bitmap::Create(40, 30, PixelFormat::Rgba32);
  for (int32_t y = 0; y < b.height; ++y) {
    for (int32_t x = 0; x < b.width; ++x) {
      uint8_t* p = b.Row(y).data() + 4 * x;
      p[0] = static_cast<uint8_t>(x * 6);
      p[1] = static_cast<uint8_t>(y * 8);
      p[2] = 128;
      p[3] = static_cast<uint8_t>(x * 6);
    }
  }
  return Picture::Decode(EncodePng(b));
}

// The fixed seed gives the same noise on each call, so two separately built photos can be expected
// to end up as one stored image.
std::shared_ptr<const Picture> Photo() {
  Bitmap b = Bitmap::Create(32, 32, PixelFormat::Rgb24);
  std::mt19937 rng(7);
  for (uint8_t& v : b.pixels) v = static_cast<uint8_t>(rng());
  return Picture::Decode(EncodeJpeg(b, 85));
}

std::shared_ptr<const Picture> PalettePng() {
  Bitmap b = Bitmap::Create(16, 16, PixelFormat::Indexed8);
  // Entries hold alpha, red, green and blue from the high byte down. Entry 3 is fully transparent
  // and the others are opaque, so a single colour key can express the transparency.
  b.palette = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0x00000000};
  for (size_t i = 0; i < b.pixels.size(); ++i) b.pixels[i] = static_cast<uint8_t>(i % 4);
  return Picture::Decode(EncodePng(b));
}

std::shared_ptr<const Picture> GreyPng() {
  Bitmap b = Bitmap::Create(16, 16, PixelFormat::Indexed8);
  // The factor 0x010101 copies i into all three colours: i = 0x7F gives 0xFF7F7F7F. The 16 x 16
  // pixels below use each entry once.
  for (uint32_t i = 0; i < 256; ++i) b.palette.push_back(0xFF000000u | i * 0x010101u);
  b.grayscale_palette = true;
  for (size_t i = 0; i < b.pixels.size(); ++i) b.pixels[i] = static_cast<uint8_t>(i);
  return Picture::Decode(EncodePng(b));
}

// pdfimages -list rows: image number -> (type, colour, bits per component)
std::map<int, std::string> ListImages(const std::filesystem::path& path) {
  const auto list = testing::RunTool({"pdfimages", "-list", path.string()});
  EXPECT_EQ(list.exit_code, 0) << list.output;
  std::map<int, std::string> rows;
  std::istringstream in(list.output);
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream cols(line);
    int page = 0, num = 0, w = 0, h = 0, comp = 0, bpc = 0;
    std::string type, color;
    // The heading and the dashed rule fail at the first integer and are skipped. A row starting "1
    // 0 image 40 30 rgb 3 8" becomes rows[0] = "image rgb 8".
    if (!(cols >> page >> num >> type >> w >> h >> color >> comp >> bpc)) continue;
    rows[num] = type + " " + color + " " + std::to_string(bpc);
  }
  return rows;
}

TEST(Image, PicturesGetTheirColourSpacesAndSoftMasks) {
  testing::TempDir dir;
  for (bool compress : {false, true}) {
    File file;
    file.SetCompressStreams(compress);
    PageContent& c = file.AddPage().Content();
    c.DrawGraphic(std::make_unique<GraphicInfo>(AlphaPng(), RectF{10, 10, 110, 85}));
    c.DrawGraphic(std::make_unique<GraphicInfo>(Photo(), RectF{120, 10, 220, 110}));
    c.DrawGraphic(std::make_unique<GraphicInfo>(PalettePng(), RectF{10, 120, 60, 170}));
    c.DrawGraphic(std::make_unique<GraphicInfo>(GreyPng(), RectF{70, 120, 120, 170}));
    // The same picture on another page is the same image object.
    file.AddPage().Content().DrawGraphic(
        std::make_unique<GraphicInfo>(Photo(), RectF{0, 0, 50, 50}));
    const auto path = dir.File("images.pdf");
    file.SaveToFile(path);
    const auto check = testing::RunTool({"qpdf", "--check", path.string()});
    EXPECT_EQ(check.exit_code, 0) << check.output;
    const std::map<int, std::string> rows = ListImages(path);
    ASSERT_EQ(rows.size(), 6u) << compress;  // the photo twice, once per page
    EXPECT_EQ(rows.at(0), "image rgb 8");
    EXPECT_EQ(rows.at(1), "smask gray 8");
    EXPECT_EQ(rows.at(2), "image rgb 8");
    EXPECT_EQ(rows.at(3), "image index 8");
    EXPECT_EQ(rows.at(4), "image index 8");
    const std::string pdf = testing::ReadFileBytes(path);
    EXPECT_NE(pdf.find("/Filter /DCTDecode"), std::string::npos);
    // The alpha picture with its mask, the photo, the palette picture and the grey one take Im0 to
    // Im4, so a second copy of the photo would be Im5.
    EXPECT_EQ(pdf.find("/Im5 "), std::string::npos) << "the photo was stored twice";
    // The palette picture's transparency is a colour key on index 3, which is why no smask row
    // follows it in the list.
    EXPECT_NE(pdf.find("/Mask [3 3]"), std::string::npos);
    EXPECT_NE(pdf.find("/ColorSpace [/Indexed /DeviceGray 255 <"), std::string::npos);
    EXPECT_EQ(pdf.find("/DecodeParms") != std::string::npos, compress);
  }
}

TEST(Image, JpegConversionKeepsSoftMasksReadable) {
  testing::TempDir dir;
  for (bool compress : {false, true}) {
    File file;
    file.SetCompressStreams(compress);
    file.SetUseJPEGCompression(true);
    file.SetJPEGQuality(100);
    PageContent& c = file.AddPage().Content();
    c.DrawGraphic(std::make_unique<GraphicInfo>(AlphaPng(), RectF{10, 10, 110, 85}));
    c.DrawGraphic(std::make_unique<GraphicInfo>(PalettePng(), RectF{10, 120, 60, 170}));
    const auto path = dir.File("jpeg.pdf");
    file.SaveToFile(path);
    const auto check = testing::RunTool({"qpdf", "--check", path.string()});
    EXPECT_EQ(check.exit_code, 0) << compress << check.output;
    const std::map<int, std::string> rows = ListImages(path);
    ASSERT_EQ(rows.size(), 4u) << compress;
    EXPECT_EQ(rows.at(0), "image rgb 8");
    EXPECT_EQ(rows.at(1), "smask gray 8");
    // JPEG samples are colours, not palette indices, so a key on index 3 no longer applies. The
    // palette picture gets a soft mask instead.
    EXPECT_EQ(rows.at(3), "smask gray 8");
    // Rendering makes a reader decode the pictures and masks. The printed text is searched as well
    // as the exit code, so a reported error fails the test even if the tool ends with 0.
    const auto render =
        testing::RunTool({"pdftoppm", "-r", "10", path.string(), dir.File("r").string()});
    EXPECT_EQ(render.exit_code, 0) << render.output;
    EXPECT_EQ(render.output.find("Error"), std::string::npos) << compress << render.output;
  }
}

TEST(Image, TiledPictureIsAnImagePattern) {
  testing::TempDir dir;
  File file;
  file.SetCompressStreams(true);
  PageContent& c = file.AddPage().Content();
  c.FillRectByGraphic({10, 10, 200, 200}, 16, 16, std::make_unique<GraphicInfo>(PalettePng()));
  c.FillRectByGraphic({210, 10, 400, 200}, 16, 16, std::make_unique<GraphicInfo>(PalettePng()));
  // Two separate but equal pictures with the same 16 x 16 cell share one pattern.
  EXPECT_EQ(c.PatternList().Count(), 1u);
  EXPECT_NE(c.Operators().find("/Pattern cs\r\n/Pattern0 scn\r\n"), std::string::npos);
  const auto path = dir.File("tiles.pdf");
  file.SaveToFile(path);
  const auto check = testing::RunTool({"qpdf", "--check", path.string()});
  EXPECT_EQ(check.exit_code, 0) << check.output;
  const std::string pdf = testing::ReadFileBytes(path);
  EXPECT_NE(pdf.find("/Resources\r\n<<\r\n/XObject <</Im0 "), std::string::npos);
}

TEST(Image, BitmapAlphaIsDropped) {
  File file;
  Bitmap b = Bitmap::Create(2, 2, PixelFormat::Rgba32);
  Resources& resources = file.Catalog().Resources();
  // The index is 0 and the count stays 1; a mask would have been a second image, as it is for
  // AlphaPng.
  EXPECT_EQ(resources.AddImage(std::make_unique<GraphicInfo>(Picture::FromBitmap(b))), 0);
  EXPECT_EQ(resources.ImageList().Count(), 1u);  // no soft mask although alpha is 0
  EXPECT_EQ(resources.AddImage(nullptr), -1);
}

}  // namespace
}  // namespace qw::pdf
