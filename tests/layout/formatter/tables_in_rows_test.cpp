// Paragraphs in table cells as the row pass sees them before tables are laid out: the table width
// calculators read the character pass's boxes, and the empty paragraph that closes a cell after
// a nested table takes no height.
#include <gtest/gtest.h>

#include "formatter_support.h"
#include "layout/fonts/font_info.h"
#include "layout/formatter/paragraph_character_formatter.h"
#include "layout/formatter/paragraph_content_boxes.h"
#include "layout/formatter/tables_controller.h"
#include "model/document/document_model.h"
#include "model/document/document_selections.h"
#include "model/document/piece_table.h"
#include "model/document/section_collection.h"
#include "model/formatting/paragraph_properties.h"
#include "model/story/simple_paragraph.h"
#include "model/story/text_runs.h"
#include "model/story/visible_text_filter.h"
#include "model/tables/piece_table_tables.h"
#include "model/tables/table.h"

namespace qw {
namespace {

TEST(ParagraphContentBoxes, TheCharacterPassGivesTheWidthsOfARealParagraph) {
  std::unique_ptr<DocumentModel> model = MakeLayoutModel();
  SetStoryText(*model, u"Extraordinarily  long\vword");
  PieceTable& story = *model->MainPieceTable();
  BoxMeasurer measurer(model.get());
  VisibleTextFilter filter(story);
  ParagraphContentBoxes boxes(story, measurer, filter);
  EXPECT_FALSE(boxes.IsValid(0));
  boxes.Format(0);
  EXPECT_TRUE(boxes.IsValid(0));
  const std::span<const ParagraphContentBox> content = boxes.Boxes(0);
  ASSERT_EQ(content.size(), 6u);  // word, spaces, word, line break, word, mark
  const FontInfo& font = GetRunFontInfo(*story.Runs()[0]);
  EXPECT_EQ(content[0].width, measurer.CreateTextViewInfo(u"Extraordinarily", font)->GetSize().cx);
  EXPECT_TRUE(content[0].is_not_white_space);
  EXPECT_EQ(content[1].width, 2 * font.SpaceWidth());
  EXPECT_FALSE(content[1].is_not_white_space);
  EXPECT_TRUE(content[3].is_line_break);
  EXPECT_TRUE(content[5].is_line_break);
  for (const ParagraphContentBox& box : content) EXPECT_EQ(box.floating_object_width, 0);
  EXPECT_EQ(boxes.GetCell(0), nullptr);
  // The table calculators read them as one word's width and the whole line's.
  story.InsertText(0, u"x");
  InsertTable(story, 0, 1, 1);
  EXPECT_NE(ParagraphContentBoxes(story, measurer, filter).GetCell(0), nullptr);
}

// A tables controller that lays out its cell paragraphs as in a table.
class CellTablesController final : public TablesController {
 public:
  using TablesController::TablesController;
  void StartNewTable(const CustomTableCell* cell) override {
    class InCell final : public TablesControllerNoTableState {
     public:
      InCell(TablesController& controller, const CustomTableCell* cell)
          : TablesControllerNoTableState(controller), cell_(cell) {}
      void EnsureCurrentCell(const CustomTableCell* cell) override { cell_ = cell; }
      const CustomTableCell* CurrentCell() const override { return cell_; }

     private:
      const CustomTableCell* cell_;
    };
    if (!IsInsideTable()) Push(std::make_unique<InCell>(*this, cell));
  }
};

class CellRowsController final : public RowsController {
 public:
  CellRowsController(PieceTable& piece_table, CustomColumnController& columns)
      : RowsController(piece_table, columns) {}
  std::unique_ptr<TablesController> CreateTablesController() override {
    return std::make_unique<CellTablesController>(
        &ColumnController().GetPageAreaController().GetPageController(), *this);
  }
};

TEST(SpecialEmptyParagraph, TheEmptyParagraphAfterANestedTableTakesNoHeight) {
  std::unique_ptr<DocumentModel> model = MakeLayoutModel();
  SetStoryText(*model, u"x");
  PieceTable& story = *model->MainPieceTable();
  InsertTable(story, 0, 1, 1);
  InsertTable(story, 0, 1, 1);  // nested in the first cell
  const int32_t last = story.Paragraphs().Count() - 1;
  // Paragraphs: the inner cell's, the outer cell's closing one, the one after the table.
  ASSERT_GE(last, 2);
  const Paragraph& closing = *story.Paragraphs()[last - 1];
  const CustomTableCell* outer = closing.GetCellCore();
  ASSERT_NE(outer, nullptr);
  ASSERT_EQ(outer->GetEndParagraphIndexCore(), last - 1);
  StoryLayout layout(*model, {0, 0, 5000, 100000});
  // Without the character pass the paragraph's boxes are unknown.
  EXPECT_FALSE(DocumentSelections::IsSpecialEmptyParagraphAfterInnerTable(closing, outer));
  layout.FormatCharacters(last - 1);
  EXPECT_TRUE(DocumentSelections::IsSpecialEmptyParagraphAfterInnerTable(closing, outer));
  EXPECT_FALSE(DocumentSelections::IsSpecialEmptyParagraphAfterInnerTable(closing, nullptr));
  EXPECT_FALSE(
      DocumentSelections::IsSpecialEmptyParagraphAfterInnerTable(*story.Paragraphs()[0], outer));

  // Laid out in its cell without the caret: 0 high, no spacing after.
  story.Paragraphs()[last - 1]->ParagraphProperties().SetSpacingAfter(240);
  BoxMeasurer measurer(model.get());
  auto columns = MakeRef<ColumnControllerDouble>(measurer, Rect{0, 0, 5000, 100000});
  columns->areas.pages.section = model->Sections().First();
  std::unique_ptr<CellRowsController> rows =
      RowsController::Create<CellRowsController>(story, *columns);
  rows->Reset(*model->Sections().First(), false);
  ParagraphBoxFormatter formatter(story, measurer, rows.get());
  VisibleTextFilter filter(story);
  ParagraphCharacterFormatter(story, measurer)
      .Format(std::make_unique<ParagraphCharacterIterator>(*story.Paragraphs()[last - 1], story,
                                                           filter));
  formatter.BeginParagraphFormatting(
      std::make_unique<ParagraphBoxIterator>(*story.Paragraphs()[last - 1], story, filter), true,
      false);
  EXPECT_EQ(formatter.FormatNextRow().formatting_process, FormattingProcess::Finish);
  formatter.EndParagraphFormatting();
  const Row& row = *columns->Columns()[0]->Rows().GetItem(0);
  EXPECT_EQ(row.Height(), 0);
  EXPECT_TRUE(
      row.ProcessingFlags().Contains(RowProcessingFlag::LastInvisibleEmptyCellRowAfterNestedTable));
}

}  // namespace
}  // namespace qw
