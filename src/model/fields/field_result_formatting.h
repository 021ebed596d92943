// The numbers of field results that only the layout can know (page numbers, page counts) are
// written when the layout places them, with the field's numeric and general switches. Writing
// happens during layout, so it never raises: a switch that cannot write the number leaves plain
// digits, unless the document asks for the error.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "model/formatting/list_level_info.h"

namespace qw {

class DocumentModel;

// What the layout tells a number it is writing: the page it is laying out, and how that page's
// section numbers its pages.
class IPageNumberSource {
 public:
  virtual int32_t PageOrdinal() const = 0;
  virtual NumberingFormat PageNumberingFormat() const = 0;

 protected:
  ~IPageNumberSource() = default;
};

class FieldResultFormatting {
 public:
  FieldResultFormatting(std::optional<std::u16string> numeric_formatting,
                        std::vector<std::u16string> general_formatting)
      : numeric_formatting_(std::move(numeric_formatting)),
        general_formatting_(std::move(general_formatting)) {}
  virtual ~FieldResultFormatting() = default;

  // Whether the final layout pass writes the number again (a page count is known only then).
  virtual bool RecalculateOnSecondaryFormatting() const = 0;
  virtual const std::vector<std::u16string>& GeneralFormatting() const {
    return general_formatting_;
  }
  const std::optional<std::u16string>& NumericFormatting() const { return numeric_formatting_; }
  virtual std::unique_ptr<FieldResultFormatting> Clone() const = 0;

  // The text to show. `formatter` is null in the final pass.
  std::u16string GetValue(const IPageNumberSource* formatter, DocumentModel& document_model) const;

 protected:
  virtual int32_t GetNumberValue(const IPageNumberSource* formatter,
                                 DocumentModel& document_model) const = 0;
  // The number's form when no switch wrote it.
  virtual std::u16string ApplyImplicitFormatting(const IPageNumberSource*, std::u16string value,
                                                 int32_t) const {
    return value;
  }

 private:
  std::optional<std::u16string> numeric_formatting_;
  std::vector<std::u16string> general_formatting_;
};

// NUMPAGES: the page count the last layout reported.
class NumPagesFieldResultFormatting final : public FieldResultFormatting {
 public:
  using FieldResultFormatting::FieldResultFormatting;
  bool RecalculateOnSecondaryFormatting() const override { return true; }
  std::unique_ptr<FieldResultFormatting> Clone() const override {
    return std::make_unique<NumPagesFieldResultFormatting>(*this);
  }

 protected:
  int32_t GetNumberValue(const IPageNumberSource*, DocumentModel& document_model) const override;
};

// PAGE in a header or footer: the number of the page it is laid out for, in the section's page
// number format unless a switch writes it.
class PageFieldResultFormatting final : public FieldResultFormatting {
 public:
  using FieldResultFormatting::FieldResultFormatting;
  bool RecalculateOnSecondaryFormatting() const override { return false; }
  std::unique_ptr<FieldResultFormatting> Clone() const override {
    return std::make_unique<PageFieldResultFormatting>(*this);
  }

 protected:
  int32_t GetNumberValue(const IPageNumberSource* formatter,
                         DocumentModel& document_model) const override;
  std::u16string ApplyImplicitFormatting(const IPageNumberSource* formatter, std::u16string value,
                                         int32_t int_value) const override;
};

}  // namespace qw
