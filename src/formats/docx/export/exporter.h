// The DOCX writer. WordProcessingMLBaseExporter turns the model walk into WordprocessingML markup
// (paragraphs, runs, fields, range permissions, notes references, tables, and the run, paragraph
// and section properties); Exporter adds the package around it: the parts, their relationships
// and content types, headers, footers, notes, styles, numbering and settings, and the encrypted
// container when the document has a password.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "model/export/document_model_exporter.h"
#include "model/formatting/paragraph_formatting_info.h"
#include "model/formatting/unit_infos.h"

namespace qw {
class AbstractListLevel;
class FloatingObjectProperties;
struct FootNoteInfo;
class FrameProperties;
class TableStyle;
class OfficeImage;
class BordersBase;
class CellMargins;
class CharacterFormattingBase;
class DocumentNumbering;
class FootNoteBase;
class OpenXmlDocumentExporterOptions;
class ParagraphFormattingBase;
class StyleBase;
class TableCellProperties;
class TableProperties;
class TableRowProperties;
class TextBoxFloatingObjectContent;
class Shape;
enum class MergingState : uint8_t;
class TabFormattingInfo;
struct TableFloatingPositionInfo;
class XmlWriter;
class ZipWriter;
struct BorderInfo;
class DocumentModelUnitConverter;
class TextBoxProperties;
class WebSettings;
}  // namespace qw

namespace qw::docx {

inline constexpr std::string_view kWordProcessingMLNamespace =
    "http://schemas.openxmlformats.org/wordprocessingml/2006/main";
inline constexpr std::string_view kOfficeRelationshipsNamespace =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships";

class WordProcessingMLBaseExporter : public DocumentModelExporter {
 public:
  WordProcessingMLBaseExporter(qw::DocumentModel& document_model,
                               std::shared_ptr<IExporterOptions> options);
  ~WordProcessingMLBaseExporter() override;

  // "auto" for the empty and the transparent colour, else six upper-case hexadecimal digits.
  static std::string ConvertColorToString(AlphaColor color);
  // Leading or trailing spaces, or two in a row, need xml:space="preserve" to survive reading.
  static bool ShouldPreserveSpace(std::u16string_view text);

 protected:
  XmlWriter& Writer() const { return *document_content_writer_; }
  XmlWriter* DocumentContentWriter() const { return document_content_writer_; }
  void SetDocumentContentWriter(XmlWriter* writer) { document_content_writer_ = writer; }
  // The parts of the model the markup is written from.
  DocumentNumbering& Numbering() const;
  qw::WebSettings& WebSettings() const;

  // Markup primitives: "Wp" ones put names in the WordprocessingML namespace with prefix "w".
  void WriteWpStartElement(std::string_view name);
  void WriteWpEndElement();
  void WriteWpEmptyElement(std::string_view name);
  void WriteWpStringAttribute(std::string_view name, std::string_view value);
  void WriteWpStringAttribute(std::string_view name, std::u16string_view value);
  void WriteWpIntAttribute(std::string_view name, int64_t value);
  void WriteWpBoolAttribute(std::string_view name, bool value);
  void WriteWpStringValue(std::string_view name, std::string_view value);
  void WriteWpStringValue(std::string_view name, std::u16string_view value);
  void WriteWpIntValue(std::string_view name, int64_t value);
  void WriteWpBoolValue(std::string_view name, bool value);
  int32_t Twips(int32_t model_units) const;

  // The walk's hooks. Hidden text is written with its vanish property, not dropped.
  bool ShouldExportHiddenText() const override { return true; }
  void ExportSection(Section& section) override;
  // Headers and footers are not written inline: their references go into the section's
  // properties and their content into parts of their own.
  void ExportSectionHeadersFooters(Section&) override {}
  int32_t ExportParagraph(const Paragraph& paragraph) override;
  void ExportTextRun(const TextRun& run) override;
  void ExportFieldCodeStartRun(const FieldCodeStartRun& run) override;
  void ExportFieldCodeEndRun(const FieldCodeEndRun& run) override;
  void ExportFieldResultEndRun(const FieldResultEndRun& run) override;
  void ExportFootNoteRun(const FootNoteRun& run) override;
  void ExportEndNoteRun(const EndNoteRun& run) override;
  void ExportRangePermissionStart(const RangePermission& permission) override;
  void ExportRangePermissionEnd(const RangePermission& permission) override;
  int32_t ExportTable(const TableExportInfo& table_info) override;
  void ExportTableGrid(const qw::Table& table);
  void ExportTableFloatingPosition(const TableFloatingPositionInfo& position);
  void ExportTableRow(const TableRow& row, const TableExportInfo& table_info) override;
  void ExportTableCell(const TableCell& cell, const TableExportInfo& table_info) override;

