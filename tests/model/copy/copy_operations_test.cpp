/*
 * Builds small documents, copies ranges between models and compares the outcome through text
 * dumps, counts and properties. CopyToNewModel copies a range out through the copy command,
 * InsertModel puts one model into another, and PasteFirstRow drives the section operation
 * directly. Log positions count one per character and one per paragraph mark, section mark or
 * separator, so the numbers in the cases follow from the texts the source builders make. A new
 * model already holds a closing paragraph mark, which is why the dump of a partial copy ends in a
 * mark that the range did not contain.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/exception.h"
#include "model/copy/copy_section_operation.h"
#include "model/copy/document_model_copy_command.h"
#include "model/copy/document_model_copy_manager.h"
#include "model/copy/insert_converted_content.h"
#include "model/core/document_capabilities_options.h"
#include "model/core/history.h"
#include "model/document/document_model.h"
#include "model/document/model_dump.h"
#include "model/document/piece_table.h"
#include "model/document/section.h"
#include "model/document/section_collection.h"
#include "model/document/section_headers_footers.h"
#include "model/drawing/floating_object_anchor_run.h"
#include "model/editing/copy_fields_operation.h"
#include "model/editing/run_property_modifiers.h"
#include "model/formatting/range_permission_properties.h"
#include "model/formatting/styles.h"
#include "model/formatting/tab_formatting_info.h"
#include "model/marks/bookmark.h"
#include "model/marks/piece_table_marks.h"
#include "model/numbering/document_numbering.h"
#include "model/numbering/numbering_list.h"
#include "model/numbering/piece_table_numbering.h"
#include "model/story/simple_paragraph.h"
#include "model/story_formatting/piece_table_formatting.h"
#include "model/tables/story_tables.h"
#include "model/tables/table.h"
#include "model/tables/table_styles.h"

namespace qw {
namespace {

using testing_dump::Number;

// The main story: runs separated by "|", bold runs starred, "¶" and "§" for marks, then the
// tables as "T<rows>x<cells of the first row>@<nesting>".
std::u16string Dump(const DocumentModel& model) {
  const PieceTable& main = *model.MainPieceTable();
  std::u16string out = testing_dump::RunsDump(main, /*star_bold=*/true);
  // A story may have no tables object at all, and then nothing follows the runs. A table without
  // rows is printed with 0 cells, since FirstRow() is not asked for then. A 2 x 2 table at the
  // outer level adds " T2x2@0".
  if (const StoryTables* tables = FindStoryTables(main)) {
    for (int32_t t = 0; t < tables->Tables().Count(); ++t) {
      const Table& table = *tables->Tables().GetTable(t);
      out += u" T" + Number(table.Rows().Count()) + u"x" +
             Number(table.Rows().Count() ? table.FirstRow()->CellCount() : 0) + u"@" +
             Number(table.NestedLevel());
    }
  }
  return out;
}

PieceTable& Main(DocumentModel& model) { return *model.MainPieceTable(); }

std::unique_ptr<DocumentModel> CopyToNewModel(DocumentModel& source, int32_t from, int32_t length,
                                              bool allow_copy_whole_field_result = false) {
  // The range runs from "from" up to, but not including, from + length. In TextSource, 3 and 6
  // take positions 3 to 8, "lo wor".
  auto target = DocumentModel::Create();
  DocumentModelCopyOptions options(from, length);
  DocumentModelCopyCommand command(Main(source), *target, options);
  command.SetSuppressFieldsUpdate(true);
  command.SetAllowCopyWholeFieldResult(allow_copy_whole_field_result);
  command.Execute();
  return target;
}

void InsertModel(DocumentModel& target, int32_t log_position, DocumentModel& source) {
  // The insertion is one history step, which the undo tests rely on. The source's closing
  // paragraph mark is not added to the target: a model holding "world" and its mark goes into
  // "abcd" as text alone.
  PieceTableInsertContentConvertedToDocumentModelCommand command(
      Main(target), source, log_position, RichEditInsertOptions::KeepSourceFormatting, false);
  command.SetSuppressFieldsUpdate(true);
  command.Execute();
}

