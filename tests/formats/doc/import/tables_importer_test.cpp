// The tables of a story rebuilt from the marks the reader meets: paragraphs with a table depth,
// cell marks and row ends whose modifiers give the cell boundaries. Each test replays the events
// of a small story as the import driver sends them.
#include "formats/doc/import/tables_importer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "base/exception.h"
#include "formats/doc/structures/doc_errors.h"
#include "formats/doc/structures/property_container_factory.h"
#include "formats/doc/structures/property_modifiers.h"
#include "model/document/document_model.h"
#include "model/document/piece_table.h"
#include "model/formatting/table_cell_properties.h"
#include "model/formatting/table_properties.h"
#include "model/formatting/table_row_properties.h"
#include "model/tables/story_tables.h"
#include "model/tables/table.h"
#include "model/tables/table_styles.h"

namespace qw::doc {
namespace {

using Bytes = std::vector<uint8_t>;

Bytes Word(int32_t value) {
  const auto bits = static_cast<uint16_t>(value);
  return {static_cast<uint8_t>(bits), static_cast<uint8_t>(bits >> 8)};
}

Bytes Modifier(uint16_t opcode, const Bytes& operand) {
  return BuildPropertyModifier(opcode, operand);
}

void Append(Bytes& bytes, const Bytes& more) {
  bytes.insert(bytes.end(), more.begin(), more.end());
}

// A table definition of the boundaries, with one descriptor per cell.
Bytes Definition(const std::vector<int32_t>& positions) {
  const auto cells = static_cast<uint8_t>(positions.size() - 1);
  Bytes operand = {cells};
  for (int32_t position : positions) Append(operand, Word(position));
  operand.resize(operand.size() + cells * TableCellDescriptor::kSize, 0);
  Bytes modifier = {0x08, 0xD6};
  Append(modifier, Word(static_cast<int32_t>(operand.size()) + 1));
  Append(modifier, operand);
  return modifier;
}

class Owner : public IDocTablesImporterOwner {
 public:
  [[noreturn]] void ThrowInvalidFile() override { ThrowInvalidDocFile(); }
  void AddCellsHorizontalMerging(TableRow& row, int32_t first, int32_t count) override {
    merges.push_back({first, count});
    by_row[&row].push_back({first, count});
  }
  std::vector<std::pair<int32_t, int32_t>> merges;
  DocTableCellsHorizontalMerging by_row;
};

class DocTablesImport : public ::testing::Test {
 protected:
  DocTablesImport() {
    model_->BeginUpdate();
    for (int32_t i = 0; i < 30; ++i) Story().InsertParagraphCore(0, 0, false);
    model_->EndUpdate();
  }
  PieceTable& Story() { return *model_->MainPieceTable(); }
  TableCollection& Tables() { return TablesOf(Story()); }

  const PropertyContainer& Keep(const Bytes& group) {
    containers_.push_back(ReadPropertyContainer(group, factory_, nullptr));
    return *containers_.back();
  }
  const PropertyContainer& Depth(int32_t depth) {
    Bytes group = Modifier(0x6649, {static_cast<uint8_t>(depth), 0, 0, 0});
    if (depth > 0) Append(group, Modifier(0x2416, {1}));
    return Keep(group);
  }
  // A paragraph of the depth.
  void Paragraph(int32_t depth) { importer_.ParagraphAdded(next_paragraph_++, Depth(depth)); }
  // A paragraph that a cell mark ends.
  void Cell(int32_t depth) {
    const PropertyContainer& container = Depth(depth);
    importer_.ParagraphAdded(next_paragraph_++, container);
    importer_.CellEndReached(container);
  }
  // A row end with the modifiers; it always has a table info, as the driver makes sure.
  void RowEnd(const Bytes& modifiers) {
    containers_.push_back(ReadPropertyContainer(modifiers, factory_, nullptr));
    PropertyContainer& container = *containers_.back();
    container.Update(ChangeActionTypes{ChangeActionType::Table});
    importer_.RowEndReached(container);
  }
  // A row of cells at the depth with the boundaries.
  void Row(int32_t depth, const std::vector<int32_t>& positions, Bytes more = {}) {
    for (size_t i = 0; i + 1 < positions.size(); ++i) Cell(depth);
    Bytes modifiers = Definition(positions);
    Append(modifiers, more);
    RowEnd(modifiers);
  }
  std::vector<int32_t> Spans(const TableRow& row) {
    std::vector<int32_t> spans;
    for (int32_t i = 0; i < row.CellCount(); ++i) spans.push_back(row.GetCell(i)->ColumnSpan());
    return spans;
  }

