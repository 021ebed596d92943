// The document formats that the engine reads and writes; a format is identified by this value.
#pragma once

#include <cstdint>

#include "base/enum_set.h"

namespace qw {

enum class RichEditDocumentFormat : uint8_t { Undefined, PlainText, Rtf, Html, OpenXml, Doc };
using RichEditDocumentFormats = EnumSet<RichEditDocumentFormat, 8>;

}  // namespace qw
