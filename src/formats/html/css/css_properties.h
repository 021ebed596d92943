// The formatting of one CSS declaration block: partial records in which every value carries its
// own "is set" flag, so that blocks merge value by value (the nearer source wins where it sets a
// value, the other shows through elsewhere). The HTML reader keeps one set per style rule and
// one per style attribute, and carries the same sub-records in its input position; the VML
// style reader of DOCX fills the same set.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "model/core/border_line_style.h"
#include "model/core/number_parser.h"
#include "model/formatting/character_properties.h"
#include "model/formatting/paragraph_properties.h"
#include "model/formatting/section_infos.h"
#include "model/formatting/table_infos.h"
#include "model/formatting/unit_infos.h"
#include "model/number_formats/numbering_format.h"

namespace qw {

// The model's types appear here only as references, so declarations are enough; the source file
// includes their headers to call into them.
class BorderBase;
struct BorderInfo;
class DocumentModelUnitConverter;
class TableCellProperties;
class TableProperties;
class TableRowProperties;

enum class BorderCollapse : uint8_t { Separate, Collapse };
// NotSet means that no float was given, while None is a value that was given: a set whose float is
// None is no longer default.
enum class HtmlCssFloat : uint8_t { NotSet, Left, Right, None };
enum class HtmlImageAlignment : uint8_t { None, Left, Right, Middle, Top, Bottom };

// Throws RichEditException "'value' is not a valid value for 'name'" for a negative value.
void CheckNotNegative(int32_t value, std::u16string_view name);

// One side of a border.
class HtmlBorderProperty {
 public:
  // Getters answer the stored value whether or not it was set, here 0 for an untouched record. Ask
  // UseWidth() first where the difference between "0" and "not given" matters.
  int32_t Width() const { return width_; }
  // Raises the flag even for the default value: SetWidth(0) is a set width, wins a merge and makes
  // Apply suppress a set style. Negative numbers are accepted here and dealt with by Apply.
  void SetWidth(int32_t value) {
    width_ = value;
    use_width_ = true;
  }
  AlphaColor Color() const { return color_; }
  void SetColor(AlphaColor value) {
    color_ = value;
    use_color_ = true;
  }
  BorderLineStyle LineStyle() const { return line_style_; }
  void SetLineStyle(BorderLineStyle value) {
    line_style_ = value;
    use_line_style_ = true;
  }
  bool UseWidth() const { return use_width_; }
  bool UseColor() const { return use_color_; }
  bool UseLineStyle() const { return use_line_style_; }

  void CopyFrom(const HtmlBorderProperty& source) { *this = source; }
  // Writes the set values; a set width of 0 or less draws no line whatever the style.
  void Apply(BorderInfo& border) const;
  void Apply(BorderBase& border) const;
  // Judges by flags alone, so a colour of 0 that was set explicitly makes the side non-default.
  bool IsDefaultProperties() const { return !use_width_ && !use_color_ && !use_line_style_; }
  HtmlBorderProperty MergeWith(const HtmlBorderProperty& other) const;
  // Compares flags and stored values alike, so a width of 0 that was set differs from one that was
  // never set.
  bool operator==(const HtmlBorderProperty&) const = default;

 private:
  int32_t width_ = 0;
  AlphaColor color_ = 0;
  // Visible only through LineStyle(); without its flag the style is not written by Apply.
  BorderLineStyle line_style_ = BorderLineStyle::Nil;
  bool use_width_ = false;
  bool use_color_ = false;
  bool use_line_style_ = false;
};

// Four independent sides. The non-const accessors hand out references, so callers set a value
// directly on one side without disturbing the others.
class HtmlBordersProperties {
 public:
  HtmlBordersProperties() = default;
  // The order is top, left, bottom, right, which differs from the top, right, bottom, left of
  // CssCellProperties::Side.
  HtmlBordersProperties(const HtmlBorderProperty& top, const HtmlBorderProperty& left,
                        const HtmlBorderProperty& bottom, const HtmlBorderProperty& right)
      : top_border_(top), left_border_(left), bottom_border_(bottom), right_border_(right) {}

