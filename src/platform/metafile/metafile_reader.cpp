/*
 * Recognises EMF, WMF and placeable WMF data by its leading fields, reads the header values from
 * fixed offsets, and steps through the records by their stored sizes. WalkMetafileRecords reads
 * the header first, which settles both the kind and the offset where the walk starts, then hands
 * over to the WMF or the EMF loop. No state is kept between calls, and the spans given to the
 * visitor cover one record's payload.
 */
#include "platform/metafile/metafile_reader.h"

#include "base/byte_reader.h"

namespace qw {

namespace {

constexpr uint32_t kPlaceableKey = 0x9AC6CDD7;
constexpr size_t kPlaceableHeaderSize = 22;
constexpr size_t kWmfHeaderSize = 18;
constexpr uint32_t kEmfSignature = 0x464D4520;  // " EMF"
constexpr size_t kEmfMinimumHeaderSize = 88;

MetafileRect Rect16(ByteReader& d, size_t at) {
  return {d.I16At(at), d.I16At(at + 2), d.I16At(at + 4), d.I16At(at + 6)};
}

MetafileRect Rect32(ByteReader& d, size_t at) {
  return {d.I32At(at), d.I32At(at + 4), d.I32At(at + 8), d.I32At(at + 12)};
}

// The WMF header: type 1 (memory) or 2 (disk), a header of 9 words, version 0x0100 or 0x0300.
bool IsWmfHeader(ByteReader& d, size_t at) {
  const uint16_t type = d.U16At(at);
  const uint16_t header_words = d.U16At(at + 2);
  const uint16_t version = d.U16At(at + 4);
  return d.Contains(at, kWmfHeaderSize) && (type == 1 || type == 2) && header_words == 9 &&
         (version == 0x0100 || version == 0x0300);
}

bool WalkWmf(ByteReader& d, size_t at, const MetafileRecordVisitor& visitor) {
  // Each record is at least 3 words, so the data bounds the number of records.
  while (d.Contains(at, 6)) {
    // WMF sizes count 16-bit words. Doubling in 64 bits keeps a stored 0x80000003 from wrapping to
    // 6 bytes and passing as a valid record.
    const uint64_t size_bytes = uint64_t{d.U32At(at)} * 2;
    const uint16_t function = d.U16At(at + 4);
    // A size of 0 would leave the loop in place forever. The subtraction cannot wrap, because the
    // loop condition has shown that `at` lies inside the data.
    if (size_bytes < 6 || size_bytes > d.Size() - at) return false;
    const size_t size = static_cast<size_t>(size_bytes);
    if (function == kWmfEof) return true;
    // The end record is not passed to the visitor here, whereas WalkEmf does pass its own. A
    // visitor that stops early also yields true, so true does not mean that every record was seen.
    if (!visitor(function, d.BytesAt(at + 6, size - 6))) return true;
    at += size;
  }
  // Data ending exactly after a record counts as clean even without an end record; 1 to 5 leftover
  // bytes do not.
  return at == d.Size();
}

bool WalkEmf(ByteReader& d, const MetafileRecordVisitor& visitor) {
  size_t at = 0;
  while (d.Contains(at, 8)) {
    const uint32_t type = d.U32At(at);
    const uint32_t size = d.U32At(at + 4);
    // Records are at least 8 bytes and 4-byte aligned.
    if (size < 8 || size % 4 != 0 || !d.Contains(at, size)) return false;
    if (!visitor(type, d.BytesAt(at + 8, size - 8))) return true;
    if (type == kEmrEof) return true;
    at += size;
  }
  return at == d.Size();
}

}  // namespace

MetafileKind DetectMetafileKind(std::span<const uint8_t> bytes) {
  ByteReader d(bytes);
  if (d.U32At(0) == kPlaceableKey && IsWmfHeader(d, kPlaceableHeaderSize)) {
    return MetafileKind::PlaceableWmf;
  }
  // The 88-byte minimum covers the fields ReadMetafileHeader takes, the last of which ends at 84 +
  // 4.
  if (d.U32At(0) == kEmrHeader && d.U32At(40) == kEmfSignature &&
      d.U32At(4) >= kEmfMinimumHeaderSize && d.U32At(4) <= bytes.size()) {
    return MetafileKind::Emf;
  }
  if (IsWmfHeader(d, 0)) return MetafileKind::Wmf;
  return MetafileKind::None;
}

std::optional<MetafileHeader> ReadMetafileHeader(std::span<const uint8_t> bytes) {
  ByteReader d(bytes);
  MetafileHeader header;
  header.kind = DetectMetafileKind(bytes);
  switch (header.kind) {
    case MetafileKind::None:
      return std::nullopt;
    case MetafileKind::PlaceableWmf:
      header.placeable = PlaceableMetafileHeader{Rect16(d, 6), d.U16At(14)};
      // The word count sits 2 bytes into the WMF header, at 22 + 2 = 24. With the required 9 words
      // the records start at 22 + 18 = 40.
      header.records_offset = kPlaceableHeaderSize + size_t{d.U16At(24)} * 2;
      break;
    case MetafileKind::Wmf:
      header.records_offset = size_t{d.U16At(2)} * 2;
      break;
    case MetafileKind::Emf:
      header.bounds = Rect32(d, 8);
      header.frame = Rect32(d, 24);
      header.record_count = d.U32At(52);
      header.device_width_pixels = d.I32At(72);
      header.device_height_pixels = d.I32At(76);
      header.device_width_millimeters = d.I32At(80);
      header.device_height_millimeters = d.I32At(84);
      // The EMF header is itself a record, so the visitor receives it first.
      header.records_offset = 0;
      break;
  }
  if (header.kind != MetafileKind::Emf) {
    if (header.records_offset > bytes.size()) return std::nullopt;
  }
  return header;
}

bool WalkMetafileRecords(std::span<const uint8_t> bytes, const MetafileRecordVisitor& visitor) {
  const std::optional<MetafileHeader> header = ReadMetafileHeader(bytes);
  if (!header) return false;
  ByteReader d(bytes);
  if (header->kind == MetafileKind::Emf) return WalkEmf(d, visitor);
  return WalkWmf(d, header->records_offset, visitor);
}

}  // namespace qw
