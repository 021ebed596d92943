// Plain-text files as bytes: which encoding they are in, their byte-order mark, their paragraphs.
//
// Loading detects the encoding (byte-order mark, else charset detection) unless the caller chose
// one, and refuses bytes that are no text in the encoding rather than guessing. It also notes how
// the file was written, so that a save gives back the same bytes: a document opened from a file
// and saved unchanged must not change the file. Saving never replaces a character silently: when
// the encoding the user left at its default cannot hold the text, the text is written in UTF-8
// and the options say so; when the user chose the encoding, the save fails with an error that
// names it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/text_encoding.h"
#include "formats/core/importer_options.h"

namespace qw {

class Stream;

// The line breaks a file may have: the reader takes each as one break.
enum class LineBreakKind : uint8_t { Lf, CrLf, Cr, LfCr };

// A stretch of equal line breaks in a file.
struct LineBreakRun {
  LineBreakKind kind = LineBreakKind::Lf;
  int64_t count = 0;
  bool operator==(const LineBreakRun&) const = default;
};

// How a text file is written. A new document gets this platform's convention: UTF-8 without a
// byte-order mark, LF line breaks, no break after the last line.
struct PlainTextFileForm {
  int32_t code_page = kCodePageUtf8;
  bool byte_order_mark = false;
  // LF, CR LF or CR (LF CR too: the reader takes it as one break). The file's first break, and
  // the break of every line when the file has no other.
  std::u16string line_break = u"\n";
  bool final_line_break = false;
  // The break that ended each line, in order, when a file mixes them (empty otherwise): saved
  // with as many lines, each line keeps its own; otherwise each takes `line_break`.
  std::vector<LineBreakRun> line_breaks;
  // The text holds U+000B (a line break within the paragraph), which the file gets back as it was
  // rather than as a line break.
  bool vertical_tabs = false;

  bool operator==(const PlainTextFileForm&) const = default;
};

struct PlainTextFile {
  std::u16string text;
  PlainTextFileForm form;
};

// Reads the whole stream from position 0 and decodes it; the encoding used becomes the options'
// actual encoding. Throws RichEditException when the bytes are no text in that encoding, the
// encoding is not supported, or the text holds control characters no text file has ("File format
// is not supported": it is some other format's data).
[[nodiscard]] PlainTextFile ReadPlainTextContent(Stream& stream,
                                                 PlainTextDocumentImporterOptions& options);

// Writes the byte-order mark (when the options ask for it and the encoding has one), then the
// text in the options' actual encoding.
void WritePlainTextContent(Stream& stream, std::u16string_view text,
                           PlainTextDocumentExporterOptions& options);

// Writes `text`, whose lines end in CR LF and whose last line has no break, in the file's form:
// its line breaks (U+000B stays as it is), its final break, and, unless the options name an
// encoding, its encoding and byte-order mark (UTF-8 when that encoding cannot hold the text; the
// options say which was used).
void WritePlainTextFile(Stream& stream, std::u16string_view text, const PlainTextFileForm& form,
                        PlainTextDocumentExporterOptions& options);

}  // namespace qw
