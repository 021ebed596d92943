#include "platform/metafile/metafile_reader.h"

namespace qw {

namespace {

constexpr uint32_t kPlaceableKey = 0x9AC6CDD7;
constexpr size_t kPlaceableHeaderSize = 22;
constexpr size_t kWmfHeaderSize = 18;
constexpr uint32_t kEmfSignature = 0x464D4520;  // " EMF"
constexpr size_t kEmfMinimumHeaderSize = 88;

uint16_t U16(std::span<const uint8_t> d, size_t at) {
  if (at + 2 > d.size()) return 0;
  return static_cast<uint16_t>(d[at] | d[at + 1] << 8);
}

uint32_t U32(std::span<const uint8_t> d, size_t at) {
  if (at + 4 > d.size()) return 0;
  return uint32_t{d[at]} | uint32_t{d[at + 1]} << 8 | uint32_t{d[at + 2]} << 16 |
         uint32_t{d[at + 3]} << 24;
}

MetafileRect Rect16(std::span<const uint8_t> d, size_t at) {
  return {ReadMetafileInt16(d, at), ReadMetafileInt16(d, at + 2), ReadMetafileInt16(d, at + 4),
          ReadMetafileInt16(d, at + 6)};
}

MetafileRect Rect32(std::span<const uint8_t> d, size_t at) {
  return {ReadMetafileInt32(d, at), ReadMetafileInt32(d, at + 4), ReadMetafileInt32(d, at + 8),
          ReadMetafileInt32(d, at + 12)};
}

// The WMF header: type 1 (memory) or 2 (disk), a header of 9 words, version 0x0100 or 0x0300.
bool IsWmfHeader(std::span<const uint8_t> d, size_t at) {
  const uint16_t type = U16(d, at);
  const uint16_t header_words = U16(d, at + 2);
  const uint16_t version = U16(d, at + 4);
  return at + kWmfHeaderSize <= d.size() && (type == 1 || type == 2) && header_words == 9 &&
         (version == 0x0100 || version == 0x0300);
}

bool WalkWmf(std::span<const uint8_t> d, size_t at, const MetafileRecordVisitor& visitor) {
  // Each record is at least 3 words, so the data bounds the number of records.
  while (at + 6 <= d.size()) {
    const uint64_t size_bytes = uint64_t{U32(d, at)} * 2;
    const uint16_t function = U16(d, at + 4);
    if (size_bytes < 6 || size_bytes > d.size() - at) return false;
    if (function == kWmfEof) return true;
    if (!visitor(function, d.subspan(at + 6, static_cast<size_t>(size_bytes) - 6))) return true;
    at += static_cast<size_t>(size_bytes);
  }
  return at == d.size();
}

bool WalkEmf(std::span<const uint8_t> d, const MetafileRecordVisitor& visitor) {
  size_t at = 0;
  while (at + 8 <= d.size()) {
    const uint32_t type = U32(d, at);
    const uint32_t size = U32(d, at + 4);
    // Records are at least 8 bytes and 4-byte aligned.
    if (size < 8 || size % 4 != 0 || size > d.size() - at) return false;
    if (!visitor(type, d.subspan(at + 8, size - 8))) return true;
    if (type == kEmrEof) return true;
    at += size;
  }
  return at == d.size();
}

}  // namespace

int16_t ReadMetafileInt16(std::span<const uint8_t> data, size_t offset) {
  return static_cast<int16_t>(U16(data, offset));
}

int32_t ReadMetafileInt32(std::span<const uint8_t> data, size_t offset) {
  return static_cast<int32_t>(U32(data, offset));
}

MetafileKind DetectMetafileKind(std::span<const uint8_t> bytes) {
  if (U32(bytes, 0) == kPlaceableKey && IsWmfHeader(bytes, kPlaceableHeaderSize)) {
    return MetafileKind::PlaceableWmf;
  }
  if (U32(bytes, 0) == kEmrHeader && U32(bytes, 40) == kEmfSignature &&
      U32(bytes, 4) >= kEmfMinimumHeaderSize && U32(bytes, 4) <= bytes.size()) {
    return MetafileKind::Emf;
  }
  if (IsWmfHeader(bytes, 0)) return MetafileKind::Wmf;
  return MetafileKind::None;
}

std::optional<MetafileHeader> ReadMetafileHeader(std::span<const uint8_t> bytes) {
  MetafileHeader header;
  header.kind = DetectMetafileKind(bytes);
  switch (header.kind) {
    case MetafileKind::None:
      return std::nullopt;
    case MetafileKind::PlaceableWmf:
      header.placeable = PlaceableMetafileHeader{Rect16(bytes, 6), U16(bytes, 14)};
      header.records_offset = kPlaceableHeaderSize + size_t{U16(bytes, 24)} * 2;
      break;
    case MetafileKind::Wmf:
      header.records_offset = size_t{U16(bytes, 2)} * 2;
      break;
    case MetafileKind::Emf:
      header.bounds = Rect32(bytes, 8);
      header.frame = Rect32(bytes, 24);
      header.record_count = U32(bytes, 52);
      header.device_width_pixels = ReadMetafileInt32(bytes, 72);
      header.device_height_pixels = ReadMetafileInt32(bytes, 76);
      header.device_width_millimeters = ReadMetafileInt32(bytes, 80);
      header.device_height_millimeters = ReadMetafileInt32(bytes, 84);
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
  if (header->kind == MetafileKind::Emf) return WalkEmf(bytes, visitor);
  return WalkWmf(bytes, header->records_offset, visitor);
}

}  // namespace qw
