#include "model/formatting/section_infos.h"

#include <algorithm>
#include <string_view>

#include "model/core/unit_converters.h"
#include "model/formatting/paper_size_calculator.h"

namespace qw {
namespace {

// Order-sensitive mixing of the fields of a record into one 32-bit hash.
class HashBuilder {
 public:
  template <typename T>
  HashBuilder& Add(T value) {
    hash_ = (hash_ ^ static_cast<uint32_t>(value)) * 16777619u;
    return *this;
  }
  uint32_t Value() const { return hash_; }

 private:
  uint32_t hash_ = 2166136261u;
};

uint32_t TextHash(std::u16string_view text) {
  HashBuilder hash;
  for (char16_t c : text) hash.Add(c);
  return hash.Value();
}

// Tolerance of the paper-kind check: one sixth of an inch.
constexpr int32_t kPaperKindTolerance = 240;

}  // namespace

void MarginsInfo::CopyFrom(const MarginsInfo& source) {
  bottom_ = source.bottom_;
  footer_offset_ = source.footer_offset_;
  gutter_ = source.gutter_;
  gutter_alignment_ = source.gutter_alignment_;
  header_offset_ = source.header_offset_;
  left_ = source.left_;
  right_ = source.right_;
  top_ = source.top_;
}

bool MarginsInfo::Equals(const Cloneable& other) const {
  auto* o = dynamic_cast<const MarginsInfo*>(&other);
  return o && bottom_ == o->bottom_ && footer_offset_ == o->footer_offset_ &&
         gutter_ == o->gutter_ && gutter_alignment_ == o->gutter_alignment_ &&
         header_offset_ == o->header_offset_ && left_ == o->left_ && right_ == o->right_ &&
         top_ == o->top_;
}

uint32_t MarginsInfo::GetHashCode() const {
  return HashBuilder()
      .Add(bottom_)
      .Add(footer_offset_)
      .Add(gutter_)
      .Add(gutter_alignment_)
      .Add(header_offset_)
      .Add(left_)
      .Add(right_)
      .Add(top_)
      .Value();
}

void PageInfo::CopyFrom(const PageInfo& source) {
  height_ = source.height_;
  landscape_ = source.landscape_;
  paper_kind_ = source.paper_kind_;
  width_ = source.width_;
}

bool PageInfo::Equals(const Cloneable& other) const {
  auto* o = dynamic_cast<const PageInfo*>(&other);
  return o && height_ == o->height_ && landscape_ == o->landscape_ &&
         paper_kind_ == o->paper_kind_ && width_ == o->width_;
}

uint32_t PageInfo::GetHashCode() const {
  return HashBuilder().Add(height_).Add(landscape_).Add(paper_kind_).Add(width_).Value();
}

void PageInfo::ValidatePaperKind(const DocumentModelUnitConverter& unit_converter) {
  const Size paper = PaperSizeCalculator::CalculatePaperSize(paper_kind_);
  if (width_ <= 0) width_ = unit_converter.TwipsToModelUnits(landscape_ ? paper.cy : paper.cx);
  if (height_ <= 0) height_ = unit_converter.TwipsToModelUnits(landscape_ ? paper.cx : paper.cy);
  const Size portrait = landscape_ ? Size{height_, width_} : Size{width_, height_};
  paper_kind_ = PaperSizeCalculator::CalculatePaperKind(
      unit_converter.ModelUnitsToTwips(portrait), RichEditPaperKind::Custom, kPaperKindTolerance,
      RichEditPaperKind::Letter);
}

void GeneralSectionInfo::CopyFrom(const GeneralSectionInfo& source) {
  different_first_page_ = source.different_first_page_;
  first_page_paper_source_ = source.first_page_paper_source_;
  only_allow_editing_of_form_fields_ = source.only_allow_editing_of_form_fields_;
  other_page_paper_source_ = source.other_page_paper_source_;
  start_type_ = source.start_type_;
  text_direction_ = source.text_direction_;
  vertical_text_alignment_ = source.vertical_text_alignment_;
}

bool GeneralSectionInfo::Equals(const Cloneable& other) const {
  auto* o = dynamic_cast<const GeneralSectionInfo*>(&other);
  return o && different_first_page_ == o->different_first_page_ &&
         first_page_paper_source_ == o->first_page_paper_source_ &&
         only_allow_editing_of_form_fields_ == o->only_allow_editing_of_form_fields_ &&
         other_page_paper_source_ == o->other_page_paper_source_ && start_type_ == o->start_type_ &&
         text_direction_ == o->text_direction_ &&
         vertical_text_alignment_ == o->vertical_text_alignment_;
}

uint32_t GeneralSectionInfo::GetHashCode() const {
  return HashBuilder()
      .Add(different_first_page_)
      .Add(first_page_paper_source_)
      .Add(only_allow_editing_of_form_fields_)
      .Add(other_page_paper_source_)
      .Add(start_type_)
      .Add(text_direction_)
      .Add(vertical_text_alignment_)
      .Value();
}

void PageNumberingInfo::CopyFrom(const PageNumberingInfo& source) {
  chapter_separator_ = source.chapter_separator_;
  chapter_header_style_ = source.chapter_header_style_;
  numbering_format_ = source.numbering_format_;
  first_page_number_ = source.first_page_number_;
  continue_numbering_ = source.continue_numbering_;
}

bool PageNumberingInfo::Equals(const Cloneable& other) const {
  auto* o = dynamic_cast<const PageNumberingInfo*>(&other);
  return o && chapter_separator_ == o->chapter_separator_ &&
         chapter_header_style_ == o->chapter_header_style_ &&
         numbering_format_ == o->numbering_format_ && first_page_number_ == o->first_page_number_ &&
         continue_numbering_ == o->continue_numbering_;
}

uint32_t PageNumberingInfo::GetHashCode() const {
  return HashBuilder()
      .Add(chapter_separator_)
      .Add(chapter_header_style_)
      .Add(numbering_format_)
      .Add(first_page_number_)
      .Add(continue_numbering_)
      .Value();
}

void PageNumberingInfo::SetContinueNumbering(bool v) {
  if (continue_numbering_ == v) return;
  continue_numbering_ = v;
  if (!v && first_page_number_ == -1) first_page_number_ = 1;
}

bool ColumnInfo::Equals(const Cloneable& other) const {
  auto* o = dynamic_cast<const ColumnInfo*>(&other);
  return o && width_ == o->width_ && space_ == o->space_;
}

uint32_t ColumnInfo::GetHashCode() const { return HashBuilder().Add(width_).Add(space_).Value(); }

void ColumnsInfo::CopyFrom(const ColumnsInfo& source) {
  draw_vertical_separator_ = source.draw_vertical_separator_;
  equal_width_columns_ = source.equal_width_columns_;
  space_ = source.space_;
  column_count_ = source.column_count_;
  if (&source == this) return;
  columns_.clear();
  columns_.reserve(source.columns_.size());
  for (const auto& column : source.columns_) columns_.push_back(CloneOf(*column));
}

bool ColumnsInfo::Equals(const Cloneable& other) const {
  auto* o = dynamic_cast<const ColumnsInfo*>(&other);
  if (!o || equal_width_columns_ != o->equal_width_columns_ ||
      draw_vertical_separator_ != o->draw_vertical_separator_ || space_ != o->space_ ||
      column_count_ != o->column_count_ || columns_.size() != o->columns_.size()) {
    return false;
  }
  return std::equal(columns_.begin(), columns_.end(), o->columns_.begin(),
                    [](const auto& a, const auto& b) { return a->Equals(*b); });
}

uint32_t ColumnsInfo::GetHashCode() const {
  HashBuilder hash;
  hash.Add(column_count_).Add(draw_vertical_separator_).Add(equal_width_columns_).Add(space_);
  for (const auto& column : columns_) hash.Add(column->GetHashCode());
  return hash.Value();
}

ColumnInfoView ColumnsInfo::ColumnsView() const {
  ColumnInfoView view;
  view.reserve(columns_.size());
  for (const auto& column : columns_) view.push_back(column.get());
  return view;
}

int32_t ColumnsInfo::GetActualColumnsCount() const {
  const int32_t count =
      equal_width_columns_ ? column_count_ : static_cast<int32_t>(columns_.size());
  return std::max(count, 1);
}

void LineNumberingInfo::CopyFrom(const LineNumberingInfo& source) {
  distance_ = source.distance_;
  numbering_restart_type_ = source.numbering_restart_type_;
  starting_line_number_ = source.starting_line_number_;
  step_ = source.step_;
}

bool LineNumberingInfo::Equals(const Cloneable& other) const {
  auto* o = dynamic_cast<const LineNumberingInfo*>(&other);
  return o && distance_ == o->distance_ && numbering_restart_type_ == o->numbering_restart_type_ &&
         starting_line_number_ == o->starting_line_number_ && step_ == o->step_;
}

uint32_t LineNumberingInfo::GetHashCode() const {
  return HashBuilder()
      .Add(distance_)
      .Add(numbering_restart_type_)
      .Add(starting_line_number_)
      .Add(step_)
      .Value();
}

void FootNoteInfo::CopyFrom(const FootNoteInfo& source) {
  position_ = source.position_;
  numbering_format_ = source.numbering_format_;
  numbering_restart_type_ = source.numbering_restart_type_;
  starting_number_ = source.starting_number_;
  custom_mark_ = source.custom_mark_;
}

bool FootNoteInfo::Equals(const Cloneable& other) const {
  auto* o = dynamic_cast<const FootNoteInfo*>(&other);
  return o && position_ == o->position_ && numbering_format_ == o->numbering_format_ &&
         numbering_restart_type_ == o->numbering_restart_type_ &&
         starting_number_ == o->starting_number_ && custom_mark_ == o->custom_mark_;
}

uint32_t FootNoteInfo::GetHashCode() const {
  uint32_t hash = static_cast<uint32_t>(position_) ^ static_cast<uint32_t>(numbering_format_) ^
                  static_cast<uint32_t>(numbering_restart_type_) ^
                  static_cast<uint32_t>(starting_number_);
  if (!custom_mark_.empty()) hash ^= TextHash(custom_mark_);
  return hash;
}

}  // namespace qw
