// Values of a Word 97-2003 document and the model's: the small codes (alignment, numbering format,
// merging, anchors, wrapping, protection), the 17 colours a colour index names, and the records
// that store colours (COLORREF), shadings (SHD, SHD80) and borders (BRC, BRC80).
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "base/enum_set.h"

namespace qw {
class ByteReader;
class ByteWriter;
class IDocumentModelUnitConverter;
struct BorderInfo;
enum class ParagraphAlignment : uint8_t;
enum class ListNumberAlignment : uint8_t;
enum class VerticalAlignment : uint8_t;
enum class NumberingFormat : uint8_t;
enum class WidthUnitType : uint8_t;
enum class MergingState : uint8_t;
enum class TextDirection : uint8_t;
enum class FootNotePosition : uint8_t;
enum class RichEditLineNumberingRestart : uint8_t;
enum class RichEditShapeRelativeHorizontalPosition : uint8_t;
enum class RichEditShapeRelativeVerticalPosition : uint8_t;
enum class DrawingObjectTextWrapType : uint8_t;
enum class DrawingObjectTextWrapSide : uint8_t;
enum class DocumentProtectionType : uint8_t;
enum class BorderLineStyle : uint8_t;
enum class StrikeoutType : uint8_t;
}  // namespace qw

namespace qw::doc {

enum class MsoPosRelH : uint8_t;
enum class MsoPosRelV : uint8_t;

using AlphaColor = uint32_t;

// A byte of `bytes` at `index` and the little-endian words there: bytes past the end read as 0.
[[nodiscard]] inline uint8_t ByteAt(std::span<const uint8_t> bytes, size_t index) {
  return index < bytes.size() ? bytes[index] : 0;
}
[[nodiscard]] inline uint16_t WordAt(std::span<const uint8_t> bytes, size_t index) {
  return static_cast<uint16_t>(ByteAt(bytes, index) | ByteAt(bytes, index + 1) << 8);
}
[[nodiscard]] inline int16_t ShortAt(std::span<const uint8_t> bytes, size_t index) {
  return static_cast<int16_t>(WordAt(bytes, index));
}

inline constexpr size_t kDocColorCount = 17;
// The colours of the colour index: 0 is automatic.
const std::array<AlphaColor, kDocColorCount>& DocColors();
// The index of a colour in the table; -1 when it is not there.
[[nodiscard]] int32_t FindDocColorIndex(AlphaColor color);

// A toggle byte: 1 on, 0x80 the style's value, 0x81 its opposite, anything else off.
[[nodiscard]] bool ApplyDocToggleProperty(bool style_value, uint8_t toggle);
[[nodiscard]] StrikeoutType CalculateDocStrikeoutType(uint8_t strike, uint8_t double_strike,
                                                      StrikeoutType style_strikeout);

[[nodiscard]] ParagraphAlignment DocToParagraphAlignment(uint8_t value);
[[nodiscard]] uint8_t ParagraphAlignmentToDoc(ParagraphAlignment value);
[[nodiscard]] ListNumberAlignment DocToListNumberAlignment(uint8_t value);
[[nodiscard]] uint8_t ListNumberAlignmentToDoc(ListNumberAlignment value);
[[nodiscard]] VerticalAlignment DocToCellVerticalAlignment(uint8_t value);
[[nodiscard]] uint8_t CellVerticalAlignmentToDoc(VerticalAlignment value);
[[nodiscard]] NumberingFormat DocToNumberingFormat(uint8_t value);
[[nodiscard]] uint8_t NumberingFormatToDoc(NumberingFormat value);
[[nodiscard]] WidthUnitType DocToWidthUnitType(uint8_t value);
[[nodiscard]] uint8_t WidthUnitTypeToDoc(WidthUnitType value);
[[nodiscard]] MergingState DocToHorizontalMerging(uint8_t value);
[[nodiscard]] MergingState DocToVerticalMerging(uint8_t value);
[[nodiscard]] uint8_t VerticalMergingToDoc(MergingState value);
[[nodiscard]] TextDirection DocToTextDirection(uint8_t value);
[[nodiscard]] FootNotePosition DocToFootNotePosition(uint8_t value);
[[nodiscard]] uint8_t FootNotePositionToDoc(FootNotePosition value);
[[nodiscard]] uint8_t FootNotePositionToDocFlags(FootNotePosition value);
[[nodiscard]] RichEditLineNumberingRestart DocToNumberingRestartType(uint8_t value);
[[nodiscard]] uint8_t NumberingRestartTypeToDoc(RichEditLineNumberingRestart value);
[[nodiscard]] RichEditShapeRelativeHorizontalPosition DocToFloatingObjectHorizontalPositionType(
    uint8_t value);
[[nodiscard]] uint8_t FloatingObjectHorizontalPositionTypeToDoc(
    RichEditShapeRelativeHorizontalPosition value);
[[nodiscard]] RichEditShapeRelativeVerticalPosition DocToFloatingObjectVerticalPositionType(
    uint8_t value);
[[nodiscard]] uint8_t FloatingObjectVerticalPositionTypeToDoc(
    RichEditShapeRelativeVerticalPosition value);
// The same bases as a shape's drawing properties give them ("posrelh", "posrelv"): the text's own
// base is the column or the paragraph, and any other base is written as the text's.
[[nodiscard]] RichEditShapeRelativeHorizontalPosition DocToShapeHorizontalPositionType(
    MsoPosRelH value);
[[nodiscard]] MsoPosRelH ShapeHorizontalPositionTypeToDoc(
    RichEditShapeRelativeHorizontalPosition value);
[[nodiscard]] RichEditShapeRelativeVerticalPosition DocToShapeVerticalPositionType(
    MsoPosRelV value);
[[nodiscard]] MsoPosRelV ShapeVerticalPositionTypeToDoc(
    RichEditShapeRelativeVerticalPosition value);
// Wrap code 3 (in front of or behind the text) comes back as the value 255: its caller decides.
inline constexpr uint8_t kWrapInFrontOrBehind = 255;
[[nodiscard]] DrawingObjectTextWrapType DocToFloatingObjectTextWrapType(uint8_t value);
[[nodiscard]] uint8_t FloatingObjectTextWrapTypeToDoc(DrawingObjectTextWrapType value);
[[nodiscard]] DrawingObjectTextWrapSide DocToFloatingObjectTextWrapSide(uint8_t value);
[[nodiscard]] uint8_t FloatingObjectTextWrapSideToDoc(DrawingObjectTextWrapSide value);
[[nodiscard]] DocumentProtectionType DocToDocumentProtectionType(uint16_t value);
[[nodiscard]] uint16_t DocumentProtectionTypeToDoc(DocumentProtectionType value);
[[nodiscard]] DocumentProtectionType DocToRangeProtectionType(uint16_t value);
[[nodiscard]] uint16_t RangeProtectionTypeToDoc(DocumentProtectionType value);
[[nodiscard]] BorderLineStyle DocToBorderLineStyle(uint8_t value);
[[nodiscard]] uint8_t BorderLineStyleToDoc(BorderLineStyle value);

// The 4 colour bytes (red, green, blue, automatic flag) of a colour: automatic colours (0 and
// 0x00FFFFFF) set the flag byte.
[[nodiscard]] std::array<uint8_t, 4> ColorBytes(AlphaColor color);

// A COLORREF: a flag byte 0xFF means automatic.
class ColorReference {
 public:
  ColorReference() = default;
  explicit ColorReference(AlphaColor color) : color_(color) {}
  static ColorReference FromByteArray(std::span<const uint8_t> bytes, size_t start);
  std::array<uint8_t, 4> GetBytes() const { return ColorBytes(color_); }
  AlphaColor Color() const { return color_; }
  void SetColor(AlphaColor value) { color_ = value; }

