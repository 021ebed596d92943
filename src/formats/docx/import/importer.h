// The DOCX reader: opens the package (decrypting it first when it is password-encrypted), follows
// the relationships to the main document part and walks it through the destinations; the typed
// attribute readers and the story state the destinations write through.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "formats/core/document_model_importer.h"
#include "formats/docx/import/destination.h"

namespace qw {
class DocumentModel;
class DocumentNumbering;
class DocumentProtection;
class DocumentSettings;
class DocumentStories;
class DocumentVariableCollection;
class SectionCollection;
class SimpleDocumentModel;
class WebSettings;
class OfficeImage;
class OfficeImageReference;
class Paragraph;
class InputPosition;
class CharacterFormattingBase;
class Field;
class ParagraphFrameFormattingBase;
class TabFormattingInfo;
class HyperlinkInfo;
class ICharacterProperties;
class ListLevel;
class ImportFieldInfo;
class ImportPieceTableInfoBase;
class IParagraphProperties;
class PieceTable;
class XmlReader;
}  // namespace qw

namespace qw::docx {

class Package;
struct SectionSettings;
struct TableState;

// An embedded chunk met in the main story: its part, and where it goes in once the body is read.
struct AltChunkInfo {
  std::string part;
  int32_t position = 0;
};

// How deep in embedded chunks a document is read: the importer of a chunk finds it among the
// services of the document the chunk is read into, and reads no chunks of its own.
struct AltChunkLevel {
  explicit AltChunkLevel(int32_t level) : depth(level) {}
  int32_t depth = 0;
};

inline constexpr std::string_view kWordProcessingNamespace =
    "http://schemas.openxmlformats.org/wordprocessingml/2006/main";
inline constexpr std::string_view kRelationshipsNamespace =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships";

class Importer : public DocumentModelImporter {
 public:
  Importer(CustomDocumentModel& document_model, std::shared_ptr<IImporterOptions> options);
  ~Importer() override;

  [[noreturn]] void ThrowInvalidFile() override;
  qw::DocumentModel& Model() const { return *model_; }
  // The model at the tier of its formatting records, and the parts of it the destinations fill
  // in.
  SimpleDocumentModel& SimpleModel() const;
  qw::DocumentSettings& DocumentSettings() const;
  DocumentNumbering& Numbering() const;
  SectionCollection& Sections() const;
  DocumentStories& Stories() const;
  qw::DocumentProtection& Protection() const;
  DocumentVariableCollection& Variables() const;
  qw::WebSettings& WebSettings() const;
  bool ShouldIgnoreParseErrors() const;
  // Tracked deletions are dropped (the default of the options, and without options).
  bool IgnoreDeletedText() const;
  // What the load options make of a `cr`.
  qw::LineBreakSubstitute LineBreakSubstitute() const;

  // The pull loop: reads the rest of the part from the reader's element with `initial` taking
  // its children. A malformed part ends quietly where the damage is.
  // `part` names the part in the error raised when its XML breaks off; none is raised for an
  // empty name.
  void ImportContent(XmlReader& reader, DestinationPtr initial, std::string_view part);
  void ThrowIfReadFailed(const XmlReader& reader, std::string_view part) const;
  // The bytes of an XML part of the package; none when absent.
  std::optional<std::vector<uint8_t>> ReadXmlPart(const std::string& part) const;
  void PushDestination(DestinationPtr destination) { stack_.Push(std::move(destination)); }
  DestinationPtr PopDestination() { return stack_.Pop(); }
  Destination* PeekDestination() const;
  size_t StackDepth() const { return stack_.Count(); }

