// English number words: "One hundred twenty-one thousand" and, turning only the last word into an
// ordinal, "One million twenty-first".
//
// A number is first broken into a list of digit infos, one per word or separator, most significant
// first: the multiplier of every scale word is spelled in full before it (121000 is "one hundred",
// " ", "twenty", "-", "one", " ", "thousand"). Each digit info is an index into one word list of a
// numerics provider, so the same list reads as cardinal or ordinal words by its provider alone.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "model/number_formats/number_converters.h"

namespace qw {

// The word lists of one language and one kind of number word.
class INumericsProvider {
 public:
  using Words = std::vector<std::u16string>;
  virtual ~INumericsProvider() = default;
  virtual const Words& GetBillion() const = 0;
  // "one hundred" .. "nine hundred".
  virtual const Words& GetHundreds() const = 0;
  virtual const Words& GetMillion() const = 0;
  virtual const Words& GetQuadrillion() const = 0;
  virtual const Words& GetQuintillion() const = 0;
  // " " and "-".
  virtual const Words& GetSeparator() const = 0;
  // "one" .. "nine", then "zero" at index 9.
  virtual const Words& GetSingles() const = 0;
  // The singles that multiply a scale word ("five" of "five thousand").
  virtual const Words& GetSinglesNumeral() const = 0;
  // "ten" .. "nineteen".
  virtual const Words& GetTeens() const = 0;
  // "twenty" .. "ninety".
  virtual const Words& GetTenths() const = 0;
  virtual const Words& GetThousands() const = 0;
  virtual const Words& GetTrillion() const = 0;
};

struct NumericsWordTable;

// A provider over one process-wide word table.
class WordTableNumericsProvider : public INumericsProvider {
 public:
  const Words& GetBillion() const final;
  const Words& GetHundreds() const final;
  const Words& GetMillion() const final;
  const Words& GetQuadrillion() const final;
  const Words& GetQuintillion() const final;
  const Words& GetSeparator() const final;
  const Words& GetSingles() const final;
  const Words& GetSinglesNumeral() const final;
  const Words& GetTeens() const final;
  const Words& GetTenths() const final;
  const Words& GetThousands() const final;
  const Words& GetTrillion() const final;

 protected:
  explicit WordTableNumericsProvider(const NumericsWordTable& table) : table_(table) {}

 private:
  const NumericsWordTable& table_;
};

class CardinalEnglishNumericsProvider final : public WordTableNumericsProvider {
 public:
  CardinalEnglishNumericsProvider();
};

class OrdinalEnglishNumericsProvider final : public WordTableNumericsProvider {
 public:
  OrdinalEnglishNumericsProvider();
};

enum class DigitType : uint8_t {
  Zero,
  SingleNumeral,
  Single,
  Teen,
  Tenth,
  Hundred,
  Thousand,
  Million,
  Billion,
  Trillion,
  Quadrillion,
  Quintillion,
  Separator
};

// One word of a number: an index into one of its provider's word lists.
class DigitInfo {
 public:
  DigitInfo(std::shared_ptr<const INumericsProvider> provider, int32_t number)
      : provider_(std::move(provider)), number_(number) {}
  virtual ~DigitInfo() = default;

  virtual DigitType Type() const = 0;
  const std::shared_ptr<const INumericsProvider>& Provider() const { return provider_; }
  void SetProvider(std::shared_ptr<const INumericsProvider> provider) {
    provider_ = std::move(provider);
  }
  int32_t Number() const { return number_; }
  std::u16string_view ConvertToString() const;

 protected:
  // The provider's word list for this kind of word.
  virtual const INumericsProvider::Words& GetDigits() const = 0;

 private:
  std::shared_ptr<const INumericsProvider> provider_;
  int32_t number_;
};

// A digit info of one kind, reading one list of its provider.
template <DigitType kType, const INumericsProvider::Words& (INumericsProvider::*kDigits)() const>
class DigitInfoOfKind : public DigitInfo {
 public:
  using DigitInfo::DigitInfo;
  DigitType Type() const final { return kType; }

