// The bookmark and range-permission brackets of a laid-out row: what the model's box calculators
// read of a row and of text measuring, over the layout's rows and measurer.
#pragma once

#include <cstdint>
#include <vector>

#include "model/marks/bookmark_boundary_iterator.h"

namespace qw {

class DocumentLayout;
class Row;

// A row as the box calculators see it. The calculators write into the lists here; Apply then
// gives the row exactly these brackets (none when no calculator made any), so a row never keeps a
// bracket of an interval that is gone.
class RowBookmarkBoxes final : public IBookmarkBoxRow {
 public:
  explicit RowBookmarkBoxes(Row& row) : row_(row) {}

  FormatterPosition FirstFormatterPosition() const override;
  FormatterPosition LastFormatterPosition() const override;
  int32_t BoxCount() const override;
  FormatterPosition BoxStartPos(int32_t index) const override;
  FormatterPosition BoxEndPos(int32_t index) const override;
  int32_t BoxLeft(int32_t index) const override;
  int32_t BoxRight(int32_t index) const override;
  std::vector<BookmarkBox>& GetBookmarkBoxesCore() override { return bookmarks_; }
  std::vector<BookmarkBox>& GetRangePermissionBoxesCore() override { return permissions_; }

  void Apply();

 private:
  Row& row_;
  std::vector<BookmarkBox> bookmarks_;
  std::vector<BookmarkBox> permissions_;
};

// Measures a stretch of one run with the layout's current measurer, in the run's own font.
class LayoutBookmarkBoxMeasurer final : public IBookmarkBoxMeasurer {
 public:
  explicit LayoutBookmarkBoxMeasurer(DocumentLayout& document_layout)
      : document_layout_(document_layout) {}
  // 0 without a measurer or for a stretch that is not within one text run.
  int32_t MeasureText(const SimplePieceTable& piece_table, const FormatterPosition& from,
                      const FormatterPosition& to) override;

 private:
  DocumentLayout& document_layout_;
};

}  // namespace qw
