// Plain-text files as bytes: which encoding they are in, their byte-order mark, their paragraphs.
//
// Loading detects the encoding (byte-order mark, else charset detection) unless the caller chose
// one, and refuses bytes that are no text in the encoding rather than guessing. Saving never
// replaces a character silently: when the encoding the user left at its default cannot hold the
// text, the text is written in UTF-8 and the options say so; when the user chose the encoding, the
// save fails with an error that names it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "formats/core/importer_options.h"

namespace qw {

class Stream;

// Reads the whole stream from position 0 and decodes it; the encoding used becomes the options'
// actual encoding. Throws RichEditException when the bytes are no text in that encoding or the
// encoding is not supported.
std::u16string ReadPlainTextContent(Stream& stream, PlainTextDocumentImporterOptions& options);

// Writes the byte-order mark (when the options ask for it and the encoding has one), then the
// text in the options' actual encoding.
void WritePlainTextContent(Stream& stream, std::u16string_view text,
                           PlainTextDocumentExporterOptions& options);

}  // namespace qw
