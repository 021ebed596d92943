// The texts of a story's fields and its hyperlinks, each edit one undo step: over the field
// commands of the simple tier and the character styles of the full one. Made over a story when
// needed, as `FieldHyperlinkOperations(story).CreateHyperlink(...)`; it keeps nothing of its own.
#pragma once

#include <cstdint>
#include <string_view>

namespace qw {

class Field;
class HyperlinkInfo;
class MergedCharacterProperties;
class PieceTable;
class RunInfo;

class FieldHyperlinkOperations {
 public:
  explicit FieldHyperlinkOperations(PieceTable& piece_table) : piece_table_(piece_table) {}

  // The code (or the result) between the field's marks is replaced; the marks stay.
  void ModifyFieldCode(Field& field, std::u16string_view text);
  void ModifyFieldResult(Field& field, std::u16string_view text);
  // The instruction built from `info` goes in at `start`; the `length` characters after it
  // become the result of the new HYPERLINK field.
  Field* CreateHyperlinkField(int32_t start, int32_t length, const HyperlinkInfo& info,
                              bool force_visible = false);
  // As CreateHyperlinkField, then the result takes the "Hyperlink" style and shows.
  void CreateHyperlink(int32_t position, int32_t length, const HyperlinkInfo& info,
                       bool force_visible = false);
  // The field goes, its result text stays with the look of the field's start.
  void DeleteHyperlink(Field& field);
  void UpdateHyperlinkFieldCode(Field& field);
  void ModifyHyperlinkCode(Field& field, const HyperlinkInfo& info);
  void ModifyHyperlinkResult(Field& field, std::u16string_view result);
  void ApplyHyperlinkStyle(const RunInfo& run_info, bool apply_default_hyperlink_style);
  void ApplyHyperlinkStyle(const Field& hyperlink, bool apply_default_hyperlink_style);
  void ApplyEmptyStyle(const MergedCharacterProperties& source, const RunInfo& run_info);

 private:
  PieceTable& piece_table_;
};

}  // namespace qw
