// The RTF reader: the stream's groups, control words, control symbols, \'hh bytes, \bin data and
// \u characters, routed to the destination of the current group; and the services through which
// destinations write text, paragraphs and sections into the model.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "formats/core/document_model_importer.h"
#include "formats/core/importer_options.h"
#include "formats/rtf/import/character_decoder.h"
#include "formats/rtf/import/parser_state.h"
#include "model/formatting/character_properties.h"
#include "model/formatting/paragraph_properties.h"
#include "model/formatting/table_merged_properties.h"

namespace qw {
class CharacterProperties;
class DocumentMailMerge;
class DocumentModel;
class DocumentModelFlags;
class DocumentNumbering;
class DocumentOptions;
class DocumentProtection;
class DocumentSettings;
class DocumentStories;
class DocumentTableDefaults;
class DocumentVariableCollection;
class FrameProperties;
class MergedCharacterProperties;
class OfficeImage;
class MergedParagraphProperties;
class ParagraphProperties;
class TabFormattingInfo;
class TabProperties;
class TableCellProperties;
class TableProperties;
class TableRowProperties;
class Table;
class TableRow;
class PieceTable;
class SimpleDocumentModel;
class Stream;
}  // namespace qw

namespace qw::rtf {

class DestinationBase;
struct ListTables;
struct OldListLevelInfo;
struct OldNumberingState;

// A paragraph style's list: the RTF list override number and the level, linked once the body is
// read.
class NumberingListInfo {
 public:
  NumberingListInfo(int32_t rtf_numbering_list_index, int32_t list_level_index)
      : rtf_numbering_list_index_(rtf_numbering_list_index), list_level_index_(list_level_index) {}
  int32_t RtfNumberingListIndex() const { return rtf_numbering_list_index_; }
  int32_t ListLevelIndex() const { return list_level_index_; }

 private:
  int32_t rtf_numbering_list_index_;
  int32_t list_level_index_;
};

class Importer : public DocumentModelImporter {
 public:
  // Letters of a control word beyond this many are read but not kept: no word is that long.
  static constexpr size_t kMaxKeywordLength = 64;

  Importer(qw::DocumentModel& document_model, std::shared_ptr<IImporterOptions> options);
  ~Importer() override;

  [[noreturn]] void ThrowInvalidFile() override;
  [[noreturn]] static void ThrowInvalidRtfFile();
  [[noreturn]] static void ThrowUnexpectedEndOfFile();

  qw::DocumentModel& GetDocumentModel() const { return *document_model_; }
  // The model at its simple tier: caches, capabilities, units, history, default properties,
  // styles and images.
  SimpleDocumentModel& SimpleModel() const;
  // The concerns of the document root that the destinations fill.
  qw::PieceTable& MainPieceTable() const;
  DocumentNumbering& Numbering() const;
  qw::DocumentProtection& Protection() const;
  qw::DocumentSettings& DocumentSettings() const;
  DocumentStories& Stories() const;
  DocumentMailMerge& MailMerge() const;
  qw::DocumentOptions& DocumentOptions() const;
  DocumentTableDefaults& TableDefaults() const;
  DocumentVariableCollection& Variables() const;
  DocumentModelFlags& Flags() const;
  const RtfDocumentImporterOptions& Options() const { return *rtf_options_; }
  rtf::DocumentProperties& DocumentProperties() { return document_properties_; }
  ParserStateManager& StateManager() const { return *state_manager_; }
  DestinationBase& Destination() const { return state_manager_->Destination(); }
  // Makes the destination the current group's for the rest of the group.
  void SetDestination(std::unique_ptr<DestinationBase> destination);
  // A destination that swallows the current group, one whose group closed if there is one.
  std::unique_ptr<DestinationBase> NewSkipDestination();
  // Frees a destination whose group has closed, or keeps it for another skipped group.
  void RecycleDestination(std::unique_ptr<DestinationBase> destination);
  PieceTableInfo& GetPieceTableInfo() const { return state_manager_->GetPieceTableInfo(); }
  qw::PieceTable& PieceTable() const { return GetPieceTableInfo().GetPieceTable(); }
  InputPosition& Position() const { return GetPieceTableInfo().Position(); }
  // The converters of the code pages read so far on this thread, kept from one read to the next.
  static CodePageConverters& Converters();

