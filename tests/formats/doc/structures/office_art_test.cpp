// The drawing data of Word 97-2003 files from records built here: blips and their store entries,
// the containers, shape property tables, shape addresses and inline picture descriptors, read and
// written, with damaged input that must give fewer pictures rather than a failed import.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/byte_reader.h"
#include "base/byte_writer.h"
#include "base/exception.h"
#include "formats/doc/structures/file_shape_addresses.h"
#include "formats/doc/structures/office_art.h"
#include "formats/doc/structures/picture_descriptor.h"
#include "model/images/office_image.h"
#include "platform/images/picture.h"
#include "support/metafile_builder.h"

namespace qw::doc {
namespace {

using Bytes = std::vector<uint8_t>;
namespace oa = office_art;
namespace dp = drawing_property;

// Appends the low 16 bits, low byte first. Higher bits are dropped, which Put32 relies on for
// neither half but which lets callers pass wider integers without a cast.
void Put16(Bytes& out, uint32_t value) {
  out.push_back(static_cast<uint8_t>(value));
  out.push_back(static_cast<uint8_t>(value >> 8));
}
void Put32(Bytes& out, uint32_t value) {
  Put16(out, value & 0xFFFF);
  Put16(out, value >> 16);
}
void Append(Bytes& out, const Bytes& more) { out.insert(out.end(), more.begin(), more.end()); }
// Reads four bytes, low byte first, without a bounds check, so the caller must have made sure that
// at + 3 is inside. The top byte is cast before its shift because it would otherwise be promoted
// to int, and a value from 0x80 up would reach the sign bit.
uint32_t Long(const Bytes& bytes, size_t at) {
  return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 |
         static_cast<uint32_t>(bytes[at + 3]) << 24;
}

// Puts the eight-byte record header before a body. The version takes the low four bits of the
// first word and the instance the twelve above: version 15 with instance 1 gives 0x001F. The
// length counts the body alone, which is why the tests add 8 wherever they need a whole record.
Bytes Record(uint8_t version, uint16_t instance, uint16_t type, const Bytes& body) {
  Bytes out;
  Put16(out, static_cast<uint32_t>(version | instance << 4));
  Put16(out, type);
  Put32(out, static_cast<uint32_t>(body.size()));
  Append(out, body);
  return out;
}

Bytes PngBytes(int32_t width, int32_t height) {
  Bitmap bitmap = Bitmap::Create(width, height, PixelFormat::Rgba32);
  return EncodePng(bitmap);
}

// A raster blip: `uid` bytes of UIDs and tag, then the picture.
Bytes RasterBlip(uint16_t type, uint16_t instance, size_t uid, const Bytes& picture) {
  // The count is 16 bytes for each UID plus one tag byte: 17 for one UID and 33 for two. They stay
  // zero, so reading must not depend on the UID matching the picture.
  Bytes body(uid, 0);
  Append(body, picture);
  return Record(0, instance, type, body);
}

// Builds the 34 bytes between a metafile blip's UIDs and its data: the uncompressed size, the
// bounds (left and top are 0 here), the size in EMUs, the stored size, and two single bytes for
// compression and filter.
Bytes MetafileHeader(int32_t uncompressed, int32_t right, int32_t bottom, int32_t width_emu,
                     int32_t height_emu, int32_t stored, bool compressed) {
  Bytes out;
  for (const int32_t value : {uncompressed, 0, 0, right, bottom, width_emu, height_emu, stored})
    Put32(out, static_cast<uint32_t>(value));
  // 0 says that the data is deflated and 0xFE that it is stored as it is.
  out.push_back(compressed ? 0 : 0xFE);
  out.push_back(0xFE);
  return out;
}

OfficeArtBlips ReadList(const Bytes& bytes) {
  ByteReader reader(bytes);
  // The same reader serves as the list and as the delay stream, which works here because the blips
  // lie directly in the list and are not reached through an offset.
  return ReadBlipList(reader, reader, bytes.size());
}

// ---------------------------------------------------------------------------------------------
// Blips

TEST(OfficeArtBlips, EachKindSkipsItsUidsAndReadsItsPicture) {
  const Bytes png = PngBytes(3, 2);
  const Bytes jpeg = OfficeImage::CreateImage(png)->GetImageBytes(OfficeImageFormat::Jpeg);
  Bytes dib = OfficeImage::CreateImage(png)->GetImageBytes(OfficeImageFormat::Bmp);
  // A DIB blip holds the bitmap without its 14-byte file header, so the reader has to supply that
  // header again to get a BMP.
  dib.erase(dib.begin(), dib.begin() + 14);
  const Bytes wmf = qw::testing::WmfBuilder(1440, 720, 360).Bytes();
  // Two UIDs of 16 bytes each. A metafile blip has no tag byte after them, unlike the raster
  // blips.
  Bytes wmf_body(32, 0);
  Append(wmf_body, MetafileHeader(static_cast<int32_t>(wmf.size()), 0, 0, 0, 0,
                                  static_cast<int32_t>(wmf.size()), false));
  Append(wmf_body, wmf);
  struct Row {
    const char* name;
    Bytes record;
    OfficeImageFormat format;
  };
  // The instance tells how many UIDs precede the picture: 0x6E0 has one and 0x6E1 has two. A wrong
  // count would make the picture start 16 bytes off, and it would not be recognised as its format.
  const Row rows[] = {
      {"png one uid", RasterBlip(oa::kBlipPng, 0x6E0, 17, png), OfficeImageFormat::Png},
      {"png two uids", RasterBlip(oa::kBlipPng, 0x6E1, 33, png), OfficeImageFormat::Png},
      {"jpeg", RasterBlip(oa::kBlipJpeg, 0x46A, 17, jpeg), OfficeImageFormat::Jpeg},
      {"cmyk jpeg", RasterBlip(oa::kBlipJpegCmyk, 0x6E2, 17, jpeg), OfficeImageFormat::Jpeg},
      {"dib", RasterBlip(oa::kBlipDib, 0x7A8, 17, dib), OfficeImageFormat::Bmp},
      {"wmf two uids", Record(0, 0x217, oa::kBlipWmf, wmf_body), OfficeImageFormat::Wmf},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const OfficeArtBlips blips = ReadList(row.record);
    ASSERT_EQ(blips.size(), 1u);
    ASSERT_NE(blips[0]->image, nullptr);
    EXPECT_EQ(blips[0]->image->RawFormat(), row.format);
    // The pixel size is known for the raster rows, which all come from the same 3 x 2 bitmap. The
    // metafile has no pixels to compare.
    if (row.format != OfficeImageFormat::Wmf) {
      EXPECT_EQ(blips[0]->image->SizeInPixels().cx, 3);
      EXPECT_EQ(blips[0]->image->SizeInPixels().cy, 2);
    }
  }
}

TEST(OfficeArtBlips, ListReadsPastOtherRecordsAndRefusesUnknownInstances) {
  // The list mixes one readable blip with a property table, a record of a type outside the blips
  // and a blip type without a kind. Each has to be passed over by its length for the reader to
  // stay in step, and none adds an entry.
  Bytes list = Record(3, 0, 0xF00B, Bytes(12, 0));
  Append(list, RasterBlip(oa::kBlipPng, 0x6E0, 17, PngBytes(1, 1)));
  Append(list, Record(0, 0, 0xF123, Bytes(5, 0)));
  Append(list, Record(0, 0, 0xF025, Bytes(4, 0)));  // a blip type no kind has
  EXPECT_EQ(ReadList(list).size(), 1u);
  try {
    (void)ReadList(RasterBlip(oa::kBlipPng, 0x123, 17, PngBytes(1, 1)));
    FAIL() << "an unknown instance was read";
  } catch (const ArgumentException& error) {
    // The instance decides how many UIDs to skip, so with an unknown one the start of the picture
    // cannot be found, and the whole read is refused.
    EXPECT_EQ(error.Message(), u"Invalid OfficeArt content!");
  }
}

TEST(OfficeArtBlips, CompressedMetafileIsInflatedAndSizedFromItsBoundsWithoutEmus) {
  const Bytes emf = qw::testing::EmfBuilder(40, 20, 1058, 529).Bytes();
  const Bytes stored = DeflateZlib(emf);
  Bytes body(16, 0);
  // The size in EMUs is 0 in both directions, so the bounds of 400 x 300 have to give the size.
  // The first size is that of the inflated data and the last that of the deflated bytes which
  // follow.
  Append(body, MetafileHeader(static_cast<int32_t>(emf.size()), 400, 300, 0, 0,
                              static_cast<int32_t>(stored.size()), true));
  Append(body, stored);
  const OfficeArtBlips blips = ReadList(Record(0, 0x3D4, oa::kBlipEmf, body));
  ASSERT_EQ(blips.size(), 1u);
  ASSERT_NE(blips[0]->image, nullptr);
  EXPECT_EQ(blips[0]->image->RawFormat(), OfficeImageFormat::Emf);
  // Comparing every byte shows that the picture keeps the inflated metafile itself and not a
  // converted one.
  EXPECT_EQ(Bytes(blips[0]->image->Data().begin(), blips[0]->image->Data().end()), emf);
  EXPECT_EQ(blips[0]->image->SizeInHundredthsOfMillimeter(), (Size{400, 300}));
}

TEST(OfficeArtBlips, InflationStopsAtTheDeclaredSizeAndRefusesShortData) {
  const Bytes data(5000, 'a');
  const Bytes stored = DeflateZlib(data);
  // The declared size is a limit: 100 of the 5000 bytes are produced. With a limit above the real
  // size the next check gets exactly the 5000 bytes, without padding.
  EXPECT_EQ(InflateZlib(stored, 100)->size(), 100u);
  EXPECT_EQ(*InflateZlib(stored, 1 << 20), data);
  // A zlib header followed by a single byte cannot be inflated, which gives an empty result
  // instead of a partial one.
  EXPECT_FALSE(InflateZlib(Bytes{0x78, 0x01, 0x00}, 100));
}

// A store entry (FBSE) whose blip lies in `delay` at `offset`.
Bytes StoreEntry(uint32_t reference_count, uint32_t offset) {
  // The first 24 bytes, here zero, hold the blip types, the UID, the tag and the size. With the
  // reference count, the offset and the last four bytes the body is 36 bytes long, and the whole
  // record 44.
  Bytes body(24, 0);
  Put32(body, reference_count);
  Put32(body, offset);
  Append(body, Bytes(4, 0));
  return Record(2, 6, oa::kBlipStoreEntry, body);
}

TEST(OfficeArtBlips, StoreEntryWithoutReadableBlipShowsThePlaceholder) {
  Bytes pict_body(16, 0);
  Append(pict_body, MetafileHeader(4, 0, 0, 0, 0, 4, false));
  Append(pict_body, Bytes(4, 0));
  const Bytes pict = Record(0, 0x542, oa::kBlipPict, pict_body);
  Bytes cut = RasterBlip(oa::kBlipPng, 0x6E0, 17, PngBytes(4, 4));
  // The header still gives the full length, so the blip claims ten bytes more than the delay
  // stream has.
  cut.resize(cut.size() - 10);
  struct Row {
    const char* name;
    Bytes delay;
    uint32_t reference_count;
    uint32_t offset;
    bool placeholder;
  };
  // A blip that is referred to but cannot be shown gives a placeholder picture. An entry without a
  // blip, marked by offset 0xFFFFFFFF or by a reference count of 0, gives no picture at all.
  const Row rows[] = {
      {"pict", pict, 1, 0, true},          {"offset outside the stream", pict, 1, 4000, true},
      {"blip cut short", cut, 1, 0, true}, {"no blip", pict, 1, 0xFFFFFFFF, false},
      {"no reference", pict, 0, 0, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const Bytes store = StoreEntry(row.reference_count, row.offset);
    ByteReader reader(store);
    ByteReader delay(row.delay);
    const OfficeArtBlips blips = ReadBlipList(reader, delay, store.size());
    // The entry is kept in the list even when it has no image. Shapes refer to blips by their
    // position in the store, so dropping an entry would shift the pictures of those after it.
    ASSERT_EQ(blips.size(), 1u);
    EXPECT_EQ(blips[0]->image != nullptr, row.placeholder);
  }
}

TEST(OfficeArtBlips, Md4MatchesTheReferenceVectors) {
  // These are the published MD4 test strings. The digest matters because written blips carry it as
  // their UID.
  const std::pair<std::string, std::string> kRows[] = {
      {"", "31d6cfe0d16ae931b73c59d7e0c089c0"},
      {"abc", "a448017aaf21d8525fc10ae87aa6729d"},
      {"message digest", "d9130a8164549fe818874806e1c7014b"},
  };
  for (const auto& [text, digest] : kRows) {
    const Bytes hash = ComputeMd4(Bytes(text.begin(), text.end()));
    std::string hex;
    for (const uint8_t b : hash) {
      constexpr char kDigits[] = "0123456789abcdef";
      // The high half of the byte comes first, so the text has the digits in the order in which
      // digests are usually printed.
      hex += kDigits[b >> 4];
      hex += kDigits[b & 15];
    }
    EXPECT_EQ(hex, digest) << text;
  }
}

TEST(OfficeArtBlips, RasterPicturesOtherThanJpegAndTiffAreWrittenAsPng) {
  const std::shared_ptr<OfficeImage> png = OfficeImage::CreateImage(PngBytes(2, 2));
  const std::shared_ptr<OfficeImage> bmp =
      OfficeImage::CreateImage(png->GetImageBytes(OfficeImageFormat::Bmp));
  // A 1 x 1 GIF.
  const Bytes gif_bytes = {'G', 'I',  'F',  '8',  '9', 'a', 1, 0,   1, 0, 0x80, 0,
                           0,   0xFF, 0xFF, 0xFF, 0,   0,   0, ',', 0, 0, 0,    0,
                           1,   0,    1,    0,    0,   2,   2, 'D', 1, 0, ';'};
  const std::shared_ptr<OfficeImage> gif = OfficeImage::CreateImage(gif_bytes);
  // One picture from each source format. BMP and GIF must end up as the PNG blip type with the
  // same size in pixels as before.
  for (const std::shared_ptr<OfficeImage>& image : {png, bmp, gif}) {
    ASSERT_NE(image, nullptr);
    BlipStoreEntryWriter entry(image, false);
    ByteWriter writer;
    entry.Write(writer);
    const Bytes bytes = writer.Data();
    // The size is announced before the bytes are written, because the headers of the enclosing
    // records need it; a difference would put every later record out of step.
    ASSERT_EQ(bytes.size(), entry.GetSize());
    EXPECT_EQ(bytes[8], 6);           // blip type
    EXPECT_EQ(Long(bytes, 36), 68u);  // the blip follows the entry
    // The blip starts at 44, after the entry's 8 header and 36 body bytes. Its type is the second
    // word of its own header, and the instance checked next is the upper twelve bits of the first.
    EXPECT_EQ(bytes[44 + 2] | bytes[44 + 3] << 8, oa::kBlipPng);
    EXPECT_EQ((bytes[44] | bytes[45] << 8) >> 4, 0x6E0);
    // The UID of the entry is the MD4 of the stored bytes, and the blip reads back.
    const Bytes stored(bytes.begin() + 44 + 25, bytes.end());
    // The entry's UID starts at 10, after its header and two type bytes. The stored picture starts
    // at 69: past the entry, the blip's header, one UID and the tag byte.
    EXPECT_EQ(Bytes(bytes.begin() + 10, bytes.begin() + 26), ComputeMd4(stored));
    ByteReader reader(bytes);
    const OfficeArtBlips read = ReadBlipList(reader, reader, bytes.size());
    ASSERT_EQ(read.size(), 1u);
    ASSERT_NE(read[0]->image, nullptr);
    EXPECT_EQ(read[0]->image->RawFormat(), OfficeImageFormat::Png);
    EXPECT_EQ(read[0]->image->SizeInPixels(), image->SizeInPixels());
  }
}

TEST(OfficeArtBlips, MetafilesOfEverySizeAreCompressedWithTheUidOfTheirBytes) {
  // LibreOffice shows no picture for a metafile stored uncompressed, however small.
  const Bytes emf = qw::testing::EmfBuilder(10, 10, 265, 265).Bytes();
  // The real size of the small metafile, and two sizes on either side of 32 KiB, so that a size
  // threshold at that point would show up as an uncompressed blip.
  for (const size_t size : {emf.size(), size_t{32768}, size_t{32769}}) {
    SCOPED_TRACE(size);
    Bytes bytes = emf;
    // The zero bytes added after the metafile count as part of it: the digest, the uncompressed
    // size and the bytes read back must all include them.
    bytes.resize(size, 0);
    auto image = std::make_shared<OfficeEmfImage>(bytes);
    BlipWriter blip(image);
    ByteWriter writer;
    const Bytes digest = blip.Write(writer);
    const Bytes& out = writer.Data();
    ASSERT_EQ(out.size(), blip.GetSize());
    EXPECT_EQ(digest, ComputeMd4(bytes));
    EXPECT_EQ(Bytes(out.begin() + 8, out.begin() + 24), digest);
    // The metafile header follows the 8-byte record header and one 16-byte UID.
    const size_t header = 24;
    EXPECT_EQ(Long(out, header), size);
    EXPECT_EQ(out[header + 32], 0);
    EXPECT_EQ(out[header + 33], 0xFE);
    // The stored size covers only the deflated data, so everything up to the end of the metafile
    // header is taken off the total.
    EXPECT_EQ(Long(out, header + 28), out.size() - header - DocMetafileHeader::kSize);
    ByteReader reader(out);
    const OfficeArtBlips read = ReadBlipList(reader, reader, out.size());
    ASSERT_EQ(read.size(), 1u);
    ASSERT_NE(read[0]->image, nullptr);
    EXPECT_EQ(Bytes(read[0]->image->Data().begin(), read[0]->image->Data().end()), bytes);
  }
}

// ---------------------------------------------------------------------------------------------
// Property tables

Bytes Entry(uint16_t id, uint32_t value) {
  // A property entry is six bytes: an identifier word, whose top bits are flags, and a 32-bit
  // value. For a property with complex data the value is the length of that data.
  Bytes out;
  Put16(out, id);
  Put32(out, value);
  return out;
}

// Builds a property table. The number of entries goes into the record's instance, and the complex
// data comes after all the entries, so the reader must use that count to find where the entries
// end.
Bytes Table(uint16_t type, const std::vector<Bytes>& entries, const Bytes& complex = {}) {
  Bytes body;
  for (const Bytes& entry : entries) Append(body, entry);
  Append(body, complex);
  return Record(3, static_cast<uint16_t>(entries.size()), type, body);
}

OfficeArtProperties Primary(const Bytes& table) {
  ByteReader reader(table);
  const OfficeArtRecordHeader header = OfficeArtRecordHeader::FromStream(reader);
  OfficeArtProperties properties = OfficeArtProperties::FromStream(reader, header);
  // Reading must end exactly at the end of the table, whichever entries it understood, because the
  // next record starts there.
  EXPECT_EQ(reader.Position(), table.size());
  return properties;
}

OfficeArtTertiaryProperties Tertiary(const Bytes& table) {
  ByteReader reader(table);
  const OfficeArtRecordHeader header = OfficeArtRecordHeader::FromStream(reader);
  return OfficeArtTertiaryProperties::FromStream(reader, header);
}

TEST(OfficeArtProperties, PrimaryEntriesSetTheirFields) {
  // The identifier is given without flag bits, and the entry is still taken as the blip index. It
  // also sets the z-order to the same number.
  const OfficeArtProperties blip = Primary(Table(oa::kProperties, {Entry(0x0104, 3)}));
  EXPECT_EQ(blip.blip_index, 3);
  EXPECT_EQ(blip.z_order, 3);

  Bytes name;
  // The length 7 keeps the embedded null and the character after it, so 14 bytes are written. The
  // name read back ends at the first null, which leaves "Abcde".
  for (const char16_t c : std::u16string(u"Abcde\0X", 7)) Put16(name, c);
  EXPECT_EQ(Primary(Table(oa::kProperties, {Entry(0xC380, 14)}, name)).name, u"Abcde");

  const OfficeArtProperties order = Primary(Table(
      oa::kProperties, {Entry(dp::kTextIdentifier, 0x00020000), Entry(dp::kBlipIdentifier, 5)}));
  // The text identifier has its index in the high word: 0x00020000 >> 16 is 2. The z-order is the
  // value of the blip entry that follows.
  EXPECT_EQ(order.text_index, 2);
  EXPECT_EQ(order.z_order, 5);

  // The colour has red in its lowest byte, so 0x336699 means red 0x99, green 0x66 and blue 0x33.
  // The flag byte 0x08 is dropped and full opacity takes its place.
  EXPECT_EQ(Primary(Table(oa::kProperties, {Entry(dp::kFillColor, 0x08336699)})).fill_color,
            0xFF996633u);

  // The low word holds the values and the high word says which of them count: 0x20 is "behind the
  // text" and 0x00200000 its use bit. With the use bit alone, as in the next case, neither field
  // is set.
  const OfficeArtProperties behind =
      Primary(Table(oa::kProperties, {Entry(dp::kGroupShapeFlags, 0x00200020)}));
  EXPECT_TRUE(behind.is_behind_doc && behind.use_is_behind_doc);
  const OfficeArtProperties use_only =
      Primary(Table(oa::kProperties, {Entry(dp::kGroupShapeFlags, 0x00200000)}));
  EXPECT_FALSE(use_only.is_behind_doc || use_only.use_is_behind_doc);

  // The angle is a fixed-point number with the whole degrees in the high word: 0x2D is 45 and
  // 0x8000 / 65536 is 0.5. In the second check a fraction of 1 / 65536 is too small to keep and
  // gives a plain 45.
  EXPECT_DOUBLE_EQ(Primary(Table(oa::kProperties, {Entry(dp::kRotation, 0x002D8000)})).rotation,
                   45.5);
  EXPECT_DOUBLE_EQ(Primary(Table(oa::kProperties, {Entry(dp::kRotation, 0x002D0001)})).rotation,
                   45.0);
  // A tertiary entry in a primary table changes nothing there.
  EXPECT_EQ(Primary(Table(oa::kProperties, {Entry(dp::kBlipIdentifier, 2)})).blip_index, 2);
  EXPECT_FALSE(
      Tertiary(Table(oa::kTertiaryProperties, {Entry(dp::kBlipIdentifier, 2)})).use_relative_width);
}

TEST(OfficeArtProperties, ComplexDataReadsNoMoreThanTheTableHolds) {
  // A name claiming 1000 bytes in a table with 6 left; the next record still reads.
  Bytes table = Table(oa::kProperties, {Entry(0xC380, 1000)}, Bytes{'A', 0, 'B', 0, 0, 0});
  // Another record follows directly, so the test can tell whether reading stopped at the end of
  // the table.
  Append(table, Record(0, 0, 0xF010, Bytes(4, 0)));
  ByteReader reader(table);
  const OfficeArtRecordHeader header = OfficeArtRecordHeader::FromStream(reader);
  EXPECT_EQ(OfficeArtProperties::FromStream(reader, header).name, u"AB");
  // Had the reader moved on by the claimed 1000 bytes, this header could not be read. The position
  // must come from the table's length and not from the entry's.
  EXPECT_EQ(OfficeArtRecordHeader::FromStream(reader).type_code, oa::kClientAnchor);
}

TEST(OfficeArtProperties, RelativeWidthIsFromThePageUntilARelativeFromEntry) {
  // 1 stands for the page and is what a width percentage gives by itself; an explicit entry of 0
  // replaces it with the margin, while the percentage stays.
  EXPECT_EQ(Tertiary(Table(oa::kTertiaryProperties, {Entry(dp::kPctHoriz, 500)})).size_rel_h, 1);
  const OfficeArtTertiaryProperties margin = Tertiary(
      Table(oa::kTertiaryProperties, {Entry(dp::kPctHoriz, 500), Entry(dp::kSizeRelH, 0)}));
  EXPECT_EQ(margin.size_rel_h, 0);
  EXPECT_EQ(margin.pct_horiz, 500);
}

std::vector<uint16_t> Ids(const std::vector<OfficeDrawingProperty>& properties) {
  std::vector<uint16_t> ids;
  for (const OfficeDrawingProperty& property : properties) ids.push_back(property.id);
  return ids;
}

TEST(OfficeArtProperties, WrittenListsOfAPictureAndPercentPositions) {
  OfficeArtProperties picture;
  picture.blip_index = 1;
  // The list of entries is built from the fields, so the fields have to be set first. The
  // comparison below covers the order of the entries as well as their presence.
  CreatePrimaryProperties(picture);
  EXPECT_EQ(Ids(picture.properties),
            (std::vector<uint16_t>{dp::kProtection, dp::kBlipIdentifier, dp::kBlipFlags,
                                   dp::kTextFlags, dp::kFillStyle, dp::kLineStyle, dp::kShapeFlags,
                                   dp::kShapeName, dp::kGroupShapeFlags}));
  ByteWriter writer;
  picture.Write(writer);
  // No name was set on the picture: CreatePrimaryProperties supplied one, and it survives writing
  // and reading.
  EXPECT_EQ(Primary(writer.Data()).name, u"Picture 1");

  OfficeArtTertiaryProperties none;
  CreateTertiaryProperties(none);
  EXPECT_EQ(Ids(none.properties), (std::vector<uint16_t>{dp::kGroupShapeFlags, dp::kDiagramFlags}));
  OfficeArtTertiaryProperties vertical;
  // Only the vertical percentage is set, yet the horizontal entry is written before it with the
  // value that means "no percentage".
  vertical.pct_vert_pos = 500;
  CreateTertiaryProperties(vertical);
  ASSERT_GE(vertical.properties.size(), 2u);
  EXPECT_EQ(vertical.properties[0].value, dp::kNoPercentPosition);
  EXPECT_EQ(vertical.properties[1].value, 500);
}

// ---------------------------------------------------------------------------------------------
// Containers and content

Bytes FileDrawingGroup(uint32_t cidcl, size_t extra = 0) {
  // Builds the counters of a drawing group. `cidcl` is one more than the number of 8-byte clusters
  // that follow the four leading values, so it must be at least 1: with 0 the unsigned subtraction
  // would wrap to a huge size. `extra` makes the length disagree with the count.
  Bytes body;
  for (const uint32_t value : {1026u, cidcl, 2u, 1u}) Put32(body, value);
  body.resize(body.size() + 8 * (cidcl - 1) + extra, 0);
  return Record(0, 0, oa::kFileDrawingGroup, body);
}

Bytes DrawingGroup(const std::vector<Bytes>& children) {
  Bytes body;
  for (const Bytes& child : children) Append(body, child);
  return Record(15, 0, oa::kDrawingGroupContainer, body);
}

// Builds a shape container: the shape record, with the identifier and the flags and with the shape
// type as its instance, then the given records, then a client anchor.
Bytes Shape(int32_t id, uint16_t instance, const Bytes& properties = {}) {
  Bytes fsp;
  Put32(fsp, static_cast<uint32_t>(id));
  Put32(fsp, 0xA00);
  Bytes body = Record(2, instance, oa::kShapeRecord, fsp);
  Append(body, properties);
  Append(body, Record(0, 0, oa::kClientAnchor, Bytes(4, 0)));
  return Record(15, 0, oa::kShapeContainer, body);
}

// A group has no header of its own beyond the record: its first child is expected to be the shape
// that stands for the group.
Bytes Group(const std::vector<Bytes>& children) {
  Bytes body;
  for (const Bytes& child : children) Append(body, child);
  return Record(15, 0, oa::kGroupContainer, body);
}

// Each drawing is preceded by one byte outside any record: 0 for the main text and 1 for the
// headers. The instance of the first record is the drawing identifier, and its body gives the
// shape count and the last identifier used.
Bytes Drawing(uint8_t location, const Bytes& group) {
  Bytes fdg;
  Put32(fdg, 2);
  Put32(fdg, 1026);
  Bytes body = Record(0, 1, oa::kFileDrawing, fdg);
  Append(body, group);
  Bytes out{location};
  Append(out, Record(15, 0, oa::kDrawingContainer, body));
  return out;
}

// The structure begins at offset 0 and takes up all of `bytes`. `embedded` is the separate stream
// into which the offsets of the blip store entries point.
std::unique_ptr<OfficeArtContent> Content(const Bytes& bytes, const Bytes& embedded = {}) {
  ByteReader reader(bytes);
  ByteReader delay(embedded);
  return OfficeArtContent::FromStream(reader, delay, 0, static_cast<int64_t>(bytes.size()));
}

TEST(OfficeArtContainers, DrawingGroupChecksItsRecordsAndSkipsUnknownOnes) {
  const Bytes png = RasterBlip(oa::kBlipPng, 0x6E0, 17, PngBytes(1, 1));
  Bytes store = StoreEntry(1, 0);
  const Bytes blip_store = Record(15, 1, oa::kBlipStoreContainer, store);
  const auto content = Content(
      DrawingGroup({FileDrawingGroup(1), Record(0, 0, 0xF00B, Bytes(6, 0)), blip_store}), png);
  EXPECT_TRUE(content->Drawings().empty());
  ASSERT_EQ(content->Blips().size(), 1u);
  EXPECT_NE(content->Blips()[0]->image, nullptr);
  // Three kinds of disagreement: counters with 8 bytes more than their cluster count allows, menu
  // colours of 12 bytes where four colours need 16, and an outer record that is not a drawing
  // group.
  const Bytes bad[] = {DrawingGroup({FileDrawingGroup(1, 8)}),
                       DrawingGroup({Record(0, 4, oa::kSplitMenuColors, Bytes(12, 0))}),
                       Record(15, 0, 0xF001, Bytes{})};
  for (const Bytes& bytes : bad) EXPECT_THROW((void)Content(bytes), ArgumentException);
}

TEST(OfficeArtContainers, ShapesAreRegisteredByLocationInFileOrder) {
  // Two blips in the store; the main drawing's shapes, one in a nested group, a blip index too
  // large and a duplicate identifier; one header shape.
  Bytes store = StoreEntry(1, 0);
  Append(store, StoreEntry(1, 0));
  const Bytes png = RasterBlip(oa::kBlipPng, 0x6E0, 17, PngBytes(1, 1));
  const Bytes group_shape = Shape(1024, 0);
  const Bytes first = Shape(1026, 75, Table(oa::kProperties, {Entry(dp::kBlipIdentifier, 1)}));
  const Bytes too_large = Shape(1027, 75, Table(oa::kProperties, {Entry(dp::kBlipIdentifier, 3)}));
  const Bytes duplicate = Shape(1026, 75, Table(oa::kProperties, {Entry(dp::kBlipIdentifier, 2)}));
  Bytes bytes = DrawingGroup({FileDrawingGroup(2), Record(15, 2, oa::kBlipStoreContainer, store)});
  Append(bytes, Drawing(0, Group({group_shape, Group({first, too_large}), duplicate})));
  Append(bytes,
         Drawing(
             1, Group({Shape(2049, 75, Table(oa::kProperties, {Entry(dp::kBlipIdentifier, 2)}))})));
  const auto content = Content(bytes, png);
  ASSERT_EQ(content->Drawings().size(), 2u);
  const OfficeArtDrawing& main = *content->Drawings()[0];
  EXPECT_TRUE(main.has_file_drawing);
  EXPECT_EQ(main.drawing_id, 1);
  // The list is flat and in file order: 1024, then 1026 and 1027 out of the nested group, then the
  // second 1026. Duplicates are kept here and sorted out only in the lookup by identifier.
  ASSERT_EQ(main.shapes.size(), 4u);
  EXPECT_EQ(main.shapes[1]->record.shape_identifier, 1026);
  // The record was built with instance 75, but reading does not carry the instance into
  // shape_type.
  EXPECT_EQ(main.shapes[1]->record.shape_type, 0);
  const BlipsWithProperties& blips = content->MainDocumentBlips();
  // The four shapes have three different identifiers. For 1026 the first one read is kept, with
  // blip index 1 and not the 2 of its duplicate.
  EXPECT_EQ(blips.shapes.size(), 3u);
  EXPECT_EQ(blips.shapes.at(1026)->properties.blip_index, 1);
  EXPECT_EQ(blips.blips.count(1026), 1u);
  // Blip index 3 is past the two entries of the store, so the shape is registered without a
  // picture.
  EXPECT_EQ(blips.blips.count(1027), 0u);
  EXPECT_EQ(blips.shapes.count(2049), 0u);
  // Each location has its own lookup, so the header shape appears here and not among those of the
  // main text.
  EXPECT_EQ(content->HeadersBlips().blips.count(2049), 1u);
}

TEST(OfficeArtContainers, GroupsNestedTooDeeplyAreSkippedByTheirLength) {
  Bytes group = Group({Shape(1030, 75)});
  // Wraps the shape in more levels than the reader follows. The limit bounds the recursion,
  // whatever depth a file claims.
  for (int32_t i = 0; i < oa::kMaxGroupDepth + 2; ++i) group = Group({group});
  Bytes bytes = DrawingGroup({FileDrawingGroup(2)});
  Append(bytes, Drawing(0, Group({Shape(1024, 0), group, Shape(1026, 75)})));
  const auto content = Content(bytes);
  ASSERT_EQ(content->Drawings().size(), 1u);
  const auto& shapes = content->Drawings()[0]->shapes;
  // Shape 1030 is lost with its group, but 1026 after the group is read, which works only if the
  // skipped group is passed by its full length.
  ASSERT_EQ(shapes.size(), 2u);
  EXPECT_EQ(shapes[1]->record.shape_identifier, 1026);
  // Damaged drawing data never reads past its bytes.
  for (size_t cut = 1; cut < bytes.size(); cut += 7) {
    const Bytes part(bytes.begin(), bytes.begin() + static_cast<ptrdiff_t>(cut));
    try {
      (void)Content(part);
    } catch (const ArgumentException&) {
    }
  }
}

// Used for both a group's own coordinate space and a child's anchor, since the two records have
// the same four values in the same order.
Bytes Rectangle(uint16_t type, int32_t left, int32_t top, int32_t right, int32_t bottom) {
  Bytes body;
  for (const int32_t value : {left, top, right, bottom}) Put32(body, static_cast<uint32_t>(value));
  return Record(0, 0, type, body);
}

TEST(OfficeArtContainers, GroupedShapesKnowTheirGroupAndTheirPlaceInIt) {
  // The drawing's group holds a group (its shape with its coordinate space, a text shape, and a
  // nested group of one shape) and a shape of its own.
  const Bytes outer_shape = Shape(1025, 0, Rectangle(oa::kGroupCoordinates, 0, 0, 1000, 500));
  const Bytes text = Shape(1026, 202, Rectangle(oa::kChildAnchor, 100, 50, 400, 250));
  // A nested group's shape carries two rectangles in different units: the coordinate space it
  // offers to its children, 10 x 10, and its own place in the outer group's space of 1000 x 500.
  const Bytes inner_shape = Shape(1027, 0, [] {
    Bytes records = Rectangle(oa::kGroupCoordinates, 0, 0, 10, 10);
    Append(records, Rectangle(oa::kChildAnchor, 500, 0, 1000, 500));
    return records;
  }());
  const Bytes inner_text = Shape(1028, 202, Rectangle(oa::kChildAnchor, 0, 0, 5, 5));
  Bytes bytes = DrawingGroup({FileDrawingGroup(2)});
  Append(bytes, Drawing(0, Group({Shape(1024, 0),
                                  Group({outer_shape, text, Group({inner_shape, inner_text})}),
                                  Shape(1029, 75)})));
  const auto content = Content(bytes);
  ASSERT_EQ(content->Drawings().size(), 1u);
  const auto& shapes = content->Drawings()[0]->shapes;
  // The order is 1024, 1025, 1026, 1027, 1028, 1029, and the indexes below rely on it.
  ASSERT_EQ(shapes.size(), 6u);
  const OfficeArtShape& topmost = *shapes[0];
  const OfficeArtShape& outer = *shapes[1];
  const OfficeArtShape& inner = *shapes[3];
  EXPECT_EQ(topmost.group, nullptr);
  // A group's own shape points to the shape of the enclosing group and not to itself; the other
  // members point to their group's shape. Following `group` therefore ends at the topmost shape,
  // where it is null.
  EXPECT_EQ(outer.group, &topmost);
  ASSERT_TRUE(outer.group_coordinates.has_value());
  EXPECT_EQ(outer.group_coordinates->right, 1000);
  EXPECT_EQ(shapes[2]->group, &outer);
  ASSERT_TRUE(shapes[2]->child_anchor.has_value());
  EXPECT_EQ(shapes[2]->child_anchor->left, 100);
  EXPECT_EQ(shapes[2]->child_anchor->bottom, 250);
  EXPECT_EQ(inner.group, &outer);
  EXPECT_EQ(inner.child_anchor->left, 500);
  EXPECT_EQ(inner.group_coordinates->bottom, 10);
  EXPECT_EQ(shapes[4]->group, &inner);
  EXPECT_EQ(shapes[5]->group, &topmost);
  // This shape lies directly in the drawing's topmost group and was given no child anchor, so the
  // field stays empty instead of becoming a zero rectangle.
  EXPECT_FALSE(shapes[5]->child_anchor.has_value());
}

TEST(OfficeArtContainers, WrittenShapeContainerReadsBack) {
  OfficeArtShape shape;
  shape.record.shape_type = 75;
  shape.record.shape_identifier = 1026;
  shape.properties.blip_index = 1;
  CreatePrimaryProperties(shape.properties);
  shape.tertiary_properties.use_pos_h = true;
  shape.tertiary_properties.pos_h = MsoPosH::Center;
  // Turns the position fields set above into entries. Fields changed after this call would not be
  // in the list that is written.
  CreateTertiaryProperties(shape.tertiary_properties);
  ByteWriter writer;
  WriteShapeContainer(writer, shape, true);
  // ShapeContainerLength counts the container's body, so the 8 bytes of its own header are added.
  ASSERT_EQ(writer.Data().size(), ShapeContainerLength(shape, true) + 8);
  ByteReader reader(writer.Data());
  const OfficeArtRecordHeader header = OfficeArtRecordHeader::FromStream(reader);
  const std::unique_ptr<OfficeArtShape> read = ReadShapeContainer(reader, header);
  EXPECT_EQ(read->record.shape_identifier, 1026);
  EXPECT_EQ(read->properties.blip_index, 1);
  EXPECT_TRUE(read->tertiary_properties.use_pos_h);
  EXPECT_EQ(read->tertiary_properties.pos_h, MsoPosH::Center);
}

// The records of a written drawing, walked by their headers: type, instance, body offset, length.
struct WrittenRecord {
  uint16_t type = 0;
  uint16_t instance = 0;
  size_t body = 0;
  size_t length = 0;
};

// Lists the records that lie side by side between `from` and `to` without going into them; callers
// pass a record's body range to descend one level. It takes the lengths as written, so it suits
// only the output of the writers here.
std::vector<WrittenRecord> Children(const Bytes& bytes, size_t from, size_t to) {
  std::vector<WrittenRecord> records;
  for (size_t at = from; at + 8 <= to;) {
    const uint32_t first = Long(bytes, at);
    // The first four bytes hold the type in the high word and, in the low word, the version in
    // four bits below the instance.
    const WrittenRecord record{static_cast<uint16_t>(first >> 16),
                               static_cast<uint16_t>((first & 0xFFFF) >> 4), at + 8,
                               Long(bytes, at + 4)};
    records.push_back(record);
    at = record.body + record.length;
  }
  return records;
}

TEST(OfficeArtContainers, AFloatingShapeWithTextEndsWithItsClientTextBoxAndOnlyThen) {
  struct Case {
    int32_t blip_index;
    int32_t text_index;
    std::vector<uint16_t> records;
  };
  const Case kCases[] = {
      {1, 0, {oa::kShapeRecord, oa::kProperties, oa::kClientAnchor, oa::kClientData}},
      {0,
       3,
       {oa::kShapeRecord, oa::kProperties, oa::kClientAnchor, oa::kClientData,
        oa::kClientTextbox}}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.text_index);
    OfficeArtShape shape;
    shape.record.shape_type =
        c.text_index != 0 ? oa::kTextBoxShapeType : oa::kPictureFrameShapeType;
    shape.properties.blip_index = c.blip_index;
    shape.properties.text_index = c.text_index;
    CreatePrimaryProperties(shape.properties);
    ByteWriter writer;
    WriteShapeContainer(writer, shape, true);
    const Bytes& bytes = writer.Data();
    ASSERT_EQ(bytes.size(), ShapeContainerLength(shape, true) + 8);
    // Starts at 8 to step over the container's own header.
    const std::vector<WrittenRecord> records = Children(bytes, 8, bytes.size());
    std::vector<uint16_t> types;
    for (const WrittenRecord& record : records) types.push_back(record.type);
    EXPECT_EQ(types, c.records);
    EXPECT_EQ(records[0].instance, shape.record.shape_type);
    // The story entry in the high word, as the text identifier property has it.
    if (c.text_index != 0) {
      // The text index 3 moved into the high word is 3 << 16 = 0x30000.
      EXPECT_EQ(Long(bytes, records.back().body), 0x30000u);
    }
  }
}

TEST(OfficeArtContainers, WrittenDrawingGroupCountsTheShapesOfBothLocations) {
  struct Case {
    int32_t header_count;
    int32_t main_count;
    std::vector<uint32_t> counters;
  };
  // In the second case 2051 is 2048 + 3, the count 3 is two clusters plus one, and 7 is the 3 + 1
  // and 2 + 1 shapes of two drawings. The pairs then give each drawing's identifier and its used
  // identifiers: main 1 with 3 + 2 = 5, headers 2 with 2 + 1 = 3. Without header shapes the second
  // drawing and its pair are left out.
  const Case kCases[] = {{0, 3, {1029, 2, 4, 1, 1, 5}}, {2, 3, {2051, 3, 7, 2, 1, 5, 2, 3}}};
  for (const Case& c : kCases) {
    OfficeArtContentWriter content;
    ByteWriter writer;
    ByteWriter embedded;
    content.Write(writer, embedded, c.main_count, c.header_count);
    const Bytes& bytes = writer.Data();
    // The range is the body of the first record: its length is at offset 4, and the body begins at
    // 8.
    const std::vector<WrittenRecord> group = Children(bytes, 8, 8 + Long(bytes, 4));
    // No picture: no blip store, only the counters and the split-menu colours.
    ASSERT_EQ(group.size(), 2u);
    EXPECT_EQ(group[0].type, oa::kFileDrawingGroup);
    std::vector<uint32_t> counters;
    for (size_t at = 0; at < group[0].length; at += 4)
      counters.push_back(Long(bytes, group[0].body + at));
    EXPECT_EQ(counters, c.counters) << c.header_count;
    EXPECT_EQ(group[1].type, oa::kSplitMenuColors);
    EXPECT_EQ(group[1].instance, 4);
    for (size_t at = 0; at < 16; at += 4) EXPECT_EQ(Long(bytes, group[1].body + at), 0x08000000u);
  }
}

TEST(OfficeArtContainers, TheHeadersDrawingComesBeforeTheMainTextsAndOnlyWithShapes) {
  struct Case {
    bool header_shape;
    std::vector<uint8_t> locations;
  };
  const Case kCases[] = {{true, {1, 0}}, {false, {0}}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.header_shape);
    OfficeArtContentWriter content;
    // The first argument chooses the location, true for the headers. The main shape is added first
    // on purpose, so the order in the output cannot come from the order of the calls.
    CreatePrimaryProperties(content.AddFloatingShape(false, 1026, nullptr).properties);
    if (c.header_shape)
      CreatePrimaryProperties(content.AddFloatingShape(true, 2049, nullptr).properties);
    ByteWriter writer;
    ByteWriter embedded;
    content.Write(writer, embedded, 1, c.header_shape ? 1 : 0);
    const Bytes& bytes = writer.Data();
    // After the drawing group: per drawing its location byte, then its container.
    std::vector<uint8_t> locations;
    std::vector<uint16_t> drawing_ids;
    // Each step covers one location byte, an 8-byte header and the body. The container's length
    // field is 4 bytes into its header and so 5 bytes after the location.
    for (size_t at = 8 + Long(bytes, 4); at + 9 <= bytes.size(); at += 9 + Long(bytes, at + 5)) {
      locations.push_back(bytes[at]);
      const std::vector<WrittenRecord> parts =
          Children(bytes, at + 9, at + 9 + Long(bytes, at + 5));
      ASSERT_FALSE(parts.empty());
      drawing_ids.push_back(parts[0].instance);
    }
    EXPECT_EQ(locations, c.locations);
    // Each keeps its drawing identifier: 1 for the main text, 2 for the headers.
    for (size_t i = 0; i < locations.size(); ++i)
      EXPECT_EQ(drawing_ids[i], locations[i] == 0 ? 1 : 2);
  }
}

TEST(OfficeArtContainers, OneMainFloatingPictureMakesOneBlipAndAMainDrawingOfTwoShapes) {
  // 0 stands for no page colour, and the other value is an opaque colour that must come back
  // unchanged.
  for (const uint32_t page_colour : {0u, 0xFF336699u}) {
    OfficeArtContentWriter content;
    content.SetPageBackColor(page_colour);
    OfficeArtShape& shape =
        content.AddFloatingShape(false, 1026, OfficeImage::CreateImage(PngBytes(2, 2)));
    // Blip indexes count from 1, with 0 meaning no picture. The index is set when the shape is
    // added, before the property list is built from it.
    EXPECT_EQ(shape.properties.blip_index, 1);
    CreatePrimaryProperties(shape.properties);
    ByteWriter writer;
    ByteWriter embedded;
    content.Write(writer, embedded, 1, 0);
    // The picture's bytes go to the separate stream, and the drawing group holds only the store
    // entry that points to them.
    EXPECT_GT(embedded.Size(), 0u);
    const Bytes& bytes = writer.Data();
    // The drawing group, then the main drawing after its location byte: nothing for the headers.
    const std::vector<WrittenRecord> top = Children(bytes, 0, 8 + Long(bytes, 4));
    ASSERT_EQ(top.size(), 1u);
    const std::vector<WrittenRecord> group =
        Children(bytes, top[0].body, top[0].body + top[0].length);
    // Compared with a group without pictures there is one record more, the blip store, between the
    // counters and the menu colours. Its instance is the number of entries.
    ASSERT_EQ(group.size(), 3u);
    EXPECT_EQ(group[1].type, oa::kBlipStoreContainer);
    EXPECT_EQ(group[1].instance, 1);
    const size_t drawing_at = top[0].body + top[0].length;
    EXPECT_EQ(bytes[drawing_at], 0);
    const std::vector<WrittenRecord> drawing = Children(bytes, drawing_at + 1, bytes.size());
    ASSERT_EQ(drawing.size(), 1u);
    const std::vector<WrittenRecord> parts =
        Children(bytes, drawing[0].body, drawing[0].body + drawing[0].length);
    // The counters of the drawing, the group with the shapes, and the background shape, which
    // stands beside the group and not in it.
    ASSERT_EQ(parts.size(), 3u);
    EXPECT_EQ(parts[0].type, oa::kFileDrawing);
    EXPECT_EQ(parts[0].instance, 1);
    // Two shapes, the topmost one and the picture, with 1026 as the last identifier used.
    EXPECT_EQ(Long(bytes, parts[0].body), 2u);
    EXPECT_EQ(Long(bytes, parts[0].body + 4), 1026u);
    // The topmost shape: the group's coordinates and the patriarch 1024 with flags 5.
    const std::vector<WrittenRecord> shapes =
        Children(bytes, parts[1].body, parts[1].body + parts[1].length);
    ASSERT_EQ(shapes.size(), 2u);
    // 24 bytes of group coordinates and 16 of shape record, each with its 8-byte header.
    EXPECT_EQ(shapes[0].length, 40u);
    const std::vector<WrittenRecord> topmost =
        Children(bytes, shapes[0].body, shapes[0].body + shapes[0].length);
    ASSERT_EQ(topmost.size(), 2u);
    EXPECT_EQ(topmost[0].type, oa::kGroupCoordinates);
    EXPECT_EQ(topmost[1].type, oa::kShapeRecord);
    EXPECT_EQ(Long(bytes, topmost[1].body), 1024u);
    EXPECT_EQ(Long(bytes, topmost[1].body + 4), 5u);
    // The background shape has a fill only for a page colour.
    EXPECT_EQ(parts[2].type, oa::kShapeContainer);
    // The second half reads the output again with both streams, since the store entry's offset is
    // relative to the embedded one.
    ByteReader reader(bytes);
    ByteReader blips(embedded.Data());
    const auto read =
        OfficeArtContent::FromStream(reader, blips, 0, static_cast<int64_t>(bytes.size()));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->PageBackColor(), page_colour);
    EXPECT_EQ(read->MainDocumentBlips().blips.count(1026), 1u);
    EXPECT_TRUE(read->HeadersBlips().shapes.empty());
  }
}

