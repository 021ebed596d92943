// The table, row and cell modifiers on small groups of bytes: what each stores in the table, row
// and cell infos of the property container, and that each writes back the modifier it read.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "base/byte_writer.h"
#include "formats/doc/structures/property_container_factory.h"
#include "formats/doc/structures/property_modifiers.h"
#include "formats/doc/structures/table_modifiers.h"
#include "model/document/document_model.h"
#include "model/formatting/table_cell_properties.h"
#include "model/formatting/table_properties.h"
#include "model/formatting/table_row_properties.h"

namespace qw::doc {
namespace {

using Bytes = std::vector<uint8_t>;

Bytes Word(int32_t value) {
  const auto bits = static_cast<uint16_t>(value);
  return {static_cast<uint8_t>(bits), static_cast<uint8_t>(bits >> 8)};
}

// `count` shading descriptors of an automatic foreground and the background colours Red(1),
// Red(2), ... (plus `extra` stray bytes).
Bytes Shadings(int count, int extra = 0) {
  Bytes bytes;
  for (int i = 0; i < count; ++i) {
    const Bytes shd = {0, 0, 0, 0xFF, static_cast<uint8_t>(i + 1), 0, 0, 0, 0, 0};
    bytes.insert(bytes.end(), shd.begin(), shd.end());
  }
  bytes.resize(bytes.size() + static_cast<size_t>(extra), 0);
  return bytes;
}

// The colour whose red part is `red`.
AlphaColor Red(uint8_t red) {
  const Bytes bytes = {red, 0, 0, 0};
  return ColorReference::FromByteArray(bytes, 0).Color();
}

class DocTableModifiers : public ::testing::Test {
 protected:
  std::unique_ptr<PropertyContainer> Read(uint16_t opcode, const Bytes& operand) {
    return ReadPropertyContainer(BuildPropertyModifier(opcode, operand), factory_, nullptr);
  }
  std::unique_ptr<DocumentModel> model_ = DocumentModel::Create();
  PropertyContainerFactory factory_{*model_, model_->TableDefaults()};
};

TEST_F(DocTableModifiers, RowHeightsAndLeftEdges) {
  struct Case {
    int32_t height;
    HeightUnitType type;
    int32_t value;
  };
  for (const Case c : {Case{-400, HeightUnitType::Exact, 400}, Case{0, HeightUnitType::Auto, 0},
                       Case{300, HeightUnitType::Minimum, 300}}) {
    auto container = Read(0x9407, Word(c.height));
    const RowHeight& height = container->table_row_info->table_row_properties->Height();
    EXPECT_EQ(height.Type(), c.type) << c.height;
    EXPECT_EQ(height.Value(), c.value) << c.height;
  }
  // An exact height is written negated.
  ByteWriter writer;
  WriteModifier(writer, 0x9407, RowHeightWord(HeightUnitType::Exact, 400));
  EXPECT_EQ(writer.Data(), BuildPropertyModifier(0x9407, Word(-400)));

  EXPECT_FALSE(Read(0x9602, Word(-1))->table_row_info->row_left_offset_assigned);
  auto zero_gap = Read(0x9602, Word(0));
  EXPECT_TRUE(zero_gap->table_row_info->row_left_offset_assigned);
  EXPECT_EQ(zero_gap->table_row_info->row_left_offset, 0);
  auto left = Read(0x9601, Word(-108));
  EXPECT_TRUE(left->table_row_info->row_left_assigned);
  EXPECT_EQ(left->table_row_info->row_left, -108);
}

TEST_F(DocTableModifiers, FloatingPositionsAlignmentsAndOverlap) {
  auto right = Read(0x940E, Word(-8));
  const TableFloatingPosition& horizontal = right->table_info->table_properties->FloatingPosition();
  EXPECT_EQ(horizontal.HorizontalAlign(), HorizontalAlignMode::Right);
  EXPECT_EQ(horizontal.TextWrapping(), TextWrapping::Around);
  auto absolute = Read(0x940E, Word(-6));
  EXPECT_EQ(absolute->table_info->table_properties->FloatingPosition().TableHorizontalPosition(),
            -6);
  EXPECT_EQ(absolute->table_info->table_properties->FloatingPosition().HorizontalAlign(),
            HorizontalAlignMode::None);
  EXPECT_EQ(Read(0x940F, Word(0))->table_info->table_properties->FloatingPosition().VerticalAlign(),
            VerticalAlignMode::Inline);
  EXPECT_EQ(
      Read(0x940F, Word(-20))->table_info->table_properties->FloatingPosition().VerticalAlign(),
      VerticalAlignMode::Outside);

  struct Alignment {
    int32_t code;
    RichEditTableRowAlignment alignment;
  };
  for (const Alignment c : {Alignment{0, RichEditTableRowAlignment::Left},
                            Alignment{1, RichEditTableRowAlignment::Center},
                            Alignment{2, RichEditTableRowAlignment::Right},
                            Alignment{3, RichEditTableRowAlignment::Left}}) {
    EXPECT_EQ(Read(0x548A, Word(c.code))->table_info->table_properties->TableAlignment(),
              c.alignment)
        << c.code;
  }
  EXPECT_FALSE(Read(0x3465, {1})->table_info->table_properties->IsTableOverlap());
  EXPECT_TRUE(Read(0x3465, {0})->table_info->table_properties->IsTableOverlap());
}

TEST_F(DocTableModifiers, ShadingListsByVersionAndLength) {
  factory_.SetVersion(217);
  // 25 bytes hold two whole descriptors; the rest is ignored.
  auto old_file = Read(0xD612, Shadings(2, 5));
  EXPECT_EQ(old_file->table_row_info->cell_shading1, (std::vector<AlphaColor>{Red(1), Red(2)}));
  factory_.SetVersion(218);
  EXPECT_TRUE(Read(0xD612, Shadings(2))->table_row_info->cell_shading1.empty());

  // The second set of cell colours lands after the first 22.
  Bytes group = BuildPropertyModifier(0xD670, Shadings(22));
  const Bytes second = BuildPropertyModifier(0xD671, Shadings(3));
  group.insert(group.end(), second.begin(), second.end());
  auto cells = ReadPropertyContainer(group, factory_, nullptr);
  const std::vector<AlphaColor>& colors = cells->table_cell_info->cell_colors;
  ASSERT_EQ(colors.size(), 25u);
  EXPECT_EQ((std::vector<AlphaColor>(colors.begin() + 22, colors.end())),
            (std::vector<AlphaColor>{Red(1), Red(2), Red(3)}));
  // A third set without the first two leaves the cells before it uncoloured.
  auto third = Read(0xD672, Shadings(1));
  ASSERT_EQ(third->table_cell_info->cell_colors.size(), 45u);
  EXPECT_EQ(third->table_cell_info->cell_colors[44], Red(1));
  EXPECT_EQ(third->table_cell_info->cell_colors[0], 0u);
}

TEST_F(DocTableModifiers, RowOperandsJoinTheirLists) {
  auto merge = Read(0xD62B, {5, 1});
  ASSERT_EQ(merge->table_row_info->vertical_merging.size(), 1u);
  EXPECT_EQ(merge->table_row_info->vertical_merging[0].cell_index, 5);
  EXPECT_EQ(merge->table_row_info->vertical_merging[0].merging_state, MergingState::Continue);
  EXPECT_EQ(Read(0xD62B, {0, 3})->table_row_info->vertical_merging[0].merging_state,
            MergingState::Restart);
  auto widths = Read(0x7623, {1, 3, 0xE8, 0x03});
  ASSERT_EQ(widths->table_row_info->column_width_actions.size(), 1u);
  EXPECT_EQ(widths->table_row_info->column_width_actions[0].range.end_index, 2);
  EXPECT_EQ(widths->table_row_info->column_width_actions[0].width_in_twips, 1000);
  auto inserted = Read(0x7621, {2, 3, 0xF4, 0x01});
  EXPECT_EQ(inserted->table_row_info->insert_actions[0].count, 3);
  EXPECT_EQ(inserted->table_row_info->insert_actions[0].width_in_twips, 500);
  auto before = Read(0xF617, {3, 0x64, 0});
  EXPECT_TRUE(before->table_row_info->width_before_assign);
  EXPECT_EQ(before->table_row_info->table_row_properties->WidthBefore().Value(), 100);
  // Border colours: one per 4 bytes, a remainder ignored.
  EXPECT_EQ(Read(0xD61A, {1, 2, 3, 0, 4, 5, 6, 0, 9})->table_row_info->top_borders.size(), 2u);
}

TEST_F(DocTableModifiers, OpcodesGiveTheirOperandKinds) {
  struct Case {
    uint16_t opcode;
    OperandKind kind;
  };
  const Case cases[] = {
      {0xD608, OperandKind::TableDefinition}, {0x9407, OperandKind::Short},
      {0xD671, OperandKind::ShadingList},     {0x740A, OperandKind::TableLook},
      {0xD605, OperandKind::TableBorders80},
  };
  for (const Case& c : cases) {
    const ModifierEntry* entry = FindModifierEntry(c.opcode);
    ASSERT_NE(entry, nullptr) << std::hex << c.opcode;
    EXPECT_EQ(entry->kind, c.kind) << std::hex << c.opcode;
  }
  EXPECT_EQ(FindModifierEntry(0xD6FF), nullptr);
  const std::vector<ParsedModifier> unknown =
      ParsePropertyModifiers(BuildPropertyModifier(0xD6FF, Bytes{1}));
  ASSERT_EQ(unknown.size(), 1u);
  EXPECT_EQ(unknown[0].entry->target, ChangeActionType::None);
}

TEST_F(DocTableModifiers, TableDefinitionKeepsBoundariesAndCellsAndWritesThemBack) {
  // Two cells: 3 boundaries, 2 descriptors; the word before the operand counts it plus one.
  Bytes operand = {2};
  for (int32_t position : {0, 1000, 2000}) {
    const Bytes word = Word(position);
    operand.insert(operand.end(), word.begin(), word.end());
  }
  operand.resize(operand.size() + 2 * TableCellDescriptor::kSize, 0);
  operand[7] = 0x01;  // the first cell starts a horizontal merge
  Bytes group = {0x08, 0xD6};
  const Bytes size = Word(static_cast<int32_t>(operand.size()) + 1);
  group.insert(group.end(), size.begin(), size.end());
  group.insert(group.end(), operand.begin(), operand.end());
  auto container = ReadPropertyContainer(group, factory_, nullptr);
  ASSERT_TRUE(container->table_info->table_definition);
  const TableDefinitionOperand& definition = *container->table_info->table_definition;
  EXPECT_EQ(definition.positions, (std::vector<int16_t>{0, 1000, 2000}));
  ASSERT_EQ(definition.cells.size(), 2u);
  EXPECT_EQ(definition.cells[0].horizontal_merging, MergingState::Restart);
  // Written back with its size word, boundaries and cells as read.
  const std::vector<ParsedModifier> modifiers = ParsePropertyModifiers(group);
  ASSERT_EQ(modifiers.size(), 1u);
  ByteWriter writer;
  WriteModifier(writer, modifiers[0]);
  EXPECT_EQ(writer.Data(), group);
}

}  // namespace
}  // namespace qw::doc
