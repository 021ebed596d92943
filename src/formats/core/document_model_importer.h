// The bases of every document reader and writer object: a reader fills one document model from one
// stream, a writer writes one model; both live for that one load or save.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "formats/core/importer_options.h"
#include "model/controllers/progress_indication.h"
#include "model/export/custom_document_model_exporter.h"

namespace qw {

class ChunkedStringBuilder;
class CustomDocumentModel;
class DocumentModel;
class DocumentModelUnitConverter;
class Stream;

// Every reader's budgets. A file above kMaxInputBytes is refused before any of it is read: the
// readers hold their input in memory, and what they build from it is larger still. A document
// opened from any file holds at most kMaxDocumentParagraphs paragraphs: an empty paragraph costs
// about 160 bytes beside its text, and no document spends more than 4 GB on them. It holds at
// most kMaxDocumentTableCells table cells as well, on the same 4 GB: nested tables make cells
// with no paragraph of their own (one RTF paragraph at nesting level 64 opens 64 tables), so the
// paragraph budget does not bound them. A cell of a nest of one-cell tables costs about 8 KB,
// its table and row included; one of a wide table about 4 KB with its paragraph.
inline constexpr int64_t kMaxInputBytes = int64_t{512} << 20;
inline constexpr int64_t kParagraphCost = 160;
inline constexpr int64_t kMaxDocumentParagraphs = (int64_t{4} << 30) / kParagraphCost;
inline constexpr int64_t kTableCellCost = 8192;
inline constexpr int64_t kMaxDocumentTableCells = (int64_t{4} << 30) / kTableCellCost;

class DocumentModelImporter {
 public:
  DocumentModelImporter(CustomDocumentModel& document_model,
                        std::shared_ptr<IImporterOptions> options);
  virtual ~DocumentModelImporter();
  DocumentModelImporter(const DocumentModelImporter&) = delete;
  DocumentModelImporter& operator=(const DocumentModelImporter&) = delete;

  CustomDocumentModel& DocumentModel() const { return *document_model_; }
  IImporterOptions* Options() const { return options_.get(); }
  bool UpdateFields() const { return update_fields_; }
  void SetUpdateFields(bool value) { update_fields_ = value; }
  const DocumentModelUnitConverter& UnitConverter() const;

  // The reading frame: progress from the stream's position over the rest of it, then ImportCore.
  // A null stream is refused before anything is read.
  virtual void Import(Stream* stream);
  // Reads the whole file first, so that the reader never sees a half-written file change.
  virtual void Import(const std::filesystem::path& file_name);
  // Raises the format's own invalid-file error.
  [[noreturn]] virtual void ThrowInvalidFile() = 0;

  // Readers count each paragraph they make; one beyond the budget ends the read with a sentence
  // that names it. Tests lower the budget.
  void CountParagraph() {
    if (++paragraphs_ > max_paragraphs_) ThrowTooManyParagraphs();
  }
  void SetMaxParagraphCount(int64_t value) { max_paragraphs_ = value; }
  // The same for each table cell a reader makes.
  void CountTableCell() {
    if (++table_cells_ > max_table_cells_) ThrowTooManyTableCells();
  }
  void SetMaxTableCellCount(int64_t value) { max_table_cells_ = value; }
  // Refuses an input of more than kMaxInputBytes bytes.
  static void CheckInputSize(int64_t bytes);

 protected:
  // Core reads the format; Import checks the stream and reports progress around it.
  virtual void ImportCore(Stream& stream) = 0;
  ProgressIndication& Progress() { return progress_indication_; }

 private:
  CustomDocumentModel* document_model_;
  std::shared_ptr<IImporterOptions> options_;
  [[noreturn]] void ThrowTooManyParagraphs() const;
  [[noreturn]] void ThrowTooManyTableCells() const;

  bool update_fields_ = false;
  ProgressIndication progress_indication_;
  int64_t paragraphs_ = 0;
  int64_t max_paragraphs_ = kMaxDocumentParagraphs;
  int64_t table_cells_ = 0;
  int64_t max_table_cells_ = kMaxDocumentTableCells;
};

// A new reader of the class for a model of the full tier; none for a model below it.
template <typename Parser, typename FullModel = qw::DocumentModel>
std::unique_ptr<DocumentModelImporter> CreateDocumentModelParser(
    CustomDocumentModel& document_model, std::shared_ptr<IImporterOptions> options) {
  auto* model = dynamic_cast<FullModel*>(&document_model);
  if (!model) return nullptr;
  return std::make_unique<Parser>(*model, std::move(options));
}

}  // namespace qw
