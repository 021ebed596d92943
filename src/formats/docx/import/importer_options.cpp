#include "formats/docx/import/importer_options.h"

namespace qw {

void OpenXmlDocumentImporterOptions::CopyFrom(const IImporterOptions& source) {
  DocumentImporterOptions::CopyFrom(source);
  if (const auto* other = dynamic_cast<const OpenXmlDocumentImporterOptions*>(&source)) {
    ignore_parse_errors_ = other->ignore_parse_errors_;
    ignore_deleted_text_ = other->ignore_deleted_text_;
    ignore_inserted_text_ = other->ignore_inserted_text_;
    update_field_ = other->update_field_;
    line_break_substitute_ = other->line_break_substitute_;
  }
}

void OpenXmlDocumentImporterOptions::Reset() {
  ignore_parse_errors_ = false;
  ignore_deleted_text_ = true;
  ignore_inserted_text_ = true;
  update_field_ = false;
  line_break_substitute_ = qw::LineBreakSubstitute::None;
}

}  // namespace qw
