/*
 * Turns field names into one-byte type codes, and reads and writes the table that pairs each field
 * character's position with a two-byte descriptor. A code flows from FirstFieldCodeWord through
 * FieldTypeCodeFromToken into a begin descriptor, which CalcFieldType later maps back to the few
 * kinds treated apart. A table is either loaded whole by FromStream or built by AddEntry calls
 * closed by one Finish, after which it holds one position more than descriptors. Separate readers
 * take drop-down results and hyperlink data from the "Data" stream. Damaged input ends in an
 * exception, an empty table or no value, depending on the reader.
 */
#include "formats/doc/structures/field_tables.h"

#include <algorithm>
#include <array>
#include <utility>

#include "base/byte_reader.h"
#include "base/byte_writer.h"
#include "base/exception.h"
#include "formats/doc/structures/doc_errors.h"

namespace qw::doc {
namespace {

// No row of kFieldTypes uses 1, so this result cannot be confused with a name that was found.
constexpr uint8_t kUnknownFieldType = 1;
constexpr uint8_t kFormulaFieldType = 34;
// These codes repeat rows of kFieldTypes. CalcFieldType compares stored codes with them, so both
// places must agree.
constexpr uint8_t kRefFieldType = 3;
constexpr uint8_t kNoteRefFieldType = 72;
constexpr uint8_t kHyperlinkFieldType = 88;
constexpr uint8_t kFormDropdownFieldType = 83;
constexpr int32_t kDescriptorSize = 2;
constexpr uint16_t kHyperlinkHeaderSize = 68;
// Display and frame names are short; a count beyond this is a damaged record.
constexpr uint32_t kMaxHyperlinkNameLength = 0x10000;

struct FieldTypeEntry {
  std::u16string_view name;
  uint8_t code;
};

// Sorted by name for a binary search.
constexpr auto kFieldTypes = [] {
  // The count must match the rows. A larger one would leave slots with an empty name and code 0,
  // and an empty field word would then get 0 instead of 1.
  std::array<FieldTypeEntry, 87> entries = {{
      {u"=", 34},
      {u"ADDIN", 81},
      {u"ADDRESSBLOCK", 93},
      {u"ADVANCE", 84},
      {u"ASK", 38},
      {u"AUTHOR", 17},
      {u"AUTONUM", 54},
      {u"AUTONUMLGL", 53},
      {u"AUTONUMOUT", 52},
      {u"AUTOTEXT", 79},
      {u"AUTOTEXTLIST", 89},
      {u"BARCODE", 63},
      {u"BIDIOUTLINE", 92},
      {u"COMMENTS", 19},
      {u"COMPARE", 80},
      {u"CONTROL", 87},
      {u"CREATEDATE", 21},
      {u"DATA", 40},
      {u"DATABASE", 78},
      {u"DATE", 31},
      {u"DDE", 45},
      {u"DDEAUTO", 46},
      {u"DOCPROPERTY", 85},
      {u"DOCVARIABLE", 64},
      {u"EDITTIME", 25},
      {u"EMBED", 58},
      {u"EQ", 49},
      {u"FILENAME", 29},
      {u"FILESIZE", 69},
      {u"FILLIN", 39},
      {u"FORMCHECKBOX", 71},
      {u"FORMDROPDOWN", 83},
      {u"FORMTEXT", 70},
      {u"FTNREF", 5},
      {u"GLOSSARY", 47},
      {u"GOTOBUTTON", 50},
      {u"GREETINGLINE", 94},
      {u"HTMLCONTROL", 91},
      {u"HYPERLINK", 88},
      {u"IF", 7},
      {u"IMPORT", 55},
      {u"INCLUDE", 36},
      {u"INCLUDEPICTURE", 67},
      {u"INCLUDETEXT", 68},
      {u"INDEX", 8},
      {u"INFO", 14},
      {u"KEYWORDS", 18},
      {u"LASTSAVEDBY", 20},
      {u"LINK", 56},
      {u"LISTNUM", 90},
      {u"MACRO", 76},
      {u"MACROBUTTON", 51},
      {u"MERGEFIELD", 59},
      {u"MERGEREC", 44},
      {u"MERGESEQ", 75},
      {u"NEXT", 41},
      {u"NEXTIF", 42},
      {u"NOTEREF", 72},
      {u"NUMCHARS", 28},
      {u"NUMPAGES", 26},
      {u"NUMWORDS", 27},
      {u"PAGE", 33},
      {u"PAGEREF", 37},
      {u"PRINT", 48},
      {u"PRINTDATE", 23},
      {u"QUOTE", 35},
      {u"REF", 3},
      {u"REVNUM", 24},
      {u"SAVEDATE", 22},
      {u"SECTION", 65},
      {u"SECTIONPAGES", 66},
      {u"SEQ", 12},
      {u"SET", 6},
      {u"SHAPE", 95},
      {u"SKIPIF", 43},
      {u"STYLEREF", 10},
      {u"SUBJECT", 16},
      {u"SYMBOL", 57},
      {u"TA", 74},
      {u"TEMPLATE", 30},
      {u"TIME", 32},
      {u"TITLE", 15},
      {u"TOA", 73},
      {u"TOC", 13},
      {u"USERADDRESS", 62},
      {u"USERINITIALS", 61},
      {u"USERNAME", 60},
  }};
  // The sort runs at compile time and compares names by code unit, as the lookup does, so a new
  // row may stand anywhere in the list.
  std::sort(entries.begin(), entries.end(),
            [](const FieldTypeEntry& a, const FieldTypeEntry& b) { return a.name < b.name; });
  return entries;
}();

bool IsBlank(char16_t c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n'; }

// The stored count includes the closing 0: a count of 5 means four characters and the terminator,
// which is read but not kept. A count of 0 has no terminator at all.
std::u16string ReadHyperlinkName(ByteReader& reader) {
  const uint32_t count = reader.U32();
  ThrowIfFailed(reader);
  if (count == 0) return {};
  // Checked before the reserve, so a damaged count cannot ask for a huge allocation.
  if (count > kMaxHyperlinkNameLength || !reader.Has(2 * size_t{count})) ThrowInvalidDocFile();
  std::u16string text;
  text.reserve(count - 1);
  for (uint32_t i = 0; i + 1 < count; ++i) text.push_back(reader.U16());
  reader.U16();
  return text;
}

}  // namespace

// Only ASCII letters are raised to upper case, which is enough because the table's names are plain
// ASCII. "Hyperlink" becomes "HYPERLINK" and gives 88.
uint8_t LookupFieldTypeCode(std::u16string_view name) {
  std::u16string upper(name);
  for (char16_t& c : upper)
    if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - u'a' + u'A');
  const auto* found = std::lower_bound(
      kFieldTypes.begin(), kFieldTypes.end(), upper,
      [](const FieldTypeEntry& entry, const std::u16string& key) { return entry.name < key; });
  return found != kFieldTypes.end() && found->name == upper ? found->code : kUnknownFieldType;
}

uint8_t FieldTypeCodeFromToken(std::u16string_view token) {
  if (token == u"=") return kFormulaFieldType;
  // EQ fields are stored with the code of a field of unknown type.
  if (token.size() == 2 && (token[0] | 0x20) == u'e' && (token[1] | 0x20) == u'q')
    return kUnknownFieldType;
  return LookupFieldTypeCode(token);
}

// The result is a view into the given code, so it lives no longer than that text. A backslash ends
// the word as a blank does: " PAGE\* roman" gives "PAGE", and "=1+2" gives "=". A blank code gives
// an empty view, which looks up as unknown.
std::u16string_view FirstFieldCodeWord(std::u16string_view code) {
  size_t start = 0;
  while (start < code.size() && IsBlank(code[start])) ++start;
  if (start < code.size() && code[start] == u'=') return code.substr(start, 1);
  size_t end = start;
  while (end < code.size() && !IsBlank(code[end]) && code[end] != u'\\') ++end;
  return code.substr(start, end - start);
}

void DocFieldBeginDescriptor::Write(ByteWriter& writer) const {
  writer.WriteUInt8(static_cast<uint8_t>(FieldBoundaryType::Begin));
  writer.WriteUInt8(field_type_);
}

// Works from the stored code alone, so names with their own code stay apart: NOTEREF (72) gives
// NoteRef, while FTNREF (5) gives None.
FieldType DocFieldBeginDescriptor::CalcFieldType() const {
  switch (field_type_) {
    case kRefFieldType:
      return FieldType::Ref;
    case kNoteRefFieldType:
      return FieldType::NoteRef;
    case kHyperlinkFieldType:
      return FieldType::Hyperlink;
    case kFormDropdownFieldType:
      return FieldType::FormDropdown;
    default:
      return FieldType::None;
  }
}

void DocFieldSeparatorDescriptor::Write(ByteWriter& writer) const {
  writer.WriteUInt8(static_cast<uint8_t>(FieldBoundaryType::Separator));
  writer.WriteUInt8(0xFF);
}

// The kind byte is 0x15 with the high bit set, 0x95. ReadFieldDescriptor masks with 0x07 and still
// gets 5.
void DocFieldEndDescriptor::Write(ByteWriter& writer) const {
  writer.WriteUInt8(static_cast<uint8_t>(FieldBoundaryType::End) | 0x80);
  writer.WriteUInt8(properties_);
}

std::unique_ptr<IDocFieldDescriptor> ReadFieldDescriptor(ByteReader& reader) {
  const uint8_t kind = reader.U8();
  const uint8_t data = reader.U8();
  ThrowIfFailed(reader);
  // The mask turns 0x13, 0x14 and 0x15 into 3, 4 and 5. The upper bits are dropped, as is the data
  // byte of a separator, for which Write puts 0xFF.
  switch (kind & 0x07) {
    case 3:
      return std::make_unique<DocFieldBeginDescriptor>(data);
    case 4:
      return std::make_unique<DocFieldSeparatorDescriptor>();
    case 5:
      return std::make_unique<DocFieldEndDescriptor>(data);
    default:
      ThrowInvalidDocFile();
  }
}

std::optional<std::u16string> ReadDropDownResult(std::span<const uint8_t> data, int32_t offset) {
  constexpr size_t kHeaderSize = 0x44;
  constexpr uint16_t kDropDown = 2;
  constexpr uint16_t kDefaultEntry = 25;
  if (offset < 0 || static_cast<size_t>(offset) > data.size()) return std::nullopt;
  ByteReader reader(data.subspan(static_cast<size_t>(offset)));
  (void)reader.U32();
  // Six header bytes are consumed by now, so skipping 62 more lands on the form field data.
  if (reader.U16() != kHeaderSize || !reader.Skip(kHeaderSize - 6)) return std::nullopt;
  (void)reader.U32();
  const uint16_t bits = reader.U16();
  if ((bits & 0x3) != kDropDown) return std::nullopt;
  // Bits 2 to 6 hold the zero-based choice. With bits 0x0E the kind is 2 and the choice 3; with
  // 0x66 the choice is 25, which selects the default entry read further on.
  const uint16_t chosen = (bits >> 2) & 0x1F;
  reader.Skip(4);
  // A text: its length, its characters and a closing 0.
  const auto skip_text = [&reader] {
    const size_t length = reader.U16();
    return reader.Skip(2 * length + 2);
  };
  if (!skip_text()) return std::nullopt;
  const uint16_t default_entry = reader.U16();
  // These texts are not used, but their lengths vary, so they must be walked to reach the entry
  // list.
  for (int i = 0; i < 5; ++i)
    if (!skip_text()) return std::nullopt;
  (void)reader.U16();
  const uint16_t count = reader.U16();
  const uint16_t extra = reader.U16();
  const uint16_t index = chosen == kDefaultEntry ? default_entry : chosen;
  for (uint16_t i = 0; i < count && !reader.Failed(); ++i) {
    const size_t length = reader.U16();
    if (!reader.Has(2 * length)) return std::nullopt;
    if (i == index) {
      std::u16string entry;
      for (size_t k = 0; k < length; ++k) entry.push_back(reader.U16());
      return entry;
    }
    // Entries have no closing 0, unlike the texts above; each is followed by `extra` bytes
    // instead. An index at or beyond the count runs out of the loop and gives no value.
    reader.Skip(2 * length + extra);
  }
  return std::nullopt;
}

DocFieldTable DocFieldTable::FromStream(ByteReader& reader, int32_t offset, int32_t size) {
  DocFieldTable table;
  if (size < 0 || offset < 0) return table;
  // A table of size 0 still has its closing position.
  const int32_t count = std::max(0, (size - 4) / (4 + kDescriptorSize));
  // A size of 16 gives two descriptors: three positions (12 bytes) and two descriptors (4 bytes).
  // The whole extent is checked before anything is reserved.
  const size_t bytes = 4 * (size_t(count) + 1) + kDescriptorSize * size_t(count);
  if (!reader.Contains(static_cast<size_t>(offset), bytes) ||
      !reader.Seek(static_cast<size_t>(offset)))
    return table;
  table.character_positions_.reserve(size_t(count) + 1);
  for (int32_t i = 0; i <= count; ++i) table.character_positions_.push_back(reader.I32());
  table.field_descriptors_.reserve(size_t(count));
  try {
    for (int32_t i = 0; i < count; ++i)
      table.field_descriptors_.push_back(ReadFieldDescriptor(reader));
  } catch (const Exception&) {
    // A damaged table tells nothing of its fields: the story reads as without one, every field
    // character a mark.
    return DocFieldTable();
  }
  return table;
}

// The table keeps ownership; the pointer is good only while the table lives.
const IDocFieldDescriptor* DocFieldTable::GetFieldDescriptorByIndex(size_t index) const {
  return index < field_descriptors_.size() ? field_descriptors_[index].get() : nullptr;
}

// The descriptor must not be null, since Write calls through it.
void DocFieldTable::AddEntry(int32_t character_position,
                             std::unique_ptr<IDocFieldDescriptor> descriptor) {
  character_positions_.push_back(character_position);
  field_descriptors_.push_back(std::move(descriptor));
}

// Call once, after the last AddEntry: the closing position has no descriptor of its own.
void DocFieldTable::Finish(int32_t last_character_position) {
  character_positions_.push_back(last_character_position);
}

void DocFieldTable::Write(ByteWriter& writer) const {
  if (character_positions_.empty()) return;
  for (const int32_t position : character_positions_)
    writer.WriteUInt32Le(static_cast<uint32_t>(position));
  // All positions come before the first descriptor, the order FromStream reads. The bound leaves
  // out the closing position.
  for (size_t i = 0; i + 1 < character_positions_.size() && i < field_descriptors_.size(); ++i)
    field_descriptors_[i]->Write(writer);
}

DocHyperlinkInfo::DocHyperlinkInfo(ByteReader& data_stream, int32_t offset) {
  if (offset < 0 || !data_stream.Contains(static_cast<size_t>(offset), kHyperlinkHeaderSize) ||
      !data_stream.Seek(static_cast<size_t>(offset)))
    ThrowInvalidDocFile();
  data_stream.U32();
  const uint16_t header_size = data_stream.U16();
  ThrowIfFailed(data_stream);
  if (header_size != kHyperlinkHeaderSize) ThrowInvalidDocFile();
  // Completes the 68-byte header after the 4 and 2 bytes already read.
  data_stream.Skip(62);
  hyperlink_information_flags = data_stream.U8();
  data_stream.Skip(16 + 4);
  hyperlink_object_flags = data_stream.U32();
  ThrowIfFailed(data_stream);
  // The names are stored back to back without offsets, so the display name must be read first for
  // the frame name to be found.
  if (hyperlink_object_flags & kHasDisplayName) display_name = ReadHyperlinkName(data_stream);
  if (hyperlink_object_flags & kHasTargetFrameName)
    target_frame_name = ReadHyperlinkName(data_stream);
  ThrowIfFailed(data_stream);
}

}  // namespace qw::doc
