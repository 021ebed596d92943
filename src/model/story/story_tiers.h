// The simple tier of a story or paragraph, from a pointer of the custom tier.
//
// Every story the program makes is at least a SimplePieceTable, and a story makes its paragraphs
// at its own tier (`CreateParagraph`), so a custom story or paragraph is always a simple one:
// these functions are the one place in the story code that knows it.
#pragma once

#include <type_traits>

#include "model/story/simple_paragraph.h"
#include "model/story/simple_piece_table.h"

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
decltype(auto) AsSimplePieceTable(T&& story) {
  return detail::AtTier<SimplePieceTable>(story);
}
template <typename T>
decltype(auto) AsSimpleParagraph(T&& paragraph) {
  return detail::AtTier<SimpleParagraph>(paragraph);
}

}  // namespace qw