  HtmlBorderProperty& TopBorder() { return top_border_; }
  const HtmlBorderProperty& TopBorder() const { return top_border_; }
  HtmlBorderProperty& LeftBorder() { return left_border_; }
  const HtmlBorderProperty& LeftBorder() const { return left_border_; }
  HtmlBorderProperty& BottomBorder() { return bottom_border_; }
  const HtmlBorderProperty& BottomBorder() const { return bottom_border_; }
  HtmlBorderProperty& RightBorder() { return right_border_; }
  const HtmlBorderProperty& RightBorder() const { return right_border_; }

  void CopyFrom(const HtmlBordersProperties& source) { *this = source; }
  bool IsDefaultProperties() const;
  // Merges side by side and, within a side, value by value; this record wins where both set the
  // same value.
  HtmlBordersProperties MergeWith(const HtmlBordersProperties& other) const;
  bool operator==(const HtmlBordersProperties&) const = default;

 private:
  HtmlBorderProperty top_border_;
  HtmlBorderProperty left_border_;
  HtmlBorderProperty bottom_border_;
  HtmlBorderProperty right_border_;
};

class HtmlListLevelProperties {
 public:
  int32_t Start() const { return start_; }
  // Zero is accepted, and a refused value leaves the earlier start and its flag unchanged.
  void SetStart(int32_t value);  // throws for a negative value
  bool LevelPositionIsOutside() const { return level_position_is_outside_; }
  void SetLevelPositionIsOutside(bool value) {
    level_position_is_outside_ = value;
    use_level_position_is_outside_ = true;
  }
  NumberingFormat Format() const { return format_; }
  void SetFormat(NumberingFormat value) {
    format_ = value;
    use_format_ = true;
  }
  const std::u16string& BulletFontName() const { return bullet_font_name_; }
  void SetBulletFontName(std::u16string value) {
    bullet_font_name_ = std::move(value);
    use_bullet_font_name_ = true;
  }
  bool UseStart() const { return use_start_; }
  bool UseFormat() const { return use_format_; }
  bool UseLevelPositionIsOutside() const { return use_level_position_is_outside_; }
  bool UseBulletFontName() const { return use_bullet_font_name_; }
  // A list item chooses its bullet by its depth unless the list named one.
  void ResetUseBulletFontName() { use_bullet_font_name_ = false; }
  // Only the flag goes. Start() still returns the old number, operator== still compares it, but
  // MergeWith treats it as not given: a start of 5 reset here yields to a start of 3 set in the
  // other record.
  void ResetUseStart() { use_start_ = false; }

  void CopyFrom(const HtmlListLevelProperties& source) { *this = source; }
  HtmlListLevelProperties MergeWith(const HtmlListLevelProperties& other) const;
  // Only the format and the position count: a start alone is what every list has.
  bool IsDefaultProperties() const { return !use_format_ && !use_level_position_is_outside_; }
  bool operator==(const HtmlListLevelProperties&) const = default;

 private:
  // The number Start() gives while none has been set; UseStart() tells this default from an
  // explicit 1.
  int32_t start_ = 1;
  bool level_position_is_outside_ = false;
  NumberingFormat format_ = NumberingFormat::Decimal;
  std::u16string bullet_font_name_;
  bool use_start_ = false;
  bool use_format_ = false;
  bool use_level_position_is_outside_ = false;
  bool use_bullet_font_name_ = false;
};

// The formatting of a table cell as CSS gives it; the reader writes it into the model's cell.
class CssCellProperties {
 public:
  // The values serve as indexes 0 to 3 into margins_ and use_margins_, and ApplyPropertiesToCell
  // also uses these numbers literally, so the order must not change.
  enum class Side : uint8_t { Top, Right, Bottom, Left };

