// The reading half of a Word 97-2003 import: opens the streams, checks version and encryption,
// reads the table-stream structures and cuts the text at every formatting and story border into
// DOC objects, which the content iterator distributes among the stories.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "base/byte_reader.h"
#include "formats/doc/import/content_iterator.h"
#include "formats/doc/import/doc_objects.h"
#include "formats/doc/structures/conversions.h"
#include "formats/doc/structures/document_file_records.h"
#include "formats/doc/structures/document_properties.h"
#include "formats/doc/structures/document_streams.h"
#include "formats/doc/structures/file_shape_addresses.h"
#include "formats/doc/structures/font_family_name.h"
#include "formats/doc/structures/formatted_disk_page.h"
#include "formats/doc/structures/list_tables.h"
#include "formats/doc/structures/office_art.h"
#include "formats/doc/structures/piece_table.h"
#include "formats/doc/structures/property_container_factory.h"
#include "formats/doc/structures/section_properties_helper.h"
#include "formats/doc/structures/string_tables.h"
#include "formats/doc/structures/style_sheet.h"

namespace qw {
class CustomDocumentModel;
class DocDocumentImporterOptions;
class DocumentTableDefaults;
}  // namespace qw

namespace qw::doc {

inline constexpr const char16_t* kDefaultDocFontName = u"Times New Roman";

// Gives every object's run its font name. A run of a symbol font lends its font to no later run:
// the run right after it, when it has no font of its own, gets the font in force before the
// symbol (its style's when the text before named none); a run that names its font ends that.
class DocFontManager {
 public:
  explicit DocFontManager(std::vector<DocFontFamilyName> fonts) : fonts_(std::move(fonts)) {}
  void SetFontName(PropertyContainer* container);
  // Times New Roman for an index the table does not have (and for every index without a table).
  std::u16string GetFontName(int32_t index) const;
  const std::vector<DocFontFamilyName>& DocumentFonts() const { return fonts_; }

 private:
  std::vector<DocFontFamilyName> fonts_;
  // The font named by the last run before a symbol; none when that run named no font of its own
  // (it had its style's).
  std::optional<std::u16string> previous_font_;
  bool should_reset_font_ = false;
};

class DocContentBuilder {
 public:
  // The table defaults are the model's (they live as long as it).
  DocContentBuilder(CustomDocumentModel& model, DocumentTableDefaults& table_defaults,
                    bool ignore_deleted_text, bool keep_bookmarks_for_removed_ranges = true,
                    bool keep_permissions_for_removed_ranges = true);
  ~DocContentBuilder();
  DocContentBuilder(const DocContentBuilder&) = delete;
  DocContentBuilder& operator=(const DocContentBuilder&) = delete;

  // The whole reading phase over the bytes of the file.
  void BuildDocumentContent(std::span<const uint8_t> file);

  ContentIterator& Iterator() { return *iterator_; }
  DocFontManager& FontManager() { return *font_manager_; }
  const DocumentProperties& GetDocumentProperties() const { return document_properties_; }
  const FileInformationBlock& Fib() const { return streams_.fib; }
  ByteReader* DataReader() { return data_reader_ ? &*data_reader_ : nullptr; }
  const PropertyContainerFactory& Factory() const { return factory_; }
  const DocStyleSheet& StyleSheet() const { return *style_sheet_; }
  const DocListFormatInformation& ListInfo() const { return list_info_; }
  const DocumentFileRecords& FileRecords() const { return document_file_records_; }
  const DocListOverrideFormatInformation& ListOverrideInfo() const { return list_override_info_; }
  const DocumentVariables& Variables() const { return document_variables_; }
  // The run borders of the text, in stream order.
  const std::vector<TextRunBorder>& TextRunBorders() const { return text_run_borders_; }
  // The drawing data, null when the file has none or its drawings are damaged.
  const OfficeArtContent* ArtContent() const { return art_content_.get(); }
  // True when drawings or pictures of the file were damaged and left out.
  bool DamagedDrawings() const { return damaged_drawings_; }
  // True when the paragraph formatting did not fit the text and the paragraphs are plain.
  bool DamagedParagraphFormatting() const { return damaged_paragraph_formatting_; }

  void BeginEmbeddedContent(const DocObjectCollection& collection) {
    iterator_->BeginEmbeddedContent(collection);
  }
  void EndEmbeddedContent() { iterator_->EndEmbeddedContent(); }

