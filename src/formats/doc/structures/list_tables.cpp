#include "formats/doc/structures/list_tables.h"

#include <algorithm>

#include "base/byte_reader.h"
#include "base/byte_writer.h"
#include "formats/doc/structures/conversions.h"
#include "formats/doc/structures/property_modifiers.h"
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

uint8_t DocListLevelProperties::CalcSeparatorCode(char16_t separator) {
  if (separator == u'\t') return 0;
  if (separator == u' ') return 1;
  return 2;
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
  // A number text that ends where the stream ends is whole (the last level of a table).
  if (count == 0 ? reader.Remaining() > 0 : 2 * count <= reader.Remaining()) {
    level.display_text_place_holder.push_back(u' ');
    for (size_t i = 0; i < count; ++i)
      level.display_text_place_holder.push_back(static_cast<char16_t>(reader.U16()));
  }
  return level;
}

std::vector<int32_t> DocListLevel::GetPlaceHolderIndices() const {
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
  return positions;
}

std::u16string DocListLevel::GetDisplayFormatString() const {
  std::u16string result =
      BuildListLevelDisplayFormatString(GetPlaceHolderIndices(), display_text_place_holder);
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

void DocListFormatting::Write(ByteWriter& writer) const {
  writer.WriteUInt32Le(static_cast<uint32_t>(list_identifier));
  writer.WriteUInt32Le(static_cast<uint32_t>(template_code));
  for (const int16_t identifier : level_style_identifiers)
    writer.WriteUInt16Le(static_cast<uint16_t>(identifier));
  // Only the simple-list bit is written: the others describe how an older version made the list.
  writer.WriteUInt8(simple_list ? 0x01 : 0);
  writer.WriteUInt8(0);
}

void DocListLevelProperties::Write(ByteWriter& writer) const {
  // 65535 is the model's "no start"; readers take it as a start of 0.
  writer.WriteUInt32Le(static_cast<uint32_t>(start == 65535 ? 0 : std::max(start, 0)));
  writer.WriteUInt8(bulleted_list ? kBulletCode : NumberingFormatToDoc(numbering_format));
  writer.WriteUInt8(static_cast<uint8_t>((ListNumberAlignmentToDoc(alignment) & 0x03) |
                                         (convert_previous_level_numbering_to_decimal ? 0x04 : 0) |
                                         (restart_after_level_limit ? 0x08 : 0) |
                                         (legacy ? 0x40 : 0)));
  writer.WriteBytes(placeholder_indices);
  writer.WriteUInt8(CalcSeparatorCode(separator));
  writer.WriteUInt32Le(static_cast<uint32_t>(legacy_space));
  writer.WriteUInt32Le(static_cast<uint32_t>(legacy_indent));
  writer.WriteUInt8(character_upx_size);
  writer.WriteUInt8(paragraph_upx_size);
  writer.WriteUInt8(restart_level_limit);
  writer.WriteUInt8(0);
}

void DocListLevel::SetDisplayFormatString(std::u16string_view display_format) {
  constexpr size_t kMaxLength = 255;
  std::u16string text;
  list_level_properties.placeholder_indices.fill(0);
  size_t placeholders = 0;
  for (size_t i = 0; i < display_format.size() && text.size() < kMaxLength; ++i) {
    const char16_t ch = display_format[i];
    if (ch != u'%') {
      text.push_back(ch);
      continue;
    }
    if (i + 1 < display_format.size() && display_format[i + 1] == u'%') {
      text.push_back(u'%');
      ++i;
      continue;
    }
    size_t k = i + 1;
    int32_t number = 0;
    while (k < display_format.size() && display_format[k] >= u'0' && display_format[k] <= u'9' &&
           k - i < 4)
      number = number * 10 + (display_format[k++] - u'0');
    if (k > i + 1 && k < display_format.size() && display_format[k] == u':') ++k;
    if (k == i + 1 || k >= display_format.size() || display_format[k] != u's' ||
        number >= kDocListLevelCount) {
      text.push_back(u'%');
      continue;
    }
    if (placeholders == list_level_properties.placeholder_indices.size()) {
      // Nine positions are all a level has: a tenth placeholder stays as its text.
      text.append(display_format.substr(i, k + 1 - i));
      i = k;
      continue;
    }
    list_level_properties.placeholder_indices[placeholders++] =
        static_cast<uint8_t>(text.size() + 1);
    text.push_back(static_cast<char16_t>(number));
    i = k;
  }
  display_text_place_holder = u" " + text;
}

void DocListLevel::Write(ByteWriter& writer) const {
  DocListLevelProperties properties = list_level_properties;
  // The group sizes are single bytes: larger groups keep the whole modifiers that fit.
  constexpr size_t kMaxGroupSize = 255;
  const std::vector<uint8_t> paragraph = FitPropertyModifiers(paragraph_upx, kMaxGroupSize);
  const std::vector<uint8_t> character = FitPropertyModifiers(character_upx, kMaxGroupSize);
  properties.character_upx_size = static_cast<uint8_t>(character.size());
  properties.paragraph_upx_size = static_cast<uint8_t>(paragraph.size());
  properties.Write(writer);
  writer.WriteBytes(paragraph);
  writer.WriteBytes(character);
  const std::u16string_view text = display_text_place_holder.empty()
                                       ? std::u16string_view{}
                                       : std::u16string_view(display_text_place_holder).substr(1);
  writer.WriteUInt16Le(static_cast<uint16_t>(text.size()));
  for (const char16_t ch : text) writer.WriteUInt16Le(ch);
}

void DocListFormatInformation::Write(ByteWriter& writer) const {
  if (list_data.empty()) return;
  writer.WriteUInt16Le(static_cast<uint16_t>(list_data.size()));
  for (const DocListData& data : list_data) data.list_formatting.Write(writer);
  for (const DocListData& data : list_data)
    for (const DocListLevel& level : data.levels_formatting) level.Write(writer);
}

int32_t DocListOverrideLevelFormat::WrittenStartAt() const {
  // Only a restart that keeps the list's own level formatting has a start to write.
  return override_start && !override_formatting ? start_at : 0;
}

void DocListOverrideFormatInformation::Write(ByteWriter& writer,
                                             bool allow_non_linked_list_definitions) const {
  if (format_override.empty()) return;
  writer.WriteUInt32Le(static_cast<uint32_t>(format_override.size()));
  // A list no paragraph uses (character position -1) keeps no level overrides of its own.
  auto keeps_levels = [&](size_t i) {
    return allow_non_linked_list_definitions || i >= format_override_data.size() ||
           format_override_data[i].character_position != -1;
  };
  for (size_t i = 0; i < format_override.size(); ++i) {
    const DocListOverrideFormat& format = format_override[i];
    writer.WriteUInt32Le(static_cast<uint32_t>(format.list_identifier));
    writer.WriteUInt32Le(0);
    writer.WriteUInt32Le(0);
    writer.WriteUInt8(keeps_levels(i) ? format.levels_count : 0);
    writer.WriteUInt8(0);
    writer.WriteUInt16Le(0);
  }
  for (size_t i = 0; i < format_override_data.size(); ++i) {
    const DocListOverrideLevelInformation& data = format_override_data[i];
    writer.WriteUInt32Le(static_cast<uint32_t>(data.character_position));
    // The LFO's count says how many level overrides a reader takes.
    const size_t levels = !keeps_levels(i) || i >= format_override.size()
                              ? 0
                              : std::min<size_t>(format_override[i].levels_count,
                                                 data.level_format_override_data.size());
    for (size_t k = 0; k < levels; ++k) {
      const DocListOverrideLevelFormat& level = data.level_format_override_data[k];
      writer.WriteUInt32Le(static_cast<uint32_t>(level.WrittenStartAt()));
      const bool formatting = level.override_formatting && level.override_level_formatting;
      writer.WriteUInt32Le((level.overridden_level & 0x0F) | (level.override_start ? 0x10 : 0) |
                           (formatting ? 0x20 : 0));
      if (formatting) level.override_level_formatting->Write(writer);
    }
  }
}

}  // namespace qw::doc
