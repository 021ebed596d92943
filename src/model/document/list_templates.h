// The list templates new lists are copied from: the default simple, bulleted and multilevel
// lists, kept in a document of their own that no edit reaches. The numbering commands and the
// document API both start a list from them.
#pragma once

namespace qw {

class AbstractNumberingListCollection;

const AbstractNumberingListCollection& ListTemplates();

}  // namespace qw