  const WidthUnitInfo& PreferredWidth() const { return preferred_width_; }
  void SetPreferredWidth(const WidthUnitInfo& value) {
    preferred_width_ = value;
    use_preferred_width_ = true;
  }
  const WidthUnitInfo& CellMargin(Side side) const { return margins_[Index(side)]; }
  // Sets one side only; a margin meant for the whole cell takes four calls. The value is stored
  // without a check for negative numbers.
  void SetCellMargin(Side side, const WidthUnitInfo& value) {
    margins_[Index(side)] = value;
    use_margins_[Index(side)] = true;
  }
  AlphaColor BackgroundColor() const { return background_color_; }
  void SetBackgroundColor(AlphaColor value) {
    background_color_ = value;
    use_background_color_ = true;
  }
  // Written with qw:: because the method has the name of the type and hides it inside the class.
  qw::VerticalAlignment VerticalAlignment() const { return vertical_alignment_; }
  void SetVerticalAlignment(qw::VerticalAlignment value) {
    vertical_alignment_ = value;
    use_vertical_alignment_ = true;
  }
  bool NoWrap() const { return no_wrap_; }
  // False is a set value too: "wrap" here wins a merge against "no wrap" in the other record,
  // which an untouched flag would let through.
  void SetNoWrap(bool value) {
    no_wrap_ = value;
    use_no_wrap_ = true;
  }
  // 0 when no span is given.
  int32_t ColumnSpan() const { return column_span_; }
  // Storing 0 withdraws the span again, since merging and applying only look for a number above 0.
  void SetColumnSpan(int32_t value) { column_span_ = value; }
  // These are the cell's own borders, separate from those of the table record and of the whole
  // CssProperties set; writing to one does not change the others.
  HtmlBordersProperties& Borders() { return borders_; }
  const HtmlBordersProperties& Borders() const { return borders_; }

  bool UsePreferredWidth() const { return use_preferred_width_; }
  bool UseCellMargin(Side side) const { return use_margins_[Index(side)]; }
  bool UseBackgroundColor() const { return use_background_color_; }
  bool UseVerticalAlignment() const { return use_vertical_alignment_; }
  bool UseNoWrap() const { return use_no_wrap_; }

  // Gives a new record in which this one's values win, so call it on the nearer source and pass
  // the more distant one.
  CssCellProperties MergeWith(const CssCellProperties& other) const;
  bool IsDefaultProperties() const;
  // Writes the set values into a cell of the model.
  void ApplyPropertiesToCell(TableCellProperties& cell) const;
  bool operator==(const CssCellProperties&) const = default;

 private:
  // The single place where a side becomes an array index; a fifth side would also need larger
  // arrays and a longer loop in MergeWith.
  static constexpr size_t Index(Side side) { return static_cast<size_t>(side); }

