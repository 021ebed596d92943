// Fields and the marks a story collects while it is read: simple fields, field characters
// around instruction and result runs, hyperlinks (HYPERLINK fields of the story), bookmarks and
// range permissions.
#pragma once

#include "formats/docx/import/destination.h"

namespace qw::docx {

DestinationPtr OnFieldSimple(Importer& importer, XmlReader& reader);
DestinationPtr OnFieldCharacter(Importer& importer, XmlReader& reader);
DestinationPtr OnHyperlink(Importer& importer, XmlReader& reader);
DestinationPtr OnBookmarkStart(Importer& importer, XmlReader& reader);
DestinationPtr OnBookmarkEnd(Importer& importer, XmlReader& reader);
DestinationPtr OnRangePermissionStart(Importer& importer, XmlReader& reader);
DestinationPtr OnRangePermissionEnd(Importer& importer, XmlReader& reader);

// The name of a range permission's group as the model knows it ("everyone" -> "Everyone");
// other names are kept.
std::u16string RangePermissionGroupName(std::u16string_view group);

}  // namespace qw::docx
