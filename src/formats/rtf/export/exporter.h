// The RTF writer. ContentExporter walks the document into the body text, collecting fonts,
// colours, styles and users in the ExportHelper as it goes; Exporter then writes the header from
// those collections and appends the body.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "formats/rtf/export/builder.h"
#include "model/export/document_model_exporter.h"
#include "model/formatting/character_formatting_info.h"
#include "model/formatting/paragraph_formatting_info.h"
#include "model/formatting/table_infos.h"

namespace qw {
class AbstractListLevel;
class CharacterStyle;
class MergedCharacterProperties;
class MergedParagraphProperties;
class TableBorders;
class AbstractNumberingList;
class ListLevelCollection;
class NumberingList;
template <typename List>
class OwningListCollection;
using NumberingListCollection = OwningListCollection<NumberingList>;
struct BorderInfo;
struct TableFloatingPositionInfo;
class CharacterFormattingOptions;
class CustomDocumentModel;
class DocumentNumbering;
class DocumentOptions;
class DocumentProtection;
class DocumentSettings;
class DocumentStories;
class FrameProperties;
enum class ParagraphFrameTextWrapType : uint8_t;
class RangePermission;
class RtfDocumentExporterOptions;
class TabFormattingInfo;
class TableCell;
struct WidthUnitInfo;
struct HeightUnitInfo;
enum class RichEditTableRowAlignment : uint8_t;
enum class ShadingPattern : uint8_t;
enum class VerticalAlignment : uint8_t;
enum class BorderLineStyle : uint8_t;
}  // namespace qw

namespace qw::rtf {

// The Windows character set a font needs for the text: from the text's script (Cyrillic 204,
// Greek 161, Hebrew 177, Arabic 178, Thai 222, Korean 129, Japanese 128, Chinese 134 or 136,
// Vietnamese 163), and for Latin text the first of the Western (0), Central European (238),
// Turkish (162) and Baltic (186) sets that holds it; 0 for ASCII.
int32_t WindowsCharsetOfText(std::u16string_view text);

// The collections every writer of one export shares.
class ExportHelper {
 public:
  // The engine's default font, registered first so that it is font 0.
  static constexpr std::u16string_view kDefaultFontName = u"Calibri";

  ExportHelper();

  int32_t DefaultFontIndex() const { return 0; }
  // Names compare without regard to case; an empty name is the default font.
  int32_t GetFontNameIndex(std::u16string_view name);
  // The character set of a font is the one its first text beyond the Western set needs; a font
  // that has one keeps it.
  void RecordFontCharset(int32_t font_index, std::u16string_view text);
  // A symbol font's bytes name its glyphs (readers take them for the private range U+F0xx).
  bool IsSymbolFont(int32_t font_index) const;
  // 0 and transparent white are the automatic colour 0.
  int32_t GetColorIndex(AlphaColor color);
  // An opaque colour for a translucent one, as if painted on white.
  static AlphaColor BlendWithWhite(AlphaColor color);
  // The user's place in the user table plus 1, a fixed group number, or 0.
  int32_t GetUserIndex(const RangePermission& permission) const;
  bool SupportStyle() const { return true; }

  const std::vector<std::u16string>& FontNamesCollection() const { return font_names_; }
  std::map<int32_t, int32_t>& FontCharsetTable() { return font_charsets_; }
  const std::vector<AlphaColor>& ColorCollection() const { return colors_; }
  std::unordered_map<std::u16string, int32_t>& ParagraphStylesCollectionIndex() {
    return paragraph_styles_;
  }
  std::unordered_map<std::u16string, int32_t>& CharacterStylesCollectionIndex() {
    return character_styles_;
  }
  std::unordered_map<std::u16string, int32_t>& TableStylesCollectionIndex() {
    return table_styles_;
  }
  std::vector<std::u16string>& StylesCollection() { return styles_; }
  // In the order written: abstract list id and its "\list" text.
  std::vector<std::pair<int32_t, std::u16string>>& ListCollection() { return lists_; }
  std::map<int32_t, int32_t>& ListOverrideCollectionIndex() { return list_override_index_; }
  std::vector<std::u16string>& ListOverrideCollection() { return list_overrides_; }
  std::vector<std::u16string>& UserCollection() { return users_; }
  const std::optional<std::u16string>& DefaultCharacterProperties() const {
    return default_character_properties_;
  }
  void SetDefaultCharacterProperties(std::u16string value) {
    default_character_properties_ = std::move(value);
  }
  const std::optional<std::u16string>& DefaultParagraphProperties() const {
    return default_paragraph_properties_;
  }
  void SetDefaultParagraphProperties(std::u16string value) {
    default_paragraph_properties_ = std::move(value);
  }