  // Attributes in the WordprocessingML namespace by local name.
  [[nodiscard]] std::optional<std::string> ReadAttribute(XmlReader& reader,
                                                         std::string_view name) const;
  // On/off: absent gives the default, "1"/"true"/"on" true, "0"/"false"/"off" false, anything
  // else fails the load ("Invalid OpenXml file").
  bool GetOnOffValue(XmlReader& reader, std::string_view name, bool default_value);
  // An integer as Word writes it: blanks around it allowed, decimals cut toward zero, values
  // past 32 bits keep their low 32 bits. Text that is no number fails the load unless parse
  // errors are ignored, which gives the default.
  int32_t GetWpSTIntegerValue(XmlReader& reader, std::string_view name, int32_t default_value);
  [[nodiscard]] static std::optional<int32_t> ParseWpSTInteger(std::string_view text);
  // Colours (ARGB, 0 empty): "auto" and text that is no colour give the default; "#rgb",
  // "#rrggbb" (with or without "#"), "#aarrggbb", "rgb(...)" and colour names are read.
  static uint32_t ParseColor(std::string_view text, uint32_t default_value);
  uint32_t GetWpSTColorValue(XmlReader& reader, std::string_view name, uint32_t default_value);
  // A colour as Word writes it in VML: "#" signs and a bracketed palette index dropped, a name
  // of the highlight colours, else hexadecimal digits (three doubled, fewer padded with zeros).
  static uint32_t ParseMSWordColor(std::string_view text);

  // Text of the current story, at the input position.
  void InsertText(std::u16string_view text);
  // Ends the paragraph at the input position, within the element that is being read.
  void InsertParagraphBreak();
  // A separator run at the input position.
  void InsertSeparator();
  // Ends the paragraph being read: its mark is written when more content follows, so the
  // story's own last paragraph takes the last one read.
  void EndParagraph();
  // What the paragraph being read sets on its properties, applied when it ends (a paragraph
  // without pPr gets the defaults). Style, list-level and default paragraph properties gather
  // their setters the same way and apply them to their own record.
  using ParagraphSetter = std::function<void(IParagraphProperties&)>;
  void BeginParagraph();
  void AddParagraphSetter(ParagraphSetter setter) {
    paragraph_setters_.push_back(std::move(setter));
  }
  void ApplyParagraphSetters(IParagraphProperties& target);
  // A pPr starts over: properties, style, tab stops and the mark's formatting (the list, the
  // section break and the frame gathered so far stay).
  void BeginParagraphProperties();
  // The paragraph's own tab stops, frame and mark formatting, given to it with its mark.
  TabFormattingInfo& ParagraphTabs();
  ParagraphFrameFormattingBase& ParagraphFrame();
  void ResetParagraphFrame();
  // The mark's formatting starts from the defaults when the pPr's rPr opens.
  CharacterFormattingBase& ResetParagraphMarkFormatting();
  void SetParagraphMarkStyleIndex(int32_t index);
  // The paragraph's style, list and level as its pPr gives them.
  void SetParagraphStyleIndex(int32_t index) { paragraph_style_index_ = index; }
  static constexpr int32_t kNoNumbering = INT32_MIN;
  void SetParagraphNumberingId(int32_t id) { paragraph_numbering_id_ = id; }
  void SetParagraphListLevel(int32_t level) { paragraph_list_level_ = level; }
  int32_t ParagraphNumberingId() const { return paragraph_numbering_id_; }
  int32_t ParagraphListLevel() const { return paragraph_list_level_; }
  // Where run properties go: the run being read, or a style's, list level's or the document's
  // default properties while those are read.
  ICharacterProperties& RunFormatting();
  CharacterFormattingBase& PositionRunFormatting();
  void PushRunFormattingTarget(ICharacterProperties& target) {
    run_formatting_targets_.push_back(&target);
  }
  void PopRunFormattingTarget() {
    if (!run_formatting_targets_.empty()) run_formatting_targets_.pop_back();
  }
  void ResetRunFormatting();
  void SetRunCharacterStyleIndex(int32_t index);