  std::unique_ptr<DocumentModel> model_ = DocumentModel::Create();
  PropertyContainerFactory factory_{*model_, model_->TableDefaults()};
  Owner owner_;
  DocTablesImporter importer_{owner_, Story()};
  std::vector<std::unique_ptr<PropertyContainer>> containers_;
  int32_t next_paragraph_ = 0;
};

TEST_F(DocTablesImport, DepthTwoAfterTextStartsTwoTablesAtOneParagraph) {
  Paragraph(0);
  Row(2, {0, 1000});
  // The inner row's end leaves the outer cell open; its mark ends it.
  Cell(1);
  RowEnd(Definition({0, 2000}));
  Paragraph(0);
  ASSERT_EQ(Tables().Count(), 2);
  const Table* inner = nullptr;
  const Table* outer = nullptr;
  for (int32_t i = 0; i < Tables().Count(); ++i)
    (Tables().GetTable(i)->ParentCell() ? inner : outer) = Tables().GetTable(i);
  ASSERT_TRUE(inner && outer);
  EXPECT_EQ(inner->ParentCell(), outer->FirstRow()->FirstCell());
  EXPECT_EQ(outer->StartParagraphIndex(), 1);
  EXPECT_EQ(inner->StartParagraphIndex(), 1);
  EXPECT_EQ(outer->FirstRow()->FirstCell()->EndParagraphIndex(), 2);
  EXPECT_FALSE(importer_.Finish());
}

TEST_F(DocTablesImport, MarksOutsideTablesChangeNothing) {
  const PropertyContainer& text = Depth(0);
  importer_.ParagraphAdded(next_paragraph_++, text);
  importer_.CellEndReached(text);
  RowEnd(Definition({0, 1000}));
  EXPECT_EQ(Tables().Count(), 0);
  EXPECT_FALSE(importer_.Finish());
}

TEST_F(DocTablesImport, ADifferentFloatingPositionStartsANewTable) {
  Row(1, {0, 1000});
  Bytes floating = Modifier(0x940E, Word(-8));
  Row(1, {0, 1000}, floating);
  Row(1, {0, 1000}, floating);
  Paragraph(0);
  ASSERT_EQ(Tables().Count(), 2);
  EXPECT_EQ(Tables().GetTable(0)->Rows().Count(), 1);
  EXPECT_EQ(Tables().GetTable(1)->Rows().Count(), 2);
  EXPECT_EQ(Tables().GetTable(1)->TableProperties().FloatingPosition().HorizontalAlign(),
            HorizontalAlignMode::Right);
}

TEST_F(DocTablesImport, ADifferentStyleStartsANewTable) {
  const int32_t style = TableStylesOf(*model_).AddNewStyle(
      std::make_unique<TableStyle>(model_.get(), nullptr, u"Lined"));
  const Bytes styled = Modifier(0x563A, Word(style));
  Row(1, {0, 1000});
  Row(1, {0, 1000}, styled);
  Row(1, {0, 1000}, styled);
  Paragraph(0);
  ASSERT_EQ(Tables().Count(), 2);
  EXPECT_EQ(Tables().GetTable(0)->Rows().Count(), 1);
  EXPECT_EQ(Tables().GetTable(1)->Rows().Count(), 2);
  EXPECT_EQ(Tables().GetTable(1)->StyleIndex(), style);
}

TEST_F(DocTablesImport, LaterRowsKeepOnlyDifferingTablePropertiesAndUnsetMarginsAreZero) {
  const Bytes width = Modifier(0xF614, {3, 0xE8, 0x03});
  // Left margin 100 twips set; the other sides left to the table.
  Bytes first = width;
  Append(first, Modifier(0xD634, {0, 1, 0x02, 3, 100, 0}));
  Row(1, {0, 1000}, first);
  Row(1, {0, 1000}, first);
  Row(1, {0, 1000}, Modifier(0xF614, {3, 0xD0, 0x07}));
  Paragraph(0);
  ASSERT_EQ(Tables().Count(), 1);
  const Table& table = *Tables().GetTable(0);
  EXPECT_EQ(table.TableProperties().PreferredWidth().Value(), 1000);
  EXPECT_EQ(table.Rows().GetItem(1)->TablePropertiesException().UseValue(), 0);
  EXPECT_EQ(table.Rows().GetItem(2)->TablePropertiesException().PreferredWidth().Value(), 2000);
  const CellMargins& margins = table.TableProperties().CellMargins();
  EXPECT_EQ(margins.Left().Value(), 100);
  for (const MarginUnitBase* side : {static_cast<const MarginUnitBase*>(&margins.Top()),
                                     static_cast<const MarginUnitBase*>(&margins.Right()),
                                     static_cast<const MarginUnitBase*>(&margins.Bottom())}) {
    EXPECT_EQ(side->Value(), 0);
    EXPECT_EQ(side->Type(), WidthUnitType::ModelUnits);
  }
}

TEST_F(DocTablesImport, HalfTheGapPadsBothSidesOfRowsThatGiveNeitherSidesPadding) {
  struct Case {
    const char* name;
    Bytes more;
    int32_t left;
    int32_t right;
  };
  const Bytes gap = Modifier(0x9602, Word(108));
  const Bytes left_padding = Modifier(0xD634, {0, 1, 0x02, 3, 50, 0});
  Bytes gap_then_padding = gap;
  Append(gap_then_padding, left_padding);
  Bytes padding_then_gap = left_padding;
  Append(padding_then_gap, gap);
  const Case cases[] = {
      {"gap only", gap, 108, 108},
      {"gap then left padding", gap_then_padding, 50, 0},
      {"left padding then gap", padding_then_gap, 50, 0},
      {"negative gap", Modifier(0x9602, Word(-1)), 0, 0},
      {"no gap", {}, 0, 0},
  };
  for (const Case& c : cases) {
    Row(1, {0, 1000}, c.more);
    Paragraph(0);
    const CellMargins& margins =
        Tables().GetTable(Tables().Count() - 1)->TableProperties().CellMargins();
    EXPECT_EQ(margins.Left().Value(), c.left) << c.name;
    EXPECT_EQ(margins.Right().Value(), c.right) << c.name;
    EXPECT_EQ(margins.Top().Value(), 0) << c.name;
    EXPECT_EQ(margins.Bottom().Value(), 0) << c.name;
  }
}

TEST_F(DocTablesImport, RowFlagsAndTheOlderAlignmentModifierApply) {
  struct Case {
    const char* name;
    Bytes more;
    bool cant_split;
    bool header;
    RichEditTableRowAlignment alignment;
  };
  const RichEditTableRowAlignment left = RichEditTableRowAlignment::Left;
  const Case cases[] = {
      {"none", {}, false, false, left},
      {"cannot split", Modifier(0x3403, {1}), true, false, left},
      {"cannot split, older", Modifier(0x3466, {1}), true, false, left},
      {"cannot split off", Modifier(0x3403, {0}), false, false, left},
      {"header", Modifier(0x3404, {1}), false, true, left},
      {"older centre", Modifier(0x5400, Word(1)), false, false, RichEditTableRowAlignment::Center},
      {"older right", Modifier(0x5400, Word(2)), false, false, RichEditTableRowAlignment::Right},
  };
  for (const Case& c : cases) {
    Row(1, {0, 1000}, c.more);
    Paragraph(0);
    const Table& table = *Tables().GetTable(Tables().Count() - 1);
    const TableRowProperties& row = table.FirstRow()->Properties();
    EXPECT_EQ(row.CantSplit(), c.cant_split) << c.name;
    EXPECT_EQ(row.Header(), c.header) << c.name;
    EXPECT_EQ(table.TableProperties().TableAlignment(), c.alignment) << c.name;
  }
}

TEST_F(DocTablesImport, BoundariesOfAllRowsMakeTheGrid) {
  struct RowCase {
    std::vector<int32_t> positions;
    Bytes more;
    std::vector<int32_t> spans;
    int32_t grid_before;
    int32_t grid_after;
  };
  struct Case {
    const char* name;
    std::vector<RowCase> rows;
    std::vector<int32_t> grid;
  };
  const Bytes after = Modifier(0xF618, {3, 0xE8, 0x03});
  const Case cases[] = {
      {"two splits",
       {{{0, 1000, 2000}, {}, {2, 1}, 0, 0}, {{0, 500, 2000}, {}, {1, 2}, 0, 0}},
       {0, 500, 1000, 2000}},
      {"shifted row",
       {{{0, 1000, 2000}, {}, {1, 1}, 0, 0},
        {{1000, 2000}, Modifier(0x9601, Word(1000)), {1}, 1, 0}},
       {0, 1000, 2000}},
      {"width after",
       {{{0, 1000, 2000}, {}, {1, 1}, 0, 0}, {{0, 1000}, after, {1}, 0, 1}},
       {0, 1000, 2000}},
  };
  for (const Case& c : cases) {
    for (const RowCase& row : c.rows) Row(1, row.positions, row.more);
    const Table& table = *Tables().GetTable(Tables().Count() - 1);
    EXPECT_EQ(importer_.LayoutUpdater().TableCellPositions(table), c.grid) << c.name;
    Paragraph(0);
    for (size_t i = 0; i < c.rows.size(); ++i) {
      const TableRow& row = *table.Rows().GetItem(static_cast<int32_t>(i));
      EXPECT_EQ(Spans(row), c.rows[i].spans) << c.name << " row " << i;
      EXPECT_EQ(row.GridBefore(), c.rows[i].grid_before) << c.name << " row " << i;
      EXPECT_EQ(row.GridAfter(), c.rows[i].grid_after) << c.name << " row " << i;
    }
  }
}

TEST_F(DocTablesImport, WidthsThatDoNotFitTheCellsAreAutomatic) {
  struct Case {
    const char* name;
    std::vector<int32_t> positions;
    int32_t cells;
  };
  // Backward boundaries give no width, so the widths no longer match the cells.
  for (const Case& c :
       {Case{"fewer cells", {0, 1000, 2000}, 1}, Case{"backwards", {0, 1000, 500}, 2}}) {
    for (int32_t i = 0; i < c.cells; ++i) Cell(1);
    RowEnd(Definition(c.positions));
    Paragraph(0);
    const TableRow& row = *Tables().GetTable(Tables().Count() - 1)->FirstRow();
    ASSERT_EQ(row.CellCount(), c.cells) << c.name;
    for (int32_t i = 0; i < row.CellCount(); ++i) {
      EXPECT_EQ(row.GetCell(i)->ColumnSpan(), 1) << c.name;
      EXPECT_EQ(row.GetCell(i)->PreferredWidth().Type(), WidthUnitType::Auto) << c.name;
    }
  }
  // Matching widths become the cells' preferred widths.
  Row(1, {0, 700, 2000});
  Paragraph(0);
  const TableRow& row = *Tables().GetTable(Tables().Count() - 1)->FirstRow();
  EXPECT_EQ(row.GetCell(1)->PreferredWidth().Type(), WidthUnitType::ModelUnits);
  EXPECT_EQ(row.GetCell(1)->PreferredWidth().Value(), 1300);
}

TEST_F(DocTablesImport, SectionBreaksCloseTablesOnlyBetweenRows) {
  Row(1, {0, 1000});
  importer_.BeforeSectionAdded();
  EXPECT_EQ(Tables().Count(), 1);
  EXPECT_EQ(importer_.CurrentTableDepth(), 0);
  Cell(1);
  EXPECT_THROW(importer_.BeforeSectionAdded(), RichEditArgumentException);
}

TEST_F(DocTablesImport, EndOfStoryInANestedTableClosesEveryLevel) {
  Row(2, {0, 1000});
  Cell(2);
  EXPECT_EQ(importer_.CurrentTableDepth(), 2);
  EXPECT_TRUE(importer_.Finish());
  EXPECT_EQ(importer_.CurrentTableDepth(), 0);
  // Both tables stay with their cells: the inner one's cell that ended, and the outer cell it
  // lies in.
  ASSERT_EQ(Tables().Count(), 2);
  Story().CheckInvariants();
}

// One SHD: foreground and background colour references (a fourth byte 0xFF is automatic) and the
// pattern code.
Bytes Shading(uint32_t fore, uint32_t back, uint16_t pattern) {
  Bytes bytes;
  for (const uint32_t color : {fore, back})
    for (int shift : {0, 8, 16, 24}) bytes.push_back(static_cast<uint8_t>(color >> shift));
  Append(bytes, Word(pattern));
  return bytes;
}

// The colour of a cell shaded by a SHD of each form: automatic colours paint nothing on a clear
// pattern, a patterned automatic foreground is black laid over white in the pattern's share, and
// a nil SHD (every bit set) paints nothing.
TEST_F(DocTablesImport, CellShadingsPaintThePatternsShareOfTheForegroundAndNilNothing) {
  constexpr uint32_t kAuto = 0xFF000000;
  struct Case {
    const char* what;
    Bytes shading;
    AlphaColor color;
  };
  const std::vector<Case> cases = {
      {"clear on auto", Shading(kAuto, kAuto, 0), 0},
      {"nil", Bytes(10, 0xFF), 0},
      {"clear on red", Shading(kAuto, 0x0000FF, 0), 0xFFFF0000},
      {"solid auto", Shading(kAuto, kAuto, 1), 0xFF000000},
      {"solid blue on white", Shading(0xFF0000, 0xFFFFFF, 1), 0xFF0000FF},
      {"20 % auto", Shading(kAuto, kAuto, 4), 0xFFCCCCCC},
      {"35 % auto on white", Shading(kAuto, 0xFFFFFF, 0x2B), 0xFFA6A6A6},
      {"50 % red on blue", Shading(0x0000FF, 0xFF0000, 8), 0xFF800080},
      {"hatched on green", Shading(kAuto, 0x00FF00, 14), 0xFF00FF00},
  };
  for (size_t i = 0; i < cases.size(); ++i) {
    Bytes shadings = {static_cast<uint8_t>(cases[i].shading.size())};
    Append(shadings, cases[i].shading);
    Bytes more = {0x70, 0xD6};
    Append(more, shadings);
    Row(1, {0, 100}, more);
    Paragraph(0);
    const TableCell& cell = *Tables().GetTable(static_cast<int32_t>(i))->FirstRow()->GetCell(0);
    EXPECT_EQ(cell.Properties().BackgroundColor(), cases[i].color) << cases[i].what;
  }
}

// A definition whose cells all have single borders of 1 point on every side.
Bytes BorderedDefinition(const std::vector<int32_t>& positions) {
  Bytes modifier = Definition(positions);
  const size_t cells = positions.size() - 1;
  const size_t first = modifier.size() - cells * TableCellDescriptor::kSize;
  for (size_t c = 0; c < cells; ++c)
    for (size_t side = 0; side < 4; ++side) {
      modifier[first + c * TableCellDescriptor::kSize + 4 + side * 4] = 8;
      modifier[first + c * TableCellDescriptor::kSize + 5 + side * 4] = 1;
    }
  return modifier;
}

// The borders of a range of cells change only the sides they name, over the borders of the
// definition, in either form; the colour lists colour the definition's borders all the same.
TEST_F(DocTablesImport, RangeBordersChangeTheirSidesOverTheDefinitionsBorders) {
  struct Case {
    const char* what;
    Bytes range_border;
  };
  // Cell 0's top: 2 points (16 eighths) in the 8-byte form (a red colour reference) and the 4-byte
  // one (colour index 6, red).
  const std::vector<Case> cases = {
      {"BRC", Modifier(0xD62F, {0, 1, 0x01, 0xFF, 0, 0, 0, 16, 1, 0, 0})},
      {"BRC80", Modifier(0xD620, {0, 1, 0x01, 16, 1, 6, 0})},
  };
  for (size_t i = 0; i < cases.size(); ++i) {
    for (int cell = 0; cell < 2; ++cell) Cell(1);
    Bytes modifiers = BorderedDefinition({0, 100, 200});
    // Bottom colours: green, blue.
    Append(modifiers, Modifier(0xD61C, {0, 0xFF, 0, 0, 0, 0, 0xFF, 0}));
    Append(modifiers, cases[i].range_border);
    RowEnd(modifiers);
    Paragraph(0);
    const TableRow& row = *Tables().GetTable(static_cast<int32_t>(i))->FirstRow();
    const TableCellBorders& first = row.GetCell(0)->Properties().Borders();
    const TableCellBorders& second = row.GetCell(1)->Properties().Borders();
    EXPECT_EQ(first.TopBorder().Width(), 40) << cases[i].what;
    EXPECT_EQ(first.TopBorder().Color(), 0xFFFF0000) << cases[i].what;
    for (const TableCellBorders* borders : {&first, &second}) {
      EXPECT_EQ(borders->LeftBorder().Width(), 20) << cases[i].what;
      EXPECT_EQ(borders->RightBorder().Width(), 20) << cases[i].what;
      EXPECT_EQ(borders->BottomBorder().Width(), 20) << cases[i].what;
    }
    EXPECT_EQ(second.TopBorder().Width(), 20) << cases[i].what;
    EXPECT_EQ(first.BottomBorder().Color(), 0xFF00FF00) << cases[i].what;
    EXPECT_EQ(second.BottomBorder().Color(), 0xFF0000FF) << cases[i].what;
  }
}

// Colour lists beside a definition whose descriptors give no border (all bytes 0) colour nothing:
// the cells keep no border of their own, so the table's borders show instead of being hidden by
// sides that have a colour and no line.
TEST_F(DocTablesImport, ColourListsLeaveTheSidesTheDefinitionGivesNoBorderToTheTable) {
  for (int cell = 0; cell < 2; ++cell) Cell(1);
  Bytes modifiers = Definition({0, 100, 200});
  // Automatic and red for cell 0 and 1, on every side.
  const Bytes colours = {0, 0, 0, 0xFF, 0xFF, 0, 0, 0};
  for (uint16_t opcode : std::initializer_list<uint16_t>{0xD61A, 0xD61B, 0xD61C, 0xD61D})
    Append(modifiers, Modifier(opcode, colours));
  RowEnd(modifiers);
  Paragraph(0);
  const TableRow& row = *Tables().GetTable(0)->FirstRow();
  for (int32_t c = 0; c < 2; ++c) {
    const TableCellBorders& borders = row.GetCell(c)->Properties().Borders();
    EXPECT_FALSE(borders.UseTopBorder()) << c;
    EXPECT_FALSE(borders.UseLeftBorder()) << c;
    EXPECT_FALSE(borders.UseRightBorder()) << c;
    EXPECT_FALSE(borders.UseBottomBorder()) << c;
  }
}

TEST_F(DocTablesImport, MergesAndRangesStayInsideTheRow) {
  Bytes more = Modifier(0xD62B, {5, 1});
  Append(more, Modifier(0xD62B, {1, 3}));
  // Alignment of cells 2..9 of a row of 4.
  Append(more, Modifier(0xD62C, {2, 10, 1}));
  Append(more, Modifier(0xD62F, {3, 9, 0x01, 0x10, 0x20, 0x30, 0, 8, 1, 4, 0}));
  Row(1, {0, 100, 200, 300, 400}, more);
  Paragraph(0);
  const TableRow& row = *Tables().GetTable(0)->FirstRow();
  ASSERT_EQ(row.CellCount(), 4);
  EXPECT_EQ(row.GetCell(1)->VerticalMerging(), MergingState::Restart);
  EXPECT_EQ(row.GetCell(3)->VerticalMerging(), MergingState::None);
  EXPECT_EQ(row.GetCell(3)->Properties().VerticalAlignment(), VerticalAlignment::Center);
  EXPECT_EQ(row.GetCell(1)->Properties().VerticalAlignment(), VerticalAlignment::Top);
  EXPECT_EQ(row.GetCell(3)->Properties().Borders().TopBorder().Width(), 20);
}

TEST_F(DocTablesImport, DefinitionMergesAreRecordedPerRun) {
  for (int32_t i = 0; i < 4; ++i) Cell(1);
  Bytes definition = Definition({0, 100, 200, 300, 400});
  // Cells 0-1 and 2-3 are each one cell: a first cell (1) and one continuing it (2).
  const size_t cells = 4 + 1 + 2 * 5;
  definition[cells + 0 * TableCellDescriptor::kSize] = 0x01;
  definition[cells + 1 * TableCellDescriptor::kSize] = 0x02;
  definition[cells + 2 * TableCellDescriptor::kSize] = 0x01;
  definition[cells + 3 * TableCellDescriptor::kSize] = 0x02;
  RowEnd(definition);
  EXPECT_EQ(owner_.merges, (std::vector<std::pair<int32_t, int32_t>>{{0, 2}, {2, 2}}));

  // Applied at the end of the story, each merged cell keeps the paragraphs of both cells.
  Paragraph(0);
  ApplyHorizontalMerging(Story(), owner_.by_row);
  EXPECT_TRUE(owner_.by_row.empty());
  const TableRow& row = *Tables().GetTable(0)->FirstRow();
  ASSERT_EQ(row.CellCount(), 2);
  EXPECT_EQ(row.GetCell(0)->StartParagraphIndex(), 0);
  EXPECT_EQ(row.GetCell(0)->EndParagraphIndex(), 1);
  EXPECT_EQ(row.GetCell(1)->StartParagraphIndex(), 2);
  EXPECT_EQ(row.GetCell(1)->EndParagraphIndex(), 3);
  EXPECT_EQ(row.GetCell(0)->PreferredWidth().Value(), 200);
  Story().CheckInvariants();
}

TEST_F(DocTablesImport, MergesOutsideTheRowOrOverNestedTablesAreLeftOut) {
  // A merge of cells 1-2 whose second cell holds a nested table, and one past the row's end.
  Cell(1);
  Row(2, {0, 100});
  Cell(1);
  Bytes definition = Definition({0, 100, 200});
  const size_t cells = 4 + 1 + 2 * 3;
  definition[cells + 0 * TableCellDescriptor::kSize] = 0x01;
  definition[cells + 1 * TableCellDescriptor::kSize] = 0x02;
  RowEnd(definition);
  Paragraph(0);
  const Table* outer =
      Tables().GetTable(0)->ParentCell() ? Tables().GetTable(1) : Tables().GetTable(0);
  TableRow* row = outer->FirstRow();
  owner_.by_row[row].push_back({1, 5});
  ApplyHorizontalMerging(Story(), owner_.by_row);
  EXPECT_EQ(row->CellCount(), 2);
  Story().CheckInvariants();
}

}  // namespace
}  // namespace qw::doc