 protected:
  const INumericsProvider::Words& GetDigits() const final { return (*Provider().*kDigits)(); }
};

// "zero", the last of the singles.
class ZeroDigitInfo final
    : public DigitInfoOfKind<DigitType::Zero, &INumericsProvider::GetSingles> {
 public:
  explicit ZeroDigitInfo(std::shared_ptr<const INumericsProvider> provider)
      : DigitInfoOfKind(std::move(provider), 9) {}
};

// The units 1..9 and the multipliers of scale words, from the digit's value.
class SingleNumeralDigitInfo final
    : public DigitInfoOfKind<DigitType::SingleNumeral, &INumericsProvider::GetSinglesNumeral> {
 public:
  SingleNumeralDigitInfo(std::shared_ptr<const INumericsProvider> provider, int32_t n)
      : DigitInfoOfKind(std::move(provider), n - 1) {}
};

class SingleDigitInfo final
    : public DigitInfoOfKind<DigitType::Single, &INumericsProvider::GetSingles> {
 public:
  SingleDigitInfo(std::shared_ptr<const INumericsProvider> provider, int32_t n)
      : DigitInfoOfKind(std::move(provider), n - 1) {}
};

// 10..19 from the units digit.
class TeensDigitInfo final : public DigitInfoOfKind<DigitType::Teen, &INumericsProvider::GetTeens> {
 public:
  TeensDigitInfo(std::shared_ptr<const INumericsProvider> provider, int32_t n)
      : DigitInfoOfKind(std::move(provider), n) {}
};

// 20..90 from the tens digit.
class TenthsDigitInfo final
    : public DigitInfoOfKind<DigitType::Tenth, &INumericsProvider::GetTenths> {
 public:
  TenthsDigitInfo(std::shared_ptr<const INumericsProvider> provider, int32_t n)
      : DigitInfoOfKind(std::move(provider), n - 2) {}
};

class HundredsDigitInfo final
    : public DigitInfoOfKind<DigitType::Hundred, &INumericsProvider::GetHundreds> {
 public:
  HundredsDigitInfo(std::shared_ptr<const INumericsProvider> provider, int32_t n)
      : DigitInfoOfKind(std::move(provider), n - 1) {}
};

// A scale word, the only word of its list.
template <DigitType kType, const INumericsProvider::Words& (INumericsProvider::*kDigits)() const>
class ScaleDigitInfo : public DigitInfoOfKind<kType, kDigits> {
 public:
  explicit ScaleDigitInfo(std::shared_ptr<const INumericsProvider> provider)
      : DigitInfoOfKind<kType, kDigits>(std::move(provider), 0) {}
};

class ThousandsDigitInfo final
    : public ScaleDigitInfo<DigitType::Thousand, &INumericsProvider::GetThousands> {
 public:
  using ScaleDigitInfo::ScaleDigitInfo;
};
class MillionDigitInfo final
    : public ScaleDigitInfo<DigitType::Million, &INumericsProvider::GetMillion> {
 public:
  using ScaleDigitInfo::ScaleDigitInfo;
};
class BillionDigitInfo final
    : public ScaleDigitInfo<DigitType::Billion, &INumericsProvider::GetBillion> {
 public:
  using ScaleDigitInfo::ScaleDigitInfo;
};
class TrillionDigitInfo final
    : public ScaleDigitInfo<DigitType::Trillion, &INumericsProvider::GetTrillion> {
 public:
  using ScaleDigitInfo::ScaleDigitInfo;
};
class QuadrillionDigitInfo final
    : public ScaleDigitInfo<DigitType::Quadrillion, &INumericsProvider::GetQuadrillion> {
 public:
  using ScaleDigitInfo::ScaleDigitInfo;
};
class QuintillionDigitInfo final
    : public ScaleDigitInfo<DigitType::Quintillion, &INumericsProvider::GetQuintillion> {
 public:
  using ScaleDigitInfo::ScaleDigitInfo;
};

// " " (0) or "-" (1).
class SeparatorDigitInfo final
    : public DigitInfoOfKind<DigitType::Separator, &INumericsProvider::GetSeparator> {
 public:
  SeparatorDigitInfo(std::shared_ptr<const INumericsProvider> provider, int32_t n)
      : DigitInfoOfKind(std::move(provider), n) {}
};

// The words of one number being converted, and which scale word's multiplier is being spelled
// (index 0 thousand .. 5 quintillion).
struct DigitInfoList {
  std::vector<std::unique_ptr<DigitInfo>> items;
  std::array<bool, 6> flag_thousand{};
};

// Numbers from 0 as words, the first one capitalised.
class DescriptiveNumberConverterBase : public OrdinalBasedNumberConverter {
 public:
  int64_t MinValue() const override { return 0; }

  // The words of `value`, "zero" for 0.
  virtual void GenerateDigitsInfo(DigitInfoList& list, int64_t value) const;

 protected:
  std::u16string ConvertNumberCore(int64_t value) const override;

  virtual void GenerateQuintillionDigits(DigitInfoList& list, int64_t value) const;
  virtual void GenerateQuadrillionDigits(DigitInfoList& list, int64_t value) const;
  virtual void GenerateTrillionDigits(DigitInfoList& list, int64_t value) const;
  virtual void GenerateBillionDigits(DigitInfoList& list, int64_t value) const;
  virtual void GenerateMillionDigits(DigitInfoList& list, int64_t value) const;
  virtual void GenerateThousandsDigits(DigitInfoList& list, int64_t value) const;
  virtual void GenerateHundredsDigits(DigitInfoList& list, int32_t value) const;
  virtual void GenerateTenthsDigits(DigitInfoList& list, int32_t value) const;
  virtual void GenerateTeensDigits(DigitInfoList& list, int32_t value) const;
  virtual void GenerateSinglesDigits(DigitInfoList& list, int32_t value) const;
  // Core splits the value into words; GenerateDigitsInfo adds the zero word when none came out.
  virtual void GenerateDigitsInfoCore(DigitInfoList& list, int64_t value) const;
  void GenerateZeroDigitInfo(DigitInfoList& list) const;
  std::u16string ConvertDigitsInfoToString(const DigitInfoList& list) const;
  // The words every digit info starts with: a new cardinal provider.
  virtual std::shared_ptr<const INumericsProvider> GetProvider() const;

 private:
  // The multiplier's words, then " " and the scale word (`flag` indexes the scale).
  void GenerateScaleDigits(DigitInfoList& list, int64_t multiplier, size_t flag,
                           std::unique_ptr<DigitInfo> scale_word) const;
  // " " before a word unless it is the first.
  void AddSeparator(DigitInfoList& list) const;
};

// "One hundred twenty-one".
class DescriptiveCardinalEnglishNumberConverter final : public DescriptiveNumberConverterBase {
 public:
  qw::NumberingFormat NumberingFormat() const override { return NumberingFormat::CardinalText; }
};

// "One hundred twenty-first": only the last word is an ordinal.
class DescriptiveOrdinalEnglishNumberConverter final : public DescriptiveNumberConverterBase {
 public:
  qw::NumberingFormat NumberingFormat() const override { return NumberingFormat::OrdinalText; }
  void GenerateDigitsInfo(DigitInfoList& list, int64_t value) const override;
};

}  // namespace qw
