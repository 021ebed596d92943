// Table styles and table cell styles: the built-in styles of a new document, the regions a
// style answers for, deletion and copying, and chains that files can break.
#include "model/tables/table_styles.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/document/document_events.h"
#include "model/document/document_model.h"
#include "model/document/document_model_deferred_changes.h"
#include "model/document/piece_table.h"
#include "model/document/section.h"
#include "model/document/section_collection.h"
#include "model/document/text_manipulator_helper.h"
#include "model/story/simple_paragraph.h"
#include "model/tables/piece_table_tables.h"
#include "model/tables/story_tables.h"
#include "model/tables/table_history_items.h"

namespace qw {
namespace {

using Type = ConditionalTableStyleType;
using TableMasks = TablePropertiesOptions;

// Every test starts with its own document of five one-digit paragraphs in the main story.
// Paragraph 0 can stay outside a table made from paragraph 1, and a table of two rows by two cells
// there takes paragraphs 1 to 4, the rest of the story. The helpers go through model_ at each
// call, so they follow a test that puts a new model in its place; references to styles and tables
// of the old model do not survive that.
class TableStylesTest : public ::testing::Test {
 protected:
  // Two tests also call this by hand after replacing model_, once per case. Clearing the history
  // leaves the loading of the text out of the undo steps, so a test that undoes or counts steps
  // meets just its own.
  void SetUp() override {
    SetDocumentPlainText(*model_, u"0\r\n1\r\n2\r\n3\r\n4",
                         DocumentModelChangeType::LoadNewDocument);
    model_->History().Clear();
  }
  PieceTable& Story() { return *model_->MainPieceTable(); }
  TableStyleCollection& Styles() { return TableStylesOf(*model_); }
  // The collection takes ownership, so the plain pointer is read before the move. The reference
  // stays good while the collection holds the style, but loading a new document ends that. A null
  // parent makes a root style that inherits nothing, not even from "Normal Table".
  TableStyle& NewStyle(const char16_t* name, TableStyle* parent) {
    auto style = std::make_unique<TableStyle>(model_.get(), parent, name);
    TableStyle* result = style.get();
    Styles().AddNewStyle(std::move(style));
    return *result;
  }
  // Each cell takes one paragraph, row by row, so the story needs rows x cells paragraphs from
  // first_paragraph on: (1, 2, 2) uses paragraphs 1 to 4. The story owns the table.
  Table& NewTable(int32_t first_paragraph, int32_t rows, int32_t cells) {
    return *TableCellsManagerOf(Story()).CreateTableCore(first_paragraph, rows, cells);
  }