  // Text: decoded runs, characters that control words stand for, \u characters.
  void DeliverText(const std::u16string& text);
  void FlushDecoder() { Position().RtfFormattingInfo().FlushDecoder(*this); }
  void ParseCharWithoutDecoding(char16_t ch);
  void ParseUnicodeChar(char16_t ch);
  void ParseEscapedChar(char16_t ch);
  // "\uN": the character of N's low 16 bits, U+F020..U+F0FF moved down to U+0020..U+00FF.
  void ParseUnicodeKeyword(int32_t value);
  // "\*": the group is ignorable when its destination has received nothing yet.
  void MarkOptionalGroup();
  // Text into the current story at the input position, with its formatting.
  void AppendText(std::u16string_view text);
  void SetCodePage(int32_t code_page);
  void SetFont(const FontInfo& font);
  // "\binN": N bytes of data follow; N must be above 0.
  void SetBinCharCount(int32_t count);
  // True while the fallback characters of a \u are dropped.
  bool IsSkipping() const { return skip_count_ > 0; }
  void CountSkippedCharacter() {
    if (skip_count_ > 0) --skip_count_;
  }

  // The model style the style sheet mapped an RTF style number to; 0 (or the given index for
  // table styles) when it mapped none.
  int32_t GetParagraphStyleIndex(int32_t rtf_index) const;
  int32_t GetCharacterStyleIndex(int32_t rtf_index) const;
  int32_t GetTableStyleIndex(int32_t rtf_index, int32_t index_for_unknown) const;
  std::map<int32_t, int32_t>& ParagraphStyleCollectionIndex() {
    return paragraph_style_collection_index_;
  }
  std::map<int32_t, int32_t>& CharacterStyleCollectionIndex() {
    return character_style_collection_index_;
  }
  std::map<int32_t, int32_t>& TableStyleCollectionIndex() { return table_style_collection_index_; }
  // RTF paragraph style number to the RTF number of its linked character style, and of its next
  // style.
  std::map<int32_t, int32_t>& LinkParagraphStyleIndexToCharacterStyleIndex() {
    return link_paragraph_style_index_to_character_style_index_;
  }
  std::map<int32_t, int32_t>& NextParagraphStyleIndexTable() {
    return next_paragraph_style_index_table_;
  }
  // Model paragraph style to the list it names.
  std::map<int32_t, NumberingListInfo>& ParagraphStyleListOverrideIndexMap() {
    return paragraph_style_list_override_index_map_;
  }
  // Turns the style sheet's links and next styles into the model's once the sheet is read.
  void ApplyStyleSheetLinks();