// ---------------------------------------------------------------------------------------------
// Shape addresses

Bytes Fspa(int32_t id, uint16_t flags, int32_t left = 0) {
  // Builds one shape address of 26 bytes: the identifier, left, top, right and bottom, the flags
  // word, and four closing bytes. The rectangle is always 1440 x 720.
  Bytes out;
  for (const int32_t value : {id, left, 0, left + 1440, 720})
    Put32(out, static_cast<uint32_t>(value));
  Put16(out, flags);
  Put32(out, 0);
  return out;
}

FileShapeAddress ReadFspa(uint16_t flags) {
  const Bytes bytes = Fspa(1026, flags);
  ByteReader reader(bytes);
  return FileShapeAddress::FromStream(reader);
}

TEST(FileShapeAddresses, FlagsDecideWrapBehindAndPosition) {
  // The wrap type starts at bit 5 and 0x4000 is the "behind the text" bit. The bit counts only
  // together with wrap type 3, none; with type 2, square, the same bit leaves both fields false.
  const FileShapeAddress behind = ReadFspa(3 << 5 | 0x4000);
  EXPECT_EQ(behind.text_wrap_type, DrawingObjectTextWrapType::None);
  EXPECT_TRUE(behind.is_behind_doc && behind.use_is_behind_doc);
  const FileShapeAddress square = ReadFspa(2 << 5 | 0x4000);
  EXPECT_EQ(square.text_wrap_type, DrawingObjectTextWrapType::Square);
  EXPECT_FALSE(square.is_behind_doc || square.use_is_behind_doc);
  using H = RichEditShapeRelativeHorizontalPosition;
  // The horizontal position takes two bits from bit 1 on. 2 is the column, and the value 3 falls
  // back to the margin just as 0 gives it.
  EXPECT_EQ(ReadFspa(0 << 1).horizontal_position_type, H::Margin);
  EXPECT_EQ(ReadFspa(3 << 1).horizontal_position_type, H::Margin);
  EXPECT_EQ(ReadFspa(2 << 1).horizontal_position_type, H::Column);
  EXPECT_TRUE(ReadFspa(0x8000).locked);
}

