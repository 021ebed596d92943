// The floating pictures and text boxes of a document being saved. Each anchor of the main text or
// the headers gets a shape identifier (1026, 1027, ... in the main text, 2049, ... in the
// headers), a shape address in its story's plex and a shape in its story's drawing; a text box
// also gets a place in the text-box story of its location, described by an FTXBXS record and a
// break descriptor. After the last story the writer asks for all the tables at once.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "formats/doc/structures/break_descriptors.h"
#include "formats/doc/structures/file_shape_addresses.h"

namespace qw {
class ByteWriter;
class DocumentModelUnitConverter;
class FloatingObjectAnchorRun;
class FloatingObjectPictureContent;
class TextBoxContentType;
}  // namespace qw

namespace qw::doc {

class FileInformationBlock;
class OfficeArtContentWriter;
struct OfficeArtShape;
struct ShapePropertySource;
struct TablePlace;

// The story being written, as far as floating objects care.
enum class FloatingObjectsStory : uint8_t {
  MainDocument,
  Headers,
  TextBoxes,
  HeaderTextBoxes,
  Other
};

// Whether a text box's text continues in another one: never, in what this writer produces.
struct TextBoxReusableInfo {
  int32_t next_item = 0;
  int32_t reusable_chain_length = 0;
  static constexpr TextBoxReusableInfo LastInfoInChain() { return {-1, 0}; }
  static constexpr TextBoxReusableInfo NonReusable() { return {1, 0}; }
};

// One FTXBXS record of a text-box story.
class FileTextBoxIdentifier {
 public:
  static constexpr size_t kSize = 22;
  static FileTextBoxIdentifier Create(int32_t shape_identifier, bool last_in_chain);
  void Write(ByteWriter& writer) const;

  TextBoxReusableInfo reusable_info;
  bool is_reusable = false;
  int32_t shape_identifier = 0;
};

// The text boxes of one location (the main text or the headers) and the tables of their story.
class TextBoxesExporterState {
 public:
  // Returns the text box's number in this location, 1 for the first; the internal error for a
  // shape identifier registered twice.
  int32_t RegisterTextBoxFloatingObject(TextBoxContentType& content, int32_t shape_identifier);
  // The text box written next starts at `cp` of the story.
  void AddTextBoxTableEntry(int32_t cp, int32_t shape_identifier, bool last_in_chain);
  // The last text box ended before `cp`.
  void FinishState(int32_t cp);
  // The story ends at `last_cp`; nothing when no text box was written.
  void FinishDocument(int32_t last_cp);
  // The text-box plex (its positions, then its FTXBXS records) and the break descriptors.
  void Write(ByteWriter& writer, TablePlace& text_boxes, TablePlace& breaks) const;

  // By shape identifier, which is also the order the story holds them in.
  const std::map<int32_t, TextBoxContentType*>& TextBoxes() const { return text_boxes_; }
  const std::vector<int32_t>& Positions() const { return positions_; }
  const std::vector<FileTextBoxIdentifier>& TextBoxesIdentifiers() const {
    return text_boxes_identifiers_;
  }

 private:
  void AddTextBoxPosition(int32_t cp);
  void AddTextBoxReusableInfo(int32_t shape_identifier, bool last_in_chain);
  void AddBreakDescriptor(int32_t cp);

  std::map<int32_t, TextBoxContentType*> text_boxes_;
  std::vector<int32_t> positions_;
  std::vector<FileTextBoxIdentifier> text_boxes_identifiers_;
  BreakDescriptorTable break_descriptors_;
};

class TextBoxesExporter {
 public:
  // The text-box stories make their state the active one; other stories none.
  void SetState(FloatingObjectsStory state);
  // A text box anchored in the story being written; only the main text and the headers take
  // them (the internal error otherwise).
  int32_t RegisterTextBoxFloatingObject(TextBoxContentType& content, int32_t shape_identifier);
  // Null outside a text-box story.
  const std::map<int32_t, TextBoxContentType*>* GetCurrentTextBoxes() const;
  // A text-box story with text boxes closes with an empty paragraph.
  bool ShouldInsertEmptyParagraph() const;
  void AddTextBoxTableEntry(int32_t cp, int32_t shape_identifier, bool last_in_chain);
  void FinishCurrentState(int32_t cp);
  // Ends the active story's plex at `last_cp`.
  void FinishCurrentDocument(int32_t last_cp);
  // Both locations' tables, empty ones included.
  void ExportTextBoxesTables(FileInformationBlock& fib, ByteWriter& writer) const;