  // The complex-script words of an rPr (rFonts cs, szCs, bCs, iCs) and whether it marks its text
  // right to left or complex script (rtl, cs). The model has one font, size, weight and slant per
  // run: a run so marked shows these in place of ascii, sz, b and i, as Word shows them for its
  // text.
  struct ComplexScriptFormatting {
    std::optional<std::u16string> font_name;
    std::optional<int32_t> double_size;
    std::optional<bool> bold;
    std::optional<bool> italic;
    std::optional<bool> complex_script;
    // Takes the values this leaves unset from `base` (a style below, the defaults).
    void Inherit(const ComplexScriptFormatting& base);
  };
  // The record of the rPr being read: the run's, or that of the target being written.
  ComplexScriptFormatting& RunComplexScriptFormatting();
  // The record read for a target (a style's formatting), taken away; empty when none was read.
  ComplexScriptFormatting TakeComplexScriptFormatting(const ICharacterProperties& target);
  // When the run's rPr, its character style, paragraph style or the defaults mark it complex
  // script, the run takes the complex-script font, size, bold and italic found the same way.
  void ApplyRunComplexScriptFormatting();

  // Styles by their id, the first of equal ids found; -1 when unknown.
  struct StyleInfo {
    std::string id;
    std::string parent_id;
    std::string linked_id;
    std::string next_id;
    int32_t index = -1;
    int32_t numbering_id = kNoNumbering;
    int32_t list_level = 0;
    ComplexScriptFormatting complex_script;
  };
  // The styles of one type in the order read, with their indexes by id.
  struct StyleInfos {
    std::vector<StyleInfo> infos;
    std::unordered_map<std::string, int32_t> indexes;
    std::unordered_map<int32_t, size_t> by_index;
    void Add(StyleInfo info);
    int32_t Lookup(std::string_view id) const;
    // The info of the model's style index, the first read; null when none.
    const StyleInfo* Find(int32_t index) const;
  };
  void AddParagraphStyleInfo(StyleInfo info) { paragraph_styles_.Add(std::move(info)); }
  void AddCharacterStyleInfo(StyleInfo info) { character_styles_.Add(std::move(info)); }
  int32_t LookupParagraphStyleIndex(std::string_view id) const;
  int32_t LookupCharacterStyleIndex(std::string_view id) const;
  void AddTableStyleInfo(StyleInfo info) { table_styles_.Add(std::move(info)); }
  void AddTableCellStyleInfo(StyleInfo info) { table_cell_styles_.Add(std::move(info)); }
  int32_t LookupTableStyleIndex(std::string_view id) const;
  int32_t LookupTableCellStyleIndex(std::string_view id) const;
  void AddNumberingStyleInfo(StyleInfo info) { numbering_styles_.Add(std::move(info)); }
  int32_t LookupNumberingStyleIndex(std::string_view id) const;
  bool TakeDefaultTableStyle();
  bool TakeDefaultTableCellStyle();
  // Only the first style marked default replaces the model's default style of its type.
  bool TakeDefaultParagraphStyle();
  bool TakeDefaultCharacterStyle();

  // Lists: abstract lists by their id and list instances by their numId, first match kept.
  void AddAbstractListInfo(const std::string& id, int32_t index) {
    abstract_list_indexes_.emplace(id, index);
  }
  struct ListLevelOverride {
    int32_t level_index = 0;
    bool override_start = false;
    int32_t new_start = 0;
    // A level of its own in place of the abstract list's one, when the override gives it.
    std::shared_ptr<ListLevel> level;
  };
  struct ListInfo {
    int32_t id = 0;
    std::string abstract_id;
    std::vector<ListLevelOverride> overrides;
  };
  void AddListInfo(ListInfo info) { list_infos_.push_back(std::move(info)); }
  // The model's list index of a numId: -2 for numId 0 (numbering off), -1 when unknown.
  int32_t LookupNumberingListIndex(int32_t numbering_id) const;
  // Fields of the current story: begin writes the code start mark, the instruction follows as
  // text, separate writes the code end mark, the result follows, end writes the result end mark
  // and puts the field into the story, the field open around it becoming its parent. A stray
  // separate or end is ignored; fields still open when the story ends are closed with it.
  void BeginField(bool disable_update);
  void SeparateField();
  Field* EndField();
  // A HYPERLINK field with its instruction written; the story keeps the link's info.
  void BeginHyperlink(const HyperlinkInfo& info);
  // Bookmarks and range permissions of the current story, made when the story ends.
  ImportPieceTableInfoBase& StoryMarks() { return *story_marks_; }
  // Where a mark met now lands: after a paragraph that has closed, its mark and so in the next
  // paragraph, for a start and an end alike.
  int32_t MarkPosition() const;

