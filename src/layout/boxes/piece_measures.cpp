/*
 * Keeps a piece's size, its last fit and its window end together in one map entry. The Keep
 * methods reach the entry through Slot, which finds or makes it, and each fills only its own
 * fields, so the Find methods treat an entry lacking their value like a missing one. Move rebuilds
 * the map, since a changed piece hashes differently.
 */
#include "layout/boxes/piece_measures.h"

#include <functional>

namespace qw {

size_t PieceMeasures::PieceHash::operator()(const Piece& piece) const {
  // Pieces of one word differ mostly in their start and end.
  size_t h = std::hash<const FontInfo*>()(piece.font);
  for (const int32_t value : {piece.run, piece.start, piece.end})
    h = h * 1000003u ^ static_cast<size_t>(static_cast<uint32_t>(value));
  return h;
}

std::optional<Size> PieceMeasures::FindSize(const Piece& piece) const {
  const auto found = pieces_.find(piece);
  if (found == pieces_.end()) return std::nullopt;
  // Still empty when only a fit or a window end was kept for the piece.
  return found->second.size;
}

std::optional<int32_t> PieceMeasures::FindFit(const Piece& piece, int32_t max_width) const {
  const auto found = pieces_.find(piece);
  // A fit of 0 is a kept answer; only a negative one means none.
  if (found == pieces_.end() || found->second.fit < 0 || found->second.fit_width != max_width)
    return std::nullopt;
  return found->second.fit;
}

PieceMeasures::Measures& PieceMeasures::Slot(const Piece& piece, size_t limit) {
  // Updating a piece already kept clears nothing, even at the limit.
  if (pieces_.size() >= limit && !pieces_.contains(piece)) pieces_.clear();
  return pieces_[piece];
}

void PieceMeasures::Move(const Mover& move) {
  std::unordered_map<Piece, Measures, PieceHash> moved;
  moved.reserve(pieces_.size());
  for (const auto& [piece, measures] : pieces_) {
    Piece to = piece;
    if (!move(to.run, to.start, to.end)) continue;
    // A piece is moved whole, with the window end inside it.
    Measures kept = measures;
    // The end counts in the run, so a start moved from 40 to 10 takes an end of 55 to 25.
    if (kept.window_end >= 0) kept.window_end += to.start - piece.start;
    moved.emplace(to, kept);
  }
  pieces_ = std::move(moved);
  // A run of -1 means no stretch, so the mover is not asked about it.
  if (stretch_.run >= 0 && !move(stretch_.run, stretch_.first, stretch_.last)) stretch_ = {};
}

void PieceMeasures::KeepSize(const Piece& piece, Size size, size_t limit) {
  Slot(piece, limit).size = size;
}

void PieceMeasures::KeepFit(const Piece& piece, int32_t max_width, int32_t fit, size_t limit) {
  Measures& measures = Slot(piece, limit);
  measures.fit_width = max_width;
  measures.fit = fit;
}

std::optional<int32_t> PieceMeasures::FindWindowEnd(const Piece& window) const {
  const auto found = pieces_.find(window);
  if (found == pieces_.end() || found->second.window_end < 0) return std::nullopt;
  return found->second.window_end;
}

void PieceMeasures::KeepWindowEnd(const Piece& window, int32_t end, size_t limit) {
  Slot(window, limit).window_end = end;
}

}  // namespace qw
