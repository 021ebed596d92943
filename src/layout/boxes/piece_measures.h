// What the row pass measured of the pieces of a paragraph's long words, kept with the paragraph's
// boxes. A word longer than a row is cut by shaping its start from each row's first character;
// its boxes alone do not tell where a row ends. The pieces' sizes and fits are kept here, so that
// the next layout over the same boxes cuts the word's rows without shaping it again, as ordinary
// text takes its words' sizes from the boxes.
//
// A piece is its characters in its run (the run counted from the paragraph's first, so that the
// pieces move with the boxes) and the font info measuring them, by identity. A size or a fit
// kept is what measuring that text in that font info gives, so it holds as long as the boxes do:
// the collection forgets the pieces whenever its boxes are cleared or invalidated.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <unordered_map>

#include "model/core/size.h"

namespace qw {

class FontInfo;

class PieceMeasures {
 public:
  struct Piece {
    int32_t run = 0;  // from the paragraph's first run
    int32_t start = 0;
    int32_t end = 0;  // the last character, in the run
    const FontInfo* font = nullptr;
    friend bool operator==(const Piece&, const Piece&) = default;
  };

  // Characters first..last of a run (counted as a piece's) of which a terminator test takes
  // none: where the walk over a long word's rows found no end of the word, so that the walk of
  // the next row reads only the characters after them.
  struct PlainStretch {
    int32_t run = -1;
    const void* test = nullptr;  // the test, by identity
    int32_t first = 0;
    int32_t last = -1;
  };

  int32_t Count() const { return static_cast<int32_t>(pieces_.size()); }
  void Clear() {
    pieces_.clear();
    stretch_ = {};
  }
  // Moves each piece, and the stretch, to where `move` places its characters (its run, first and
  // last, changed in place); drops those it returns false for. After an edit, the text before and
  // after the change keeps what was measured of it.
  using Mover = std::function<bool(int32_t& run, int32_t& first, int32_t& last)>;
  void Move(const Mover& move);
  const PlainStretch& Stretch() const { return stretch_; }
  void SetStretch(const PlainStretch& stretch) { stretch_ = stretch; }

  // The piece's size, when it was measured.
  std::optional<Size> FindSize(const Piece& piece) const;
  // How many of the piece's first characters fit `max_width`, when that was asked at that width.
  std::optional<int32_t> FindFit(const Piece& piece, int32_t max_width) const;
  // Keeping a piece past `limit` pieces forgets all the others first: the widths a paragraph is
  // laid out at can change without end (a cell being fitted, a window resized), and the pieces
  // of the widths before are seldom asked for again.
  void KeepSize(const Piece& piece, Size size, size_t limit);
  // One fit is kept per piece: the one asked last.
  void KeepFit(const Piece& piece, int32_t max_width, int32_t fit, size_t limit);
  // Where a fit window of the piece's characters ends once it was brought to a place the word's
  // shaping may be cut at (its own end when it was kept as it was), when that was found.
  std::optional<int32_t> FindWindowEnd(const Piece& window) const;
  void KeepWindowEnd(const Piece& window, int32_t end, size_t limit);

 private:
  struct PieceHash {
    size_t operator()(const Piece& piece) const;
  };
  struct Measures {
    std::optional<Size> size;
    int32_t fit_width = -1;
    int32_t fit = -1;         // for fit_width; -1 while no fit was asked
    int32_t window_end = -1;  // in the piece's run; -1 while not found
  };
  Measures& Slot(const Piece& piece, size_t limit);

  std::unordered_map<Piece, Measures, PieceHash> pieces_;
  PlainStretch stretch_;
};

}  // namespace qw