 private:
  AlphaColor color_ = 0;
};

// A table border's colour: automatic only when all four bytes are 0xFF.
class TableBorderColorReference {
 public:
  static TableBorderColorReference FromByteArray(std::span<const uint8_t> bytes, size_t start);
  std::array<uint8_t, 4> GetBytes() const { return ColorBytes(color_); }
  AlphaColor Color() const { return color_; }
  void SetColor(AlphaColor value) { color_ = value; }

 private:
  AlphaColor color_ = 0;
};
using TableBorderColorReferenceList = std::vector<TableBorderColorReference>;

// What the shading modifiers hold, of either record size.
class IShadingDescriptor {
 public:
  virtual ~IShadingDescriptor() = default;
  virtual AlphaColor ForeColor() const = 0;
  virtual void SetForeColor(AlphaColor value) = 0;
  virtual AlphaColor BackgroundColor() const = 0;
  virtual void SetBackgroundColor(AlphaColor value) = 0;
  // The raw shading pattern code; the modifiers convert it.
  virtual int16_t ShadingPattern() const = 0;
  virtual void SetShadingPattern(int16_t value) = 0;
};

class ShadingDescriptorBase : public IShadingDescriptor {
 public:
  AlphaColor ForeColor() const override { return fore_color_; }
  void SetForeColor(AlphaColor value) override { fore_color_ = value; }
  AlphaColor BackgroundColor() const override { return background_color_; }
  void SetBackgroundColor(AlphaColor value) override { background_color_ = value; }
  int16_t ShadingPattern() const override { return shading_pattern_; }
  void SetShadingPattern(int16_t value) override { shading_pattern_ = value; }
  // The colour the shading paints: the pattern's share of the foreground over the background, an
  // automatic foreground black and an automatic background white. Clear gives the background
  // (none when it is automatic), a hatch its background, nil nothing.
  [[nodiscard]] AlphaColor FillColor() const;