  // Notes: the reference run in the text and the self reference inside the note's story.
  virtual void ExportFootNoteReference(const FootNoteRunBase& run) = 0;
  virtual void ExportEndNoteReference(const FootNoteRunBase& run) = 0;
  // A note's run: the note's own mark (own_mark) inside a note of its kind, else the reference.
  void ExportNoteRun(
      const FootNoteRunBase& run, bool in_own_note, std::string_view own_mark,
      void (WordProcessingMLBaseExporter::*export_reference)(const FootNoteRunBase&));
  void ExportNoteContent(const FootNoteBase& note, int32_t id, std::string_view element_name);

  // Text, breaks and tabs of one run.
  void ExportTextRunContent(std::u16string_view text);
  void ExportTextCore(std::u16string_view text);
  void ExportFieldChar(const TextRunBase& run, std::string_view type, bool disable_update);

  // Run properties.
  bool ShouldExportRunProperties(const TextRunBase& run) const;
  void ExportRunProperties(const TextRunBase& run);
  void ExportRunPropertiesCore(const CharacterFormattingBase& properties);
  void ExportStyleRunProperties(const CharacterFormattingBase& properties);
  virtual std::u16string PrepareFontName(const std::u16string& name) { return name; }

  // Paragraph properties.
  bool ShouldExportParagraphProperties(const Paragraph& paragraph) const;
  void ExportParagraphProperties(const Paragraph& paragraph);
  // The formatting children of a "pPr"; `numbering` and `tabs` are written at their places.
  void ExportParagraphPropertiesCore(const ParagraphFormattingBase& properties, bool defaults,
                                     const std::function<void()>& frame,
                                     const std::function<void()>& numbering,
                                     const std::function<void()>& tabs);
  void ExportParagraphNumbering(int32_t list_index, int32_t level);
  void ExportParagraphBorders(const ParagraphFormattingBase& properties, bool defaults);
  void ExportParagraphBackground(AlphaColor color);
  void ExportParagraphSpacing(const ParagraphFormattingBase& properties);
  void ExportParagraphIndentation(const ParagraphFormattingBase& properties);
  void ExportParagraphOutlineLevel(int32_t level);
  void ExportParagraphFrame(const qw::FrameProperties& frame);
  static bool IsNumberingListIndexValid(int32_t index) { return index == -2 || index >= 0; }
  int64_t CalcLineSpacingValue(ParagraphLineSpacing type, float value) const;
  void ExportTabs(const TabFormattingInfo& tabs);
  void ExportParagraphBorder(std::string_view name, const BorderInfo& border);
  void ExportShading(AlphaColor color);

  // Tables.
  void ExportWidthUnit(std::string_view name, WidthUnitType type, int32_t value);
  // A border of style Nil writes nothing; None writes "nil" in cells, the full set elsewhere.
  void ExportBorder(std::string_view name, const BorderInfo& border, bool nil_when_none);
  void ExportBorders(std::string_view name, const BordersBase& borders, bool cell);
  void ExportCellMargins(std::string_view name, const CellMargins& margins);
  void ExportTableConditionalStyles(TableStyle& style);
  void ExportTablePropertiesCore(const TableProperties& properties, bool table_mode);
  void ExportTableRowPropertiesCore(const TableRowProperties& properties, bool style_mode);
  void ExportTableCellPropertiesCore(const TableCellProperties& properties, bool borders,
                                     int32_t column_span, MergingState merging);

