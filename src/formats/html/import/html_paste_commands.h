// Pasting HTML: the clipboard's "HTML Format" (a Windows header before the page, or the bare
// "text/html" page of other desktops) is read as a whole page into a scratch model, and only what
// lies between its fragment marks goes into the intermediate model that the paste inserts.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "model/copy/insert_converted_content.h"

namespace qw::html {

// The HTML paste without a source of its own: nothing to paste.
class PieceTablePasteHtmlTextCommand
    : public PieceTablePasteTextContentConvertedToDocumentModelCommandBase {
 public:
  using PieceTablePasteTextContentConvertedToDocumentModelCommandBase::
      PieceTablePasteTextContentConvertedToDocumentModelCommandBase;

  RichEditDocumentFormat PasteFormat() const override { return RichEditDocumentFormat::Html; }
  bool IsDataAvailable() const override { return false; }
  std::unique_ptr<ClipboardStringContent> GetClipboardContent() override;
  void ImportContent(qw::DocumentModel& model, const ClipboardStringContent& content,
                     std::u16string_view sizes) override;

 protected:
  // The page the HTML came from; relative picture addresses resolve against it when it is on the
  // web. Pasted HTML never names a folder of this machine, so file addresses are not kept.
  void SetSourceUri(std::u16string_view value);
  const std::u16string& SourceUri() const { return source_uri_; }

 private:
  std::u16string source_uri_;
};

// The paste source's "HTML Format".
class PieceTablePasteHtmlClipboardDataCommand final : public PieceTablePasteHtmlTextCommand {
 public:
  using PieceTablePasteHtmlTextCommand::PieceTablePasteHtmlTextCommand;

  bool IsDataAvailable() const override;
  // The page with exactly one pair of fragment comments, where the header puts the fragment.
  std::unique_ptr<ClipboardStringContent> GetClipboardContent() override;
  bool ShouldSuppressCopySectionProperties(const qw::DocumentModel&) const override { return true; }
};

}  // namespace qw::html
