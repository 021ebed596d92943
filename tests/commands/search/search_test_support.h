// What the search tests share: a document from RTF body text, and one strategy's match as its
// start and end positions.
#pragma once

#include <memory>
#include <ostream>
#include <string>
#include <string_view>

#include "model/document/document_model.h"
#include "model/document/piece_table.h"
#include "model/search/text_search.h"
#include "support/rtf_document.h"

namespace qw::testing {

inline std::unique_ptr<DocumentModel> ReadRtf(std::string_view body) {
  return ReadRtfDocument("{\\rtf1\\ansi " + std::string(body) + "}");
}

struct Found {
  int32_t start = -1;
  int32_t end = -1;
  friend bool operator==(const Found&, const Found&) = default;
  friend std::ostream& operator<<(std::ostream& out, const Found& found) {
    return out << "[" << found.start << ", " << found.end << ")";
  }
};

// The match of the direction's strategy over [start, end] of the main story (an end of -1 is the
// document's end); no match is {-1, -1}.
template <typename Forward, typename Backward>
Found FindWith(DocumentModel& model, std::u16string_view pattern, RichEditSearchOptions options,
               bool forward, int32_t start = 0, int32_t end = -1) {
  PieceTable& story = *model.MainPieceTable();
  if (end < 0) end = DocumentModelPosition::FromDocumentEnd(&story).LogPosition();
  std::unique_ptr<SearchStrategy> strategy;
  if (forward)
    strategy = std::make_unique<Forward>(story);
  else
    strategy = std::make_unique<Backward>(story);
  const std::unique_ptr<SearchResult> result = strategy->Match(pattern, options, start, end);
  if (!result->Success()) return {};
  return {result->Value()->Start().LogPosition(), result->Value()->End().LogPosition()};
}

}  // namespace qw::testing
