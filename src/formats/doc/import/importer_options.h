// The options of a Word 97-2003 document load.
#pragma once

#include "formats/core/importer_options.h"

namespace qw {

class DocDocumentImporterOptions final : public DocumentImporterOptions {
 public:
  RichEditDocumentFormat Format() const override { return RichEditDocumentFormat::Doc; }
  // Copies the DOC settings from another DOC options object, the common ones from any.
  void CopyFrom(const IImporterOptions& source) override;

  // Text that the file marks as deleted is left out.
  bool IgnoreDeletedText() const { return ignore_deleted_text_; }
  void SetIgnoreDeletedText(bool value) { ignore_deleted_text_ = value; }

 private:
  bool ignore_deleted_text_ = true;
};

}  // namespace qw
