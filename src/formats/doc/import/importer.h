// The reader of Word 97-2003 documents, as the import registry creates it for a document model:
// the content builder reads the file into DOC objects per story, then every object of every story
// is inserted into the model through the dispatcher of its kind.
#pragma once

#include <array>
#include <map>
#include <memory>
#include <vector>

#include "formats/core/document_model_importer.h"
#include "formats/doc/import/doc_objects.h"
#include "formats/doc/import/tables_importer.h"

namespace qw {
class DocumentModel;
class InputPosition;
class PieceTable;
class TableCell;
class TableRow;
class TextRunBase;
}  // namespace qw

namespace qw::doc {

class DocContentBuilder;
class DocStylesImportHelper;
class DocListsImportHelper;
struct CharacterInfo;
struct ParagraphInfo;
class PropertyContainer;

// The state of one story's import.
struct DocImportPieceTableInfo {
  DocImportPieceTableInfo(IDocTablesImporterOwner& owner, qw::PieceTable& piece_table);
  // Defined out of line because InputPosition is only forward-declared in this header, and a
  // unique_ptr can delete it only where the type is complete.
  ~DocImportPieceTableInfo();

  // Held by reference, so this state must be dropped before the piece table is. Members are
  // destroyed in reverse order of declaration, so both importers below go before the position
  // does.
  qw::PieceTable& piece_table;
  std::unique_ptr<InputPosition> position;
  DocTablesImporter tables_importer;
  DocFieldsImporter fields_importer;
};

// The importer is itself an IDocTablesImporterOwner, so a story's state needs no separate owner
// object, but it must not outlive the importer.
class Importer final : public DocumentModelImporter, public IDocTablesImporterOwner {
 public:
  Importer(qw::DocumentModel& document_model, std::shared_ptr<IImporterOptions> options);
  ~Importer() override;
  // "Invalid Doc file".
  [[noreturn]] void ThrowInvalidFile() override;
  void AddCellsHorizontalMerging(TableRow& row, int32_t first_cell_index, int32_t count) override;

  // A const importer still hands out a mutable model, because the constness of the importer does
  // not extend to what its reference member refers to.
  qw::DocumentModel& Model() const { return model_; }

 protected:
  void ImportCore(Stream& stream) override;

 private:
  using InsertDocObjectDelegate = void (Importer::*)(DocObject&, qw::PieceTable&, InputPosition&);

  // Each callback entered in the table must have exactly the signature of InsertDocObjectDelegate;
  // a helper with other parameters needs a wrapper.
  void CreateDocObjectDispatcher();
  void SetModelDefaults();
  void ImportDocument();
  void ImportMainDocument();
  void ImportHeadersFooters();
  void ImportSectionHeadersFooters(int32_t section_index);
  void ImportDocumentSettings();
  void ImportDocObjects(qw::PieceTable& piece_table, const DocObjectCollection& objects);
  void ProcessDocObject(DocObject& object, qw::PieceTable& piece_table, InputPosition& position);
  void CloseOpenFields(DocImportPieceTableInfo& info, qw::PieceTable& piece_table);
  void EndPieceTableImport(qw::PieceTable& piece_table);
  // Valid only while a load runs and at least one story is on the stack: load_ is null otherwise,
  // and back() on an empty vector is undefined. The reference survives further pushes, since the
  // vector holds pointers, but not the removal of its own entry.
  DocImportPieceTableInfo& CurrentPieceTableInfo() { return *load_->import_info_stack.back(); }

  // The dispatcher's callbacks.
  void InsertTextRun(DocObject& object, qw::PieceTable& piece_table, InputPosition& position);
  void InsertExpectedObjectText(DocObject& object, qw::PieceTable& piece_table,
                                InputPosition& position);
  void InsertParagraph(DocObject& object, qw::PieceTable& piece_table, InputPosition& position);
  void InsertTableCellEnd(DocObject& object, qw::PieceTable& piece_table, InputPosition& position);
  void ProcessTableRowEnd(DocObject& object, qw::PieceTable& piece_table, InputPosition& position);
  void InsertSection(DocObject& object, qw::PieceTable& piece_table, InputPosition& position);
  void InsertFootNote(DocObject& object, qw::PieceTable& piece_table, InputPosition& position);
  void InsertEndNote(DocObject& object, qw::PieceTable& piece_table, InputPosition& position);
  void InsertNoteNumber(DocObject& object, qw::PieceTable& piece_table, InputPosition& position);
  void InsertAnnotationReference(DocObject& object, qw::PieceTable& piece_table,
                                 InputPosition& position);
  void InsertFieldBegin(DocObject& object, qw::PieceTable& piece_table, InputPosition& position);
  void InsertFieldSeparator(DocObject& object, qw::PieceTable& piece_table,
                            InputPosition& position);
  void InsertFieldEnd(DocObject& object, qw::PieceTable& piece_table, InputPosition& position);
  void FormatFieldMark(const CharacterInfo* info, qw::PieceTable& piece_table, int32_t run_index,
                       InputPosition& position);
  void InsertInlineImage(DocObject& object, qw::PieceTable& piece_table, InputPosition& position);
  void InsertFloatingObject(DocObject& object, qw::PieceTable& piece_table,
                            InputPosition& position);

