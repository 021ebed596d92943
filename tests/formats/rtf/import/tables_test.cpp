// RTF tables: rows and cells recorded while the text is read, turned into model tables with their
// grid, spans and merges, and the table, row, cell and border words.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "base/utf.h"
#include "formats/rtf/import/table_reader.h"
#include "model/core/document_capabilities_options.h"
#include "model/document/document_model.h"
#include "model/document/piece_table.h"
#include "model/formatting/border_properties.h"
#include "model/formatting/table_borders.h"
#include "model/story/simple_paragraph.h"
#include "model/tables/story_tables.h"
#include "model/tables/table.h"
#include "model/tables/table_cells_manager.h"
#include "rtf_test_support.h"

namespace qw::rtf {
namespace {

const qw::TableCollection& Tables(const RtfRead& read) {
  return TablesOf(*read.model->MainPieceTable());
}

// The tables of the main story as text: rows separated by "/", cells by "|", each cell its
// first-last paragraph, its column span when above 1 ("x2") and the row's grid before and after
// when set ("<1:", ">1").
std::string Layout(const RtfRead& read) {
  std::string result;
  const qw::TableCollection& tables = Tables(read);
  for (int32_t t = 0; t < tables.Count(); ++t) {
    const qw::Table& table = *tables.GetTable(t);
    if (t > 0) result += " ";
    result += "[";
    for (int32_t r = 0; r < table.Rows().Count(); ++r) {
      const qw::TableRow& row = *table.Rows().GetItem(r);
      if (r > 0) result += "/";
      if (row.GridBefore() > 0) result += "<" + std::to_string(row.GridBefore()) + ":";
      for (int32_t c = 0; c < row.CellCount(); ++c) {
        const qw::TableCell& cell = *row.GetCell(c);
        if (c > 0) result += "|";
        result += std::to_string(cell.StartParagraphIndex()) + "-" +
                  std::to_string(cell.EndParagraphIndex());
        if (cell.ColumnSpan() > 1) result += "x" + std::to_string(cell.ColumnSpan());
      }
      if (row.GridAfter() > 0) result += ">" + std::to_string(row.GridAfter());
    }
    result += "]";
  }
  return result;
}

struct TableCase {
  const char* name;
  const char* body;
  const char* layout;
  const char* text;
};

// A file that ends with a table still ends with an empty paragraph after it ("|" at the end of
// the text): the story's last paragraph is never a cell's, else the layout loses the last row.
TEST(RtfTables, RowsAndCellsBecomeModelTablesWithAParagraphAfterTheLast) {
  const TableCase cases[] = {
      {"two cells", "\\trowd\\cellx1000\\cellx2000\\intbl A\\cell B\\cell\\row\\pard after\\par",
       "[0-0|1-1]", "A|B|after"},
      {"definitions after the text", "\\intbl A\\cell B\\cell\\trowd\\cellx1000\\cellx2000\\row",
       "[0-0|1-1]", "A|B|"},
      // More cell marks than definitions: the leading cells join.
      {"more cells", "\\trowd\\cellx1000\\intbl A\\cell B\\cell\\row", "[0-1]", "A|B|"},
      // Fewer: the last definitions are not used.
      {"fewer cells", "\\trowd\\cellx1000\\cellx2000\\cellx3000\\intbl A\\cell\\row", "[0-0]",
       "A|"},
      {"two rows",
       "\\trowd\\cellx1000\\cellx2000\\intbl A\\cell B\\cell\\row"
       "\\trowd\\cellx1000\\cellx2000\\intbl C\\cell D\\cell\\row",
       "[0-0|1-1/2-2|3-3]", "A|B|C|D|"},
      // A narrower row gets grid after.
      {"narrow row",
       "\\trowd\\cellx1000\\cellx2000\\intbl A\\cell B\\cell\\row"
       "\\trowd\\cellx1000\\intbl C\\cell\\row",
       "[0-0|1-1/2-2>1]", "A|B|C|"},
      // Equal boundaries keep a zero-width column of their own.
      {"zero width", "\\trowd\\cellx100\\cellx100\\intbl A\\cell B\\cell\\row", "[0-0|1-1]",
       "A|B|"},
      // A row left of the others starts the grid; the others get grid before.
      {"row further left",
       "\\trowd\\trleft-480\\cellx1000\\intbl A\\cell\\row"
       "\\trowd\\cellx1000\\intbl B\\cell\\row",
       "[0-0x2/<1:1-1]", "A|B|"},
      // Restart and two continuing cells: one cell over three columns; an empty merged cell
      // goes, text in a merged cell stays in the joined cell.
      {"horizontal merge",
       "\\trowd\\clmgf\\cellx1000\\clmrg\\cellx2000\\clmrg\\cellx3000\\cellx4000"
       "\\intbl A\\cell\\cell B\\cell C\\cell\\row"
       "\\trowd\\cellx1000\\cellx2000\\cellx3000\\cellx4000\\intbl 1\\cell 2\\cell 3\\cell "
       "4\\cell\\row",
       "[0-1x3|2-2/3-3|4-4|5-5|6-6]", "A|B|C|1|2|3|4|"},
      {"table then an empty paragraph", "\\trowd\\cellx1000\\intbl A\\cell\\row\\pard", "[0-0]",
       "A|"},
      {"table then text", "\\trowd\\cellx1000\\intbl A\\cell\\row\\pard B", "[0-0]", "A|B"},
      {"no table", "plain\\par", "", "plain"},
  };
  for (const TableCase& c : cases) {
    const RtfRead read = ReadRtf(std::string("{\\rtf1 ") + c.body + "}");
    EXPECT_EQ(read.error, u"") << c.name;
    EXPECT_EQ(Layout(read), c.layout) << c.name;
    EXPECT_EQ(Utf16ToUtf8(read.text), c.text) << c.name;
  }
}

TEST(RtfTables, NestedTablesSitInTheirCells) {
  const RtfRead read = ReadRtf(
      "{\\rtf1\\trowd\\cellx5000\\intbl outer\\par"
      "\\itap2 inner\\nestcell{\\*\\nesttableprops\\trowd\\cellx2000\\nestrow}"
      "{\\nonesttables\\par}\\itap1 tail\\cell\\row\\pard after\\par}");
  ASSERT_EQ(read.error, u"");
  EXPECT_EQ(Utf16ToUtf8(read.text), "outer|inner|tail|after");
  const qw::TableCollection& tables = Tables(read);
  ASSERT_EQ(tables.Count(), 2);
  EXPECT_EQ(Layout(read), "[0-2] [1-1]");
  const qw::Table& inner = *tables.GetTable(1);
  EXPECT_EQ(inner.ParentCell(), tables.GetTable(0)->FirstRow()->FirstCell());
  EXPECT_EQ(inner.NestedLevel(), 1);
}

// Where each table of the main story sits: "-" for the top level, otherwise "t:r:c" of the cell
// that holds it, or "?" for a parent cell that is in no row of any table.
std::string Parents(const RtfRead& read) {
  const qw::TableCollection& tables = Tables(read);
  std::string result;
  for (int32_t t = 0; t < tables.Count(); ++t) {
    const qw::TableCell* parent = tables.GetTable(t)->ParentCell();
    std::string where = parent ? "?" : "-";
    for (int32_t u = 0; parent && u < tables.Count(); ++u) {
      const qw::Table& owner = *tables.GetTable(u);
      for (int32_t r = 0; r < owner.Rows().Count(); ++r)
        for (int32_t c = 0; c < owner.Rows().GetItem(r)->CellCount(); ++c)
          if (owner.Rows().GetItem(r)->GetCell(c) == parent)
            where = std::to_string(u) + ":" + std::to_string(r) + ":" + std::to_string(c);
    }
    if (t > 0) result += " ";
    result += where;
  }
  return result;
}

// A row with more cell marks than definitions joins its leading cells; a table nested in one of
// the joined cells moves into the cell that stays. Before, it lost its parent and became a second
// top-level table over the outer table's paragraphs (the corpus file lo-tika-testWORD_embedded_pics
// writes two stray \cell marks inside a nested row).
TEST(RtfTables, TablesInJoinedCellsMoveToTheKeptCell) {
  const RtfRead read = ReadRtf(
      "{\\rtf1\\trowd\\cellx3000\\cellx6000\\intbl A\\cell"
      "\\itap2 a\\nestcell b\\nestcell{\\*\\nesttableprops\\trowd\\cellx1000\\cellx2000\\nestrow}"
      "{\\nonesttables\\par}\\itap1\\cell\\cell"
      "\\itap2 c\\nestcell d\\nestcell{\\*\\nesttableprops\\trowd\\cellx1000\\cellx2000\\nestrow}"
      "{\\nonesttables\\par}\\itap1 tail\\cell E\\cell\\row\\pard after\\par}");
  ASSERT_EQ(read.error, u"");
  EXPECT_EQ(Utf16ToUtf8(read.text), "A|a|b|||c|d|tail|E|after");
  EXPECT_EQ(Layout(read), "[0-7|8-8] [1-1|2-2] [5-5|6-6]");
  EXPECT_EQ(Parents(read), "- 0:0:0 0:0:0");
  for (int32_t t = 1; t < Tables(read).Count(); ++t)
    EXPECT_EQ(Tables(read).GetTable(t)->NestedLevel(), 1);
}

// The corpus file that wrote stray cell marks inside a nested row: every nested table sits in a
// cell of a row.
TEST(RtfTables, EveryNestedTableOfTheEmbeddedPicturesFileSitsInACell) {
  std::ifstream in(std::string(QW_CORPUS_DIR) + "/rtf/lo-tika-testWORD_embedded_pics.rtf",
                   std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_FALSE(bytes.empty());
  const RtfRead read = ReadRtf(bytes);
  ASSERT_EQ(read.error, u"");
  EXPECT_GT(Tables(read).Count(), 1);
  EXPECT_EQ(Parents(read).find('?'), std::string::npos) << Parents(read);
}

TEST(RtfTables, NestingDeeperThanTheLimitStaysAtIt) {
  std::string rtf = "{\\rtf1\\trowd\\cellx5000\\intbl\\itap100000 deep\\nestcell";
  rtf += "{\\*\\nesttableprops\\trowd\\cellx2000\\nestrow}\\itap1 x\\cell\\row}";
  const RtfRead read = ReadRtf(rtf);
  EXPECT_EQ(read.error, u"");
  EXPECT_EQ(Tables(read).Count(), TableReader::kMaxNestingLevel);
}

// A row whose every cell continues a merge from above is removed when the tables are finished;
// no paragraph may then still answer one of its cells.
TEST(RtfTables, RowsOfOnlyContinuedCellsLeaveNoCellBehind) {
  const char* cases[] = {
      "{\\rtf1\\trowd\\clvmgf\\cellx1000\\intbl a\\cell\\row\\trowd\\clvmrg\\cellx1000\\intbl "
      "b\\cell\\row\\pard end\\par}",
      "{\\rtf1\\trowd\\clvmgf\\cellx1000\\clvmgf\\cellx2000\\intbl a\\cell c\\cell\\row"
      "\\trowd\\clvmrg\\cellx1000\\clvmrg\\cellx2000\\intbl b\\cell d\\cell\\row"
      "\\trowd\\cellx1000\\cellx2000\\intbl e\\cell f\\cell\\row\\pard end\\par}",
  };
  for (const char* rtf : cases) {
    SCOPED_TRACE(rtf);
    const RtfRead read = ReadRtf(rtf);
    ASSERT_EQ(read.error, u"");
    PieceTable& story = *read.model->MainPieceTable();
    const qw::TableCollection& tables = Tables(read);
    ASSERT_EQ(tables.Count(), 1);
    EXPECT_EQ(read.paragraphs.back(), u"end");
    for (int32_t p = 0; p < story.Paragraphs().Count(); ++p) {
      const qw::TableCell* cell = TableCellsManagerOf(story).GetCell(p);
      if (!cell) continue;
      const qw::TableRow* row = cell->Row();
      ASSERT_GE(tables.GetTable(0)->Rows().IndexOf(row), 0) << "paragraph " << p;
      EXPECT_GE(p, cell->StartParagraphIndex());
      EXPECT_LE(p, cell->EndParagraphIndex());
    }
  }
}

TEST(RtfTables, BadStructure) {
  EXPECT_EQ(ReadRtf("{\\rtf1 a\\row}").error, u"Invalid RTF file");
  EXPECT_EQ(ReadRtf("{\\rtf1 a\\nestrow}").error, u"Invalid RTF file");
  // A row ended without any cell definition.
  EXPECT_EQ(ReadRtf("{\\rtf1\\intbl a\\cell\\row}").error, u"Invalid RTF file");
  // A paragraph marked as table text that never got a cell makes no table.
  const RtfRead empty = ReadRtf("{\\rtf1\\trowd\\cellx1000\\intbl a\\par\\pard b\\par}");
  EXPECT_EQ(empty.error, u"");
  EXPECT_EQ(Tables(empty).Count(), 0);
}

TEST(RtfTables, NotAllowedOrSingleCellAsText) {
  const char* rtf = "{\\rtf1\\trowd\\cellx1000\\intbl A\\cell\\row}";
  const RtfRead disabled = ReadRtf(rtf, {}, [](DocumentModel& model) {
    static_cast<DocumentCapabilitiesOptions&>(model.DocumentCapabilities())
        .Set(DocumentCapabilityOption::Tables, DocumentCapability::Disabled);
  });
  EXPECT_EQ(disabled.error, u"");
  EXPECT_EQ(Tables(disabled).Count(), 0);
  EXPECT_EQ(disabled.text, u"A");

  auto options = std::make_shared<RtfDocumentImporterOptions>();
  options->SetCopySingleCellAsText(true);
  EXPECT_EQ(Tables(ReadRtf(rtf, options)).Count(), 0);
  EXPECT_EQ(Tables(ReadRtf(rtf)).Count(), 1);
}

TEST(RtfTables, BoundariesRoundTo120) {
  auto model = DocumentModel::Create();
  PieceTable& piece_table = *model->MainPieceTable();
  rtf::Table table(piece_table, nullptr);
  rtf::TableRow row(table, piece_table);
  rtf::TableCell cell(row, std::make_shared<rtf::TableCellProperties>(piece_table));
  const std::pair<int32_t, int32_t> cases[] = {{180, 240}, {60, 0}, {300, 240}, {-180, -240}};
  for (const auto& [right, actual] : cases) {
    cell.SetRight(right);
    EXPECT_EQ(cell.ActualRight(), actual) << right;
  }
}

TEST(RtfTables, GridSearches) {
  TableGrid grid;
  grid.assign({0, 120, 120, 240});
  EXPECT_EQ(grid.BinarySearchLeft(120), 1);
  EXPECT_EQ(grid.BinarySearchRight(120), 2);
  EXPECT_EQ(grid.BinarySearchRight(0), 0);
  EXPECT_EQ(grid.BinarySearchLeft(60), ~1);
  TableGrid row;
  row.assign({0, 60});
  TableGrid merged;
  merged.assign({0, 120, 120});
  EXPECT_EQ(TableColumnsCalculator::MergeColumns(row, merged), (TableGrid{{0, 60, 120, 120}}));
}

// The first cell of the first table, the first row and the table of a one-cell snippet.
struct ReadTable {
  RtfRead read;
  qw::Table& Table() const { return *Tables(read).GetTable(0); }
  qw::TableRow& Row() const { return *Table().FirstRow(); }
  qw::TableCell& Cell() const { return *Row().FirstCell(); }
};

ReadTable ReadOneCell(const std::string& row_words, const std::string& cell_words) {
  ReadTable result{ReadRtf("{\\rtf1{\\colortbl;\\red255\\green0\\blue0;}\\trowd" + row_words +
                           cell_words + "\\cellx1000\\intbl x\\cell\\row}")};
  EXPECT_EQ(result.read.error, u"") << row_words << cell_words;
  EXPECT_EQ(Tables(result.read).Count(), 1) << row_words << cell_words;
  return result;
}

TEST(RtfTableKeywords, CellWords) {
  {
    // Writers exchange left and top in the padding words.
    const ReadTable t = ReadOneCell("", "\\clpadl108\\clpadfl3\\clpadt50\\clpadft3");
    EXPECT_EQ(t.Cell().Properties().CellMargins().Top().Value(), 108);
    EXPECT_EQ(t.Cell().Properties().CellMargins().Top().Type(), WidthUnitType::ModelUnits);
    EXPECT_EQ(t.Cell().Properties().CellMargins().Left().Value(), 50);
  }
  EXPECT_EQ(ReadOneCell("", "\\clcbpat1").Cell().Properties().BackgroundColor(), 0xFFFF0000u);
  EXPECT_EQ(ReadOneCell("", "\\clcbpat-1").Cell().Properties().BackgroundColor(), 0u);
  EXPECT_EQ(ReadOneCell("", "\\clvertalc").Cell().Properties().VerticalAlignment(),
            VerticalAlignment::Center);
  EXPECT_EQ(ReadOneCell("", "\\clwWidth1500\\clftsWidth3").Cell().PreferredWidth().Value(), 1500);
}

// Rows repeat their definitions; each cell still gets its own row's words, whether the rows
// before and after it wrote the same ones or not.
TEST(RtfTableKeywords, EachRowKeepsTheCellWordsItsDefinitionWrote) {
  const std::string red = "\\clcbpat1\\clvertalc\\cellx1000\\clcbpat2\\cellx2000";
  const std::string blue = "\\clcbpat2\\cellx1000\\clcbpat2\\clvertalb\\cellx2000";
  std::string rows;
  for (const std::string* definition : {&red, &red, &blue, &red, &blue, &blue})
    rows += "\\trowd" + *definition + "\\intbl a\\cell b\\cell\\row";
  // A nested table in the last row's first cell: the outer cells keep their definition.
  rows += "\\trowd" + red +
          "\\intbl c\\par\\itap2 n\\nestcell{\\*\\nesttableprops\\trowd\\clcbpat2"
          "\\cellx500\\nestrow}\\itap1 \\cell d\\cell\\row";
  const RtfRead read =
      ReadRtf("{\\rtf1{\\colortbl;\\red255\\green0\\blue0;\\red0\\green0\\blue255;}" + rows + "}");
  ASSERT_EQ(read.error, u"");
  const qw::Table& table = *Tables(read).GetTable(0);
  ASSERT_EQ(table.Rows().Count(), 7);
  const bool red_rows[] = {true, true, false, true, false, false, true};
  for (int32_t r = 0; r < 7; ++r) {
    const qw::TableRow& row = *table.Rows().GetItem(r);
    ASSERT_EQ(row.CellCount(), 2) << r;
    const qw::TableCellProperties& first = row.GetCell(0)->Properties();
    const qw::TableCellProperties& second = row.GetCell(1)->Properties();
    const bool is_red = red_rows[r];
    EXPECT_EQ(first.BackgroundColor(), is_red ? 0xFFFF0000u : 0xFF0000FFu) << r;
    EXPECT_EQ(first.VerticalAlignment(),
              is_red ? VerticalAlignment::Center : VerticalAlignment::Top)
        << r;
    EXPECT_EQ(second.BackgroundColor(), 0xFF0000FFu) << r;
    EXPECT_EQ(second.VerticalAlignment(),
              is_red ? VerticalAlignment::Top : VerticalAlignment::Bottom)
        << r;
  }
  ASSERT_EQ(Tables(read).Count(), 2);
  EXPECT_EQ(Tables(read).GetTable(1)->FirstRow()->FirstCell()->Properties().BackgroundColor(),
            0xFF0000FFu);
}

TEST(RtfTableKeywords, RowAndTableWords) {
  {
    const ReadTable t = ReadOneCell("\\trrh-300", "");
    EXPECT_EQ(t.Row().Height().Value(), 300);
    EXPECT_EQ(t.Row().Height().Type(), HeightUnitType::Exact);
  }
  EXPECT_EQ(ReadOneCell("\\trrh0", "").Row().Height().Type(), HeightUnitType::Auto);
  EXPECT_EQ(ReadOneCell("\\trspdl20\\trspdt40", "").Table().TableProperties().CellSpacing().Value(),
            40);
  EXPECT_EQ(ReadOneCell("\\trautofit-1", "").Table().TableProperties().TableLayout(),
            RichEditTableLayoutType::Autofit);
  EXPECT_EQ(ReadOneCell("\\trautofit2", "").Table().TableProperties().TableLayout(),
            RichEditTableLayoutType::Fixed);
  EXPECT_TRUE(ReadOneCell("\\tbllkhdrrows0", "")
                  .Table()
                  .TableProperties()
                  .TableLook()
                  .Contains(RichEditTableLookType::ApplyFirstRow));
  EXPECT_TRUE(ReadOneCell("\\trhdr", "").Row().Properties().Header());
  EXPECT_EQ(ReadOneCell("\\trgaph108", "").Table().TableProperties().CellMargins().Left().Value(),
            108);
}

TEST(RtfTableKeywords, BorderWords) {
  const std::pair<const char*, int32_t> widths[] = {
      {"\\brdrw300", 255}, {"\\brdrw0", 1}, {"\\brdrth\\brdrw10", 10}, {"\\brdrw10\\brdrth", 20}};
  for (const auto& [words, width] : widths) {
    const ReadTable t = ReadOneCell("", std::string("\\clbrdrt\\brdrs") + words);
    EXPECT_EQ(t.Cell().Properties().Borders().TopBorder().Width(), width) << words;
  }
  const ReadTable art = ReadOneCell("", "\\clbrdrb\\brdrart165");
  EXPECT_EQ(art.Cell().Properties().Borders().BottomBorder().Style(), BorderLineStyle::None);
  const ReadTable first_art = ReadOneCell("", "\\clbrdrb\\brdrart1");
  EXPECT_EQ(first_art.Cell().Properties().Borders().BottomBorder().Style(),
            BorderLineStyle::Apples);
  // A colour past the table leaves the colour as it is.
  const ReadTable colour = ReadOneCell("", "\\clbrdrl\\brdrs\\brdrcf1\\brdrcf7");
  EXPECT_EQ(colour.Cell().Properties().Borders().LeftBorder().Color(), 0xFFFF0000u);
}

TEST(RtfTableKeywords, FloatingPosition) {
  EXPECT_EQ(ReadOneCell("\\tposx0", "").Table().TableProperties().FloatingPosition().TextWrapping(),
            TextWrapping::Never);
  EXPECT_EQ(
      ReadOneCell("\\tposx1440", "").Table().TableProperties().FloatingPosition().TextWrapping(),
      TextWrapping::Around);
}

}  // namespace
}  // namespace qw::rtf