  // Made before SetUp runs, which loads text into it.
  std::unique_ptr<DocumentModel> model_ = DocumentModel::Create();
};

// The order matters beyond this test: the others name the built-in styles by the literal indexes 0
// and 1, and expect the first style they add to a fresh document at index 2.
TEST_F(TableStylesTest, ANewDocumentHasTheBuiltInStylesInOrder) {
  TableCellStyleCollection& cell_styles = TableCellStylesOf(*model_);
  ASSERT_EQ(Styles().Count(), 2);
  ASSERT_EQ(cell_styles.Count(), 2);
  EXPECT_EQ(Styles().GetItem(0)->StyleName(), u"Normal Table");
  EXPECT_EQ(Styles().GetItem(1)->StyleName(), u"Table Simple 1");
  EXPECT_EQ(Styles().GetItem(1)->Parent(), Styles().GetItem(0));
  EXPECT_EQ(cell_styles.GetItem(0)->StyleName(), u"Normal Table Cell");
  EXPECT_EQ(cell_styles.GetItem(1)->StyleName(), u"Table Cell Simple 1");
  EXPECT_EQ(cell_styles.GetItem(1)->Parent(), cell_styles.GetItem(0));
  // The answer is an index into the collection, not a style, and it is -1 once that style has been
  // deleted.
  EXPECT_EQ(Styles().GetTableSimpleStyle(), 1);
  // "Normal Table": cell margins 108 left and right; "Table Simple 1": single borders of 10.
  const TableProperties& normal = Styles().GetItem(0)->TableProperties();
  EXPECT_TRUE(normal.GetUse(TableMasks::kMaskUseLeftMargin));
  EXPECT_EQ(normal.CellMargins().Left().Value(), 108);
  const TableProperties& simple = Styles().GetItem(1)->TableProperties();
  EXPECT_TRUE(simple.GetUse(TableMasks::kMaskUseInsideVerticalBorder));
  EXPECT_EQ(simple.Borders().InsideVerticalBorder().Style(), BorderLineStyle::Single);
  EXPECT_EQ(simple.Borders().InsideVerticalBorder().Width(), 10);
  EXPECT_TRUE(cell_styles.GetItem(1)->TableCellProperties().Borders().UseTopBorder());
}

// Loading a new document makes the style collections anew while the story keeps its tables'
// collection: a table made after that finds the new styles, not the freed ones.
TEST_F(TableStylesTest, TablesMadeAfterANewDocumentFindTheNewStyles) {
  // This table puts the story's table collection to use while the first style collections are
  // still alive. Without it the second table would not show that a collection already in use turns
  // to the new styles.
  NewTable(0, 1, 1);
  SetDocumentPlainText(*model_, u"a\r\nb", DocumentModelChangeType::LoadNewDocument);
  Table& table = NewTable(0, 1, 1);
  table.SetStyleIndex(Styles().GetTableSimpleStyle());
  ASSERT_NE(table.TableStyle(), nullptr);
  EXPECT_EQ(table.TableStyle(), Styles().GetItem(Styles().GetTableSimpleStyle()));
  const TableCell& cell = *table.Rows().First()->Cells().First();
  // The cell's style is compared by address with the one the present collections give for the same
  // index, so a pointer kept from before the load would fail here.
  EXPECT_EQ(cell.TableCellStyle(), TableStylesOf(*model_).GetTableCellStyle(cell.StyleIndex()));
}

// Deletion and the move of the tables are one undo step: the table goes from style 1 to style 0,
// and a single undo brings back both the style at its old index and the table's use of it.
TEST_F(TableStylesTest, DeletingAStyleInUseMovesItsTablesToTheDefault) {
  Table& table = NewTable(1, 1, 2);
  table.SetStyleIndex(1);
  model_->History().Clear();
  ASSERT_TRUE(Styles().Delete(Styles().GetItem(1)));
  EXPECT_EQ(table.StyleIndex(), 0);
  EXPECT_EQ(Styles().GetTableSimpleStyle(), -1);
  model_->Undo();
  EXPECT_EQ(table.StyleIndex(), 1);
  EXPECT_EQ(Styles().GetTableSimpleStyle(), 1);
}

// The walk hands over empty slots too, as null, so a callback given to ForEachStyle has to check
// its argument. Having no region at all shows in three ways: the style's own flag, the set's
// HasNonNullStyle and an empty mask.
TEST_F(TableStylesTest, AFreshConditionalSetVisitsThirteenEmptySlots) {
  TableStyle& style = NewStyle(u"Plain", nullptr);
  EXPECT_FALSE(style.HasConditionalStyleProperties());
  int32_t visits = 0;
  style.ConditionalStyleProperties().ForEachStyle([&](TableConditionalStyle* slot) {
    EXPECT_EQ(slot, nullptr);
    ++visits;
  });
  EXPECT_EQ(visits, 13);
  EXPECT_FALSE(style.ConditionalStyleProperties().HasNonNullStyle());
  EXPECT_TRUE(style
                  .GetConditionalPropertiesMask(ConditionalRowType::FirstRow,
                                                ConditionalColumnType::FirstColumn)
                  .Empty());
}

// A lookup returns the address of the one property object that supplies the value, so the checks
// compare addresses and not widths. For a cell in the first row and first column it tries the
// child's regions and goes on to the parent when none of them sets the value asked for.
TEST_F(TableStylesTest, RegionsAnswerStrongestFirstAndUpTheChain) {
  TableStyle& parent = NewStyle(u"Parent", nullptr);
  TableStyle& child = NewStyle(u"Child", &parent);
  TableConditionalStyle& first_row =
      parent.ConditionalStyleProperties().GetStyleSafe(Type::FirstRow);
  first_row.TableProperties().Borders().TopBorder().SetWidth(30);
  // The child's top-left corner sets nothing for the top border: the parent's first row answers.
  child.ConditionalStyleProperties().GetStyleSafe(Type::TopLeftCell);
  // Starts as the opposite of what is expected, so that the check below proves the lookup writes
  // its out parameter even when the answer is not an inside border.
  bool inside = true;
  const TableProperties* source =
      child.GetTableProperties(TableMasks::kMaskUseTopBorder, ConditionalRowType::FirstRow,
                               ConditionalColumnType::FirstColumn, true, inside);
  EXPECT_EQ(source, &first_row.TableProperties());
  EXPECT_FALSE(inside);
  // Regions count through the chain here: the child has no first row of its own. The first column
  // is answered by the top-left corner alone, as neither style has a first-column region; a corner
  // counts for its column.
  EXPECT_TRUE(child.HasRowStyle(ConditionalRowType::FirstRow));
  EXPECT_FALSE(child.HasRowStyle(ConditionalRowType::LastRow));
  EXPECT_TRUE(child.HasColumnStyle(ConditionalColumnType::FirstColumn));
  // The mask reads the style's own set only.
  EXPECT_EQ(child.GetConditionalPropertiesMask(ConditionalRowType::FirstRow,
                                               ConditionalColumnType::FirstColumn),
            RichEditConditionalTableStyleFormattingTypes{Type::TopLeftCell});
  // A cell inside the table asks a row-band style for the inside border its side faces.
  TableConditionalStyle& band =
      child.ConditionalStyleProperties().GetStyleSafe(Type::OddRowBanding);
  band.TableProperties().Borders().InsideVerticalBorder().SetWidth(20);
  // The mask asks for the left border, yet the band sets only the inside vertical one. With false
  // as the fourth argument the left side faces another cell, so the inside border answers and the
  // flag turns true to tell the caller which border of the returned object to read.
  source = child.GetTableProperties(TableMasks::kMaskUseLeftBorder, ConditionalRowType::OddRowBand,
                                    ConditionalColumnType::Normal, false, inside);
  EXPECT_EQ(source, &band.TableProperties());
  EXPECT_TRUE(inside);
}

// A region that sets none of a value does not answer for it: the first row's cells of a style
// whose first row only makes the text bold keep the whole table's borders and shading. The region
// may sit on the style itself or on the top of its chain.
TEST_F(TableStylesTest, ARegionThatSetsNoneOfAValueLeavesItToTheWholeTable) {
  struct Case {
    const char* name;
    bool region_on_parent;
  };
  for (const Case& c : {Case{"region on the style", false}, Case{"region on the parent", true}}) {
    SCOPED_TRACE(c.name);
    TableStyle& top = NewStyle(c.region_on_parent ? u"Boxed parent" : u"Boxed", nullptr);
    // For a region on the style itself both names refer to one object. In the other case the child
    // is empty, and both the borders and the region have to come from its parent.
    TableStyle& style = c.region_on_parent ? NewStyle(u"Boxed child", &top) : top;
    BordersBase& borders = top.TableProperties().Borders();
    // Four different widths, so that each border read from a cell tells which border of the style
    // it came from.
    const std::pair<BorderBase*, int32_t> widths[] = {{&borders.TopBorder(), 31},
                                                      {&borders.LeftBorder(), 32},
                                                      {&borders.BottomBorder(), 33},
                                                      {&borders.InsideHorizontalBorder(), 34}};
    for (const auto& [border, width] : widths) {
      border->SetStyle(BorderLineStyle::Single);
      border->SetWidth(width);
    }
    top.TableCellProperties().SetBackgroundColor(0xFF00FF00);
    top.ConditionalStyleProperties()
        .GetStyleSafe(Type::FirstRow)
        .CharacterProperties()
        .SetFontBold(true);
    Table& table = NewTable(0, 2, 2);
    table.SetStyleIndex(Styles().IndexOf(&style));
    // The look must switch the first row on, or row 0 would not count as one. The types are then
    // reset so that they are computed with the new look and style.
    table.TableProperties().SetTableLook(
        RichEditTableLookTypes{RichEditTableLookType::ApplyFirstRow});
    table.ResetConditionalTypes(0);
    const TableCell& first = *table.FirstRow()->FirstCell();
    const TableCell& below = *table.LastRow()->FirstCell();
    // Without this the checks below could pass for the wrong reason: in an ordinary row the bold
    // region would not be asked at all.
    ASSERT_EQ(table.GetRowTypeByIndex(0), ConditionalRowType::FirstRow);
    EXPECT_EQ(first.GetActualTopCellBorder().Width(), 31);
    EXPECT_EQ(first.GetActualLeftCellBorder().Width(), 32);
    // The bottom of the first cell lies between the two rows, so it takes the inside horizontal
    // border, 34, and not the table's bottom border, 33. The cell below shows the same 34 at its
    // top, and has 33 at its bottom because it ends the table.
    EXPECT_EQ(first.GetActualBottomCellBorder().Width(), 34);
    EXPECT_EQ(below.GetActualTopCellBorder().Width(), 34);
    EXPECT_EQ(below.GetActualBottomCellBorder().Width(), 33);
    EXPECT_EQ(first.BackgroundColor(), 0xFF00FF00u);
    // The region still answers for what it sets.
    const CharacterProperties* bold =
        style.GetCharacterProperties(UsedCharacterFormattingOption::UseFontBold,
                                     ConditionalRowType::FirstRow, ConditionalColumnType::Normal);
    // Guards the next line, as the lookup answers null when nothing in the chain sets the value.
    ASSERT_NE(bold, nullptr);
    EXPECT_TRUE(bold->FontBold());
  }
}

TEST_F(TableStylesTest, AddingABandStyleSetsAnUnsetBandSizeAndResetsTables) {
  TableStyle& style = NewStyle(u"Banded", nullptr);
  Table& table = NewTable(1, 2, 1);
  // A known type is put in by hand, so that finding Unknown later shows a reset. Unknown means the
  // type has to be computed again. The table does not even use the style being changed: the reset
  // reaches it all the same.
  table.FirstRow()->SetConditionalType(ConditionalRowType::Normal);
  style.ConditionalStyleProperties().AddStyle(
      std::make_unique<TableConditionalStyle>(style, Type::OddRowBanding));
  EXPECT_TRUE(style.TableProperties().UseTableStyleRowBandSize());
  EXPECT_EQ(style.TableProperties().TableStyleRowBandSize(), 1);
  EXPECT_EQ(table.FirstRow()->ConditionalType(), ConditionalRowType::Unknown);
  // An unset band size became 1 when the first band was added. A size already there must survive
  // the next band: 3 stays 3.
  style.TableProperties().SetTableStyleRowBandSize(3);
  style.ConditionalStyleProperties().AddStyle(
      std::make_unique<TableConditionalStyle>(style, Type::EvenRowBanding));
  EXPECT_EQ(style.TableProperties().TableStyleRowBandSize(), 3);
  EXPECT_TRUE(style.HasRowBandingStyleProperties());
  EXPECT_FALSE(style.HasColumnBandingStyleProperties());
}

// Making a region of a document's style is an edit: one undo takes away the region made, with
// the values written into it and a band size it set, or gives back the region it replaced; redo
// puts back the same region. Which regions a style has decides its tables' rows and bands, so the
// tables compute them again each way.
TEST_F(TableStylesTest, UndoTakesBackARegionMadeOrReplacedInADocumentsStyle) {
  struct Case {
    const char* what;
    Type type;
    bool replaces;
  } const cases[] = {
      {"a first column made", Type::FirstColumn, false},
      {"a last row made", Type::LastRow, false},
      {"an odd row band made", Type::OddRowBanding, false},
      {"a first row replaced", Type::FirstRow, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case needs a fresh document, since undo steps and styles of the case before would
    // disturb the counts and indexes. SetUp has to follow at once, as it fills the new model and
    // clears its history.
    model_ = DocumentModel::Create();
    SetUp();
    TableStyle& style = NewStyle(u"Regions", Styles().GetItem(0));
    TableConditionalStyleProperties& regions = style.ConditionalStyleProperties();
    TableConditionalStyle* old = nullptr;
    if (c.replaces) {
      old = &regions.GetStyleSafe(c.type);
      old->CharacterProperties().SetFontItalic(true);
    }
    Table& table = NewTable(1, 2, 2);
    table.SetTableStyleIndexCore(Styles().IndexOf(&style));
    // From here on the history counts only the edit under test; the style, the replaced region and
    // the table were made before it.
    model_->History().Clear();
    TableConditionalStyle* made = nullptr;
    {
      // Gathers the new region, a band size it may set and the bold value into one undo step. The
      // inner block ends the transaction before the history is counted.
      HistoryTransaction transaction(&model_->History());
      if (c.replaces) {
        auto fresh = std::make_unique<TableConditionalStyle>(style, c.type);
        // Read before the move, to check later that this very object is in the slot.
        made = fresh.get();
        regions.AddStyle(std::move(fresh));
      } else {
        made = &regions.GetOrAddStyle(c.type);
      }
      made->CharacterProperties().SetFontBold(true);
    }
    ASSERT_EQ(model_->History().Count(), 1);
    ASSERT_EQ(regions.GetItem(c.type), made);
    // Asking for a region that exists gives the same object and must add no undo step; otherwise
    // merely reaching for a region would fill the history.
    EXPECT_EQ(&regions.GetOrAddStyle(c.type), made);
    EXPECT_EQ(model_->History().Count(), 1) << "a region there already is no edit";
    // Run before the undo and again before the redo: both must leave Unknown behind, and without a
    // fresh Normal the second check would pass on what the first left.
    const auto set_rows = [&table] {
      table.FirstRow()->SetConditionalType(ConditionalRowType::Normal);
    };
    set_rows();
    model_->Undo();
    // For a region that was made, old is null and the slot is empty again. For a replaced one it
    // is the same object as before, so the history has to keep a region alive while it is out of
    // the style.
    EXPECT_EQ(regions.GetItem(c.type), old);
    if (old != nullptr) {
      EXPECT_TRUE(old->CharacterProperties().FontItalic());
      // The bold value was written into the new region; the old one must come back without it.
      EXPECT_FALSE(old->CharacterProperties().GetUse(UsedCharacterFormattingOption::UseFontBold));
    }
    EXPECT_FALSE(style.TableProperties().UseTableStyleRowBandSize());
    EXPECT_EQ(table.FirstRow()->ConditionalType(), ConditionalRowType::Unknown);
    set_rows();
    model_->Redo();
    // The pointer itself is compared: redo must not build an equal region, as later steps and
    // callers may still refer to this one.
    ASSERT_EQ(regions.GetItem(c.type), made);
    EXPECT_TRUE(made->CharacterProperties().FontBold());
    // Only the odd row band sets a band size, so in the other three cases the style must still
    // have none after redo.
    EXPECT_EQ(style.TableProperties().UseTableStyleRowBandSize(), c.type == Type::OddRowBanding);
    EXPECT_EQ(table.FirstRow()->ConditionalType(), ConditionalRowType::Unknown);
  }
}

// The active story is not the only one with tables: a header's table reads the styles too.
TEST_F(TableStylesTest, AddingAConditionalStyleResetsTheTablesOfEveryStory) {
  Section& section = *model_->Sections().GetItem(0);
  section.Headers().Add(RichEditHeaderFooterType::Odd);
  PieceTable& header =
      DocumentModel::PieceTableOf(*section.Headers().GetObject(RichEditHeaderFooterType::Odd));
  Table* in_header = InsertTable(header, 0, 2, 1);
  Table& in_body = NewTable(1, 2, 1);
  // Both the row's and the cell's type are given known values, as they are stored apart and each
  // has to be reset in both stories.
  for (Table* table : {in_header, &in_body}) {
    table->FirstRow()->SetConditionalType(ConditionalRowType::Normal);
    table->FirstRow()->FirstCell()->SetConditionalType(ConditionalColumnType::Normal);
  }
  TableStyle& style = NewStyle(u"Banded", nullptr);
  style.ConditionalStyleProperties().AddStyle(
      std::make_unique<TableConditionalStyle>(style, Type::OddRowBanding));
  for (Table* table : {in_header, &in_body}) {
    EXPECT_EQ(table->FirstRow()->ConditionalType(), ConditionalRowType::Unknown);
    EXPECT_EQ(table->FirstRow()->FirstCell()->ConditionalType(), ConditionalColumnType::Unknown);
  }
}

TEST_F(TableStylesTest, CopyingByNameAnswersTheExistingIndex) {
  auto target = DocumentModel::Create();
  TableStyle& style = NewStyle(u"Shared", Styles().GetItem(1));
  // The target holds its two built-in styles, so the copy arrives as the third. Its parent has to
  // be the target's own "Table Simple 1", because a pointer to the source's style would tie two
  // documents together.
  const int32_t copied = style.Copy(*target);
  TableStyleCollection& target_styles = TableStylesOf(*target);
  ASSERT_EQ(target_styles.Count(), 3);
  EXPECT_EQ(target_styles.GetItem(copied)->StyleName(), u"Shared");
  EXPECT_EQ(target_styles.GetItem(copied)->Parent(), target_styles.GetItem(1));
  // Styles are matched by name: a second copy adds nothing and gives the first one's index, and a
  // built-in style gives the index of its namesake in the target.
  EXPECT_EQ(style.Copy(*target), copied);
  EXPECT_EQ(target_styles.Count(), 3);
  EXPECT_EQ(Styles().GetItem(1)->Copy(*target), 1);
}

TEST_F(TableStylesTest, AParentCycleFromAFileIsBrokenAndWalksStayBounded) {
  TableStyle& a = NewStyle(u"A", nullptr);
  TableStyle& b = NewStyle(u"B", &a);
  // Closes the ring A to B to A. The lookups below must end although following parents never
  // reaches a null one, and they find nothing because neither style sets anything.
  a.SetParentStyleCore(&b);  // as a reader may leave it
  EXPECT_FALSE(b.HasRowStyle(ConditionalRowType::FirstRow));
  EXPECT_EQ(b.GetTableRowProperties(TableRowPropertiesOptions::kMaskUseHeight,
                                    ConditionalRowType::Normal),
            nullptr);
  // One cut is enough to open the ring, and the check leaves it free which of the two styles loses
  // its parent.
  BreakParentCycles(Styles());
  EXPECT_TRUE(a.Parent() == nullptr || b.Parent() == nullptr);
}

// A chain longer than the styles a lookup holds in place answers from its far end, and so does
// one that a file closed into a cycle deep down.
TEST_F(TableStylesTest, ALongChainAnswersFromItsRoot) {
  TableStyle& root = NewStyle(u"Root", nullptr);
  root.TableProperties().Borders().TopBorder().SetWidth(30);
  // The chain has twelve styles, the root at 0 and the last at 11, each the child of the one
  // before. A lookup from depth n passes n + 1 styles before the root answers, so depths 7, 8 and
  // 9 walk 8, 9 and 10 of them.
  std::vector<TableStyle*> chain{&root};
  for (int32_t i = 1; i < 12; ++i)
    chain.push_back(&NewStyle(
        (u"Level " + std::u16string(1, static_cast<char16_t>(u'a' + i))).c_str(), chain.back()));
  const auto top_border_source = [&](const TableStyle& style) {
    return style.GetTableProperties(TableMasks::kMaskUseTopBorder, ConditionalRowType::Normal,
                                    ConditionalColumnType::Normal);
  };
  for (const size_t depth : {size_t{1}, size_t{7}, size_t{8}, size_t{9}, size_t{11}})
    EXPECT_EQ(top_border_source(*chain[depth]), &root.TableProperties()) << "depth " << depth;
  // Levels 2 to 11 in a cycle: none of them sets the border, and the walk ends.
  chain[2]->SetParentStyleCore(chain[11]);
  // Going up from 11 now leads down to 2 and back to 11, so the root with its border is out of
  // reach. The right answer is null, not the root's properties.
  EXPECT_EQ(top_border_source(*chain[11]), nullptr);
}

TEST_F(TableStylesTest, ADeletedStyleRefusesLookups) {
  TableStyle& style = NewStyle(u"Gone", nullptr);
  // Deleting takes the style out of use but does not free the object, which is why the reference
  // can still be asked. A lookup on it throws instead of answering null, so a stale use is
  // noticed.
  ASSERT_TRUE(Styles().Delete(&style));
  EXPECT_THROW(
      style.GetTableCellProperties(TableCellPropertiesOptions::kMaskUseLeftMargin,
                                   ConditionalRowType::Normal, ConditionalColumnType::Normal),
      RichEditException);
}

TEST_F(TableStylesTest, ATableStyleKeepsOnlyTheLookAndPreferredWidthOfTheTable) {
  Table& table = NewTable(1, 1, 2);
  TableProperties& own = table.TableProperties();
  // The table and its first cell get values of both kinds: those that survive a new style, and
  // borders and a margin that would hide the style's own if they stayed.
  own.PreferredWidth().SetType(WidthUnitType::ModelUnits);
  own.PreferredWidth().SetValue(5000);
  own.SetTableLook(RichEditTableLookTypes{RichEditTableLookType::ApplyFirstRow});
  own.Borders().LeftBorder().SetWidth(40);
  own.CellMargins().Left().SetValue(200);
  TableCell& cell = *table.FirstRow()->FirstCell();
  cell.Properties().PreferredWidth().SetValue(1000);
  cell.Properties().Borders().TopBorder().SetWidth(15);
  model_->History().Clear();

  // Style 1 is "Table Simple 1". The use flags are what is checked, as they decide whether a value
  // is the table's own or is left to the style: width and look keep theirs, the left border and
  // left margin lose theirs, and a cell keeps only its preferred width of the two values set.
  ApplyTableStyleCore(Story(), {&table}, 1);
  EXPECT_EQ(table.StyleIndex(), 1);
  EXPECT_TRUE(own.UsePreferredWidth());
  EXPECT_EQ(own.PreferredWidth().Value(), 5000);
  EXPECT_TRUE(own.GetUse(TableMasks::kMaskUseTableLook));
  EXPECT_FALSE(own.GetUse(TableMasks::kMaskUseLeftBorder));
  EXPECT_FALSE(own.GetUse(TableMasks::kMaskUseLeftMargin));
  EXPECT_TRUE(cell.Properties().GetUse(TableCellPropertiesOptions::kMaskUsePreferredWidth));
  EXPECT_FALSE(cell.Properties().Borders().UseTopBorder());
  // One undo step brings everything back.
  model_->Undo();
  EXPECT_EQ(table.StyleIndex(), 0);
  EXPECT_TRUE(own.GetUse(TableMasks::kMaskUseLeftBorder));
  EXPECT_TRUE(cell.Properties().Borders().UseTopBorder());
}

TEST_F(TableStylesTest, ACellReportsTheRegionsOfItsTableStyle) {
  TableStyle& style = NewStyle(u"Regions", nullptr);
  style.ConditionalStyleProperties().GetStyleSafe(Type::FirstRow);
  style.ConditionalStyleProperties().GetStyleSafe(Type::TopLeftCell);
  style.ConditionalStyleProperties().GetStyleSafe(Type::WholeTable);
  Table& table = NewTable(1, 2, 2);
  table.SetStyleIndex(Styles().IndexOf(&style));
  table.TableProperties().SetTableLook(RichEditTableLookTypes{
      RichEditTableLookType::ApplyFirstRow, RichEditTableLookType::ApplyFirstColumn});
  // The look also switches the first column on, but the style has no such region, so it is not
  // reported. The last cell lies in the second row and second column and is left with the whole
  // table alone.
  EXPECT_EQ(table.GetTableCellConditionalTypes(*table.FirstRow()->FirstCell()),
            (RichEditConditionalTableStyleFormattingTypes{Type::TopLeftCell, Type::FirstRow,
                                                          Type::WholeTable}));
  EXPECT_EQ(table.GetTableCellConditionalTypes(*table.LastRow()->LastCell()),
            RichEditConditionalTableStyleFormattingTypes{Type::WholeTable});
}

TEST_F(TableStylesTest, ACellTakesFromItsCellStyleBeforeTheTableStyle) {
  TableCellStyleCollection& cell_styles = TableCellStylesOf(*model_);
  Table& table = NewTable(1, 1, 2);
  TableCell& styled = *table.FirstRow()->FirstCell();
  TableCell& plain = *table.FirstRow()->LastCell();
  styled.SetStyleIndex(1);
  ITableCellStyle* style = styled.TableCellStyle();
  ASSERT_EQ(style, cell_styles.GetItem(1));
  EXPECT_EQ(style->Parent(), cell_styles.GetItem(0));
  const int32_t top = TableCellPropertiesOptions::kMaskUseTopBorder;
  // Compared by address: the source is the object that supplies the value, in the order the cell's
  // own properties, its cell style, then the table's style. The second cell, which was not given
  // cell style 1, must not be answered by it.
  EXPECT_EQ(&styled.GetCellPropertiesSource(top), &style->TableCellProperties());
  EXPECT_NE(&plain.GetCellPropertiesSource(top), &style->TableCellProperties());
  styled.Properties().Borders().TopBorder().SetWidth(30);  // its own value wins
  EXPECT_EQ(&styled.GetCellPropertiesSource(top), &styled.Properties());
}

TEST_F(TableStylesTest, MergedFormattingTakesEachLevelInItsOrder) {
  Table& table = NewTable(1, 1, 2);
  table.SetStyleIndex(1);  // "Table Simple 1": margins from "Normal Table", single borders of 10
  table.TableProperties().Borders().TopBorder().SetWidth(40);
  // The table's own value comes first: 40 at the top, while the bottom falls through to the
  // style's 10. The parent merge leaves the table's own values out, so its top is 10 again, and
  // the margin of 108 comes from one level further up.
  const MergedTableProperties own_first = table.GetMergedWithStyleTableProperties();
  EXPECT_EQ(own_first.Info().borders.top_border.width, 40);
  EXPECT_EQ(own_first.Info().borders.bottom_border.width, 10);
  const MergedTableProperties parent = table.GetParentMergedTableProperties();
  EXPECT_EQ(parent.Info().borders.top_border.width, 10);
  EXPECT_EQ(parent.Info().cell_margins.left.value, 108);

  TableCell& cell = *table.FirstRow()->FirstCell();
  cell.SetStyleIndex(1);  // "Table Cell Simple 1" sets the cell's top border
  const BorderInfo from_cell_style =
      TableCellStylesOf(*model_).GetItem(1)->TableCellProperties().Borders().TopBorder().Info();
  // The cell style's border wins although the table sets a top border of its own, 40.
  EXPECT_EQ(cell.GetParentMergedTableCellProperties().Info().borders.top_border, from_cell_style);
  EXPECT_TRUE(table.FirstRow()->GetParentMergedTableRowProperties().Options().GetValue(
      TableRowPropertiesOptions::kMaskUseHeight));
}

TEST_F(TableStylesTest, AMarginThatIsNotAbsoluteAddsNothingToTheTableWidth) {
  Table& table = NewTable(1, 1, 2);
  table.SetStyleIndex(0);  // "Normal Table": left and right cell margins of 108
  // The two margins are added to the width: 1000 + 108 + 108 = 1216. With true as the second
  // argument they are left out.
  EXPECT_EQ(table.GetTableWidth(1000, false), 1216);
  EXPECT_EQ(table.GetTableWidth(1000, true), 1000);
  MarginUnitBase& left = table.TableProperties().CellMargins().Left();
  left.SetValue(500);
  // The value 500 remains stored, but its type makes it count as nothing. As the table's own
  // margin it still replaces the style's 108 on the left, so the width is 1000 + 0 + 108 = 1108,
  // neither 1608 nor 1216.
  left.SetType(WidthUnitType::Nil);
  EXPECT_EQ(Table::GetLayoutMarginValue(left), 0);
  EXPECT_EQ(table.GetTableWidth(1000, false), 1108);
}

// New content loaded into the same model makes new formatting caches: the styles made before
// must go with the old ones, or their property indexes point past the new caches.
TEST_F(TableStylesTest, LoadingNewContentStartsAgainFromTheBuiltInStyles) {
  NewStyle(u"Mine", Styles().GetItem(1));
  SetDocumentPlainText(*model_, u"a\r\nb", DocumentModelChangeType::LoadNewDocument);
  TableCellStyleCollection& cell_styles = TableCellStylesOf(*model_);
  ASSERT_EQ(Styles().Count(), 2);
  ASSERT_EQ(cell_styles.Count(), 2);
  // A name that is not found gives -1, so the style added before the load is gone. The reference
  // NewStyle returned must not be used after the load, and the test does not keep it.
  EXPECT_EQ(Styles().GetStyleIndexByName(u"Mine"), -1);
  // Reading real values, and not just counting styles, shows that the property indexes of the new
  // styles fit the new caches.
  const TableProperties& simple = Styles().GetItem(1)->TableProperties();
  EXPECT_EQ(simple.Borders().InsideVerticalBorder().Width(), 10);
  EXPECT_EQ(Styles().GetItem(0)->TableProperties().CellMargins().Left().Value(), 108);
  EXPECT_TRUE(cell_styles.GetItem(1)->TableCellProperties().Borders().UseTopBorder());
  Table& table = NewTable(0, 1, 2);
  table.SetStyleIndex(Styles().GetTableSimpleStyle());
  EXPECT_EQ(table.StyleIndex(), 1);
}

}  // namespace
}  // namespace qw

namespace qw {
namespace {

// A paragraph in a cell takes what its own style leaves open from the table's style, before the
// document defaults; a special table style asked for in its place replaces it, and asked for
// without a style leaves the table out.
TEST_F(TableStylesTest, ParagraphsInACellTakeTheTableStylesFormatting) {
  TableStyle& spaced = NewStyle(u"Spaced", Styles().GetItem(0));
  spaced.ParagraphProperties().SetSpacingAfter(240);
  spaced.ParagraphProperties().SetLeftIndent(90);
  spaced.CharacterProperties().SetFontBold(true);
  // It has no parent and sets only the spacing, so whatever else shows up with it in place cannot
  // come from the chain of "Spaced".
  TableStyle& special = NewStyle(u"Special", nullptr);
  special.ParagraphProperties().SetSpacingAfter(480);
  const int32_t spaced_index = Styles().IndexOf(&spaced);
  Table& table = NewTable(1, 1, 2);
  table.SetTableStyleIndexCore(spaced_index);
  Paragraph& outside = *Story().Paragraphs()[0];
  Paragraph& inside = *Story().Paragraphs()[1];
  // The paragraph's own indent of 30 has to win over the 90 from the table's style, while the
  // spacing of 240, which it leaves open, comes through.
  inside.ParagraphProperties().SetLeftIndent(30);

  // Paragraph 0 lies before the table. Outside a cell both indexes are -1, so a caller has to
  // check them before using them.
  EXPECT_EQ(outside.GetTableStyleIndex(), -1);
  EXPECT_EQ(outside.GetTableStyleCharacterPropertiesIndex(), -1);
  EXPECT_EQ(outside.GetMergedParagraphProperties().Info().spacing_after, 0);
  EXPECT_EQ(inside.GetTableStyleIndex(), spaced_index);
  EXPECT_EQ(inside.GetTableStyleCharacterPropertiesIndex(), spaced.CharacterProperties().Index());
  EXPECT_EQ(inside.GetMergedParagraphProperties().Info().spacing_after, 240);
  EXPECT_EQ(inside.GetMergedParagraphProperties().Info().left_indent, 30);
  EXPECT_TRUE(inside.GetMergedCharacterProperties().Info().font_bold);
  EXPECT_FALSE(outside.GetMergedCharacterProperties().Info().font_bold);

  const MergedParagraphProperties with_special =
      inside.GetParentMergedWithTableStyleParagraphProperties({.use = true, .style = &special});
  EXPECT_EQ(with_special.Info().spacing_after, 480);
  // With use set, the missing style means no table style at all, not a return to the table's own:
  // the spacing falls from 240 to the default 0, and the text is no longer bold.
  const MergedParagraphProperties without_table =
      inside.GetParentMergedWithTableStyleParagraphProperties({.use = true});
  EXPECT_EQ(without_table.Info().spacing_after, 0);
  EXPECT_FALSE(inside.GetMergedCharacterProperties({.use = true}).Info().font_bold);
}

// The layout reads merged formatting on its own thread: reading a region must never make the
// region's property objects, only merge those an edit made.
TEST_F(TableStylesTest, ReadingARegionsFormattingMakesNoPropertyObjects) {
  TableStyle& style = NewStyle(u"Headed", Styles().GetItem(0));
  auto first_row = std::make_unique<TableConditionalStyle>(style, Type::FirstRow);
  // Taken before the region moves into the style, which owns it from then on.
  TableConditionalStyle& region = *first_row;
  style.ConditionalStyleProperties().AddStyle(std::move(first_row));
  Table& table = NewTable(1, 1, 2);
  table.SetTableStyleIndexCore(Styles().IndexOf(&style));
  Paragraph& inside = *Story().Paragraphs()[1];
  // Goes through the merges and the single-object lookups alike, since either could make a
  // property object on the way. It answers the merged spacing, so the same calls can be checked
  // before and after the edit.
  const auto read = [&] {
    const auto row = ConditionalRowType::FirstRow;
    const auto column = ConditionalColumnType::Normal;
    (void)style.GetMergedCharacterProperties(row, column);
    (void)style.GetMergedTableCellProperties(row, column);
    (void)style.GetMergedTableRowProperties(row);
    (void)inside.GetMergedCharacterProperties();
    // The lookups of the one object that supplies a value, as the layout asks a cell.
    (void)style.GetTableRowProperties(TableRowPropertiesOptions::kMaskUseHeight, row);
    (void)style.GetTableCellProperties(TableCellPropertiesOptions::kMaskUseBackgroundColor, row,
                                       column);
    (void)style.GetCharacterProperties(UsedCharacterFormattingOption::UseFontBold, row, column);
    (void)style.GetParagraphProperties(UsedParagraphFormattingOption::UseSpacingAfter, row, column);
    return style.GetMergedParagraphProperties(row, column).Info().spacing_after;
  };
  EXPECT_EQ(read(), 0);
  // The Find methods answer null for an object not made yet. The plain accessors cannot be used
  // for this check, because they make the object they return, as the edit below relies on.
  EXPECT_EQ(region.FindCharacterProperties(), nullptr);
  EXPECT_EQ(region.FindParagraphProperties(), nullptr);
  EXPECT_EQ(region.FindTableCellProperties(), nullptr);
  EXPECT_EQ(region.FindTableRowProperties(), nullptr);
  region.ParagraphProperties().SetSpacingAfter(120);
  // Skipping objects that do not exist must not skip those that do: once the region has a spacing,
  // the same reads give 120.
  EXPECT_EQ(read(), 120);
}

// A table style's table, row and cell formatting changed in a document that shows it, the whole
// table's and a region's: the update reports the story as changed for layout, as a change of the
// style's paragraph formatting does, so that the tables taking the style are laid out again.
TEST_F(TableStylesTest, AChangeOfAStylesTableRowOrCellFormattingReportsTheStoryForLayout) {
  using Change = void (*)(TableStyle&);
  struct Case {
    const char* what;
    Change change;
  } const cases[] = {
      {"the style's table borders",
       [](TableStyle& s) { s.TableProperties().Borders().TopBorder().SetWidth(40); }},
      {"the style's row height",
       [](TableStyle& s) { s.TableRowProperties().Height().SetValue(400); }},
      {"the style's cell borders",
       [](TableStyle& s) { s.TableCellProperties().Borders().BottomBorder().SetWidth(60); }},
      {"the first row's table borders",
       [](TableStyle& s) {
         // The region is there already, so this changes a value in it and does not add a region,
         // which would reset the tables for a reason of its own.
         s.ConditionalStyleProperties()
             .GetStyleSafe(Type::FirstRow)
             .TableProperties()
             .Borders()
             .TopBorder()
             .SetWidth(40);
       }},
      {"the first row's row height",
       [](TableStyle& s) {
         s.ConditionalStyleProperties()
             .GetStyleSafe(Type::FirstRow)
             .TableRowProperties()
             .Height()
             .SetValue(400);
       }},
      {"the first row's cell borders",
       [](TableStyle& s) {
         s.ConditionalStyleProperties()
             .GetStyleSafe(Type::FirstRow)
             .TableCellProperties()
             .Borders()
             .BottomBorder()
             .SetWidth(120);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    model_ = DocumentModel::Create();
    SetUp();
    TableStyle& style = NewStyle(u"Ruled", Styles().GetItem(0));
    // The region's objects are made before the change is looked at.
    style.ConditionalStyleProperties().GetStyleSafe(Type::FirstRow).TableCellProperties();
    // Covers paragraphs 1 to 4, the range the last checks compare with.
    Table& table = NewTable(1, 2, 2);
    table.SetTableStyleIndexCore(Styles().IndexOf(&style));
    DocumentModelPosition start;
    DocumentModelPosition end;
    bool layout_reset = false;
    // The handler runs when the update ends and copies out what it needs from the deferred
    // changes. If it never ran, layout_reset would stay false and the test would fail.
    const auto subscription = model_->Events().EndDocumentUpdate().Add(
        [&](DocumentModel*, const DocumentUpdateCompleteEventArgs& e) {
          auto* deferred = static_cast<DocumentModelDeferredChanges*>(e.DeferredChanges());
          start = deferred->ChangeStart();
          end = deferred->ChangeEnd();
          layout_reset =
              deferred->ChangeActions().Contains(DocumentModelChangeAction::ResetPrimaryLayout);
        });
    model_->BeginUpdate();
    c.change(style);
    model_->EndUpdate();
    // The handler refers to locals of this pass of the loop, so it has to be removed before they
    // go out of scope.
    model_->Events().EndDocumentUpdate().Remove(subscription);
    EXPECT_TRUE(layout_reset);
    const int32_t table_start = Story().Paragraphs()[1]->FirstRunIndex();
    const int32_t table_end = Story().Paragraphs()[4]->LastRunIndex();
    // The reported range may be wider than the table but must cover it whole, from the first run
    // of its first paragraph to the last run of its last; a smaller range would leave some cells
    // with their old layout.
    EXPECT_LE(start.RunIndex(), table_start);
    EXPECT_GE(end.RunIndex(), table_end);
  }
}

}  // namespace
}  // namespace qw
