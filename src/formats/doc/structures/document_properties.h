// The document properties record (DOP) of a Word 97-2003 document: facing pages, note defaults,
// tab width, hyphenation, statistics and dates, view and zoom, protection and the background
// flag. New sections take their note settings from it.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "model/core/api_enums.h"
#include "model/core/utils_types.h"

namespace qw {
class ByteReader;
class ByteWriter;
enum class DocumentProtectionType : uint8_t;
}  // namespace qw

namespace qw::doc {

// A DOC date and time to the minute; 1601-01-01 00:00 stands for no date.
struct DocDateTime {
  int32_t year = 1601;
  int32_t month = 1;
  int32_t day = 1;
  int32_t hour = 0;
  int32_t minute = 0;
  bool operator==(const DocDateTime&) const = default;
  bool IsEmpty() const { return *this == DocDateTime{}; }
};

// A DTTM: 0, a month or day of 0, or a value that is no date give no date.
[[nodiscard]] DocDateTime ReadDTTM(uint32_t value);
void WriteDTTM(ByteWriter& writer, const DocDateTime& value);

enum class DocumentViewKind : uint8_t { NormalView, OutlineView, PageView };

// What the document was formatted as by the automatic formatting.
enum class AutoformatDocumentType : int16_t { Normal, Letter, Email };

// Punctuation of East Asian line breaking (310 bytes), kept as read.
struct DocumentTypographyInfo {
  static constexpr size_t kSize = 310;
  static DocumentTypographyInfo FromStream(ByteReader& reader);
  void Write(ByteWriter& writer) const;

  int16_t flags = 0;
  int16_t following_puncts_length = 0;
  int16_t leading_puncts_length = 0;
  std::array<char16_t, 101> following_puncts{};
  std::array<char16_t, 51> leading_puncts{};
};

struct DocumentProperties {
  // The bytes Write emits.
  static constexpr size_t kWrittenSize = 616;
  // The gutter at the top of the page (bit 15 of the view word).
  static constexpr uint16_t kGutterAtTop = 0x8000;

  // The record at `offset` of the table stream; a size of 0 or a place outside the stream keeps
  // every default. The protection word is read only when the stream holds it.
  static DocumentProperties FromStream(ByteReader& table_stream, int32_t offset, int32_t size);
  // The record a new file starts from.
  static DocumentProperties CreateDefault();
  void Write(ByteWriter& writer) const;

  bool DifferentOddAndEvenPages() const { return different_odd_and_even_pages; }
  bool DisplayBackgroundShape() const { return display_background_shape; }
  bool EnforceProtection() const { return enforce_protection; }

  // The flags of the words at 4, 6 and 54, each true when its bit is set.
  bool OutlineDirtySave() const { return (flags4 & 0x0001) != 0; }
  bool OnlyMacPics() const { return (flags4 & 0x0100) != 0; }
  bool OnlyWinPics() const { return (flags4 & 0x0200) != 0; }
  bool LabelDoc() const { return (flags4 & 0x0400) != 0; }
  bool HyphCapitals() const { return (flags4 & 0x0800) != 0; }
  bool AutoHyphen() const { return (flags4 & 0x1000) != 0; }
  bool FormNoFields() const { return (flags4 & 0x2000) != 0; }
  bool LinkStyles() const { return (flags4 & 0x4000) != 0; }
  bool RevisionMarking() const { return (flags4 & 0x8000) != 0; }
  bool Backup() const { return (flags6 & 0x0001) != 0; }
  bool ExactWordsCount() const { return (flags6 & 0x0002) != 0; }
  bool DisplayHiddenContent() const { return (flags6 & 0x0004) != 0; }
  bool DisplayFieldResults() const { return (flags6 & 0x0008) != 0; }
  bool LockAnnotations() const { return (flags6 & 0x0010) != 0; }
  bool MirrorMargins() const { return (flags6 & 0x0020) != 0; }
  bool TrueTypeFontsByDefault() const { return (flags6 & 0x0080) != 0; }
  bool ProtectedFromEditing() const { return (flags6 & 0x0200) != 0; }
  bool DisplayFormFieldsSelection() const { return (flags6 & 0x0400) != 0; }
  bool ShowRevisionMarkings() const { return (flags6 & 0x0800) != 0; }
  bool PrintRevisionMarkings() const { return (flags6 & 0x1000) != 0; }
  bool LockRevisionMarkings() const { return (flags6 & 0x4000) != 0; }
  bool ContainsEmbeddedFonts() const { return (flags6 & 0x8000) != 0; }
  bool ShadeFormFields() const { return (end_note_flags & 0x1000) != 0; }
  bool IncludeFootnotesAndEndnotesInWordCount() const { return (end_note_flags & 0x8000) != 0; }

  int32_t EndnoteInitialNumber() const { return endnote_initial_number; }
  FootNotePosition EndNotePosition() const { return end_note_position; }
  // Normal, letter or e-mail; other values read as they are.
  AutoformatDocumentType DocumentType() const {
    return static_cast<AutoformatDocumentType>(document_type);
  }
  const DocumentTypographyInfo& Typography() const { return typography; }

  RichEditLineNumberingRestart foot_note_numbering_restart_type =
      RichEditLineNumberingRestart::Continuous;
  int32_t footnote_initial_number = 1;
  FootNotePosition foot_note_position = FootNotePosition::BottomOfPage;
  RichEditLineNumberingRestart end_note_numbering_restart_type =
      RichEditLineNumberingRestart::Continuous;
  int32_t endnote_initial_number = 1;
  FootNotePosition end_note_position = FootNotePosition::EndOfDocument;

  bool different_odd_and_even_pages = false;
  bool display_background_shape = false;
  bool enforce_protection = false;
  DocumentProtectionType protection_type{};
  // The legacy password hash in the model's byte order (the file's reversed); empty for none.
  std::vector<uint8_t> password_hash;
  int32_t document_protection_password_key = 0;
  uint8_t widow_control = 0;
  // The flag words at 4 and 6 and the note word at 54, bits as in the file.
  uint16_t flags4 = 0;
  uint16_t flags6 = 0;
  uint16_t end_note_flags = 0;
  int16_t default_tab_width = 0;
  int16_t hyphenation_hot_zone = 0;
  int16_t hyphenation_consecutive_limit = 0;
  DocDateTime date_created;
  DocDateTime date_revised;
  DocDateTime date_last_printed;
  int16_t revision_number = 0;
  int32_t time_edited = 0;
  int32_t words_count = 0;
  int32_t characters_count = 0;
  int16_t pages_count = 0;
  int32_t paragraphs_count = 0;
  int32_t lines_count = 0;
  int32_t words_count_in_notes = 0;
  int32_t characters_count_in_notes = 0;
  int16_t pages_count_in_notes = 0;
  int32_t paragraphs_count_in_notes = 0;
  int32_t lines_count_in_notes = 0;
  DocumentViewKind view_kind = DocumentViewKind::NormalView;
  uint16_t zoom_percentage = 0;
  uint16_t zoom_type = 0;
  uint16_t gutter_position = 0;
  int16_t document_type = 0;
  DocumentTypographyInfo typography;
};

}  // namespace qw::doc
