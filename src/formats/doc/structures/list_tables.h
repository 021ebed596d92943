// The list tables of a Word 97-2003 document: the list definitions (LSTF with their levels, LVL)
// and the list overrides (LFO with their level overrides, LFOLVL), and the conversion of a level's
// number text into the model's display format.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "model/formatting/list_level_info.h"
#include "model/number_formats/numbering_format.h"

namespace qw {
class ByteReader;
class ByteWriter;
}  // namespace qw

namespace qw::doc {

inline constexpr int32_t kDocListLevelCount = 9;

// LSTF.
struct DocListFormatting {
  static DocListFormatting FromStream(ByteReader& reader);
  void Write(ByteWriter& writer) const;

  int32_t list_identifier = 0;
  int32_t template_code = 0;
  std::array<int16_t, kDocListLevelCount> level_style_identifiers{};
  bool simple_list = false;
  bool hybrid = false;
  bool auto_numbered = false;
};

// LVLF.
struct DocListLevelProperties {
  static DocListLevelProperties FromStream(ByteReader& reader);
  void Write(ByteWriter& writer) const;
  // 0 tab, 1 space, anything else none.
  static char16_t CalcSeparator(uint8_t code);
  // Tab 0, space 1, anything else 2.
  static uint8_t CalcSeparatorCode(char16_t separator);

  int32_t start = 0;
  NumberingFormat numbering_format = NumberingFormat::Decimal;
  bool bulleted_list = false;
  ListNumberAlignment alignment = ListNumberAlignment::Left;
  bool convert_previous_level_numbering_to_decimal = false;
  bool restart_after_level_limit = false;
  bool legacy = false;
  std::array<uint8_t, kDocListLevelCount> placeholder_indices{};
  char16_t separator = u'\t';
  int32_t legacy_space = 0;
  int32_t legacy_indent = 0;
  uint8_t character_upx_size = 0;
  uint8_t paragraph_upx_size = 0;
  uint8_t restart_level_limit = 0;
};

// LVL: its properties, modifier groups and number text.
struct DocListLevel {
  static DocListLevel FromStream(ByteReader& reader);
  // The model's display format: "%N:s" for each placeholder, "%" doubled, control characters
  // dropped; placeholders beyond the ninth stay literal text.
  std::u16string GetDisplayFormatString() const;
  // The bounds of the number text's segments: 0, the usable placeholder positions, the length.
  std::vector<int32_t> GetPlaceHolderIndices() const;
  // The number text and placeholder positions of a model display format ("%N:s" a level's
  // number, "%%" a percent sign); at most 255 characters. Placeholders beyond the ninth stay as
  // their text.
  void SetDisplayFormatString(std::u16string_view display_format);
  // LVLF, the two groups (sizes from the groups), the number text.
  void Write(ByteWriter& writer) const;

  DocListLevelProperties list_level_properties;
  std::vector<uint8_t> paragraph_upx;
  std::vector<uint8_t> character_upx;
  // A space, then the file's characters (a placeholder is the character of its level number).
  std::u16string display_text_place_holder;
};

struct DocListData {
  DocListFormatting list_formatting;
  std::vector<DocListLevel> levels_formatting;
};

// PlfLst.
struct DocListFormatInformation {
  static DocListFormatInformation FromStream(ByteReader& reader, int32_t offset, int32_t size);
  // PlfLst then the levels of every list.
  void Write(ByteWriter& writer) const;
  std::vector<DocListData> list_data;
};

// LFO.
struct DocListOverrideFormat {
  int32_t list_identifier = 0;
  uint8_t levels_count = 0;
};

// LFOLVL.
struct DocListOverrideLevelFormat {
  int32_t start_at = 0;
  uint8_t overridden_level = 0;
  bool override_start = false;
  bool override_formatting = false;
  std::unique_ptr<DocListLevel> override_level_formatting;

  // The start is written only for a restart without formatting of its own; 0 otherwise.
  int32_t WrittenStartAt() const;
};

// LFOData.
struct DocListOverrideLevelInformation {
  int32_t character_position = -1;
  std::vector<DocListOverrideLevelFormat> level_format_override_data;
};

// PlfLfo.
struct DocListOverrideFormatInformation {
  static DocListOverrideFormatInformation FromStream(ByteReader& reader, int32_t offset,
                                                     int32_t size);
  // PlfLfo then every LFOData with the first levels-count level overrides. Unless lists without
  // a paragraph may keep level overrides, an override whose character position is -1 is written
  // without them.
  void Write(ByteWriter& writer, bool allow_non_linked_list_definitions = false) const;
  std::vector<DocListOverrideFormat> format_override;
  std::vector<DocListOverrideLevelInformation> format_override_data;
};

}  // namespace qw::doc
