/*
 * Carries the single steps of a find or replace from the commands to the search provider, and
 * tests apart from any provider whether a range already holds a given text. These functions keep
 * no state of their own, so a caller holds on to one provider and passes it to each step.
 */
#include "commands/search/search_steps.h"

#include "commands/search/search_provider.h"
#include "model/document/piece_table.h"
#include "model/search/text_search.h"

namespace qw {

void TextSearchProviderDeleter::operator()(TextSearchProvider* provider) const {
  // The delete happens here because std::default_delete needs the complete type, while callers see
  // only a forward declaration.
  std::default_delete<TextSearchProvider>()(provider);
}

TextSearchProviderPtr CreateTextSearchProvider(PieceTable& piece_table,
                                               const SearchParameters& parameters,
                                               SearchContext& context,
                                               RichEditSearchDirection direction) {
  std::unique_ptr<TextSearchProvider> provider =
      direction == RichEditSearchDirection::Forward
          ? TextSearchProvider::CreateForwardProvider(piece_table, parameters, context)
          : TextSearchProvider::CreateBackwardProvider(piece_table, parameters, context);
  // release() hands ownership over, so only the custom deleter frees the provider.
  return TextSearchProviderPtr(provider.release());
}

std::unique_ptr<RunInfo> FindNextPosition(TextSearchProvider& provider) {
  return provider.FindNextPosition();
}

void SkipMatch(TextSearchProvider& provider, const RunInfo& match) { provider.SkipMatch(match); }

bool VisibleTextEqualsIgnoringCase(PieceTable& piece_table, int32_t start, int32_t end,
                                   std::u16string_view text) {
  const auto count = static_cast<int32_t>(text.size());
  // Empty text fits only an empty range; returning here also keeps count - 1 from becoming -1
  // below.
  if (count == 0) return start == end;
  BufferedDocumentCharacterIteratorForward iterator(
      DocumentModelPosition::FromLogPosition(&piece_table, start));
  iterator.AppendBuffer(count);
  if (!iterator.IsCharacterExist(count - 1)) return false;
  // Where a match of the text would end: hidden text after it is not part of it.
  if (iterator.GetMatchEnd(iterator.CurrentPosition(), count).LogPosition() != end) return false;
  for (int32_t i = 0; i < count; ++i) {
    if (!iterator.Compare(i, text[static_cast<size_t>(i)], true)) return false;
  }
  return true;
}

}  // namespace qw
