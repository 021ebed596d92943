// The base of every document writer object: a writer writes one model and lives for that one save.
// The formats derive their writers from it; the model's own walk (document_model_exporter.h) too.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "model/controllers/progress_indication.h"

namespace qw {

class ChunkedStringBuilder;
class CustomDocumentModel;
class DocumentModelUnitConverter;
class Stream;

class IExporterOptions {
 public:
  virtual ~IExporterOptions() = default;
  virtual void CopyFrom(const IExporterOptions& source) = 0;
  // The code page a text writer encodes with.
  virtual int32_t ActualEncoding() const = 0;
  // The file name the document goes to.
  virtual const std::u16string& TargetUri() const = 0;
  virtual void SetActualEncoding(int32_t code_page) = 0;
  virtual void SetTargetUri(std::u16string value) = 0;
};

class CustomDocumentModelExporter {
 public:
  // Throws ArgumentException "ADocumentModel" when there is no model.
  CustomDocumentModelExporter(CustomDocumentModel* document_model,
                              std::shared_ptr<IExporterOptions> options);
  virtual ~CustomDocumentModelExporter();
  CustomDocumentModelExporter(const CustomDocumentModelExporter&) = delete;
  CustomDocumentModelExporter& operator=(const CustomDocumentModelExporter&) = delete;

  CustomDocumentModel& DocumentModel() const { return *document_model_; }
  IExporterOptions* Options() const { return options_.get(); }
  bool LastParagraphRunNotSelected() const { return last_paragraph_run_not_selected_; }
  void SetLastParagraphRunNotSelected(bool value) { last_paragraph_run_not_selected_ = value; }
  bool KeepFieldCodeViewState() const { return keep_field_code_view_state_; }
  void SetKeepFieldCodeViewState(bool value) { keep_field_code_view_state_ = value; }
  const DocumentModelUnitConverter& UnitConverter() const;

  // The document as text; writers that produce text override it, the others refuse.
  virtual std::unique_ptr<ChunkedStringBuilder> ExportSaveMemory();
  virtual void Export(Stream& stream) = 0;

 protected:
  // The writer's class name, for the message of writers that cannot export to text.
  virtual std::u16string ClassName() const = 0;
  ProgressIndication& Progress() { return progress_indication_; }

 private:
  CustomDocumentModel* document_model_;
  bool last_paragraph_run_not_selected_ = false;
  bool keep_field_code_view_state_ = false;
  std::shared_ptr<IExporterOptions> options_;
  ProgressIndication progress_indication_;
};

}  // namespace qw
