// Pictures: their formats, sizes and scales, the data as hexadecimal digits or \bin bytes, one
// image for equal bytes, and the bitmap words the format checks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "formats/rtf/import/image_info.h"
#include "model/core/unit_converters.h"
#include "model/document/document_model.h"
#include "model/document/piece_table.h"
#include "model/images/office_image.h"
#include "model/story/inline_picture_run.h"
#include "platform/images/picture.h"
#include "rtf_test_support.h"

namespace qw::rtf {
namespace {

// Writes the high half of a byte first, as \pict data expects: 0x7F becomes "7f".
std::string Hex(const std::vector<uint8_t>& bytes) {
  static const char kDigits[] = "0123456789abcdef";
  std::string text;
  for (const uint8_t b : bytes) {
    text += kDigits[b >> 4];
    text += kDigits[b & 15];
  }
  return text;
}

std::vector<uint8_t> Png(int32_t width, int32_t height) {
  return EncodePng(Bitmap::Create(width, height, PixelFormat::Rgb24));
}

// A Windows metafile of a header and its end record.
std::vector<uint8_t> Wmf() {
  return {0x01, 0x00, 0x09, 0x00, 0x00, 0x03, 0x0C, 0x00, 0x00, 0x00, 0x00, 0x00,
          0x03, 0x00, 0x00, 0x00, 0x00, 0x00, 0x03, 0x00, 0x00, 0x00, 0x00, 0x00};
}

// The pointers lead into the model that `read` owns, so `read` must outlive the result. Runs of
// other kinds are passed over, which lets callers check by size that exactly the expected pictures
// were made.
std::vector<const InlinePictureRun*> Pictures(const RtfRead& read) {
  std::vector<const InlinePictureRun*> result;
  const PieceTable& piece_table = *read.model->MainPieceTable();
  for (int32_t i = 0; i < piece_table.Runs().Count(); ++i)
    if (auto* run = dynamic_cast<const InlinePictureRun*>(piece_table.Run(i)))
      result.push_back(run);
  return result;
}

// `words` carries its own backslashes; the space after it ends the last control word, so that the
// first digits of the data are not taken for its parameter. The letters on both sides show where
// the picture landed.
RtfRead ReadPicture(const std::string& words, const std::vector<uint8_t>& bytes) {
  return ReadRtf("{\\rtf1 a{\\pict" + words + " " + Hex(bytes) + "}b}");
}

TEST(RtfPictures, PngScaledByItsGoalKeepsItsNaturalSize) {
  // 4 pixels at 96 dpi are 60 twips: a goal of 120 is 200 %.
  const RtfRead read = ReadPicture("\\pngblip\\picw100\\pich100\\picwgoal120", Png(4, 2));
  ASSERT_EQ(read.error, u"");
  const auto pictures = Pictures(read);
  ASSERT_EQ(pictures.size(), 1u);
  EXPECT_FLOAT_EQ(pictures[0]->ScaleX(), 200);
  EXPECT_FLOAT_EQ(pictures[0]->ScaleY(), 100);
  const auto& units = read.model->UnitConverter();
  // The natural size comes from the pixels, at 15 twips each: 4 x 15 = 60 and 2 x 15 = 30. The 100
  // given by \picw and \pich does not enter into it.
  EXPECT_EQ(pictures[0]->OriginalSize(),
            (Size{units.TwipsToModelUnits(60), units.TwipsToModelUnits(30)}));
  EXPECT_EQ(pictures[0]->Image().SizeInPixels(), (Size{4, 2}));
  EXPECT_EQ(read.text.size(), 3u);
}

TEST(RtfPictures, ScalesAndGoals) {
  // A scale of 0 counts as not given and becomes 100. In the second case the goal of 30 is half of
  // the natural 60 twips, and 150 % of that half is 75; the height has no goal and stays at 100.
  const std::pair<const char*, std::pair<float, float>> cases[] = {
      {"\\pngblip\\picscalex0\\picscaley50", {100, 50}},
      {"\\pngblip\\picscalex150\\picwgoal30", {75, 100}},
      // Crops are read and not applied.
      {"\\pngblip\\piccropl100\\piccropt20", {100, 100}},
      // Products beyond 32 bits are formed in 64 and clamped.
      {"\\pngblip\\picscalex2147483647\\picwgoal2147483647\\picscaley2147483647",
       {2147483647.0f, 2147483647.0f}},
  };
  for (const auto& [words, scales] : cases) {
    const RtfRead read = ReadPicture(words, Png(4, 2));
    ASSERT_EQ(read.error, u"") << words;
    const auto pictures = Pictures(read);
    ASSERT_EQ(pictures.size(), 1u) << words;
    EXPECT_FLOAT_EQ(pictures[0]->ScaleX(), scales.first) << words;
    EXPECT_FLOAT_EQ(pictures[0]->ScaleY(), scales.second) << words;
  }
}

TEST(RtfPictures, MetafileSizeInHundredthsOfMillimetre) {
  // For this metafile \picw and \pich do set the natural size, unlike for a PNG: 1000 and 500 are
  // 10 mm by 5 mm. With no goal or scale word both scales stay at 100.
  const RtfRead read = ReadPicture("\\wmetafile8\\picw1000\\pich500", Wmf());
  ASSERT_EQ(read.error, u"");
  const auto pictures = Pictures(read);
  ASSERT_EQ(pictures.size(), 1u);
  EXPECT_FLOAT_EQ(pictures[0]->ScaleX(), 100);
  EXPECT_FLOAT_EQ(pictures[0]->ScaleY(), 100);
  const auto& units = read.model->UnitConverter();
  EXPECT_EQ(pictures[0]->OriginalSize(),
            (Size{units.HundredthsOfMillimeterToModelUnitsRound(1000),
                  units.HundredthsOfMillimeterToModelUnitsRound(500)}));
}

TEST(RtfPictures, EqualBytesShareOneImage) {
  const std::vector<uint8_t> png = Png(3, 3);
  // The same bytes as spaced hexadecimal digits and as binary data.
  std::string spaced;
  // A space follows every digit, so it also parts the two digits of one byte; the reader has to
  // carry a half-read byte across it.
  for (const char ch : Hex(png)) (spaced += ch) += ' ';
  // The bytes go in raw and may include zeros, braces or backslashes. The count after \bin is what
  // tells the reader where they end, so it must be exactly the size of the data.
  const std::string binary(png.begin(), png.end());
  const RtfRead read =
      ReadRtf("{\\rtf1{\\pict\\pngblip " + Hex(png) + "}{\\pict\\pngblip " + spaced +
              "}{\\pict\\pngblip\\bin" + std::to_string(png.size()) + " " + binary + "}}");
  ASSERT_EQ(read.error, u"");
  const auto pictures = Pictures(read);
  ASSERT_EQ(pictures.size(), 3u);
  // Addresses are compared, not contents: two separately decoded copies of the same picture would
  // not pass.
  EXPECT_EQ(&pictures[0]->Image().Image(), &pictures[1]->Image().Image());
  EXPECT_EQ(&pictures[0]->Image().Image(), &pictures[2]->Image().Image());
}

TEST(RtfPictures, ImageUriOnlyWhenTheImageHasNone) {
  // The URI group stands inside \pict ahead of the digits, so its text must not mix with the
  // picture data. The semicolon is part of the URI and does not end it.
  const RtfRead read =
      ReadPicture("\\pngblip{\\*\\dximageuri http://example.com/a;b.png}", Png(2, 2));
  ASSERT_EQ(read.error, u"");
  const auto pictures = Pictures(read);
  ASSERT_EQ(pictures.size(), 1u);
  EXPECT_EQ(pictures[0]->Image().Image().Uri(), u"http://example.com/a;b.png");
}

TEST(RtfPictures, UnreadableOrMissingDataGivesASpace) {
  // The three cases are bytes that form no PNG, a group with no data at all, and a JPEG cut off
  // after three bytes. Each leaves one space between the letters and raises no error, so the rest
  // of the text is still read.
  for (const std::string rtf : {"{\\rtf1 a{\\pict\\pngblip 0102030405}b}", "{\\rtf1 a{\\pict}b}",
                                "{\\rtf1 a{\\pict\\jpegblip ffd8ff}b}"}) {
    const RtfRead read = ReadRtf(rtf);
    EXPECT_EQ(read.error, u"") << rtf;
    EXPECT_EQ(read.text, u"a b") << rtf;
  }
}

TEST(RtfPictures, BitmapWordsTheFormatChecks) {
  // A missing parameter is judged word by word: \wbmbitspixel passes without one, while \wbmplanes
  // and \picw are refused. The single data byte is too little for a picture, but that alone is no
  // error, as the first three cases show.
  const std::pair<const char*, const char16_t*> cases[] = {
      {"\\wbitmap0", u""},
      {"\\dibitmap0", u""},
      {"\\wbmbitspixel", u""},
      {"\\wbitmap1", u"Invalid RTF file"},
      {"\\dibitmap2", u"Invalid RTF file"},
      {"\\wbmbitspixel2", u"Invalid RTF file"},
      {"\\wbmplanes2", u"Invalid RTF file"},
      {"\\wbmplanes", u"Invalid RTF file"},
      {"\\picw", u"Invalid RTF file"},
  };
  for (const auto& [words, error] : cases) {
    const RtfRead read = ReadRtf(std::string("{\\rtf1{\\pict") + words + " 00}}");
    EXPECT_EQ(read.error, error) << words;
  }
}

TEST(RtfPictures, BitmapGeometryBeyondItsBytesMakesNothing) {
  // 2 x 2 pixels of 24 bits in rows of 8 bytes: 16 bytes are needed.
  const std::string bits = Hex(std::vector<uint8_t>(16, 0x7F));
  // Three rows of 8 bytes need 24, more than the 16 given. A row of 100000 pixels at 24 bits needs
  // 300000 bytes, not 8. The sizes of 2147483647 would overflow 32-bit products, so a check made
  // with those could wrap round and accept them.
  const std::pair<std::string, size_t> cases[] = {
      {"\\wbitmap0\\picw2\\pich2\\wbmbitspixel24\\wbmwidthbytes8 " + bits, 1},
      {"\\wbitmap0\\picw2\\pich3\\wbmbitspixel24\\wbmwidthbytes8 " + bits, 0},
      {"\\wbitmap0\\picw100000\\pich2\\wbmbitspixel24\\wbmwidthbytes8 " + bits, 0},
      {"\\wbitmap0\\picw2147483647\\pich2147483647\\wbmbitspixel32\\wbmwidthbytes8 " + bits, 0},
      // A DIB whose header claims 65535 x 65535 pixels over 40 bytes.
      {"\\dibitmap0 28000000ffff0000ffff000001001800" + std::string(48, '0'), 0},
  };
  // Geometry that does not fit drops the picture quietly: the error stays empty and only the
  // number of pictures tells the cases apart.
  for (const auto& [words, count] : cases) {
    const RtfRead read = ReadRtf("{\\rtf1{\\pict" + words + "}}");
    EXPECT_EQ(read.error, u"") << words;
    EXPECT_EQ(Pictures(read).size(), count) << words;
  }
  // The figures are those of the accepted case above, 16 bytes for 2 x 2 pixels of 24 bits in rows
  // of 8, with one more 2 that makes the check refuse them.
  EXPECT_FALSE(ImageInfo::IsBitmapPlausible(16, 2, 2, 2, 24, 8));
}

TEST(RtfPictures, PicturesNotAllowedGiveASpace) {
  const std::vector<uint8_t> png = Png(2, 2);
  // The callback runs before the import, so the capability is already off when the group is read.
  // The PNG itself is readable, which leaves the setting as the reason for the space.
  const RtfRead read =
      ReadRtf("{\\rtf1 a{\\pict\\pngblip " + Hex(png) + "}b}", {}, [](DocumentModel& model) {
        static_cast<DocumentCapabilitiesOptions&>(model.DocumentCapabilities())
            .Set(DocumentCapabilityOption::InlinePictures, DocumentCapability::Disabled);
      });
  ASSERT_EQ(read.error, u"");
  EXPECT_EQ(read.text, u"a b");
}

TEST(RtfImageInfo, LoadsThroughTheDocumentsCache) {
  auto model = DocumentModel::Create();
  ImageInfo info(*model);
  const std::vector<uint8_t> png = Png(2, 2);
  info.LoadImageFromStream(png);
  ASSERT_NE(info.RtfImage(), nullptr);
  // The loaded image must belong to this model's cache, through which equal pictures can be
  // shared.
  EXPECT_EQ(info.RtfImage()->Owner(), &model->ImageCache());
  // Rejected bytes keep what was loaded, without an error.
  const std::vector<uint8_t> junk = {1, 2, 3};
  info.LoadImageFromStream(junk);
  EXPECT_EQ(info.RtfImage()->SizeInPixels(), (Size{2, 2}));
  // A metafile without a height measures its own, and keeps the width given.
  ImageInfo metafile(*model);
  // The height of 0 stands for one not given.
  metafile.LoadMetafileFromStream(Wmf(), 8, 5000, 0);
  ASSERT_NE(metafile.RtfImage(), nullptr);
  EXPECT_EQ(metafile.RtfImage()->SizeInHundredthsOfMillimeter().cx, 5000);
}

}  // namespace
}  // namespace qw::rtf
