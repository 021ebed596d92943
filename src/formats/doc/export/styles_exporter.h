// The style sheet, the font list and the list tables of a file being written: built from the
// model before the text, asked for style indexes (istd), font indexes and modifier groups while the
// text is written, and written to the table stream after it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "formats/doc/structures/document_file_records.h"
#include "formats/doc/structures/list_tables.h"
#include "formats/doc/structures/style_sheet.h"

namespace qw {
class AbstractListLevel;
class ByteWriter;
class CustomDocumentModel;
class DocumentNumbering;
class Paragraph;
class TableCell;
class TextRunBase;
}  // namespace qw

namespace qw::doc {

// Font names in font-table order, "Times New Roman" first; names differing only in case share
// the first spelling's entry.
class FontsExportHelper {
 public:
  FontsExportHelper();
  int32_t GetFontIndexByName(std::u16string_view name);
  // Empty for an index past the list.
  std::u16string GetFontNameByIndex(int32_t index) const;
  const std::vector<std::u16string>& Names() const { return names_; }

 private:
  std::vector<std::u16string> names_;
  std::unordered_map<std::u16string, int32_t> index_by_folded_name_;
};

class StylesExporter {
 public:
  // `numbering` is the model's (it lives as long as the model).
  StylesExporter(CustomDocumentModel& model, DocumentNumbering& numbering)
      : model_(model), numbering_(numbering) {}
  void CreateStyleSheet();
  void WriteStyleSheet(ByteWriter& writer) { sheet_->Write(writer); }
  DocStyleSheet& StyleSheet() { return *sheet_; }

  // 0 for a paragraph style without an istd, 10 for a character style, -1 for the others.
  int32_t GetParagraphStyleIndex(int32_t model_index) const;
  int32_t GetCharacterStyleIndex(int32_t model_index) const;
  int32_t GetNumberingStyleIndex(int32_t model_index) const;
  int32_t GetTableStyleIndex(int32_t model_index) const;
  int32_t GetStyleIndexByName(const std::u16string& name) const;
  FontsExportHelper& Fonts() { return fonts_; }

  // The run's CHPX; without a run the default run's (istd 10, Times New Roman, style 0).
  std::vector<uint8_t> GetCharacterGroupPropertyModifiers(const TextRunBase* run, bool special);
  std::vector<uint8_t> GetListLevelCharacterModifiers(const AbstractListLevel& level);
  std::vector<uint8_t> GetParagraphGroupPropertyModifiers(const Paragraph& paragraph);
  // A cell paragraph's: its own, and what the table's style gives it where the paragraph's style
  // does not set a value (the root style carries the document's defaults in the file, which
  // would outrank the table style's on reading).
  std::vector<uint8_t> GetTableParagraphGroupPropertyModifiers(const Paragraph& paragraph,
                                                               const TableCell& cell);
  std::vector<uint8_t> GetListLevelParagraphModifiers(const AbstractListLevel& level);

 private:
  int32_t Assign(const std::u16string& name, int32_t istd);
  // The name a style is written under: its own, or (taken by a style of another kind) the
  // first free "<name> (n)".
  std::u16string UniqueName(const std::u16string& name) const;

  CustomDocumentModel& model_;
  DocumentNumbering& numbering_;
  FontsExportHelper fonts_;
  std::unique_ptr<DocStyleSheet> sheet_;
  std::unordered_map<std::u16string, int32_t> istd_by_name_;
  std::vector<int32_t> paragraph_istd_;
  std::vector<int32_t> character_istd_;
  std::vector<int32_t> numbering_istd_;
  std::vector<int32_t> table_istd_;
};

class ListsExporter {
 public:
  ListsExporter(CustomDocumentModel& model, DocumentNumbering& numbering, StylesExporter& styles)
      : model_(model), numbering_(numbering), styles_(styles) {}
  void CreateLists();
  void WriteListFormatInformation(ByteWriter& writer) const;
  // Overrides of lists no paragraph uses keep their level overrides only when allowed; every
  // override is written with the position -1.
  void WriteListOverrideFormatInformation(ByteWriter& writer,
                                          bool allow_non_linked_list_definitions);
  // The first CP of a list's paragraphs, once.
  void RecordListCharacterPosition(int32_t numbering_list_index, int32_t cp);
  bool HasLists() const { return !list_info_.list_data.empty(); }
  const ListStylesRecordItemList& ListStyles() const { return list_styles_; }

 private:
  DocListLevel CreateLevel(const AbstractListLevel& level, int32_t index);

  CustomDocumentModel& model_;
  DocumentNumbering& numbering_;
  StylesExporter& styles_;
  DocListFormatInformation list_info_;
  DocListOverrideFormatInformation override_info_;
  ListStylesRecordItemList list_styles_;
};

}  // namespace qw::doc
