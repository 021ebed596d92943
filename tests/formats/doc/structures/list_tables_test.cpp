// The list tables read from built bytes: definitions with their levels, overrides, the number
// text as the model's display format, and the list-styles file record.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/byte_reader.h"
#include "base/byte_writer.h"
#include "base/utf.h"
#include "formats/doc/structures/document_file_records.h"
#include "formats/doc/structures/list_tables.h"

namespace qw::doc {
namespace {

using Bytes = std::vector<uint8_t>;

// Reads and writes the list tables of a doc file against bytes assembled here. Put and Level build
// the input, with operator+ to append trailing bytes, and ReadLevel parses a single level; the
// tests of whole tables hand their bytes to FromStream with an offset and a size. The writing
// tests fill the structures, write them and read the result again, because some values are meant
// to change on the way, such as a start of 65535 that comes back as 0. The last test does the same
// for the list-styles record, where it also compares exact bytes.
void Put(Bytes& bytes, uint32_t value, size_t size) {
  // Shifting a 32-bit value by 32 or more is undefined, so bytes from the fifth on are plain
  // zeros: a value of 5 in size 8 gives 5 and seven zeros.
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
  // The level has a fixed array of nine placeholder positions, and 0 marks an unused one. Without
  // the padding, the fields behind it would shift.
  indices.resize(9, 0);
  bytes.insert(bytes.end(), indices.begin(), indices.end());
  bytes.push_back(separator);
  Put(bytes, 0, 8);
  // These two are the byte sizes of the modifier groups. As both are 0, the number text follows
  // the 28 fixed bytes directly.
  bytes.push_back(0);  // character modifiers
  bytes.push_back(0);  // paragraph modifiers
  bytes.push_back(1);  // restart level limit
  bytes.push_back(0);
  // The text length counts UTF-16 units and there is no closing 0, so a level number 0 inside the
  // text is ordinary content.
  Put(bytes, static_cast<uint32_t>(text.size()), 2);
  for (const char16_t c : text) Put(bytes, c, 2);
  return bytes;
}

// The vector type has no operator+ of its own; this one takes its left side by value, so the
// caller's bytes stay as they are.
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
  // Placeholders are one-based positions of the level numbers in the text: in the second case, 1
  // and 3 point at the characters 0 and 1, which become %0:s and %1:s. A literal percent sign is
  // doubled. Texts with a level number 0 need the explicit length, as a plain literal would end at
  // that character.
  const Case cases[] = {
      {{1}, std::u16string(u"\u0000.", 2), u"%0:s."},
      {{1, 3}, std::u16string(u"\u0000.\u0001.", 4), u"%0:s.%1:s."},
      {{2, 4}, std::u16string(u"(\u0000)\u0001", 4), u"(%0:s)%1:s"},
      {{1}, std::u16string(u"\u0000%", 2), u"%0:s%%"},
      {{}, u"\u00B7", u"\u00B7"},
  };
  for (const Case& c : cases) {
    // The two zero bytes lie behind the number text and must not become part of it; the text's own
    // length ends it.
    const DocListLevel level = ReadLevel(Level(1, 0, 0, c.placeholders, c.text) + Bytes{0, 0});
    EXPECT_EQ(level.GetDisplayFormatString(), c.display);
  }
  // Negative starts read as 0; code 23 is a bullet; separators 0, 1, 2: tab, space, none.
  const DocListLevel bullet = ReadLevel(Level(-5, 23, 1, {}, u"x") + Bytes{0, 0});
  EXPECT_EQ(bullet.list_level_properties.start, 0);
  EXPECT_TRUE(bullet.list_level_properties.bulleted_list);
  EXPECT_EQ(bullet.list_level_properties.separator, u' ');
  // This comes from the 0x08 that Level puts in the flags byte.
  EXPECT_TRUE(bullet.list_level_properties.restart_after_level_limit);
  EXPECT_EQ(ReadLevel(Level(1, 0, 0, {}, u"x") + Bytes{0, 0}).list_level_properties.separator,
            u'\t');
  // 0 here is the character code for no separator, not the separator code 0, which means a tab.
  EXPECT_EQ(ReadLevel(Level(1, 0, 2, {}, u"x") + Bytes{0, 0}).list_level_properties.separator, 0);
  // A number text longer than the bytes left is empty.
  EXPECT_TRUE(ReadLevel(Level(1, 0, 0, {}, u"")).display_text_place_holder.empty());
}

// The segment bounds behind the display format: a position that does not grow, lies past the
// text or holds no level number (0 to 8) bounds no segment.
TEST(DocListTables, PlaceholderBoundsKeepOnlyUsablePositions) {
  struct Case {
    Bytes placeholders;
    std::u16string text;
    std::vector<int32_t> bounds;
  };
  // The bounds begin with 0 and close with the text length plus one, as positions are one-based.
  // In the third case, 3 is kept, 2 does not grow and 9 is past three characters, giving 0, 3, 4.
  // In the last one, position 2 holds the character 9, which is no level, so only 1 remains
  // between 0 and 3.
  const Case cases[] = {
      {{2, 4}, std::u16string(u"(\u0000)\u0001", 4), {0, 2, 4, 5}},
      {{}, u"\u00B7", {0, 2}},
      {{3, 2, 9}, std::u16string(u"a\u0000\u0001", 3), {0, 3, 4}},
      {{1, 2}, std::u16string(u"\u0000\u0009", 2), {0, 1, 3}},
  };
  for (const Case& c : cases) {
    const DocListLevel level = ReadLevel(Level(1, 0, 0, c.placeholders, c.text) + Bytes{0, 0});
    EXPECT_EQ(level.GetPlaceHolderIndices(), c.bounds) << Utf16ToUtf8(c.text);
  }
}

TEST(DocListTables, SeparatorCodesBothWays) {
  for (const uint8_t code : {uint8_t{0}, uint8_t{1}, uint8_t{2}})
    EXPECT_EQ(
        DocListLevelProperties::CalcSeparatorCode(DocListLevelProperties::CalcSeparator(code)),
        code);
  // Anything unknown falls to "no separator" in both directions: code 7 gives character 0, and a
  // hyphen gives code 2.
  EXPECT_EQ(DocListLevelProperties::CalcSeparator(7), 0);
  EXPECT_EQ(DocListLevelProperties::CalcSeparatorCode(u'-'), 2);
}

TEST(DocListTables, SimpleListsHaveOneLevel) {
  Bytes table;
  Put(table, 2, 2);
  // The definitions come first, 28 bytes each, and the levels of all lists follow in one run. Flag
  // 1 marks a simple list.
  for (const uint8_t flags : {uint8_t{1}, uint8_t{0}}) {
    Put(table, flags == 1 ? 100 : 200, 4);
    Put(table, 0, 4);
    Put(table, 0, 18);
    table.push_back(flags);
    table.push_back(0);
  }
  // One level for the simple list and nine for the other. If the reader took nine for the first,
  // the second would run out of bytes.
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
  // The count is now 0x7FFF, or 32767 definitions.
  table[1] = 0x7F;
  ByteReader again(table);
  // The table has 2 + 2 * 28 + 10 * 34 = 398 bytes, so at most 14 definitions of 28 bytes could be
  // read, whatever the count says.
  EXPECT_LE(DocListFormatInformation::FromStream(again, 0, 100).list_data.size(),
            table.size() / 28);
}

TEST(DocListTables, OverridesWithTheirLevels) {
  Bytes table;
  Put(table, 1, 4);
  Put(table, 100, 4);
  Put(table, 0, 8);
  // The number of level overrides that follow in the second part of the table.
  table.push_back(2);
  Put(table, 0, 3);
  Put(table, 0xFFFFFFFF, 4);  // character position
  Put(table, 5, 4);
  // The low four bits are the level and the bits above say what is overridden: 0x10 the start,
  // 0x20 the formatting.
  Put(table, 0x10 | 2, 4);  // level 2 restarts at 5
  Put(table, 0, 4);
  Put(table, 0x20 | 12, 4);  // level 12 formatted: there is no such level
  const Bytes level = Level(3, 0, 0, {}, u"x");
  // An override with formatting is followed by a complete level, which has to be read even when
  // the level number is out of range.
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
  // The level is held by a pointer that may be null, so the test must stop here rather than go on
  // to dereference it.
  ASSERT_TRUE(levels[1].override_level_formatting);
  EXPECT_EQ(levels[1].override_level_formatting->list_level_properties.start, 3);
}

TEST(DocListTables, DisplayFormatsWrittenAsNumberText) {
  struct Case {
    std::u16string display;
    std::u16string text;  // without the leading space
    Bytes placeholders;
  };
  // The stored text begins with a space, which makes the one-based positions usable as indices: in
  // " (" followed by level 2 and ")", the level character is at index 2.
  const Case cases[] = {
      {u"%0:s.%1:s.", std::u16string(u"\u0000.\u0001.", 4), {1, 3}},
      {u"%0:s%%", std::u16string(u"\u0000%", 2), {1}},
      {u"(%2:s)", std::u16string(u"(\u0002)", 3), {2}},
      {u"\u00B7", u"\u00B7", {}},
  };
  for (const Case& c : cases) {
    DocListLevel level;
    level.SetDisplayFormatString(c.display);
    EXPECT_EQ(level.display_text_place_holder, u" " + c.text) << Utf16ToUtf8(c.display);
    Bytes indices = c.placeholders;
    indices.resize(9, 0);
    EXPECT_TRUE(std::equal(indices.begin(), indices.end(),
                           level.list_level_properties.placeholder_indices.begin()))
        << Utf16ToUtf8(c.display);
    // And back: the display format is what the number text reads as.
    EXPECT_EQ(level.GetDisplayFormatString(), c.display);
  }
  // Nine positions are all there are: a tenth placeholder stays literal text.
  std::u16string ten;
  // Builds %0:s. to %8:s., each of which becomes two characters, so the nine positions are 1, 3, 5
  // and on to 17.
  for (int i = 0; i < 9; ++i) ten += u"%" + std::u16string(1, char16_t(u'0' + i)) + u":s.";
  DocListLevel level;
  level.SetDisplayFormatString(ten + u"%0:s");
  EXPECT_EQ(level.display_text_place_holder.substr(level.display_text_place_holder.size() - 4),
            u"%0:s");
  EXPECT_EQ(level.list_level_properties.placeholder_indices[8], 17);
  // The literal percent sign is doubled when read, so this string is longer than the one set.
  EXPECT_EQ(level.GetDisplayFormatString(), ten + u"%%0:s");
}

TEST(DocListTables, WriteThenReadKeepsDefinitionsAndLevels) {
  DocListFormatInformation lists;
  DocListData& data = lists.list_data.emplace_back();
  data.list_formatting.list_identifier = 0x1234;
  data.list_formatting.template_code = -7;
  // A value other than 0 in the style identifiers, with one that differs at index 2, shows that
  // they are kept one by one and in order.
  data.list_formatting.level_style_identifiers.fill(4095);
  data.list_formatting.level_style_identifiers[2] = 12;
  data.list_formatting.auto_numbered = true;  // not written: it comes back clear
  // Set here but expected clear after reading, like the flag above.
  data.list_formatting.hybrid = true;
  for (int i = 0; i < kDocListLevelCount; ++i) {
    DocListLevel& level = data.levels_formatting.emplace_back();
    level.list_level_properties.start = i == 0 ? 65535 : i + 1;
    level.list_level_properties.numbering_format = NumberingFormat::LowerRoman;
    level.list_level_properties.bulleted_list = i == 8;
    level.list_level_properties.alignment = ListNumberAlignment::Right;
    level.list_level_properties.restart_after_level_limit = true;
    level.list_level_properties.restart_level_limit = 1;
    level.list_level_properties.legacy = i == 1;
    // Levels 0, 3 and 6 get a tab, 1, 4 and 7 a space, and 2, 5 and 8 none, so every separator
    // code passes through the file.
    level.list_level_properties.separator = i % 3 == 0 ? u'\t' : i % 3 == 1 ? u' ' : char16_t{0};
    level.list_level_properties.legacy_space = 30;
    level.list_level_properties.legacy_indent = -40;
    level.paragraph_upx = {0x0F, 0x84, 0xA0, 0x05};  // left indent 1440
    level.character_upx = {0x35, 0x08, 0x01};        // bold
    // Level i shows level 0 and itself, so level 4 has "%0:s.%4:s"; the text differs from level to
    // level, and a mix-up would show.
    level.SetDisplayFormatString(u"%0:s.%" + std::u16string(1, char16_t(u'0' + i)) + u":s");
  }
  ByteWriter writer;
  lists.Write(writer);
  const Bytes bytes = writer.TakeData();
  ByteReader reader(bytes);
  const DocListFormatInformation read =
      DocListFormatInformation::FromStream(reader, 0, static_cast<int32_t>(bytes.size()));
  ASSERT_EQ(read.list_data.size(), 1u);
  const DocListFormatting& formatting = read.list_data[0].list_formatting;
  EXPECT_EQ(formatting.list_identifier, 0x1234);
  EXPECT_EQ(formatting.template_code, -7);
  EXPECT_EQ(formatting.level_style_identifiers, data.list_formatting.level_style_identifiers);
  EXPECT_FALSE(formatting.simple_list);
  EXPECT_FALSE(formatting.auto_numbered);
  EXPECT_FALSE(formatting.hybrid);
  ASSERT_EQ(read.list_data[0].levels_formatting.size(), 9u);
  for (int i = 0; i < kDocListLevelCount; ++i) {
    const DocListLevel& written = data.levels_formatting[static_cast<size_t>(i)];
    const DocListLevel& level = read.list_data[0].levels_formatting[static_cast<size_t>(i)];
    const DocListLevelProperties& p = level.list_level_properties;
    EXPECT_EQ(p.start, i == 0 ? 0 : i + 1) << i;  // 65535, the model's "no start", is 0
    // The last level is a bullet, and its number format is not expected to survive.
    if (i != 8) {
      EXPECT_EQ(p.numbering_format, NumberingFormat::LowerRoman);
    }
    EXPECT_EQ(p.bulleted_list, i == 8);
    EXPECT_EQ(p.alignment, ListNumberAlignment::Right);
    EXPECT_TRUE(p.restart_after_level_limit);
    EXPECT_EQ(p.restart_level_limit, 1);
    EXPECT_EQ(p.legacy, i == 1);
    EXPECT_EQ(p.separator, written.list_level_properties.separator) << i;
    EXPECT_EQ(p.legacy_space, 30);
    EXPECT_EQ(p.legacy_indent, -40);
    EXPECT_EQ(level.paragraph_upx, written.paragraph_upx);
    EXPECT_EQ(level.character_upx, written.character_upx);
    EXPECT_EQ(level.display_text_place_holder, written.display_text_place_holder);
    EXPECT_EQ(level.GetDisplayFormatString(), written.GetDisplayFormatString());
  }
}

TEST(DocListTables, LevelGroupsLargerThanTheirSizeByteKeepWholeModifiers) {
  // A left indent and 70 tab modifiers of 6 bytes: the group sizes are one byte each.
  DocListLevel level;
  level.paragraph_upx = {0x0F, 0x84, 0xA0, 0x05};
  // 4 + 70 * 6 = 424 bytes, more than the 255 a size byte can hold.
  for (int i = 0; i < 70; ++i)
    level.paragraph_upx.insert(level.paragraph_upx.end(), {0x0F, 0xC6, 3, 1, 0, 0});
  level.SetDisplayFormatString(u"%0:s.");
  ByteWriter writer;
  level.Write(writer);
  const Bytes bytes = writer.TakeData();
  ByteReader reader(bytes);
  const DocListLevel read = DocListLevel::FromStream(reader);
  EXPECT_LE(read.paragraph_upx.size(), 255u);
  // 41 tabs make 4 + 246 = 250 bytes; a 42nd would end at 256. Cutting at 255 instead would leave
  // half a modifier.
  EXPECT_EQ(read.paragraph_upx.size(), 4u + 41 * 6);  // the indent, then whole tab modifiers
  EXPECT_TRUE(std::equal(read.paragraph_upx.begin(), read.paragraph_upx.begin() + 4,
                         level.paragraph_upx.begin()));
  // The text comes after the modifier groups, so it is found only if the size byte agrees with the
  // bytes really written.
  EXPECT_EQ(read.GetDisplayFormatString(), u"%0:s.");  // the number text is still found
}

TEST(DocListTables, OverridesWrittenAsReadersTakeThem) {
  // Override 0 is used by a paragraph, override 1 by none.
  DocListOverrideFormatInformation overrides;
  for (const int32_t position : {12, -1}) {
    overrides.format_override.push_back({100, 3});
    // This reference holds only until the next emplace_back on the same vector, which comes in the
    // next round of the loop.
    DocListOverrideLevelInformation& data = overrides.format_override_data.emplace_back();
    data.character_position = position;
    struct LevelCase {
      bool start;
      bool formatting;
    };
    for (const LevelCase c :
         {LevelCase{true, false}, LevelCase{true, true}, LevelCase{false, false}}) {
      DocListOverrideLevelFormat& level = data.level_format_override_data.emplace_back();
      level.start_at = 5;
      // The entry is already in the vector, so its size less one is its own index: 0, 1, 2.
      level.overridden_level = static_cast<uint8_t>(data.level_format_override_data.size() - 1);
      level.override_start = c.start;
      level.override_formatting = c.formatting;
      if (c.formatting) {
        level.override_level_formatting = std::make_unique<DocListLevel>();
        level.override_level_formatting->SetDisplayFormatString(u"%1:s)");
      }
    }
  }
  // The flag decides whether an override that no paragraph uses, position -1, keeps its levels.
  // The used one has all three either way.
  for (const bool allow : {false, true}) {
    ByteWriter writer;
    overrides.Write(writer, allow);
    const Bytes bytes = writer.TakeData();
    ByteReader reader(bytes);
    const DocListOverrideFormatInformation read =
        DocListOverrideFormatInformation::FromStream(reader, 0, static_cast<int32_t>(bytes.size()));
    ASSERT_EQ(read.format_override.size(), 2u);
    const auto& used = read.format_override_data[0].level_format_override_data;
    ASSERT_EQ(used.size(), 3u);
    EXPECT_EQ(used[0].start_at, 5);  // a plain restart keeps its start
    // The override's own start is dropped when it also carries a level, as that level has a start
    // of its own.
    EXPECT_EQ(used[1].start_at, 0);  // start and formatting: 0
    EXPECT_EQ(used[2].start_at, 0);
    ASSERT_TRUE(used[1].override_level_formatting);
    EXPECT_EQ(used[1].override_level_formatting->GetDisplayFormatString(), u"%1:s)");
    // The count has to agree with the levels written: a 3 with no levels behind it would make a
    // reader take the following bytes for levels.
    EXPECT_EQ(read.format_override[1].levels_count, allow ? 3 : 0) << allow;
    EXPECT_EQ(read.format_override_data[1].level_format_override_data.size(), allow ? 3u : 0u);
    EXPECT_EQ(read.format_override_data[1].character_position, -1);
  }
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
  // The record size 20 counts itself: 4 for the size, 4 for type 6, 4 for the count and 2 * 4 for
  // the entries. Style 12 with its flag set is 0x100C, stored as 0x0C, 0x10; style 13 without it
  // is 0x000D.
  const Bytes expected = {20, 0, 0, 0, 6, 0, 0, 0, 2, 0, 0, 0, 1, 0, 0x0C, 0x10, 2, 0, 0x0D, 0};
  EXPECT_EQ(bytes, expected);
  ByteReader reader(bytes);
  EXPECT_EQ(DocumentFileRecords::FromStream(reader, 0, 20).list_styles, records.list_styles);

  // A record of another type is skipped by its size; one of size 0 ends the reading, and the
  // entries read before it stay.
  Bytes two = {12, 0, 0, 0, 7, 0, 0, 0, 1, 0, 0, 0};
  two.insert(two.end(), bytes.begin(), bytes.end());
  // A size of 0 would never move a reader forward, so it has to end the loop.
  two.insert(two.end(), {0, 0, 0, 0, 6, 0, 0, 0});
  ByteReader second(two);
  EXPECT_EQ(
      DocumentFileRecords::FromStream(second, 0, static_cast<int32_t>(two.size())).list_styles,
      records.list_styles);

  // A style index above 4095 keeps its low 12 bits.
  DocumentFileRecords wide;
  // 0x1005 has bit 12 set, the place of the flag. Unmasked, it would read back as style 5 with the
  // flag on.
  wide.list_styles = {{0, 0x1005, false}};
  ByteWriter wide_writer;
  wide.Write(wide_writer);
  // The first entry starts at byte 12, behind size, type and count, and its style word is at 14
  // and 15.
  EXPECT_EQ(wide_writer.Data()[14], 0x05);
  EXPECT_EQ(wide_writer.Data()[15], 0x00);
}

}  // namespace
}  // namespace qw::doc