  WidthUnitInfo preferred_width_;
  WidthUnitInfo margins_[4];
  AlphaColor background_color_ = 0;
  qw::VerticalAlignment vertical_alignment_ = qw::VerticalAlignment::Top;
  bool no_wrap_ = false;
  int32_t column_span_ = 0;
  HtmlBordersProperties borders_;
  bool use_preferred_width_ = false;
  bool use_margins_[4] = {false, false, false, false};
  bool use_background_color_ = false;
  bool use_vertical_alignment_ = false;
  bool use_no_wrap_ = false;
};

class HtmlTableProperties {
 public:
  const WidthUnitInfo& Width() const { return width_; }
  void SetWidth(const WidthUnitInfo& value);  // these three throw for a negative value
  const WidthUnitInfo& CellMargin() const { return cell_margins_; }
  void SetCellMargin(const WidthUnitInfo& value);
  const WidthUnitInfo& CellSpacing() const { return cell_spacing_; }
  void SetCellSpacing(const WidthUnitInfo& value);
  const WidthUnitInfo& Indent() const { return indent_; }
  // Unlike the width, margin and spacing setters, this one takes negative values as they are.
  void SetIndent(const WidthUnitInfo& value) {
    indent_ = value;
    use_indent_ = true;
  }
  AlphaColor BackgroundColor() const { return background_color_; }
  void SetBackgroundColor(AlphaColor value) {
    background_color_ = value;
    use_background_color_ = true;
  }
  bool SetInnerBorders() const { return set_inner_borders_; }
  // Has no "is set" flag: false is both the default and "not wanted", and a merge gives true as
  // soon as one of the two records holds true.
  void SetSetInnerBorders(bool value) { set_inner_borders_ = value; }
  HtmlBordersProperties& BordersProperties() { return borders_properties_; }
  const HtmlBordersProperties& BordersProperties() const { return borders_properties_; }
  // Replaces all four sides with their flags, so a side that is unset in the new value becomes
  // unset here as well; nothing is merged.
  void SetBordersProperties(const HtmlBordersProperties& value) { borders_properties_ = value; }
  RichEditTableRowAlignment TableAlignment() const { return table_alignment_; }
  void SetTableAlignment(RichEditTableRowAlignment value) {
    table_alignment_ = value;
    use_table_alignment_ = true;
  }
  // The method hides the enumeration of the same name, hence qw:: wherever the type is meant in
  // this class.
  qw::BorderCollapse BorderCollapse() const { return border_collapse_; }
  void SetBorderCollapse(qw::BorderCollapse value) {
    border_collapse_ = value;
    use_border_collapse_ = true;
  }
  bool UseWidth() const { return use_width_; }
  bool UseCellMargins() const { return use_cell_margins_; }
  bool UseCellSpacing() const { return use_cell_spacing_; }
  bool UseBackgroundColor() const { return use_background_color_; }
  bool UseTableAlignment() const { return use_table_alignment_; }
  bool UseIndent() const { return use_indent_; }
  bool UseBorderCollapse() const { return use_border_collapse_; }

  // A spacing set to 0 of type Auto is no spacing: the copy drops its flag.
  void CopyFrom(const HtmlTableProperties& source);
  // Takes the cell spacing together with its flag as it stands; the zero rule of CopyFrom is not
  // applied here.
  HtmlTableProperties MergeWith(const HtmlTableProperties& other) const;
  // The width is always written (Auto 0 when unset); the inside borders are cleared unless
  // wanted; a collapsed table has no cell spacing.
  void ApplyPropertiesToTable(TableProperties& table) const;
  // The two overloads do the same for a cell still held as CSS and for a cell of the model. Both
  // overwrite the colour that is there, so they belong before the cell's own colour is applied.
  void ApplyBackgroundColorToCell(CssCellProperties& cell) const;
  void ApplyBackgroundColorToCell(TableCellProperties& cell) const;
  void ApplyPropertiesToCharacter(CharacterFormattingBase& character) const;
  bool IsDefaultProperties() const;
  bool operator==(const HtmlTableProperties&) const = default;

 private:
  WidthUnitInfo width_;
  WidthUnitInfo cell_margins_;
  WidthUnitInfo cell_spacing_;
  AlphaColor background_color_ = 0;
  bool set_inner_borders_ = false;
  bool use_width_ = false;
  bool use_cell_margins_ = false;
  bool use_cell_spacing_ = false;
  bool use_background_color_ = false;
  HtmlBordersProperties borders_properties_;
  // The answer of TableAlignment() until one is set; the model's table receives an alignment only
  // when the flag is on.
  RichEditTableRowAlignment table_alignment_ = RichEditTableRowAlignment::Left;
  bool use_table_alignment_ = false;
  WidthUnitInfo indent_;
  bool use_indent_ = false;
  qw::BorderCollapse border_collapse_ = qw::BorderCollapse::Separate;
  bool use_border_collapse_ = false;
};

class HtmlTableRowProperties {
 public:
  // Gives the default height while UseHeight() is false, so test that first.
  const HeightUnitInfo& Height() const { return height_; }
  void SetHeight(const HeightUnitInfo& value);  // throws for a negative value
  AlphaColor BackgroundColor() const { return background_color_; }
  void SetBackgroundColor(AlphaColor value) {
    background_color_ = value;
    use_background_color_ = true;
  }
  qw::VerticalAlignment VerticalAlignment() const { return vertical_alignment_; }
  void SetVerticalAlignment(qw::VerticalAlignment value) {
    vertical_alignment_ = value;
    use_vertical_alignment_ = true;
  }
  bool UseHeight() const { return use_height_; }
  bool UseBackgroundColor() const { return use_background_color_; }
  bool UseVerticalAlignment() const { return use_vertical_alignment_; }

