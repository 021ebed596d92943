/*
 * Fills a property container with the default records a set of change kinds asks for, adding the
 * document's note settings to a new section record. Records already there are left alone, so
 * values applied by earlier groups survive when a later group widens the set.
 */
#include "formats/doc/structures/property_container_factory.h"

#include "formats/doc/structures/document_properties.h"

namespace qw::doc {

void PropertyContainerFactory::UpdatePropertyContainer(PropertyContainer& container,
                                                       ChangeActionTypes change_actions) const {
  using A = ChangeActionType;
  CustomDocumentModel& model = Model();
  if (change_actions.Contains(A::Character) && !container.character_info)
    container.character_info = CharacterInfo::CreateDefault(model);
  if (change_actions.Contains(A::Paragraph) && !container.paragraph_info)
    container.paragraph_info = ParagraphInfo::CreateDefault(model);
  // Table asks for two records: {Table} on an empty container makes the frame record here and the
  // table record at the end, but no row or cell record.
  if ((change_actions.Contains(A::Table) || change_actions.Contains(A::Frame)) &&
      !container.frame_info)
    container.frame_info = FrameInfo::CreateDefault(model);
  if (change_actions.Contains(A::Section) && !container.section_info) {
    container.section_info = SectionInfo::CreateDefault(model);
    // Taken only when the section record is made: one created before SetDocumentProperties keeps
    // the cache's note defaults, and later updates do not revisit it.
    if (DocumentProperties()) ApplyDocumentProperties(*container.section_info);
  }
  if (change_actions.Contains(A::TableCell) && !container.table_cell_info)
    container.table_cell_info = TableCellInfo::CreateDefault(model, TableDefaults());
  if (change_actions.Contains(A::TableRow) && !container.table_row_info)
    container.table_row_info = TableRowInfo::CreateDefault(model);
  if (change_actions.Contains(A::Table) && !container.table_info)
    container.table_info = TableInfo::CreateDefault(model);
}

// Requires document properties to be set, as the pointer is dereferenced unchecked; the caller
// above tests it first. Restart type, starting number and position are replaced for both kinds of
// note, and their other values stay as they were.
void PropertyContainerFactory::ApplyDocumentProperties(SectionInfo& section_info) const {
  const doc::DocumentProperties& properties = *DocumentProperties();
  section_info.foot_note.numbering_restart_type = properties.foot_note_numbering_restart_type;
  section_info.foot_note.starting_number = properties.footnote_initial_number;
  section_info.foot_note.position = properties.foot_note_position;
  section_info.end_note.numbering_restart_type = properties.end_note_numbering_restart_type;
  section_info.end_note.starting_number = properties.endnote_initial_number;
  section_info.end_note.position = properties.end_note_position;
}

}  // namespace qw::doc
