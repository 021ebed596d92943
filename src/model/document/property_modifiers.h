// Property modifiers of the document's sections; those of a story's runs and paragraphs, whose
// index ranges these share, are the story's (story_property_modifiers.h). The document model walks
// the sections of a range and hands each to the modifier (ApplySectionFormatting); the same
// modifier reads back the value the sections have in common, or their merged value.
#pragma once

#include <cstdint>
#include <utility>

#include "base/nullable.h"
#include "model/core/custom_document_model.h"
#include "model/story_formatting/story_property_modifiers.h"

namespace qw {

class DocumentModel;
class Section;

// Sections from the one holding the start to the one holding the last character.
IndexRange FindSectionIndexRange(const DocumentModel& document_model, int32_t log_position,
                                 int32_t length);
const Section& SectionAt(const DocumentModel& document_model, int32_t section_index);

template <typename T>
class SectionPropertyModifier : public SectionPropertyModifierBase {
 public:
  using ValueType = T;
  explicit SectionPropertyModifier(T new_value) : new_value_(std::move(new_value)) {}
  const T& NewValue() const { return new_value_; }

  void ModifySection(CustomSection& section, int32_t section_index) final;
  virtual T GetSectionPropertyValue(const Section& section) const = 0;
  // Only the merged members answer; the others give the empty value.
  virtual T ObtainMergedSectionsPropertyValue(const DocumentModel&, int32_t, int32_t) const {
    return T{};
  }
  // The sections' common value, empty when two of them differ.
  Nullable<T> ObtainSectionsPropertyValue(const DocumentModel& document_model, int32_t log_position,
                                          int32_t length) const {
    const IndexRange sections = FindSectionIndexRange(document_model, log_position, length);
    if (sections.last < sections.first) return {};
    T first = GetSectionPropertyValue(SectionAt(document_model, sections.first));
    for (int32_t i = sections.first + 1; i <= sections.last; ++i)
      if (!(GetSectionPropertyValue(SectionAt(document_model, i)) == first)) return {};
    return first;
  }

 protected:
  // The document's sections are all full sections.
  virtual void ModifyFullSection(Section& section, int32_t section_index) = 0;

 private:
  const T new_value_;
};

// Sections of the full model are Sections: the only collection that holds them makes no other.
Section& AsSection(CustomSection& section);

template <typename T>
void SectionPropertyModifier<T>::ModifySection(CustomSection& section, int32_t section_index) {
  ModifyFullSection(AsSection(section), section_index);
}

template <typename T>
class MergedSectionPropertyModifier : public SectionPropertyModifier<T> {
 public:
  using SectionPropertyModifier<T>::SectionPropertyModifier;
  // The first section's value merged with every section of the range, the first one included.
  T ObtainMergedSectionsPropertyValue(const DocumentModel& document_model, int32_t log_position,
                                      int32_t length) const override {
    const IndexRange sections = FindSectionIndexRange(document_model, log_position, length);
    if (sections.last < sections.first) return T{};
    T result = this->GetSectionPropertyValue(SectionAt(document_model, sections.first));
    for (int32_t i = sections.first; i <= sections.last; ++i)
      result = Merge(result, this->GetSectionPropertyValue(SectionAt(document_model, i)));
    return result;
  }

 protected:
  virtual T Merge(const T& left, const T& right) const = 0;
};

}  // namespace qw
