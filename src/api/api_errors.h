// The checks and messages that the document API's objects share.
#pragma once

#include <cstdint>
#include <string_view>

namespace qw {

class DocumentNumbering;
class SimpleParagraph;

inline constexpr std::u16string_view kNotValidMessage = u"Error: this document is no longer valid";
inline constexpr std::u16string_view kOtherDocumentMessage =
    u"Error: specified document position or range belongs to other document or subdocument";
// A formatting bracket's end call given properties whose update has been ended already.
inline constexpr std::u16string_view kBracketEndedMessage =
    u"Error: the update of these properties has already ended";

// A collection's index outside its items: "Argument out of range".
[[noreturn]] void ThrowArgumentOutOfRange();
// A numbering list index names one of the document's lists (or, when allowed, -1 for none);
// anything else raises the argument error before anything changes.
void CheckNumberingListIndex(DocumentNumbering& numbering, int32_t index, bool allow_none = true);
// A list has the levels 0 .. 8.
void CheckListLevelIndex(int32_t index);
// The level a paragraph keeps when it is put into another list.
int32_t ListLevelOf(const SimpleParagraph& paragraph);

}  // namespace qw
