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

class MarginsInfo {
 public:
  MarginsInfo() = default;
  void CopyFrom(const MarginsInfo& source) { *this = source; }
  bool operator==(const MarginsInfo&) const = default;
  size_t Hash() const;

  int32_t Bottom() const { return bottom_; }
  void SetBottom(int32_t v) { bottom_ = v; }
  int32_t FooterOffset() const { return footer_offset_; }
  void SetFooterOffset(int32_t v) { footer_offset_ = v; }
  int32_t Gutter() const { return gutter_; }
  void SetGutter(int32_t v) { gutter_ = v; }
  SectionGutterAlignment GutterAlignment() const { return gutter_alignment_; }
  void SetGutterAlignment(SectionGutterAlignment v) { gutter_alignment_ = v; }
  int32_t HeaderOffset() const { return header_offset_; }
  void SetHeaderOffset(int32_t v) { header_offset_ = v; }
  int32_t Left() const { return left_; }
  void SetLeft(int32_t v) { left_ = v; }
  int32_t Right() const { return right_; }
  void SetRight(int32_t v) { right_ = v; }
  int32_t Top() const { return top_; }
  void SetTop(int32_t v) { top_ = v; }

 private:
  int32_t bottom_ = 0;
  int32_t footer_offset_ = 0;
  int32_t gutter_ = 0;
  SectionGutterAlignment gutter_alignment_ = SectionGutterAlignment::Left;
  int32_t header_offset_ = 0;
  int32_t left_ = 0;
  int32_t right_ = 0;
  int32_t top_ = 0;
};

// Width and Height are the page as laid out: a landscape page's Width is its long side. Size,
// orientation and paper kind are independent here; ValidatePaperKind brings them in step.
class PageInfo {
 public:
  PageInfo() = default;
  void CopyFrom(const PageInfo& source) { *this = source; }
  bool operator==(const PageInfo&) const = default;
  size_t Hash() const;

  int32_t Height() const { return height_; }
  void SetHeight(int32_t v) { height_ = v; }
  bool Landscape() const { return landscape_; }
  void SetLandscape(bool v) { landscape_ = v; }
  RichEditPaperKind PaperKind() const { return paper_kind_; }
  void SetPaperKind(RichEditPaperKind v) { paper_kind_ = v; }
  int32_t Width() const { return width_; }
  void SetWidth(int32_t v) { width_ = v; }

  // Readers call it after setting the page size and orientation: a missing (<= 0) width or
  // height comes from the paper kind, then the paper kind becomes the first kind within 240
  // twips of the page's portrait size, or Custom.
  void ValidatePaperKind(const DocumentModelUnitConverter& unit_converter);

 private:
  int32_t height_ = 0;
  bool landscape_ = false;
  RichEditPaperKind paper_kind_ = RichEditPaperKind::Letter;
  int32_t width_ = 0;
};

class GeneralSectionInfo {
 public:
  GeneralSectionInfo() = default;
  void CopyFrom(const GeneralSectionInfo& source) { *this = source; }
  bool operator==(const GeneralSectionInfo&) const = default;
  size_t Hash() const;

  bool DifferentFirstPage() const { return different_first_page_; }
  void SetDifferentFirstPage(bool v) { different_first_page_ = v; }
  int32_t FirstPagePaperSource() const { return first_page_paper_source_; }
  void SetFirstPagePaperSource(int32_t v) { first_page_paper_source_ = v; }
  bool OnlyAllowEditingOfFormFields() const { return only_allow_editing_of_form_fields_; }
  void SetOnlyAllowEditingOfFormFields(bool v) { only_allow_editing_of_form_fields_ = v; }
  int32_t OtherPagePaperSource() const { return other_page_paper_source_; }
  void SetOtherPagePaperSource(int32_t v) { other_page_paper_source_ = v; }
  RichEditSectionStartType StartType() const { return start_type_; }
  void SetStartType(RichEditSectionStartType v) { start_type_ = v; }
  qw::TextDirection TextDirection() const { return text_direction_; }
  void SetTextDirection(qw::TextDirection v) { text_direction_ = v; }
  VerticalAlignment VerticalTextAlignment() const { return vertical_text_alignment_; }
  void SetVerticalTextAlignment(VerticalAlignment v) { vertical_text_alignment_ = v; }

 private:
  bool different_first_page_ = false;
  int32_t first_page_paper_source_ = 0;
  bool only_allow_editing_of_form_fields_ = false;
  int32_t other_page_paper_source_ = 0;
  RichEditSectionStartType start_type_ = RichEditSectionStartType::NextPage;
  qw::TextDirection text_direction_ = qw::TextDirection::LeftToRightTopToBottom;
  VerticalAlignment vertical_text_alignment_ = VerticalAlignment::Top;
};

class PageNumberingInfo {
 public:
  PageNumberingInfo() = default;
  // Copies the fields as they are, without the ContinueNumbering rule.
  void CopyFrom(const PageNumberingInfo& source) { *this = source; }
  bool operator==(const PageNumberingInfo&) const = default;
  size_t Hash() const;

  char16_t ChapterSeparator() const { return chapter_separator_; }
  void SetChapterSeparator(char16_t v) { chapter_separator_ = v; }
  int32_t ChapterHeaderStyle() const { return chapter_header_style_; }
  void SetChapterHeaderStyle(int32_t v) { chapter_header_style_ = v; }
  qw::NumberingFormat NumberingFormat() const { return numbering_format_; }
  void SetNumberingFormat(qw::NumberingFormat v) { numbering_format_ = v; }
  // -1 when no starting number is set.
  int32_t FirstPageNumber() const { return first_page_number_; }
  void SetFirstPageNumber(int32_t v) { first_page_number_ = v; }
  bool ContinueNumbering() const { return continue_numbering_; }
  // Switching continuation off without a starting number starts at 1, so the pages always have
  // a usable first number.
  void SetContinueNumbering(bool v);