  // Relationship targets of the part being read (external ones as written).
  [[nodiscard]] std::optional<std::string> LookupRelationTarget(std::string_view id) const;

  // Reads a part of the package into another story (a header or footer), with that part's own
  // relationships; false when the part is missing.
  bool ImportStoryPart(const std::string& part, PieceTable& story, DestinationPtr initial);
  PieceTable& CurrentPieceTable() const { return *piece_table_; }
  InputPosition& Position() const { return *position_; }
  // An embedded chunk of the main story (a document of its own in the package), inserted where
  // it stands once the body is read.
  void AddAltChunkInfo(const std::string& relation_id);
  // Writes a pending paragraph mark before an object is inserted.
  void FlushParagraph() { FlushPendingParagraph(); }
  // A part of the package by its name (pictures), none when it is missing.
  [[nodiscard]] std::optional<std::vector<uint8_t>> ReadPackagePart(const std::string& name) const;
  // The picture a relationship of the current part names, decoded once per package part and
  // shared by every run that shows it; none for a target outside the package or no picture.
  std::unique_ptr<OfficeImageReference> LookupImageByRelationId(std::string_view id);
  // A note's story between its element's start and end, with the notes part's relationships.
  void BeginNoteStory(PieceTable& story, bool endnote, int32_t index);
  void EndNoteStory();
  // The note whose story is being read (endnote or not, its index).
  [[nodiscard]] std::optional<std::pair<bool, int32_t>> CurrentNote() const;
  // A note's reference run at the input position; in the note's own story its self-reference.
  void InsertNoteReference(bool endnote, int32_t index);
  // The model's index of a note by its id in the notes part, -1 when there is none.
  int32_t LookupNote(bool endnote, const std::string& id) const;
  void RegisterNote(bool endnote, const std::string& id, int32_t index);
  // Tables being read around the current content (a sectPr in a cell ends no section).
  static constexpr int32_t kMaxTableDepth = 32;
  int32_t TableDepth() const;
  void EnterTable(TableState state);
  void LeaveTable();
  TableState* CurrentTableState();
  // Writes the pending paragraph mark: a cell's content starts, or ends, with it.
  void BeginCellContent() { FlushPendingParagraph(); }
  int32_t CurrentParagraphIndex() const;
  int64_t EndedParagraphCount() const { return ended_paragraphs_; }
  // True from a table's end until a paragraph follows it.
  bool NeedsParagraphAfterTable() const { return needs_paragraph_after_table_; }
  void EndEmptyParagraph();
  // The sectPr of the paragraph being read: its section ends with the paragraph.
  void SetParagraphSectionSettings(SectionSettings settings);
  bool IsMainStory() const;

 protected:
  void ImportCore(Stream& stream) override;

 private:
  void ImportPackage(std::vector<uint8_t> bytes);
  std::unordered_map<std::string, std::string> ReadRelationships(const std::string& part) const;
  // The part a relationship of the main part with this type points at.
  [[nodiscard]] std::optional<std::string> FindRelatedPart(std::string_view type_suffix) const;
  void ImportPart(const std::string& part, std::string_view root, DestinationPtr initial);
  void ReadRelationTypes(const std::string& part);
  void ResolveStyleReferences();
  void ApplyStyleNumbering();
  void CreateNumberingLists();
  void ApplyParagraphNumbering(Paragraph& paragraph);
  void FlushPendingParagraph();
  void FinishStory();
  void InsertStoryMarks();
  void InsertAltChunks();
  void FormatMark(int32_t run_index);
  struct StoryState;
  std::unique_ptr<StoryState> EnterStory(PieceTable& story);
  void LeaveStory(std::unique_ptr<StoryState> saved);
  // Back to the story around the innermost note or text box, without finishing it.
  void LeaveInnerStory();
  void ImportNotesPart(const std::string& part, std::string_view root, DestinationPtr initial);
  struct ParagraphExtras;
  std::unique_ptr<ParagraphExtras> NewParagraphExtras() const;
  void ApplyParagraphExtras(Paragraph& paragraph, const ParagraphExtras& extras);

