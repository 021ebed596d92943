// The reading state of the RTF reader: what "{" saves and "}" restores (the input position's
// formatting), the state of each story being read, the document-wide state (fonts, colours,
// code page, section defaults) and the group stack with its destinations.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "formats/import/import_records.h"
#include "formats/rtf/import/character_decoder.h"
#include "formats/rtf/import/paragraph_formatting_info.h"
#include "model/formatting/character_properties.h"
#include "model/formatting/frame_formatting_info.h"
#include "model/formatting/section_infos.h"
#include "model/story/input_position.h"

namespace qw {
class CustomDocumentModel;
class Field;
class PieceTable;
}  // namespace qw

namespace qw::rtf {

class DestinationBase;
class Importer;
class TableReader;

// The code page of a group with its decoder; "\ucN"; deleted text. Shared between a group and
// the snapshot of it until one of them changes (copy on write by the handlers).
class FormattingInfo {
 public:
  explicit FormattingInfo(int32_t code_page);
  int32_t CodePage() const { return code_page_; }
  // The code page's decoder is made when it is first asked for: most groups and destinations
  // never see a byte of text, and an info is made for each of them.
  CharacterDecoder& Decoder() const;
  // Whatever the decoder holds goes to the importer; nothing when it was never made.
  void FlushDecoder(Importer& importer) const {
    if (decoder_ && !skips_text_) decoder_->Flush(importer);
  }
  // Puts in a decoder of another kind and hands back the one it replaces: null when none was made
  // yet, which stands for an empty one of the code page as well.
  std::unique_ptr<CharacterDecoder> SetDecoder(std::unique_ptr<CharacterDecoder> decoder);
  // While set, the group's text bytes are dropped whatever decoder is held.
  void SetSkipsText(bool value) { skips_text_ = value; }
  bool Deleted() const { return deleted_; }
  void SetDeleted(bool value) { deleted_ = value; }
  int32_t ParentStyleIndex() const { return parent_style_index_; }
  void SetParentStyleIndex(int32_t value) { parent_style_index_ = value; }
  int32_t UnicodeCharacterByteCount() const { return unicode_character_byte_count_; }
  // A negative count raises "Invalid RTF file".
  void SetUnicodeCharacterByteCount(int32_t value);
  // Takes the values of `source` with the code page given and an empty decoder of it, keeping the
  // decoder held when it is one (so a reused info keeps its buffer).
  void Renew(const FormattingInfo& source, int32_t code_page);

 private:
  int32_t code_page_;
  // Null stands for an empty decoder of code_page_ (see Decoder).
  mutable std::unique_ptr<CharacterDecoder> decoder_;
  bool skips_text_ = false;
  bool deleted_ = false;
  int32_t parent_style_index_ = -1;
  int32_t unicode_character_byte_count_ = 1;
};

enum class FontType : uint8_t {
  Undefined,
  DoubleByteCharactersFont,
  LowAnsiCharactersFont,
  HighAnsiCharactersFont
};

// The section properties of the story being read; not saved with groups.
class SectionFormattingInfo {
 public:
  qw::PageInfo& Page() { return page_; }
  qw::MarginsInfo& Margins() { return margins_; }
  qw::PageNumberingInfo& PageNumbering() { return page_numbering_; }
  qw::GeneralSectionInfo& GeneralSectionInfo() { return general_section_info_; }
  qw::LineNumberingInfo& LineNumbering() { return line_numbering_; }
  qw::ColumnsInfo& Columns() { return columns_; }
  qw::FootNoteInfo& FootNote() { return foot_note_; }
  qw::FootNoteInfo& EndNote() { return end_note_; }
  // The column that \colsr and \colw describe.
  int32_t CurrentColumnIndex() const { return current_column_index_; }
  void SetCurrentColumnIndex(int32_t value) { current_column_index_ = value; }
  bool RestartPageNumbering() const { return restart_page_numbering_; }
  void SetRestartPageNumbering(bool value) { restart_page_numbering_ = value; }

  // Margins, numbering, settings, columns and note settings from the document's defaults; the
  // page stays zero until the paper kind fills it in.
  void InitializeDefault(CustomDocumentModel& document_model);
  // The eight records; the column index and the restart flag stay.
  void Assign(const SectionFormattingInfo& source);
  // Makes the column at the current index exist first.
  void SetCurrentColumnSpace(int32_t value);
  void SetCurrentColumnWidth(int32_t value);