// "Hello world¶Second line¶end" with "world" bold.
std::unique_ptr<DocumentModel> TextSource() {
  auto model = DocumentModel::Create();
  // Positions when done: "Hello world" 0 to 10, its mark 11, "Second line" 12 to 22, its mark 23,
  // "end" 24 to 26 and the closing mark 27. The text is built front to back, so a later position
  // has to count the marks made before it.
  Main(*model).InsertText(0, u"Hello world");
  Main(*model).InsertParagraph(11);
  Main(*model).InsertText(12, u"Second line");
  Main(*model).InsertParagraph(23);
  Main(*model).InsertText(24, u"end");
  Main(*model).Formatting().ApplyCharacterFormatting(6, 5, *CreateRunFontBoldModifier(true));
  return model;
}

// --- Copying ranges out and back -------------------------------------------------------------

TEST(DocumentModelCopyCommand, ARangeCopiedOutAndInsertedBackGivesTheSameContent) {
  struct Case {
    int32_t from, length;
    std::u16string expected;
  };
  // The second range takes positions 6 to 14: "world", the mark at 11 and "Sec". The third stops
  // before the closing mark at 27, so the mark at the end of its dump is the new model's own.
  const Case cases[] = {
      {3, 6, u"lo |*wor|\u00B6"},
      {6, 9, u"*world|\u00B6|Sec|\u00B6"},
      {0, 27, u"Hello |*world|\u00B6|Second line|\u00B6|end|\u00B6"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.from);
    auto source = TextSource();
    auto copy = CopyToNewModel(*source, c.from, c.length);
    EXPECT_EQ(Dump(*copy), c.expected);
    // And back into an empty document: the same runs, marks and formatting.
    auto back = DocumentModel::Create();
    InsertModel(*back, 0, *copy);
    // An extra empty paragraph made from the copy's closing mark would show here as a second mark
    // at the end.
    EXPECT_EQ(Dump(*back), Dump(*copy));
    Main(*back).CheckInvariants();
  }
}

TEST(DocumentModelCopyCommand, ContentInsertedMidRunSplitsItOnceAndComesBeforeItsSecondHalf) {
  auto source = TextSource();
  auto copy = CopyToNewModel(*source, 6, 5);
  auto target = DocumentModel::Create();
  Main(*target).InsertText(0, u"abcd");
  InsertModel(*target, 2, *copy);
  EXPECT_EQ(Dump(*target), u"ab|*world|cd|\u00B6");
  // One undo step takes the whole insertion back.
  target->History().Undo();
  // Compares text, not runs, so it holds whether or not "ab" and "cd" are one run again.
  EXPECT_EQ(Main(*target).GetPlainText(0, 4), u"abcd");
}

// A range holding a separator is copied out with it, and pasting it back inserts it again as one
// undo step: "He|llo" with the separator after "He".
TEST(DocumentModelCopyCommand, ASeparatorInTheRangeIsCopiedAndPastedWithIt) {
  auto source = DocumentModel::Create();
  Main(*source).InsertText(0, u"Hello");
  // The separator takes position 2 and moves "llo" to 3 to 5, so the copied range 1 to 3 is "e",
  // the separator and "l". In a dump it is itself a "|" between the two that divide runs, hence
  // "|||".
  Main(*source).InsertSeparator(2);
  source->History().Clear();
  auto copy = CopyToNewModel(*source, 1, 3);
  EXPECT_EQ(Dump(*copy), u"e|||l|\u00B6");
  const std::u16string before = Dump(*source);
  // Position 6 is just in front of the closing mark. The source is now its own target, so its dump
  // for the undo check is taken right before this paste.
  InsertModel(*source, 6, *copy);
  const std::u16string after = Dump(*source);
  EXPECT_EQ(after, u"He|||llo|e|||l|\u00B6");
  Main(*source).CheckInvariants();
  source->History().Undo();
  EXPECT_EQ(Dump(*source), before);
  source->History().Redo();
  EXPECT_EQ(Dump(*source), after);
  Main(*source).CheckInvariants();
}

// --- Sections --------------------------------------------------------------------------------

// "one§two¶": the first section has a left margin of 2000 and a header reading "H".
std::unique_ptr<DocumentModel> TwoSections() {
  auto model = DocumentModel::Create();
  Main(*model).InsertText(0, u"onetwo");
  model->InsertSection(3);
  Section& first = *model->Sections().GetItem(0);
  first.Margins().SetLeft(2000);
  first.Headers().Add(RichEditHeaderFooterType::Odd);
  DocumentModel::PieceTableOf(*first.Headers().GetObject(RichEditHeaderFooterType::Odd))
      .InsertText(0, u"H");
  return model;
}

