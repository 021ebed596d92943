// The search provider as the find and replace commands drive it, without the search classes in
// sight: the layout has a SearchResult of its own that the commands see through the selection
// command, so the commands reach the provider through these functions only.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "model/document/search_context.h"

namespace qw {

class PieceTable;
class RunInfo;
class TextSearchProvider;

struct TextSearchProviderDeleter {
  void operator()(TextSearchProvider* provider) const;
};
using TextSearchProviderPtr = std::unique_ptr<TextSearchProvider, TextSearchProviderDeleter>;

// The provider of the direction over the story, in the context's current state.
TextSearchProviderPtr CreateTextSearchProvider(PieceTable& piece_table,
                                               const SearchParameters& parameters,
                                               SearchContext& context,
                                               RichEditSearchDirection direction);
// One step: the match, or nullptr at the end of an interval or of the search.
std::unique_ptr<RunInfo> FindNextPosition(TextSearchProvider& provider);
// The match stays: the next step goes on after it.
void SkipMatch(TextSearchProvider& provider, const RunInfo& match);
// [start, end) of the story holds exactly the visible characters of `text`, letter case ignored.
bool VisibleTextEqualsIgnoringCase(PieceTable& piece_table, int32_t start, int32_t end,
                                   std::u16string_view text);

}  // namespace qw
