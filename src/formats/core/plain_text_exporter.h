// Writes a document as plain text: the main story with every paragraph and section mark and every
// line break as CR LF, field codes and hidden text left out unless the options ask for hidden
// text (field results stay), all-caps text in capitals, list paragraphs with their list texts,
// note references as "[1]" with the notes' texts after the story, and the final break cut.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "formats/core/document_model_importer.h"

namespace qw {

class DocumentModel;
class PieceTable;
class PlainTextDocumentExporterOptions;

class PlainTextExporter final : public CustomDocumentModelExporter {
 public:
  // The format's options: ExportPlainTextFormat turns a caller's options of another class into
  // them.
  PlainTextExporter(qw::DocumentModel& document_model,
                    std::shared_ptr<PlainTextDocumentExporterOptions> options);

  std::unique_ptr<ChunkedStringBuilder> ExportSaveMemory() override;
  // Writes U+000B as it is rather than as a line break: a text file that held it gets it back.
  void KeepVerticalTabs() { keep_vertical_tabs_ = true; }
  // Plain text is written only through ExportSaveMemory and the model's saver.
  void Export(Stream&) override {}

 protected:
  std::u16string ClassName() const override { return u"PlainTextExporter"; }

 private:
  // A note the main story refers to, and what its reference reads.
  struct CollectedNote {
    const PieceTable* story;
    std::u16string reference;
  };
  // The story's text; `own_reference` is what a note's own reference mark reads as.
  void AppendStory(const PieceTable& story, ChunkedStringBuilder& out,
                   const std::u16string* own_reference);

  qw::DocumentModel* document_model_;                     // the base's model, typed
  PlainTextDocumentExporterOptions* plain_text_options_;  // the base's options, typed
  bool keep_vertical_tabs_ = false;
  std::vector<CollectedNote> foot_notes_;
  std::vector<CollectedNote> end_notes_;
};

}  // namespace qw
