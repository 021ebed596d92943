// Writes a document as plain text: the main story with every paragraph and section mark and every
// line break as CR LF, field codes and hidden text left out unless the options ask for hidden
// text (field results stay), all-caps text in capitals, and the final break cut.
#pragma once

#include <memory>

#include "formats/core/document_model_importer.h"

namespace qw {

class PlainTextDocumentExporterOptions;

class PlainTextExporter final : public CustomDocumentModelExporter {
 public:
  PlainTextExporter(CustomDocumentModel* document_model, std::shared_ptr<IExporterOptions> options);

  std::unique_ptr<ChunkedStringBuilder> ExportSaveMemory() override;
  // Plain text is written only through ExportSaveMemory and the model's saver.
  void Export(Stream&) override {}

 protected:
  std::u16string ClassName() const override { return u"PlainTextExporter"; }

 private:
  PlainTextDocumentExporterOptions* plain_text_options_ = nullptr;  // inside Options()
};

}  // namespace qw