  qw::DocumentModel* model_;
  const Package* package_ = nullptr;
  std::string main_part_;
  std::vector<std::pair<std::string, std::string>> main_relation_types_;
  PieceTable* piece_table_ = nullptr;
  DestinationStack stack_;
  std::unique_ptr<InputPosition> position_;
  std::unique_ptr<CharacterFormattingBase> default_run_formatting_;
  bool pending_paragraph_ = false;
  std::vector<ParagraphSetter> paragraph_setters_;
  std::unique_ptr<ParagraphExtras> paragraph_extras_;
  // Those of the paragraph whose mark is pending.
  std::unique_ptr<ParagraphExtras> pending_extras_;
  int32_t paragraph_style_index_ = -1;
  int32_t paragraph_numbering_id_ = kNoNumbering;
  int32_t paragraph_list_level_ = 0;
  std::unique_ptr<SectionSettings> paragraph_section_settings_;
  bool pending_section_ = false;
  // The list of the paragraph whose mark is pending, given to it once the mark is written.
  int32_t pending_numbering_id_ = kNoNumbering;
  int32_t pending_list_level_ = 0;
  std::vector<TableState> tables_;
  int64_t ended_paragraphs_ = 0;
  bool needs_paragraph_after_table_ = false;
  std::vector<ICharacterProperties*> run_formatting_targets_;
  ComplexScriptFormatting run_complex_script_;
  int32_t run_character_style_index_ = -1;
  std::unordered_map<const ICharacterProperties*, ComplexScriptFormatting> target_complex_scripts_;
  std::vector<std::unique_ptr<ImportFieldInfo>> field_infos_;
  // The hyperlink infos of the fields open on field_infos_, by depth (null for other fields).
  std::vector<std::unique_ptr<HyperlinkInfo>> field_hyperlinks_;
  std::unique_ptr<ImportPieceTableInfoBase> story_marks_;
  bool finishing_story_ = false;
  std::vector<std::unique_ptr<StoryState>> note_stories_;
  // Embedded chunks: the part and the main story's position, in document order.
  std::vector<AltChunkInfo> alt_chunks_;
  // 0 for a document read on its own, 1 for a chunk read into one (AltChunkLevel).
  int32_t alt_chunk_depth_ = 0;
  // Pictures decoded so far, by package part (null for a part that holds no picture).
  std::unordered_map<std::string, std::shared_ptr<OfficeImage>> pictures_;
  std::vector<std::pair<bool, int32_t>> notes_;
  std::unordered_map<std::string, int32_t> footnote_ids_;
  std::unordered_map<std::string, int32_t> endnote_ids_;
  std::unordered_map<std::string, std::string> relations_;
  StyleInfos paragraph_styles_;
  StyleInfos character_styles_;
  StyleInfos numbering_styles_;
  StyleInfos table_styles_;
  StyleInfos table_cell_styles_;
  bool default_table_style_processed_ = false;
  bool default_table_cell_style_processed_ = false;
  bool default_paragraph_style_processed_ = false;
  bool default_character_style_processed_ = false;
  std::unordered_map<std::string, int32_t> abstract_list_indexes_;
  std::vector<ListInfo> list_infos_;
  // numId to the model's list index, the first list of an id kept.
  std::unordered_map<int32_t, int32_t> list_indexes_;
};

}  // namespace qw::docx