 private:
  void Initialize();
  void CheckFileInfo() const;
  void GetTableStreamInformation();
  void CalculateTextRunBorders();
  // Where a paragraph, cell or section mark of the text ends: the piece and the stream offset
  // just past the mark.
  struct MarkEnd {
    int32_t piece;
    int64_t offset;
    char16_t mark;
  };
  // The marks of every piece in text order; none when a piece lies outside the stream.
  std::optional<std::vector<MarkEnd>> FindMarks() const;
  // When the paragraph pages end no paragraph at a mark of the text, the marks end them.
  void RecoverParagraphMarks();
  // The shift, piece by piece, from where the text lies in the stream to where the formatting
  // pages address it; empty when the pages address the text where it lies.
  void AlignFormattingWithPieces();
  // The stream offset the formatting pages give `offset` of the piece's text.
  int32_t FormattingOffset(int32_t piece_index, int32_t offset) const;
  void AddTextRunBorder(int64_t offset);
  void ReadTextStream();
  void ProcessPieceDescriptor(int32_t piece_index);
  void ProcessTextRunBorder(int32_t piece_index, size_t current, size_t next);
  DocObjectInfo GetDocObjectInfo(int32_t piece_index, size_t current, size_t next);
  void CorrectParagraphBorderType(size_t border, int32_t piece_index);
  void ProcessObjectInfo(DocObjectInfo& info, PropertyContainer& container);
  void ProcessTextCharacters(DocObjectInfo& info, PropertyContainer& container);
  void ProcessNonTextCharacters(DocObjectInfo& info, PropertyContainer& container);
  void ProcessSpecialCharacter(char16_t character, DocObjectInfo& info,
                               PropertyContainer& container);
  // A field mark the story's field table takes; an end may unwrap a field kept for older programs.
  void ProcessFieldCharacter(char16_t character, const DocObjectInfo& info,
                             PropertyContainer& container);
  void GetBorderDocObjects(int32_t piece_index, TextRunStartReasons reason, int32_t offset,
                           const DocObjectInfo& info, PropertyContainer& container);
  // The modifiers the piece applies to all its text, over the formatting pages'.
  void ApplyPieceModifiers(int32_t piece_index, PropertyContainer& container);
  // The paragraph properties at the position, then the piece's; none when the paragraph
  // formatting is lost.
  void UpdateParagraphProperties(int32_t piece_index, int32_t offset, PropertyContainer& container);
  void Add(std::unique_ptr<DocObject> object);
  void ReadDrawings();
  void AddInlinePictures(const DocObjectInfo& info, PropertyContainer& container);
  // The result a form field keeps in its data rather than in the text: a drop-down's chosen
  // entry, after a separator the field lacks.
  void AddFieldData(const DocObjectInfo& info, const PropertyContainer& container);
  // In a SHAPE field's result a drawn picture (0x08) is followed by an inline stand-in (0x01) for
  // programs that do not read drawings; the stand-in brings no image of its own. The picture the
  // anchor right before `info` made is taken out of the story and its image returned, so that
  // the picture shows once, in line as the field puts it; the field, left with nothing to do,
  // gives way to its result at its end. Null when there is no such picture.
  std::shared_ptr<OfficeImage> TakeShapeFieldPicture(const DocObjectInfo& info);
  // The file shape address of the anchor at the character position of the current story.
  const FileShapeAddress* ShapeAddressAt(int32_t position) const;
  // The picture or text box anchored at the character; null when it was a group whose text
  // boxes were added one by one.
  std::unique_ptr<DocObject> CreateFloatingObject(const DocObjectInfo& info,
                                                  PropertyContainer& container);
  // The pictures and text boxes of a group anchored at one character, each at its place on the
  // page: the model keeps no groups, so a group's shapes with a picture or with text become
  // floating objects of their own. False when the address names no group with such shapes.
  bool AddGroupShapes(const DocObjectInfo& info, PropertyContainer& container,
                      const FileShapeAddress& address, const BlipsWithProperties& lookup);

  CustomDocumentModel& model_;
  bool ignore_deleted_text_;
  bool keep_bookmarks_for_removed_ranges_;
  bool keep_permissions_for_removed_ranges_;
  PropertyContainerFactory factory_;
  DocumentStreams streams_;
  ByteReader main_reader_;
  ByteReader table_reader_;
  std::optional<ByteReader> data_reader_;
  PieceDescriptorTable piece_table_;
  std::unique_ptr<FormattedDiskPageHelper> fkp_helper_;
  std::unique_ptr<DocFontManager> font_manager_;
  SectionPropertiesHelper section_properties_helper_;
  DocumentProperties document_properties_;
  std::unique_ptr<DocStyleSheet> style_sheet_;
  DocListFormatInformation list_info_;
  DocListOverrideFormatInformation list_override_info_;
  DocumentFileRecords document_file_records_;
  DocumentVariables document_variables_;
  std::unique_ptr<ContentIterator> iterator_;
  std::unique_ptr<OfficeArtContent> art_content_;
  FileShapeAddressTable main_shape_addresses_;
  FileShapeAddressTable header_shape_addresses_;
  std::vector<TextRunBorder> text_run_borders_;
  std::vector<int64_t> formatting_shifts_;
  // Containers the builder made for objects of its own.
  std::vector<std::unique_ptr<PropertyContainer>> own_containers_;
  bool damaged_drawings_ = false;
  bool damaged_paragraph_formatting_ = false;
};

}  // namespace qw::doc
