// What a file's content says it is, whether or not this build has a reader for it. The load entry
// point asks when no registered importer claimed a file: a document of a format that cannot be
// read here must be refused with that format's error, never loaded as text.
#pragma once

#include <cstdint>
#include <optional>

#include "base/messages.h"
#include "model/core/document_format.h"

namespace qw {

class Stream;

struct RecognizedContent {
  // Undefined for a format this program has no reader for at all (WordPerfect, old Word).
  RichEditDocumentFormat format = RichEditDocumentFormat::Undefined;
  // The error a load gives when no reader of the format is registered.
  StringId refusal = StringId::RichEditExceptionUnsupportedFormatException;
};

// Looks at the first bytes from the stream's position (and, for a compound file, at its directory
// and Word header): ZIP packages, compound files (Word 97 and later, encrypted packages and
// documents, earlier Word, others), Word 2 and earlier, WordPerfect, RTF and HTML. Nothing for
// content that is none of these. The stream's position is kept.
[[nodiscard]] std::optional<RecognizedContent> RecognizeContent(Stream& stream);

}  // namespace qw
