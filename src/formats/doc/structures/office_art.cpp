/*
 * Reads the drawing layer of a document into shapes and pictures and writes shapes and pictures
 * back as the same records. Everything is built from records with an 8-byte header; readers clamp
 * each body to what the stream holds, walk its children and seek past what they do not know. On
 * reading, the drawing group yields the picture store first, then the drawings yield shapes, and
 * at the end the shapes are joined to pictures by their 1-based store index. On writing, sizes and
 * picture digests are prepared before any header goes out, since a header states the length of
 * what follows. Property tables keep the raw entry list beside the decoded fields, and writing
 * uses the list alone.
 */
#include "formats/doc/structures/office_art.h"

#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "base/byte_reader.h"
#include "base/byte_writer.h"
#include "base/exception.h"
#include "model/images/office_image.h"
#include "platform/crypto/hash_algorithm.h"
#include "platform/images/picture.h"

namespace qw::doc {

// Raised where a record contradicts its format, such as a wrong type, instance or signature. Data
// that merely ends early usually gives a partial result or null instead.
void ThrowInvalidOfficeArtContent() { throw ArgumentException(u"Invalid OfficeArt content!"); }

namespace {

namespace oa = office_art;
namespace dp = drawing_property;
using Bytes = std::vector<uint8_t>;

// A store entry with this offset has no picture at all: ReadBlipStoreEntry then leaves the image
// null and does not put the placeholder there.
constexpr uint32_t kNoDelayOffset = 0xFFFFFFFF;

// A negative length counts as an empty body, and a length past the stream is cut to what remains:
// at position 1000 with 120 bytes left, a stated 500 gives 1120. Callers can therefore seek to the
// result without leaving the stream.
size_t BodyEnd(const ByteReader& reader, const OfficeArtRecordHeader& header) {
  const size_t length = header.length < 0 ? 0 : static_cast<size_t>(header.length);
  return reader.Position() + std::min(length, reader.Remaining());
}

// True when `count` bytes are left before `end`.
bool Fits(const ByteReader& reader, size_t end, size_t count) {
  // The position must be compared with `end` before the subtraction: the values are unsigned, so a
  // reader already past `end` would otherwise yield a huge count and pass the test.
  return reader.Position() <= end && count <= end - reader.Position() && reader.Has(count);
}

// A decoding error or a picture without area gives null, so one bad picture does not stop the
// reading of the document. Callers take null as "no picture".
std::shared_ptr<OfficeImage> ImageFromBytes(std::span<const uint8_t> bytes) {
  try {
    std::shared_ptr<OfficeImage> image = OfficeImage::CreateImage(bytes);
    if (!image || image->SizeInPixels().cx <= 0 || image->SizeInPixels().cy <= 0) return nullptr;
    return image;
  } catch (const Exception&) {
    return nullptr;
  }
}

// Little-endian units, with an odd last byte dropped: 5 bytes give two characters. Nul characters
// are kept, so a caller that expects a terminated string has to cut it itself.
std::u16string DecodeUtf16(std::span<const uint8_t> bytes) {
  std::u16string text;
  text.reserve(bytes.size() / 2);
  for (size_t i = 0; i + 1 < bytes.size(); i += 2)
    text.push_back(static_cast<char16_t>(bytes[i] | (bytes[i + 1] << 8)));
  return text;
}

// The inverse of DecodeUtf16. No terminator is added; CreatePrimaryProperties appends one to the
// text before it calls this.
std::vector<uint8_t> EncodeUtf16(std::u16string_view text) {
  std::vector<uint8_t> bytes;
  bytes.reserve(text.size() * 2);
  for (const char16_t c : text) {
    bytes.push_back(static_cast<uint8_t>(c & 0xFF));
    bytes.push_back(static_cast<uint8_t>(c >> 8));
  }
  return bytes;
}

// --- blips -----------------------------------------------------------------------------------

struct BlipKind {
  uint16_t type_code;
  // The instance tells how many 16-byte UIDs precede the picture: this value means one, the next
  // field's value two.
  uint16_t single_instance;
  uint16_t double_instance;
  // A metafile has a DocMetafileHeader after its UIDs and may be compressed; the other kinds have
  // a single tag byte there and are stored as ordinary image files or as a DIB.
  bool metafile;
};

constexpr BlipKind kBlipKinds[] = {
    {oa::kBlipEmf, 0x3D4, 0x3D5, true},   {oa::kBlipWmf, 0x216, 0x217, true},
    {oa::kBlipPict, 0x542, 0x543, true},  {oa::kBlipJpeg, 0x46A, 0x46B, false},
    {oa::kBlipPng, 0x6E0, 0x6E1, false},  {oa::kBlipDib, 0x7A8, 0x7A9, false},
    {oa::kBlipTiff, 0x6E4, 0x6E5, false}, {oa::kBlipJpegCmyk, 0x46A, 0x46B, false},
};

const BlipKind* FindBlipKind(uint16_t type_code) {
  for (const BlipKind& kind : kBlipKinds)
    if (kind.type_code == type_code) return &kind;
  return nullptr;
}

// Bytes before the picture data: one or two UIDs, plus a tag byte for raster kinds.
size_t GetUidSize(const BlipKind& kind, uint16_t instance) {
  // The result includes the tag byte: a PNG with instance 0x6E0 gives 17, an EMF with 0x3D5 gives
  // 32. JPEG accepts a second pair of instances, 0x6E2 and 0x6E3, under either of its type codes.
  // An instance that fits none of these throws, because the start of the picture would be unknown.
  const size_t tag = kind.metafile ? 0 : 1;
  const bool jpeg = kind.type_code == oa::kBlipJpeg || kind.type_code == oa::kBlipJpegCmyk;
  if (instance == kind.single_instance || (jpeg && instance == 0x6E2)) return 16 + tag;
  if (instance == kind.double_instance || (jpeg && instance == 0x6E3)) return 32 + tag;
  ThrowInvalidOfficeArtContent();
}

// A header size other than 40 throws, while a picture that fails to decode gives null. The size is
// read through a reader of its own, so the decoder still gets the data from its first byte.
std::shared_ptr<OfficeImage> ReadDib(std::span<const uint8_t> data) {
  ByteReader header(data);
  if (header.U32() != 40) ThrowInvalidOfficeArtContent();
  // The decoder checks the header fields (width, height, bit count, colour table) before it
  // computes where the pixels start; a top-down bitmap's negative height counts by its size.
  try {
    std::shared_ptr<OfficeImage> image = LoadOfficeImageFromDib(data);
    if (!image || image->SizeInPixels().cx <= 0 || image->SizeInPixels().cy <= 0) return nullptr;
    return image;
  } catch (const Exception&) {
    return nullptr;
  }
}

// Returns null when the header or the stored bytes do not fit before `end`, or when the picture
// cannot be made. `header_out` is set as soon as the header is accepted, so the caller can have a
// header without a picture.
std::shared_ptr<OfficeImage> ReadMetafile(ByteReader& reader, size_t end, uint16_t type_code,
                                          std::optional<DocMetafileHeader>& header_out) {
  if (!Fits(reader, end, DocMetafileHeader::kSize)) return nullptr;
  const DocMetafileHeader header = DocMetafileHeader::FromStream(reader);
  if (header.filter != 0xFE) ThrowInvalidOfficeArtContent();
  header_out = header;
  // The stored byte count depends on the compression flag. It is a signed field, so a negative
  // value has to be refused before the cast to size_t turns it into an enormous one.
  const int32_t count = header.compressed ? header.compressed_size : header.uncompressed_size;
  if (count < 0 || !Fits(reader, end, static_cast<size_t>(count))) return nullptr;
  std::span<const uint8_t> data = reader.Bytes(static_cast<size_t>(count));
  // A PICT picture is passed over: this program draws none.
  if (type_code == oa::kBlipPict) return nullptr;
  if (!header.compressed) return ImageFromBytes(data);
  // Checks the two zlib header bytes that InflateZlib later drops unread. The low four bits of the
  // first must be 8 (deflate), and bit 0x20 of the second would call for a preset dictionary,
  // which is not available here. The bytes 78 01 pass: 0x78 & 0x0F is 8 and 0x01 & 0x20 is 0.
  if (data.size() < 3 || (data[0] & 0x0F) != 8 || (data[1] & 0x20) != 0)
    ThrowInvalidOfficeArtContent();
  // The stated uncompressed size caps the output. Zero or a negative size gives a limit of 0,
  // hence an empty result and no picture.
  const size_t limit = header.uncompressed_size < 0 ? 0 : header.uncompressed_size;
  const std::optional<std::vector<uint8_t>> inflated = InflateZlib(data, limit);
  if (!inflated || inflated->empty()) return nullptr;
  // The size in EMU is preferred; the bounds rectangle serves only when both EMU fields are zero.
  Size size{header.WidthInHundredthsOfMillimeter(), header.HeightInHundredthsOfMillimeter()};
  if (header.width_in_emus == 0 && header.height_in_emus == 0)
    size = {header.right - header.left, header.bottom - header.top};
  std::shared_ptr<OfficeImage> image;
  try {
    image = MetafileHelper::CreateMetafile(*inflated, 8, size.cx, size.cy);
  } catch (const Exception&) {
    return nullptr;
  }
  // The size is imposed only when both sides are positive. The cast of a null image gives null, so
  // a failed creation passes through here to the return.
  if (auto* metafile = dynamic_cast<OfficeMetafile*>(image.get());
      metafile && size.cx > 0 && size.cy > 0)
    metafile->SetMetafileSizeInHundredthsOfMillimeter(size);
  return image;
}

// The result is never null; an unreadable picture shows as a null `image`. The reader ends behind
// the declared body when the stream reaches that far.
std::unique_ptr<OfficeArtBlip> ReadBlip(ByteReader& reader, const OfficeArtRecordHeader& header,
                                        const BlipKind& kind) {
  auto blip = std::make_unique<OfficeArtBlip>();
  blip->type_code = header.type_code;
  const size_t start = reader.Position();
  // Both lengths are needed: `declared` is what the record claims and `end` is where its bytes
  // really stop. Comparing them reveals a picture that was cut short.
  const size_t declared = header.length < 0 ? 0 : static_cast<size_t>(header.length);
  const size_t end = BodyEnd(reader, header);
  const size_t uid = GetUidSize(kind, header.instance_info);
  // A record cut short by the end of the stream keeps no picture.
  if (declared < uid || !Fits(reader, end, uid)) return blip;
  // For raster kinds `uid` includes the tag byte, so one byte less is skipped and the tag is read
  // next: with 17, 16 bytes are passed over and the last one is the tag.
  reader.Skip(uid - (kind.metafile ? 0 : 1));
  if (!kind.metafile) blip->tag_value = reader.U8();
  if (kind.metafile) {
    blip->image = ReadMetafile(reader, end, kind.type_code, blip->metafile_header);
  } else if (declared - uid <= end - reader.Position()) {
    // The subtraction cannot wrap, since a declared length below `uid` has already returned. This
    // branch runs only when the whole picture is there, so half a raster picture is not handed to
    // a decoder.
    const std::span<const uint8_t> data = reader.Bytes(declared - uid);
    blip->image = kind.type_code == oa::kBlipDib ? ReadDib(data) : ImageFromBytes(data);
  }
  // Passes over bytes that the picture did not use. When the declared end lies beyond the stream
  // the position stays, and ReadBlipList finds the next record from its own bounds.
  if (start + declared <= reader.Size()) reader.Seek(start + declared);
  return blip;
}

// Reads the fixed 36 bytes, the optional name and then the blip itself, which lies either in the
// delay stream or right behind the entry. An entry is returned whatever goes wrong: shapes name
// their picture by its position in the list, and a dropped entry would shift all later ones.
std::unique_ptr<OfficeArtBlip> ReadBlipStoreEntry(ByteReader& reader, ByteReader& delay_reader,
                                                  const OfficeArtRecordHeader& header) {
  auto entry = std::make_unique<OfficeArtBlip>();
  entry->type_code = header.type_code;
  entry->is_store_entry = true;
  const size_t end = BodyEnd(reader, header);
  if (!Fits(reader, end, 36)) return entry;
  // Passes over two type bytes, the 16-byte UID, a 2-byte tag and the 4-byte blip size, in the
  // layout that WriteEntry writes. With the fields below this makes up the 36 bytes checked above.
  reader.Skip(24);
  entry->reference_count = reader.I32();
  const uint32_t delay_offset = reader.U32();
  reader.Skip(1);
  const uint8_t name_length = reader.U8();
  reader.Skip(2);
  // The length counts bytes and includes a 2-byte terminator: 10 means four characters, which are
  // decoded, and a terminator, which is skipped. A length of 0 or 1 leaves the name empty.
  if (name_length >= 2 && Fits(reader, end, name_length)) {
    entry->name = DecodeUtf16(reader.Bytes(name_length - 2u));
    reader.Skip(2);
  }
  // An entry without a blip, or one that nothing refers to, keeps its place in the list with a
  // null image.
  if (delay_offset == kNoDelayOffset || entry->reference_count == 0) return entry;
  // Any failure to reach or read the blip shows the placeholder instead.
  entry->image = CreateOfficeArtPlaceholder();
  // Passing the same reader twice means that the blip follows the entry directly, as ReadBlipList
  // is called for inline shapes; the stored offset is then ignored. With a separate delay stream
  // the offset counts from the start of that stream.
  if (&delay_reader != &reader) {
    if (delay_offset >= delay_reader.Size()) return entry;
    delay_reader.Seek(delay_offset);
  }
  if (!delay_reader.Has(OfficeArtRecordHeader::kSize)) return entry;
  const OfficeArtRecordHeader blip_header = OfficeArtRecordHeader::FromStream(delay_reader);
  const BlipKind* kind = FindBlipKind(blip_header.type_code);
  if (!kind) return entry;
  std::unique_ptr<OfficeArtBlip> blip = ReadBlip(delay_reader, blip_header, *kind);
  // The three fields are taken over together, so an entry that still shows the placeholder does
  // not carry the metafile header or tag of a picture that failed.
  if (blip->image) {
    entry->image = blip->image;
    entry->metafile_header = blip->metafile_header;
    entry->tag_value = blip->tag_value;
  }
  return entry;
}

}  // namespace

// --- headers ---------------------------------------------------------------------------------

OfficeArtRecordHeader OfficeArtRecordHeader::FromStream(ByteReader& reader) {
  // With fewer than 8 bytes left the reader is marked as failed and a default header is returned.
  // Callers either check for the 8 bytes beforehand or test Failed() afterwards.
  OfficeArtRecordHeader header;
  if (!reader.Has(kSize)) {
    reader.Fail();
    return header;
  }
  // The first word packs two fields, the version in the low 4 bits and the instance in the upper
  // 12: 0x46A0 is version 0 with instance 0x46A, and 0x000F is version 15 with instance 0, as
  // containers have it.
  const uint16_t word = reader.U16();
  header.version = static_cast<uint8_t>(word & 0x0F);
  header.instance_info = static_cast<uint16_t>(word >> 4);
  header.type_code = reader.U16();
  header.length = reader.I32();
  return header;
}

void OfficeArtRecordHeader::Write(ByteWriter& writer) const {
  // The instance has room for 12 bits, so it must stay within 0xFFF; counts stored there, such as
  // those of properties or store entries, share that bound. `length` covers the body without these
  // 8 bytes.
  writer.WriteUInt16Le(static_cast<uint16_t>((version & 0x0F) | (instance_info << 4)));
  writer.WriteUInt16Le(type_code);
  writer.WriteUInt32Le(static_cast<uint32_t>(length));
}

// Does not check for missing bytes itself; ReadMetafile makes sure that kSize bytes are there
// before it calls this.
DocMetafileHeader DocMetafileHeader::FromStream(ByteReader& reader) {
  DocMetafileHeader header;
  header.uncompressed_size = reader.I32();
  header.left = reader.I32();
  header.top = reader.I32();
  header.right = reader.I32();
  header.bottom = reader.I32();
  header.width_in_emus = reader.I32();
  header.height_in_emus = reader.I32();
  header.compressed_size = reader.I32();
  // Zero stands for compressed and any other value for stored as it is; Write uses 0xFE for the
  // latter.
  header.compressed = reader.U8() == 0;
  header.filter = reader.U8();
  return header;
}

void DocMetafileHeader::Write(ByteWriter& writer) const {
  // The order has to match FromStream. Eight 4-byte fields and the two bytes below make 34 bytes,
  // a number that BlipWriter::GetSize counts on.
  for (const int32_t value : {uncompressed_size, left, top, right, bottom, width_in_emus,
                              height_in_emus, compressed_size})
    writer.WriteUInt32Le(static_cast<uint32_t>(value));
  writer.WriteUInt8(compressed ? 0 : 0xFE);
  writer.WriteUInt8(filter);
}

// --- zlib and MD4 ----------------------------------------------------------------------------

std::optional<std::vector<uint8_t>> InflateZlib(std::span<const uint8_t> data, size_t limit) {
  // The raw deflate data lies between the 2-byte header and the 4-byte checksum.
  if (data.size() < 6) return std::nullopt;
  // The caller's limit comes from the file, so it is capped again by a fixed maximum. Output that
  // reaches the limit is cut there and returned without an error.
  limit = std::min(limit, oa::kMaxInflatedSize);
  z_stream stream{};
  // Negative window bits make zlib expect raw deflate data without header or checksum. The
  // checksum is cut off below and is therefore not compared.
  if (inflateInit2(&stream, -MAX_WBITS) != Z_OK) return std::nullopt;
  // Starts with at most 64 KB instead of the stated size, so that a small input with a large claim
  // does not reserve it all. The loop doubles the buffer as needed: for a limit of 200000 the
  // sizes are 65536, 131072 and 200000.
  std::vector<uint8_t> out(std::min<size_t>(limit, size_t{1} << 16));
  const std::span<const uint8_t> raw = data.subspan(2, data.size() - 6);
  stream.next_in = const_cast<Bytef*>(raw.data());
  stream.avail_in = static_cast<uInt>(std::min<size_t>(raw.size(), UINT32_MAX));
  size_t produced = 0;
  int status = Z_OK;
  while (produced < limit) {
    if (produced == out.size()) out.resize(std::min(limit, out.size() * 2));
    stream.next_out = out.data() + produced;
    stream.avail_out = static_cast<uInt>(std::min<size_t>(out.size() - produced, UINT32_MAX));
    status = inflate(&stream, Z_NO_FLUSH);
    // Counts the total from the start of the buffer, because next_out is set anew on every round;
    // growing the vector may have moved its memory.
    produced = out.size() - stream.avail_out;
    if (status == Z_STREAM_END) break;
    if (status != Z_OK) {
      inflateEnd(&stream);
      return std::nullopt;
    }
    // All input is used and there is still room for output, so nothing more can come: a stream
    // without its end mark gives what was unpacked so far.
    if (stream.avail_in == 0 && stream.avail_out != 0) break;
  }
  inflateEnd(&stream);
  out.resize(produced);
  return out;
}

// The buffer has the size that compressBound guarantees to suffice. Even empty input gives a few
// bytes of zlib framing, so an empty result can only mean failure, and BlipWriter relies on that.
// The output includes the header and checksum that InflateZlib strips.
std::vector<uint8_t> DeflateZlib(std::span<const uint8_t> data) {
  uLongf size = compressBound(static_cast<uLong>(data.size()));
  std::vector<uint8_t> out(size);
  if (compress2(out.data(), &size, data.data(), static_cast<uLong>(data.size()), 1) != Z_OK)
    return {};
  out.resize(size);
  return out;
}

std::vector<uint8_t> ComputeMd4(std::span<const uint8_t> data) {
  return HashAlgorithm::Create(HashAlgorithmType::MD4)->ComputeHash(data);
}

std::shared_ptr<OfficeImage> CreateOfficeArtPlaceholder() {
  // A grey frame round a white field; made once, shared through the image cache.
  static const std::vector<uint8_t> kPng = [] {
    constexpr int32_t kSide = 32;
    Bitmap bitmap = Bitmap::Create(kSide, kSide, PixelFormat::Rgba32);
    for (int32_t y = 0; y < kSide; ++y) {
      for (int32_t x = 0; x < kSide; ++x) {
        const bool frame = x < 2 || y < 2 || x >= kSide - 2 || y >= kSide - 2;
        const uint8_t level = frame ? 0x80 : 0xFF;
        uint8_t* pixel = bitmap.Row(y).data() + static_cast<ptrdiff_t>(x) * 4;
        pixel[0] = pixel[1] = pixel[2] = level;
        pixel[3] = 0xFF;
      }
    }
    return EncodePng(bitmap);
  }();
  return OfficeImage::CreateImage(kPng);
}

// Collects store entries and bare blips in the order of their records and passes over other types
// without leaving a gap in the list. A shape's blip index is a position in this list plus one, so
// the order must not change.
OfficeArtBlips ReadBlipList(ByteReader& reader, ByteReader& delay_reader, size_t end) {
  OfficeArtBlips blips;
  end = std::min(end, reader.Size());
  while (reader.Position() < end && Fits(reader, end, OfficeArtRecordHeader::kSize)) {
    const OfficeArtRecordHeader header = OfficeArtRecordHeader::FromStream(reader);
    const size_t noted = reader.Position();
    if (std::unique_ptr<OfficeArtBlip> blip = CreateBlipFromRecord(reader, delay_reader, header))
      blips.push_back(std::move(blip));
    const size_t length = header.length < 0 ? 0 : static_cast<size_t>(header.length);
    // The reader may stand behind the record's own end, since a blip that follows its entry in the
    // same stream need not be counted in the entry's length. With a body at 108, a length of 36
    // and a blip that ended at 400, the next record is sought at 400 and not at 144.
    const size_t next = std::max(noted + std::min(length, end - noted), reader.Position());
    // An empty record that moved nothing: reading goes on right behind its header. The header
    // itself took 8 bytes, so the loop still advances.
    if (next <= noted && header.length <= 0) {
      if (!reader.Seek(noted)) break;
      continue;
    }
    reader.Seek(std::min(next, end));
  }
  return blips;
}

std::unique_ptr<OfficeArtBlip> CreateBlipFromRecord(ByteReader& reader, ByteReader& delay_reader,
                                                    const OfficeArtRecordHeader& header) {
  if (header.type_code == oa::kBlipStoreEntry)
    return ReadBlipStoreEntry(reader, delay_reader, header);
  // Null tells ReadBlipList that the record is no picture. A code inside the range that the kind
  // table lacks gives null too.
  if (header.type_code < oa::kBlipEmf || header.type_code > oa::kBlipJpegCmyk) return nullptr;
  const BlipKind* kind = FindBlipKind(header.type_code);
  return kind ? ReadBlip(reader, header, *kind) : nullptr;
}

// --- writing blips ---------------------------------------------------------------------------

uint8_t BlipTypeOf(const OfficeImage& image) {
  using F = OfficeImageFormat;
  // The number must agree with what BlipWriter stores: BMP and GIF pictures report the same type
  // as PNG because they are converted to PNG there.
  switch (image.RawFormat()) {
    case F::Emf:
      return 2;
    case F::Wmf:
      return 3;
    case F::Jpeg:
      return 5;
    case F::Tiff:
      return 17;
    case F::Bmp:
    case F::Gif:
    case F::MemoryBmp:
    case F::Png:
      return 6;
    default:
      return 1;
  }
}

// Does all the work up front: the type, the digest and the stored bytes are fixed here, so GetSize
// is known before Write and can go into the store entry that precedes the blip. The image must not
// be null.
BlipWriter::BlipWriter(std::shared_ptr<OfficeImage> image) : image_(std::move(image)) {
  using F = OfficeImageFormat;
  const F format = image_->RawFormat();
  if (format == F::Emf || format == F::Wmf) {
    type_code_ = format == F::Emf ? oa::kBlipEmf : oa::kBlipWmf;
    instance_ = format == F::Emf ? 0x3D4 : 0x216;
    const std::span<const uint8_t> bytes = image_->Data();
    // A metafile's digest is taken over its uncompressed bytes; that of a raster picture, at the
    // end of this constructor, over the bytes as stored.
    digest_ = ComputeMd4(bytes);
    DocMetafileHeader header;
    header.uncompressed_size = static_cast<int32_t>(bytes.size());
    const Size pixels = image_->SizeInPixels();
    header.right = pixels.cx;
    header.bottom = pixels.cy;
    // The size the metafile has (the reader takes the picture's size from it), 360 EMU to the
    // hundredth of a millimetre; the pixels at 96 per inch when it has none.
    const Size physical = image_->SizeInHundredthsOfMillimeter();
    const auto emus = [](int32_t hundredths, int32_t pixel_count) {
      // One inch comes out alike either way: 2540 hundredths of a millimetre times 360 and 96
      // pixels times 9525 both give 914400. The product is formed in 64 bits and then clamped,
      // because a large size would overflow 32 bits.
      const int64_t value =
          hundredths > 0 ? int64_t{hundredths} * 360 : int64_t{pixel_count} * 9525;
      return static_cast<int32_t>(
          std::clamp<int64_t>(value, 0, std::numeric_limits<int32_t>::max()));
    };
    header.width_in_emus = emus(physical.cx, pixels.cx);
    header.height_in_emus = emus(physical.cy, pixels.cy);
    // Metafiles are stored compressed whatever their size: the files of other programs always
    // have them so, and LibreOffice shows no picture for a metafile stored as it is. Only a failed
    // compression leaves the bytes as they are.
    stored_ = DeflateZlib(bytes);
    header.compressed = !stored_.empty();
    if (!header.compressed) stored_.assign(bytes.begin(), bytes.end());
    header.compressed_size = static_cast<int32_t>(stored_.size());
    metafile_header_ = header;
    return;
  }
  F written = format;
  switch (format) {
    case F::Jpeg:
      type_code_ = oa::kBlipJpeg;
      instance_ = 0x46A;
      break;
    case F::Tiff:
      type_code_ = oa::kBlipTiff;
      instance_ = 0x6E4;
      break;
    default:
      // PNG, and everything else written as PNG (BMP, GIF).
      type_code_ = oa::kBlipPng;
      instance_ = 0x6E0;
      written = F::Png;
      break;
  }
  stored_ = image_->GetImageBytesSafe(written);
  digest_ = ComputeMd4(stored_);
}

// The extra bytes are the record header (8), the UID (16) and either the 34-byte metafile header
// or the single tag byte, which makes 58 or 25. A PNG of 1000 bytes gives 1025. Any change to
// Write must be repeated here, as the lengths written depend on it.
size_t BlipWriter::GetSize() const { return stored_.size() + (IsMetafile() ? 58 : 25); }

// Returns the digest it has written as the UID, so that the store entry, which is written earlier,
// can have its own UID field filled with the same bytes.
std::vector<uint8_t> BlipWriter::Write(ByteWriter& writer) const {
  OfficeArtRecordHeader header;
  header.instance_info = instance_;
  header.type_code = type_code_;
  header.length = static_cast<int32_t>(GetSize() - OfficeArtRecordHeader::kSize);
  header.Write(writer);
  writer.WriteBytes(digest_);
  if (metafile_header_)
    metafile_header_->Write(writer);
  else
    writer.WriteUInt8(0xFF);
  writer.WriteBytes(stored_);
  return digest_;
}

// The type is taken from `blip_` because `image` has been moved from by then. Members are
// initialised in the order of their declaration, so `blip_` must stay declared before
// `blip_type_`.
BlipStoreEntryWriter::BlipStoreEntryWriter(std::shared_ptr<OfficeImage> image, bool delayed)
    : blip_(std::move(image)), delayed_(delayed), blip_type_(BlipTypeOf(blip_.Image())) {}

// Writes the 8-byte header and the fixed 36 bytes, and returns where the UID belongs. The length
// covers the blip only when it follows in the same stream: for a blip of 1025 bytes it is 1061,
// and 36 when the blip is delayed.
size_t BlipStoreEntryWriter::WriteEntry(ByteWriter& writer, uint32_t delay_offset) const {
  OfficeArtRecordHeader header;
  header.version = 2;
  header.instance_info = blip_type_;
  header.type_code = oa::kBlipStoreEntry;
  header.length = static_cast<int32_t>(36 + (delayed_ ? 0 : blip_.GetSize()));
  header.Write(writer);
  writer.WriteUInt8(blip_type_);
  writer.WriteUInt8(blip_type_);
  // The UID is filled in once the blip is written.
  const size_t uid_position = writer.Position();
  writer.WriteBytes(std::vector<uint8_t>(16));
  writer.WriteUInt16Le(0x00FF);
  writer.WriteUInt32Le(static_cast<uint32_t>(blip_.GetSize()));
  // The reference count. It must not be 0, since ReadBlipStoreEntry takes such an entry as having
  // no blip.
  writer.WriteUInt32Le(1);
  writer.WriteUInt32Le(delay_offset);
  writer.WriteUInt8(0);
  // The length of the name: none is written, so the blip or the next entry follows directly after
  // these fields.
  writer.WriteUInt8(0);
  writer.WriteUInt16Le(0);
  return uid_position;
}

namespace {

// Overwrites the zeros that WriteEntry left and returns to the end, so that later writes append.
// The digest must have exactly the 16 bytes reserved; an MD4 hash does.
void FillUid(ByteWriter& writer, size_t uid_position, std::span<const uint8_t> digest) {
  const size_t end = writer.Position();
  writer.Seek(uid_position);
  writer.WriteBytes(digest);
  writer.Seek(end);
}

}  // namespace

void BlipStoreEntryWriter::Write(ByteWriter& writer) const {
  const size_t uid_position = WriteEntry(writer, 68);
  FillUid(writer, uid_position, blip_.Write(writer));
}

void BlipStoreEntryWriter::Write(ByteWriter& writer, ByteWriter& delay_writer) const {
  // The position in the delay stream has to be taken before the blip is written, because it is the
  // blip's start that the entry records. An entry that is not delayed gets offset 0 here.
  const size_t uid_position =
      WriteEntry(writer, delayed_ ? static_cast<uint32_t>(delay_writer.Position()) : 0);
  FillUid(writer, uid_position, blip_.Write(delay_writer));
}

// --- properties ------------------------------------------------------------------------------

namespace {

enum class PropertyKind : uint8_t {
  Primary,   // takes effect in a primary table
  Tertiary,  // takes effect in a tertiary table
  None,      // kept, no effect
  Empty,     // not in the table
};

struct PropertyRow {
  uint16_t id;
  PropertyKind kind;
  // Complex as the entry's bit says (otherwise: the name always, every other never).
  bool keeps_complex_bit;
  // Complex data is read (integer kinds); colours read none.
  bool reads_data;
};

// A property takes effect only in the kind of table named here. In the other kind it stays in the
// list, and so is written back, but sets no field.
constexpr PropertyRow kPropertyRows[] = {
    {dp::kRotation, PropertyKind::Primary, false, false},
    {dp::kProtection, PropertyKind::None, false, false},
    {dp::kTextIdentifier, PropertyKind::Primary, false, false},
    {dp::kTextLeft, PropertyKind::Primary, false, false},
    {dp::kTextTop, PropertyKind::Primary, false, false},
    {dp::kTextRight, PropertyKind::Primary, false, false},
    {dp::kTextBottom, PropertyKind::Primary, false, false},
    {dp::kTextFlags, PropertyKind::Primary, false, false},
    {dp::kBlipFlags, PropertyKind::None, false, false},
    {dp::kFillColor, PropertyKind::Primary, true, false},
    {dp::kFillStyle, PropertyKind::Primary, false, false},
    {dp::kLineColor, PropertyKind::Primary, true, false},
    {dp::kLineWidth, PropertyKind::Primary, false, false},
    {dp::kLineStyle, PropertyKind::Primary, false, false},
    {dp::kShadowStyle, PropertyKind::None, false, false},
    {dp::kBlackWhiteMode, PropertyKind::None, false, false},
    {dp::kShapeFlags, PropertyKind::None, false, false},
    {dp::kWrapLeft, PropertyKind::Primary, false, false},
    {dp::kWrapTop, PropertyKind::Primary, false, false},
    {dp::kWrapRight, PropertyKind::Primary, false, false},
    {dp::kWrapBottom, PropertyKind::Primary, false, false},
    {dp::kPosH, PropertyKind::Tertiary, true, true},
    {dp::kPosRelH, PropertyKind::Tertiary, true, true},
    {dp::kPosV, PropertyKind::Tertiary, true, true},
    {dp::kPosRelV, PropertyKind::Tertiary, true, true},
    {dp::kGroupShapeFlags, PropertyKind::Primary, false, false},
    {dp::kDiagramFlags, PropertyKind::None, true, true},
    {dp::kPctHoriz, PropertyKind::Tertiary, true, true},
    {dp::kPctVert, PropertyKind::Tertiary, true, true},
    {dp::kPctHorizPos, PropertyKind::Tertiary, true, true},
    {dp::kPctVertPos, PropertyKind::Tertiary, true, true},
    {dp::kSizeRelH, PropertyKind::Tertiary, true, true},
    {dp::kSizeRelV, PropertyKind::Tertiary, true, true},
    {dp::kBlipIdentifier, PropertyKind::Primary, false, false},
    {dp::kShapeName, PropertyKind::Primary, false, true},
};

const PropertyRow* FindPropertyRow(uint16_t id) {
  for (const PropertyRow& row : kPropertyRows)
    if (row.id == id) return &row;
  return nullptr;
}

// The row of a stored id (null for an id not in the table), and the id it was found under.
const PropertyRow* LookUpProperty(uint16_t& id) {
  // The id is tried as stored and then with bit 0x4000 added: 0x0104 is also looked for as 0x4104.
  // On the second kind of match the caller's id is changed to the table's, so later look-ups find
  // the row at once.
  if (const PropertyRow* row = FindPropertyRow(id)) return row;
  if (const PropertyRow* row = FindPropertyRow(static_cast<uint16_t>(id | 0x4000))) {
    id = row->id;
    return row;
  }
  return nullptr;
}

// The data blocks of a table lie one after another without marks, so every block that is present
// has to be consumed or the following ones would be read from the wrong place. That is why a
// complex property with an unknown id is read too.
bool ReadsComplexData(const OfficeDrawingProperty& property) {
  if (!property.complex) return false;
  const PropertyRow* row = FindPropertyRow(property.id);
  return row == nullptr || row->reads_data;
}

// Swaps red and blue and makes the colour opaque: 0x000000FF, red as a COLORREF, becomes
// 0xFFFF0000. The top byte of the stored value is dropped.
uint32_t ColorRefToArgb(int32_t value) {
  const auto data = static_cast<uint32_t>(value);
  return 0xFF000000u | ((data & 0xFF) << 16) | (data & 0xFF00) | ((data >> 16) & 0xFF);
}

bool Bit(int32_t value, int bit) { return (static_cast<uint32_t>(value) >> bit) & 1u; }

// The lengths that a primary entry sets together with their use flag.
struct MarginRow {
  uint16_t id;
  int32_t OfficeArtProperties::*value;
  bool OfficeArtProperties::*used;
};
using P = OfficeArtProperties;
constexpr MarginRow kMarginRows[] = {
    {dp::kTextLeft, &P::text_left, &P::use_text_left},
    {dp::kTextTop, &P::text_top, &P::use_text_top},
    {dp::kTextRight, &P::text_right, &P::use_text_right},
    {dp::kTextBottom, &P::text_bottom, &P::use_text_bottom},
    {dp::kWrapLeft, &P::wrap_left_distance, &P::use_wrap_left_distance},
    {dp::kWrapTop, &P::wrap_top_distance, &P::use_wrap_top_distance},
    {dp::kWrapRight, &P::wrap_right_distance, &P::use_wrap_right_distance},
    {dp::kWrapBottom, &P::wrap_bottom_distance, &P::use_wrap_bottom_distance},
};

// The eight margins are handled through the row table, which sets each value together with its use
// flag. All other properties go through the switch.
void ExecutePrimary(OfficeArtProperties& table, const OfficeDrawingProperty& property) {
  const int32_t value = property.value;
  for (const MarginRow& row : kMarginRows) {
    if (row.id != property.id) continue;
    table.*row.value = value;
    table.*row.used = true;
    return;
  }
  switch (property.id) {
    case dp::kRotation:
      table.rotation = FixedPointToDouble(static_cast<uint32_t>(value));
      break;
    case dp::kTextIdentifier:
      // The text's number stands in the upper 16 bits: 0x00020000 gives 2. The blip identifier
      // below sets z_order as well, so in a table with both the later entry decides it.
      table.text_index = table.z_order = value / 65536;
      break;
    case dp::kTextFlags:
      // These flag words hold a value in a low bit and, 16 bits higher, whether that value counts:
      // bit 1 goes with 17, 4 with 20, 3 with 19 and 15 with 31.
      table.use_fit_shape_to_text = Bit(value, 17);
      table.fit_shape_to_text = Bit(value, 1);
      break;
    case dp::kFillColor:
      table.fill_color = ColorRefToArgb(value);
      break;
    case dp::kFillStyle:
      table.filled = Bit(value, 4);
      table.use_filled = Bit(value, 20);
      break;
    case dp::kLineColor:
      table.line_color = ColorRefToArgb(value);
      break;
    case dp::kLineWidth:
      table.line_width = value;
      break;
    case dp::kLineStyle:
      table.line = Bit(value, 3);
      table.use_line = Bit(value, 19);
      break;
    case dp::kGroupShapeFlags:
      // Only a set flag decides: a cleared one leaves the decision to the shape address.
      table.is_behind_doc = table.use_is_behind_doc = Bit(value, 5);
      table.layout_in_cell = Bit(value, 15);
      table.use_layout_in_cell = Bit(value, 31);
      break;
    case dp::kBlipIdentifier:
      table.blip_index = table.z_order = value;
      break;
    case dp::kShapeName: {
      std::u16string name = DecodeUtf16(property.complex_data);
      // The stored name includes its terminator; it is cut at the first nul, and a name without
      // one is kept whole.
      if (const size_t nul = name.find(u'\0'); nul != std::u16string::npos) name.resize(nul);
      table.name = std::move(name);
      break;
    }
    default:
      break;
  }
}

// The positions and size bases use only the low byte of the value, while the percentages use all
// of it. Position and relation share one use flag, so either of them alone switches both on, the
// other keeping its default.
void ExecuteTertiary(OfficeArtTertiaryProperties& table, const OfficeDrawingProperty& property) {
  const int32_t value = property.value;
  const auto low = static_cast<uint8_t>(value & 0xFF);
  switch (property.id) {
    case dp::kPosH:
      table.pos_h = static_cast<MsoPosH>(low);
      table.use_pos_h = true;
      break;
    case dp::kPosRelH:
      table.pos_rel_h = static_cast<MsoPosRelH>(low);
      table.use_pos_h = true;
      break;
    case dp::kPosV:
      table.pos_v = static_cast<MsoPosV>(low);
      table.use_pos_v = true;
      break;
    case dp::kPosRelV:
      table.pos_rel_v = static_cast<MsoPosRelV>(low);
      table.use_pos_v = true;
      break;
    case dp::kPctHoriz:
      // A percentage without a size base gets base 1. The use flag shows whether a base was
      // already read, so the order of the two entries does not matter: a base of 2 survives
      // whether it comes before or after the percentage.
      if (!table.use_relative_width) table.size_rel_h = 1;
      table.use_relative_width = true;
      table.pct_horiz = value;
      break;
    case dp::kPctVert:
      if (!table.use_relative_height) table.size_rel_v = 1;
      table.use_relative_height = true;
      table.pct_vert = value;
      break;
    case dp::kPctHorizPos:
      table.pct_horiz_pos = value;
      break;
    case dp::kPctVertPos:
      table.pct_vert_pos = value;
      break;
    case dp::kSizeRelH:
      table.use_relative_width = true;
      table.size_rel_h = low;
      break;
    case dp::kSizeRelV:
      table.use_relative_height = true;
      table.size_rel_v = low;
      break;
    default:
      break;
  }
}

// Reads the entries and complex data of a table body; ends at the header's end.
template <typename Table, typename Execute>
Table ReadPropertyTable(ByteReader& reader, const OfficeArtRecordHeader& header, Execute execute) {
  // The body has two parts: all 6-byte entries, then the data blocks of the complex ones in the
  // same order. Two passes are therefore needed, and `execute` runs in the second, since a shape's
  // name is found only in its data.
  Table table;
  const size_t start = reader.Position();
  const size_t end = BodyEnd(reader, header);
  // The header's instance holds the number of entries. It is not relied on alone: reading also
  // stops when the body has no room for another entry.
  const size_t count = header.instance_info;
  for (size_t i = 0; i < count && Fits(reader, end, 6); ++i)
    table.properties.push_back(ReadDrawingProperty(reader));
  for (OfficeDrawingProperty& property : table.properties) {
    if (ReadsComplexData(property)) {
      // Never more than the table has left.
      const size_t wanted = property.value < 0 ? 0 : static_cast<size_t>(property.value);
      const size_t left = reader.Position() <= end ? end - reader.Position() : 0;
      property.complex_data = reader.ReadVector(std::min(wanted, left));
    }
    execute(table, property);
  }
  reader.Seek(std::max(start, end));
  return table;
}

void WritePropertyTable(ByteWriter& writer, const std::vector<OfficeDrawingProperty>& properties,
                        uint16_t type_code) {
  // The mirror of ReadPropertyTable: all entries first, then the data blocks in the same order.
  // The value of a complex property is written as it stands, so whoever adds one must have set it
  // to the size of its data, or the reader will split the blocks wrongly.
  OfficeArtRecordHeader header;
  header.version = 3;
  header.instance_info = static_cast<uint16_t>(properties.size());
  header.type_code = type_code;
  size_t length = 0;
  for (const OfficeDrawingProperty& property : properties)
    length += 6 + (property.complex ? property.complex_data.size() : 0);
  header.length = static_cast<int32_t>(length);
  header.Write(writer);
  for (const OfficeDrawingProperty& property : properties) {
    writer.WriteUInt16Le(property.id);
    writer.WriteUInt32Le(static_cast<uint32_t>(property.value));
  }
  for (const OfficeDrawingProperty& property : properties)
    if (property.complex) writer.WriteBytes(property.complex_data);
}

// Must give the same sum as WritePropertyTable puts in its header, since ShapeContainerLength
// builds the enclosing length on it.
size_t PropertyTableLength(const std::vector<OfficeDrawingProperty>& properties) {
  size_t length = 0;
  for (const OfficeDrawingProperty& property : properties)
    length += 6 + (property.complex ? property.complex_data.size() : 0);
  return length;
}

}  // namespace

OfficeDrawingProperty ReadDrawingProperty(ByteReader& reader) {
  OfficeDrawingProperty property;
  uint16_t id = reader.U16();
  // Taken before the look-up, which may replace the id. The id is looked up with this bit still in
  // it, and an unknown id is kept exactly as stored.
  const bool complex_bit = (id & 0x8000) != 0;
  const PropertyRow* row = LookUpProperty(id);
  property.id = id;
  property.value = reader.I32();
  if (!row)
    property.complex = complex_bit;
  else if (row->id == dp::kShapeName)
    property.complex = true;
  else
    property.complex = row->keeps_complex_bit && complex_bit;
  return property;
}

// A 16.16 number with a signed upper and an unsigned lower half: 0x002D8000 is 45.5, and
// 0xFFFF8000 is -1 + 0.5 = -0.5. The fraction is rounded to four decimals.
double FixedPointToDouble(uint32_t value) {
  const auto fraction = static_cast<uint16_t>(value & 0xFFFF);
  const auto integer = static_cast<int16_t>(value >> 16);
  return integer + std::nearbyint(fraction * 10000.0 / 65536.0) / 10000.0;
}

// Rounding down, not towards zero, keeps the fraction positive as the format needs: -0.5 gives -1
// and 32768, hence 0xFFFF8000. The whole part must fit a signed 16-bit number.
uint32_t DoubleToFixedPoint(double value) {
  const double floor = std::floor(value);
  const auto fraction = static_cast<uint16_t>(std::trunc((value - floor) * 65536.0));
  const auto integer = static_cast<uint16_t>(static_cast<int16_t>(floor));
  return (uint32_t{integer} << 16) | fraction;
}

OfficeArtProperties OfficeArtProperties::FromStream(ByteReader& reader,
                                                    const OfficeArtRecordHeader& header) {
  return ReadPropertyTable<OfficeArtProperties>(
      reader, header, [](OfficeArtProperties& table, const OfficeDrawingProperty& property) {
        const PropertyRow* row = FindPropertyRow(property.id);
        if (row && row->kind == PropertyKind::Primary) ExecutePrimary(table, property);
      });
}

void OfficeArtProperties::Write(ByteWriter& writer) const {
  WritePropertyTable(writer, properties, office_art::kProperties);
}

size_t OfficeArtProperties::ContentLength() const { return PropertyTableLength(properties); }

OfficeArtTertiaryProperties OfficeArtTertiaryProperties::FromStream(
    ByteReader& reader, const OfficeArtRecordHeader& header) {
  return ReadPropertyTable<OfficeArtTertiaryProperties>(
      reader, header,
      [](OfficeArtTertiaryProperties& table, const OfficeDrawingProperty& property) {
        const PropertyRow* row = FindPropertyRow(property.id);
        if (row && row->kind == PropertyKind::Tertiary) ExecuteTertiary(table, property);
      });
}

void OfficeArtTertiaryProperties::Write(ByteWriter& writer) const {
  // ShapeContainerLength asks the same ShouldWrite, so a table left out here is left out of the
  // container's length too.
  if (ShouldWrite()) WritePropertyTable(writer, properties, office_art::kTertiaryProperties);
}

size_t OfficeArtTertiaryProperties::ContentLength() const {
  return PropertyTableLength(properties);
}

namespace {

void Add(std::vector<OfficeDrawingProperty>& list, uint16_t id, int32_t value) {
  list.push_back({id, value, {}, false});
}

// The inverse of ColorRefToArgb except for alpha, which a COLORREF cannot hold: 0xFFFF0000 becomes
// 0x000000FF. Whether a colour shows at all is therefore written as a flag, chosen with
// IsVisibleColor.
int32_t ArgbToColorRef(uint32_t argb) {
  return static_cast<int32_t>(((argb >> 16) & 0xFF) | (argb & 0xFF00) | ((argb & 0xFF) << 16));
}

// Neither empty nor white without alpha.
bool IsVisibleColor(uint32_t argb) { return argb != 0 && argb != 0x00FFFFFF; }

// Works on unsigned values so that bit 31, used among the group shape flags, can be set without
// signed overflow.
int32_t SetBit(int32_t value, int bit, bool on) {
  const uint32_t mask = 1u << bit;
  const uint32_t bits = static_cast<uint32_t>(value);
  return static_cast<int32_t>(on ? bits | mask : bits & ~mask);
}

}  // namespace

// Turns the fields and the source into the entry list that Write puts out. The blip index, text
// index and name must be set beforehand, because later changes to them do not reach the list.
// Entries are appended, so a second call on the same table would double them.
void CreatePrimaryProperties(OfficeArtProperties& table, const ShapePropertySource& source) {
  std::vector<OfficeDrawingProperty>& list = table.properties;
  if (source.rotation_degrees)
    Add(list, dp::kRotation, static_cast<int32_t>(DoubleToFixedPoint(*source.rotation_degrees)));
  Add(list, dp::kProtection, 0x00E10080);
  if (table.blip_index != 0) Add(list, dp::kBlipIdentifier, table.blip_index);
  if (table.text_index != 0) Add(list, dp::kTextIdentifier, table.text_index * 65536);
  if (source.has_text_box) {
    if (source.text_left_emu) Add(list, dp::kTextLeft, *source.text_left_emu);
    if (source.text_top_emu) Add(list, dp::kTextTop, *source.text_top_emu);
    if (source.text_right_emu) Add(list, dp::kTextRight, *source.text_right_emu);
    if (source.text_bottom_emu) Add(list, dp::kTextBottom, *source.text_bottom_emu);
  }
  if (source.fill_color && IsVisibleColor(*source.fill_color))
    Add(list, dp::kFillColor, ArgbToColorRef(*source.fill_color));
  if (table.blip_index != 0) Add(list, dp::kBlipFlags, 0);
  // A text box that states its fit sets bit 17 and gives bit 1 the value: 0x000A000A when it fits
  // the shape to its text, 0x000A0008 when it does not.
  int32_t text_flags = 0x00080008;
  if (source.has_text_box && source.fit_shape_to_text)
    text_flags = SetBit(SetBit(text_flags, 1, *source.fit_shape_to_text), 17, true);
  Add(list, dp::kTextFlags, text_flags);
  // The start value has bits 4 and 20 set, meaning filled. A transparent source colour clears bit
  // 4 and leaves 0x00100000, an explicit "no fill", and no fill colour entry is written for it.
  int32_t fill_style = 0x00100010;
  if (source.fill_color)
    fill_style = SetBit(SetBit(fill_style, 4, IsVisibleColor(*source.fill_color)), 20, true);
  Add(list, dp::kFillStyle, fill_style);
  if (source.outline_color) Add(list, dp::kLineColor, ArgbToColorRef(*source.outline_color));
  if (source.outline_width_emu) Add(list, dp::kLineWidth, *source.outline_width_emu);
  // Starts as an explicit "no line", with bit 19 set and bit 3 clear. The line is switched on, as
  // 0x00080008, only when both colour and width are given and the colour is visible.
  int32_t line_style = 0x00080000;
  if (source.outline_color && source.outline_width_emu)
    line_style = SetBit(SetBit(line_style, 3, IsVisibleColor(*source.outline_color)), 19, true);
  Add(list, dp::kLineStyle, line_style);
  Add(list, dp::kShapeFlags, 0x00090001);
  if (table.blip_index != 0) {
    std::u16string name = table.name;
    if (name.empty()) {
      const std::string text = "Picture " + std::to_string(table.blip_index);
      name.assign(text.begin(), text.end());
    }
    name.push_back(u'\0');
    OfficeDrawingProperty property{dp::kShapeName, 0, EncodeUtf16(name), true};
    // The size in bytes with the terminator: "Picture 1" has 9 characters, so the value is 20. It
    // is read from the property, where the data has gone, and ReadPropertyTable takes it as the
    // length of the block.
    property.value = static_cast<int32_t>(property.complex_data.size());
    list.push_back(std::move(property));
  }
  // Bit 21, the partner of bit 5, is set from the start, so the place before or behind the text is
  // always stated. A floating object behind the text gives 0x00220020 before the cell layout bits.
  int32_t group_flags = 0x00220000;
  if (source.has_floating_object) {
    group_flags = SetBit(group_flags, 5, source.is_behind_doc);
    group_flags = SetBit(group_flags, 15, source.layout_in_cell);
    group_flags = SetBit(group_flags, 31, source.use_layout_in_cell);
  }
  Add(list, dp::kGroupShapeFlags, group_flags);
}

void CreateTertiaryProperties(OfficeArtTertiaryProperties& table) {
  std::vector<OfficeDrawingProperty>& list = table.properties;
  if (table.use_pos_h) {
    Add(list, dp::kPosH, static_cast<int32_t>(table.pos_h));
    Add(list, dp::kPosRelH, static_cast<int32_t>(table.pos_rel_h));
  }
  if (table.use_pos_v) {
    Add(list, dp::kPosV, static_cast<int32_t>(table.pos_v));
    Add(list, dp::kPosRelV, static_cast<int32_t>(table.pos_rel_v));
  }
  if (table.use_relative_width) Add(list, dp::kPctHoriz, table.pct_horiz);
  if (table.use_relative_height) Add(list, dp::kPctVert, table.pct_vert);
  if (table.use_relative_width) Add(list, dp::kSizeRelH, table.size_rel_h);
  if (table.use_relative_height) Add(list, dp::kSizeRelV, table.size_rel_v);
  // The two positions are written as a pair as soon as one is set. The unset one gets the value
  // for "none", because a plain 0 could be taken for a position of 0 percent.
  if (table.pct_horiz_pos != 0 || table.pct_vert_pos != 0) {
    Add(list, dp::kPctHorizPos,
        table.pct_horiz_pos != 0 ? table.pct_horiz_pos : dp::kNoPercentPosition);
    Add(list, dp::kPctVertPos,
        table.pct_vert_pos != 0 ? table.pct_vert_pos : dp::kNoPercentPosition);
  }
  Add(list, dp::kGroupShapeFlags, 0);
  Add(list, dp::kDiagramFlags, 0x10000);
}

// The length without the container's own header: the shape record (8 + 8) and the property table's
// header and content, then the optional parts. With 100 bytes of properties, floating and with
// text but no tertiary table, it is 24 + 100 + 24 + 12 = 160.
size_t ShapeContainerLength(const OfficeArtShape& shape, bool floating) {
  size_t length = 8 + 8 + 8 + shape.properties.ContentLength();
  if (shape.tertiary_properties.ShouldWrite())
    length += 8 + shape.tertiary_properties.ContentLength();
  if (floating) length += 2 * (8 + 4);
  if (floating && shape.properties.text_index != 0) length += 8 + 4;
  return length;
}

// Writes straight to the target with a length worked out beforehand. Every record added here must
// be counted in ShapeContainerLength under the same condition, or readers lose their place after
// this shape.
void WriteShapeContainer(ByteWriter& writer, const OfficeArtShape& shape, bool floating) {
  OfficeArtRecordHeader header{15, 0, office_art::kShapeContainer,
                               static_cast<int32_t>(ShapeContainerLength(shape, floating))};
  header.Write(writer);
  OfficeArtRecordHeader record{2, static_cast<uint16_t>(shape.record.shape_type),
                               office_art::kShapeRecord, 8};
  record.Write(writer);
  writer.WriteUInt32Le(static_cast<uint32_t>(shape.record.shape_identifier));
  writer.WriteUInt32Le(static_cast<uint32_t>(shape.record.flags));
  shape.properties.Write(writer);
  shape.tertiary_properties.Write(writer);
  if (floating) {
    OfficeArtRecordHeader{0, 0, office_art::kClientAnchor, 4}.Write(writer);
    writer.WriteUInt32Le(0);
    OfficeArtRecordHeader{0, 0, office_art::kClientData, 4}.Write(writer);
    writer.WriteUInt32Le(1);
    // A shape with text names its story entry here too, as it does in its text identifier.
    if (shape.properties.text_index != 0) {
      OfficeArtRecordHeader{0, 0, office_art::kClientTextbox, 4}.Write(writer);
      writer.WriteUInt32Le(static_cast<uint32_t>(shape.properties.text_index) << 16);
    }
  }
}

// --- containers ------------------------------------------------------------------------------

std::unique_ptr<OfficeArtShape> ReadShapeContainer(ByteReader& reader,
                                                   const OfficeArtRecordHeader& header) {
  // The result is never null; whatever cannot be read keeps its default. Unknown child records are
  // passed over.
  auto shape = std::make_unique<OfficeArtShape>();
  shape->record.shape_type = 75;
  const size_t length = header.length < 0 ? 0 : static_cast<size_t>(header.length);
  // A container that claims more than the stream holds keeps its defaults; the records after
  // its header are read by the enclosing container.
  if (length > reader.Remaining()) return shape;
  const size_t end = reader.Position() + length;
  while (Fits(reader, end, OfficeArtRecordHeader::kSize)) {
    const OfficeArtRecordHeader child = OfficeArtRecordHeader::FromStream(reader);
    const size_t child_length = child.length < 0 ? 0 : static_cast<size_t>(child.length);
    // A child that claims more than the container has left ends the reading; what was read before
    // it is kept.
    if (child_length > end - reader.Position()) break;
    const size_t child_end = reader.Position() + child_length;
    switch (child.type_code) {
      case office_art::kShapeRecord:
        shape->record.shape_type = 0;
        if (child_length >= 8) {
          shape->record.shape_identifier = reader.I32();
          shape->record.flags = reader.I32();
        }
        break;
      case office_art::kProperties:
        shape->properties = OfficeArtProperties::FromStream(reader, child);
        break;
      case office_art::kTertiaryProperties:
        shape->tertiary_properties = OfficeArtTertiaryProperties::FromStream(reader, child);
        break;
      case office_art::kGroupCoordinates:
      case office_art::kChildAnchor:
        // A rectangle is four 4-byte numbers, so a shorter record leaves the shape without one.
        if (child_length >= 16) {
          OfficeArtRectangle rectangle;
          rectangle.left = reader.I32();
          rectangle.top = reader.I32();
          rectangle.right = reader.I32();
          rectangle.bottom = reader.I32();
          (child.type_code == office_art::kChildAnchor ? shape->child_anchor
                                                       : shape->group_coordinates) = rectangle;
        }
        break;
      default:
        break;
    }
    // Moves to the child's end however much its branch has read, so that neither an unknown nor a
    // partly used record shifts the next one.
    reader.Seek(child_end);
  }
  reader.Seek(end);
  return shape;
}

void ReadGroupContainer(ByteReader& reader, const OfficeArtRecordHeader& header, int32_t depth,
                        std::vector<std::unique_ptr<OfficeArtShape>>& shapes,
                        const OfficeArtShape* enclosing) {
  // Flattens nested groups into one list in the order of the records and links each shape to its
  // group's shape. The links are plain pointers into shapes owned by `shapes`; they stay valid
  // while the list grows because it holds unique_ptrs, but not once the shape itself is deleted.
  const size_t end = BodyEnd(reader, header);
  // Bounds the recursion, since the nesting comes from the file; a deeper group is skipped whole.
  // ReadWordDrawing starts the count at 1.
  if (depth > office_art::kMaxGroupDepth) {
    reader.Seek(end);
    return;
  }
  const OfficeArtShape* own = nullptr;  // the group's shape, the container's first
  while (Fits(reader, end, OfficeArtRecordHeader::kSize)) {
    const OfficeArtRecordHeader child = OfficeArtRecordHeader::FromStream(reader);
    const size_t child_length = child.length < 0 ? 0 : static_cast<size_t>(child.length);
    const size_t child_end = reader.Position() + std::min(child_length, end - reader.Position());
    if (child.type_code == office_art::kGroupContainer) {
      ReadGroupContainer(reader, child, depth + 1, shapes, own ? own : enclosing);
    } else if (child.type_code == office_art::kShapeContainer) {
      std::unique_ptr<OfficeArtShape> shape = ReadShapeContainer(reader, child);
      // The first shape stands for the group itself, so it belongs to the enclosing group, and
      // those after it belong to it. For a group with shapes A, B and C, B and C point to A, and A
      // to the outer group's shape or to null.
      shape->group = own ? own : enclosing;
      if (!own) own = shape.get();
      shapes.push_back(std::move(shape));
    } else
      ThrowInvalidOfficeArtContent();
    // A shape container whose length runs past the stream leaves the reader after its header.
    if (reader.Position() < child_end && child.type_code == office_art::kGroupContainer)
      reader.Seek(child_end);
  }
  reader.Seek(std::max(reader.Position(), std::min(end, reader.Size())));
}

std::unique_ptr<OfficeArtDrawing> ReadWordDrawing(ByteReader& reader) {
  auto drawing = std::make_unique<OfficeArtDrawing>();
  // One byte ahead of the container tells where the drawing belongs: 0 for the main text,
  // otherwise the headers. RegisterShapes sorts the shapes by it.
  drawing->location = reader.U8();
  const OfficeArtRecordHeader header = OfficeArtRecordHeader::FromStream(reader);
  if (reader.Failed() || header.version != 15 || header.instance_info != 0 ||
      header.type_code != office_art::kDrawingContainer)
    ThrowInvalidOfficeArtContent();
  const size_t end = BodyEnd(reader, header);
  while (Fits(reader, end, OfficeArtRecordHeader::kSize)) {
    const OfficeArtRecordHeader child = OfficeArtRecordHeader::FromStream(reader);
    const size_t child_length = child.length < 0 ? 0 : static_cast<size_t>(child.length);
    const size_t child_end = reader.Position() + std::min(child_length, end - reader.Position());
    // Only the main text's drawing takes a shape outside the groups, as the page background. In a
    // headers' drawing such a container is skipped.
    if (child.type_code == office_art::kShapeContainer && drawing->location == 0) {
      drawing->background_shape = ReadShapeContainer(reader, child);
    } else if (child.type_code == office_art::kFileDrawing) {
      if (child.length != 8 || !Fits(reader, end, 8)) ThrowInvalidOfficeArtContent();
      drawing->has_file_drawing = true;
      drawing->drawing_id = child.instance_info;
      drawing->number_of_shapes = reader.I32();
      drawing->last_shape_identifier = reader.I32();
    } else if (child.type_code == office_art::kGroupContainer) {
      ReadGroupContainer(reader, child, 1, drawing->shapes);
    } else {
      reader.Seek(child_end);
    }
    // A shape container is left out because ReadShapeContainer stops right after the header when
    // the length runs past the stream, and this loop then reads the records that follow.
    if (reader.Position() < child_end && child.type_code != office_art::kShapeContainer)
      reader.Seek(child_end);
  }
  reader.Seek(std::max(reader.Position(), end));
  return drawing;
}

OfficeArtInlineShapeContainer OfficeArtInlineShapeContainer::FromStream(ByteReader& reader,
                                                                        size_t size) {
  OfficeArtInlineShapeContainer container;
  const size_t start = reader.Position();
  // Clamped to the stream, so a size larger than what is left is harmless. With less than a
  // header's room the result is an empty container.
  const size_t end = start + std::min(size, reader.Remaining());
  if (!Fits(reader, end, OfficeArtRecordHeader::kSize)) return container;
  const OfficeArtRecordHeader header = OfficeArtRecordHeader::FromStream(reader);
  container.shape = ReadShapeContainer(reader, header);
  // The reader is passed twice, which tells ReadBlipStoreEntry to expect each blip right behind
  // its entry.
  container.blips = ReadBlipList(reader, reader, end);
  return container;
}

// --- writing the content ---------------------------------------------------------------------

OfficeArtShape& OfficeArtContentWriter::AddFloatingShape(bool header, int32_t shape_id,
                                                         std::shared_ptr<OfficeImage> image) {
  // The returned reference stays valid when further shapes are added, since the list holds
  // pointers. The caller still has to fill the shape's property list, as Write puts out only that.
  Drawing& drawing = header ? header_ : main_;
  auto shape = std::make_unique<OfficeArtShape>();
  shape->record.shape_type = office_art::kPictureFrameShapeType;
  shape->record.shape_identifier = shape_id;
  if (image) {
    // Both drawings share one store, and the index is the store's size after the addition, so the
    // first picture gets 1 and 0 remains "no picture". The same image added twice is stored twice.
    blips_.push_back(std::make_unique<BlipStoreEntryWriter>(std::move(image), true));
    shape->properties.blip_index = static_cast<int32_t>(blips_.size());
  }
  drawing.shapes.push_back(std::move(shape));
  return *drawing.shapes.back();
}

namespace {

void WriteContainer(ByteWriter& writer, uint16_t type, uint16_t instance, const Bytes& body,
                    uint8_t version = 15) {
  // The body is completed in a writer of its own first, because its length has to stand in the
  // header before it. Version 15 marks a container; plain records pass their own version.
  OfficeArtRecordHeader{version, instance, type, static_cast<int32_t>(body.size())}.Write(writer);
  writer.WriteBytes(body);
}

void WriteTopmostShape(ByteWriter& writer, bool header) {
  ByteWriter body;
  OfficeArtRecordHeader{1, 0, office_art::kGroupCoordinates, 16}.Write(body);
  body.WriteBytes(Bytes(16, 0));
  OfficeArtRecordHeader{2, 0, office_art::kShapeRecord, 8}.Write(body);
  body.WriteUInt32Le(header ? 2048 : 1024);
  body.WriteUInt32Le(5);
  WriteContainer(writer, office_art::kShapeContainer, 0, body.Data());
}

}  // namespace

// The counts are passed in and must agree with the shapes added to each drawing: the drawing group
// is written from the counts, the drawings from the shapes themselves.
void OfficeArtContentWriter::Write(ByteWriter& writer, ByteWriter& embedded_writer,
                                   int32_t main_count, int32_t header_count) const {
  // Drawing group: counters, the store, the split menu colours.
  ByteWriter group;
  const bool h = header_count > 0;
  const int32_t m = main_count;
  Bytes fdgg;
  {
    ByteWriter body;
    // The first value lies one above the highest shape identifier when they are numbered without
    // gaps: 1024 and 1025 are taken by the topmost and background shapes, so two main shapes use
    // 1026 and 1027 and give 1028. The second is one more than the number of id pairs at the end.
    // Then come the shapes, counting a topmost one per drawing, the drawings, and the main
    // drawing's pair.
    const int32_t values[] = {h ? header_count + 2049 : m + 1026,
                              h ? 3 : 2,
                              h ? m + header_count + 2 : m + 1,
                              h ? 2 : 1,
                              1,
                              m + 2};
    for (const int32_t value : values) body.WriteUInt32Le(static_cast<uint32_t>(value));
    if (h) {
      // The headers' pair: drawing 2 and its shapes with the topmost one. The record grows from 24
      // to 32 bytes, which fits the check in ReadDrawingGroup: 16 + 8 * (3 - 1).
      body.WriteUInt32Le(2);
      body.WriteUInt32Le(static_cast<uint32_t>(header_count + 1));
    }
    fdgg = body.Data();
  }
  WriteContainer(group, office_art::kFileDrawingGroup, 0, fdgg, 0);
  if (!blips_.empty()) {
    ByteWriter store;
    // The entries go to the store and the picture data to the embedded stream, whose position at
    // that moment becomes the entry's offset. The stream must therefore be the one later read with
    // these offsets.
    for (const std::unique_ptr<BlipStoreEntryWriter>& blip : blips_)
      blip->Write(store, embedded_writer);
    WriteContainer(group, office_art::kBlipStoreContainer, static_cast<uint16_t>(blips_.size()),
                   store.Data());
  }
  {
    ByteWriter colors;
    for (int i = 0; i < 4; ++i) colors.WriteUInt32Le(0x08000000);
    WriteContainer(group, office_art::kSplitMenuColors, 4, colors.Data(), 0);
  }
  WriteContainer(writer, office_art::kDrawingGroupContainer, 0, group.Data());

  auto write_drawing = [&](const Drawing& drawing, bool header) {
    ByteWriter body;
    // The count includes the topmost shape, so three shapes give 4; a drawing without shapes
    // states 0 for both values. The last identifier is that of the shape added last.
    const int32_t count =
        drawing.shapes.empty() ? 0 : static_cast<int32_t>(drawing.shapes.size()) + 1;
    const int32_t last =
        drawing.shapes.empty() ? 0 : drawing.shapes.back()->record.shape_identifier;
    OfficeArtRecordHeader{0, static_cast<uint16_t>(header ? 2 : 1), office_art::kFileDrawing, 8}
        .Write(body);
    body.WriteUInt32Le(static_cast<uint32_t>(count));
    body.WriteUInt32Le(static_cast<uint32_t>(last));
    ByteWriter shapes;
    WriteTopmostShape(shapes, header);
    for (const std::unique_ptr<OfficeArtShape>& shape : drawing.shapes)
      WriteShapeContainer(shapes, *shape, true);
    WriteContainer(body, office_art::kGroupContainer, 0, shapes.Data());
    if (!header) {
      OfficeArtShape background;
      background.record = {1, 1025, 0xA00 | 0x400};
      std::vector<OfficeDrawingProperty>& list = background.properties.properties;
      // Zero means that the page has no colour; the background shape is then written without the
      // two fill entries.
      if (page_back_color_ != 0) {
        Add(list, dp::kFillColor, ArgbToColorRef(page_back_color_));
        Add(list, dp::kFillStyle, 0x00100010);
      }
      Add(list, dp::kLineWidth, 9525);
      Add(list, dp::kLineStyle, 0x00080000);
      Add(list, dp::kBlackWhiteMode, 9);
      Add(list, dp::kShapeFlags, 0x00010001);
      // An empty name: the entry is complex with a length of 0, so no data block follows for it.
      list.push_back({dp::kShapeName, 0, {}, true});
      ByteWriter container;
      OfficeArtRecordHeader{2, 1, office_art::kShapeRecord, 8}.Write(container);
      container.WriteUInt32Le(1025);
      container.WriteUInt32Le(0xA00 | 0x400);
      background.properties.Write(container);
      OfficeArtRecordHeader{0, 0, office_art::kClientData, 4}.Write(container);
      container.WriteUInt32Le(1);
      WriteContainer(body, office_art::kShapeContainer, 0, container.Data());
    }
    writer.WriteUInt8(header ? 1 : 0);
    WriteContainer(writer, office_art::kDrawingContainer, 0, body.Data());
  };
  // The headers' drawing goes first, as Word writes it: other readers lose the headers' text
  // boxes when it follows the main text's.
  if (!header_.shapes.empty()) write_drawing(header_, true);
  // The main drawing is written even without shapes, because it carries the page background.
  write_drawing(main_, false);
}

// --- content ---------------------------------------------------------------------------------

void OfficeArtContent::ReadDrawingGroup(ByteReader& reader, ByteReader& embedded_reader) {
  const OfficeArtRecordHeader header = OfficeArtRecordHeader::FromStream(reader);
  if (reader.Failed() || header.version != 15 || header.instance_info != 0 ||
      header.type_code != office_art::kDrawingGroupContainer)
    ThrowInvalidOfficeArtContent();
  const size_t end = BodyEnd(reader, header);
  while (Fits(reader, end, OfficeArtRecordHeader::kSize)) {
    const OfficeArtRecordHeader child = OfficeArtRecordHeader::FromStream(reader);
    const size_t child_length = child.length < 0 ? 0 : static_cast<size_t>(child.length);
    const size_t child_end = reader.Position() + std::min(child_length, end - reader.Position());
    switch (child.type_code) {
      case office_art::kBlipStoreContainer:
        // The list is taken over in store order, on which the shapes' 1-based indices depend.
        // Reading stops at this record's end, though blips may come from the embedded stream.
        blips_ = ReadBlipList(reader, embedded_reader, child_end);
        break;
      case office_art::kFileDrawingGroup: {
        if (!Fits(reader, child_end, 16)) ThrowInvalidOfficeArtContent();
        const int32_t spid_max = reader.I32();
        const int32_t cidcl = reader.I32();
        // The record has 16 fixed bytes and one pair of 8 bytes for each count above 1: a count of
        // 3 calls for 32 bytes. The sum is formed in 64 bits, so a huge count cannot overflow into
        // a matching length.
        if (spid_max >= 0x03FFD7FF || cidcl < 1 ||
            int64_t{child.length} != 16 + int64_t{8} * (cidcl - 1))
          ThrowInvalidOfficeArtContent();
        break;
      }
      case office_art::kSplitMenuColors:
        if (child.length != 16) ThrowInvalidOfficeArtContent();
        break;
      default:
        break;
    }
    reader.Seek(child_end);
  }
  reader.Seek(end);
}

std::unique_ptr<OfficeArtContent> OfficeArtContent::FromStream(ByteReader& reader,
                                                               ByteReader& embedded_reader,
                                                               int64_t offset, int64_t size) {
  auto content = std::make_unique<OfficeArtContent>();
  // A missing or misplaced drawing layer is not an error: the caller gets an empty content without
  // drawings or pictures.
  if (offset < 0 || size <= 0 || static_cast<uint64_t>(offset) >= reader.Size()) return content;
  const size_t end =
      static_cast<size_t>(std::min<uint64_t>(static_cast<uint64_t>(offset) + size, reader.Size()));
  reader.Seek(static_cast<size_t>(offset));
  content->ReadDrawingGroup(reader, embedded_reader);
  while (reader.Position() < end && reader.Has(1 + OfficeArtRecordHeader::kSize)) {
    const size_t before = reader.Position();
    content->drawings_.push_back(ReadWordDrawing(reader));
    // A guard against an endless loop should a drawing leave the reader where it was.
    if (reader.Position() <= before) break;
  }
  // Has to come last: it stores pointers to the shapes and store entries, which must all have been
  // read by then. The content owns both, so the pointers live as long as it does.
  content->RegisterShapes();
  return content;
}

void OfficeArtContent::RegisterShapes() {
  for (const std::unique_ptr<OfficeArtDrawing>& drawing : drawings_) {
    BlipsWithProperties& active = drawing->location == 0 ? main_document_blips_ : headers_blips_;
    for (const std::unique_ptr<OfficeArtShape>& shape : drawing->shapes) {
      const int32_t id = shape->record.shape_identifier;
      // A second shape with the same identifier is ignored: the first one keeps its anchor.
      if (!active.shapes.emplace(id, shape.get()).second) continue;
      // The index counts from 1, so index 1 is blips_[0], and 0 means no picture. An index outside
      // the store leaves the shape registered without a picture.
      const int32_t index = shape->properties.blip_index;
      if (index >= 1 && static_cast<size_t>(index) <= blips_.size())
        active.blips.emplace(id, blips_[static_cast<size_t>(index) - 1].get());
    }
  }
}

uint32_t OfficeArtContent::PageBackColor() const {
  // The first main drawing with a background shape decides. The result is ARGB, and 0 stands for
  // no colour, which the writer treats the same way.
  for (const std::unique_ptr<OfficeArtDrawing>& drawing : drawings_)
    if (drawing->location == 0 && drawing->background_shape)
      return drawing->background_shape->properties.fill_color;
  return 0;
}

}  // namespace qw::doc
