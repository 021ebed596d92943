// The general format switch of a field result ("\* roman", "\* Caps"): number keywords write the
// value as numerals, words or special characters; text keywords change the case of the result.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "model/core/value.h"

namespace qw {

class Culture;
class SimplePieceTable;

class GeneralFieldFormatter {
 public:
  explicit GeneralFieldFormatter(std::shared_ptr<const Culture> culture);

  // `value` is the field value, `formatted_value` the result text so far. A number keyword on a
  // value that is no number evaluates the text as a formula, and leaves it unchanged when that
  // fails too. Raises "Error! Unknown switch argument." for a keyword of neither kind and the
  // numeric-format error for a number outside what the keyword can write.
  std::u16string Format(const Value& value, std::u16string_view formatted_value,
                        std::u16string_view keyword) const;

  // Keywords are matched with ASCII case mapping, so no culture's casing rules (a Turkish dotless
  // i) can hide one.
  static bool IsNumberKeyword(std::u16string_view keyword);
  static bool IsStringKeyword(std::u16string_view keyword);
  // The keywords that also apply to a whole story as a field's result: caps, firstcap, lower
  // and upper.
  static bool IsGeneralDocumentModelStringFormatter(std::u16string_view keyword) {
    return IsStringKeyword(keyword);
  }
  // Changes the case of the story's characters in place: runs, formatting and history stay as
  // they are (the story is a result being built). Other keywords change nothing.
  void FormatPieceTable(SimplePieceTable& piece_table, std::u16string_view keyword) const;

 private:
  std::u16string FormatNumber(const Value& value, std::u16string_view formatted_value,
                              std::u16string_view keyword) const;
  // The text's value as a formula; nothing when it is empty or no formula.
  std::optional<double> TryCalculate(std::u16string_view text) const;
  std::u16string FormatText(std::u16string_view formatted_value, std::u16string_view keyword) const;

  std::shared_ptr<const Culture> culture_;
};

}  // namespace qw