  // The text is a view and owns nothing, so its characters must stay alive for the whole call.
  void InsertText(std::u16string_view text, const CharacterInfo* info, qw::PieceTable& piece_table,
                  InputPosition& position);
  // The extra flag keeps this method from matching the dispatcher's delegate type, so footnotes
  // and endnotes have a callback each with the plain signature.
  void InsertNote(DocObject& object, qw::PieceTable& piece_table, InputPosition& position,
                  bool endnote);
  void ApplyCharacterFormatting(const CharacterInfo* info, InputPosition& position);
  void ApplyParagraphMarkFormatting(const CharacterInfo* info, InputPosition& position);
  void RegisterDelayedFormatting(const CharacterInfo* info, TextRunBase* run);
  void ApplyDelayedFormatting();
  void ApplyParagraphProperties(qw::PieceTable& piece_table, int32_t paragraph_index,
                                const PropertyContainer* container, bool section);
  void ApplyParagraphNumbering(qw::PieceTable& piece_table, int32_t paragraph_index,
                               const ParagraphInfo& info);
  void ApplySectionProperties(const PropertyContainer* container);
  TextRunBase* LastInsertedRun(qw::PieceTable& piece_table) const;
  int32_t CharacterStyleIndex(const CharacterInfo& info) const;

  qw::DocumentModel& model_;
  // These three defaults equal those of DocDocumentImporterOptions, so flags left alone mean the
  // same as untouched DOC options.
  bool ignore_deleted_text_ = true;
  bool keep_bookmarks_for_removed_ranges_ = true;
  bool keep_permissions_for_removed_ranges_ = true;
  // The braces set every entry to null until the dispatcher is created. Calling through a null
  // member pointer is undefined, so a kind without a callback must be tested for before the call.
  std::array<InsertDocObjectDelegate, kDocObjectTypeCount> doc_object_dispatcher_{};

  // What one load reads and builds: a local value of ImportCore that the importer reaches while
  // the load runs and that dies with it, whether the load ends or fails.
  struct LoadState {
    // Takes the importer's pointer by reference, not its value, so that the state can change what
    // the importer sees as the current load.
    explicit LoadState(LoadState*& slot);
    // Out of line because the helper classes held below are only forward-declared in this header.
    ~LoadState();
    // Two states must not share one slot. Deleting the copies also rules out moves, so the address
    // of a state stays the same for its whole life.
    LoadState(const LoadState&) = delete;
    LoadState& operator=(const LoadState&) = delete;

    // Declared before the lists helper, which keeps a reference to the builder: reverse
    // destruction then removes the helper first. Keep this order when adding members.
    std::unique_ptr<DocContentBuilder> content_builder;
    std::unique_ptr<DocListsImportHelper> lists_import_helper;
    std::unique_ptr<DocStylesImportHelper> styles_import_helper;
    // Entries are held by pointer so that growing the stack does not move a story's state while
    // references to it are in use.
    std::vector<std::unique_ptr<DocImportPieceTableInfo>> import_info_stack;
    // Neither pointer is owned. Each run and its character info must stay alive until the
    // formatting is applied or the entry is dropped. Iteration follows run addresses, not document
    // order, and a run has at most one entry.
    std::map<TextRunBase*, const CharacterInfo*> delayed_formatting;
    // The merges of the table definitions, by row, in the order read.
    DocTableCellsHorizontalMerging cells_horizontal_merging;
    int32_t current_section_index = 0;
    // Set once a paragraph got frame properties: frames inside tables are mended per story.
    bool is_contains_paragraph_frame = false;

   private:
    LoadState*& slot_;
  };
  // Null until a load state is in place, so methods that go through it can run only during a load.
  LoadState* load_ = nullptr;
};

}  // namespace qw::doc
