// The line numbers beside the rows of a completed page: a box for every row whose number is shown,
// right-aligned at the section's distance left of its column (a quarter inch when the section
// gives none).
#pragma once

#include <cstdint>

namespace qw {

class BoxMeasurer;
class Column;
class LineNumberBoxCollection;
class LineNumberCommonRun;
class Page;
class PageArea;
class RowsController;
class Section;

// Restarts the numbering on every page when the section asks for it, then makes the boxes.
void OnPageLineNumberingComplete(RowsController& rows_controller, Section& section, Page& page);
// The boxes show the numbers in the document's line-number run.
void CreateLineNumberBoxes(const Section& section, LineNumberCommonRun& run, Page& page,
                           BoxMeasurer* measurer);
void CreateLineNumberBoxes(const Section& section, LineNumberCommonRun& run, PageArea& area,
                           BoxMeasurer* measurer);
void CreateLineNumberBoxes(const Section& section, LineNumberCommonRun& run, Column& column,
                           LineNumberBoxCollection& line_numbers, BoxMeasurer& measurer);

}  // namespace qw