  // Formatting against a parent: each value that differs from the parent's is set on the target
  // (its use flags cleared first when asked), so a style or run inherits the rest. Given the
  // values the file set, only those count: the parent gives the others.
  void ApplyCharacterProperties(qw::CharacterProperties& target,
                                const CharacterFormattingInfo& values,
                                const CharacterFormattingInfo& parent, bool reset_use,
                                const CharacterFormattingOptions* set = nullptr);
  void ApplyParagraphProperties(qw::ParagraphProperties& target,
                                const qw::ParagraphFormattingInfo& values,
                                const qw::ParagraphFormattingInfo& parent, bool reset_use);
  // Against the paragraph style of an RTF number, with the pending line spacing worked out.
  void ApplyParagraphProperties(qw::ParagraphProperties& target, int32_t rtf_parent_style_index,
                                const ParagraphFormattingInfo& info);
  // The same for a style no text refers to yet (one not in its collection, or just added): its
  // formatting is set as its first value rather than through an undoable change.
  void SetNewStyleCharacterProperties(qw::CharacterProperties& target,
                                      const CharacterFormattingInfo& values,
                                      const CharacterFormattingInfo& parent,
                                      const CharacterFormattingOptions* set);
  void SetNewStyleParagraphProperties(qw::ParagraphProperties& target,
                                      int32_t rtf_parent_style_index,
                                      const ParagraphFormattingInfo& info);
  // The same for the properties of a level of a list being read, which belongs to no list of the
  // document yet: its values against `parent`, all use flags from the file.
  void SetDetachedLevelParagraphProperties(qw::ParagraphProperties& target,
                                           const qw::ParagraphFormattingInfo& values,
                                           const qw::ParagraphFormattingInfo& parent);
  void SetDetachedLevelCharacterProperties(qw::CharacterProperties& target,
                                           const CharacterFormattingBase& values);
  void ApplyTabs(TabProperties& target, int32_t rtf_parent_style_index,
                 const TabFormattingInfo& tabs);
  void ApplyParagraphFrameFormatting(qw::FrameProperties& target,
                                     const qw::ParagraphFrameFormattingInfo& frame);
  // Table, row and cell properties keep as used only the values that differ from the parent's
  // (a row only when it differs at all).
  void ApplyTableProperties(qw::TableProperties& properties,
                            const MergedTableProperties& parent_merged);
  void ApplyTableRowProperties(qw::TableRowProperties& properties,
                               const MergedTableRowProperties& parent_merged);
  void ApplyTableCellProperties(qw::TableCellProperties& properties,
                                const MergedTableCellProperties& parent_merged);
  // Merged properties completed by the document's default row and cell properties.
  MergedTableRowProperties GetStyleMergedTableRowProperties(
      const MergedTableRowProperties& parent) const;
  MergedTableCellProperties GetStyleMergedTableCellProperties(
      const MergedTableCellProperties& parent) const;
  const qw::CharacterProperties& DefaultCharacterProperties() const;
  // A character style's merged formatting (the first style for an unmapped number) completed by
  // the document defaults; the second form completes given merged formatting.
  MergedCharacterProperties GetStyleMergedCharacterProperties(int32_t rtf_character_style) const;
  MergedCharacterProperties GetStyleMergedCharacterProperties(
      const MergedCharacterProperties& merged) const;
  MergedParagraphProperties GetStyleMergedParagraphProperties(
      const MergedParagraphProperties& parent) const;
  // The user at position id - 1 of the user table; empty for any other id.
  std::u16string GetUserNameById(int32_t id);
  const std::map<int32_t, int32_t>& ListOverrideIndexToNumberingListIndexMap() const {
    return list_override_index_to_numbering_list_index_;
  }
  std::map<int32_t, int32_t>& ListOverrideIndexToNumberingListIndexMap() {
    return list_override_index_to_numbering_list_index_;
  }
  // The list table and list override table read so far.
  rtf::ListTables& ListTables() { return *list_tables_; }
  // Once both tables are read: their lists into the model.
  void ConvertListTables();
  // Old-style numbering: level description N (1 to 9, made empty on first use) and what each
  // list made from descriptions was made from.
  rtf::OldListLevelInfo& GetOldListLevelInfo(int32_t level_number);
  std::map<int32_t, rtf::OldListLevelInfo>& NumberingListToOldListLevelInfoMap();

  // Pictures read so far by the CRC-32 of their bytes in the file: equal bytes are decoded once.
  std::shared_ptr<OfficeImage> FindPicture(uint32_t crc32, std::span<const uint8_t> bytes) const;
  void AddPicture(uint32_t crc32, std::span<const uint8_t> bytes,
                  std::shared_ptr<OfficeImage> image);

  // Paragraphs and sections.
  void InsertParagraph();
  void InsertSection();
  void ApplySectionFormatting(bool skip_numbering);
  void ApplyFormattingToLastParagraph();
  void ApplyParagraphFormatting(int32_t paragraph_index, bool section_break);
  // The frame the position holds, unless the paragraph's style gives the same one.
  void ApplyParagraphFrameFormatting(int32_t paragraph_index);
  void LinkParagraphStylesWithNumberingLists();
  // Into a model list (or -2, explicitly none), after the list is made to fit what the document
  // allows; a level outside 0 to 8 counts as 0.
  void AddParagraphToList(int32_t paragraph_index, int32_t list_index, int32_t level);
  // The bookmarks and range permissions collected for the story, those whose marks make sense.
  void InsertBookmarks(qw::PieceTable& piece_table);
  void InsertRangePermissions(qw::PieceTable& piece_table);
  // Each paragraph and run keeps as its own only what differs from what it inherits.
  void NormalizeProperties(qw::PieceTable& piece_table);
  void NormalizeTablesProperties(qw::PieceTable& piece_table);
  // The parents merged for one story's tables, rows and cells, each once per key.
  struct TableParents;
  void NormalizeTableRowsProperties(qw::Table& table, TableParents& parents);
  void NormalizeTableCellsProperties(qw::TableRow& row, TableParents& parents);
  bool IsContainsParagraphFrame() const { return is_contains_paragraph_frame_; }
  // How many properties records were built in full (a reused record costs an index only).
  int32_t ParagraphPropertiesBuilt() const { return paragraph_properties_built_; }
  // How many paragraphs and runs the normal form merged in full (the others reused a result).
  int32_t ParagraphMerges() const { return paragraph_merges_; }
  int32_t RunMerges() const { return run_merges_; }

