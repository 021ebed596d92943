// The destination that turns text and keywords into the content of one story, and the keyword
// groups (character, paragraph, tab, list, symbol and object, table words) that every destination
// holding text assembles its table from.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "formats/rtf/import/destination_base.h"
#include "model/formatting/table_infos.h"

namespace qw::rtf {

class ImageInfo;

class DestinationPieceTable : public DestinationBase {
 public:
  DestinationPieceTable(Importer& importer, PieceTable& piece_table);

  bool CanAppendText() const override { return true; }
  std::unique_ptr<DestinationBase> CreateClone() override;
  PieceTable* GetPieceTable() const override { return target_; }
  DestinationPieceTable* AsStoryDestination() override { return this; }
  void NestedGroupFinished(DestinationBase& nested) override;
  // Closes the story once its text is read: tables, the last paragraph, normal form.
  virtual void FinalizePieceTableCreation();

  static void AddCommonCharacterKeywords(KeywordTranslatorTable& table);
  static void AddCharacterPropertiesKeywords(KeywordTranslatorTable& table);
  static void AddCommonParagraphKeywords(KeywordTranslatorTable& table);
  static void AddParagraphPropertiesKeywords(KeywordTranslatorTable& table);
  static void AddCommonSymbolsAndObjectsKeywords(KeywordTranslatorTable& table);
  static void AddCommonTabKeywords(KeywordTranslatorTable& table);
  static void AddCommonNumberingListsKeywords(KeywordTranslatorTable& table);
  static void AppendTableKeywords(KeywordTranslatorTable& table);
  static void AppendTablePropertiesKeywords(KeywordTranslatorTable& table);
  // The picture inline at the position, or a space when there is none or the document takes
  // no pictures.
  static void InsertImage(Importer& importer, const ImageInfo* image);
  static void ResetParagraphPropertiesKeywordHandler(Importer& importer, int32_t value,
                                                     bool has_value);

  // RTF shading in hundredths of a percent: the pattern of an exact value, else Clear; the value
  // of a pattern, 0 for patterns without one.
  static ShadingPattern GetShadingPattern(int32_t value);
  static int32_t GetShadingValue(ShadingPattern pattern);

  static const KeywordTranslatorTable& ClassKeywordTable();
  static const ControlCharTranslatorTable& ClassControlCharTable();

 protected:
  void ProcessCharCore(char16_t ch) override;
  void ProcessTextCore(std::u16string_view text) override;
  const ControlCharTranslatorTable* ControlCharHT() const override {
    return &ClassControlCharTable();
  }
  const KeywordTranslatorTable* KeywordHT() const override { return &ClassKeywordTable(); }
  virtual void FinishLastParagraph();
  // The empty paragraph the file ends with is dropped, unless a table comes before it: a story
  // ends with a paragraph outside its tables.
  static bool ShouldDropLastParagraph(const PieceTable& piece_table);

 private:
  void AppendWithAssociatedFonts(std::u16string_view text);

  PieceTable* target_;  // not owned
};

// The document body; every group opened in the body gets one. Its keyword table is the largest.
class DefaultDestination : public DestinationPieceTable {
 public:
  using DestinationPieceTable::DestinationPieceTable;
  std::unique_ptr<DestinationBase> CreateClone() override;
  void NestedGroupFinished(DestinationBase& nested) override;

  static const KeywordTranslatorTable& BodyKeywordTable();
  static void AddDocumentPropertiesKeywords(KeywordTranslatorTable& table);
  static void AddDocumentProtectionKeywords(KeywordTranslatorTable& table);
  static void AddSectionKeywords(KeywordTranslatorTable& table);
  static void AddFootNoteAndEndNoteKeywords(KeywordTranslatorTable& table);
  static void AddCommentKeywords(KeywordTranslatorTable& table);

 protected:
  const KeywordTranslatorTable* KeywordHT() const override { return &BodyKeywordTable(); }
  void FinishLastParagraph() override;
};

}  // namespace qw::rtf
