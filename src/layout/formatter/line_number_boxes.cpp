/*
 * Turns the line numbers already stored on a page's rows into positioned boxes. The work descends
 * from page to area to column, and each area collects the boxes of its own columns. Numbers are
 * only read from the rows here; the rows controller assigns them and also supplies the run whose
 * font measures the text.
 */
#include "layout/formatter/line_number_boxes.h"

#include <string>

#include "layout/boxes/box.h"
#include "layout/boxes/box_measurer.h"
#include "layout/boxes/document_layout.h"
#include "layout/fonts/font_info.h"
#include "layout/formatter/rows_controller.h"
#include "layout/formatter/tabs_controller.h"
#include "model/core/custom_document_model.h"
#include "model/core/unit_converters.h"
#include "model/document/section.h"
#include "model/formatting/section_properties.h"
#include "model/story/text_runs.h"

namespace qw {
namespace {

constexpr int32_t kDefaultDistanceDocuments = 75;  // a quarter inch

// Widening char by char is enough, as std::to_string yields only ASCII digits and a sign.
std::u16string DecimalText(int32_t value) {
  const std::string digits = std::to_string(value);
  return std::u16string(digits.begin(), digits.end());
}

}  // namespace

void OnPageLineNumberingComplete(RowsController& rows_controller, Section& section, Page& page) {
  if (rows_controller.GetEffectiveLineNumberingRestartType(section) ==
      RichEditLineNumberingRestart::NewPage) {
    // Start and step are set first, so both are in place when the current row gets its number.
    rows_controller.SetInitialLineNumber(section.LineNumbering().StartingLineNumber());
    rows_controller.SetLineNumberStep(section.LineNumbering().Step());
    rows_controller.AssignCurrentRowLineNumber();
  }
  CreateLineNumberBoxes(section, rows_controller.LineNumberRun(), page,
                        rows_controller.ColumnController().Measurer());
}

void CreateLineNumberBoxes(const Section& section, LineNumberCommonRun& run, Page& page,
                           BoxMeasurer* measurer) {
  // A step of zero or less means no numbering, and the page's areas are left untouched.
  if (section.LineNumbering().Step() <= 0) return;
  for (int32_t a = 0; a < page.Areas().Count(); ++a)
    CreateLineNumberBoxes(section, run, *page.Areas().GetItem(a), measurer);
}

void CreateLineNumberBoxes(const Section& section, LineNumberCommonRun& run, PageArea& area,
                           BoxMeasurer* measurer) {
  // Cleared before anything is added, so running again over the same area does not double its
  // boxes.
  area.LineNumbers().Clear();
  if (!measurer) return;
  for (int32_t c = 0; c < area.Columns().Count(); ++c)
    CreateLineNumberBoxes(section, run, *area.Columns().GetItem(c), area.LineNumbers(), *measurer);
}

void CreateLineNumberBoxes(const Section& section, LineNumberCommonRun& run, Column& column,
                           LineNumberBoxCollection& line_numbers, BoxMeasurer& measurer) {
  // The section names its model at the lower tier, which keeps the unit converters.
  const CustomDocumentModel& model = *section.DocumentModel();
  const DocumentModelUnitToLayoutUnitConverter& layout = model.ToDocumentLayoutUnitConverter();
  int32_t distance = layout.ToLayoutUnits(section.LineNumbering().Distance());
  if (distance <= 0)
    distance = layout.ToLayoutUnits(
        model.UnitConverter().DocumentsToModelUnits(kDefaultDistanceDocuments));
  const FontInfo& font = GetRunFontInfo(run);
  RowCollection& rows = column.Rows();
  for (int32_t i = 0; i < rows.Count(); ++i) {
    Row& row = *rows.GetItem(i);
    // Zero or a negative number marks a row that shows none.
    if (row.LineNumber() <= 0) continue;
    std::u16string text = DecimalText(row.LineNumber());
    const int32_t width = measurer.CreateTextViewInfo(text, font)->GetSize().cx;
    // The text is moved into the box, so its width has to be measured before this.
    auto box = MakeRef<LineNumberBox>(&run, &row, std::move(text));
    Rect bounds = row.Bounds();
    // With the column's left at 1000, distance 75 and width 40, the box spans 885 to 925; top and
    // bottom stay the row's. The 64-bit sum cannot overflow before it is clamped.
    bounds.left = ClampLayoutCoordinate(int64_t{column.Bounds().left} - distance - width);
    bounds.right = ClampLayoutCoordinate(int64_t{bounds.left} + width);
    box->SetBounds(bounds);
    line_numbers.Add(box.Get());
  }
}

}  // namespace qw