  void CopyFrom(const HtmlTableRowProperties& source) { *this = source; }
  HtmlTableRowProperties MergeWith(const HtmlTableRowProperties& other) const;
  // Writes the height and nothing else; the other two values travel through the cell methods
  // below.
  void ApplyPropertiesToRow(TableRowProperties& row) const;
  void ApplyBackgroundColorToCell(CssCellProperties& cell) const;
  // Overwrites an alignment the cell record already has, so a cell's own alignment has to be set
  // or merged in afterwards.
  void ApplyVerticalAlignmentToCell(CssCellProperties& cell) const;
  void ApplyPropertiesToCharacter(CharacterFormattingBase& character) const;
  bool IsDefaultProperties() const {
    return !use_height_ && !use_background_color_ && !use_vertical_alignment_;
  }
  bool operator==(const HtmlTableRowProperties&) const = default;

 private:
  HeightUnitInfo height_;
  bool use_height_ = false;
  AlphaColor background_color_ = 0;
  bool use_background_color_ = false;
  qw::VerticalAlignment vertical_alignment_ = qw::VerticalAlignment::Top;
  bool use_vertical_alignment_ = false;
};

class HtmlImageProperties {
 public:
  const WidthUnitInfo& Width() const { return width_; }
  void SetWidth(const WidthUnitInfo& value);  // these two throw for a negative value
  const WidthUnitInfo& Height() const { return height_; }
  void SetHeight(const WidthUnitInfo& value);
  HtmlCssFloat CssFloat() const { return css_float_; }
  // The flag goes up for whatever value is passed, NotSet included. ResetFloat is the way to make
  // the float count as not given.
  void SetCssFloat(HtmlCssFloat value) {
    css_float_ = value;
    use_css_float_ = true;
  }
  // No flag: None is unset.
  HtmlImageAlignment Alignment() const { return alignment_; }
  // Passing None takes an earlier alignment back, as far as IsDefaultProperties is concerned.
  void SetAlignment(HtmlImageAlignment value) { alignment_ = value; }
  bool UseWidth() const { return use_width_; }
  bool UseHeight() const { return use_height_; }
  bool UseCssFloat() const { return use_css_float_; }

  void CopyFrom(const HtmlImageProperties& source) { *this = source; }
  HtmlImageProperties MergeWith(const HtmlImageProperties& other) const;
  // Value and flag go back together, so the record compares equal to one that never had a float.
  void ResetFloat() {
    css_float_ = HtmlCssFloat::NotSet;
    use_css_float_ = false;
  }
  bool IsDefaultProperties() const {
    // The alignment is tested by value because it has no flag, the other three by their flags.
    return !use_width_ && !use_height_ && !use_css_float_ && alignment_ == HtmlImageAlignment::None;
  }
  bool operator==(const HtmlImageProperties&) const = default;