TEST(FileShapeAddresses, TablesReadAndWriteTheirPlex) {
  FileShapeAddressTable written;
  for (int32_t i = 0; i < 3; ++i) {
    FileShapeAddress address;
    address.shape_identifier = 1026 + i;
    address.text_wrap_type = static_cast<DrawingObjectTextWrapType>(255);
    address.is_behind_doc = i == 1;
    written.AddEntry(10 * i, address);
  }
  // The table needs one position more than it has addresses, and Finish supplies that last one.
  written.Finish(99);
  ByteWriter writer;
  written.Write(writer);
  // Four positions of 4 bytes and three addresses of 26 bytes. From the total the reader can work
  // out the number of addresses, as no count is stored.
  ASSERT_EQ(writer.Data().size(), 4u * 4 + 3 * 26);
  ByteReader reader(writer.Data());
  const FileShapeAddressTable read =
      FileShapeAddressTable::FromStream(reader, 0, static_cast<int64_t>(writer.Data().size()));
  ASSERT_EQ(read.AddressesCount(), 3u);
  // Addresses are looked up by text position, here 10 * i, and not by their index.
  EXPECT_EQ(read.TranslationTable().at(10)->shape_identifier, 1027);
  EXPECT_TRUE(read.TranslationTable().at(10)->is_behind_doc);
  EXPECT_FALSE(read.TranslationTable().at(20)->is_behind_doc);

  // One position only, a table outside the stream, two anchors at one position.
  Bytes plex;
  Put32(plex, 5);
  Put32(plex, 5);
  Put32(plex, 9);
  Append(plex, Fspa(1026, 0));
  Append(plex, Fspa(1027, 0));
  ByteReader plex_reader(plex);
  // Four bytes hold one position and so no address. The next check announces far more bytes than
  // the reader has; both give an empty table rather than an exception.
  EXPECT_TRUE(FileShapeAddressTable::FromStream(plex_reader, 0, 4).TranslationTable().empty());
  EXPECT_EQ(FileShapeAddressTable::FromStream(plex_reader, 0, 4000).AddressesCount(), 0u);
  const FileShapeAddressTable twice =
      FileShapeAddressTable::FromStream(plex_reader, 0, static_cast<int64_t>(plex.size()));
  // Two addresses share position 5, and the first one is kept.
  ASSERT_EQ(twice.TranslationTable().size(), 1u);
  EXPECT_EQ(twice.TranslationTable().at(5)->shape_identifier, 1026);
  FileShapeAddressTable empty;
  ByteWriter nothing;
  // A table without entries writes nothing, not even a closing position.
  empty.Write(nothing);
  EXPECT_TRUE(nothing.Data().empty());
}

