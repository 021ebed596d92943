// Section properties (sectPr): page size, margins, columns, start type, page and line
// numbering, and the header and footer parts of the section, read into their stories.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "formats/docx/import/destination.h"

namespace qw {
class CustomDocumentModel;
class Section;
class SectionFootNote;
enum class FootNotePosition : uint8_t;
enum class NumberingFormat : uint8_t;
enum class RichEditLineNumberingRestart : uint8_t;
}  // namespace qw

namespace qw::docx {

// What a footnotePr or endnotePr says.
struct NoteSettings {
  std::optional<FootNotePosition> position;
  std::optional<int32_t> starting_number;
  std::optional<NumberingFormat> numbering_format;
  std::optional<RichEditLineNumberingRestart> restart;
};

// What one sectPr says, applied to the section it ends.
struct SectionSettings {
  struct Reference {
    bool header = true;
    std::string type;  // "", "default", "first" or "even"
    std::string relation_id;
  };
  std::optional<int32_t> page_width;
  std::optional<int32_t> page_height;
  bool landscape = false;
  std::optional<int32_t> paper_code;
  std::optional<int32_t> margin_left, margin_right, margin_top, margin_bottom;
  std::optional<int32_t> header_offset, footer_offset, gutter;
  std::optional<int32_t> column_count;
  std::optional<int32_t> column_space;
  bool equal_width_columns = true;
  bool column_separator = false;
  std::vector<std::pair<int32_t, int32_t>> columns;  // width and space after, in twips
  std::optional<bool> title_page;
  std::optional<int32_t> first_page_paper_source;
  std::optional<int32_t> other_page_paper_source;
  std::optional<std::string> start_type;
  std::optional<int32_t> first_page_number;
  std::optional<std::string> page_number_format;
  std::optional<std::string> chapter_separator;
  std::optional<int32_t> line_numbering_step;
  std::optional<int32_t> line_numbering_start;
  std::optional<int32_t> line_numbering_distance;
  std::optional<std::string> line_numbering_restart;
  std::optional<std::string> vertical_alignment;
  std::optional<std::string> text_direction;
  std::vector<Reference> references;
  NoteSettings foot_notes;
  NoteSettings end_notes;
};

// footnotePr and endnotePr, of a section (into its settings) or of the document (applied to the
// first section when the element closes).
class NotePropertiesDestination final : public LeafElementDestination {
 public:
  NotePropertiesDestination(Importer& importer, bool end_notes, NoteSettings* section_settings)
      : LeafElementDestination(importer), end_notes_(end_notes), target_(section_settings) {}
  DestinationPtr CreateElementDestination(XmlReader& reader) override;
  void ProcessElementClose(XmlReader& reader) override;

 private:
  bool end_notes_;
  NoteSettings* target_;  // the section's, which outlives this element; null for the document's
  NoteSettings document_settings_;
};

void ApplyNoteSettings(SectionFootNote& notes, const NoteSettings& settings);

class SectionDestination final : public ElementDestination {
 public:
  // In a paragraph's pPr the section ends with that paragraph; in the body it is the last one.
  SectionDestination(Importer& importer, bool in_paragraph)
      : ElementDestination(importer), in_paragraph_(in_paragraph) {}
  void ProcessElementClose(XmlReader& reader) override;
  SectionSettings& Settings() { return settings_; }

 protected:
  const ElementHandlerTable& GetElementHandlerTable() const override;

 private:
  bool in_paragraph_;
  SectionSettings settings_;
};

class ColumnsDestination final : public ElementDestination {
 public:
  ColumnsDestination(Importer& importer, SectionSettings& settings)
      : ElementDestination(importer), settings_(&settings) {}
  void ProcessElementOpen(XmlReader& reader) override;
  SectionSettings& Settings() const { return *settings_; }

 protected:
  const ElementHandlerTable& GetElementHandlerTable() const override;

 private:
  SectionSettings* settings_;  // the section's, which outlives this element
};

// A section a break has just made starts from the document's defaults, not from a copy of the
// section before it: what its own sectPr leaves out is the default.
void ResetSectionToDefaults(CustomDocumentModel& model, Section& section);

// The section's page, margins, columns and numbering, then its header and footer stories.
void ApplySectionSettings(Importer& importer, Section& section, const SectionSettings& settings);

}  // namespace qw::docx
