// Pasting rich text: the paste source's "Rich Text Format" text is read by the RTF reader into an
// intermediate model, which then goes into the story where the selection ends. Without a
// registered RTF reader the paste fails with the format's error before the story changes.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "model/copy/insert_converted_content.h"

namespace qw {

class PieceTablePasteRtfTextCommand
    : public PieceTablePasteTextContentConvertedToDocumentModelCommandBase {
 public:
  using PieceTablePasteTextContentConvertedToDocumentModelCommandBase::
      PieceTablePasteTextContentConvertedToDocumentModelCommandBase;

  RichEditDocumentFormat PasteFormat() const override { return RichEditDocumentFormat::Rtf; }
  bool IsDataAvailable() const override;
  std::u16string GetStoredImageSizes() const override;
  std::unique_ptr<ClipboardStringContent> GetClipboardContent() override;
  void ImportContent(qw::DocumentModel& model, const ClipboardStringContent& content,
                     std::u16string_view sizes) override;
};

}  // namespace qw
