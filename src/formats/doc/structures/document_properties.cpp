#include "formats/doc/structures/document_properties.h"

#include <algorithm>

#include "base/byte_reader.h"
#include "base/byte_writer.h"
#include "formats/doc/structures/conversions.h"
#include "model/formatting/document_protection_properties.h"

namespace qw::doc {
namespace {

constexpr size_t kPasswordKeyOffset = 78;
constexpr size_t kProtectionOffset = 598;
constexpr uint16_t kLockAnnotations = 0x0010;

bool IsValidDate(int32_t year, int32_t month, int32_t day) {
  static constexpr std::array<int32_t, 12> kDays = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12 || day < 1) return false;
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  const int32_t days = month == 2 && !leap ? 28 : kDays[static_cast<size_t>(month - 1)];
  return day <= days;
}

void WriteInt16(ByteWriter& writer, int32_t value) {
  writer.WriteUInt16Le(static_cast<uint16_t>(value));
}
void WriteInt32(ByteWriter& writer, int32_t value) {
  writer.WriteUInt32Le(static_cast<uint32_t>(value));
}

}  // namespace

DocDateTime ReadDTTM(uint32_t value) {
  const int32_t minute = static_cast<int32_t>(value & 0x3F);
  const int32_t hour = static_cast<int32_t>((value >> 6) & 0x1F);
  const int32_t day = static_cast<int32_t>((value >> 11) & 0x1F);
  const int32_t month = static_cast<int32_t>((value >> 16) & 0x0F);
  const int32_t year = static_cast<int32_t>((value >> 20) & 0x1FF) + 1900;
  // A damaged date (a 31st of February, an hour 25) is no date rather than a failed load.
  if (value == 0 || !IsValidDate(year, month, day) || hour > 23 || minute > 59) return {};
  return {year, month, day, hour, minute};
}

void WriteDTTM(ByteWriter& writer, const DocDateTime& value) {
  if (value.IsEmpty()) {
    writer.WriteUInt32Le(0);
    return;
  }
  const auto bits = static_cast<uint32_t>(value.minute + 64 * value.hour + 2048 * value.day +
                                          65536 * value.month + 1048576 * (value.year - 1900));
  writer.WriteUInt32Le(bits);
}

DocumentTypographyInfo DocumentTypographyInfo::FromStream(ByteReader& reader) {
  DocumentTypographyInfo info;
  info.flags = reader.I16();
  info.following_puncts_length = reader.I16();
  info.leading_puncts_length = reader.I16();
  for (char16_t& c : info.following_puncts) c = reader.U16();
  for (char16_t& c : info.leading_puncts) c = reader.U16();
  return info;
}

void DocumentTypographyInfo::Write(ByteWriter& writer) const {
  WriteInt16(writer, flags);
  WriteInt16(writer, following_puncts_length);
  WriteInt16(writer, leading_puncts_length);
  for (const char16_t c : following_puncts) writer.WriteUInt16Le(c);
  for (const char16_t c : leading_puncts) writer.WriteUInt16Le(c);
}

DocumentProperties DocumentProperties::FromStream(ByteReader& table_stream, int32_t offset,
                                                  int32_t size) {
  DocumentProperties dop;
  dop.protection_type = DocumentProtectionType::None;
  // A file without the record has the defaults, not whatever lies at offset 0.
  if (size <= 0 || offset < 0 || !table_stream.Contains(static_cast<size_t>(offset), 1)) return dop;
  ByteReader r = table_stream.SubReaderAt(static_cast<size_t>(offset),
                                          table_stream.Size() - static_cast<size_t>(offset));
  const uint8_t first = r.U8();
  dop.different_odd_and_even_pages = (first & 0x01) != 0;
  dop.widow_control = first & 0x02;
  dop.foot_note_position = DocToFootNotePosition((first >> 5) & 0x03);
  r.Skip(1);
  const uint16_t notes = r.U16();
  dop.foot_note_numbering_restart_type = DocToNumberingRestartType(notes & 0x03);
  dop.footnote_initial_number = notes >> 2;
  dop.flags4 = r.U16();
  dop.flags6 = r.U16();
  r.Skip(2);
  dop.default_tab_width = r.I16();
  r.Skip(2);
  dop.hyphenation_hot_zone = r.I16();
  dop.hyphenation_consecutive_limit = r.I16();
  r.Skip(2);
  dop.date_created = ReadDTTM(r.U32());
  dop.date_revised = ReadDTTM(r.U32());
  dop.date_last_printed = ReadDTTM(r.U32());
  dop.revision_number = r.I16();
  dop.time_edited = r.I32();
  dop.words_count = r.I32();
  dop.characters_count = r.I32();
  dop.pages_count = r.I16();
  dop.paragraphs_count = r.I32();
  const uint16_t end_notes = r.U16();
  dop.end_note_numbering_restart_type = DocToNumberingRestartType(end_notes & 0x03);
  dop.endnote_initial_number = end_notes >> 2;
  const uint16_t end_note_word = r.U16();
  dop.end_note_position = DocToFootNotePosition(end_note_word & 0x03);
  dop.end_note_flags = end_note_word & 0x9000;
  dop.lines_count = r.I32();
  dop.words_count_in_notes = r.I32();
  dop.characters_count_in_notes = r.I32();
  dop.pages_count_in_notes = r.I16();
  dop.paragraphs_count_in_notes = r.I32();
  dop.lines_count_in_notes = r.I32();
  dop.document_protection_password_key = r.I32();
  const uint16_t view = r.U16();
  dop.view_kind = static_cast<DocumentViewKind>(view & 0x07);
  dop.zoom_percentage = view >> 3;
  dop.zoom_type = view & 0x3000;
  dop.gutter_position = view & kGutterAtTop;
  r.Skip(4);
  dop.document_type = r.I16();
  dop.typography = DocumentTypographyInfo::FromStream(r);
  // The protection word sits at 598: the stream must hold both of its bytes.
  if (r.Contains(kProtectionOffset, 2)) {
    const uint32_t key = r.U32At(kPasswordKeyOffset);
    if (key != 0) {
      dop.password_hash = {static_cast<uint8_t>(key >> 24), static_cast<uint8_t>(key >> 16),
                           static_cast<uint8_t>(key >> 8), static_cast<uint8_t>(key)};
    }
    const uint16_t protection = r.U16At(kProtectionOffset);
    dop.enforce_protection = (protection & 0x0008) != 0;
    dop.protection_type = DocToDocumentProtectionType((protection >> 4) & 0x07);
    dop.display_background_shape = (protection & 0x0080) != 0;
  }
  return dop;
}

