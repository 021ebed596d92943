// Turns the begin, separator and end of a field met by a reader into the field's marks and the
// field of the story.
#pragma once
#include <string>
#include <string_view>

namespace qw {

class Field;
class HyperlinkInfo;
class ImportFieldInfo;
class InputPosition;
class PieceTable;

class ImportFieldHelper {
 public:
  explicit ImportFieldHelper(qw::PieceTable* piece_table) : piece_table_(piece_table) {}

  qw::PieceTable* PieceTable() const { return piece_table_; }

  // Each inserts its mark at the position (which moves past it) and records the mark's run.
  void ProcessFieldBegin(ImportFieldInfo& field_info, InputPosition& position);
  void ProcessFieldSeparator(ImportFieldInfo& field_info, InputPosition& position);
  // Without a separator, a code end mark comes first, so the result is empty. The field takes
  // the info's flags and its two intervals and goes into the story's fields.
  Field* ProcessFieldEnd(ImportFieldInfo& field_info, InputPosition& position);
  // Writes the hyperlink's field instruction as text at the position.
  void InsertHyperlinkInstruction(const HyperlinkInfo& hyperlink_info, InputPosition& position);

 private:
  qw::PieceTable* piece_table_;  // not owned
};

// The text without its characters below U+0020.
std::u16string RemoveControlCharacters(std::u16string_view text);

}  // namespace qw