 protected:
  void ImportCore(Stream& stream) override;

 private:
  void ImportRtfStream(Stream& stream);
  // The next byte of the stream, buffered; -1 at its end. Inline: it is called for every byte.
  int ReadByte() {
    return buffer_position_ != buffer_count_ ? buffer_[buffer_position_++] : RefillAndReadByte();
  }
  // Reads the next piece of the stream into the buffer; its first byte, or -1 at the end.
  int RefillAndReadByte();
  // Reads what follows a backslash; the byte that ended it, or -1 at the end of the stream.
  int ParseRtfKeyword();
  void TranslateKeyword(std::string_view keyword, int32_t value, bool has_parameter);
  void TranslateControlChar(char16_t ch);
  void ProcessTextByte(uint8_t byte);
  // A text byte with the plain text bytes the buffer holds after it: how many of those it took.
  size_t ProcessTextRun(uint8_t first);
  void PushRtfState();
  bool PopRtfState();
  void ProcessBinByte(uint8_t byte);
  // A byte inside a group nested too deep; the byte to look at next, or -1.
  int SkipTooDeepGroupByte(uint8_t byte);
  void FinishImport();

  qw::DocumentModel* document_model_;  // not owned
  std::shared_ptr<RtfDocumentImporterOptions> rtf_options_;
  rtf::DocumentProperties document_properties_;
  std::unique_ptr<ParserStateManager> state_manager_;
  std::map<int32_t, int32_t> list_override_index_to_numbering_list_index_;
  std::unique_ptr<rtf::ListTables> list_tables_;
  std::unique_ptr<rtf::OldNumberingState> old_numbering_;
  std::map<int32_t, int32_t> paragraph_style_collection_index_{{0, 0}};
  std::map<int32_t, int32_t> character_style_collection_index_;
  std::map<int32_t, int32_t> table_style_collection_index_;
  std::map<int32_t, int32_t> link_paragraph_style_index_to_character_style_index_;
  std::map<int32_t, int32_t> next_paragraph_style_index_table_;
  std::map<int32_t, NumberingListInfo> paragraph_style_list_override_index_map_;
  bool paragraph_styles_linked_ = false;
  struct Picture {
    std::vector<uint8_t> bytes;
    std::shared_ptr<OfficeImage> image;
  };
  std::map<uint32_t, std::vector<Picture>> pictures_;
  // Destinations of closed skipped groups: most files skip a group for every unknown one.
  static constexpr size_t kMaxSpareSkipDestinations = 16;
  std::vector<std::unique_ptr<DestinationBase>> spare_skip_destinations_;

  Stream* stream_ = nullptr;
  std::vector<uint8_t> buffer_;
  size_t buffer_position_ = 0;
  size_t buffer_count_ = 0;

  int32_t bin_char_count_ = 0;
  int32_t skip_count_ = 0;
  int32_t optional_group_level_ = INT32_MAX;
  // Groups opened beyond the depth limit, skipped whole: only their braces are counted.
  int32_t skipped_group_depth_ = 0;
  // The letters of the control word being read, up to kMaxKeywordLength.
  std::array<char, kMaxKeywordLength> keyword_{};
  bool is_contains_paragraph_frame_ = false;

  std::optional<ParagraphFormattingInfo> last_paragraph_formatting_;
  int32_t last_paragraph_properties_cache_index_ = -1;
  int32_t paragraph_properties_built_ = 0;
  std::optional<qw::ParagraphFrameFormattingInfo> last_frame_formatting_;
  int32_t last_frame_properties_cache_index_ = -1;
  int32_t paragraph_merges_ = 0;
  int32_t run_merges_ = 0;
};

}  // namespace qw::rtf