// ---------------------------------------------------------------------------------------------
// Inline picture descriptors

Bytes Picf(uint16_t mm, const std::string& name, const Bytes& art) {
  Bytes out;
  // Only mapping mode 0x66 has a name between the header and the art: one length byte and then the
  // characters. The total length written next has to include it.
  const size_t name_bytes = mm == 0x66 ? name.size() + 1 : 0;
  Put32(out, static_cast<uint32_t>(68 + name_bytes + art.size()));
  Put16(out, 68);
  Put16(out, mm);
  // Pads to offset 28, where the goal width and height of 1440 twips and the two scale factors in
  // per mille begin.
  out.resize(28, 0);
  for (const uint32_t value : {1440u, 1440u, 1000u, 1000u}) Put16(out, value);
  out.resize(68, 0);
  if (mm == 0x66) {
    out.push_back(static_cast<uint8_t>(name.size()));
    out.insert(out.end(), name.begin(), name.end());
  }
  Append(out, art);
  return out;
}

TEST(PictureDescriptors, MappingModeDecidesWhetherTheArtIsRead) {
  // The art is a shape container followed directly by its blips, with no store container around
  // them.
  Bytes art = Shape(1025, 75, Table(oa::kProperties, {Entry(dp::kBlipIdentifier, 1)}));
  Append(art, RasterBlip(oa::kBlipPng, 0x6E0, 17, PngBytes(96, 96)));
  for (const uint16_t mm : {uint16_t{0x64}, uint16_t{0x66}, uint16_t{0x08}}) {
    SCOPED_TRACE(mm);
    // Seven leading bytes make the descriptor start away from 0, so an offset taken from the start
    // of the stream by mistake would be noticed.
    Bytes data(7, 0);
    Append(data, Picf(mm, "Alpha", art));
    ByteReader reader(data);
    const PictureDescriptor descriptor = PictureDescriptor::FromStream(reader, 7);
    // Mode 0x08 has the same art bytes behind the header, but they are not read.
    EXPECT_EQ(descriptor.images.size(), mm == 0x08 ? 0u : 1u);
    EXPECT_EQ(descriptor.picture_name, mm == 0x66 ? "Alpha" : "");
    ByteReader none(data);
    // An offset past the data gives a descriptor without pictures instead of an exception.
    EXPECT_TRUE(PictureDescriptor::FromStream(none, 4000).images.empty());
  }
}

