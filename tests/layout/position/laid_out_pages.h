// A story laid out by the row formatter, one column per page, wrapped into the pages, areas and
// columns of a document layout: what positions and hit tests search.
#pragma once

#include <memory>
#include <string>

#include "../formatter/formatter_support.h"
#include "layout/boxes/document_layout.h"
#include "model/document/document_model.h"

namespace qw::testing {

class LaidOutPages {
 public:
  // Columns of the given bounds; every page shows one.
  LaidOutPages(std::u16string_view text, const Rect& column_bounds);

  DocumentModel& Model() { return *model_; }
  PieceTable& Story() { return *model_->MainPieceTable(); }
  DocumentLayout& Layout() { return *layout_; }
  PageCollection& Pages() { return layout_->Pages(); }
  StoryLayout& Rows() { return *story_; }

 private:
  std::unique_ptr<DocumentModel> model_;
  std::unique_ptr<StoryLayout> story_;
  std::unique_ptr<DocumentLayout> layout_;
};

}  // namespace qw::testing
