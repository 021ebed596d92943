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

template <typename Tier, typename Base>
TierLike<Tier, Base>* AtTier(Base* object) {
  return static_cast<TierLike<Tier, Base>*>(object);
}
template <typename Tier, typename Base>
TierLike<Tier, Base>& AtTier(Base& object) {
  return static_cast<TierLike<Tier, Base>&>(object);
}
}  // namespace detail

// Each takes a pointer or a reference and gives the same back at the tier, const as it was.
template <typename T>
decltype(auto) AsDocumentModel(T&& model) {
  return detail::AtTier<DocumentModel>(model);
}
template <typename T>
decltype(auto) AsPieceTable(T&& story) {
  return detail::AtTier<PieceTable>(story);
}
template <typename T>
decltype(auto) AsParagraph(T&& paragraph) {
  return detail::AtTier<Paragraph>(paragraph);
}
// Every story and paragraph is at least a simple one: the program makes no other kind.
template <typename T>
decltype(auto) AsSimplePieceTable(T&& story) {
  return detail::AtTier<SimplePieceTable>(story);
}
template <typename T>
decltype(auto) AsSimpleParagraph(T&& paragraph) {
  return detail::AtTier<SimpleParagraph>(paragraph);
}

}  // namespace qw