 private:
  qw::PageInfo page_;
  qw::MarginsInfo margins_;
  qw::PageNumberingInfo page_numbering_;
  qw::GeneralSectionInfo general_section_info_;
  qw::LineNumberingInfo line_numbering_;
  qw::ColumnsInfo columns_;
  qw::FootNoteInfo foot_note_;
  qw::FootNoteInfo end_note_;
  int32_t current_column_index_ = 0;
  bool restart_page_numbering_ = false;
};

class InputPositionState;

class InputPosition : public qw::InputPosition {
 public:
  InputPosition(qw::PieceTable& piece_table, int32_t default_code_page);

  FormattingInfo& RtfFormattingInfo() const { return *rtf_formatting_info_; }
  // Replaces the info by a copy of it with the code page given and an empty decoder. Infos no
  // group refers to any more are kept for this: most groups only need a copy to start with.
  void RenewRtfFormattingInfo(int32_t code_page);
  void RenewRtfFormattingInfo() { RenewRtfFormattingInfo(rtf_formatting_info_->CodePage()); }
  rtf::ParagraphFormattingInfo& ParagraphFormattingInfo() { return paragraph_formatting_info_; }
  const rtf::ParagraphFormattingInfo& ParagraphFormattingInfo() const {
    return paragraph_formatting_info_;
  }
  qw::ParagraphFrameFormattingInfo* ParagraphFrameFormattingInfo() const { return frame_.get(); }
  void SetParagraphFrameFormattingInfo(std::unique_ptr<qw::ParagraphFrameFormattingInfo> frame) {
    frame_ = std::move(frame);
  }
  rtf::SectionFormattingInfo& SectionFormattingInfo() { return section_formatting_info_; }

  FontType PendingFontType() const { return values_.font_type; }
  void SetFontType(FontType value) { values_.font_type = value; }
  const std::u16string& DoubleByteCharactersFontName() const {
    return values_.double_byte_font_name;
  }
  const std::u16string& LowAnsiCharactersFontName() const { return values_.low_ansi_font_name; }
  const std::u16string& HighAnsiCharactersFontName() const { return values_.high_ansi_font_name; }
  bool UseDoubleByteCharactersFontName() const { return use_double_byte_; }
  bool UseLowAnsiCharactersFontName() const { return use_low_ansi_; }
  bool UseHighAnsiCharactersFontName() const { return use_high_ansi_; }
  bool UsesAssociatedFonts() const { return use_double_byte_ || use_low_ansi_ || use_high_ansi_; }
  void ResetUseAssociatedProperties();
  // The main font name, or the associated one of the pending font type.
  void SetFontName(const std::u16string& name);

  int32_t TableStyleIndex() const { return values_.table_style_index; }
  void SetTableStyleIndex(int32_t value) { values_.table_style_index = value; }
  int32_t CurrentOldMultiLevelListIndex() const {
    return values_.current_old_multi_level_list_index;
  }
  int32_t CurrentOldSimpleListIndex() const { return values_.current_old_simple_list_index; }
  bool CurrentOldListSkipNumbering() const { return values_.current_old_list_skip_numbering; }
  bool CurrentOldSimpleList() const { return values_.current_old_simple_list; }
  int32_t CurrentOldListLevelNumber() const { return values_.current_old_list_level_number; }
  void SetCurrentOldMultiLevelListIndex(int32_t value) {
    values_.current_old_multi_level_list_index = value;
  }
  void SetCurrentOldSimpleListIndex(int32_t value) {
    values_.current_old_simple_list_index = value;
  }
  void SetCurrentOldSimpleList(bool value) { values_.current_old_simple_list = value; }
  void SetCurrentOldListSkipNumbering(bool value) {
    values_.current_old_list_skip_numbering = value;
  }
  void SetCurrentOldListIndexes(int32_t value) {
    values_.current_old_multi_level_list_index = value;
    values_.current_old_simple_list_index = value;
  }

  std::unique_ptr<InputPositionState> GetState() const;
  void SetState(const InputPositionState& state);

 private:
  void RecomputeUseFlags();
  // Keeps the info for RenewRtfFormattingInfo when nothing else refers to it.
  void ReleaseRtfFormattingInfo();

