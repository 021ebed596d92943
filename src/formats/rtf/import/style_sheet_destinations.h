// The style sheet ("\stylesheet"): one group per style, whose words give the style's formatting
// as they would give text's, and whose text is the style's name up to a ";". Paragraph styles are
// read by the style sheet destination itself, character styles ("\cs") and table styles ("\ts")
// by destinations of their own; each becomes a model style when its group ends.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "formats/rtf/import/destination_piece_table.h"
#include "model/formatting/table_infos.h"

namespace qw::rtf {

// The first non-empty item of a comma-separated list of names, trimmed: the name before aliases.
std::u16string StyleNameOf(const std::u16string& text);

// A style's name may hold escaped braces and backslashes.
const ControlCharTranslatorTable& StyleNameControlCharTable();

class StyleSheetDestination : public DestinationPieceTable {
 public:
  explicit StyleSheetDestination(Importer& importer);

  bool CanAppendText() const override { return false; }
  Role GroupRole() const override { return Role::StyleSheet; }
  std::unique_ptr<DestinationBase> CreateClone() override;
  void NestedGroupFinished(DestinationBase& nested) override;
  void FinalizePieceTableCreation() override {}

  bool QFormat() const { return q_format_; }
  void SetQFormat(bool value) { q_format_ = value; }
  const std::u16string& StyleName() const { return style_name_; }

  static const KeywordTranslatorTable& StyleSheetKeywordTable();

 protected:
  void ProcessCharCore(char16_t ch) override;
  const ControlCharTranslatorTable* ControlCharHT() const override {
    return &StyleNameControlCharTable();
  }
  const KeywordTranslatorTable* KeywordHT() const override { return &StyleSheetKeywordTable(); }

 private:
  void DefineParagraphStyle(const StyleSheetDestination& style_group);

  bool q_format_ = false;
  std::u16string style_name_;
};

class DestinationCharacterStyle : public DestinationPieceTable {
 public:
  DestinationCharacterStyle(Importer& importer, int32_t style_index);

  bool CanAppendText() const override { return false; }
  void BeforePopRtfState() override;
  void FinalizePieceTableCreation() override {}

  bool QFormat() const { return q_format_; }
  void SetQFormat(bool value) { q_format_ = value; }

  static const KeywordTranslatorTable& CharacterStyleKeywordTable();

 protected:
  void ProcessCharCore(char16_t ch) override;
  const ControlCharTranslatorTable* ControlCharHT() const override {
    return &StyleNameControlCharTable();
  }
  const KeywordTranslatorTable* KeywordHT() const override { return &CharacterStyleKeywordTable(); }

 private:
  bool q_format_ = false;
  std::u16string style_name_;
};

class DestinationTableStyle : public DestinationPieceTable {
 public:
  DestinationTableStyle(Importer& importer, int32_t style_index);

  bool CanAppendText() const override { return false; }
  std::unique_ptr<DestinationBase> CreateClone() override;
  void BeforePopRtfState() override;
  void FinalizePieceTableCreation() override {}

  bool QFormat() const { return q_format_; }
  void SetQFormat(bool value) { q_format_ = value; }
  int32_t RtfStyleIndex() const { return rtf_style_index_; }
  RichEditConditionalTableStyleFormattingType ConditionalTableStyleFormattingType() const {
    return conditional_type_;
  }
  void SetConditionalTableStyleFormattingType(RichEditConditionalTableStyleFormattingType value) {
    conditional_type_ = value;
  }

  static const KeywordTranslatorTable& TableStyleKeywordTable();

 protected:
  void ProcessCharCore(char16_t ch) override;
  const ControlCharTranslatorTable* ControlCharHT() const override {
    return &StyleNameControlCharTable();
  }
  const KeywordTranslatorTable* KeywordHT() const override { return &TableStyleKeywordTable(); }

 private:
  RichEditConditionalTableStyleFormattingType conditional_type_ =
      RichEditConditionalTableStyleFormattingType::WholeTable;
  bool q_format_ = false;
  int32_t rtf_style_index_;
  std::u16string style_name_;
};

}  // namespace qw::rtf