  // Section properties.
  bool ShouldExportSectionProperties(const Paragraph& paragraph) const;
  void ExportSectionProperties(Section& section);
  void ExportSectionPropertiesCore(Section& section);
  void ExportSectionNote(std::string_view name, const FootNoteInfo& info,
                         const FootNoteInfo& defaults);
  void ExportSectionPage(Section& section);
  void ExportSectionMargins(Section& section);
  void ExportSectionLineNumbering(Section& section);
  void ExportSectionPageNumbering(Section& section);
  void ExportSectionColumns(Section& section);

  // "P", "C", "T", "TC" or "N" and the style's index in its collection, deleted ones counted.
  // The web settings' body block, named alike by the web settings part and the paragraphs; a
  // fixed number keeps two saves of one document byte for byte equal.
  static constexpr int32_t kWebSettingsDivId = 1;

  static std::string StyleId(std::string_view kind, int32_t index);
  static int32_t NumberingListId(int32_t list_index) {
    return list_index == -2 ? 0 : list_index + 1;
  }

 private:
  XmlWriter* document_content_writer_ = nullptr;  // not owned
  int32_t field_code_depth_ = 0;
  int32_t range_permission_counter_ = 0;
  std::map<const RangePermission*, int32_t> range_permission_id_map_;
};

// A document variable's value as the settings part keeps it: "_xHHHH_" for what XML cannot
// carry, "_x005F_" for an underscore that would read as such a code, "(empty)" for nothing.
std::u16string EscapeVariableValue(std::u16string_view value);
// The room (left and right, top and bottom, in EMU) a frame of the size takes beyond its extent
// when rotated (sixty-thousandths of a degree), in single precision as Word computes it.
std::array<int64_t, 2> EffectExtent(int64_t width, int64_t height, int32_t rotation);
// A VML style number: about seven significant digits, no trailing zeros, a full stop whatever
// the locale (1441 twips in points: "72.05").
std::string FormatVmlNumber(double value);
// The style text of a text box's VML shape: size, z-order, distances, position, relative sizes,
// wrapping, anchoring and rotation.
std::string VmlTextBoxStyle(const FloatingObjectProperties& properties,
                            const TextBoxProperties& text_box, const Shape* shape,
                            const DocumentModelUnitConverter& units);
// A level's display format ("%0:s.%1:s.") as level text ("%1.%2"); other text unchanged.
std::u16string LevelTextFromDisplayFormat(std::u16string_view pattern);

class Exporter final : public WordProcessingMLBaseExporter {
 public:
  Exporter(qw::DocumentModel& document_model, std::shared_ptr<IExporterOptions> options);
  ~Exporter() override;

  // Writes the package to the stream; encrypted when the document has a password.
  void Export(Stream& stream) override;
  using WordProcessingMLBaseExporter::Export;
  // The package bytes, never encrypted.
  std::vector<uint8_t> ExportPackage();

 protected:
  std::u16string ClassName() const override { return u"OpenXmlExporter"; }
  std::u16string PrepareFontName(const std::u16string& name) override;
  void ExportFootNoteReference(const FootNoteRunBase& run) override;
  void ExportEndNoteReference(const FootNoteRunBase& run) override;
  void ExportBookmarkStart(const Bookmark& bookmark) override;
  void ExportBookmarkEnd(const Bookmark& bookmark) override;
  void ExportFirstPageHeader(SectionHeader& header, bool linked_to_previous) override;
  void ExportOddPageHeader(SectionHeader& header, bool linked_to_previous) override;
  void ExportEvenPageHeader(SectionHeader& header, bool linked_to_previous) override;
  void ExportFirstPageFooter(SectionFooter& footer, bool linked_to_previous) override;
  void ExportOddPageFooter(SectionFooter& footer, bool linked_to_previous) override;
  void ExportEvenPageFooter(SectionFooter& footer, bool linked_to_previous) override;
  void ExportInlinePictureRun(const InlinePictureRun& run) override;
  void ExportFloatingObjectAnchorRun(const FloatingObjectAnchorRun& run) override;

 private:
  struct DrawingObject;
  // The pictures one part refers to: its relationships and the pictures already stored for it.
  struct PictureScope {
    std::vector<std::pair<std::string, std::string>> relations;
    std::map<const OfficeImage*, std::string> written;
  };
  using PairList = std::vector<std::pair<std::string, std::string>>;

