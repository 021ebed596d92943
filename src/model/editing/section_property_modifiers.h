// The section-formatting modifiers: page orientation, the line-numbering choices and settings,
// the page setup dialog's values and the columns dialog's values. Commands apply them with
// DocumentModel::ApplySectionFormatting and fill their dialogs with ObtainSectionsPropertyValue
// or ObtainMergedSectionsPropertyValue. An empty value of a dialog record changes nothing.
#pragma once

#include <cstdint>
#include <memory>

#include "model/document/property_modifiers.h"
#include "model/formatting/section_infos.h"
#include "model/ui_values/ui_property_records.h"

namespace qw {

// Turns the page without turning the margins; a page already so turned stays as it is.
class SectionPageOrientationLandscapeModifier final : public SectionPropertyModifier<bool> {
 public:
  using SectionPropertyModifier::SectionPropertyModifier;
  bool GetSectionPropertyValue(const Section& section) const override;

 protected:
  void ModifyFullSection(Section& section, int32_t section_index) override;
};
std::unique_ptr<SectionPageOrientationLandscapeModifier>
CreateSectionPageOrientationLandscapeModifier(bool landscape);

// The ribbon's line-numbering choice: a restart kind (its ordinal) or kNoLineNumbers. "No
// numbers" sets Step 0 and keeps the restart kind; the choice itself is never stored as one.
class SectionLineNumberingStepAndRestartModifier final : public SectionPropertyModifier<int32_t> {
 public:
  static constexpr int32_t kNoLineNumbers = 255;
  using SectionPropertyModifier::SectionPropertyModifier;
  // kNoLineNumbers while Step is below 1, whatever the restart kind.
  int32_t GetSectionPropertyValue(const Section& section) const override;

 protected:
  void ModifyFullSection(Section& section, int32_t section_index) override;
};
std::unique_ptr<SectionLineNumberingStepAndRestartModifier>
CreateSectionLineNumberingStepAndRestartModifier(int32_t choice);

// The whole line-numbering record, as one undoable change; a range reads as its last section.
class SectionLineNumberingModifier final : public MergedSectionPropertyModifier<LineNumberingInfo> {
 public:
  using MergedSectionPropertyModifier::MergedSectionPropertyModifier;
  LineNumberingInfo GetSectionPropertyValue(const Section& section) const override;

 protected:
  void ModifyFullSection(Section& section, int32_t section_index) override;
  LineNumberingInfo Merge(const LineNumberingInfo& left,
                          const LineNumberingInfo& right) const override;
};
std::unique_ptr<SectionLineNumberingModifier> CreateSectionLineNumberingModifier(
    const LineNumberingInfo& info);

// Margins, paper, orientation, first-page and odd/even headers and the section start. Changing
// the orientation turns the margins a quarter turn with the page; margins given explicitly win.
class SectionPageSetupModifier : public MergedSectionPropertyModifier<PageSetupInfo> {
 public:
  using MergedSectionPropertyModifier::MergedSectionPropertyModifier;
  PageSetupInfo GetSectionPropertyValue(const Section& section) const override;

 protected:
  void ModifyFullSection(Section& section, int32_t section_index) override;
  // Each value stays where both records hold the same, else it becomes empty.
  PageSetupInfo Merge(const PageSetupInfo& left, const PageSetupInfo& right) const override;
  virtual void RotateMargins(Section& section, bool landscape);
};
std::unique_ptr<SectionPageSetupModifier> CreateSectionPageSetupModifier(const PageSetupInfo& info);

// The columns dialog's values.
class SectionColumnsSetupModifier final : public MergedSectionPropertyModifier<ColumnsInfoUI> {
 public:
  using MergedSectionPropertyModifier::MergedSectionPropertyModifier;
  ColumnsInfoUI GetSectionPropertyValue(const Section& section) const override;

 protected:
  void ModifyFullSection(Section& section, int32_t section_index) override;
  ColumnsInfoUI Merge(const ColumnsInfoUI& left, const ColumnsInfoUI& right) const override;
};
std::unique_ptr<SectionColumnsSetupModifier> CreateSectionColumnsSetupModifier(
    const ColumnsInfoUI& info);

}  // namespace qw
