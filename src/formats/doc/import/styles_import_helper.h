// Turns the style sheet's descriptions into the model's paragraph, character, table and list
// styles, matched by name (a DOC style named like a model style changes that style), and answers
// for the rest of the import which model style a DOC style index (istd) became.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "formats/doc/structures/property_container.h"
#include "model/formatting/character_formatting_info.h"
#include "model/formatting/style_base.h"

namespace qw {
class CustomDocumentModel;
class DocumentNumbering;
class CharacterStyle;
class ParagraphPropertiesBasedStyle;
class ParagraphStyle;
class StyleBase;
class StyleCollectionBase;
class TableStyle;
}  // namespace qw

namespace qw::doc {

class DocContentBuilder;
class DocListsImportHelper;
class DocStyleSheet;
class StyleDescriptionBase;
class ParagraphStyleDescription;
class CharacterStyleDescription;
class TableStyleDescription;
class ListStyleDescription;

class DocStylesImportHelper {
 public:
  // The list styles go into `numbering`, the model's (it lives as long as the model).
  DocStylesImportHelper(DocContentBuilder& content_builder, CustomDocumentModel& document_model,
                        DocumentNumbering& numbering);
  ~DocStylesImportHelper();

  // The model's default font from the sheet header.
  void SetDocumentDefaults();
  // Creates or updates every style of the sheet, each after its base.
  void InitializeStyles();

  // The model style an istd became; 0 when it became none.
  int32_t GetStyleIndex(int32_t doc_style_index, StyleType type) const;
  // The model style an istd became in the collection of that kind; -1 when none has its name.
  // An unmapped istd gives 0 (-1 for list styles).
  int32_t GetStyleIndexCore(int32_t doc_style_index, StyleType type) const;
  // -1 when the istd became no list style.
  int32_t GetNumberingStyleIndex(int32_t doc_style_index) const;
  // A run's formatting: its character style's values with the run's own over them. The style's
  // values are merged once per style.
  qw::CharacterFormattingInfo GetCharacterFormattingInfo(const CharacterFormattingInfo& info);

  // Where list-override indexes lead; without it no style gets a list.
  void SetListIndexes(const DocListsImportHelper* lists) { lists_ = lists; }
  bool IsContainsParagraphFrame() const { return is_contains_paragraph_frame_; }

 private:
  void GenerateStyleMapping();
  void DeleteStyleLinks();
  std::vector<int32_t> OrderByBase();
  void RegisterStyle(StyleDescriptionBase& description);
  template <typename TStyle>
  TStyle* TakeStyle(StyleCollectionBase& styles, const StyleDescriptionBase& description);
  void AddParagraphStyle(ParagraphStyleDescription& description);
  void SetParagraphStyleProperties(const ParagraphStyleDescription& description,
                                   ParagraphStyle& style);
  // Headings 1 to 9 take their outline level from their index.
  static void SetParagraphStyleOutlineLevel(const ParagraphStyleDescription& description,
                                            PropertyContainer& container);
  // The style's list level and list; ilfo 0 switches numbering off for the style.
  void ProcessParagraphListInfoIndex(const ParagraphInfo& info, ParagraphStyle& style) const;
  void AddCharacterStyle(CharacterStyleDescription& description);
  void SetCharacterStyleProperties(const CharacterStyleDescription& description,
                                   CharacterStyle& style);
  void AddTableStyle(TableStyleDescription& description);
  void SetTableStyleProperties(const TableStyleDescription& description, TableStyle& style);
  // The container's character values over a style's starting formatting.
  static qw::CharacterFormattingInfo GetFormattingInfoCore(
      const PropertyContainer& container, const qw::CharacterFormattingInfo& start);
  // A paragraph or table style without a base starts from the model's default formatting.
  qw::CharacterFormattingInfo GetParagraphStyleFormattingInfo(
      const ParagraphStyleDescription& description, const PropertyContainer& container) const;
  qw::CharacterFormattingInfo GetCharacterStyleFormattingInfo(
      const CharacterStyleDescription& description, const PropertyContainer& container) const;
  qw::CharacterFormattingInfo GetTableStyleFormattingInfo(const TableStyleDescription& description,
                                                          const PropertyContainer& container) const;
  void AddListStyle(ListStyleDescription& description);
  void SetNextParagraphStyles();
  void CreateStyleLinks();
  void UpdateDefaultFontSize();
  void BuildIndexCache();
  // The container of a style's groups, kept until the import ends.
  PropertyContainer& ParseGroups(std::initializer_list<const std::vector<uint8_t>*> groups);
  void SetFontNames(PropertyContainer& container) const;
  // The style named by the description's base in the same collection, when that makes no cycle.
  StyleBase* FindParent(const StyleDescriptionBase& description, StyleType type,
                        const StyleBase& style) const;
  StyleBase* FindStyle(StyleType type, std::u16string_view name) const;
  // The collection index of the first style of that name; -1 when there is none.
  int32_t FindStyleIndex(StyleType type, std::u16string_view name) const;
  const std::u16string* MappedName(int32_t doc_style_index) const;
  void ApplyParagraphValues(PropertyContainer& container, ParagraphPropertiesBasedStyle& style);

  DocContentBuilder& content_builder_;
  CustomDocumentModel& document_model_;
  DocumentNumbering& numbering_;
  const DocStyleSheet& style_sheet_;
  std::unordered_map<int32_t, std::u16string> style_mapping_;
  std::u16string default_style_name_;
  // Per kind, the model index of every istd (filled once the styles exist).
  std::vector<int32_t> paragraph_indexes_;
  std::vector<int32_t> character_indexes_;
  std::vector<int32_t> table_indexes_;
  std::vector<int32_t> list_indexes_;
  // Merged character formatting of a model character style, by its index.
  std::unordered_map<int32_t, qw::CharacterFormattingInfo> character_style_formatting_;
  // Istds whose base makes a cycle: registered without a parent.
  std::vector<bool> cut_bases_;
  std::vector<std::unique_ptr<PropertyContainer>> containers_;
  // Per kind, the first style of each name with its index, kept up with the collection (which
  // only grows during the import): the collections look names up one by one, which made the
  // import of a large sheet quadratic.
  struct NameIndex {
    std::unordered_map<std::u16string, int32_t> indexes;
    int32_t known = 0;
  };
  mutable std::unordered_map<int32_t, NameIndex> name_indexes_;
  const DocListsImportHelper* lists_ = nullptr;
  bool is_contains_paragraph_frame_ = false;
};

}  // namespace qw::doc