 private:
  std::vector<std::u16string> font_names_;
  std::unordered_map<std::u16string, int32_t> font_index_;  // by folded name
  std::map<int32_t, int32_t> font_charsets_;
  std::vector<AlphaColor> colors_;
  std::unordered_map<AlphaColor, int32_t> color_index_;
  std::unordered_map<std::u16string, int32_t> paragraph_styles_;
  std::unordered_map<std::u16string, int32_t> character_styles_;
  std::unordered_map<std::u16string, int32_t> table_styles_;
  std::vector<std::u16string> styles_;
  std::vector<std::pair<int32_t, std::u16string>> lists_;
  std::map<int32_t, int32_t> list_override_index_;
  std::vector<std::u16string> list_overrides_;
  std::vector<std::u16string> users_;
  std::optional<std::u16string> default_character_properties_;
  std::optional<std::u16string> default_paragraph_properties_;
};

// What the property keyword writers share.
class PropertiesExporter {
 public:
  PropertiesExporter(qw::DocumentModel& document_model, Builder& builder, ExportHelper& helper)
      : document_model_(&document_model), builder_(&builder), helper_(&helper) {}

  void WriteBorder(const BorderInfo& border);
  // Nothing for a Nil width; a width type outside the known ones is an internal error.
  void WriteWidthUnit(const WidthUnitInfo& width, std::string_view type_keyword,
                      std::string_view value_keyword, bool always_write_value = false);
  // For margins and spacing, which RTF has in twips only: another unit writes nothing.
  void WriteWidthUnitInTwips(const WidthUnitInfo& width, std::string_view type_keyword,
                             std::string_view value_keyword);
  static bool IsWidthUnitSet(const WidthUnitInfo& width);
  void WriteBoolKeyword(std::string_view keyword, bool value);
  // A floating table's anchors, position and distances from the text.
  void WriteFloatingPosition(const TableFloatingPositionInfo& position);

 protected:
  qw::DocumentModel& DocumentModel() const { return *document_model_; }
  // The model at its lower tier (units, default properties, styles, capabilities) and its lists.
  CustomDocumentModel& CustomModel() const;
  DocumentNumbering& Numbering() const;
  Builder& RtfBuilder() const { return *builder_; }
  ExportHelper& Helper() const { return *helper_; }
  int32_t Twips(int32_t model_units) const;

 private:
  qw::DocumentModel* document_model_;
  Builder* builder_;
  ExportHelper* helper_;
};

// Table keywords: the six table borders and the default cell margins. The table-style form
// writes the margins with its own keywords.
class TablePropertiesExporter : public PropertiesExporter {
 public:
  struct Keywords {
    // top, left, bottom, right, inside horizontal, inside vertical
    std::string_view borders[6];
    // left, bottom, right and top: each its type keyword, then its value keyword
    std::string_view margins[8];
  };
  using PropertiesExporter::PropertiesExporter;
  virtual ~TablePropertiesExporter() = default;
  TablePropertiesExporter(const TablePropertiesExporter&) = delete;
  TablePropertiesExporter& operator=(const TablePropertiesExporter&) = delete;

  // Each border only when it is not the default.
  void WriteTableBorders(const TableBorders& borders);
  // The margins left, bottom, right and top, each when it is used and set.
  void WriteTableCellMargins(const WidthUnitInfo* const (&margins)[4], const bool (&used)[4]);
  // One keyword for each look flag that is set.
  void WriteTableLook(RichEditTableLookTypes look);