  static constexpr size_t kMaxSpareInfos = 16;
  std::shared_ptr<FormattingInfo> rtf_formatting_info_;
  std::vector<std::shared_ptr<FormattingInfo>> spare_infos_;
  rtf::ParagraphFormattingInfo paragraph_formatting_info_;
  std::unique_ptr<qw::ParagraphFrameFormattingInfo> frame_;
  rtf::SectionFormattingInfo section_formatting_info_;
  // What a group saves besides the formatting, copied whole.
  struct GroupValues {
    FontType font_type = FontType::Undefined;
    std::u16string double_byte_font_name;
    std::u16string low_ansi_font_name;
    std::u16string high_ansi_font_name;
    int32_t table_style_index = 0;
    int32_t current_old_list_level_number = 0;
    bool current_old_list_skip_numbering = false;
    int32_t current_old_multi_level_list_index = -1;
    bool current_old_simple_list = false;
    int32_t current_old_simple_list_index = -1;
  };
  GroupValues values_;
  bool use_double_byte_ = false;
  bool use_low_ansi_ = false;
  bool use_high_ansi_ = false;

  friend class InputPositionState;
};

// What "{" saves of an input position.
class InputPositionState {
 public:
  InputPositionState(const InputPosition& position);
  // The same as a new snapshot of `position`, reusing what this one holds.
  void Assign(const InputPosition& position);
  // Lets go of what it shares with input positions, to be assigned again later.
  void Release();

 private:
  CharacterFormattingBase character_formatting_;
  int32_t character_style_index_;
  rtf::ParagraphFormattingInfo paragraph_formatting_info_;
  std::unique_ptr<qw::ParagraphFrameFormattingInfo> frame_;
  std::shared_ptr<FormattingInfo> rtf_formatting_info_;
  InputPosition::GroupValues values_;

  friend class InputPosition;
};

struct FontInfo {
  int32_t id = 0;
  int32_t charset = -1;
  std::u16string name;
};

class FontInfoCollection {
 public:
  FontInfoCollection();
  // The last entry with the id (a later declaration wins), else the default font info.
  const FontInfo& GetRtfFontInfoById(int32_t id) const;
  const FontInfo& DefaultRtfFontInfo() const { return default_; }
  void Add(FontInfo font);
  int32_t Count() const { return static_cast<int32_t>(fonts_.size()); }
  const FontInfo& operator[](int32_t index) const { return fonts_[static_cast<size_t>(index)]; }

 private:
  std::vector<FontInfo> fonts_;
  FontInfo default_;
};

using AlphaColor = uint32_t;

class ColorCollection {
 public:
  // The colour at the index, or the empty (automatic) colour outside the table.
  AlphaColor GetRtfColorById(int32_t index) const;
  void Add(AlphaColor color) { colors_.push_back(color); }
  int32_t Count() const { return static_cast<int32_t>(colors_.size()); }

 private:
  std::vector<AlphaColor> colors_;
};

// What the read keeps for the whole document: colours, fonts, code page, section defaults.
class DocumentProperties {
 public:
  ColorCollection& Colors() { return colors_; }
  FontInfoCollection& Fonts() { return fonts_; }
  int32_t DefaultCodePage() const { return default_code_page_; }
  void SetDefaultCodePage(int32_t value) { default_code_page_ = value; }
  // "\deffN".
  int32_t DefaultFontNumber() const { return default_font_number_; }
  void SetDefaultFontNumber(int32_t value) { default_font_number_ = value; }
  SectionFormattingInfo& DefaultSectionProperties() { return default_section_properties_; }
  bool ListTableComplete() const { return list_table_complete_; }
  void SetListTableComplete(bool value) { list_table_complete_ = value; }
  bool ListOverrideTableComplete() const { return list_override_table_complete_; }
  // The users editable ranges name, in the order of the user table.
  std::vector<std::u16string>& UserNames() { return user_names_; }
  void SetListOverrideTableComplete(bool value) { list_override_table_complete_ = value; }

