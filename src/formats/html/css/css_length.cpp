/*
 * Turns the text of one CSS length into points, or into an amount in hundredths when the unit is
 * relative. The work happens once, during construction: the constructor runs Parse, Parse splits
 * the text and calls ToPoints, and ToPoints both returns the amount and records the relative unit.
 * Nothing is computed again afterwards.
 */
#include "formats/html/css/css_length.h"

#include "base/utf.h"
#include "model/core/custom_document_model.h"

namespace qw {

LengthValueParser::LengthValueParser(std::u16string_view text)
    : LengthValueParser(text, CustomDocumentModel::DefaultDpi()) {}

LengthValueParser::LengthValueParser(std::u16string_view text, float dpi)
    : length_value_(text), dpi_(dpi) {
  // Runs in the body, once the members hold their initial values, because Parse reads the text and
  // overwrites several of the others.
  success_ = Parse();
}

LengthValueParser::Unit LengthValueParser::GetUnitType(std::u16string_view unit_text) {
  while (!unit_text.empty() && unit_text.front() <= u' ') unit_text.remove_prefix(1);
  while (!unit_text.empty() && unit_text.back() <= u' ') unit_text.remove_suffix(1);
  struct Entry {
    std::u16string_view name;
    Unit unit;
  };
  static constexpr Entry kUnits[] = {{u"NONE", Unit::None}, {u"EM", Unit::EM}, {u"EX", Unit::EX},
                                     {u"PT", Unit::PT},     {u"PC", Unit::PC}, {u"PX", Unit::PX},
                                     {u"IN", Unit::IN},     {u"CM", Unit::CM}, {u"MM", Unit::MM}};
  for (const Entry& entry : kUnits)
    if (EqualsIgnoringAsciiCase(unit_text, entry.name)) return entry.unit;
  // An unknown unit and the word "none" give the same answer, so a caller can't tell them apart.
  return Unit::None;
}

bool LengthValueParser::Parse() {
  if (length_value_.empty()) return false;
  value_info_ = StringValueParser::ParseValueInfo(length_value_);
  if (value_info_.IsEmpty()) return false;
  if (!value_info_.is_valid_number) return true;
  // ToPoints must run first: it sets relative_unit_, which the next test reads.
  points_value_ = ToPoints();
  is_relative_unit_ = relative_unit_ == u"em" || relative_unit_ == u"rem" ||
                      relative_unit_ == u"ex" || relative_unit_ == u"%";
  return true;
}

float LengthValueParser::ToPoints() {
  const double v = value_info_.value;
  std::u16string unit(value_info_.unit);
  for (char16_t& c : unit) c = AsciiUpper(c);
  if (!unit.empty() && unit.back() == u'%') {
    relative_unit_ = u"%";
    return static_cast<float>(v);
  }
  // A bare number, or a one-letter unit no CSS length has, counts as points.
  if (unit.size() < 2) return static_cast<float>(v);
  // Has to precede the two-letter lookup, which would see "RE", find no unit and return the number
  // as points.
  if (unit.starts_with(u"REM")) {
    relative_unit_ = u"rem";
    return static_cast<float>(v * 100);
  }
  // Only the first two letters count: "12pts" is 12 points.
  switch (GetUnitType(std::u16string_view(unit).substr(0, 2))) {
    case Unit::EM:
      relative_unit_ = u"em";
      return static_cast<float>(v * 100);
    case Unit::EX:
      relative_unit_ = u"ex";
      return static_cast<float>(v * 100 / 2);
    case Unit::PT:
      return static_cast<float>(v);
    case Unit::PC:
      return static_cast<float>(v * 12);
    case Unit::PX:
      // 12px at 96 dpi is 12 * 72 / 96 = 9 points; a zero resolution gives 0 instead of dividing
      // by it.
      return dpi_ == 0 ? 0.0f : static_cast<float>(v * 72 / dpi_);
    case Unit::IN:
      return static_cast<float>(v * 72);
    case Unit::CM:
      return static_cast<float>((v * 10) * 72 / static_cast<double>(25.4f));
    case Unit::MM:
      return static_cast<float>(v * 72 / static_cast<double>(25.4f));
    case Unit::None:
      break;
  }
  return static_cast<float>(v);
}

}  // namespace qw
