#include "formats/doc/import/doc_objects.h"

#include "formats/doc/structures/commands.h"
#include "formats/import/import_records.h"
#include "model/document/piece_table.h"
#include "model/story/field.h"

namespace qw::doc {

DocFieldSeparator::DocFieldSeparator(const DocObjectInfo& info, PropertyContainer* container)
    : DocObject(info, container) {
  const CharacterInfo* character = container ? container->character_info.get() : nullptr;
  ole_object_ = character && (character->embedded_object || character->ole2_object);
}

std::unique_ptr<DocObject> DocObjectFactory::CreateDocObject(DocObjectType type,
                                                             const DocObjectInfo& info,
                                                             PropertyContainer* container) {
  using T = DocObjectType;
  switch (type) {
    case T::AutoNumberedFootnoteReference:
      return std::make_unique<DocAutoNumberedFootnoteReference>(info, container);
    case T::NoteNumber:
      return std::make_unique<DocNoteNumber>(info, container);
    case T::AnnotationReference:
      return std::make_unique<DocAnnotationReference>(info, container);
    case T::EndnoteReference:
      return std::make_unique<DocEndnoteReference>(info, container);
    case T::FieldBegin:
      return std::make_unique<DocFieldBegin>(info, container);
    case T::FieldSeparator:
      return std::make_unique<DocFieldSeparator>(info, container);
    case T::FieldEnd:
      return std::make_unique<DocFieldEnd>(info, container);
    case T::TextRun:
      return std::make_unique<DocTextRun>(info, container);
    case T::TableCell:
      return std::make_unique<DocTableCell>(info, container);
    case T::TableRow:
      return std::make_unique<DocTableRow>(info, container);
    case T::Paragraph:
      return std::make_unique<DocParagraph>(info, container);
    case T::Section:
      return std::make_unique<DocSection>(info, container);
    case T::ExpectedFieldBegin:
      return std::make_unique<ExpectedFieldBegin>(info, container);
    case T::ExpectedFieldSeparator:
      return std::make_unique<ExpectedFieldSeparator>(info, container);
    case T::ExpectedFieldEnd:
      return std::make_unique<ExpectedFieldEnd>(info, container);
    // Pictures, floating objects, hyperlink data and unsupported objects are made by their own
    // constructors, which take more than the info.
    default:
      return nullptr;
  }
}

DocFieldsImporter::DocFieldsImporter(qw::PieceTable& piece_table)
    : piece_table_(piece_table), helper_(&piece_table) {}

DocFieldsImporter::~DocFieldsImporter() = default;

void DocFieldsImporter::ProcessFieldBegin(InputPosition& position) {
  auto info = std::make_unique<ImportFieldInfo>(&piece_table_);
  helper_.ProcessFieldBegin(*info, position);
  field_infos_.push_back(std::move(info));
}

void DocFieldsImporter::ProcessFieldSeparator(InputPosition& position) {
  if (field_infos_.empty()) return;
  ImportFieldInfo& info = *field_infos_.back();
  // A second separator of one field adds no second code end.
  if (info.CodeEndIndex() > info.CodeStartIndex()) return;
  helper_.ProcessFieldSeparator(info, position);
}

void DocFieldsImporter::ProcessFieldEnd(InputPosition& position, uint8_t field_properties) {
  if (field_infos_.empty()) return;
  const std::unique_ptr<ImportFieldInfo> info = std::move(field_infos_.back());
  field_infos_.pop_back();
  constexpr uint8_t kLocked = 0x10;
  info->SetLocked((field_properties & kLocked) != 0);
  Field* field = helper_.ProcessFieldEnd(*info, position);
  if (field && !field_infos_.empty()) field->SetParent(field_infos_.back()->Field());
}

}  // namespace qw::doc
