/*
 * Lays a text out into columns with the row formatter, then wraps each column that is not empty in
 * one area on one page, all with the same bounds. The layout measures with the story layout's own
 * measurer, held by reference, so the story layout is made first.
 */
#include "laid_out_pages.h"

#include "model/document/piece_table.h"

namespace qw::testing {
namespace {

class MeasurerProvider final : public IBoxMeasurerProvider {
 public:
  explicit MeasurerProvider(BoxMeasurer& measurer) : measurer_(measurer) {}
  BoxMeasurer* GetMeasurer() override { return &measurer_; }

 private:
  BoxMeasurer& measurer_;
};

}  // namespace

LaidOutPages::LaidOutPages(std::u16string_view text, const Rect& column_bounds)
    : model_(MakeLayoutModel()) {
  SetStoryText(*model_, text);
  story_ = std::make_unique<StoryLayout>(*model_, column_bounds);
  story_->FormatAll();
  layout_ = std::make_unique<DocumentLayout>(
      model_.get(), std::make_shared<MeasurerProvider>(story_->Measurer()));
  for (const Ref<Column>& column : story_->Columns().Columns()) {
    if (column->IsEmpty()) continue;
    auto page = MakeRef<Page>();
    page->SetBounds(column_bounds);
    page->SetClientBounds(column_bounds);
    auto area = MakeRef<PageArea>(Story().ContentType(), nullptr);
    area->SetBounds(column_bounds);
    area->Columns().Add(column.Get());
    page->Areas().Add(area.Get());
    // The count is read before the page is added, so indexes run from 0 without gaps.
    page->SetPageIndex(layout_->Pages().Count());
    layout_->Pages().Add(page.Get());
  }
}

}  // namespace qw::testing