  // Generates one XML part with `content` and adds it to the package.
  template <typename Content>
  void AddXmlPart(std::string_view entry_name, Content&& content);
  void InitializeExport();
  void RegisterNamespaces();
  void ExportDocumentContent();
  std::string ExportHeaderFooter(qw::PieceTable& story, bool header);
  // Each writes its part and answers the relationship id the section refers to it by.
  std::string ExportHeader(qw::PieceTable& story);
  std::string ExportFooter(qw::PieceTable& story);
  void ExportHeaderFooterReference(qw::PieceTable& story, bool header, std::string_view type,
                                   bool linked_to_previous);
  void ExportNotesPart(bool foot_notes);
  void ExportFootNotes();
  void ExportEndNotes();
  void ExportStylesCore();
  void ExportNumberingCore();
  void ExportListLevelProperties(const AbstractListLevel& level, int32_t position);
  void ExportStyleParagraphNumbering(int32_t list_index, int32_t level);
  void ExportSettingsCore();
  void ExportDocumentProtectionSettings();
  void ExportDocumentVariablesSettings();
  void CreateWebSettingsContent();
  void ExportRelationships(const PairList& relations);
  void ExportPackageRelations();
  void ExportDocumentRelations(const PairList& relations);
  // Headers and footers (and notes) list their pictures in relationships of their own.
  void ExportHeaderFooterRelations(const PairList& relations);
  void ExportContentTypes();
  // The bookmark's name as written: within the options' length limit and unique in the package.
  std::u16string BookmarkNameFor(const Bookmark& bookmark);
  int32_t BookmarkId(const Bookmark& bookmark);
  // Opens `w:style` with its type, id, default mark and name.
  void ExportStyleStart(const StyleBase& style, std::string_view type, const std::string& id,
                        bool is_default);
  void ExportStyleName(const StyleBase& style);
  void ExportStyleFlags(const StyleBase& style);

  PictureScope& CurrentPictureScope();
  // The relationship id under which the current part shows the picture; stores the picture in
  // the package the first time the part needs it.
  std::string GetImageRelationId(const OfficeImage& image);
  void ExportPictureDrawing(const DrawingObject& object, const OfficeImage& image);
  // The children of "wp:inline" or "wp:anchor" before the graphic.
  void WriteDrawingFrame(const DrawingObject& object, uint32_t id, const std::u16string& name);
  void WriteShapeProperties(const DrawingObject& object);
  void WriteRelativeSizes(const DrawingObject& object);
  // A text box as a WordprocessingShape; answers its drawing element id.
  uint32_t ExportTextBoxDrawing(const DrawingObject& object,
                                const TextBoxFloatingObjectContent& content);
  void ExportTextBoxStory(const TextBoxFloatingObjectContent& content);
  // The same text box in VML, for readers that do not know WordprocessingShapes.
  void ExportVmlTextBox(const FloatingObjectProperties& properties,
                        const TextBoxFloatingObjectContent& content, const qw::Shape* shape,
                        const std::u16string& shape_id);
  void WriteDrawingElement(std::string_view prefix, std::string_view name);
  void WriteFill(AlphaColor color);
  void WritePosition(bool horizontal, const FloatingObjectProperties& properties);
  // Generates a part that has a picture scope of its own (headers, footers, notes) and adds its
  // relationships part when it shows pictures.
  template <typename Content>
  void AddPartWithPictures(const std::string& file_name, Content&& content);

  std::shared_ptr<OpenXmlDocumentExporterOptions> open_xml_options_;
  std::vector<PictureScope> picture_scopes_;
  int32_t image_counter_ = 0;
  uint32_t drawing_element_id_ = 1;
  std::unique_ptr<ZipWriter> package_;
  int32_t header_counter_ = 0;
  int32_t footer_counter_ = 0;
  PairList document_relations_;  // headers, footers and notes, in the order written
  PairList used_content_types_;
  PairList overridden_content_types_;
  std::string document_relation_id_;
  std::set<std::u16string> bookmark_names_;
  std::map<const Bookmark*, std::u16string> written_bookmark_names_;
  std::map<const Bookmark*, int32_t> bookmark_ids_;
  const qw::PieceTable* bookmark_ids_story_ = nullptr;  // whose ids bookmark_ids_ holds
  std::set<std::u16string> style_names_;
};

}  // namespace qw::docx