DocumentProperties DocumentProperties::CreateDefault() {
  DocumentProperties dop;
  dop.widow_control = 2;
  dop.foot_note_position = FootNotePosition::BelowText;
  dop.flags4 = 0x0001 | 0x0800;
  dop.flags6 = 0x0008 | 0x0080 | 0x0800 | 0x1000;
  dop.hyphenation_hot_zone = 360;
  dop.pages_count = 1;
  dop.paragraphs_count = 1;
  dop.end_note_position = FootNotePosition::EndOfSection;
  dop.end_note_flags = 0x1000 | 0x8000;
  dop.view_kind = DocumentViewKind::OutlineView;
  dop.zoom_percentage = 100;
  dop.protection_type = DocumentProtectionType::ReadOnly;
  dop.password_hash = {0};
  return dop;
}

void DocumentProperties::Write(ByteWriter& writer) const {
  const size_t start = writer.Position();
  writer.WriteUInt8(static_cast<uint8_t>((different_odd_and_even_pages ? 1 : 0) + widow_control +
                                         32 * FootNotePositionToDocFlags(foot_note_position)));
  writer.Seek(start + 2);
  writer.WriteUInt16Le(static_cast<uint16_t>(
      NumberingRestartTypeToDoc(foot_note_numbering_restart_type) + 4 * footnote_initial_number));
  writer.WriteUInt16Le(flags4);
  writer.WriteUInt16Le(enforce_protection ? flags6 | kLockAnnotations : flags6);
  writer.WriteUInt16Le(0xF000);
  WriteInt16(writer, default_tab_width);
  writer.Seek(start + 14);
  WriteInt16(writer, hyphenation_hot_zone);
  WriteInt16(writer, hyphenation_consecutive_limit);
  writer.Seek(start + 20);
  WriteDTTM(writer, date_created);
  WriteDTTM(writer, date_revised);
  WriteDTTM(writer, date_last_printed);
  WriteInt16(writer, revision_number);
  WriteInt32(writer, time_edited);
  WriteInt32(writer, words_count);
  WriteInt32(writer, characters_count);
  WriteInt16(writer, pages_count);
  WriteInt32(writer, paragraphs_count);
  const int32_t end_restart =
      end_note_numbering_restart_type == RichEditLineNumberingRestart::Continuous ? 0 : 1;
  writer.WriteUInt16Le(static_cast<uint16_t>(4 * endnote_initial_number + end_restart));
  writer.WriteUInt16Le(
      static_cast<uint16_t>(FootNotePositionToDoc(end_note_position) | end_note_flags));
  WriteInt32(writer, lines_count);
  WriteInt32(writer, words_count_in_notes);
  WriteInt32(writer, characters_count_in_notes);
  WriteInt16(writer, pages_count_in_notes);
  WriteInt32(writer, paragraphs_count_in_notes);
  WriteInt32(writer, lines_count_in_notes);
  WriteInt32(writer, document_protection_password_key);
  writer.WriteUInt16Le(static_cast<uint16_t>(
      (static_cast<uint16_t>(view_kind) + 8 * zoom_percentage) | zoom_type | gutter_position));
  writer.WriteUInt32Le(0x0010F000);
  WriteInt16(writer, document_type);
  typography.Write(writer);
  for (int i = 0; i < 54; ++i) writer.WriteUInt16Le(0);
  writer.WriteUInt32Le(0x0010F000);
  for (int i = 0; i < 52; ++i) writer.WriteUInt16Le(0);
  // The key has 4 bytes: a hash of another length would run into the fields after it.
  writer.Seek(start + kPasswordKeyOffset);
  if (password_hash.size() == 4) writer.WriteBytes(password_hash);
  writer.Seek(start + kProtectionOffset);
  writer.WriteUInt16Le(static_cast<uint16_t>(8 * (enforce_protection ? 1 : 0) +
                                             16 * DocumentProtectionTypeToDoc(protection_type) +
                                             128 * (display_background_shape ? 1 : 0)));
  writer.Seek(start + kWrittenSize);
}

}  // namespace qw::doc