 private:
  char16_t chapter_separator_ = 0;
  int32_t chapter_header_style_ = 0;
  qw::NumberingFormat numbering_format_ = qw::NumberingFormat::Decimal;
  int32_t first_page_number_ = 0;
  bool continue_numbering_ = true;
};

// One column of an explicit column list.
class ColumnInfo {
 public:
  ColumnInfo() = default;
  ColumnInfo(int32_t width, int32_t space) : width_(width), space_(space) {}
  void CopyFrom(const ColumnInfo& source) { *this = source; }
  bool operator==(const ColumnInfo&) const = default;
  size_t Hash() const;

  int32_t Width() const { return width_; }
  void SetWidth(int32_t v) { width_ = v; }
  // Space between this column and the next.
  int32_t Space() const { return space_; }
  void SetSpace(int32_t v) { space_ = v; }

 private:
  int32_t width_ = 0;
  int32_t space_ = 0;
};

// A record's own column list. A view of a cached record's columns is a list of const items
// (ColumnInfoView): those items are shared by every section that uses the record, so nobody
// may change them.
using ColumnInfoCollection = std::vector<ColumnInfo>;
using ColumnInfoView = std::vector<const ColumnInfo*>;

class ColumnsInfo {
 public:
  ColumnsInfo() = default;
  // Copies the values and the source's columns, in order.
  void CopyFrom(const ColumnsInfo& source) { *this = source; }
  bool operator==(const ColumnsInfo&) const = default;
  size_t Hash() const;

  // Kept as set, also 0 or negative: files store it as they found it. Layout asks
  // GetActualColumnsCount.
  int32_t ColumnCount() const { return column_count_; }
  void SetColumnCount(int32_t v) { column_count_ = v; }
  bool DrawVerticalSeparator() const { return draw_vertical_separator_; }
  void SetDrawVerticalSeparator(bool v) { draw_vertical_separator_ = v; }
  bool EqualWidthColumns() const { return equal_width_columns_; }
  void SetEqualWidthColumns(bool v) { equal_width_columns_ = v; }
  int32_t Space() const { return space_; }
  void SetSpace(int32_t v) { space_ = v; }
  const ColumnInfoCollection& Columns() const { return columns_; }
  ColumnInfoCollection& Columns() { return columns_; }
  ColumnInfoView ColumnsView() const;

  // The number of columns the layout divides the text area into: ColumnCount for equal-width
  // columns, else the number of explicit columns; at least 1, so that a count of 0 or less read
  // from a file never reaches a division by the column count.
  int32_t GetActualColumnsCount() const;

 private:
  int32_t column_count_ = 1;
  bool draw_vertical_separator_ = false;
  bool equal_width_columns_ = true;
  ColumnInfoCollection columns_;
  int32_t space_ = 0;
};

class LineNumberingInfo {
 public:
  LineNumberingInfo() = default;
  void CopyFrom(const LineNumberingInfo& source) { *this = source; }
  bool operator==(const LineNumberingInfo&) const = default;
  size_t Hash() const;

  int32_t Distance() const { return distance_; }
  void SetDistance(int32_t v) { distance_ = v; }
  RichEditLineNumberingRestart NumberingRestartType() const { return numbering_restart_type_; }
  void SetNumberingRestartType(RichEditLineNumberingRestart v) { numbering_restart_type_ = v; }
  int32_t StartingLineNumber() const { return starting_line_number_; }
  void SetStartingLineNumber(int32_t v) { starting_line_number_ = v; }
  // 0: no line numbers.
  int32_t Step() const { return step_; }
  void SetStep(int32_t v) { step_ = v; }

 private:
  int32_t distance_ = 0;
  RichEditLineNumberingRestart numbering_restart_type_ = RichEditLineNumberingRestart::NewPage;
  int32_t starting_line_number_ = 1;
  int32_t step_ = 0;
};

// Footnote or endnote settings; one record class serves both.
class FootNoteInfo {
 public:
  FootNoteInfo() = default;
  void CopyFrom(const FootNoteInfo& source) { *this = source; }
  bool operator==(const FootNoteInfo&) const = default;
  size_t Hash() const;

  FootNotePosition Position() const { return position_; }
  void SetPosition(FootNotePosition v) { position_ = v; }
  qw::NumberingFormat NumberingFormat() const { return numbering_format_; }
  void SetNumberingFormat(qw::NumberingFormat v) { numbering_format_ = v; }
  RichEditLineNumberingRestart NumberingRestartType() const { return numbering_restart_type_; }
  void SetNumberingRestartType(RichEditLineNumberingRestart v) { numbering_restart_type_ = v; }
  int32_t StartingNumber() const { return starting_number_; }
  void SetStartingNumber(int32_t v) { starting_number_ = v; }
  // Mark text used instead of a number; compared exactly, case included.
  const std::u16string& CustomMark() const { return custom_mark_; }
  void SetCustomMark(std::u16string v) { custom_mark_ = std::move(v); }

 private:
  FootNotePosition position_ = FootNotePosition::BottomOfPage;
  qw::NumberingFormat numbering_format_ = qw::NumberingFormat::Decimal;
  RichEditLineNumberingRestart numbering_restart_type_ = RichEditLineNumberingRestart::NewPage;
  int32_t starting_number_ = 0;
  std::u16string custom_mark_;
};

}  // namespace qw
