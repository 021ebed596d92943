/*
 * Merges, compares and resets the partial formatting records of a CSS block, and writes their set
 * values into the borders, cells, rows and tables of the document model. MergeValue holds the
 * precedence rule that the MergeWith methods share: they build a fresh record and leave both
 * operands unchanged. Setters for sizes that may not be negative go through CheckNotNegative
 * before they store anything. CssProperties gathers the records into one set; its CopyFrom,
 * IsDefaultProperties and Reset work record by record, so a new field has to be considered in each
 * of them.
 */
#include "formats/html/css/css_properties.h"

#include <string>

#include "base/exception.h"
#include "base/format.h"
#include "base/messages.h"
#include "base/utf.h"
#include "model/formatting/border_info.h"
#include "model/formatting/border_properties.h"
#include "model/formatting/table_cell_properties.h"
#include "model/formatting/table_properties.h"
#include "model/formatting/table_row_properties.h"

namespace qw {

namespace {

// This value where set, else the other's where set.
template <typename T>
void MergeValue(T& result, bool& result_use, const T& mine, bool my_use, const T& other,
                bool other_use) {
  // Expects a result fresh from its default constructor with its flag off. A width of 15 set here
  // against 30 set in the other gives 15; with this flag off it gives 30, and the result's flag is
  // on in both cases. With neither flag on, the result keeps its default, so a number left behind
  // a cleared flag is not carried over.
  if (my_use) {
    result = mine;
    result_use = true;
  } else if (other_use) {
    result = other;
    result_use = true;
  }
}

}  // namespace

void CheckNotNegative(int32_t value, std::u16string_view name) {
  // Zero passes. The setters call this before they touch a field, so a throw leaves the record
  // exactly as it was.
  if (value < 0)
    throw RichEditException(Format(Str(StringId::RichEditExceptionIsNotValid),
                                   AsciiToUtf16(std::to_string(value)), name));
}

// ---- borders ----

void HtmlBorderProperty::Apply(BorderInfo& border) const {
  if (use_width_) border.width = width_;
  if (use_color_) border.color = color_;
  // The width overrules the style only when both are set: width 0 with a style writes None, a
  // style without a width is written as it is, and width 0 without a style leaves the target's
  // style alone.
  if (use_line_style_)
    border.style = use_width_ && width_ <= 0 ? BorderLineStyle::None : line_style_;
}

void HtmlBorderProperty::Apply(BorderBase& border) const {
  // This overload raises a negative width to 0 before it reaches the model: a set width of -5
  // together with a set style ends up as width 0 and style None.
  if (use_width_) border.SetWidth(width_ < 0 ? 0 : width_);
  if (use_color_) border.SetColor(color_);
  if (use_line_style_)
    border.SetStyle(use_width_ && width_ <= 0 ? BorderLineStyle::None : line_style_);
}

HtmlBorderProperty HtmlBorderProperty::MergeWith(const HtmlBorderProperty& other) const {
  // The three values merge independently, so one side can end up with its width from this record
  // and its colour from the other.
  HtmlBorderProperty result;
  MergeValue(result.line_style_, result.use_line_style_, line_style_, use_line_style_,
             other.line_style_, other.use_line_style_);
  MergeValue(result.color_, result.use_color_, color_, use_color_, other.color_, other.use_color_);
  MergeValue(result.width_, result.use_width_, width_, use_width_, other.width_, other.use_width_);
  return result;
}

bool HtmlBordersProperties::IsDefaultProperties() const {
  return top_border_.IsDefaultProperties() && left_border_.IsDefaultProperties() &&
         bottom_border_.IsDefaultProperties() && right_border_.IsDefaultProperties();
}

HtmlBordersProperties HtmlBordersProperties::MergeWith(const HtmlBordersProperties& other) const {
  // The constructor takes top, left, bottom, right. All four arguments have the same type, so a
  // swapped pair would compile and silently exchange two sides.
  return HtmlBordersProperties(
      top_border_.MergeWith(other.top_border_), left_border_.MergeWith(other.left_border_),
      bottom_border_.MergeWith(other.bottom_border_), right_border_.MergeWith(other.right_border_));
}

// ---- list level ----

void HtmlListLevelProperties::SetStart(int32_t value) {
  CheckNotNegative(value, u"Start");
  start_ = value;
  use_start_ = true;
}

HtmlListLevelProperties HtmlListLevelProperties::MergeWith(
    const HtmlListLevelProperties& other) const {
  HtmlListLevelProperties result;
  // Each value follows its own flag. After ResetUseStart or ResetUseBulletFontName the old value
  // is still stored but counts as unset here, and the other record's value takes its place.
  MergeValue(result.format_, result.use_format_, format_, use_format_, other.format_,
             other.use_format_);
  MergeValue(result.level_position_is_outside_, result.use_level_position_is_outside_,
             level_position_is_outside_, use_level_position_is_outside_,
             other.level_position_is_outside_, other.use_level_position_is_outside_);
  MergeValue(result.start_, result.use_start_, start_, use_start_, other.start_, other.use_start_);
  MergeValue(result.bullet_font_name_, result.use_bullet_font_name_, bullet_font_name_,
             use_bullet_font_name_, other.bullet_font_name_, other.use_bullet_font_name_);
  return result;
}

// ---- cell ----

CssCellProperties CssCellProperties::MergeWith(const CssCellProperties& other) const {
  CssCellProperties result;
  MergeValue(result.preferred_width_, result.use_preferred_width_, preferred_width_,
             use_preferred_width_, other.preferred_width_, other.use_preferred_width_);
  // Every side merges by itself: a top margin set here and a left margin set only in the other
  // record both reach the result.
  for (size_t i = 0; i < 4; ++i)
    MergeValue(result.margins_[i], result.use_margins_[i], margins_[i], use_margins_[i],
               other.margins_[i], other.use_margins_[i]);
  MergeValue(result.background_color_, result.use_background_color_, background_color_,
             use_background_color_, other.background_color_, other.use_background_color_);
  MergeValue(result.vertical_alignment_, result.use_vertical_alignment_, vertical_alignment_,
             use_vertical_alignment_, other.vertical_alignment_, other.use_vertical_alignment_);
  MergeValue(result.no_wrap_, result.use_no_wrap_, no_wrap_, use_no_wrap_, other.no_wrap_,
             other.use_no_wrap_);
  // The span has no flag, so a number above 0 stands for "set": 2 here against 3 there gives 2,
  // while 0 here against 3 there gives 3.
  result.column_span_ = column_span_ > 0 ? column_span_ : other.column_span_;
  result.borders_ = borders_.MergeWith(other.borders_);
  return result;
}

bool CssCellProperties::IsDefaultProperties() const {
  // One set value is enough to answer false, even a margin on a single side or just a border
  // colour, since the borders are asked for their own flags.
  return !use_preferred_width_ && !use_margins_[0] && !use_margins_[1] && !use_margins_[2] &&
         !use_margins_[3] && !use_background_color_ && !use_vertical_alignment_ && !use_no_wrap_ &&
         column_span_ == 0 && borders_.IsDefaultProperties();
}

// Values that are not set are skipped, so whatever the model's cell already holds for them stays
// in place.
void CssCellProperties::ApplyPropertiesToCell(TableCellProperties& cell) const {
  if (use_preferred_width_) cell.PreferredWidth().CopyFrom(preferred_width_);
  // The literal indexes 0 to 3 rely on the order of the Side enumeration: Top, Right, Bottom,
  // Left. Reordering it would keep the flag lookups right but pair them with the wrong margins.
  if (use_margins_[Index(Side::Top)]) cell.CellMargins().Top().CopyFrom(margins_[0]);
  if (use_margins_[Index(Side::Right)]) cell.CellMargins().Right().CopyFrom(margins_[1]);
  if (use_margins_[Index(Side::Bottom)]) cell.CellMargins().Bottom().CopyFrom(margins_[2]);
  if (use_margins_[Index(Side::Left)]) cell.CellMargins().Left().CopyFrom(margins_[3]);
  if (use_background_color_) cell.SetBackgroundColor(background_color_);
  if (use_vertical_alignment_) cell.SetVerticalAlignment(vertical_alignment_);
  if (use_no_wrap_) cell.SetNoWrap(no_wrap_);
  if (column_span_ > 0) cell.SetColumnSpan(column_span_);
  borders_.TopBorder().Apply(cell.Borders().TopBorder());
  borders_.LeftBorder().Apply(cell.Borders().LeftBorder());
  borders_.RightBorder().Apply(cell.Borders().RightBorder());
  borders_.BottomBorder().Apply(cell.Borders().BottomBorder());
}

// ---- table ----

void HtmlTableProperties::SetWidth(const WidthUnitInfo& value) {
  CheckNotNegative(value.value, u"Width");
  width_ = value;
  use_width_ = true;
}

void HtmlTableProperties::SetCellMargin(const WidthUnitInfo& value) {
  CheckNotNegative(value.value, u"CellMargins");
  cell_margins_ = value;
  use_cell_margins_ = true;
}

void HtmlTableProperties::SetCellSpacing(const WidthUnitInfo& value) {
  CheckNotNegative(value.value, u"CellSpacing");
  cell_spacing_ = value;
  use_cell_spacing_ = true;
}

void HtmlTableProperties::CopyFrom(const HtmlTableProperties& source) {
  *this = source;
  // The assignment has copied the flag as it was; this narrows it. A spacing of 0 in ModelUnits
  // stays set, a spacing of 0 in another type becomes unset, and one above 0 stays set whatever
  // its type. Plain assignment with = does not do this, so the two ways of copying can differ.
  use_cell_spacing_ =
      source.use_cell_spacing_ &&
      (source.cell_spacing_.value > 0 || source.cell_spacing_.type == WidthUnitType::ModelUnits);
}

HtmlTableProperties HtmlTableProperties::MergeWith(const HtmlTableProperties& other) const {
  HtmlTableProperties result;
  MergeValue(result.width_, result.use_width_, width_, use_width_, other.width_, other.use_width_);
  MergeValue(result.cell_margins_, result.use_cell_margins_, cell_margins_, use_cell_margins_,
             other.cell_margins_, other.use_cell_margins_);
  MergeValue(result.cell_spacing_, result.use_cell_spacing_, cell_spacing_, use_cell_spacing_,
             other.cell_spacing_, other.use_cell_spacing_);
  MergeValue(result.border_collapse_, result.use_border_collapse_, border_collapse_,
             use_border_collapse_, other.border_collapse_, other.use_border_collapse_);
  MergeValue(result.background_color_, result.use_background_color_, background_color_,
             use_background_color_, other.background_color_, other.use_background_color_);
  MergeValue(result.table_alignment_, result.use_table_alignment_, table_alignment_,
             use_table_alignment_, other.table_alignment_, other.use_table_alignment_);
  MergeValue(result.indent_, result.use_indent_, indent_, use_indent_, other.indent_,
             other.use_indent_);
  result.borders_properties_ = borders_properties_.MergeWith(other.borders_properties_);
  // The switch has no flag of its own, so it merges with "or": once either record asks for inner
  // borders the result has them, and a false in the nearer record cannot turn them off.
  result.set_inner_borders_ = set_inner_borders_ || other.set_inner_borders_;
  return result;
}

void HtmlTableProperties::ApplyPropertiesToTable(TableProperties& table) const {
  // Written even when nothing is set, so a width the model's table had before the call does not
  // survive it.
  table.PreferredWidth().CopyFrom(use_width_ ? width_ : WidthUnitInfo{WidthUnitType::Auto, 0});
  // The record holds a single margin for the whole table, and it goes to all four sides.
  if (use_cell_margins_) {
    table.CellMargins().Top().CopyFrom(cell_margins_);
    table.CellMargins().Left().CopyFrom(cell_margins_);
    table.CellMargins().Bottom().CopyFrom(cell_margins_);
    table.CellMargins().Right().CopyFrom(cell_margins_);
  }
  // Both tests matter: the stored value means something only with its flag on. A set spacing of 5
  // is written for a separate or unspecified border model and left out for a collapsed one.
  const bool collapsed = use_border_collapse_ && border_collapse_ == BorderCollapse::Collapse;
  if (use_cell_spacing_ && !collapsed) table.CellSpacing().CopyFrom(cell_spacing_);
  const HtmlBordersProperties& borders = borders_properties_;
  borders.TopBorder().Apply(table.Borders().TopBorder());
  borders.LeftBorder().Apply(table.Borders().LeftBorder());
  borders.RightBorder().Apply(table.Borders().RightBorder());
  borders.BottomBorder().Apply(table.Borders().BottomBorder());
  // CSS gives the record only outer sides, so the lines between columns take the left border and
  // the lines between rows the top border.
  borders.LeftBorder().Apply(table.Borders().InsideVerticalBorder());
  borders.TopBorder().Apply(table.Borders().InsideHorizontalBorder());
  if (use_background_color_) table.SetBackgroundColor(background_color_);
  // This has to follow the two inside Apply calls above, which would otherwise write a width and
  // style over the cleared ones. Only width and style are cleared; a colour applied there stays.
  if (!set_inner_borders_) {
    for (BorderBase* inside : {static_cast<BorderBase*>(&table.Borders().InsideHorizontalBorder()),
                               static_cast<BorderBase*>(&table.Borders().InsideVerticalBorder())}) {
      inside->SetWidth(0);
      inside->SetStyle(BorderLineStyle::None);
    }
  }
  if (use_table_alignment_) table.SetTableAlignment(table_alignment_);
  if (use_indent_) table.TableIndent().CopyFrom(indent_);
}

void HtmlTableProperties::ApplyBackgroundColorToCell(CssCellProperties& cell) const {
  // Overwrites a colour the cell record already has, so the order of the calls decides: the colour
  // of the nearer source has to be applied last.
  if (use_background_color_) cell.SetBackgroundColor(background_color_);
}

void HtmlTableProperties::ApplyBackgroundColorToCell(TableCellProperties& cell) const {
  if (use_background_color_) cell.SetBackgroundColor(background_color_);
}

void HtmlTableProperties::ApplyPropertiesToCharacter(CharacterFormattingBase& character) const {
  // Hands the table's background on to character formatting as the back colour; without a set
  // background the character record is left alone.
  if (use_background_color_) character.SetBackColor(background_color_);
}

bool HtmlTableProperties::IsDefaultProperties() const {
  return !use_width_ && !use_cell_margins_ && !use_cell_spacing_ && !use_table_alignment_ &&
         !use_indent_ && !use_border_collapse_ && borders_properties_.IsDefaultProperties();
}

// ---- row ----

void HtmlTableRowProperties::SetHeight(const HeightUnitInfo& value) {
  CheckNotNegative(value.value, u"Height");
  height_ = value;
  use_height_ = true;
}

HtmlTableRowProperties HtmlTableRowProperties::MergeWith(
    const HtmlTableRowProperties& other) const {
  HtmlTableRowProperties result;
  MergeValue(result.height_, result.use_height_, height_, use_height_, other.height_,
             other.use_height_);
  MergeValue(result.background_color_, result.use_background_color_, background_color_,
             use_background_color_, other.background_color_, other.use_background_color_);
  MergeValue(result.vertical_alignment_, result.use_vertical_alignment_, vertical_alignment_,
             use_vertical_alignment_, other.vertical_alignment_, other.use_vertical_alignment_);
  return result;
}

void HtmlTableRowProperties::ApplyPropertiesToRow(TableRowProperties& row) const {
  // Only the height belongs to the row of the model. The background colour and the vertical
  // alignment reach the document through the cells, by way of the two ToCell methods below.
  if (use_height_) row.Height().CopyFrom(height_);
}

void HtmlTableRowProperties::ApplyBackgroundColorToCell(CssCellProperties& cell) const {
  // Replaces a colour given to the cell earlier, for instance by the table's method of the same
  // name, so calling the table's first and the row's second lets the row win.
  if (use_background_color_) cell.SetBackgroundColor(background_color_);
}

void HtmlTableRowProperties::ApplyVerticalAlignmentToCell(CssCellProperties& cell) const {
  if (use_vertical_alignment_) cell.SetVerticalAlignment(vertical_alignment_);
}

void HtmlTableRowProperties::ApplyPropertiesToCharacter(CharacterFormattingBase& character) const {
  if (use_background_color_) character.SetBackColor(background_color_);
}

// ---- image ----

void HtmlImageProperties::SetWidth(const WidthUnitInfo& value) {
  // The check comes first, so a refused width leaves both the old width and its flag in place.
  CheckNotNegative(value.value, u"Width");
  width_ = value;
  use_width_ = true;
}

void HtmlImageProperties::SetHeight(const WidthUnitInfo& value) {
  CheckNotNegative(value.value, u"Height");
  height_ = value;
  use_height_ = true;
}

HtmlImageProperties HtmlImageProperties::MergeWith(const HtmlImageProperties& other) const {
  HtmlImageProperties result;
  MergeValue(result.height_, result.use_height_, height_, use_height_, other.height_,
             other.use_height_);
  MergeValue(result.width_, result.use_width_, width_, use_width_, other.width_, other.use_width_);
  result.alignment_ = alignment_;
  MergeValue(result.css_float_, result.use_css_float_, css_float_, use_css_float_, other.css_float_,
             other.use_css_float_);
  return result;
}

// ---- relative units ----

void RelativeProperties::Clear() {
  has_relative_properties = false;
  // The same nine fields are listed again in IsDefaultProperties. A new unit field has to join
  // both lists, or it would survive Clear and go unnoticed there.
  for (std::u16string* unit :
       {&unit_relative_font_size, &unit_relative_first_line_indent, &unit_relative_left_indent,
        &unit_relative_right_indent, &unit_relative_line_spacing, &unit_relative_spacing_after,
        &unit_relative_spacing_before, &unit_relative_width, &unit_relative_height})
    unit->clear();
}

bool RelativeProperties::IsDefaultProperties() const {
  // Looks at the unit texts, not at the flag: a stored "pt" already makes this false, although
  // HasRelativeProperties() is still false for it.
  for (const std::u16string* unit :
       {&unit_relative_font_size, &unit_relative_first_line_indent, &unit_relative_left_indent,
        &unit_relative_right_indent, &unit_relative_line_spacing, &unit_relative_spacing_after,
        &unit_relative_spacing_before, &unit_relative_width, &unit_relative_height})
    if (!unit->empty()) return false;
  return true;
}

// ---- the whole set ----

CssProperties::CssProperties(const DocumentModelUnitConverter& unit_converter)
    : unit_converter_(&unit_converter) {
  // The other records start out unset through their own default values; only the character record
  // needs base values filled in.
  ResetCharacterProperties();
}

void CssProperties::ResetCharacterProperties() {
  // The values are there for handlers that compute relative sizes; nothing counts as set.
  CharacterFormattingInfo info;
  info.font_name = u"Times New Roman";
  info.SetDoubleFontSize(24);
  // The empty options are what keeps the font name and size from counting as set. With an option
  // switched on here, a new set would not pass IsDefaultProperties.
  character_properties_.ReplaceInfo(info, {});
}

std::map<std::u16string, std::u16string>& CssProperties::RawProperties() {
  // The map appears on the first call, even if the caller writes nothing to it, and from then on
  // IsDefaultProperties answers false. To look something up, use FindRawProperty, which creates
  // nothing.
  if (!raw_properties_)
    raw_properties_ = std::make_unique<std::map<std::u16string, std::u16string>>();
  return *raw_properties_;
}

const std::u16string* CssProperties::FindRawProperty(std::u16string_view name) const {
  if (!raw_properties_) return nullptr;
  // The name must match exactly, including case. The pointer handed out lies inside the map, so it
  // is invalid after Reset or once the map is dropped by CopyFrom.
  const auto it = raw_properties_->find(std::u16string(name));
  return it == raw_properties_->end() ? nullptr : &it->second;
}

void CssProperties::CopyFrom(const CssProperties& source) {
  // The unit converter is not among the copied members: the target goes on using the one it was
  // constructed with.
  character_properties_.CopyFrom(source.character_properties_);
  paragraph_properties_.CopyFrom(source.paragraph_properties_);
  list_level_properties_.CopyFrom(source.list_level_properties_);
  // Goes through the table record's own CopyFrom, so a zero spacing that is not in ModelUnits
  // arrives without its flag.
  table_properties_.CopyFrom(source.table_properties_);
  row_properties_.CopyFrom(source.row_properties_);
  cell_properties_ = source.cell_properties_;
  relative_properties_ = source.relative_properties_;
  borders_properties_.CopyFrom(source.borders_properties_);
  image_properties_.CopyFrom(source.image_properties_);
  css_float_ = source.css_float_;
  if (source.raw_properties_) {
    for (const auto& [name, value] : *source.raw_properties_) RawProperties()[name] = value;
  } else {
    raw_properties_.reset();
  }
}

bool CssProperties::IsDefaultProperties() const {
  // The options are tested rather than the values, because the character record holds a font and
  // size from construction on. Raw properties count as soon as their map exists, even an empty
  // one.
  return character_properties_.Options().Value() == 0 &&
         paragraph_properties_.Options().Value() == 0 &&
         list_level_properties_.IsDefaultProperties() && table_properties_.IsDefaultProperties() &&
         row_properties_.IsDefaultProperties() && borders_properties_.IsDefaultProperties() &&
         image_properties_.IsDefaultProperties() && relative_properties_.IsDefaultProperties() &&
         !raw_properties_ && css_float_ == HtmlCssFloat::NotSet &&
         cell_properties_.IsDefaultProperties();
}

void CssProperties::Reset() {
  ResetCharacterProperties();
  // Fresh info with empty options: the values return to their defaults and none of them counts as
  // set.
  paragraph_properties_.ReplaceInfo(ParagraphFormattingInfo(), {});
  // Assigning an empty record puts back the default values and flags together; clearing the flags
  // alone would leave old values that the defaulted comparison still sees.
  list_level_properties_ = {};
  table_properties_ = {};
  row_properties_ = {};
  borders_properties_ = {};
  image_properties_ = {};
  cell_properties_ = {};
  relative_properties_.Clear();
  css_float_ = HtmlCssFloat::NotSet;
  raw_properties_.reset();
}

}  // namespace qw