TEST(CopySectionOperation, ACopyEndingAtASectionMarkMakesASectionWithItsHeaders) {
  auto source = TwoSections();
  // Positions 0 to 3 end exactly on the section mark, which brings the section's settings along,
  // so the copy gains a section in front of the target's own.
  auto copy = CopyToNewModel(*source, 0, 4);
  EXPECT_EQ(Dump(*copy), u"one|\u00A7|\u00B6");
  ASSERT_EQ(copy->Sections().Count(), 2);
  const Section& made = *copy->Sections().GetItem(0);
  EXPECT_EQ(made.Margins().Left(), 2000);
  const SectionHeader* header = made.Headers().GetObject(RichEditHeaderFooterType::Odd);
  ASSERT_NE(header, nullptr);
  const PieceTable& header_story = DocumentModel::PieceTableOf(*header);
  EXPECT_EQ(header_story.GetPlainText(0, 1), u"H");
  // The section after it keeps the target's own settings.
  EXPECT_NE(copy->Sections().GetItem(1)->Margins().Left(), 2000);
}

// The section mark's own formatting goes with it, as a paragraph mark's does.
TEST(CopySectionOperation, ASectionMarkKeepsItsFormatting) {
  auto source = TwoSections();
  Main(*source).Run(1)->CharacterProperties().SetFontBold(true);
  // 4 ends the range on the section mark; 8 takes the whole document, closing mark included. The
  // section mark is run 1 in both copies.
  for (int32_t length : {4, 8}) {
    SCOPED_TRACE(length);
    auto copy = CopyToNewModel(*source, 0, length);
    const TextRunBase* mark = Main(*copy).Run(1);
    ASSERT_NE(dynamic_cast<const SectionRun*>(mark), nullptr);
    EXPECT_TRUE(mark->FontBold());
    EXPECT_FALSE(Main(*copy).Run(0)->FontBold());
  }
}

// --- Tables ----------------------------------------------------------------------------------

// "a¶b¶c¶d¶e¶" with a 2 x 2 table over the first four paragraphs.
std::unique_ptr<DocumentModel> TableSource() {
  auto model = DocumentModel::Create();
  Main(*model).InsertText(0, u"abcde");
  // Back to front, so an insertion does not shift the positions still to come. Afterwards a cell
  // takes two positions: a and its mark 0 and 1, b 2 and 3, c 4 and 5, d 6 and 7. The e at 8 stays
  // outside the table.
  for (int32_t p : {4, 3, 2, 1}) Main(*model).InsertParagraph(p);
  TableCellsManagerOf(Main(*model)).CreateTableCore(0, 2, 2);
  return model;
}

