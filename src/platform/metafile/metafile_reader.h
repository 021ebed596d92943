// Our own reader of Windows metafiles (EMF and WMF, with or without the placeable header): what
// kind a byte string is, its header, and a bounded walk over its records. Drawing a metafile
// belongs to the painters; sizing a picture from its records belongs to the office image.
//
// Every size and count read from the bytes is checked against the bytes present: a walk never
// reads outside the data and never visits more records than the data can hold.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <span>

namespace qw {

enum class MetafileKind : uint8_t { None, Wmf, PlaceableWmf, Emf };

struct MetafileRect {
  int32_t left = 0;
  int32_t top = 0;
  int32_t right = 0;
  int32_t bottom = 0;
  int64_t Width() const { return int64_t{right} - left; }
  int64_t Height() const { return int64_t{bottom} - top; }
  bool operator==(const MetafileRect&) const = default;
};

// The 22-byte header in front of a placeable WMF.
struct PlaceableMetafileHeader {
  MetafileRect bounding_box;  // in 1/units_per_inch inch
  uint16_t units_per_inch = 0;
};

struct MetafileHeader {
  MetafileKind kind = MetafileKind::None;
  std::optional<PlaceableMetafileHeader> placeable;
  // EMF only: the picture's bounds in device pixels and its frame in hundredths of a millimetre,
  // and the reference device's size in pixels and in millimetres.
  MetafileRect bounds;
  MetafileRect frame;
  int32_t device_width_pixels = 0;
  int32_t device_height_pixels = 0;
  int32_t device_width_millimeters = 0;
  int32_t device_height_millimeters = 0;
  uint32_t record_count = 0;  // EMF only, as the header states it
  // Where the records start in the bytes given.
  size_t records_offset = 0;
};

// WMF record functions and EMF record types this program reads.
inline constexpr uint16_t kWmfSetMapMode = 0x0103;
inline constexpr uint16_t kWmfSetWindowOrg = 0x020B;
inline constexpr uint16_t kWmfSetWindowExt = 0x020C;
inline constexpr uint16_t kWmfEof = 0x0000;
inline constexpr uint32_t kEmrHeader = 1;
inline constexpr uint32_t kEmrSetWindowExtEx = 9;
inline constexpr uint32_t kEmrSetMapMode = 17;
inline constexpr uint32_t kEmrEof = 14;

inline constexpr uint8_t kMapModeText = 1;
inline constexpr uint8_t kMapModeHiMetric = 3;
inline constexpr uint8_t kMapModeAnisotropic = 8;

MetafileKind DetectMetafileKind(std::span<const uint8_t> bytes);
// The header, or nothing when the bytes are no metafile or the header is damaged.
[[nodiscard]] std::optional<MetafileHeader> ReadMetafileHeader(std::span<const uint8_t> bytes);

// One record: for WMF the function and the parameter bytes, for EMF the type and the bytes after
// the 8-byte type and size. Returning false ends the walk.
using MetafileRecordVisitor = std::function<bool(uint32_t type, std::span<const uint8_t> data)>;

// Walks the records in order, up to the end record, the end of the data or a damaged record;
// true when it reached the end record or the end of the data cleanly.
bool WalkMetafileRecords(std::span<const uint8_t> bytes, const MetafileRecordVisitor& visitor);

}  // namespace qw
