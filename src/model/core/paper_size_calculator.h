// Page sizes of the paper kinds, and the paper kind a page size belongs to. Sizes are in twips,
// always in the orientation the kind names (landscape kinds have members of their own).
#pragma once
#include <cstdint>
#include <vector>

#include "model/core/api_enums.h"
#include "model/core/size.h"

namespace qw {

// Paper kinds collected for menus and galleries.
using PaperKindList = std::vector<RichEditPaperKind>;

class PaperSizeCalculator {
 public:
  PaperSizeCalculator() = delete;

  // Kinds without a size (Custom and the two reserved kinds) give the Letter size.
  static Size CalculatePaperSize(RichEditPaperKind paper_kind);
  // The first kind, in ordinal order, whose size equals `size`; `defaultKind` when none does or
  // when a dimension is 0.
  static RichEditPaperKind CalculatePaperKind(Size size, RichEditPaperKind default_kind);
  // The first kind whose width and height both lie within `tolerance` of `size`: a later kind is
  // never preferred, even when closer. Width is compared with width only; nothing is turned.
  static RichEditPaperKind CalculatePaperKind(Size size, RichEditPaperKind default_kind,
                                              int32_t tolerance,
                                              RichEditPaperKind bad_size_default_kind);
};

}  // namespace qw