 protected:
  virtual const Keywords& GetKeywords() const;
};

class TableStyleTablePropertiesExporter final : public TablePropertiesExporter {
 public:
  using TablePropertiesExporter::TablePropertiesExporter;

 protected:
  const Keywords& GetKeywords() const override;
};

// Row keywords, shared by table rows and table styles.
class TableRowPropertiesExporter : public PropertiesExporter {
 public:
  using PropertiesExporter::PropertiesExporter;

  // \trqc, \trqr, and \trql when `write_left` (a row writes nothing for the default).
  void WriteRowAlignment(RichEditTableRowAlignment alignment, bool write_left);
  void WriteRowHeight(const HeightUnitInfo& height);
  void WriteRowHeader(bool value);
  void WriteRowCantSplit(bool value);
  void WriteWidthBefore(const WidthUnitInfo& width);
  void WriteWidthAfter(const WidthUnitInfo& width);
  void WriteCellSpacing(const WidthUnitInfo& spacing);
};

// Cell keywords. The table-style form has its own keywords for most of them and writes only the
// borders that differ from the default.
class TableCellPropertiesExporter : public PropertiesExporter {
 public:
  struct Keywords {
    std::string_view background;
    std::string_view foreground;
    std::string_view shading;
    std::string_view no_wrap;
    std::string_view vertical_top;
    std::string_view vertical_center;
    std::string_view vertical_bottom;
    // The diagonal borders: the model has none, so they are never written.
    std::string_view diagonal_up;
    std::string_view diagonal_down;
    // top, left, bottom, right
    std::string_view borders[4];
  };
  using PropertiesExporter::PropertiesExporter;
  virtual ~TableCellPropertiesExporter() = default;
  TableCellPropertiesExporter(const TableCellPropertiesExporter&) = delete;
  TableCellPropertiesExporter& operator=(const TableCellPropertiesExporter&) = delete;

  // `Both` has no cell form; centred is the nearest.
  void WriteCellVerticalAlignment(VerticalAlignment alignment);
  // Colours that are empty or transparent white write nothing.
  void WriteCellBackgroundColor(AlphaColor color);
  void WriteCellForegroundColor(AlphaColor color);
  void WriteCellShading(ShadingPattern shading);
  void WriteCellNoWrap(bool value);
  // A cell writes all four borders, a Nil border as none.
  virtual void WriteCellBasicBorders(const BorderInfo& top, const BorderInfo& left,
                                     const BorderInfo& bottom, const BorderInfo& right);

 protected:
  virtual const Keywords& GetKeywords() const;
  void WriteCellBorder(std::string_view keyword, const BorderInfo& border);
};

class TableStyleTableCellPropertiesExporter final : public TableCellPropertiesExporter {
 public:
  using TableCellPropertiesExporter::TableCellPropertiesExporter;

  void WriteCellBasicBorders(const BorderInfo& top, const BorderInfo& left,
                             const BorderInfo& bottom, const BorderInfo& right) override;

 protected:
  const Keywords& GetKeywords() const override;
};

class CharacterPropertiesExporter : public PropertiesExporter {
 public:
  CharacterPropertiesExporter(qw::DocumentModel& document_model, Builder& builder,
                              ExportHelper& helper, const RtfDocumentExporterOptions& options)
      : PropertiesExporter(document_model, builder, helper), options_(&options) {}

  struct Checks {
    bool color_only_when_not_automatic = false;
    bool size_only_when_set = false;
    bool font_only_when_set = false;
    // The size even at 12 points: a reader takes a default group without a size as 10 points.
    bool size_even_when_implied = false;
    // What a reader gives each value left unsaid, where not \plain's: the values of the text's
    // styles (StyleCharacterValues), or of the style a style is based on.
    const MergedCharacterProperties* styles = nullptr;
  };
  void ExportCharacterProperties(const CharacterFormattingInfo& info,
                                 const CharacterFormattingOptions& used, Checks checks);
  void ExportParagraphMarkProperties(const CharacterFormattingInfo& info,
                                     const MergedCharacterProperties* styles);