 private:
  ColorCollection colors_;
  FontInfoCollection fonts_;
  int32_t default_code_page_ = 1252;
  int32_t default_font_number_ = 0;
  SectionFormattingInfo default_section_properties_;
  bool list_table_complete_ = false;
  bool list_override_table_complete_ = false;
  std::vector<std::u16string> user_names_;
};

// A field whose group is open.
struct RtfFieldInfo {
  bool is_code_view = false;
  bool is_lock = false;
  bool is_hyperlink = false;
  // Whether the code's first word has been read, and whether it was SHAPE: a shape in the
  // result of such a field stands in the line.
  bool code_word_read = false;
  bool is_shape = false;
  qw::Field* field = nullptr;  // not owned; null until the field is made
};

// Where "\\chftn" left a note reference to come, and the formatting it had there.
struct PendingNoteReference {
  int32_t log_position = 0;
  CharacterFormattingBase formatting;
  int32_t character_style_index = 0;
};

// The state of one story being read: its input position, table reader and open fields, and
// the bookmarks and permissions collected for it.
class PieceTableInfo : public ImportPieceTableInfoBase {
 public:
  PieceTableInfo(Importer& importer, qw::PieceTable& piece_table);
  ~PieceTableInfo() override;
  qw::PieceTable& GetPieceTable() const { return *PieceTable(); }
  InputPosition& Position() { return position_; }
  rtf::TableReader& TableReader() { return *table_reader_; }
  // The fields of this story whose groups are open, innermost last.
  std::vector<RtfFieldInfo>& Fields() { return fields_; }
  int32_t OpenFieldCount() const { return static_cast<int32_t>(fields_.size()); }
  const std::optional<PendingNoteReference>& NoteReferenceMark() const { return note_reference_; }
  void SetNoteReferenceMark(std::optional<PendingNoteReference> value) {
    note_reference_ = std::move(value);
  }
  // Paragraph index to the table style number, as the file wrote it, of the innermost table that
  // holds the paragraph; paragraphs of tables without a style are not in it.
  std::map<int32_t, int32_t>& ParagraphTableStyles() { return paragraph_table_styles_; }

 private:
  std::map<int32_t, int32_t> paragraph_table_styles_;
  std::optional<PendingNoteReference> note_reference_;
  InputPosition position_;
  std::unique_ptr<rtf::TableReader> table_reader_;
  std::vector<RtfFieldInfo> fields_;
};

enum class ParsingState : uint8_t { Normal, BinData, HexData };

// The group stack. The destination current when a group opened is kept with the group and comes
// back when it closes; destinations a handler replaced inside a group live until that group
// closes, since the handler that replaced them may still be running on them.
class ParserStateManager {
 public:
  // Groups nested deeper than this are skipped whole.
  static constexpr int32_t kMaxGroupDepth = 1024;

  explicit ParserStateManager(Importer& importer);
  ~ParserStateManager();

  void Initialize();
  DestinationBase& Destination() const { return *destination_; }
  void SetDestination(std::unique_ptr<DestinationBase> destination);
  PieceTableInfo& GetPieceTableInfo() const { return *piece_table_infos_.back(); }
  ParsingState GetParsingState() const { return parsing_state_; }
  void SetParsingState(ParsingState value) { parsing_state_ = value; }
  // Open groups, the outermost one included.
  int32_t GroupCount() const { return static_cast<int32_t>(states_.size()); }
  void PushState();
  // Hands back the destination of the closed group (the caller finishes and frees it).
  std::unique_ptr<DestinationBase> PopState();

 private:
  struct StateItem {
    std::unique_ptr<DestinationBase> destination;
    std::unique_ptr<InputPositionState> state;
    std::vector<std::unique_ptr<DestinationBase>> replaced;
  };
  void ChangeDestination(std::unique_ptr<DestinationBase> destination);

  // Snapshots of closed groups, assigned again at the next "{" instead of made anew.
  static constexpr size_t kMaxSpareStates = 16;
  Importer* importer_;  // not owned
  std::unique_ptr<DestinationBase> destination_;
  ParsingState parsing_state_ = ParsingState::Normal;
  // A story's info is on the stack once per group open in it; the owned list holds each once.
  std::vector<PieceTableInfo*> piece_table_infos_;
  std::vector<std::unique_ptr<PieceTableInfo>> owned_infos_;
  std::vector<StateItem> states_;
  std::vector<std::unique_ptr<InputPositionState>> spare_states_;
};

}  // namespace qw::rtf
