// Tables as the DOC writer writes them: the cell, row and table modifiers made of model tables,
// the writer's column grid, and tables read back by our DOC reader.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "base/stream.h"
#include "formats/core/document_content.h"
#include "formats/doc/export/doc_export_format.h"
#include "formats/doc/export/exporter.h"
#include "formats/doc/export/table_actions.h"
#include "formats/doc/import/doc_format.h"
#include "model/document/document_model.h"
#include "model/formatting/table_cell_properties.h"
#include "model/formatting/table_properties.h"
#include "model/formatting/table_row_properties.h"
#include "model/formatting/table_units.h"
#include "model/formatting/unit_properties.h"
#include "model/tables/story_tables.h"
#include "model/tables/table.h"
#include "model/tables/table_grid.h"
#include "support/rtf_document.h"

namespace qw::doc {
namespace {

using Bytes = std::vector<uint8_t>;

// One modifier as it lies in a group. The operand holds the data alone: Split leaves out the size
// byte or size word that precedes it.
struct Modifier {
  uint16_t opcode = 0;
  Bytes operand;
};

// A group taken apart into its modifiers.
std::vector<Modifier> Split(const Bytes& grpprl) {
  std::vector<Modifier> modifiers;
  size_t at = 0;
  // A modifier needs at least the two bytes of its opcode. A single byte left over ends the loop
  // and then fails the check on the group's length below.
  while (at + 2 <= grpprl.size()) {
    Modifier modifier;
    modifier.opcode = static_cast<uint16_t>(grpprl[at] | grpprl[at + 1] << 8);
    // Operand sizes by the opcode's top three bits. 0x9601 >> 13 is 4, so two bytes follow; 0xF617
    // gives 7, so three. The 0 at index 6 is never used as a size, because those modifiers carry
    // their size in the group.
    static constexpr size_t kSizes[] = {1, 1, 2, 4, 2, 2, 0, 3};
    const size_t spra = modifier.opcode >> 13;
    at += 2;
    size_t size = kSizes[spra];
    // This opcode also has 6 in its top bits, so it must be tested before the general case, which
    // would take the low byte of the size word for the whole size. For two cells the operand is 7
    // bytes and the word says 8.
    if (modifier.opcode == 0xD608) {
      // A table definition's size is a word that counts one byte of itself.
      size = static_cast<size_t>(grpprl.at(at) | grpprl.at(at + 1) << 8) - 1;
      at += 2;
    } else if (spra == 6) {
      size = grpprl.at(at++);
    }
    modifier.operand.assign(grpprl.begin() + static_cast<std::ptrdiff_t>(at),
                            grpprl.begin() + static_cast<std::ptrdiff_t>(at + size));
    // Moving by exactly the operand's size puts the next round on an opcode. One wrong size shifts
    // every modifier after it.
    at += size;
    modifiers.push_back(std::move(modifier));
  }
  // Shows that the sizes read add up to the group. EXPECT is used because ASSERT cannot return
  // from a function that returns a value.
  EXPECT_EQ(at, grpprl.size());
  return modifiers;
}

// Keeps the order of writing and any repeated opcodes, so that two groups can be compared modifier
// by modifier.
std::vector<uint16_t> Opcodes(const Bytes& grpprl) {
  std::vector<uint16_t> opcodes;
  for (const Modifier& modifier : Split(grpprl)) opcodes.push_back(modifier.opcode);
  return opcodes;
}

// Returns every match, not just the first, so that a test can tell a modifier written once from
// one written twice or left out. No match gives an empty vector.
std::vector<Modifier> All(const Bytes& grpprl, uint16_t opcode) {
  std::vector<Modifier> found;
  for (Modifier& modifier : Split(grpprl))
    if (modifier.opcode == opcode) found.push_back(std::move(modifier));
  return found;
}

// Reads a little-endian word with its sign: D0 07 is 2000, and FC FF is -4. Without the cast to
// int16_t the negative position codes would come out as large positive numbers. An operand that is
// too short throws from at().
int Short(const Bytes& operand, size_t at = 0) {
  return static_cast<int16_t>(operand.at(at) | operand.at(at + 1) << 8);
}

// The table belongs to the model, so a test must keep the model alive for as long as it uses the
// reference.
Table& FirstTable(DocumentModel& model) { return *TablesOf(*model.MainPieceTable()).GetTable(0); }

// \cellx takes the cell's right edge, not its width, so the edges add up: Cells(3, 12000) gives
// 12000, 24000 and 36000. The edges all come before the first cell's text. The caller supplies
// \trowd and \row around them.
std::string Cells(int count, int width) {
  std::string rtf;
  for (int i = 1; i <= count; ++i) rtf += "\\cellx" + std::to_string(i * width);
  for (int i = 1; i <= count; ++i) rtf += "\\intbl x\\cell";
  return rtf;
}

// Calculates the grid anew on each call, so changes a test has made to the table since the last
// call count. The local pointer keeps the grid alive while the actions refer to it.
Bytes RowModifiers(Table& table, int32_t row) {
  const std::shared_ptr<const TableGrid> grid = CalculateDocTableGrid(table);
  return TableRowActions(*table.Rows().GetItem(row), *grid).CreateTableRowPropertyModifiers(1, -1);
}

// Holds no state: each test builds its own models, so the tests do not depend on their order.
class DocTableActions : public ::testing::Test {
 protected:
};

// A definition's cell count and boundaries (from the row's left edge).
std::vector<int> Definition(const Bytes& grpprl) {
  const std::vector<Modifier> found = All(grpprl, 0xD608);
  EXPECT_EQ(found.size(), 1u);
  // The EXPECT above does not stop the function, so this return keeps found[0] from being read
  // when there is no definition.
  if (found.size() != 1) return {};
  const Bytes& operand = found[0].operand;
  std::vector<int> values{operand.at(0)};
  // The count byte is followed by one boundary more than there are cells, each a word. Two cells
  // make 1 + 2 * 3 = 7 bytes.
  EXPECT_EQ(operand.size(), 1 + 2 * (operand[0] + 1u));
  for (size_t at = 1; at + 1 < operand.size(); at += 2) values.push_back(Short(operand, at));
  return values;
}

TEST_F(DocTableActions, RowsDefineTheirCellBoundariesFromTheGridAndInsertTheCellsPast31680) {
  // Three columns of 12000 twips, then one cell over all three.
  const auto model = ReadRtfDocument("{\\rtf1 \\trowd" + Cells(3, 12000) +
                                     "\\row\\trowd\\cellx36000\\intbl y\\cell\\row\\par}");
  Table& table = FirstTable(*model);
  const Bytes first = RowModifiers(table, 0);
  // The third cell would end at 36000, past 31680, so the definition stops at two cells and the
  // third goes into the insert modifier checked next.
  EXPECT_EQ(Definition(first), (std::vector<int>{2, 0, 12000, 24000}));
  const std::vector<Modifier> inserted = All(first, 0x7621);
  ASSERT_EQ(inserted.size(), 1u);
  EXPECT_EQ(inserted[0].operand, (Bytes{2, 1, 0xE0, 0x2E}));  // at 2, one cell of 12000
  const Bytes spanning = RowModifiers(table, 1);
  // Here the cell that passes the limit is the row's first, so it stays in the definition with its
  // right edge cut from 36000 to 31680, and nothing is inserted.
  EXPECT_EQ(Definition(spanning), (std::vector<int>{1, 0, 31680}));
  EXPECT_TRUE(All(spanning, 0x7621).empty());
}

TEST_F(DocTableActions, ARowStartingAtGridColumnTwoWritesTheColumnsBeforeIt) {
  const auto model = ReadRtfDocument("{\\rtf1 \\trowd" + Cells(4, 1000) +
                                     "\\row\\trowd\\cellx3000\\cellx4000\\intbl a\\cell b\\cell"
                                     "\\row\\par}");
  Table& table = FirstTable(*model);
  TableRow& row = *table.Rows().GetItem(1);
  // The row is moved by hand: it skips the first two of the four 1000-twip columns, and the width
  // before it is set to match, 2 * 1000 = 2000.
  row.SetGridBefore(2);
  row.Properties().WidthBefore().SetType(WidthUnitType::ModelUnits);
  row.Properties().WidthBefore().SetValue(2000);
  ASSERT_TRUE(row.Properties().UseWidthBefore());
  const Bytes grpprl = RowModifiers(table, 1);
  const std::vector<Modifier> left = All(grpprl, 0x9601);
  ASSERT_EQ(left.size(), 1u);
  // The same table gives the same grid as in RowModifiers, so the figures these actions return can
  // be compared with the modifiers already written.
  const std::shared_ptr<const TableGrid> grid = CalculateDocTableGrid(table);
  const TableRowActions actions(row, *grid);
  EXPECT_EQ(actions.GetWidthBefore(), 2000);
  // The expected edge is put together from the actions' own figures, so the test does not depend
  // on the indent or the spacing the reader gave the table.
  EXPECT_EQ(Short(left[0].operand),
            actions.GetTableIndent() + actions.GetWidthBefore() - actions.GetCellSpacing());
  // The definition starts where the left edge says, its two cells one column each.
  const std::vector<int> definition = Definition(grpprl);
  // One count and three boundaries for two cells. It is an ASSERT because the lines below index
  // all four values.
  ASSERT_EQ(definition.size(), 4u);
  EXPECT_EQ(definition[0], 2);
  EXPECT_EQ(definition[1], Short(left[0].operand));
  EXPECT_EQ(definition[2] - definition[1], actions.GetCellWidth(0));
  EXPECT_EQ(definition[3] - definition[2], actions.GetCellWidth(1));
  const std::vector<Modifier> before = All(grpprl, 0xF617);
  ASSERT_EQ(before.size(), 1u);
  EXPECT_EQ(before[0].operand, (Bytes{3, 0xD0, 0x07}));  // model units, 2000
}

TEST_F(DocTableActions, GapHalfTruncates) {
  const auto model = ReadRtfDocument("{\\rtf1 \\trowd" + Cells(2, 2000) + "\\row\\par}");
  Table& table = FirstTable(*model);
  // The two margins add up to an odd number: (108 + 109) / 2 is 108.5, which has to be written as
  // 108 and not 109.
  CellMargins& margins = table.TableProperties().CellMargins();
  margins.Left().SetType(WidthUnitType::ModelUnits);
  margins.Left().SetValue(108);
  margins.Right().SetType(WidthUnitType::ModelUnits);
  margins.Right().SetValue(109);
  const std::vector<Modifier> gap = All(RowModifiers(table, 0), 0x9602);
  ASSERT_EQ(gap.size(), 1u);
  EXPECT_EQ(Short(gap[0].operand), 108);
}

TEST_F(DocTableActions, RowsThatMayNotSplitOrRepeatAsHeadersSayItAndReadBackSo) {
  // The DOC reader must be registered before LoadDocument is asked for that format further down.
  RegisterDocImportFormat();
  const auto first = ReadRtfDocument("{\\rtf1 \\trowd\\trhdr\\trkeep" + Cells(1, 2000) +
                                     "\\row\\trowd" + Cells(1, 2000) + "\\row\\par}");
  Table& table = FirstTable(*first);
  EXPECT_EQ(All(RowModifiers(table, 0), 0x3403).size(), 1u);
  EXPECT_EQ(All(RowModifiers(table, 0), 0x3404).size(), 1u);
  // The second row has neither property, and its modifiers are left out altogether rather than
  // written with a zero.
  EXPECT_TRUE(All(RowModifiers(table, 1), 0x3403).empty());
  EXPECT_TRUE(All(RowModifiers(table, 1), 0x3404).empty());
  MemoryStream written;
  Exporter(*first, std::make_shared<DocDocumentExporterOptions>()).Export(written);
  auto second = DocumentModel::Create();
  AddDocumentFormatServices(*second);
  MemoryStream in(written.TakeData());
  LoadDocument(*second, in, RichEditDocumentFormat::Doc, u"");
  const Table& read = FirstTable(*second);
  ASSERT_EQ(read.Rows().Count(), 2);
  EXPECT_TRUE(read.Rows().GetItem(0)->Properties().CantSplit());
  EXPECT_TRUE(read.Rows().GetItem(0)->Properties().Header());
  EXPECT_FALSE(read.Rows().GetItem(1)->Properties().CantSplit());
  EXPECT_FALSE(read.Rows().GetItem(1)->Properties().Header());
}

// Each colour takes 10 bytes, so a full group's operand is 220 bytes, which still fits the single
// size byte that Split reads.
TEST_F(DocTableActions, CellShadingsGoInGroupsOf22) {
  struct Case {
    int cells;
    std::vector<size_t> group_sizes;  // colours in the first, second and third group
  };
  // A full first or second group is followed by another group even when no colours are left: 22
  // cells give 22 and 0, while 21 give one group. With 63 cells the third group holds 63 - 44 =
  // 19.
  const Case cases[] = {{1, {1}},      {21, {21}},        {22, {22, 0}},
                        {23, {22, 1}}, {44, {22, 22, 0}}, {63, {22, 22, 19}}};
  for (const Case& c : cases) {
    const auto model = ReadRtfDocument("{\\rtf1 \\trowd" + Cells(c.cells, 100) + "\\row\\par}");
    const Bytes grpprl = RowModifiers(FirstTable(*model), 0);
    std::vector<size_t> sizes;
    for (const uint16_t opcode : {0xD670, 0xD671, 0xD672}) {
      const std::vector<Modifier> group = All(grpprl, opcode);
      ASSERT_LE(group.size(), 1u) << c.cells;
      // A group written with no colours adds a 0, and a group not written adds nothing. That
      // difference is what tells {22, 0} from {22}.
      if (!group.empty()) sizes.push_back(group[0].operand.size() / 10);
    }
    EXPECT_EQ(sizes, c.group_sizes) << c.cells << " cells";
  }
}

// What a row's exception leaves to its table the row's modifiers repeat from the table (here its
// cell margins and indent), as a reader takes the row's modifiers whole.
TEST_F(DocTableActions, AnExceptionWritesItsOwnWidthAndTheTablesOtherProperties) {
  const auto model = ReadRtfDocument("{\\rtf1 \\trowd" + Cells(2, 2000) + "\\row\\par}");
  TableRow& row = *FirstTable(*model).Rows().GetItem(0);
  // Must be taken before the exception is changed below, as it is the list of what the table
  // writes by itself.
  const Bytes table_only = TableActions(row).CreateTablePropertyModifiers();
  row.TablePropertiesException().PreferredWidth().SetType(WidthUnitType::ModelUnits);
  row.TablePropertiesException().PreferredWidth().SetValue(5000);
  const Bytes grpprl = TableActions(row).CreateTablePropertyModifiers();
  std::vector<uint16_t> expected = Opcodes(table_only);
  // The exception may add only the width modifier, and at the front. If the table already wrote
  // one there, the list of opcodes stays as it was.
  if (expected.empty() || expected[0] != 0xF614) expected.insert(expected.begin(), 0xF614);
  EXPECT_EQ(Opcodes(grpprl), expected);
  // 0x1388 is 5000, the exception's width, and it has to be the first modifier.
  EXPECT_EQ(Split(grpprl)[0].operand, (Bytes{3, 0x88, 0x13}));
}

TEST_F(DocTableActions, FloatingTablesWriteTheirPositionCodes) {
  struct Case {
    const char* name;
    HorizontalAlignMode horizontal;
    VerticalAlignMode vertical;
    int horizontal_code;
    int vertical_code;
    bool cell_anchors;
  };
  // An aligned axis writes a fixed negative code, and an axis without alignment writes its
  // distance. The cell's own 0x360D is expected when at least one axis is aligned; the table's
  // modifiers have theirs in every case.
  const Case cases[] = {
      {"centred, absolute vertical", HorizontalAlignMode::Center, VerticalAlignMode::None, -4, 720,
       true},
      {"absolute on both axes", HorizontalAlignMode::None, VerticalAlignMode::None, 1440, 720,
       false},
      {"right, bottom", HorizontalAlignMode::Right, VerticalAlignMode::Bottom, -8, -12, true},
      {"outside, outside", HorizontalAlignMode::Outside, VerticalAlignMode::Outside, -16, -20,
       true},
  };
  for (const Case& c : cases) {
    const auto model = ReadRtfDocument("{\\rtf1 \\trowd" + Cells(2, 2000) + "\\row\\par}");
    Table& table = FirstTable(*model);
    TableFloatingPosition& position = table.TableProperties().FloatingPosition();
    position.SetTextWrapping(TextWrapping::Around);
    position.SetHorizontalAlign(c.horizontal);
    position.SetVerticalAlign(c.vertical);
    // Both distances are set in every case, so the aligned cases also show that the alignment wins
    // over a distance.
    position.SetTableHorizontalPosition(1440);
    position.SetTableVerticalPosition(720);
    const Bytes grpprl = TableActions(*table.Rows().GetItem(0)).CreateTablePropertyModifiers();
    const std::vector<Modifier> horizontal = All(grpprl, 0x940E);
    const std::vector<Modifier> vertical = All(grpprl, 0x940F);
    ASSERT_EQ(horizontal.size(), 1u) << c.name;
    ASSERT_EQ(vertical.size(), 1u) << c.name;
    EXPECT_EQ(Short(horizontal[0].operand), c.horizontal_code) << c.name;
    EXPECT_EQ(Short(vertical[0].operand), c.vertical_code) << c.name;
    EXPECT_EQ(All(grpprl, 0x360D).size(), 1u) << c.name;
    const TableCell& cell = *table.Rows().GetItem(0)->GetCell(0);
    EXPECT_EQ(All(TableCellActions(cell).CreateTableCellPropertyModifiers(1, true), 0x360D).size(),
              c.cell_anchors ? 1u : 0u)
        << c.name;
  }
}

TEST_F(DocTableActions, OnlyTheLastParagraphOfANestedCellIsMarkedInner) {
  const auto model = ReadRtfDocument("{\\rtf1 \\trowd" + Cells(1, 2000) + "\\row\\par}");
  const TableCell& cell = *FirstTable(*model).Rows().GetItem(0)->GetCell(0);
  struct Case {
    int32_t depth;
    bool last;
    size_t inner;
  };
  // The cell lies in a table that is not nested; the depth written comes from the argument, not
  // from the cell. At depth 1 even the last paragraph gets no inner mark.
  for (const Case& c : {Case{2, true, 1}, Case{2, false, 0}, Case{1, true, 0}, Case{3, true, 1}}) {
    const Bytes grpprl = TableCellActions(cell).CreateTableCellPropertyModifiers(c.depth, c.last);
    EXPECT_EQ(All(grpprl, 0x244B).size(), c.inner) << c.depth << " " << c.last;
    const std::vector<Modifier> depth = All(grpprl, 0x6649);
    ASSERT_EQ(depth.size(), 1u);
    // The operand has four bytes, lowest first, so the first byte is enough for depths this small.
    EXPECT_EQ(depth[0].operand[0], c.depth);
  }
}

// Nothing measures text when the file is written: cells without widths get 168 twips a spanned
// column, and a table that asks for no width anywhere spreads those shares over the room it has
// (here the text width, 12240 less margins of 1800 twips) instead of being a letter wide.
TEST_F(DocTableActions, ATableWithoutWidthsFillsTheTextWidthInTheShares168TwipsAColumnGive) {
  const auto model = ReadRtfDocument(
      "{\\rtf1\\paperw12240\\margl1800\\margr1800 \\trowd\\trautofit1" + Cells(3, 2000) +
      "\\row\\trowd\\cellx4000\\cellx6000\\intbl a\\cell b\\cell\\row\\par}");
  // The second row's first cell ends at 4000, where the first row's second cell ends, so it spans
  // two of the three columns.
  Table& table = FirstTable(*model);
  // Without cell margins the grid is the content alone.
  CellMargins& margins = table.TableProperties().CellMargins();
  for (MarginUnitBase* margin :
       std::initializer_list<MarginUnitBase*>{&margins.Left(), &margins.Right()}) {
    margin->SetType(WidthUnitType::ModelUnits);
    margin->SetValue(0);
  }
  // Clears any widths the cells took from \cellx; otherwise the table would be asking for widths
  // and its columns would not be spread.
  table.ForEachCell([](TableCell& cell) {
    cell.Properties().PreferredWidth().SetType(WidthUnitType::Auto);
    cell.Properties().PreferredWidth().SetValue(0);
  });
  const std::shared_ptr<const TableGrid> grid = CalculateDocTableGrid(table);
  ASSERT_EQ(grid->columns.size(), 3u);
  // Three equal shares of 168 are spread over 12240 - 2 * 1800 = 8640 twips, which makes 2880 a
  // column.
  for (const TableGridColumn& column : grid->columns) EXPECT_EQ(column.width, 8640 / 3);
  const TableRow& row = *table.Rows().GetItem(1);
  ASSERT_EQ(row.GetCell(0)->ColumnSpan(), 2);
  EXPECT_EQ(TableRowActions(row, *grid).GetCellWidth(0), 2 * 8640 / 3);

  // One cell that asks for a width: the others keep their 168 twips a column.
  table.Rows().GetItem(0)->GetCell(0)->Properties().PreferredWidth().SetType(
      WidthUnitType::ModelUnits);
  table.Rows().GetItem(0)->GetCell(0)->Properties().PreferredWidth().SetValue(1000);
  // A single width anywhere ends the spreading: the columns now add up to 1000 + 168 + 168 = 1336
  // twips and no longer fill the 8640.
  const std::shared_ptr<const TableGrid> asked = CalculateDocTableGrid(table);
  ASSERT_EQ(asked->columns.size(), 3u);
  EXPECT_EQ(asked->columns[0].width, 1000);
  EXPECT_EQ(asked->columns[1].width, 168);
  EXPECT_EQ(asked->columns[2].width, 168);
}

// A nested table that asks for no width fills its cell, less the cell's side margins.
TEST_F(DocTableActions, ANestedTableWithoutWidthsFillsItsCell) {
  const auto model = ReadRtfDocument(
      "{\\rtf1\\trowd\\trpaddl100\\trpaddr100\\trpaddfl3\\trpaddfr3\\cellx3000\\cellx5000"
      "\\pard\\intbl\\itap2 n\\nestcell m\\nestcell{\\*\\nesttableprops\\trowd\\cellx1000"
      "\\cellx2000\\nestrow}{\\nonesttables\\par}\\pard\\intbl\\itap1 b\\cell "
      "c\\cell\\row\\pard\\par}");
  const TableCollection& tables = TablesOf(*model->MainPieceTable());
  ASSERT_EQ(tables.Count(), 2);
  // Picks the inner table by its nesting level, so the test does not rely on the order in which
  // the collection holds the two.
  Table* inner = tables.GetTable(0)->NestedLevel() > 0 ? tables.GetTable(0) : tables.GetTable(1);
  ASSERT_NE(inner->ParentCell(), nullptr);
  // Only the inner cells lose their widths. The outer cell keeps its 3000, which is the room the
  // inner table has to fill.
  inner->ForEachCell([](TableCell& cell) {
    cell.Properties().PreferredWidth().SetType(WidthUnitType::Auto);
    cell.Properties().PreferredWidth().SetValue(0);
  });
  const std::shared_ptr<const TableGrid> grid = CalculateDocTableGrid(*inner);
  ASSERT_EQ(grid->columns.size(), 2u);
  // 3000 less 100 on each side leaves 2800, so each of the two equal columns gets 1400.
  EXPECT_EQ(grid->columns[0].width + grid->columns[1].width, 3000 - 2 * 100);
  EXPECT_EQ(grid->columns[0].width, (3000 - 2 * 100) / 2);
}

// What a table brings back of its layout: cell spans, widths and merges, row heights, shading.
std::string TableDump(DocumentModel& model) {
  // The dump leaves out the cells' text and the units of the widths, so two equal dumps say
  // nothing about those.
  std::ostringstream out;
  const TableCollection& tables = TablesOf(*model.MainPieceTable());
  for (int32_t t = 0; t < tables.Count(); ++t) {
    const Table& table = *tables.GetTable(t);
    out << "T indent=" << table.TableProperties().TableIndent().Value() << "\n";
    for (int32_t r = 0; r < table.Rows().Count(); ++r) {
      const TableRow& row = *table.Rows().GetItem(r);
      out << " R before=" << row.GridBefore()
          << " height=" << static_cast<int>(row.Properties().Height().Type()) << "/"
          << row.Properties().Height().Value() << "\n";
      for (int32_t c = 0; c < row.CellCount(); ++c) {
        const TableCell& cell = *row.GetCell(c);
        const TableCellProperties& properties = cell.Properties();
        // The colour is printed in hex, and std::dec has to follow it, or the numbers of later
        // cells and rows would be in hex too. A cell without a background colour prints 0.
        out << "  C span=" << cell.ColumnSpan() << " width=" << cell.PreferredWidth().Value()
            << " merge=" << static_cast<int>(cell.VerticalMerging())
            << " valign=" << static_cast<int>(properties.VerticalAlignment())
            << " bottom=" << static_cast<int>(properties.Borders().BottomBorder().Style())
            << " colour=" << std::hex
            << (properties.UseBackgroundColor() ? properties.BackgroundColor() : 0) << std::dec
            << "\n";
      }
    }
  }
  return out.str();
}

TEST_F(DocTableActions, TablesReadBackWithTheirLayout) {
  RegisterDocImportFormat();
  // The first row has an exact height (the negative \trrh), a shaded cell that starts a vertical
  // merge, and a centred cell with a bottom border. The second row has a minimum height and
  // continues the merge. The third has one cell across both columns.
  const auto first = ReadRtfDocument(
      "{\\rtf1{\\colortbl;\\red255\\green0\\blue0;}"
      "\\trowd\\trleft200\\trrh-400\\clvmgf\\clcbpat1\\cellx2200\\clvertalc\\clbrdrb\\brdrs"
      "\\brdrw10\\cellx5200\\intbl a\\cell b\\cell\\row"
      "\\trowd\\trleft200\\trrh300\\clvmrg\\cellx2200\\cellx5200\\intbl \\cell c\\cell\\row"
      "\\trowd\\trleft200\\cellx5200\\intbl d\\cell\\row\\par}");
  MemoryStream written;
  Exporter(*first, std::make_shared<DocDocumentExporterOptions>()).Export(written);
  auto second = DocumentModel::Create();
  AddDocumentFormatServices(*second);
  MemoryStream in(written.TakeData());
  LoadDocument(*second, in, RichEditDocumentFormat::Doc, u"");
  // The expected dump comes from the source model and not from fixed text, so what is tested is
  // that writing and reading change none of the dumped values.
  EXPECT_EQ(TableDump(*second), TableDump(*first));
}

}  // namespace
}  // namespace qw::doc
