// The list tables read from built bytes: definitions with their levels, overrides, the number
// text as the model's display format, and the list-styles file record.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "base/byte_reader.h"
#include "base/byte_writer.h"
#include "formats/doc/structures/document_file_records.h"
#include "formats/doc/structures/list_tables.h"

namespace qw::doc {
namespace {

using Bytes = std::vector<uint8_t>;

void Put(Bytes& bytes, uint32_t value, size_t size) {
  for (size_t i = 0; i < size; ++i)
    bytes.push_back(i < 4 ? static_cast<uint8_t>(value >> (8 * i)) : 0);
}

// An LVL with the given start, format code, separator code, placeholders and number text.
Bytes Level(int32_t start, uint8_t nfc, uint8_t separator, const Bytes& placeholders,
            std::u16string_view text) {
  Bytes bytes;
  Put(bytes, static_cast<uint32_t>(start), 4);
  bytes.push_back(nfc);
  bytes.push_back(0x08);  // restart after the level limit
  Bytes indices = placeholders;
  indices.resize(9, 0);
  bytes.insert(bytes.end(), indices.begin(), indices.end());
  bytes.push_back(separator);
  Put(bytes, 0, 8);
  bytes.push_back(0);  // character modifiers
  bytes.push_back(0);  // paragraph modifiers
  bytes.push_back(1);  // restart level limit
  bytes.push_back(0);
  Put(bytes, static_cast<uint32_t>(text.size()), 2);
  for (const char16_t c : text) Put(bytes, c, 2);
  return bytes;
}

Bytes operator+(Bytes a, const Bytes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

DocListLevel ReadLevel(const Bytes& bytes) {
  ByteReader reader(bytes);
  return DocListLevel::FromStream(reader);
}

TEST(DocListTables, LevelsAndTheirDisplayFormats) {
  struct Case {
    Bytes placeholders;
    std::u16string text;
    std::u16string display;
  };
  const Case cases[] = {
      {{1}, std::u16string(u"\u0000.", 2), u"%0:s."},
      {{1, 3}, std::u16string(u"\u0000.\u0001.", 4), u"%0:s.%1:s."},
      {{2, 4}, std::u16string(u"(\u0000)\u0001", 4), u"(%0:s)%1:s"},
      {{1}, std::u16string(u"\u0000%", 2), u"%0:s%%"},
      {{}, u"\u00B7", u"\u00B7"},
  };
  for (const Case& c : cases) {
    const DocListLevel level = ReadLevel(Level(1, 0, 0, c.placeholders, c.text) + Bytes{0, 0});
    EXPECT_EQ(level.GetDisplayFormatString(), c.display);
  }
  // Negative starts read as 0; code 23 is a bullet; separators 0, 1, 2: tab, space, none.
  const DocListLevel bullet = ReadLevel(Level(-5, 23, 1, {}, u"x") + Bytes{0, 0});
  EXPECT_EQ(bullet.list_level_properties.start, 0);
  EXPECT_TRUE(bullet.list_level_properties.bulleted_list);
  EXPECT_EQ(bullet.list_level_properties.separator, u' ');
  EXPECT_TRUE(bullet.list_level_properties.restart_after_level_limit);
  EXPECT_EQ(ReadLevel(Level(1, 0, 0, {}, u"x") + Bytes{0, 0}).list_level_properties.separator,
            u'\t');
  EXPECT_EQ(ReadLevel(Level(1, 0, 2, {}, u"x") + Bytes{0, 0}).list_level_properties.separator, 0);
  // A number text longer than the bytes left is empty.
  EXPECT_TRUE(ReadLevel(Level(1, 0, 0, {}, u"")).display_text_place_holder.empty());
}

TEST(DocListTables, SimpleListsHaveOneLevel) {
  Bytes table;
  Put(table, 2, 2);
  for (const uint8_t flags : {uint8_t{1}, uint8_t{0}}) {
    Put(table, flags == 1 ? 100 : 200, 4);
    Put(table, 0, 4);
    Put(table, 0, 18);
    table.push_back(flags);
    table.push_back(0);
  }
  for (int i = 0; i < 10; ++i) {
    const Bytes level = Level(1, 0, 0, {1}, std::u16string(u"\u0000.", 2));
    table.insert(table.end(), level.begin(), level.end());
  }
  ByteReader reader(table);
  const DocListFormatInformation lists =
      DocListFormatInformation::FromStream(reader, 0, static_cast<int32_t>(table.size()));
  ASSERT_EQ(lists.list_data.size(), 2u);
  EXPECT_EQ(lists.list_data[0].list_formatting.list_identifier, 100);
  EXPECT_EQ(lists.list_data[0].levels_formatting.size(), 1u);
  EXPECT_EQ(lists.list_data[1].levels_formatting.size(), 9u);
  // A count beyond the bytes reads what there is.
  table[0] = 0xFF;
  table[1] = 0x7F;
  ByteReader again(table);
  EXPECT_LE(DocListFormatInformation::FromStream(again, 0, 100).list_data.size(),
            table.size() / 28);
}

TEST(DocListTables, OverridesWithTheirLevels) {
  Bytes table;
  Put(table, 1, 4);
  Put(table, 100, 4);
  Put(table, 0, 8);
  table.push_back(2);
  Put(table, 0, 3);
  Put(table, 0xFFFFFFFF, 4);  // character position
  Put(table, 5, 4);
  Put(table, 0x10 | 2, 4);  // level 2 restarts at 5
  Put(table, 0, 4);
  Put(table, 0x20 | 12, 4);  // level 12 formatted: there is no such level
  const Bytes level = Level(3, 0, 0, {}, u"x");
  table.insert(table.end(), level.begin(), level.end());
  table.push_back(0);
  ByteReader reader(table);
  const DocListOverrideFormatInformation overrides =
      DocListOverrideFormatInformation::FromStream(reader, 0, static_cast<int32_t>(table.size()));
  ASSERT_EQ(overrides.format_override.size(), 1u);
  EXPECT_EQ(overrides.format_override[0].list_identifier, 100);
  const auto& levels = overrides.format_override_data[0].level_format_override_data;
  ASSERT_EQ(levels.size(), 2u);
  EXPECT_TRUE(levels[0].override_start);
  EXPECT_EQ(levels[0].start_at, 5);
  EXPECT_EQ(levels[0].overridden_level, 2);
  EXPECT_TRUE(levels[1].override_formatting);
  ASSERT_TRUE(levels[1].override_level_formatting);
  EXPECT_EQ(levels[1].override_level_formatting->list_level_properties.start, 3);
}

}  // namespace
}  // namespace qw::doc

namespace qw::doc {
namespace {

TEST(DocDocumentFileRecords, ListStylesBothWays) {
  DocumentFileRecords records;
  records.list_styles = {{1, 12, true}, {2, 13, false}};
  ByteWriter writer;
  records.Write(writer);
  const Bytes bytes = writer.TakeData();
  const Bytes expected = {20, 0, 0, 0, 6, 0, 0, 0, 2, 0, 0, 0, 1, 0, 0x0C, 0x10, 2, 0, 0x0D, 0};
  EXPECT_EQ(bytes, expected);
  ByteReader reader(bytes);
  EXPECT_EQ(DocumentFileRecords::FromStream(reader, 0, 20).list_styles, records.list_styles);

  // A record of another type is skipped by its size; one of size 0 ends the reading, and the
  // entries read before it stay.
  Bytes two = {12, 0, 0, 0, 7, 0, 0, 0, 1, 0, 0, 0};
  two.insert(two.end(), bytes.begin(), bytes.end());
  two.insert(two.end(), {0, 0, 0, 0, 6, 0, 0, 0});
  ByteReader second(two);
  EXPECT_EQ(
      DocumentFileRecords::FromStream(second, 0, static_cast<int32_t>(two.size())).list_styles,
      records.list_styles);

  // A style index above 4095 keeps its low 12 bits.
  DocumentFileRecords wide;
  wide.list_styles = {{0, 0x1005, false}};
  ByteWriter wide_writer;
  wide.Write(wide_writer);
  EXPECT_EQ(wide_writer.Data()[14], 0x05);
  EXPECT_EQ(wide_writer.Data()[15], 0x00);
}

}  // namespace
}  // namespace qw::doc