TEST(PictureDescriptors, GoalSizeAndScaleWrittenAndReadBack) {
  const std::shared_ptr<OfficeImage> image = OfficeImage::CreateImage(PngBytes(96, 96));
  const PictureDescriptor wide =
      PictureDescriptor::Create(image, 40000, 1440, 40000, 1440, 100, 100, 1025, 1);
  // The goal width is held at 31680 twips and the factor makes up the rest: 40000 * 1000 / 31680
  // is 1262.6, cut to 1262.
  EXPECT_EQ(wide.width, 31680);
  EXPECT_EQ(wide.horizontal_scale_factor, 1262);
  const PictureDescriptor same =
      PictureDescriptor::Create(image, 1440, 1440, 1440, 1440, 100, 100, 1025, 1);
  EXPECT_EQ(same.horizontal_scale_factor, 1000);
  EXPECT_EQ(same.vertical_scale_factor, 1000);
  ByteWriter writer;
  same.Write(writer);
  ByteReader reader(writer.Data());
  const PictureDescriptor read = PictureDescriptor::FromStream(reader, 0);
  ASSERT_EQ(read.images.size(), 1u);
  ASSERT_NE(read.images[0], nullptr);
  // 1440 twips at 1000 per mille against an image of 1440 twips gives 100 %.
  EXPECT_EQ(PictureScale(read.width, read.horizontal_scale_factor, 1440), 100);
  EXPECT_EQ(read.shape->properties.blip_index, 1);
  // An image without a size is shown at 100 %.
  EXPECT_EQ(PictureScale(1440, 1000, 0), 100);
}