TEST(TableCopyHelper, CellsWhollyInTheRangeBecomeATableAndCutCellsParagraphs) {
  struct Case {
    const char* name;
    int32_t from, length;
    std::u16string expected;
  };
  // The first row is positions 0 to 3, two whole cells, and gives one row of two; the mark after
  // it belongs to the new model. The last case starts at the first cell's mark, position 1, and
  // its dump has no table part, so b, c and d arrive as paragraphs too.
  const Case cases[] = {
      {"whole table", 0, 9, u"a|\u00B6|b|\u00B6|c|\u00B6|d|\u00B6|e|\u00B6 T2x2@0"},
      {"first row", 0, 4, u"a|\u00B6|b|\u00B6|\u00B6 T1x2@0"},
      // The range starts inside the first cell's text: no cell lies wholly in it.
      {"cut first cell", 1, 8, u"\u00B6|b|\u00B6|c|\u00B6|d|\u00B6|e|\u00B6"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto source = TableSource();
    auto copy = CopyToNewModel(*source, c.from, c.length);
    EXPECT_EQ(Dump(*copy), c.expected);
  }
}

// Copies the first row of the table source into `target` at `log_position` with the section copy.
void PasteFirstRow(DocumentModel& target, int32_t log_position, bool suppress_join_tables) {
  auto source = TableSource();
  DocumentModelCopyManager manager(Main(*source), Main(target),
                                   ParagraphNumerationCopyOptions::CopyAlways,
                                   FormattingCopyOptions::UseDestinationStyles);
  // Set before the operation runs, as it says where the copied content goes; it is a position in
  // the target's story, not the source's.
  manager.TargetPosition() = DocumentModelPosition::FromLogPosition(&Main(target), log_position);
  CopySectionOperation operation(manager);
  operation.SetSuppressJoinTables(suppress_join_tables);
  operation.SetSuppressFieldsUpdate(true);
  operation.Execute(0, 4, false);
}

TEST(CopySectionOperation, ATablePastedRightAfterATableJoinsItUnlessTold) {
  for (bool suppress : {false, true}) {
    SCOPED_TRACE(suppress);
    auto target = DocumentModel::Create();
    Main(*target).InsertText(0, u"xy");
    Main(*target).InsertParagraph(1);
    // Turns the paragraph x into a 1 x 1 table over positions 0 and 1, so a paste at 2 touches its
    // end.
    TableCellsManagerOf(Main(*target)).CreateTableCore(0, 1, 1);
    PasteFirstRow(*target, 2, suppress);
    // Joined, there is one table of two rows; the 1 in T2x1 is the cell count of the old first row
    // and says nothing about the pasted one. Kept apart, the two tables follow each other.
    EXPECT_EQ(Dump(*target), suppress ? u"x|\u00B6|a|\u00B6|b|\u00B6|y|\u00B6 T1x1@0 T1x2@0"
                                      : u"x|\u00B6|a|\u00B6|b|\u00B6|y|\u00B6 T2x1@0");
  }
}

TEST(CopySectionOperation, ATablePastedInsideACellIsNestedInIt) {
  auto target = DocumentModel::Create();
  Main(*target).InsertText(0, u"xy");
  Main(*target).InsertParagraph(1);
  Table* outer = TableCellsManagerOf(Main(*target)).CreateTableCore(0, 1, 1);
  // Position 0 is in front of x, inside the outer table's single cell, so the pasted table must
  // hang under that cell instead of standing beside the table.
  PasteFirstRow(*target, 0, false);
  const StoryTables& tables = *FindStoryTables(Main(*target));
  ASSERT_EQ(tables.Tables().Count(), 2);
  const Table& pasted = *tables.Tables().GetTable(1);
  EXPECT_EQ(pasted.NestedLevel(), 1);
  EXPECT_EQ(pasted.ParentCell(), outer->FirstRow()->FirstCell());
}

// A table in the source's default table style: a file may give that style its own name and cell
// margins ("Table", left margin 200), and the copy's table keeps them; a default style of the
// model's own name is the target's default.
TEST(TableCopyHelper, ATableInTheDefaultStyleKeepsThatStyleByName) {
  for (const std::u16string name : {u"Table", TableStyleCollection::kDefaultTableStyleName}) {
    SCOPED_TRACE(name.size());
    auto source = TableSource();
    TableStyle& style = *TableStylesOf(*source).GetItem(0);
    style.SetStyleNameCore(name);
    style.TableProperties().CellMargins().Left().SetValue(200);
    // Makes sure the table really uses style 0, the one just changed; otherwise the checks below
    // would prove nothing.
    ASSERT_EQ(TablesOf(Main(*source)).First()->StyleIndex(), 0);
    auto copy = CopyToNewModel(*source, 0, 9);
    const Table& table = *TablesOf(Main(*copy)).First();
    // Looked up through the copied table's own index, because the style may sit at another index
    // in the target.
    EXPECT_EQ(TableStylesOf(*copy).GetItem(table.StyleIndex())->StyleName(), name);
    EXPECT_EQ(table.FirstRow()->FirstCell()->GetActualLeftMargin().Value(), 200);
  }
}

// A cell in the source's default cell style, which a file may name as its own, keeps that style
// by name and look; a default style of the model's own name is the target's default, which takes
// the source's look.
TEST(TableCopyHelper, ACellInTheDefaultCellStyleKeepsThatStyleByName) {
  for (const std::u16string name :
       {u"Cell", TableCellStyleCollection::kDefaultTableCellStyleName}) {
    SCOPED_TRACE(name.size());
    auto source = TableSource();
    TableCellStyle& style = *TableCellStylesOf(*source).GetItem(0);
    style.SetStyleNameCore(name);
    style.TableCellProperties().CellMargins().Left().SetValue(200);
    ASSERT_EQ(TablesOf(Main(*source)).First()->FirstRow()->FirstCell()->StyleIndex(), 0);
    auto copy = CopyToNewModel(*source, 0, 9);
    const TableCell& copied = *TablesOf(Main(*copy)).First()->FirstRow()->FirstCell();
    TableCellStyle& copied_style = *TableCellStylesOf(*copy).GetItem(copied.StyleIndex());
    EXPECT_EQ(copied_style.StyleName(), name);
    EXPECT_EQ(copied_style.TableCellProperties().CellMargins().Left().Value(), 200);
  }
}

// The font size of each run of the main story as its cached formatting gives it, and the same
// worked out afresh.
std::pair<std::u16string, std::u16string> CachedAndFreshSizes(DocumentModel& model) {
  PieceTable& main = Main(model);
  const auto sizes = [&] {
    std::u16string out;
    for (int32_t i = 0; i < main.Runs().Count(); ++i)
      out += (i ? u" " : u"") + Number(main.Run(i)->DoubleFontSize());
    return out;
  };
  // Read before the reset: the first pass shows what the document would give now, stale or not,
  // and the second what it works out anew. Because of the reset, stale values found here do not
  // carry over into the next step.
  std::u16string cached = sizes();
  main.ResetFormattingCaches(ResetFormattingCacheType::All);
  return {std::move(cached), sizes()};
}

// Pasted cells take their text's size from the table they land in: the target's own "Table"
// style (20 pt, where the source's "Table" sets no size), or the table above that the pasted rows
// join. The paste works out the text's formatting before it makes the cells; that must not
// outlive the cells' coming, in the paste, its undo or its redo.
TEST(TableCopyHelper, PastedCellsShowTheSizeOfTheirTableThroughUndoAndRedo) {
  struct Case {
    const char* name;
    bool table_above;
    std::u16string sizes;  // x, its mark, the cells' a¶b¶c¶d¶, then e, y and the last mark
  };
  // Sizes are in half points: 40 is 20 pt and 22 is 11 pt. The 13 numbers are 2 for x and its
  // mark, 8 for the four cells with their marks, and 3 for e, y and the closing mark. In the
  // joined case x is 40 as well, as it already stands in a table of that style.
  const Case cases[] = {
      {"a table of its own", false, u"22 22 40 40 40 40 40 40 40 40 22 22 22"},
      {"joined to the table above", true, u"40 40 40 40 40 40 40 40 40 40 22 22 22"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto target = DocumentModel::Create();
    Main(*target).InsertText(0, u"xy");
    Main(*target).InsertParagraph(1);
    TableStyle& style = *TableStylesOf(*target).GetItem(0);
    style.SetStyleNameCore(u"Table");
    style.CharacterProperties().SetDoubleFontSize(40);
    if (c.table_above) TableCellsManagerOf(Main(*target)).CreateTableCore(0, 1, 1);
    target->History().Clear();
    const auto [shown_before, before] = CachedAndFreshSizes(*target);
    // The starting state must be free of stale sizes, or a later difference could not be laid to
    // the paste.
    ASSERT_EQ(shown_before, before);
    auto source = TableSource();
    TableStylesOf(*source).GetItem(0)->SetStyleNameCore(u"Table");
    InsertModel(*target, 2, *source);
    // The history was cleared above, so one entry proves that text and cells went in as a single
    // step, which one Undo takes back.
    ASSERT_EQ(target->History().Count(), 1);
    const auto [pasted, fresh] = CachedAndFreshSizes(*target);
    EXPECT_EQ(pasted, c.sizes);
    EXPECT_EQ(fresh, c.sizes);
    target->History().Undo();
    const auto [undone, fresh_undone] = CachedAndFreshSizes(*target);
    EXPECT_EQ(undone, before);
    EXPECT_EQ(fresh_undone, before);
    target->History().Redo();
    const auto [redone, fresh_redone] = CachedAndFreshSizes(*target);
    EXPECT_EQ(redone, c.sizes);
    EXPECT_EQ(fresh_redone, c.sizes);
  }
}

// --- Fields ----------------------------------------------------------------------------------

// "ab{CODE}RES›CD¶": a field showing its result "RES", its code "CODE".
std::unique_ptr<DocumentModel> FieldSource() {
  auto model = DocumentModel::Create();
  Main(*model).InsertText(0, u"abCODERESCD");
  // The code is positions 2 to 5 and the result the 3 characters from 6. The call adds the field's
  // own marks around them, so the text from the code onwards moves to higher positions.
  Main(*model).CreateFieldWithResult(2, 6, 3)->SetIsCodeView(false);
  return model;
}

TEST(CopyFieldsOperation, TheRangeIsWidenedSoThatNoFieldIsCutBadly) {
  // A separate document read just for positions. It serves all the cases, because FieldSource
  // builds the same document each time. The positions are asked for, not written as numbers, since
  // the field's marks have moved the text.
  auto probe = FieldSource();
  const Field& field = *Main(*probe).Fields()[0];
  const int32_t code_start = Main(*probe).GetRunLogPosition(field.Code().Start());
  const int32_t result_start = Main(*probe).GetRunLogPosition(field.Result().Start());
  const int32_t result_end = Main(*probe).GetRunLogPosition(field.Result().End());
  struct Case {
    const char* name;
    int32_t from, length;
    bool allow_whole_result;
    int32_t fields;
  };
  // A range that cuts into the code pulls in the whole field, from either side. A piece of the
  // result is copied as text without a field. The whole result brings its field along, unless
  // allow_whole_result is set, and then it comes as text.
  const Case cases[] = {
      {"inside the code to after the field", code_start + 2, result_end - code_start, false, 1},
      {"inside the result", result_start + 1, 1, false, 0},
      {"exactly the whole result", result_start, result_end - result_start, false, 1},
      {"the whole result, allowed as text", result_start, result_end - result_start, true, 0},
      {"before the field into its code", 0, code_start + 2, false, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto source = FieldSource();
    auto copy = CopyToNewModel(*source, c.from, c.length, c.allow_whole_result);
    EXPECT_EQ(Main(*copy).Fields().Count(), c.fields);
    Main(*copy).CheckInvariants();
  }
}

TEST(CopyFieldsOperation, FieldsPastedIntoAFieldResultBecomeItsChildrenAndComeFirst) {
  auto source = FieldSource();
  auto copy = CopyToNewModel(*source, 0, Main(*source).DocumentEndLogPosition());
  ASSERT_EQ(Main(*copy).Fields().Count(), 1);
  auto target = FieldSource();
  const Field& outer = *Main(*target).Fields()[0];
  // Worked out before the paste, while the field is still at index 0; one position past the start
  // puts the paste inside the result text.
  const int32_t inside_result = Main(*target).GetRunLogPosition(outer.Result().Start()) + 1;
  InsertModel(*target, inside_result, *copy);
  const FieldCollection& fields = Main(*target).Fields();
  ASSERT_EQ(fields.Count(), 2);
  // A child comes before its parent in the collection, so the outer field has moved from index 0
  // to 1.
  EXPECT_EQ(fields[0]->Parent(), fields[1]);
  EXPECT_EQ(fields[1]->Parent(), nullptr);
  Main(*target).CheckInvariants();
}

// --- Bookmarks and permissions ---------------------------------------------------------------

TEST(CopyBookmarksOperation, AProtectedSourceGivesBookmarksButNoPermissions) {
  for (bool is_protected : {false, true}) {
    SCOPED_TRACE(is_protected);
    auto source = TextSource();
    Main(*source).Marks().CreateBookmark(0, 5, u"hello");
    Main(*source).Marks().CreateBookmark(3, 20, u"cut");  // reaches past the copied range
    RangePermissionInfo info;
    info.SetUserName(u"alice");
    // Covers "world", well inside the copied range 0 to 11, so its absence in the second round
    // comes from the protection and not from the range.
    Main(*source).Marks().ApplyDocumentPermission(6, 11, info);
    if (is_protected) source->Protection().EnforceDocumentProtection(u"");
    auto copy = CopyToNewModel(*source, 0, 12);
    // The one bookmark left is "hello"; "cut" reaches beyond the range and is dropped whole, not
    // shortened.
    ASSERT_EQ(Main(*copy).Marks().Bookmarks().Count(), 1);
    EXPECT_EQ(static_cast<const Bookmark*>(Main(*copy).Marks().Bookmarks().GetItem(0))->Name(),
              u"hello");
    EXPECT_EQ(Main(*copy).Marks().RangePermissions().Count(), is_protected ? 0 : 1);
  }
}

// --- What a copy leaves in its source --------------------------------------------------------

class FailingCopySectionOperation : public CopySectionOperation {
 public:
  using CopySectionOperation::CopySectionOperation;

 protected:
  // Fails after the base class has done its work, not before, so the copy is broken off midway and
  // has something to undo.
  void ProcessPartialParagraph(const RunInfo& run_info) override {
    CopySectionOperation::ProcessPartialParagraph(run_info);
    ThrowInvalidOperationException(u"copy failed");
  }
};

TEST(CopySectionOperation, AFailedCopyLeavesTheSourceAsItWas) {
  for (bool undo_enabled : {true, false}) {
    SCOPED_TRACE(undo_enabled);
    auto source = TextSource();
    auto& capabilities = static_cast<DocumentCapabilitiesOptions&>(source->DocumentCapabilities());
    const DocumentCapability undo =
        undo_enabled ? DocumentCapability::Enabled : DocumentCapability::Disabled;
    capabilities.Set(DocumentCapabilityOption::Undo, undo);
    const int32_t runs = Main(*source).Runs().Count();
    auto target = DocumentModel::Create();
    DocumentModelCopyManager manager(Main(*source), Main(*target),
                                     ParagraphNumerationCopyOptions::CopyAlways,
                                     FormattingCopyOptions::UseDestinationStyles);
    FailingCopySectionOperation operation(manager);
    // The range cuts "Hello" and "world" inside their runs.
    EXPECT_THROW(operation.Execute(2, 6, false), Exception);
    // Cutting a range out of a run can split that run in the source; an equal count means any such
    // split was taken back.
    EXPECT_EQ(Main(*source).Runs().Count(), runs);
    EXPECT_FALSE(source->SuppressPerformLayout());
    EXPECT_EQ(capabilities.Get(DocumentCapabilityOption::Undo), undo);
    // The history must be of the same kind as before: a DisabledHistory exactly when undo was off.
    // A copy that puts another history in place for its own use has to restore the old kind even
    // when it throws.
    EXPECT_EQ(dynamic_cast<DisabledHistory*>(&source->History()) != nullptr, !undo_enabled);
    Main(*source).CheckInvariants();
  }
}

TEST(DocumentModelCopyCommand, AFailedCopyClearsTheTablesIntegrityFlag) {
  auto source = TextSource();
  auto target = DocumentModel::Create();
  SelectionRangeCollection ranges;
  ranges.Add({0, 3});
  // The text source ends at 27, so this range cannot be copied, while the first one can. The throw
  // must still leave the target's table check and the source's layout no longer suppressed.
  ranges.Add({1000, 3});  // past the story's end
  DocumentModelCopyOptions options(ranges);
  DocumentModelCopyCommand command(Main(*source), *target, options);
  EXPECT_THROW(command.Execute(), Exception);
  EXPECT_FALSE(Main(*target).SuppressTableIntegrityCheck());
  EXPECT_FALSE(source->SuppressPerformLayout());
}

// --- Paragraph copy --------------------------------------------------------------------------

TEST(CopyParagraphOperation, CopyingAParagraphLeavesItsStyleAlignmentAlone) {
  auto source = TextSource();
  auto style = std::make_unique<ParagraphStyle>(source.get(), nullptr, u"Centered");
  style->ParagraphProperties().SetAlignment(ParagraphAlignment::Center);
  const int32_t index = source->ParagraphStyles().Add(std::move(style));
  for (int32_t p = 0; p < 3; ++p)
    Main(*source).Paragraphs().GetItem(p)->SetParagraphStyleIndex(index);
  // From inside the first paragraph to inside the last: the last one is copied in part.
  auto copy = CopyToNewModel(*source, 2, 24);
  const ParagraphStyle* copied = copy->ParagraphStyles().GetStyleByName(u"Centered");
  ASSERT_NE(copied, nullptr);
  EXPECT_EQ(copied->ParagraphProperties().Alignment(), ParagraphAlignment::Center);
  // The range 2 to 25 ends after "en", so the last paragraph's mark is not in it; the third
  // paragraph of the copy must take the style all the same.
  EXPECT_EQ(Main(*copy).Paragraphs().GetItem(2)->Alignment(), ParagraphAlignment::Center);
  EXPECT_EQ(source->ParagraphStyles().GetItem(index)->ParagraphProperties().Alignment(),
            ParagraphAlignment::Center);
}

// --- Whole stories ---------------------------------------------------------------------------

TEST(StoryCopier, ATextBoxCopiedWithItsAnchorKeepsItsFields) {
  InstallStoryCopier();
  auto source = DocumentModel::Create();
  Main(*source).InsertText(0, u"ab");
  // Goes between a and b as a run of its own, hence run 1 in the copy below.
  FloatingObjectAnchorRun* anchor = InsertFloatingObjectAnchor(Main(*source), 1);
  TextBoxContentType* box = TextBoxContentType::Create(*source);
  box->PieceTable().InsertText(0, u"xCODERESy");
  box->PieceTable().CreateFieldWithResult(1, 5, 3)->SetIsCodeView(false);
  anchor->SetContent(std::make_unique<TextBoxFloatingObjectContent>(*anchor, box));
  auto copy = CopyToNewModel(*source, 0, Main(*source).DocumentEndLogPosition());
  auto* copied = dynamic_cast<FloatingObjectAnchorRun*>(Main(*copy).Run(1));
  ASSERT_NE(copied, nullptr);
  TextBoxContentType* copied_box = copied->Content().TextBox();
  ASSERT_NE(copied_box, nullptr);
  PieceTable& story = copied_box->PieceTable();
  // The box pointer still refers to the source's text box, so the source has to outlive this
  // comparison.
  EXPECT_EQ(story.GetPlainText(0, story.DocumentEndLogPosition()),
            box->PieceTable().GetPlainText(0, box->PieceTable().DocumentEndLogPosition()));
  // Runs alone would leave the field's marks without a field.
  EXPECT_EQ(story.Fields().Count(), 1);
  story.CheckInvariants();
}

}  // namespace
}  // namespace qw

namespace qw {
namespace {

TEST(DocumentModelCopyCommand, AWholeDocumentCopyKeepsItsListItemsAndTabStops) {
  auto source = TextSource();
  Main(*source).Paragraphs()[0]->SetOwnTabs(
      TabFormattingInfo(std::vector<TabInfo>{TabInfo(720), TabInfo(2880)}));
  source->Numbering().AddAbstractNumberingListUsingHistory(
      std::make_unique<AbstractNumberingList>(source->Numbering()));
  // The abstract list has to be there first, as the numbering list refers to it by index, here
  // that of the last one added.
  source->Numbering().AddNumberingListUsingHistory(std::make_unique<NumberingList>(
      source->Numbering(), source->Numbering().AbstractNumberingLists().Count() - 1));
  const int32_t list = source->Numbering().NumberingLists().Count() - 1;
  // Paragraph 1 goes on level 2 of the list while paragraph 0 stays out, so the checks can tell a
  // list item from a plain paragraph.
  Main(*source).Numbering().AddParagraphToList(1, list, 2);
  // The + 1 takes in the closing paragraph mark, which the other copies that end at
  // DocumentEndLogPosition() leave out.
  const int32_t length = Main(*source).DocumentEndLogPosition() + 1;
  auto target = DocumentModel::Create();
  DocumentModelCopyOptions options(0, length);
  options.SetCopyDocumentVariables(true);
  DocumentModelCopyCommand command(Main(*source), *target, options);
  command.SetFixLastParagraph(true);
  command.SetSuppressFieldsUpdate(true);
  command.Execute();
  const Paragraph& copied = *Main(*target).Paragraphs()[1];
  EXPECT_TRUE(copied.IsInList());
  EXPECT_EQ(copied.GetListLevelIndex(), 2);
  EXPECT_FALSE(Main(*target).Paragraphs()[0]->IsInList());
  EXPECT_EQ(*Main(*target).Paragraphs()[0]->GetOwnTabs(),
            *Main(*source).Paragraphs()[0]->GetOwnTabs());
  EXPECT_EQ(target->Numbering().NumberingLists().Count(),
            source->Numbering().NumberingLists().Count());
}

}  // namespace
}  // namespace qw