 private:
  AlphaColor fore_color_ = 0;
  AlphaColor background_color_ = 0;
  int16_t shading_pattern_ = 0;
};

// SHD: two COLORREFs and a 16-bit pattern (10 bytes).
class ShadingDescriptor final : public ShadingDescriptorBase {
 public:
  static constexpr size_t kSize = 10;
  // Missing bytes read as 0.
  static ShadingDescriptor FromByteArray(std::span<const uint8_t> bytes, size_t start);
  void Write(ByteWriter& writer) const;
};

// SHD80: colour indexes in bits 0-4 and 5-9, the pattern in bits 10-15 (2 bytes).
class ShadingDescriptor80 final : public ShadingDescriptorBase {
 public:
  static constexpr size_t kSize = 2;
  static ShadingDescriptor80 FromByteArray(std::span<const uint8_t> bytes, size_t start = 0);
  uint16_t ToWord() const;
  void Write(ByteWriter& writer) const;
};

// BRC80 (4 bytes): width in eighths of a point, border type, colour index, space in points.
class BorderDescriptor97 {
 public:
  static constexpr size_t kSize = 4;
  static BorderDescriptor97 FromByteArray(std::span<const uint8_t> bytes, size_t start);
  static BorderDescriptor97 FromStream(ByteReader& reader);
  void Write(ByteWriter& writer) const;
  std::array<uint8_t, 4> GetBytes() const;
  void ApplyProperties(BorderInfo& border, const IDocumentModelUnitConverter& converter) const;

  uint8_t width = 0;
  uint8_t style = 0;
  AlphaColor border_color = 0;
  int32_t distance = 0;
  bool not_use_border = false;
};

// BRC (8 bytes): a COLORREF, width, border type, space with the shadow and frame bits.
class BorderDescriptor {
 public:
  static constexpr size_t kSize = 8;
  static BorderDescriptor FromByteArray(std::span<const uint8_t> bytes, size_t start);
  static BorderDescriptor ConvertFromBorderInfo(const BorderInfo& border,
                                                const IDocumentModelUnitConverter& converter);
  void Write(ByteWriter& writer) const;
  std::array<uint8_t, 8> GetBytes() const;
  void ApplyProperties(BorderInfo& border, const IDocumentModelUnitConverter& converter) const;
  AlphaColor Color() const { return color_reference.Color(); }
  void SetColor(AlphaColor value) { color_reference.SetColor(value); }

  ColorReference color_reference;
  bool frame = false;
  uint8_t offset = 0;
  bool shadow = false;
  uint8_t style = 0;
  uint8_t width = 0;
};

enum class TextRunStartReason : uint8_t {
  TextRunMark,
  ParagraphMark,
  SectionMark,
  ColumnBreak,
  TableUnitMark,
};
using TextRunStartReasons = EnumSet<TextRunStartReason, 8>;

// A file or character position where a new run must start, and why.
struct TextRunBorder {
  int32_t offset = 0;
  TextRunStartReasons reason;
  bool operator==(const TextRunBorder&) const = default;
};

// Compares a border with a held position, for searches by halving over borders sorted by it.
class TextRunBorderComparable {
 public:
  explicit TextRunBorderComparable(int32_t offset) : offset_(offset) {}
  // Negative when the border lies before the held position (in 64 bits: no overflow).
  int64_t CompareTo(const TextRunBorder& border) const {
    return int64_t{border.offset} - int64_t{offset_};
  }

 private:
  int32_t offset_;
};

}  // namespace qw::doc