TEST(PictureDescriptors, AScaleBeyondTheLargestFactorIsCarriedByTheGoalSize) {
  // A one-pixel picture (15 twips) stretched into a rule: the factor alone (at most 32767 per
  // mille) would show it at 3277 %.
  const std::shared_ptr<OfficeImage> image = OfficeImage::CreateImage(PngBytes(1, 1));
  struct Case {
    int32_t actual;
    uint16_t goal;
    uint16_t factor;
    float scale;  // as read back, unrounded
  };
  // In the first row 491 * 1000 / 15 is 32733, just under the limit. In the second it would be
  // 690000, so the goal becomes 10350 with a factor of 1000. In the third the goal stops at 31680
  // and 100000 * 1000 / 31680 gives 3156; reading gives 31680 * 3.156 / 15 * 100 = 666547.2.
  const Case kCases[] = {
      {491, 15, 32733, 3273.3f},         // the factor still fits: the goal stays the image's size
      {10350, 10350, 1000, 69000},       // the goal is the shown size
      {100000, 31680, 3156, 666547.2f},  // beyond the largest goal the factor takes the rest
  };
  for (const Case& row : kCases) {
    SCOPED_TRACE(row.actual);
    const PictureDescriptor descriptor =
        PictureDescriptor::Create(image, row.actual, 15, 15, 15, 100, 100, 1025, 1);
    EXPECT_EQ(descriptor.width, row.goal);
    EXPECT_EQ(descriptor.horizontal_scale_factor, row.factor);
    // The two directions are worked out separately: the height fits its image, so it keeps the
    // goal of 15 and the factor 1000 whatever the width needs.
    EXPECT_EQ(descriptor.height, 15);
    EXPECT_EQ(descriptor.vertical_scale_factor, 1000);
    ByteWriter writer;
    descriptor.Write(writer);
    ByteReader reader(writer.Data());
    const PictureDescriptor read = PictureDescriptor::FromStream(reader, 0);
    EXPECT_FLOAT_EQ(PictureScale(read.width, read.horizontal_scale_factor, 15), row.scale);
  }
}

}  // namespace
}  // namespace qw::doc