 private:
  // A run has one font, size, weight and slant for all of its text. Other readers take the
  // associated ones (\af, \afs, \ab, \ai after \rtlch) for Arabic or Hebrew text, and without
  // them show it in their own defaults: the values written for the run are said for complex
  // scripts too (our reader skips them).
  struct ComplexScriptValues {
    std::optional<bool> bold;
    std::optional<bool> italic;
    std::optional<int32_t> font_index;
    std::optional<int32_t> double_size;
  };
  void WriteComplexScriptValues(const ComplexScriptValues& values);
  // \f and \fs, their complex-script twins kept in `complex`.
  void WriteFont(const std::u16string& name, ComplexScriptValues& complex);
  void WriteSize(int32_t double_size, ComplexScriptValues& complex);
  // These two say the Latin values and gather their complex-script twins into `complex`, which
  // their caller writes once.
  void ExportCommonProperties(const CharacterFormattingInfo& info,
                              const CharacterFormattingOptions* used, Checks checks,
                              ComplexScriptValues& complex);
  void WriteValuesLeftToTheStyles(const CharacterFormattingInfo& info,
                                  const CharacterFormattingOptions* used, Checks checks,
                                  bool color_written, ComplexScriptValues& complex);
  bool WritesFont(const CharacterFormattingInfo& info, const CharacterFormattingOptions* used,
                  Checks checks);
  bool WritesSize(const CharacterFormattingInfo& info, const CharacterFormattingOptions* used,
                  Checks checks) const;
  const RtfDocumentExporterOptions* options_;
};

class ParagraphPropertiesExporter : public PropertiesExporter {
 public:
  using PropertiesExporter::PropertiesExporter;

  void ExportParagraphProperties(const Paragraph& paragraph, int32_t nesting_level);
  // For styles and the document defaults: alignment left out when it is Left, if asked.
  void ExportParagraphPropertiesCore(const ParagraphFormattingInfo& info,
                                     bool check_default_alignment);
  void ExportTabs(const TabFormattingInfo& tabs);

 protected:
  virtual void WriteFrameWrapType(ParagraphFrameTextWrapType type);

 private:
  void WriteFrameProperties(const FrameProperties& frame);
  void WriteBorders(const ParagraphFormattingInfo& info);
  void WriteAlignment(ParagraphAlignment alignment);
  void WriteIndentsAndSpacing(const ParagraphFormattingInfo& info);
  void WriteLineSpacing(ParagraphLineSpacing type, float value);
  // The model's default paragraph formatting, which the writer puts into \defpap.
  const ParagraphFormattingInfo& DocumentDefaults() const;
};

class TableExporter;
class ContentExporter;

// The list table and the list override table into the helper.
class NumberingListExporter {
 public:
  explicit NumberingListExporter(ContentExporter& content);
  virtual ~NumberingListExporter() = default;
  // The lists [start_index, start_index + count) and the abstract lists they use, each once.
  void Export(const NumberingListCollection& lists, int32_t start_index, int32_t count);

 protected:
  virtual void ExportAbstractNumberingList(AbstractNumberingList& list);
  virtual void ExportListLevels(const ListLevelCollection& levels);
  virtual void ExportListLevelText(std::u16string_view display_format, int32_t template_code);
  virtual void ExportListOverride(qw::NumberingList& list);
  virtual void ExportListOverrideId(qw::NumberingList& list);
  virtual void ExportNumberingListTable(
      const std::vector<const AbstractNumberingList*>& abstract_lists);
  virtual void ExportAbstractNumberingLists(
      const std::vector<const AbstractNumberingList*>& abstract_lists);
  virtual void ExportListOverrideTable(const NumberingListCollection& lists, int32_t start_index,
                                       int32_t count);

 private:
  void ExportListLevel(const AbstractListLevel& level);

  ContentExporter* content_;
  std::unique_ptr<Builder> builder_;
  CharacterPropertiesExporter character_properties_exporter_;
  ParagraphPropertiesExporter paragraph_properties_exporter_;
};

class ContentExporter : public DocumentModelExporter {
 public:
  ContentExporter(qw::DocumentModel& document_model,
                  std::shared_ptr<RtfDocumentExporterOptions> options, ExportHelper& helper);
  ~ContentExporter() override;

