/*
 * Finds which sections a character range touches, so that section modifiers can read their values,
 * and gives access to them as full sections.
 */
#include "model/document/property_modifiers.h"

#include <algorithm>
#include <limits>

#include "model/document/document_model.h"
#include "model/document/section.h"
#include "model/document/section_collection.h"

namespace qw {

// The last section is looked up by the range's last character: position 10 with length 5 looks up
// 14. A length of zero counts as one, and the 64-bit sum cannot overflow.
IndexRange FindSectionIndexRange(const DocumentModel& document_model, int32_t log_position,
                                 int32_t length) {
  const int32_t first = document_model.FindSectionIndex(log_position);
  if (first < 0) return {};
  // A range reaching past the last section ends in it.
  const int32_t last = document_model.FindSectionIndex(static_cast<int32_t>(std::min<int64_t>(
      int64_t{log_position} + std::max(length, 1) - 1, std::numeric_limits<int32_t>::max())));
  return {first, last < 0 ? document_model.Sections().Count() - 1 : last};
}

const Section& SectionAt(const DocumentModel& document_model, int32_t section_index) {
  return *document_model.Sections().GetItem(section_index);
}

Section& AsSection(CustomSection& section) { return static_cast<Section&>(section); }

}  // namespace qw
