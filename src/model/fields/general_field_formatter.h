// The general format switch of a field result ("\* roman", "\* Caps"): number keywords write the
// value as numerals, words or special characters; text keywords change the case of the result.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <variant>

#include "model/core/value.h"
#include "model/fields/field_formatter.h"

namespace qw {

class Culture;
class SimplePieceTable;

// What a keyword formats: a number, the result text, or a story changed in place.
using FormatKeywordValue = std::variant<double, std::u16string_view, SimplePieceTable*>;
using FormatKeywordHandler =
    std::function<std::u16string(const FormatKeywordValue&, const std::shared_ptr<const Culture>&)>;

// Keywords to their handlers, case-sensitive.
class FormatKeywordTable {
 public:
  // A keyword added twice is a programming error and raises the internal error.
  void Add(std::u16string keyword, FormatKeywordHandler handler);
  const FormatKeywordHandler* Find(std::u16string_view keyword) const;

 private:
  std::unordered_map<std::u16string, FormatKeywordHandler> handlers_;
};

// One kind of keyword of the general switch, with its process-wide table.
class GeneralFormatterBase {
 public:
  explicit GeneralFormatterBase(std::shared_ptr<const Culture> culture)
      : culture_(std::move(culture)) {}
  virtual ~GeneralFormatterBase() = default;

  virtual const FormatKeywordTable& GetKeywordTable() const = 0;
  // Empty text for a keyword the table lacks.
  std::u16string Format(const FormatKeywordValue& value, std::u16string_view keyword) const;
  bool ContainsKeyword(std::u16string_view keyword) const;
  // The keyword as the tables hold it: upper-cased when it starts with a capital, else
  // lower-cased; then the lower-cased form. Keywords use ASCII case mapping, so no culture's
  // casing rules (a Turkish dotless i) can hide one.
  static const FormatKeywordHandler* FindHandler(const FormatKeywordTable& table,
                                                 std::u16string_view keyword);

 private:
  std::shared_ptr<const Culture> culture_;
};

// "arabic", "roman", "cardtext", "circlenum" and the other keywords that write a number.
class GeneralNumberFormatter final : public GeneralFormatterBase {
 public:
  using GeneralFormatterBase::GeneralFormatterBase;
  const FormatKeywordTable& GetKeywordTable() const override { return Table(); }
  static const FormatKeywordTable& Table();
  static FormatKeywordTable CreateNumberFormatKeywordTable();
};

// "caps", "firstcap", "lower" and "upper" on the result text.
class GeneralStringFormatter final : public GeneralFormatterBase {
 public:
  using GeneralFormatterBase::GeneralFormatterBase;
  const FormatKeywordTable& GetKeywordTable() const override { return Table(); }
  static const FormatKeywordTable& Table();
  static FormatKeywordTable CreateStringFormatKeywordsTable();
};

// The same four keywords on a story, in place: the characters change case where they lie in the
// text buffer, one UTF-16 unit at a time; runs, formatting and history stay as they are.
class GeneralDocumentModelStringFormatter final : public GeneralFormatterBase {
 public:
  using GeneralFormatterBase::GeneralFormatterBase;
  const FormatKeywordTable& GetKeywordTable() const override { return Table(); }
  static const FormatKeywordTable& Table();
  static FormatKeywordTable CreateStringFormatKeywordsTable();
};

class GeneralFieldFormatter : public FieldFormatter {
 public:
  explicit GeneralFieldFormatter(std::shared_ptr<const Culture> culture);

  // `value` is the field value, `formatted_value` the result text so far. A number keyword on a
  // value that is no number evaluates the text as a formula, and leaves it unchanged when that
  // fails too. Raises "Error! Unknown switch argument." for a keyword of neither kind and the
  // numeric-format error for a number outside what the keyword can write.
  std::u16string Format(const Value& value, std::u16string_view formatted_value,
                        std::u16string_view keyword) const;

  static bool IsStringKeyword(std::u16string_view keyword);
  // The keywords that also apply to a whole story as a field's result: caps, firstcap, lower
  // and upper.
  static bool IsGeneralDocumentModelStringFormatter(std::u16string_view keyword);
  // Changes the case of the story's characters in place. Other keywords change nothing.
  void FormatPieceTable(SimplePieceTable& piece_table, std::u16string_view keyword) const;

 private:
  // The keyword formatters of one call, each with the culture.
  struct KeywordFormatters {
    GeneralNumberFormatter number;
    GeneralStringFormatter string;
    GeneralDocumentModelStringFormatter document_model_string;
  };
  KeywordFormatters CreateFormatters() const;
  std::u16string FormatValue(const KeywordFormatters& formatters, const Value& value,
                             std::u16string_view formatted_value,
                             std::u16string_view keyword) const;
  std::u16string FormatNumber(const GeneralNumberFormatter& formatter, const Value& value,
                              std::u16string_view formatted_value,
                              std::u16string_view keyword) const;
  // The text's value as a formula; nothing when it is empty or no formula.
  [[nodiscard]] std::optional<double> TryCalculate(std::u16string_view text) const;
  std::u16string FormatText(const GeneralStringFormatter& formatter,
                            std::u16string_view formatted_value, std::u16string_view keyword) const;

  std::shared_ptr<const Culture> culture_;
};

}  // namespace qw