  // The body into this writer's builder; the header is the entry's (Exporter).
  void Export();
  // The body alone as bytes.
  void Export(Stream& stream) override;
  using DocumentModelExporter::Export;
  Builder& RtfBuilder() const { return *builder_; }
  std::unique_ptr<Builder> CreateRtfBuilder() const;
  ExportHelper& Helper() const { return *helper_; }
  const RtfDocumentExporterOptions& RtfOptions() const { return *options_; }
  CharacterPropertiesExporter& CharacterProperties() { return character_properties_exporter_; }
  ParagraphPropertiesExporter& ParagraphProperties() { return paragraph_properties_exporter_; }
  // The model at its lower tier (units, caches, default properties, styles, capabilities), and
  // the concerns of the document root the body writes.
  CustomDocumentModel& CustomModel() const;
  DocumentNumbering& Numbering() const;
  qw::DocumentProtection& Protection() const;
  qw::DocumentSettings& DocumentSettings() const;
  DocumentStories& Stories() const;
  qw::DocumentOptions& DocumentOptions() const;

  // "\pard\plain", the paragraph keywords, the runs and the mark's own formatting.
  void ExportParagraphCore(const Paragraph& paragraph, int32_t nesting_level,
                           uint32_t conditional_types, int32_t table_style_index);
  // A run's formatting against what a reader gives it after \plain: its paragraph's styles and
  // the character style its group names (null for none).
  void WriteRunCharacterProperties(const TextRunBase& run, const CharacterStyle* style);
  // A text box's story, walked like the main text.
  void ExportTextBoxContent() { ExportPieceTableContent(); }

  void ExportBookmarkStart(const Bookmark& bookmark) override;
  void ExportBookmarkEnd(const Bookmark& bookmark) override;
  void ExportRangePermissionStart(const RangePermission& permission) override;
  void ExportRangePermissionEnd(const RangePermission& permission) override;

 protected:
  void ExportFirstPageHeader(SectionHeader& header, bool linked_to_previous) override;
  void ExportOddPageHeader(SectionHeader& header, bool linked_to_previous) override;
  void ExportEvenPageHeader(SectionHeader& header, bool linked_to_previous) override;
  void ExportFirstPageFooter(SectionFooter& footer, bool linked_to_previous) override;
  void ExportOddPageFooter(SectionFooter& footer, bool linked_to_previous) override;
  void ExportEvenPageFooter(SectionFooter& footer, bool linked_to_previous) override;
  void ExportFieldCodeStartRun(const FieldCodeStartRun& run) override;
  void ExportFieldCodeEndRun(const FieldCodeEndRun& run) override;
  void ExportFieldResultEndRun(const FieldResultEndRun& run) override;
  void ExportFootNoteRun(const FootNoteRun& run) override;
  void ExportEndNoteRun(const EndNoteRun& run) override;
  void ExportFloatingObjectAnchorRun(const FloatingObjectAnchorRun& run) override;
  void ExportInlinePictureRun(const InlinePictureRun& run) override;
  int32_t ExportParagraph(const Paragraph& paragraph) override;
  void ExportSection(Section& section) override;
  void ExportTextRun(const TextRun& run) override;
  int32_t ExportTable(const TableExportInfo& table_info) override;
  void ExportParagraphs(int32_t from, int32_t to) override;
  bool ShouldExportHiddenText() const override { return true; }
  std::u16string ClassName() const override { return u"RtfContentExporter"; }

