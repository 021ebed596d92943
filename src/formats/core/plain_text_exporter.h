// Writes a document as plain text: the main story with every paragraph and section mark and every
// line break as CR LF, field codes and hidden text left out unless the options ask for hidden
// text (field results stay), all-caps text in capitals, and the final break cut.
#pragma once

#include <memory>

#include "formats/core/document_model_importer.h"

namespace qw {

class DocumentModel;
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
  qw::DocumentModel* document_model_;                     // the base's model, typed
  PlainTextDocumentExporterOptions* plain_text_options_;  // the base's options, typed
  bool keep_vertical_tabs_ = false;
};

}  // namespace qw
