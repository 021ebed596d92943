// The bounds every table reader keeps, whatever the file says.
#pragma once

#include <cstdint>

namespace qw {

// Tables nested deeper than this are read as content of the deepest table allowed, so that the
// structures a reader builds (and its stack) stay bounded. The DOCX reader stops earlier, at its
// own bound: each level there costs several XML elements, and its element depth is bounded too.
inline constexpr int32_t kMaxImportedTableNesting = 64;

}  // namespace qw