 private:
  void ExportDocumentSettings();
  bool ShouldExportDocumentInformation() const { return HasDocumentPassword(); }
  bool HasDocumentPassword() const;
  bool HasModernPasswordHash() const;
  void ExportDocumentInformation();
  void ExportPasswordInformation();
  void ExportModernPasswordHash();
  void ExportLegacyPasswordHash();
  void ExportPageBackground();
  void ExportDocumentProtectionProperties();
  void ExportFootNoteSettings();
  void ExportSectionProperties(const Section& section);
  void ExportSectionColumns(const Section& section);
  void ExportSectionPageNumbering(const Section& section);
  void ExportSectionNotes(const Section& section);
  void ExportHeaderFooter(SectionHeaderFooterBase& story, std::string_view keyword,
                          bool linked_to_previous);
  void ExportNoteReference(const FootNoteRunBase& run, bool end_note);
  // The character style whose \cs the run's group names, or null.
  const CharacterStyle* WrittenCharacterStyle(const TextRunBase& run) const;
  void WriteCharacterStyle(const CharacterStyle* style);
  void ExportDefaultProperties();
  void ExportNumberingLists();
  void CollectRangePermissionUsers();
  bool IsLastParagraphOfMainStory(const Paragraph& paragraph) const;
  // The last paragraph of a note with text in it: its note's group ends it, without \par.
  bool EndsWithItsGroup(const Paragraph& paragraph) const;

  ExportHelper* helper_;
  std::shared_ptr<RtfDocumentExporterOptions> options_;
  std::unique_ptr<Builder> builder_;
  CharacterPropertiesExporter character_properties_exporter_;
  ParagraphPropertiesExporter paragraph_properties_exporter_;
  // The paragraph the walk is at: a top table that does not hold it (a damaged table structure)
  // is not written again for it.
  int32_t current_paragraph_index_ = 0;
  // Permission boundaries are numbered per story in the order they start.
  std::map<const RangePermission*, int32_t> permission_numbers_;
};

// One export: the body through ContentExporter, then the header written before it.
class Exporter : public CustomDocumentModelExporter {
 public:
  Exporter(qw::DocumentModel& document_model, std::shared_ptr<IExporterOptions> options);
  ~Exporter() override;

  std::u16string ExportToText();
  std::unique_ptr<ChunkedStringBuilder> ExportSaveMemory() override;
  void Export(Stream& stream) override;

 protected:
  std::u16string ClassName() const override { return u"RtfExporter"; }

 private:
  void WriteDocument();
  void WriteFontTable();
  void WriteFontEntry(int32_t index, const std::u16string& name);
  void WriteColorTable();
  void WriteDocumentVariables();

  std::shared_ptr<RtfDocumentExporterOptions> rtf_options_;
  ExportHelper helper_;
  std::unique_ptr<ContentExporter> content_exporter_;
  std::unique_ptr<Builder> builder_;
};

// The style sheet: paragraph styles base first, then character and table styles; every style
// gets the number the body refers to.
class StyleExporter {
 public:
  StyleExporter(qw::DocumentModel& document_model, ContentExporter& content);
  void ExportStyleSheet();

 private:
  int32_t GetNextFreeStyleNumber() { return next_style_number_++; }
  void ExportParagraphStyles();
  void ExportCharacterStyles();
  void ExportTableStyles();
  void WriteStyleName(const std::u16string& name);
  // Writes `keyword` with the number of the style named `name`, when that style has one already;
  // answers whether it did.
  bool WriteStyleNumber(std::string_view keyword,
                        const std::unordered_map<std::u16string, int32_t>& numbers,
                        const std::u16string& name);
  // A style's own properties over the document's defaults. `inherited`: what a reader takes from
  // the style it is based on, left unsaid.
  void ExportStyleCharacterProperties(MergedCharacterProperties character,
                                      const MergedCharacterProperties* inherited = nullptr);
  void ExportStyleParagraphProperties(MergedParagraphProperties paragraph,
                                      bool check_default_alignment);

  qw::DocumentModel* document_model_;
  ContentExporter* content_;
  std::unique_ptr<Builder> builder_;
  CharacterPropertiesExporter character_properties_exporter_;
  ParagraphPropertiesExporter paragraph_properties_exporter_;
  int32_t next_style_number_ = 0;
};

// Writes a top table and the tables nested in it; answers the last paragraph it covered.
int32_t ExportRtfTable(ContentExporter& content, qw::Table& table);

// Inline pictures as "\*\shppict" (a WMF one bare); floating objects as "\shp".
void ExportInlinePicture(ContentExporter& content, const InlinePictureRun& run);
void ExportFloatingObject(ContentExporter& content, const FloatingObjectAnchorRun& run);

}  // namespace qw::rtf