 private:
  WidthUnitInfo width_;
  WidthUnitInfo height_;
  HtmlCssFloat css_float_ = HtmlCssFloat::NotSet;
  bool use_width_ = false;
  bool use_height_ = false;
  bool use_css_float_ = false;
  HtmlImageAlignment alignment_ = HtmlImageAlignment::None;
};

// Lengths written in a relative unit, kept until the font size, the root font size or the page
// width resolves them. The amounts sit in the ordinary properties; these are their units.
struct RelativeProperties {
  // The match is exact and case-sensitive: "em" is relative, while "EM", "pt" and an empty text
  // are not.
  static bool IsRelative(std::u16string_view unit) {
    return unit == u"em" || unit == u"rem" || unit == u"ex" || unit == u"%";
  }
  // The amounts of a relative width and height stay.
  void Clear();
  // True while all nine unit texts are empty; neither the flag nor the two amounts below are
  // consulted.
  bool IsDefaultProperties() const;
  // Tells whether there is something left to resolve; one relative unit among the nine is enough.
  bool HasRelativeProperties() const { return has_relative_properties; }

  // Like the setters after it, keeps the unit whatever it is: "pt" is stored as well, but only a
  // relative unit raises the flag.
  void SetUnitRelativeFontSize(std::u16string unit) { Store(unit_relative_font_size, unit); }
  void SetUnitRelativeFirstLineIndent(std::u16string unit) {
    Store(unit_relative_first_line_indent, unit);
  }
  void SetUnitRelativeLeftIndent(std::u16string unit) { Store(unit_relative_left_indent, unit); }
  void SetUnitRelativeRightIndent(std::u16string unit) { Store(unit_relative_right_indent, unit); }
  void SetUnitRelativeLineSpacing(std::u16string unit) { Store(unit_relative_line_spacing, unit); }
  void SetUnitRelativeSpacingAfter(std::u16string unit) {
    Store(unit_relative_spacing_after, unit);
  }
  void SetUnitRelativeSpacingBefore(std::u16string unit) {
    Store(unit_relative_spacing_before, unit);
  }
  void SetUnitRelativeWidth(std::u16string unit) { Store(unit_relative_width, unit); }
  void SetUnitRelativeHeight(std::u16string unit) { Store(unit_relative_height, unit); }
  bool operator==(const RelativeProperties&) const = default;

  // Once a relative unit is written the flag stays until Clear.
  bool has_relative_properties = false;
  // An empty text means that no unit was stored for this value; the same holds for the eight
  // fields that follow.
  std::u16string unit_relative_font_size;
  std::u16string unit_relative_first_line_indent;
  std::u16string unit_relative_left_indent;
  std::u16string unit_relative_right_indent;
  std::u16string unit_relative_line_spacing;
  std::u16string unit_relative_spacing_after;
  std::u16string unit_relative_spacing_before;
  std::u16string unit_relative_width;
  std::u16string unit_relative_height;
  // Width and height keep their relative amounts here, beside their units. The unit text tells
  // whether an amount applies, since 0 is also the default.
  float relative_width = 0;
  float relative_height = 0;

 private:
  void Store(std::u16string& field, std::u16string& unit) {
    // The text is moved out of the setter's own parameter, so the check on the next line has to
    // read the field; unit no longer holds a dependable value.
    field = std::move(unit);
    // The flag is only ever raised here. Storing "em" turns it on, and storing "pt" over the same
    // field afterwards leaves it on, because another field may still be relative.
    if (!has_relative_properties) has_relative_properties = IsRelative(field);
  }
};

// The character and paragraph records of a declaration block: scratch values of a reader, which
// the document's capabilities restrict only when they are copied into the document.
class CssCharacterFormatting final : public CharacterFormattingBase {
 public:
  CssCharacterFormatting() : CharacterFormattingBase(nullptr, nullptr, nullptr, {}) {}
  bool IsChangeAllowed() const override { return true; }
};

class CssParagraphFormatting final : public ParagraphFormattingBase {
 public:
  CssParagraphFormatting() : ParagraphFormattingBase(nullptr, nullptr, nullptr, {}) {}
  bool IsChangeAllowed() const override { return true; }
};

// One complete set for a declaration block, with a record for each kind of target. Handlers write
// through the non-const accessors. The raw map's unique owner rules out ordinary copying, so use
// CopyFrom to duplicate a set.
class CssProperties {
 public:
  explicit CssProperties(const DocumentModelUnitConverter& unit_converter);

