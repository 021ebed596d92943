#include "formats/doc/structures/list_tables.h"

#include <algorithm>

#include "base/byte_reader.h"
#include "formats/doc/structures/conversions.h"
#include "formats/import/list_level_text.h"

namespace qw::doc {
namespace {

constexpr uint8_t kBulletCode = 23;
constexpr size_t kListFormattingSize = 28;
constexpr size_t kListOverrideFormatSize = 16;
// The smallest LVL: its LVLF and the count of its number text.
constexpr size_t kMinListLevelSize = 30;
constexpr size_t kMinOverrideLevelSize = 8;

std::vector<uint8_t> ReadGroup(ByteReader& reader, size_t count) {
  return reader.ReadVector(std::min(count, reader.Remaining()));
}

}  // namespace

DocListFormatting DocListFormatting::FromStream(ByteReader& reader) {
  DocListFormatting formatting;
  formatting.list_identifier = reader.I32();
  formatting.template_code = reader.I32();
  for (int16_t& identifier : formatting.level_style_identifiers) identifier = reader.I16();
  const uint8_t flags = reader.U8();
  formatting.simple_list = (flags & 0x01) != 0;
  formatting.auto_numbered = (flags & 0x04) != 0;
  formatting.hybrid = (flags & 0x10) != 0;
  reader.Skip(1);
  return formatting;
}

char16_t DocListLevelProperties::CalcSeparator(uint8_t code) {
  if (code == 0) return u'\t';
  if (code == 1) return u' ';
  return 0;
}

DocListLevelProperties DocListLevelProperties::FromStream(ByteReader& reader) {
  DocListLevelProperties properties;
  properties.start = std::max(reader.I32(), 0);
  const uint8_t code = reader.U8();
  properties.numbering_format = DocToNumberingFormat(code);
  properties.bulleted_list = code == kBulletCode;
  const uint8_t flags = reader.U8();
  properties.alignment = DocToListNumberAlignment(flags & 0x03);
  properties.convert_previous_level_numbering_to_decimal = (flags & 0x04) != 0;
  properties.restart_after_level_limit = (flags & 0x08) != 0;
  properties.legacy = (flags & 0x40) != 0;
  for (uint8_t& index : properties.placeholder_indices) index = reader.U8();
  properties.separator = CalcSeparator(reader.U8());
  properties.legacy_space = reader.I32();
  properties.legacy_indent = reader.I32();
  properties.character_upx_size = reader.U8();
  properties.paragraph_upx_size = reader.U8();
  properties.restart_level_limit = reader.U8();
  reader.Skip(1);
  return properties;
}

DocListLevel DocListLevel::FromStream(ByteReader& reader) {
  DocListLevel level;
  level.list_level_properties = DocListLevelProperties::FromStream(reader);
  level.paragraph_upx = ReadGroup(reader, level.list_level_properties.paragraph_upx_size);
  level.character_upx = ReadGroup(reader, level.list_level_properties.character_upx_size);
  const size_t count = reader.U16();
  if (2 * count < reader.Remaining()) {
    level.display_text_place_holder.push_back(u' ');
    for (size_t i = 0; i < count; ++i)
      level.display_text_place_holder.push_back(static_cast<char16_t>(reader.U16()));
  }
  return level;
}

std::u16string DocListLevel::GetDisplayFormatString() const {
  const std::u16string& text = display_text_place_holder;
  const auto length = static_cast<int32_t>(text.size());
  std::vector<int32_t> positions{0};
  for (const uint8_t index : list_level_properties.placeholder_indices) {
    if (index == 0) break;
    // Bounds must grow and stay in the text; placeholders name one of the nine levels.
    if (index <= positions.back() || index >= length) continue;
    if (text[index] >= static_cast<char16_t>(kDocListLevelCount)) continue;
    positions.push_back(index);
  }
  positions.push_back(length);
  std::u16string result = BuildListLevelDisplayFormatString(positions, text);
  std::erase_if(result, [](char16_t c) {
    return (c < 32 && c != u'\t' && c != u'\n' && c != u'\r') || c == 0xFFFF;
  });
  return result;
}

DocListFormatInformation DocListFormatInformation::FromStream(ByteReader& reader, int32_t offset,
                                                              int32_t size) {
  DocListFormatInformation information;
  if (size <= 0 || offset < 0 || !reader.Seek(static_cast<size_t>(offset))) return information;
  const int16_t count = reader.I16();
  if (count <= 0) return information;
  const size_t lists =
      std::min<size_t>(static_cast<size_t>(count), reader.Remaining() / kListFormattingSize);
  information.list_data.resize(lists);
  for (DocListData& data : information.list_data)
    data.list_formatting = DocListFormatting::FromStream(reader);
  for (DocListData& data : information.list_data) {
    const int32_t levels = data.list_formatting.simple_list ? 1 : kDocListLevelCount;
    for (int32_t i = 0; i < levels && reader.Remaining() >= kMinListLevelSize; ++i)
      data.levels_formatting.push_back(DocListLevel::FromStream(reader));
  }
  return information;
}

DocListOverrideFormatInformation DocListOverrideFormatInformation::FromStream(ByteReader& reader,
                                                                              int32_t offset,
                                                                              int32_t size) {
  DocListOverrideFormatInformation information;
  if (size <= 0 || offset < 0 || !reader.Seek(static_cast<size_t>(offset))) return information;
  const int32_t count = reader.I32();
  if (count <= 0) return information;
  const size_t overrides =
      std::min<size_t>(static_cast<size_t>(count), reader.Remaining() / kListOverrideFormatSize);
  information.format_override.resize(overrides);
  for (DocListOverrideFormat& format : information.format_override) {
    format.list_identifier = reader.I32();
    reader.Skip(8);
    format.levels_count = reader.U8();
    reader.Skip(3);
  }
  information.format_override_data.resize(overrides);
  for (size_t i = 0; i < overrides; ++i) {
    DocListOverrideLevelInformation& data = information.format_override_data[i];
    if (reader.Remaining() < 4) break;
    data.character_position = reader.I32();
    for (uint8_t k = 0; k < information.format_override[i].levels_count &&
                        reader.Remaining() >= kMinOverrideLevelSize;
         ++k) {
      DocListOverrideLevelFormat level;
      level.start_at = reader.I32();
      const uint32_t flags = reader.U32();
      level.overridden_level = static_cast<uint8_t>(flags & 0x0F);
      level.override_start = (flags & 0x10) != 0;
      level.override_formatting = (flags & 0x20) != 0;
      if (level.override_formatting && reader.Remaining() >= kMinListLevelSize)
        level.override_level_formatting =
            std::make_unique<DocListLevel>(DocListLevel::FromStream(reader));
      else
        level.override_formatting = false;
      data.level_format_override_data.push_back(std::move(level));
    }
  }
  return information;
}

}  // namespace qw::doc
