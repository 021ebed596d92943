// A story laid out on a column double: every page is one column of the given bounds. Used by
// the tests, the random row-pass test and the benchmarks.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "layout/boxes/box_measurer.h"
#include "layout/boxes/document_layout.h"
#include "layout/boxes/row.h"
#include "layout/floating/floating_objects_layout.h"
#include "layout/floating/text_areas.h"
#include "layout/formatter/column_controller.h"
#include "layout/formatter/paragraph_box_formatter.h"
#include "layout/formatter/rows_controller.h"

namespace qw {

class DocumentModel;
class PieceTable;
class VisibleTextFilterBase;

class PageControllerDouble final : public PageController {
 public:
  FloatingObjectsLayout* GetFloatingObjectsLayout() const override { return objects_.get(); }
  ParagraphFramesLayout* GetParagraphFramesLayout() const override { return frames_.get(); }
  Rect PageBounds() const override { return page_bounds; }
  Section* CurrentSection() const override { return section; }
  int32_t PageLastRunIndex() const override { return page_last_run_index; }
  void SetPageLastRunIndex(int32_t value) override { page_last_run_index = value; }
  void SetNextSection(bool value) override { next_section = value; }
  void BeginTableFormatting(const CustomTableCell*) override { ++tables_begun; }
  void EndTableFormatting() override { ++tables_ended; }
  int32_t IncrementCounter(std::u16string_view, int32_t) override { return ++counter; }
  int32_t PageCount() const override { return 1; }

  FloatingObjectsLayout& Objects() const { return *objects_; }

  Rect page_bounds{0, 0, 12240, 15840};
  Section* section = nullptr;
  int32_t page_last_run_index = INT32_MAX;
  bool next_section = false;
  int32_t tables_begun = 0;
  int32_t tables_ended = 0;
  int32_t counter = 0;

 private:
  std::unique_ptr<ParagraphFramesLayout> frames_ = std::make_unique<ParagraphFramesLayout>();
  std::unique_ptr<FloatingObjectsLayout> objects_ = std::make_unique<FloatingObjectsLayout>();
};

class PageAreaControllerDouble final : public PageAreaController {
 public:
  PageController& GetPageController() const override { return pages; }
  mutable PageControllerDouble pages;
};

// One column per page, all of the same bounds.
class ColumnControllerDouble final : public CustomColumnController {
 public:
  ColumnControllerDouble(BoxMeasurer& measurer, const Rect& bounds)
      : measurer_(measurer), bounds_(bounds) {}

  Rect GetCurrentPageBounds(Page*, Column*) const override { return areas.pages.page_bounds; }
  Rect GetCurrentPageClientBounds(Page*, Column*) const override { return bounds_; }
  BoxMeasurer* Measurer() const override { return &measurer_; }
  PageAreaController& GetPageAreaController() const override { return areas; }
  int32_t PageLastRunIndex() const override { return areas.pages.page_last_run_index; }
  bool ShouldZeroSpacingBeforeWhenMoveRowToNextColumn() const override { return true; }
  int32_t TopLevelColumnsCount() const override { return 1; }
  CompleteFormattingResult CompleteCurrentColumnFormatting(Column*) override {
    return CompleteFormattingResult::Success;
  }
  Ref<Row> CreateRow() override { return MakeRef<Row>(); }
  Column* GetNextColumn(Column*, bool) override;
  Column* GetPreviousColumn(Column* column) const override;
  void ResetToFirstColumn() override {}

  const std::vector<Ref<Column>>& Columns() const { return columns_; }
  mutable PageAreaControllerDouble areas;

 private:
  BoxMeasurer& measurer_;
  Rect bounds_;
  std::vector<Ref<Column>> columns_;
};

// Answers fixed break lists, whatever the word.
class HyphenationServiceDouble final : public IHyphenationService {
 public:
  explicit HyphenationServiceDouble(std::vector<int32_t> breaks) : breaks_(std::move(breaks)) {}
  std::vector<int32_t> Hyphenate(std::u16string_view word) override {
    words.emplace_back(word);
    return breaks_;
  }
  std::vector<std::u16string> words;

 private:
  std::vector<int32_t> breaks_;
};

// A document whose paragraphs keep their boxes and whose runs find their fonts.
std::unique_ptr<DocumentModel> MakeLayoutModel();
// The main story's paragraphs from text: "\r" separates paragraphs, other characters (tabs,
// breaks, marks) stay in them.
void SetStoryText(DocumentModel& model, std::u16string_view text);
void SetStoryText(PieceTable& story, std::u16string_view text);

struct RowDump {
  int32_t top = 0;
  int32_t height = 0;
  struct Item {
    int32_t x = 0;
    int32_t width = 0;
    std::u16string text;
  };
  std::vector<Item> boxes;
  std::u16string Text() const;
};

class StoryLayout {
 public:
  StoryLayout(DocumentModel& model, const Rect& column_bounds,
              std::shared_ptr<IHyphenationService> hyphenation = nullptr);
  // Lays out another story of the model, such as a header.
  StoryLayout(DocumentModel& model, PieceTable& story, const Rect& column_bounds,
              std::shared_ptr<IHyphenationService> hyphenation = nullptr);
  // Measures with `measurer`, made for the model.
  StoryLayout(DocumentModel& model, const Rect& column_bounds,
              std::unique_ptr<BoxMeasurer> measurer);
  ~StoryLayout();

  BoxMeasurer& Measurer() { return *measurer_; }
  ColumnControllerDouble& Columns() { return *columns_; }
  RowsController& Rows() { return *rows_; }
  ParagraphBoxFormatter& Formatter() { return *formatter_; }
  const VisibleTextFilterBase& Filter() const { return *filter_; }

  // The character pass of one paragraph.
  void FormatCharacters(int32_t paragraph_index);
  // Begins the paragraph's row pass (after its character pass).
  void BeginParagraph(int32_t paragraph_index, bool from_start = true);
  // Character and row pass of every paragraph; at most `max_steps` FormatNextRow calls.
  void FormatAll(int32_t max_steps = 1'000'000);
  // Character and row pass of one paragraph; the results of its FormatNextRow calls.
  std::vector<FormattingProcess> FormatParagraph(int32_t paragraph_index,
                                                 int32_t max_steps = 1'000'000);
  // The row pass of every paragraph over the boxes its last character pass left, as a layout
  // after the first one over an unchanged story goes.
  void FormatRowsOverKeptBoxes();
  std::vector<RowDump> DumpRows() const;
  int32_t RowCount() const;

 private:
  StoryLayout(DocumentModel& model, PieceTable& story, const Rect& column_bounds,
              std::shared_ptr<IHyphenationService> hyphenation,
              std::unique_ptr<BoxMeasurer> measurer);

  PieceTable& story_;
  std::unique_ptr<BoxMeasurer> measurer_;
  Ref<ColumnControllerDouble> columns_;
  std::unique_ptr<RowsController> rows_;
  std::unique_ptr<ParagraphBoxFormatter> formatter_;
  std::unique_ptr<VisibleTextFilterBase> filter_;
};

// "x+width:text" per box, "|" between boxes.
std::string Describe(const RowDump& row);

}  // namespace qw
