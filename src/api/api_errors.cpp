/*
 * Raises argument exceptions for bad indexes, while an unusable paragraph list level is clamped
 * rather than refused.
 */
#include "api/api_errors.h"

#include <algorithm>
#include <string>

#include "base/exception.h"
#include "model/numbering/document_numbering.h"
#include "model/numbering/numbering_list.h"
#include "model/story/simple_paragraph.h"

namespace qw {

void ThrowArgumentOutOfRange() {
  throw ArgumentException(std::u16string(u"Argument out of range"));
}

void CheckNumberingListIndex(DocumentNumbering& numbering, int32_t index, bool allow_none) {
  const int32_t count = numbering.NumberingLists().Count();
  // With three lists, 0 to 2 pass; with none, only -1 can pass, and only when allow_none is set.
  if ((allow_none && index == -1) || (index >= 0 && index < count)) return;
  ThrowArgumentExceptionForIntegerValue(u"numberingListIndex", index);
}

void CheckListLevelIndex(int32_t index) {
  if (index < 0 || index >= kListLevelCount)
    ThrowArgumentExceptionForIntegerValue(u"listLevelIndex", index);
}

int32_t ListLevelOf(const SimpleParagraph& paragraph) {
  // A negative own level becomes 0, and one beyond the last level becomes the last.
  return std::clamp(paragraph.GetOwnListLevelIndex(), 0, kListLevelCount - 1);
}

}  // namespace qw
