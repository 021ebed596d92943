// The numbers of field results that only the layout can know (page numbers, page counts) are
// written when the layout places their layout-dependent runs, with the field's numeric and
// general switches. Writing happens during layout, so it never raises: a switch that cannot write
// the number leaves plain digits, unless the document asks for the error.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "model/document/layout_dependent_runs.h"

namespace qw {

// NUMPAGES: the page count the layout reports, written again in the final pass.
class NumPagesFieldResultFormatting final : public FieldResultFormatting {
 public:
  using FieldResultFormatting::FieldResultFormatting;
  bool RecalculateOnSecondaryFormatting() const override { return true; }
  std::unique_ptr<FieldResultFormatting> Clone() const override {
    return std::make_unique<NumPagesFieldResultFormatting>(*this);
  }
  int32_t GetNumberValue(ILayoutDependentTextFormatter*,
                         DocumentModel& document_model) const override;

 protected:
  std::u16string FormatWithSwitches(int32_t number, DocumentModel& document_model) const override;
};

// SECTIONPAGES: the pages of the section the page began in, as the layout counts them; written
// again in the final pass, when every section's count is known.
class SectionPagesFieldResultFormatting final : public FieldResultFormatting {
 public:
  using FieldResultFormatting::FieldResultFormatting;
  bool RecalculateOnSecondaryFormatting() const override { return true; }
  std::unique_ptr<FieldResultFormatting> Clone() const override {
    return std::make_unique<SectionPagesFieldResultFormatting>(*this);
  }
  // Without a formatter, the document's page count: the best a layout that tells nothing knows.
  int32_t GetNumberValue(ILayoutDependentTextFormatter* formatter,
                         DocumentModel& document_model) const override;

 protected:
  std::u16string FormatWithSwitches(int32_t number, DocumentModel& document_model) const override;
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
  int32_t GetNumberValue(ILayoutDependentTextFormatter* formatter,
                         DocumentModel& document_model) const override {
    return GetPageNumber(formatter, document_model);
  }
  // The ordinal of the page the formatter lays out a header or footer for; without one, the page
  // being laid out, which is the layout's last; in the final pass the document's page count.
  virtual int32_t GetPageNumber(ILayoutDependentTextFormatter* formatter,
                                DocumentModel& document_model) const;
  std::u16string ApplyImplicitFormatting(ILayoutDependentTextFormatter* formatter,
                                         std::u16string value, int32_t int_value) const override;

 protected:
  std::u16string FormatWithSwitches(int32_t number, DocumentModel& document_model) const override;
};

}  // namespace qw
