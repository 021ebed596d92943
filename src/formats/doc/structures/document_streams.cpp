#include "formats/doc/structures/document_streams.h"

#include <algorithm>
#include <optional>
#include <string_view>

#include "base/byte_reader.h"
#include "base/code_page.h"
#include "base/exception.h"
#include "base/messages.h"
#include "formats/doc/structures/doc_errors.h"
#include "platform/cfb/compound_file.h"

namespace qw::doc {
namespace {

constexpr int32_t kLatinCodePage = 1252;
// The first version of the block this reader reads (Word 97).
constexpr int32_t kOldestReadVersion = 106;

std::vector<uint8_t> StreamNamed(const CompoundFileReader& file, std::u16string_view name) {
  const std::optional<uint32_t> entry = file.FindChild(0, name);
  if (!entry || file.Entries()[*entry].is_storage) return {};
  return file.ReadStream(*entry);
}

// The bytes of [offset, offset + count) that the data holds.
std::span<const uint8_t> BytesThere(std::span<const uint8_t> data, uint64_t offset,
                                    uint64_t count) {
  if (offset >= data.size()) return {};
  return data.subspan(static_cast<size_t>(offset),
                      static_cast<size_t>(std::min<uint64_t>(count, data.size() - offset)));
}

// True for the start of a Word 2003 XML document: XML whose root is that of such a document, or
// that names Word as the program to open it.
bool IsWord2003Xml(std::span<const uint8_t> file) {
  const std::span<const uint8_t> head = file.first(std::min<size_t>(file.size(), 4096));
  const std::string_view text(reinterpret_cast<const char*>(head.data()), head.size());
  const size_t start = text.find_first_not_of(" \t\r\n\xEF\xBB\xBF");
  if (start == std::string_view::npos || text.substr(start, 5) != "<?xml") return false;
  return text.find("<w:wordDocument") != std::string_view::npos ||
         text.find("progid=\"Word.Document\"") != std::string_view::npos;
}

[[noreturn]] void ThrowUnreadableText() {
  throw RichEditArgumentException(Str(StringId::RichEditExceptionUnreadableDocText));
}

}  // namespace

DocumentStreams ReadDocumentStreams(std::span<const uint8_t> file) {
  if (IsWord2003Xml(file))
    throw RichEditArgumentException(Str(StringId::RichEditExceptionWord2003XmlDocument));
  if (!CompoundFileReader::HasSignature(file))
    throw RichEditArgumentException(Str(StringId::RichEditExceptionInvalidOleDocument));
  DocumentStreams streams;
  try {
    const CompoundFileReader compound_file(file);
    if (!compound_file.FindChild(0, u"WordDocument")) ThrowInvalidDocFile();
    streams.word_document = StreamNamed(compound_file, u"WordDocument");
    ByteReader reader(streams.word_document);
    streams.fib.Read(reader);
    const bool table_one = streams.fib.flags.Contains(FileInformationFlag::TableStreamType);
    streams.table = StreamNamed(compound_file, table_one ? u"1Table" : u"0Table");
    streams.data = StreamNamed(compound_file, u"Data");
  } catch (const CompoundFileException&) {
    ThrowInvalidDocFile();
  }
  return streams;
}

PieceDescriptorTable ReadPieceTable(const DocumentStreams& streams) {
  const FileInformationBlock& fib = streams.fib;
  // Story lengths below 0 place no text anywhere.
  for (const int32_t length :
       {fib.main_document_length, fib.foot_notes_length, fib.headers_footers_length,
        fib.macro_length, fib.comments_length, fib.end_notes_length,
        fib.main_document_text_boxes_length, fib.header_text_boxes_length})
    if (length < 0) ThrowUnreadableText();
  // A file that names a piece table must have a readable one: any other guess at where its
  // text lies would open garbage a user could save over the original.
  if (fib.complex_file_information.size != 0) {
    ByteReader table(streams.table);
    const ComplexFileInformation clx = ComplexFileInformation::FromStream(
        table, fib.complex_file_information.offset, fib.complex_file_information.size);
    if (clx.PieceTableBytes().empty()) ThrowUnreadableText();
    PieceDescriptorTable pieces = PieceDescriptorTable::FromByteArray(clx.PieceTableBytes());
    if (pieces.PcdCount() == 0) ThrowUnreadableText();
    pieces.SetModifierGroups(clx.ModifierGroups());
    const std::vector<int32_t>& positions = pieces.CharacterPositions();
    if (positions.front() < 0 || !std::is_sorted(positions.begin(), positions.end()))
      ThrowUnreadableText();
    for (int32_t i = 0; i < pieces.PcdCount(); ++i) {
      // A piece of text that starts past the end of the stream has none of its text there.
      if (pieces.GetLength(i) > 0 &&
          (pieces.GetOffset(i) < 0 ||
           static_cast<size_t>(pieces.GetOffset(i)) >= streams.word_document.size()))
        ThrowUnreadableText();
    }
    return pieces;
  }
  const int64_t last =
      int64_t{fib.main_document_length} + fib.foot_notes_length + fib.headers_footers_length;
  const bool wide = fib.flags.Contains(FileInformationFlag::ExtendedCharset);
  return PieceDescriptorTable::CreateDefault(
      fib.first_character_file_offset,
      static_cast<int32_t>(std::clamp<int64_t>(last, 0, INT32_MAX)),
      wide ? PieceEncoding::Utf16LittleEndian : PieceEncoding::CodePage1252);
}

std::u16string ReadPieceTableText(const PieceDescriptorTable& table,
                                  std::span<const uint8_t> word_document, int32_t first,
                                  int32_t count) {
  std::u16string text;
  const int64_t end = int64_t{first} + count;
  const std::vector<int32_t>& positions = table.CharacterPositions();
  for (int32_t i = 0; i < table.PcdCount(); ++i) {
    const int64_t piece_start = positions[static_cast<size_t>(i)];
    const int64_t piece_end = positions[static_cast<size_t>(i) + 1];
    const int64_t from = std::max<int64_t>(piece_start, first);
    // Pieces of a damaged table may cover the same positions again: the text never grows past
    // the characters asked for.
    const int64_t budget = int64_t{count} - static_cast<int64_t>(text.size());
    const int64_t to = std::min<int64_t>({piece_end, end, from + budget});
    if (from >= to || table.GetOffset(i) < 0) continue;
    const bool narrow = table.GetEncoding(i) == PieceEncoding::CodePage1252;
    const int64_t width = narrow ? 1 : 2;
    const std::span<const uint8_t> bytes = BytesThere(
        word_document, uint64_t(table.GetOffset(i)) + uint64_t((from - piece_start) * width),
        uint64_t((to - from) * width));
    if (narrow) {
      text += DecodeCodePage(kLatinCodePage, bytes).text;
    } else {
      for (size_t k = 0; k + 1 < bytes.size(); k += 2)
        text.push_back(static_cast<char16_t>(bytes[k] | bytes[k + 1] << 8));
    }
  }
  return text;
}

std::u16string ReachableMainText(std::span<const uint8_t> file) {
  try {
    const DocumentStreams streams = ReadDocumentStreams(file);
    const FileInformationBlock& fib = streams.fib;
    if (fib.version < kOldestReadVersion || fib.flags.Contains(FileInformationFlag::Encrypted) ||
        streams.table.empty())
      return {};
    return ReadPieceTableText(ReadPieceTable(streams), streams.word_document, 0,
                              fib.main_document_length);
  } catch (const Exception&) {
    return {};
  }
}

}  // namespace qw::doc
