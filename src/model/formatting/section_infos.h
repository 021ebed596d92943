// The value records of a section's formatting: margins, page, general settings, page numbering,
// columns, line numbering, and footnote and endnote settings. A document-wide cache keeps each
// distinct record once (section_info_caches.h); a section's property objects hold indexes into
// those caches. Lengths are model units (twips).
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "base/hash.h"
#include "model/core/api_enums.h"
#include "model/core/utils_types.h"
#include "model/formatting/list_level_info.h"

namespace qw {

class DocumentModelUnitConverter;

// The page edge a section's gutter is added to.
enum class SectionGutterAlignment : uint8_t { Left, Right, Top, Bottom };

// How the layout runs the text of a section.
enum class TextDirection : uint8_t {
  LeftToRightTopToBottom,
  TopToBottomRightToLeft,
  TopToBottomLeftToRightRotated,
  BottomToTopLeftToRight,
  LeftToRightTopToBottomRotated,
  TopToBottomRightToLeftRotated,
};

// Where the layout puts a section's text on the page, top to bottom.
enum class VerticalAlignment : uint8_t { Top, Both, Center, Bottom };

struct MarginsInfo {
  void CopyFrom(const MarginsInfo& source) { *this = source; }
  bool operator==(const MarginsInfo&) const = default;
  size_t Hash() const;

  int32_t bottom = 0;
  int32_t footer_offset = 0;
  int32_t gutter = 0;
  SectionGutterAlignment gutter_alignment = SectionGutterAlignment::Left;
  int32_t header_offset = 0;
  int32_t left = 0;
  int32_t right = 0;
  int32_t top = 0;
};

// width and height are the page as laid out: a landscape page's width is its long side. Size,
// orientation and paper kind are independent here; ValidatePaperKind brings them in step.
struct PageInfo {
  void CopyFrom(const PageInfo& source) { *this = source; }
  bool operator==(const PageInfo&) const = default;
  size_t Hash() const;

  // Readers call it after setting the page size and orientation: a missing (<= 0) width or
  // height comes from the paper kind, then the paper kind becomes the first kind within 240
  // twips of the page's portrait size, or Custom.
  void ValidatePaperKind(const DocumentModelUnitConverter& unit_converter);

  int32_t height = 0;
  bool landscape = false;
  RichEditPaperKind paper_kind = RichEditPaperKind::Letter;
  int32_t width = 0;
};

struct GeneralSectionInfo {
  void CopyFrom(const GeneralSectionInfo& source) { *this = source; }
  bool operator==(const GeneralSectionInfo&) const = default;
  size_t Hash() const;

  bool different_first_page = false;
  int32_t first_page_paper_source = 0;
  bool only_allow_editing_of_form_fields = false;
  int32_t other_page_paper_source = 0;
  RichEditSectionStartType start_type = RichEditSectionStartType::NextPage;
  qw::TextDirection text_direction = qw::TextDirection::LeftToRightTopToBottom;
  VerticalAlignment vertical_text_alignment = VerticalAlignment::Top;
};

// Continuation keeps its setter: switching it off may give the record a starting number.
class PageNumberingInfo {
 public:
  // Copies the fields as they are, without the ContinueNumbering rule.
  void CopyFrom(const PageNumberingInfo& source) { *this = source; }
  bool operator==(const PageNumberingInfo&) const = default;
  size_t Hash() const;

  bool ContinueNumbering() const { return continue_numbering_; }
  // Switching continuation off without a starting number starts at 1, so the pages always have
  // a usable first number.
  void SetContinueNumbering(bool v);

  char16_t chapter_separator = 0;
  int32_t chapter_header_style = 0;
  qw::NumberingFormat numbering_format = qw::NumberingFormat::Decimal;
  // -1 when no starting number is set.
  int32_t first_page_number = 0;

 private:
  bool continue_numbering_ = true;
};

// One column of an explicit column list.
struct ColumnInfo {
  void CopyFrom(const ColumnInfo& source) { *this = source; }
  bool operator==(const ColumnInfo&) const = default;
  size_t Hash() const;

  int32_t width = 0;
  // Space between this column and the next.
  int32_t space = 0;
};

// A record's own column list. A view of a cached record's columns is a list of const items
// (ColumnInfoView): those items are shared by every section that uses the record, so nobody
// may change them.
using ColumnInfoCollection = std::vector<ColumnInfo>;
using ColumnInfoView = std::vector<const ColumnInfo*>;

struct ColumnsInfo {
  // Copies the values and the source's columns, in order.
  void CopyFrom(const ColumnsInfo& source) { *this = source; }
  bool operator==(const ColumnsInfo&) const = default;
  size_t Hash() const;

  ColumnInfoView ColumnsView() const;
  // The number of columns the layout divides the text area into: column_count for equal-width
  // columns, else the number of explicit columns; at least 1, so that a count of 0 or less read
  // from a file never reaches a division by the column count.
  int32_t GetActualColumnsCount() const;

  // Kept as set, also 0 or negative: files store it as they found it. Layout asks
  // GetActualColumnsCount.
  int32_t column_count = 1;
  bool draw_vertical_separator = false;
  bool equal_width_columns = true;
  ColumnInfoCollection columns;
  int32_t space = 0;
};

struct LineNumberingInfo {
  void CopyFrom(const LineNumberingInfo& source) { *this = source; }
  bool operator==(const LineNumberingInfo&) const = default;
  size_t Hash() const;

  int32_t distance = 0;
  RichEditLineNumberingRestart numbering_restart_type = RichEditLineNumberingRestart::NewPage;
  int32_t starting_line_number = 1;
  // 0: no line numbers.
  int32_t step = 0;
};

// Footnote or endnote settings; one record serves both.
struct FootNoteInfo {
  void CopyFrom(const FootNoteInfo& source) { *this = source; }
  bool operator==(const FootNoteInfo&) const = default;
  size_t Hash() const;

  FootNotePosition position = FootNotePosition::BottomOfPage;
  qw::NumberingFormat numbering_format = qw::NumberingFormat::Decimal;
  RichEditLineNumberingRestart numbering_restart_type = RichEditLineNumberingRestart::NewPage;
  int32_t starting_number = 0;
  // Mark text used instead of a number; compared exactly, case included.
  std::u16string custom_mark;
};

}  // namespace qw
