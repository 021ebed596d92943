// The streams of a Word 97-2003 document in its compound file, with its file information block
// and piece table read: what every later step of reading stands on.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "formats/doc/structures/file_information_block.h"
#include "formats/doc/structures/piece_table.h"

namespace qw::doc {

struct DocumentStreams {
  // "WordDocument", the table stream the file's flags name ("1Table" or "0Table") and "Data"
  // (empty when the file has none).
  std::vector<uint8_t> word_document;
  std::vector<uint8_t> table;
  std::vector<uint8_t> data;
  FileInformationBlock fib;
};

// Reads the streams and the file information block. Bytes that are no compound file give "The
// stream is not valid OLE Document."; a compound file without a WordDocument stream, a damaged one
// or a block past the end of its stream give "Invalid Doc file". The version and the encryption
// flag are not judged here.
[[nodiscard]] DocumentStreams ReadDocumentStreams(std::span<const uint8_t> file);

// The piece table of the document: the CLX's when it has one, otherwise one piece over the text of
// the main story, footnotes and headers from the block's first text byte (UTF-16 when the file
// says its text has extended characters, 8-bit text otherwise).
[[nodiscard]] PieceDescriptorTable ReadPieceTable(const DocumentStreams& streams);

// The characters of positions [first, first + count) through the piece table; the bytes of a piece
// that the stream does not hold are missing from the result.
[[nodiscard]] std::u16string ReadPieceTableText(const PieceDescriptorTable& table,
                                                std::span<const uint8_t> word_document,
                                                int32_t first, int32_t count);

// The characters of the main story when a reader can reach them: the file opens as a compound
// file with its streams, is of a version read and not encrypted, and its piece table is readable.
// Empty otherwise. A refusal of a file with such text refuses a file that could be read.
[[nodiscard]] std::u16string ReachableMainText(std::span<const uint8_t> file);

}  // namespace qw::doc