  // The converter is only pointed to, so it must outlive the set.
  const DocumentModelUnitConverter& UnitConverter() const { return *unit_converter_; }
  CssParagraphFormatting& CssParagraphProperties() { return paragraph_properties_; }
  const CssParagraphFormatting& CssParagraphProperties() const { return paragraph_properties_; }
  CssCharacterFormatting& CssCharacterProperties() { return character_properties_; }
  const CssCharacterFormatting& CssCharacterProperties() const { return character_properties_; }
  HtmlListLevelProperties& ListLevelProperties() { return list_level_properties_; }
  const HtmlListLevelProperties& ListLevelProperties() const { return list_level_properties_; }
  // Returns the CSS record, not the model's class TableProperties declared above; inside this
  // class the bare name means this method.
  HtmlTableProperties& TableProperties() { return table_properties_; }
  const HtmlTableProperties& TableProperties() const { return table_properties_; }
  CssCellProperties& CellProperties() { return cell_properties_; }
  const CssCellProperties& CellProperties() const { return cell_properties_; }
  HtmlTableRowProperties& RowProperties() { return row_properties_; }
  const HtmlTableRowProperties& RowProperties() const { return row_properties_; }
  // The qw:: prefix picks the struct, which the method of the same name would otherwise hide.
  qw::RelativeProperties& RelativeProperties() { return relative_properties_; }
  const qw::RelativeProperties& RelativeProperties() const { return relative_properties_; }
  // Borders of the block as a whole; the table and cell records carry borders of their own, and
  // nothing here keeps the three in step.
  HtmlBordersProperties& BordersProperties() { return borders_properties_; }
  const HtmlBordersProperties& BordersProperties() const { return borders_properties_; }
  HtmlImageProperties& ImageProperties() { return image_properties_; }
  const HtmlImageProperties& ImageProperties() const { return image_properties_; }
  HtmlCssFloat CssFloat() const { return css_float_; }
  // No flag goes with it: storing NotSet makes the float count as not given again. The image
  // record has a separate float that this does not touch.
  void SetCssFloat(HtmlCssFloat value) { css_float_ = value; }
  // False for a map that exists but is empty, whereas IsDefaultProperties looks only at whether
  // the map exists.
  bool HasRawProperties() const { return raw_properties_ && !raw_properties_->empty(); }
  // Declarations kept as text (the span tag reads "mso-spacerun"); created on first use.
  std::map<std::u16string, std::u16string>& RawProperties();
  // The value of a declaration kept as text; null when there is none.
  const std::u16string* FindRawProperty(std::u16string_view name) const;

  // Leaves the target's unit converter as it is, so amounts are taken over without conversion and
  // both sets should work in the same units.
  void CopyFrom(const CssProperties& source);
  bool IsDefaultProperties() const;
  // Back to the state after construction.
  void Reset();

 private:
  // Shared by the constructor and Reset, so that both leave the same character values behind.
  void ResetCharacterProperties();

  // Not owned, and set only by the constructor: neither CopyFrom nor Reset changes it.
  const DocumentModelUnitConverter* unit_converter_;  // the document model's
  CssParagraphFormatting paragraph_properties_;
  CssCharacterFormatting character_properties_;
  HtmlListLevelProperties list_level_properties_;
  HtmlTableProperties table_properties_;
  CssCellProperties cell_properties_;
  HtmlTableRowProperties row_properties_;
  qw::RelativeProperties relative_properties_;
  HtmlBordersProperties borders_properties_;
  HtmlImageProperties image_properties_;
  // Null until RawProperties() is first called, so a block without raw declarations costs no map;
  // both lookups check for null.
  std::unique_ptr<std::map<std::u16string, std::u16string>> raw_properties_;
  HtmlCssFloat css_float_ = HtmlCssFloat::NotSet;
};

}  // namespace qw
