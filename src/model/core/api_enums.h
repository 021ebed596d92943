// Enumerations of the document API that the engine's lower layers already use.
#pragma once

#include <cstdint>

namespace qw {

// Units of measurement offered to the user; Document is 1/300 inch. Tables are indexed by it.
enum class RichEditDocumentUnit : uint8_t { Document, Inch, Millimeter, Centimeter, Point };
inline constexpr int kRichEditDocumentUnitCount = 5;

}  // namespace qw
