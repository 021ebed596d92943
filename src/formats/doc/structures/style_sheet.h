// The style sheet of a Word 97-2003 document (STSH): a header and one description per style index,
// each with its identity, its base, next and linked styles, its name and its formatting as groups
// of property modifiers (UPX), one group per kind of formatting its kind carries. The reader and
// the writer use the same classes.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "model/formatting/style_base.h"

namespace qw {
class ByteReader;
class ByteWriter;
}  // namespace qw

namespace qw::doc {

// The index that names no style (base and next style).
inline constexpr int32_t kNoStyleIndex = 4095;
// The identifier of a style that is not built in.
inline constexpr int32_t kUserStyleIdentifier = 4094;

// The header (STSHI).
class StyleSheetInformation {
 public:
  static constexpr uint16_t kPost2000DescriptionSize = 18;
  static constexpr uint16_t kWrittenSize = 386;
  static constexpr int32_t kLatentStyleCount = 91;

  static StyleSheetInformation FromStream(ByteReader& reader);
  static StyleSheetInformation CreateDefault();
  // The whole header as written, 386 bytes with the fixed latent-style table.
  void Write(ByteWriter& writer) const;
  bool ContainsStdfPost2000() const {
    return base_style_description_size == kPost2000DescriptionSize;
  }

  uint16_t styles_count = 0;
  uint16_t base_style_description_size = kPost2000DescriptionSize;
  uint16_t flags = 1;
  uint16_t max_style_identifier = 91;
  uint16_t fixed_index_styles_count = 0;
  uint16_t built_in_style_name_version = 0;
  uint16_t default_ascii_font = 0;
  uint16_t default_east_asian_font = 0;
  uint16_t default_others_font = 0;
};

// One style (STD). The UPX groups of its kind follow the fixed part and the name.
class StyleDescriptionBase {
 public:
  virtual ~StyleDescriptionBase() = default;

  // cbStd and the description at the writer's position.
  void Write(ByteWriter& writer, bool post2000);

  int32_t style_identifier = kUserStyleIdentifier;
  StyleType style_type = StyleType::ParagraphStyle;
  bool hidden = false;
  bool q_format = false;
  int32_t style_index = 0;
  int32_t priority = 0;
  int32_t base_style_index = kNoStyleIndex;
  int32_t next_style_index = 0;
  int32_t linked_style_index = 0;
  std::u16string style_name;

 protected:
  // Reads the description from its first byte (the byte after cbStd); `end` bounds it.
  void ReadFrom(ByteReader& reader, size_t end, uint16_t fixed_size, bool post2000);
  virtual void ReadUpx(ByteReader& reader, size_t end) = 0;
  virtual void WriteUpx(ByteWriter& writer, size_t start) = 0;
  virtual uint16_t UpxCount() const = 0;
  // A group of modifiers: its 16-bit count, then that many bytes (cut at `end`).
  static std::vector<uint8_t> ReadUpxBytes(ByteReader& reader, size_t end, bool paragraph);
  void WriteUpxBytes(ByteWriter& writer, const std::vector<uint8_t>& bytes, bool paragraph,
                     size_t start) const;
  // Skips a byte to an even offset from the description's start.
  void Pad(ByteReader& reader) const;

 private:
  size_t start_ = 0;
};

class ParagraphStyleDescription final : public StyleDescriptionBase {
 public:
  ParagraphStyleDescription() { style_type = StyleType::ParagraphStyle; }
  static std::unique_ptr<ParagraphStyleDescription> FromStream(ByteReader& reader, size_t end,
                                                               uint16_t fixed_size, bool post2000);
  std::vector<uint8_t> paragraph_upx;
  std::vector<uint8_t> character_upx;

 protected:
  void ReadUpx(ByteReader& reader, size_t end) override;
  void WriteUpx(ByteWriter& writer, size_t start) override;
  uint16_t UpxCount() const override { return 2; }
};

class CharacterStyleDescription final : public StyleDescriptionBase {
 public:
  CharacterStyleDescription() { style_type = StyleType::CharacterStyle; }
  static std::unique_ptr<CharacterStyleDescription> FromStream(ByteReader& reader, size_t end,
                                                               uint16_t fixed_size, bool post2000);
  std::vector<uint8_t> character_upx;

 protected:
  void ReadUpx(ByteReader& reader, size_t end) override;
  void WriteUpx(ByteWriter& writer, size_t start) override;
  uint16_t UpxCount() const override { return 1; }
};

class TableStyleDescription final : public StyleDescriptionBase {
 public:
  TableStyleDescription() { style_type = StyleType::TableStyle; }
  static std::unique_ptr<TableStyleDescription> FromStream(ByteReader& reader, size_t end,
                                                           uint16_t fixed_size, bool post2000);
  std::vector<uint8_t> table_upx;
  std::vector<uint8_t> paragraph_upx;
  std::vector<uint8_t> character_upx;

 protected:
  void ReadUpx(ByteReader& reader, size_t end) override;
  void WriteUpx(ByteWriter& writer, size_t start) override;
  uint16_t UpxCount() const override { return 3; }
};

class ListStyleDescription final : public StyleDescriptionBase {
 public:
  ListStyleDescription() { style_type = StyleType::NumberingListStyle; }
  static std::unique_ptr<ListStyleDescription> FromStream(ByteReader& reader, size_t end,
                                                          uint16_t fixed_size, bool post2000);
  // The paragraph group of a list style: the list override (ilfo) of its list.
  static std::unique_ptr<ListStyleDescription> Create(int32_t numbering_list_index);
  std::vector<uint8_t> paragraph_upx;

 protected:
  void ReadUpx(ByteReader& reader, size_t end) override;
  void WriteUpx(ByteWriter& writer, size_t start) override;
  uint16_t UpxCount() const override { return 1; }
};

class DocStyleSheet {
 public:
  // The sheet at `offset` of the table stream, `size` bytes (cut to the stream). A description of
  // an unknown kind is an invalid file.
  static std::unique_ptr<DocStyleSheet> FromStream(ByteReader& reader, uint32_t offset,
                                                   uint32_t size);
  static std::unique_ptr<DocStyleSheet> CreateDefault();
  void Write(ByteWriter& writer);

  StyleSheetInformation styles_information;
  // One entry per style index; an empty index holds none.
  std::vector<std::unique_ptr<StyleDescriptionBase>> styles;
};

}  // namespace qw::doc