  const TextBoxesExporterState& MainDocument() const { return main_document_; }
  const TextBoxesExporterState& HeaderDocument() const { return header_document_; }

 private:
  void ExportMainDocumentTextBoxesTable(FileInformationBlock& fib, ByteWriter& writer) const;
  void ExportHeaderTextBoxesTable(FileInformationBlock& fib, ByteWriter& writer) const;

  TextBoxesExporterState main_document_;
  TextBoxesExporterState header_document_;
  TextBoxesExporterState* active_state_ = nullptr;
  FloatingObjectsStory state_ = FloatingObjectsStory::MainDocument;
};

// Shape identifiers and the two plexes of shape addresses.
class FileShapeAddressesExporter {
 public:
  explicit FileShapeAddressesExporter(const DocumentModelUnitConverter& unit_converter);
  void SetState(FloatingObjectsStory state) { state_ = state; }
  // The identifier the next anchor of the story gets.
  int32_t CalcShapeIdentifier() const;
  // The identifier of an anchor at `cp`, whose address joins its story's plex (the main text's
  // or the headers'; in other stories it is not kept).
  int32_t CreateShapeIdentifier(const FloatingObjectAnchorRun& run, int32_t cp);
  // Both plexes end at `last_cp`.
  void Finish(int32_t last_cp);
  // Only a plex with addresses is written.
  void WriteTables(FileInformationBlock& fib, ByteWriter& writer) const;

  const FileShapeAddressTable& MainDocumentAddresses() const { return main_document_addresses_; }
  const FileShapeAddressTable& HeaderAddresses() const { return header_addresses_; }

 private:
  const DocumentModelUnitConverter& unit_converter_;
  FloatingObjectsStory state_ = FloatingObjectsStory::MainDocument;
  FileShapeAddressTable main_document_addresses_;
  FileShapeAddressTable header_addresses_;
};

class FloatingObjectsExporter {
 public:
  FloatingObjectsExporter(const DocumentModelUnitConverter& unit_converter,
                          uint32_t page_back_color);
  ~FloatingObjectsExporter();

  void SetState(FloatingObjectsStory state);
  // Gives the anchor at `cp` its shape identifier, address and shape; false when the anchor is
  // left out (a picture not stored with the document, anything anchored outside the main text
  // and the headers), which then leaves no character.
  bool RegisterFloatingObject(const FloatingObjectAnchorRun& run, int32_t cp);
  void Finish(int32_t last_cp);
  // The shape addresses, the text-box tables and the drawing; the blips go to `embedded_writer`.
  void ExportFloatingObjectsInfo(FileInformationBlock& fib, ByteWriter& writer,
                                 ByteWriter& embedded_writer) const;

  TextBoxesExporter& TextBoxes() { return text_boxes_exporter_; }
  const FileShapeAddressesExporter& ShapeAddresses() const { return shape_addresses_exporter_; }

 private:
  void RegisterFloatingObjectCore(const FloatingObjectAnchorRun& run, int32_t shape_identifier);
  void RegisterPictureFloatingObject(const FloatingObjectPictureContent& picture,
                                     int32_t shape_identifier, const FloatingObjectAnchorRun& run);
  void RegisterTextBoxFloatingObject(TextBoxContentType& text_box, int32_t shape_identifier,
                                     const FloatingObjectAnchorRun& run);
  // The shape's name and the property tables from the anchor's position, wrapping and outline.
  void ApplyShapeProperties(OfficeArtShape& shape, const FloatingObjectAnchorRun& run,
                            ShapePropertySource source) const;

  const DocumentModelUnitConverter& unit_converter_;
  FloatingObjectsStory state_ = FloatingObjectsStory::MainDocument;
  FileShapeAddressesExporter shape_addresses_exporter_;
  TextBoxesExporter text_boxes_exporter_;
  std::unique_ptr<OfficeArtContentWriter> art_content_;
};

}  // namespace qw::doc
