// The character, paragraph and frame modifiers on small groups of bytes: what each stores in the
// property container, and that every registered one writes back the modifier it read.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "base/byte_reader.h"
#include "base/byte_writer.h"
#include "formats/doc/structures/character_modifiers.h"
#include "formats/doc/structures/frame_modifiers.h"
#include "formats/doc/structures/paragraph_modifiers.h"
#include "formats/doc/structures/property_container_factory.h"
#include "formats/doc/structures/property_modifiers.h"
#include "formats/doc/structures/property_operands.h"
#include "model/core/unit_converters.h"
#include "model/document/document_model.h"
#include "model/formatting/table_properties.h"
#include "model/tables/table_styles.h"

namespace qw::doc {
namespace {

using Bytes = std::vector<uint8_t>;
using C = UsedCharacterFormattingOption;
using P = UsedParagraphFormattingOption;

// Builds the bytes of one modifier. The tests use it on both sides, as input for the reader and as
// the expected output of WriteModifier, so equality there means that the written opcode and
// operand are the ones the reader is tested with.
Bytes Modifier(uint16_t opcode, const Bytes& operand) {
  return BuildPropertyModifier(opcode, operand);
}

// Encodes a 16-bit operand, low byte first. It takes int32_t so that signed and unsigned operands
// can both be given as plain numbers: -360 becomes 0xFE98 and is stored as 0x98, 0xFE, while 40000
// becomes 0x9C40.
Bytes Word(int32_t value) {
  // The conversion to an unsigned type wraps modulo 65536, which is well defined for negative
  // values, and the shift below then brings in no sign bits.
  const auto bits = static_cast<uint16_t>(value);
  return {static_cast<uint8_t>(bits), static_cast<uint8_t>(bits >> 8)};
}

// Joins the parts in the order given. Several tests rest on that order, since a later modifier can
// override, mirror or be skipped because of an earlier one.
Bytes Concat(std::initializer_list<Bytes> parts) {
  Bytes all;
  for (const Bytes& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

class DocModifiers : public ::testing::Test {
 protected:
  // A null data reader stands for a document without a Data stream. Only the test of modifiers
  // that point into that stream passes a reader.
  std::unique_ptr<PropertyContainer> Read(const Bytes& group, ByteReader* data = nullptr) {
    return ReadPropertyContainer(group, factory_, data);
  }
  // Must stay declared before factory_: members are initialised in declaration order, and the
  // factory's initialiser dereferences model_. Destruction runs the other way round, so the model
  // outlives the factory built on it.
  std::unique_ptr<DocumentModel> model_ = DocumentModel::Create();
  PropertyContainerFactory factory_{*model_, model_->TableDefaults()};
};

TEST_F(DocModifiers, TogglesStoreTheirByteAndUseFlag) {
  struct Case {
    uint8_t byte;
    bool has_info;
    uint8_t stored;
    bool used;
  };
  // The stored byte and the use flag are separate results. 0x80 is stored but leaves the use flag
  // off, 0x81 is stored with the flag on, and 0x02, which is none of the four toggle values, is
  // stored as 0 with the flag on.
  for (const Case c :
       {Case{0, true, 0, true}, Case{1, true, 1, true}, Case{0x80, true, 0x80, false},
        Case{0x81, true, 0x81, true}, Case{0x02, true, 0, false}}) {
    auto container = Read(Modifier(0x0835, {c.byte}));
    // The character record exists only once a modifier has made it, so its presence is asserted
    // before it is dereferenced below.
    ASSERT_TRUE(container->character_info) << int{c.byte};
    EXPECT_EQ(container->character_info->formatting_info.font_bold, c.stored) << int{c.byte};
    EXPECT_EQ(container->character_info->formatting_options.GetValue(C::UseFontBold), c.used)
        << int{c.byte};
  }
  // Strike and double strike share one use flag; each keeps its own field.
  auto strike = Read(Modifier(0x0837, {1}));
  EXPECT_TRUE(strike->character_info->formatting_options.GetValue(C::UseFontStrikeoutType));
  EXPECT_EQ(strike->character_info->formatting_info.double_strike, 0);
  auto double_strike = Read(Modifier(0x2A53, {1}));
  EXPECT_TRUE(double_strike->character_info->formatting_options.GetValue(C::UseFontStrikeoutType));
  EXPECT_EQ(double_strike->character_info->formatting_info.strike, 0);
  EXPECT_EQ(double_strike->character_info->formatting_info.double_strike, 1);
  EXPECT_EQ(Read(Modifier(0x083B, {1}))->character_info->formatting_info.all_caps, 1);
  EXPECT_EQ(Read(Modifier(0x083C, {0x81}))->character_info->formatting_info.hidden, 0x81);
  // Deleted: inverted twice is the mark as it was.
  EXPECT_FALSE(Read(Concat({Modifier(0x0800, {0x81}), Modifier(0x0800, {0x81})}))->is_deleted);
  // The first modifier sets the mark and the 0x80 after it leaves the mark as it stands, so it is
  // still set. With 0x81 in its place the mark would be inverted and end up cleared.
  EXPECT_TRUE(Read(Concat({Modifier(0x0800, {1}), Modifier(0x0800, {0x80})}))->is_deleted);
  EXPECT_EQ(FindModifierEntry(0x0835)->kind, OperandKind::Toggle);
}

TEST_F(DocModifiers, CharacterValues) {
  // Sizes are kept doubled, that is in half points, and a size of 0 is raised to 1, the smallest
  // that can be stored. The use flag is set all the same.
  auto size = Read(Modifier(0x4A43, Word(0)));
  EXPECT_EQ(size->character_info->formatting_info.DoubleFontSize(), 1);
  EXPECT_TRUE(size->character_info->formatting_options.GetValue(C::UseDoubleFontSize));
  // The size word is unsigned. Read as a signed word, 40000 would be -25536 and would end at the
  // lower limit instead.
  EXPECT_EQ(Read(Modifier(0xCA49, Word(40000)))->character_info->formatting_info.DoubleFontSize(),
            40000);
  // Code 2 has no underline type of its own: it comes back as a single underline plus the separate
  // words-only option, each of which has its own value to check.
  auto words = Read(Modifier(0x2A3E, {2}));
  EXPECT_EQ(words->character_info->formatting_info.font_underline_type, UnderlineType::Single);
  EXPECT_TRUE(words->character_info->formatting_info.underline_words_only);
  EXPECT_TRUE(words->character_info->formatting_options.GetValue(C::UseUnderlineWordsOnly));
  // A code outside the table changes no value but still says the underline is set.
  auto unknown = Read(Modifier(0x2A3E, {5}));
  EXPECT_EQ(unknown->character_info->formatting_info.font_underline_type, UnderlineType::None);
  EXPECT_FALSE(unknown->character_info->formatting_options.GetValue(C::UseUnderlineWordsOnly));
  EXPECT_TRUE(unknown->character_info->formatting_options.GetValue(C::UseFontUnderlineType));
  EXPECT_EQ(Read(Modifier(0x2A3E, {27}))->character_info->formatting_info.font_underline_type,
            UnderlineType::HeavyWave);
  EXPECT_EQ(Read(Modifier(0x2A48, {1}))->character_info->formatting_info.script,
            CharacterFormattingScript::Superscript);
  EXPECT_EQ(Read(Modifier(0x2A48, {2}))->character_info->formatting_info.script,
            CharacterFormattingScript::Subscript);
  // A script code other than 1 or 2, here 7, falls back to normal text.
  EXPECT_EQ(Read(Modifier(0x2A48, {7}))->character_info->formatting_info.script,
            CharacterFormattingScript::Normal);
  EXPECT_EQ(Read(Modifier(0x4A30, Word(15)))->character_info->formatting_info.style_index, 15);
  // The font is held in two places: its index on the container itself, and in the character record
  // only the flag that says a font name is in use.
  auto font = Read(Modifier(0x4A4F, Word(3)));
  EXPECT_EQ(font->font_family_name_index, 3);
  EXPECT_TRUE(font->character_info->formatting_options.GetValue(C::UseFontName));
  // The fonts of East Asian and other text make no character record.
  EXPECT_FALSE(Read(Modifier(0x4A50, Word(3)))->character_info);
  EXPECT_FALSE(Read(Modifier(0x4A51, Word(3)))->character_info);
  auto red = Read(Modifier(0x2A42, {6}));
  EXPECT_TRUE(red->character_info->formatting_options.GetValue(C::UseForeColor));
  // The operand is an index into the DocColors() table, not a colour value, so the expectation
  // takes the same entry from that table.
  EXPECT_EQ(red->character_info->formatting_info.fore_color, DocColors()[6]);
  // The operand is a font index followed by the character. Characters from 0xF000 to 0xF0FF lose
  // the 0xF000, so 0xF0B7 becomes 0x00B7, whereas 0xF100 in the check further down lies just past
  // that range and is kept as it is.
  auto symbol = Read(Modifier(0x6A09, Concat({Word(2), Word(0xF0B7)})));
  EXPECT_EQ(symbol->character_info->symbol, u'\u00B7');
  EXPECT_TRUE(symbol->character_info->special);
  EXPECT_EQ(Read(Modifier(0x6A09, Concat({Word(2), Word(0xF100)})))->character_info->symbol,
            u'\uF100');
  // 5 has two of its three low bits set, and accordingly two of the three bullet flags come back
  // true and one false.
  auto bullet = Read(Modifier(0x4888, Word(5)));
  EXPECT_TRUE(bullet->character_info->picture_bullet_information.picture_bullet);
  EXPECT_FALSE(bullet->character_info->picture_bullet_information.suppress_bullet_resize);
  EXPECT_TRUE(bullet->character_info->picture_bullet_information.default_picture);
}

TEST_F(DocModifiers, UnderlineCodesWritten) {
  struct Case {
    UnderlineType type;
    bool words_only;
    uint8_t code;
  };
  // The words-only option has a code of its own just for the single underline: Single gives 2 with
  // it and 1 without, while Double gives 3 even when the option is on. DashSmallGap has no code to
  // write and gives 0.
  for (const Case c :
       {Case{UnderlineType::Single, true, 2}, Case{UnderlineType::Single, false, 1},
        Case{UnderlineType::DashSmallGap, false, 0}, Case{UnderlineType::Double, true, 3},
        Case{UnderlineType::ThickLongDashed, false, 55}}) {
    ByteWriter writer;
    WriteModifier(writer, 0x2A3E, int32_t{UnderlineCode(c.type, c.words_only)});
    EXPECT_EQ(writer.Data(), Modifier(0x2A3E, {c.code})) << int{c.code};
  }
}

TEST_F(DocModifiers, ParagraphValues) {
  struct IndentCase {
    int32_t operand;
    int32_t indent;
    ParagraphFirstLineIndent type;
  };
  // The operand's sign moves into the indent type and the stored indent is a magnitude: -360 is
  // read as 360 with Hanging. Zero must give None rather than an indent of no width.
  for (const IndentCase c : {IndentCase{-360, 360, ParagraphFirstLineIndent::Hanging},
                             IndentCase{0, 0, ParagraphFirstLineIndent::None},
                             IndentCase{720, 720, ParagraphFirstLineIndent::Indented}}) {
    auto container = Read(Modifier(0x8411, Word(c.operand)));
    EXPECT_EQ(container->paragraph_info->formatting_info.first_line_indent, c.indent);
    EXPECT_EQ(container->paragraph_info->formatting_info.first_line_indent_type, c.type);
  }
  struct LineCase {
    int32_t height;
    int32_t multiple;
    ParagraphLineSpacing type;
    float value;
  };
  // With multiple set to 1 the height counts in 240ths of a line, so 300 / 240 gives 1.25, and the
  // ratios 1, 1.5 and 2 have types of their own. With multiple 0 the height is a length: negative
  // means exactly that much, otherwise at least that much.
  for (const LineCase c : {LineCase{240, 1, ParagraphLineSpacing::Single, 1.0f},
                           LineCase{-240, 0, ParagraphLineSpacing::Exactly, 240.0f},
                           LineCase{300, 1, ParagraphLineSpacing::Multiple, 1.25f},
                           LineCase{0, 0, ParagraphLineSpacing::AtLeast, 0.0f},
                           LineCase{360, 1, ParagraphLineSpacing::Sesquialteral, 1.5f},
                           LineCase{480, 1, ParagraphLineSpacing::Double, 2.0f}}) {
    // The height is the first word of the operand and the multiple flag the second.
    auto container = Read(Modifier(0x6412, Concat({Word(c.height), Word(c.multiple)})));
    const ParagraphFormattingInfo& info = container->paragraph_info->formatting_info;
    EXPECT_EQ(info.line_spacing_type, c.type) << c.height;
    EXPECT_FLOAT_EQ(info.line_spacing, c.value) << c.height;
  }
  // The file counts outline levels from 0 and uses 9 for body text, while the model uses 0 for
  // body text and starts levels at 1. So 9 is read as 0, 0 is read as 1, and the writer below has
  // to turn 0 back into 9.
  EXPECT_EQ(Read(Modifier(0x2640, {9}))->paragraph_info->formatting_info.outline_level, 0);
  EXPECT_EQ(Read(Modifier(0x2640, {0}))->paragraph_info->formatting_info.outline_level, 1);
  ByteWriter outline;
  WriteModifier(outline, 0x2640, OutlineLevelCode(0));
  EXPECT_EQ(outline.Data(), Modifier(0x2640, {9}));
  // List 2047 keeps the paragraph's list.
  EXPECT_EQ(Read(Concat({Modifier(0x460B, Word(3)), Modifier(0x460B, Word(2047))}))
                ->paragraph_info->list_info_index,
            3);
  auto alignment = Read(Modifier(0x2403, {1}));
  EXPECT_EQ(alignment->paragraph_info->formatting_info.alignment, ParagraphAlignment::Center);
  EXPECT_TRUE(alignment->paragraph_info->formatting_options.GetValue(P::UseAlignment));
  // Both modifiers go into the same paragraph record, so the second must add to what the first one
  // stored and not replace the record.
  auto keep = Read(Concat({Modifier(0x2406, {1}), Modifier(0x2407, {1})}));
  EXPECT_TRUE(keep->paragraph_info->formatting_info.keep_with_next);
  EXPECT_TRUE(keep->paragraph_info->formatting_info.page_break_before);
  EXPECT_TRUE(keep->paragraph_info->formatting_options.GetValue(P::UsePageBreakBefore));
  auto right_to_left = Read(Modifier(0x2441, {1}));
  EXPECT_TRUE(right_to_left->paragraph_info->formatting_info.right_to_left);
  EXPECT_TRUE(right_to_left->paragraph_info->formatting_options.GetValue(P::UseRightToLeft));
}

TEST_F(DocModifiers, SpacingFromDamagedFilesStaysInRange) {
  // A spacing word of 0x8000 or more is no negative length: it is clamped.
  auto container = Read(Concat({Modifier(0xA413, Word(0x9000)), Modifier(0xA414, Word(120))}));
  // 0x9000 is 36864 as an unsigned word and -28672 as a signed one. It is taken as unsigned and
  // held at the maximum, while the ordinary 120 beside it passes unchanged.
  EXPECT_EQ(container->paragraph_info->formatting_info.spacing_before, kMaxParagraphSpacing);
  EXPECT_EQ(container->paragraph_info->formatting_info.spacing_after, 120);
}

// The older alignment modifier aligns on the page, so that a right-to-left paragraph holds it
// mirrored (the model aligns from the paragraph's start, as the newer modifier does), in whatever
// order the group gives the direction.
TEST_F(DocModifiers, AlignmentOnThePageAndFromTheStart) {
  const Bytes rtl = Modifier(0x2441, {1});
  struct Case {
    const char* what;
    Bytes group;
    ParagraphAlignment alignment;
  };
  // Mirroring has to wait until the whole group is read: right alignment followed by the direction
  // ends as left. The last row shows that the newer modifier also cancels a pending mirroring,
  // since its left stays left although the direction comes after both alignments.
  const Case cases[] = {
      {"on the page, left to right", Modifier(0x2403, {2}), ParagraphAlignment::Right},
      {"left on the page, right to left", Concat({rtl, Modifier(0x2403, {0})}),
       ParagraphAlignment::Right},
      {"the direction after the alignment", Concat({Modifier(0x2403, {2}), rtl}),
       ParagraphAlignment::Left},
      {"centred either way", Concat({rtl, Modifier(0x2403, {1})}), ParagraphAlignment::Center},
      {"from the start, right to left", Concat({rtl, Modifier(0x2461, {0})}),
       ParagraphAlignment::Left},
      {"from the start after on the page",
       Concat({Modifier(0x2403, {0}), Modifier(0x2461, {0}), rtl}), ParagraphAlignment::Left},
  };
  for (const Case& c : cases) {
    auto container = Read(c.group);
    ASSERT_TRUE(container->paragraph_info) << c.what;
    EXPECT_EQ(container->paragraph_info->formatting_info.alignment, c.alignment) << c.what;
  }
}

TEST_F(DocModifiers, TableDepthAndShading) {
  struct Case {
    int32_t depth;
    int32_t stored;
    bool in_table;
  };
  // The third modifier's operand is -1 in two's complement and is added to the depth: 2 - 1 gives
  // 1. For a depth of 0 the sum would be negative, so it is held at 0 and the paragraph counts as
  // outside a table, even though the first modifier of the group says it is inside.
  for (const Case c : {Case{0, 0, false}, Case{2, 1, true}}) {
    auto container = Read(
        Concat({Modifier(0x2416, {1}), Modifier(0x6649, {static_cast<uint8_t>(c.depth), 0, 0, 0}),
                Modifier(0x664A, {0xFF, 0xFF, 0xFF, 0xFF})}));
    EXPECT_EQ(container->paragraph_info->table_depth, c.stored) << c.depth;
    EXPECT_EQ(container->paragraph_info->in_table, c.in_table) << c.depth;
  }
  // SHD80: pattern 1 with no colours is opaque black, pattern 0 nothing.
  EXPECT_EQ(Read(Modifier(0x442D, Word(0x0400)))->paragraph_info->formatting_info.back_color,
            0xFF000000u);
  // The pattern lies in the bits from 10 upward: 0x0400 >> 10 is 1 and 0x1000 >> 10 is 4. A 20 %
  // black on white leaves 255 * 0.8 = 204, which is the 0xCC in each channel expected below.
  EXPECT_EQ(Read(Modifier(0x442D, Word(0)))->paragraph_info->formatting_info.back_color, 0u);
  // A percentage of an automatic foreground is grey, not black (20 %: pattern 4); every bit set is
  // no shading.
  EXPECT_EQ(Read(Modifier(0x442D, Word(0x1000)))->paragraph_info->formatting_info.back_color,
            0xFFCCCCCCu);
  EXPECT_EQ(Read(Modifier(0x442D, Word(0xFFFF)))->paragraph_info->formatting_info.back_color, 0u);
  // A full SHD given first wins over the SHD80.
  Bytes shd(10, 0);
  // Three different non-zero bytes in the second four-byte colour give this shading a colour that
  // cannot be mistaken for the opaque black of the SHD80 that follows it.
  shd[4] = 0x11;
  shd[5] = 0x22;
  shd[6] = 0x33;
  auto both = Read(Concat({Modifier(0xC64D, shd), Modifier(0x442D, Word(0x0400))}));
  EXPECT_NE(both->paragraph_info->formatting_info.back_color, 0xFF000000u);
}

TEST_F(DocModifiers, GroupsInTheDataStreamStandForWhatFollowsThem) {
  // At offset 4: a group of the alignment "right" that names itself again.
  Bytes data = {0, 0, 0, 0};
  // The second modifier points at offset 4, where this very group is about to be placed, so
  // reading it without a limit would never end.
  const Bytes group = Concat({Modifier(0x2403, {2}), Modifier(0x6645, {4, 0, 0, 0})});
  // A group in the stream is preceded by its length in bytes as a word, so the offset in a
  // modifier names the length and not the first modifier.
  const Bytes length = Word(static_cast<int32_t>(group.size()));
  data.insert(data.end(), length.begin(), length.end());
  data.insert(data.end(), group.begin(), group.end());
  ByteReader reader(data);
  auto looping = Read(Modifier(0x6645, {4, 0, 0, 0}), &reader);
  ASSERT_TRUE(looping->paragraph_info);
  EXPECT_EQ(looping->paragraph_info->formatting_info.alignment, ParagraphAlignment::Right);
  // The nesting counter lives on the container and must return to 0 after the loop is broken off,
  // or later references read into the same container would start out nearer to the limit.
  EXPECT_EQ(looping->data_stream_group_depth, 0);
  // An offset past the stream reads nothing.
  EXPECT_FALSE(Read(Modifier(0x6645, {0xFF, 0, 0, 0}), &reader)->paragraph_info);
  // A table group the stream holds stands for what follows it, which is not read; a reference to
  // nothing leaves what follows as the only properties there are, and they are read.
  const Bytes center = Modifier(0x2403, {1});
  // The group in the stream says right and the modifier after the reference says centre. Since a
  // later modifier would normally win, reading right proves that the rest was skipped.
  auto table = Read(Concat({Modifier(0x646B, {4, 0, 0, 0}), center}), &reader);
  ASSERT_TRUE(table->paragraph_info);
  EXPECT_EQ(table->paragraph_info->formatting_info.alignment, ParagraphAlignment::Right);
  // Two ways to refer to nothing: offset 0, where the stream holds only zero bytes, and 0xFF,
  // which lies past its end.
  for (const uint8_t nowhere : {0, 0xFF}) {
    auto empty = Read(Concat({Modifier(0x646B, {nowhere, 0, 0, 0}), center}), &reader);
    ASSERT_TRUE(empty->paragraph_info) << int{nowhere};
    EXPECT_EQ(empty->paragraph_info->formatting_info.alignment, ParagraphAlignment::Center);
  }
  EXPECT_EQ(Read(Concat({Modifier(0x646B, {4, 0, 0, 0}), center}))
                ->paragraph_info->formatting_info.alignment,
            ParagraphAlignment::Center)
      << "no Data stream";
}

TEST_F(DocModifiers, FramePositions) {
  struct Case {
    uint8_t code;
    VerticalAnchorTypes vertical;
    HorizontalAnchorTypes horizontal;
  };
  // Bits 4 and 5 hold the vertical anchor and bits 6 and 7 the horizontal one. 0x20 is vertical 2,
  // paragraph, with horizontal 0, column; 0x90 is vertical 1, page, with horizontal 2, page.
  for (const Case c : {Case{0x20, VerticalAnchorTypes::Paragraph, HorizontalAnchorTypes::Column},
                       Case{0x90, VerticalAnchorTypes::Page, HorizontalAnchorTypes::Page}}) {
    auto container = Read(Modifier(0x360D, {c.code}));
    // One position modifier fills both records, because at this point the same bytes may belong to
    // a floating table or to a paragraph frame.
    ASSERT_TRUE(container->table_info);
    ASSERT_TRUE(container->frame_info);
    const TableFloatingPosition& position =
        container->table_info->table_properties->FloatingPosition();
    EXPECT_EQ(position.VerticalAnchor(), c.vertical);
    EXPECT_EQ(position.HorizontalAnchor(), c.horizontal);
    EXPECT_EQ(position.TextWrapping(), TextWrapping::Around);
    EXPECT_TRUE(container->frame_info->formatting_options.GetValue(
        ParagraphFrameOption::UseVerticalPositionType));
  }
  ByteWriter writer;
  WriteModifier(writer, 0x261B,
                PositionCode(HorizontalAnchorTypes::Column, VerticalAnchorTypes::Paragraph));
  EXPECT_EQ(writer.Data(), Modifier(0x261B, {0x20}));

  // The top bit chooses the rule and the other fifteen hold the height: 0x8168 is "at least" with
  // 0x0168 = 360.
  auto height = Read(Modifier(0x442B, Word(0x8168)));
  EXPECT_EQ(height->frame_info->formatting_info.height, 360);
  EXPECT_EQ(height->frame_info->formatting_info.horizontal_rule,
            ParagraphFrameHorizontalRule::AtLeast);
  // A height of 0 is still an explicit height, so its use flag is set, but it carries no rule.
  auto no_height = Read(Modifier(0x442B, Word(0)));
  EXPECT_TRUE(no_height->frame_info->formatting_options.GetValue(ParagraphFrameOption::UseHeight));
  EXPECT_FALSE(
      no_height->frame_info->formatting_options.GetValue(ParagraphFrameOption::UseHorizontalRule));
  for (const uint8_t wrap : {3, 7})
    EXPECT_EQ(Read(Modifier(0x2423, {wrap}))->frame_info->formatting_info.text_wrap_type,
              ParagraphFrameTextWrapType::None);
}

TEST(DocOperands, CellRangesWidthsAndLooks) {
  // First cell, one past the last cell, unit, then the value with its low byte first. The range is
  // held with an inclusive end, so 5 becomes 4 on reading and 5 again on writing. Unit 19 is read
  // as model units, and those are written as 3.
  const Bytes width = {2, 5, 19, 0x10, 0x00};
  const TableCellWidthOperand cell = TableCellWidthOperand::FromByteArray(width);
  EXPECT_EQ(cell.range.start_index, 2);
  EXPECT_EQ(cell.range.end_index, 4);
  EXPECT_EQ(cell.width_unit.type, WidthUnitType::ModelUnits);
  EXPECT_EQ(cell.GetBytes(), (Bytes{2, 5, 3, 0x10, 0x00}));
  // 0x8000 is negative as a signed word, and a width below zero becomes 0.
  EXPECT_EQ(TableCellWidthOperand::FromByteArray(Bytes{0, 1, 3, 0x00, 0x80}).width_unit.value, 0);
  EXPECT_FALSE(CellHideMarkOperand::FromByteArray(Bytes{0, 1, 2}).hide_cell_mark);
  EXPECT_TRUE(CellHideMarkOperand::FromByteArray(Bytes{0, 1, 1}).hide_cell_mark);

  // The low three bits are the alignment and the next three the leader. 0x04 is alignment 4, which
  // the model holds as left; 0x11 is alignment 1, centre, with leader 2, hyphens.
  const TabDescriptor bar = TabDescriptor::Create(0x04);
  EXPECT_EQ(bar.tab_alignment, TabAlignmentType::Left);
  EXPECT_EQ(bar.tab_leader, TabLeaderType::None);
  const TabDescriptor center = TabDescriptor::Create(0x11);
  EXPECT_EQ(center.tab_alignment, TabAlignmentType::Center);
  EXPECT_EQ(center.tab_leader, TabLeaderType::Hyphens);

  // itcMac 2: three boundaries, and 43 - 7 = 36 bytes hold one descriptor whole.
  Bytes definition(43, 0);
  definition[0] = 2;
  const TableDefinitionOperand table = TableDefinitionOperand::FromByteArray(definition);
  // Boundaries number one more than the cells. A descriptor that does not fit whole is left out,
  // so there can be fewer descriptors than the count byte announces.
  EXPECT_EQ(table.positions.size(), 3u);
  EXPECT_EQ(table.cells.size(), 1u);

  auto model = DocumentModel::Create();
  for (const int16_t itl : {int16_t{40}, int16_t{-1}})
    EXPECT_EQ((TLP{itl, 1}).GetTableStyle(*model), nullptr);
  // The looks name the model's styles: a look without bit 0 copies nothing of its style.
  TLP simple{1, 0};
  TableStyle* style = simple.GetTableStyle(*model);
  ASSERT_NE(style, nullptr);
  EXPECT_EQ(style->StyleName(), u"Table Simple 1");
  EXPECT_EQ((TLP{16, 0}).GetTableStyle(*model), nullptr);  // not among the model's styles
}

TEST(DocOperands, TabsReadAndWrite) {
  // One deleted stop at 720, two added at 1440 (right, dots) and 40000 twips.
  const Bytes operand = Concat({{1}, Word(720), {2}, Word(1440), Word(2880), {0x0A, 0x00}});
  // The operand is parsed without its leading size byte: a count and the deleted positions, then a
  // count, the added positions, and one descriptor byte for each added stop. 0x0A is alignment 2,
  // right, with leader 1, dots.
  const auto tabs = TabsOperand::FromByteArray(operand);
  TabFormattingInfo info;
  IDocumentModelUnitConverter converter;
  tabs->AddTabs(info, converter);
  ASSERT_EQ(info.Count(), 3);
  EXPECT_TRUE(info.GetItem(0).deleted);
  EXPECT_EQ(info.GetItem(1).alignment, TabAlignmentType::Right);
  EXPECT_EQ(info.GetItem(1).leader, TabLeaderType::Dots);

  TabFormattingInfo far;
  far.Add(TabInfo(40000));
  TabsOperand written;
  written.ConvertFromFormattingTabInfo(far, converter);
  ByteWriter writer;
  written.Write(writer);
  // Size 5 covers the two count bytes, one position word and one descriptor. The position is held
  // at 31680 twips, which is 22 inches.
  EXPECT_EQ(writer.Data(), Concat({{5, 0, 1}, Word(31680), {0}}));
  // Past 64 stops the size byte cannot hold the operand: the first 64 are written.
  TabFormattingInfo many;
  for (int32_t i = 0; i < 90; ++i) many.Add(TabInfo(100 + 10 * i));
  TabsOperand capped;
  capped.ConvertFromFormattingTabInfo(many, converter);
  ByteWriter capped_writer;
  capped.Write(capped_writer);
  // Two count bytes plus three bytes for each stop: 2 + 3 * 64 = 194 fits in one byte, whereas 90
  // stops would need 272.
  EXPECT_EQ(capped_writer.Data()[0], 2 + 3 * kMaxWrittenTabCount);
  // The first byte is the size that Write put in front, and FromByteArray expects the operand
  // without it.
  const auto back = TabsOperand::FromByteArray(std::span(capped_writer.Data()).subspan(1));
  EXPECT_EQ(back->added_tabs_positions.size(), 64u);
}

}  // namespace
}  // namespace qw::doc
