// The tier an object of a full document was made at, from a pointer of a lower tier.
//
// A full document model makes its stories as PieceTables, and a story makes its paragraphs at its
// own tier (`CreateParagraph`). Positions, runs, rows and boxes keep the lowest tier's pointer, so
// the code above the model that works on full documents (layout, views, commands, writers) gets the
// full tier back through these functions: they are the one place that knows it.
#pragma once

#include <type_traits>

#include "model/document/document_model.h"
#include "model/document/piece_table.h"
#include "model/story/simple_paragraph.h"

namespace qw {

namespace detail {
// `Tier` with the constness of `Base`; only a class derived from `Base` is accepted.
template <typename Tier, typename Base>
requires std::is_base_of_v<std::remove_const_t<Base>, Tier>
using TierLike = std::conditional_t<std::is_const_v<Base>, const Tier, Tier>;
}  // namespace detail

template <typename Base>
detail::TierLike<PieceTable, Base>* AsPieceTable(Base* story) {
  return static_cast<detail::TierLike<PieceTable, Base>*>(story);
}
template <typename Base>
detail::TierLike<PieceTable, Base>& AsPieceTable(Base& story) {
  return static_cast<detail::TierLike<PieceTable, Base>&>(story);
}

// Every story is at least a simple one: the program makes no other kind.
template <typename Base>
detail::TierLike<SimplePieceTable, Base>& AsSimplePieceTable(Base& story) {
  return static_cast<detail::TierLike<SimplePieceTable, Base>&>(story);
}

template <typename Base>
detail::TierLike<DocumentModel, Base>* AsDocumentModel(Base* model) {
  return static_cast<detail::TierLike<DocumentModel, Base>*>(model);
}
template <typename Base>
detail::TierLike<DocumentModel, Base>& AsDocumentModel(Base& model) {
  return static_cast<detail::TierLike<DocumentModel, Base>&>(model);
}

template <typename Base>
detail::TierLike<Paragraph, Base>* AsParagraph(Base* paragraph) {
  return static_cast<detail::TierLike<Paragraph, Base>*>(paragraph);
}
template <typename Base>
detail::TierLike<Paragraph, Base>& AsParagraph(Base& paragraph) {
  return static_cast<detail::TierLike<Paragraph, Base>&>(paragraph);
}

// Every paragraph is at least a simple one: the program makes no other kind.
template <typename Base>
detail::TierLike<SimpleParagraph, Base>* AsSimpleParagraph(Base* paragraph) {
  return static_cast<detail::TierLike<SimpleParagraph, Base>*>(paragraph);
}
template <typename Base>
detail::TierLike<SimpleParagraph, Base>& AsSimpleParagraph(Base& paragraph) {
  return static_cast<detail::TierLike<SimpleParagraph, Base>&>(paragraph);
}

}  // namespace qw
