// The plain controller set: pages laid out as the section says (page bounds and margins from the
// section, column i at the section's column rectangle i, no headers and footers). Used by the
// tests and by bench/layout; the views bring their own set.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "layout/boxes/box_measurer.h"
#include "layout/boxes/document_layout.h"
#include "layout/final_pass/paragraph_final_formatter.h"
#include "layout/formatter/document_formatter.h"
#include "layout/formatter/document_formatting_controller.h"

namespace qw {

class DocumentModel;

class PlainPageController final : public DocumentPageController {
 public:
  explicit PlainPageController(DocumentLayout& layout)
      : DocumentPageController(layout, nullptr, nullptr) {}
  std::unique_ptr<PageBoundsCalculator> CreatePageBoundsCalculator() override;
};

class PlainColumnController final : public ColumnController {
 public:
  using ColumnController::ColumnController;
  Rect CalculateColumnBoundsCore(int32_t column_index) override;
};

class PlainDocumentFormattingController final : public DocumentFormattingController {
 public:
  std::unique_ptr<DocumentPageController> CreatePageController() override;
  Ref<qw::ColumnController> CreateColumnController() override;
  std::unique_ptr<RowsController> CreateRowController() override;

 private:
  friend class DocumentFormattingController;
  PlainDocumentFormattingController(DocumentLayout& layout, PieceTable& piece_table)
      : DocumentFormattingController(layout, piece_table, nullptr, nullptr) {}
};

class FixedMeasurerProvider final : public IBoxMeasurerProvider {
 public:
  explicit FixedMeasurerProvider(BoxMeasurer& measurer) : measurer_(measurer) {}
  BoxMeasurer* GetMeasurer() override { return &measurer_; }

 private:
  BoxMeasurer& measurer_;
};

// A model's main story laid out into pages with the plain controllers.
class PlainLayout {
 public:
  // Makes the formatting controller; the plain one when empty (a view brings its own set).
  using ControllerFactory = std::function<std::unique_ptr<DocumentFormattingController>(
      DocumentLayout& layout, PieceTable& piece_table)>;

  // Registers the paragraph box caches and gives the model its font cache when it has none.
  explicit PlainLayout(DocumentModel& model, const ControllerFactory& factory = {});
  // Measures with `measurer`, made for the model.
  PlainLayout(DocumentModel& model, std::unique_ptr<BoxMeasurer> measurer);
  ~PlainLayout();

  DocumentModel& Model() const { return model_; }
  BoxMeasurer& Measurer() { return *measurer_; }
  DocumentLayout& Layout() { return *layout_; }
  DocumentFormattingController& Controller() { return *controller_; }
  DocumentFormatter& Formatter() { return *formatter_; }
  PageCollection& Pages() { return layout_->Pages(); }

  // FormatNextRow until Finish; the number of calls made (at most `max_calls`).
  int64_t FormatToEnd(int64_t max_calls = INT64_MAX);
  // FormatNextRow until page `page_index` is complete (or the story is).
  int64_t FormatUntilPageComplete(int32_t page_index, int64_t max_calls = INT64_MAX);
  // Clears layout from the position after an edit and restarts the formatter there.
  DocumentModelPosition ResetFrom(DocumentModelPosition from);
  // The same, told where the change ends: layout stops where the pages come out as before.
  DocumentModelPosition ResetFrom(DocumentModelPosition from,
                                  const DocumentModelPosition& change_end);
  // The same for a change inside one paragraph: layout restarts at the row before the change
  // where the controller can, else at the paragraph's start (in a table, the start of the
  // outermost table).
  DocumentModelPosition ResetFromChange(const DocumentModelPosition& change_start,
                                        const DocumentModelPosition& change_end);
  // Tells the paragraph's cached boxes of an edit, as the model does at the end of an update
  // (ResetEditedParagraphs).
  void InvalidateParagraph(int32_t paragraph_index);
  // Drops the paragraph's boxes whole, as a reset of the whole story does: a fresh layout
  // measures every paragraph again.
  void DropParagraphBoxes(int32_t paragraph_index);
  // The secondary pass over every page whose primary pass is complete, or over one page.
  void FormatFinal();
  void FormatFinal(int32_t page_index);
  ParagraphFinalFormatter& FinalFormatter() { return *final_formatter_; }
  int32_t RowCount() const;
  bool Finished() const { return finished_; }

 private:
  void Initialize(const ControllerFactory& factory);

  DocumentModel& model_;
  BoxMeasurer own_measurer_;
  std::unique_ptr<BoxMeasurer> given_measurer_;
  BoxMeasurer* measurer_;  // one of the two
  std::unique_ptr<DocumentLayout> layout_;
  std::unique_ptr<DocumentFormattingController> controller_;
  std::unique_ptr<DocumentFormatter> formatter_;
  std::unique_ptr<ParagraphFinalFormatter> final_formatter_;
  bool finished_ = false;
};

}  // namespace qw
