// The style sheet: its header and descriptions read from built bytes, written and read back.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "base/byte_reader.h"
#include "base/byte_writer.h"
#include "base/exception.h"
#include "formats/doc/structures/style_sheet.h"

namespace qw::doc {
namespace {

using Bytes = std::vector<uint8_t>;

void PutWord(Bytes& bytes, uint16_t value) {
  bytes.push_back(static_cast<uint8_t>(value));
  bytes.push_back(static_cast<uint8_t>(value >> 8));
}

// A header of the given fixed-part size, then the entries.
Bytes Sheet(uint16_t fixed_size, const std::vector<Bytes>& entries) {
  Bytes bytes;
  PutWord(bytes, 18);  // cbStshi
  PutWord(bytes, static_cast<uint16_t>(entries.size()));
  PutWord(bytes, fixed_size);
  for (int i = 0; i < 7; ++i) PutWord(bytes, 0);
  for (const Bytes& entry : entries) bytes.insert(bytes.end(), entry.begin(), entry.end());
  return bytes;
}

// A character style description with its cbStd in front.
Bytes CharacterStyle(uint16_t fixed_size, std::u16string_view name, const Bytes& upx,
                     uint16_t base = 4095) {
  Bytes description;
  PutWord(description, 4094);
  PutWord(description, static_cast<uint16_t>(2 | base << 4));
  PutWord(description, static_cast<uint16_t>(1 | 4095 << 4));
  PutWord(description, 0);
  PutWord(description, 0x1002);  // hidden, quick format
  description.resize(fixed_size, 0);
  if (fixed_size >= 18) description[10] = 7;  // linked style
  PutWord(description, static_cast<uint16_t>(name.size()));
  for (const char16_t c : name) PutWord(description, c);
  PutWord(description, 0);
  if (description.size() % 2 != 0) description.push_back(0);
  PutWord(description, static_cast<uint16_t>(upx.size()));
  description.insert(description.end(), upx.begin(), upx.end());
  Bytes entry;
  PutWord(entry, static_cast<uint16_t>(description.size()));
  entry.insert(entry.end(), description.begin(), description.end());
  return entry;
}

std::unique_ptr<DocStyleSheet> Read(const Bytes& bytes, uint32_t size) {
  ByteReader reader(bytes);
  return DocStyleSheet::FromStream(reader, 0, size);
}

TEST(DocStyleSheet, ReadsHeaderAndDescriptions) {
  const Bytes bold = {0x35, 0x08, 0x01};
  const Bytes bytes = Sheet(18, {CharacterStyle(18, u"Strong\u0001", bold),
                                 {0, 0},
                                 {0xFE, 0xFF},
                                 CharacterStyle(18, u"Next", {}, 0)});
  // Size 0: the header, no styles.
  const auto empty = Read(bytes, 0);
  EXPECT_EQ(empty->styles_information.styles_count, 4);
  EXPECT_TRUE(empty->styles.empty());

  const auto sheet = Read(bytes, static_cast<uint32_t>(bytes.size()));
  ASSERT_EQ(sheet->styles.size(), 4u);
  EXPECT_FALSE(sheet->styles[1]);
  EXPECT_FALSE(sheet->styles[2]);
  const auto& strong = static_cast<const CharacterStyleDescription&>(*sheet->styles[0]);
  EXPECT_EQ(strong.style_name, u"Strong");  // the control character is gone
  EXPECT_EQ(strong.character_upx, bold);
  EXPECT_TRUE(strong.hidden);
  EXPECT_TRUE(strong.q_format);
  EXPECT_EQ(strong.linked_style_index, 7);
  EXPECT_EQ(sheet->styles[3]->style_index, 3);
  EXPECT_EQ(sheet->styles[3]->base_style_index, 0);
}

TEST(DocStyleSheet, FixedPartsWithoutThePost2000Part) {
  for (const uint16_t fixed_size : {uint16_t{10}, uint16_t{20}}) {
    const Bytes bytes = Sheet(fixed_size, {CharacterStyle(fixed_size, u"Emphasis", {0x36, 8, 1})});
    const auto sheet = Read(bytes, static_cast<uint32_t>(bytes.size()));
    ASSERT_EQ(sheet->styles.size(), 1u) << fixed_size;
    EXPECT_EQ(sheet->styles[0]->style_name, u"Emphasis") << fixed_size;
    EXPECT_EQ(sheet->styles[0]->linked_style_index, 0) << fixed_size;
    EXPECT_EQ(sheet->styles[0]->priority, 0) << fixed_size;
  }
}

TEST(DocStyleSheet, LongNamesReadWithTheirWordCount) {
  const std::u16string name(300, u'a');
  const Bytes bytes = Sheet(18, {CharacterStyle(18, name, {})});
  EXPECT_EQ(Read(bytes, static_cast<uint32_t>(bytes.size()))->styles[0]->style_name, name);
}

// A damaged entry of a kind no style has is an empty slot; the styles after it keep their places.
TEST(DocStyleSheet, UnknownKindIsAnEmptySlot) {
  Bytes entry = CharacterStyle(18, u"x", {});
  entry[4] = 0x07;  // stk 7
  const Bytes bytes = Sheet(18, {entry, CharacterStyle(18, u"y", {})});
  const auto sheet = Read(bytes, static_cast<uint32_t>(bytes.size()));
  ASSERT_EQ(sheet->styles.size(), 2u);
  EXPECT_EQ(sheet->styles[0], nullptr);
  ASSERT_NE(sheet->styles[1], nullptr);
  EXPECT_EQ(sheet->styles[1]->style_name, u"y");
  EXPECT_EQ(sheet->styles[1]->style_index, 1);
}

TEST(DocStyleSheet, WriteThenRead) {
  auto sheet = DocStyleSheet::CreateDefault();
  auto paragraph = std::make_unique<ParagraphStyleDescription>();
  paragraph->style_identifier = 1;
  paragraph->style_name = u"heading 1";
  paragraph->base_style_index = 0;
  paragraph->next_style_index = 0;
  paragraph->linked_style_index = 2;
  paragraph->q_format = true;
  paragraph->paragraph_upx = {0x03, 0x24, 0x01};
  paragraph->character_upx = {0x35, 0x08, 0x01};
  sheet->styles.push_back(nullptr);
  sheet->styles.push_back(std::move(paragraph));
  auto character = std::make_unique<CharacterStyleDescription>();
  character->style_name = u"Heading 1 Char";
  character->hidden = true;
  character->character_upx = {0x36, 0x08, 0x01};
  sheet->styles.push_back(std::move(character));
  sheet->styles.push_back(ListStyleDescription::Create(2));
  sheet->styles.back()->style_index = 3;
  ByteWriter writer;
  sheet->Write(writer);
  const Bytes bytes = writer.TakeData();
  EXPECT_EQ(bytes[0] | bytes[1] << 8, 386);

  const auto back = Read(bytes, static_cast<uint32_t>(bytes.size()));
  ASSERT_EQ(back->styles.size(), 4u);
  EXPECT_FALSE(back->styles[0]);
  const auto& heading = static_cast<const ParagraphStyleDescription&>(*back->styles[1]);
  EXPECT_EQ(heading.style_type, StyleType::ParagraphStyle);
  EXPECT_EQ(heading.style_identifier, 1);
  EXPECT_EQ(heading.style_index, 1);
  EXPECT_EQ(heading.base_style_index, 0);
  EXPECT_EQ(heading.linked_style_index, 2);
  EXPECT_TRUE(heading.q_format);
  EXPECT_EQ(heading.style_name, u"heading 1");
  EXPECT_EQ(heading.paragraph_upx, (Bytes{0x03, 0x24, 0x01}));
  EXPECT_EQ(heading.character_upx, (Bytes{0x35, 0x08, 0x01}));
  const auto& char_style = static_cast<const CharacterStyleDescription&>(*back->styles[2]);
  EXPECT_TRUE(char_style.hidden);
  EXPECT_EQ(char_style.character_upx, (Bytes{0x36, 0x08, 0x01}));
  const auto& list = static_cast<const ListStyleDescription&>(*back->styles[3]);
  EXPECT_EQ(list.style_type, StyleType::NumberingListStyle);
  // The list style's group: its byte count 6, its style index, then ilfo 3.
  EXPECT_EQ(list.paragraph_upx, (Bytes{0x0B, 0x46, 0x03, 0x00}));
  const Bytes group = {0x06, 0x00, 0x03, 0x00, 0x0B, 0x46, 0x03, 0x00};
  EXPECT_NE(std::search(bytes.begin(), bytes.end(), group.begin(), group.end()), bytes.end());
}

}  // namespace
}  // namespace qw::doc
