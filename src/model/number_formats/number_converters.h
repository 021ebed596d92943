// Counter values to text for the list-number formats, and English number words.
#pragma once
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "model/number_formats/numbering_format.h"

namespace qw {

class OrdinalBasedNumberConverter {
 public:
  virtual ~OrdinalBasedNumberConverter() = default;
  virtual qw::NumberingFormat NumberingFormat() const = 0;
  virtual int64_t MinValue() const { return std::numeric_limits<int64_t>::min(); }
  virtual int64_t MaxValue() const { return std::numeric_limits<int64_t>::max(); }
  // Empty outside MinValue..MaxValue.
  std::u16string ConvertNumber(int64_t value) const;

  // A converter for a format; formats without one of their own convert to decimal. The word and
  // suffix formats (CardinalText, Ordinal, OrdinalText) take the language's converter.
  static std::unique_ptr<OrdinalBasedNumberConverter> CreateConverter(qw::NumberingFormat format,
                                                                      int32_t language_id = 0);
  static std::unique_ptr<OrdinalBasedNumberConverter> GetUpperLatinLetterNumberConverter();
  static std::unique_ptr<OrdinalBasedNumberConverter> GetLowerLatinLetterNumberConverter();
  static std::unique_ptr<OrdinalBasedNumberConverter> GetUpperRomanNumberConverterClassic();
  static std::unique_ptr<OrdinalBasedNumberConverter> GetLowerRomanNumberConverterClassic();
  // English words and suffixes for an English language id, decimal for the others until their
  // words exist.
  static std::unique_ptr<OrdinalBasedNumberConverter>
  GetDescriptiveCardinalNumberConverterByLanguage(int32_t language_id);
  static std::unique_ptr<OrdinalBasedNumberConverter> GetOrdinalNumberConverterByLanguage(
      int32_t language_id);
  static std::unique_ptr<OrdinalBasedNumberConverter>
  GetDescriptiveOrdinalNumberConverterByLanguage(int32_t language_id);
  // The formats offered for list numbering, in menu order.
  static const std::vector<qw::NumberingFormat>& GetSupportNumberingFormat();

 protected:
  // Core writes the number; ConvertNumber answers empty for one outside the converter's range.
  virtual std::u16string ConvertNumberCore(int64_t value) const = 0;
};

// Digits with an English ordinal suffix: 1st, 22nd, 113th.
class OrdinalEnglishNumberConverter : public OrdinalBasedNumberConverter {
 public:
  qw::NumberingFormat NumberingFormat() const override { return NumberingFormat::Ordinal; }

 protected:
  std::u16string ConvertNumberCore(int64_t value) const override;
};

// The single character at a 1-based position of a table.
class NumberToSingleCharConverter {
 public:
  explicit NumberToSingleCharConverter(std::u16string characters)
      : characters_(std::move(characters)) {}
  virtual ~NumberToSingleCharConverter() = default;
  // The character at 1-based `number`; nothing outside the table.
  [[nodiscard]] std::optional<std::u16string> TryConvert(int64_t number) const;

 private:
  std::u16string characters_;
};

// Cheque amounts: "Twelve and 50/100".
class NumberToDollarTextConverter {
 public:
  virtual ~NumberToDollarTextConverter() = default;
  // Cents that round up to a whole unit carry into the whole part (12.999 is "Thirteen and
  // 00/100"), so the text never understates the amount.
  std::u16string Convert(double value) const;

 protected:
  virtual std::u16string GetConnector() const { return u"and"; }
  // The descriptive cardinal English words.
  virtual std::unique_ptr<OrdinalBasedNumberConverter> CreateNumberConverter() const;
  std::u16string ConvertCore(int32_t integer_part, int32_t cents) const;
};

}  // namespace qw
