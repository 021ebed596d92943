// Lays out the story of a text box, or the paragraphs of a frame, into a layout of its own: one
// column at a given place and size. Printing supplies the formatter (its simple document printer)
// and registers it at start-up; without one, text boxes and frames keep no content layout.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "model/core/geometry.h"
#include "model/core/size.h"

namespace qw {

class BoxMeasurer;
class DocumentLayout;
class Page;
class PieceTable;

class ITextBoxContentFormatter {
 public:
  virtual ~ITextBoxContentFormatter() = default;
  virtual void SetColumnLocation(Point value) = 0;
  virtual void SetColumnSize(Size value) = 0;
  // The first paragraph of a frame; -1 lays out the whole story.
  virtual int32_t FrameParagraphIndex() const = 0;
  virtual void SetFrameParagraphIndex(int32_t value) = 0;
  // Lays the story out; the bottom reached, at most `max_bottom`.
  virtual int32_t Format(int32_t max_bottom) = 0;
  // The layout made; the caller keeps it.
  virtual std::unique_ptr<DocumentLayout> ReleaseDocumentLayout() = 0;
};

// Makes a formatter for the story, measuring with `measurer`; fields show the numbers of
// `page_number_source`.
using TextBoxContentFormatterFactory = std::function<std::unique_ptr<ITextBoxContentFormatter>(
    PieceTable& piece_table, Page* page_number_source, BoxMeasurer& measurer)>;

// Called once at start-up by whoever supplies the formatter; a later call replaces it.
void SetTextBoxContentFormatterFactory(TextBoxContentFormatterFactory factory);
// Null when none was registered.
std::unique_ptr<ITextBoxContentFormatter> CreateTextBoxContentFormatter(PieceTable& piece_table,
                                                                        Page* page_number_source,
                                                                        BoxMeasurer& measurer);

}  // namespace qw
