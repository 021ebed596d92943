// The document properties record (DOP) of a Word 97-2003 document, as far as new sections take
// their note settings from it; the reader fills it from the table stream.
#pragma once

#include <cstdint>

#include "model/core/api_enums.h"
#include "model/core/utils_types.h"

namespace qw::doc {

struct DocumentProperties {
  RichEditLineNumberingRestart foot_note_numbering_restart_type =
      RichEditLineNumberingRestart::Continuous;
  int32_t footnote_initial_number = 1;
  FootNotePosition foot_note_position = FootNotePosition::BottomOfPage;
  RichEditLineNumberingRestart end_note_numbering_restart_type =
      RichEditLineNumberingRestart::Continuous;
  int32_t endnote_initial_number = 1;
  FootNotePosition end_note_position = FootNotePosition::EndOfDocument;
};

}  // namespace qw::doc
