#include "control/server/server_control_options.h"

#include "formats/html/import/html_importer_options.h"
#include "formats/startup/document_format_options.h"

namespace qw {

RichEditDocumentServerOptions::RichEditDocumentServerOptions(
    IRichEditDocumentServer* document_server)
    : RichEditControlOptionsBase(document_server) {
  HtmlDocumentImporterOptions& html = Import().Html();
  html.SetDefaultAsyncImageLoading(false);
  html.SetAsyncImageLoading(false);
}

RichEditControlCustomOptions::RichEditControlCustomOptions(IRichEditDocumentServer* document_server)
    : RichEditControlOptionsBase(document_server),
      vertical_scrollbar_(std::make_unique<VerticalScrollbarOptions>()),
      horizontal_scrollbar_(std::make_unique<HorizontalScrollbarOptions>()) {
  RichEditNotificationOptions::SubscribeInnerOptions(*vertical_scrollbar_);
  RichEditNotificationOptions::SubscribeInnerOptions(*horizontal_scrollbar_);
}

// The horizontal options go first, as they were made last.
RichEditControlCustomOptions::~RichEditControlCustomOptions() {
  horizontal_scrollbar_.reset();
  vertical_scrollbar_.reset();
}

void RichEditControlCustomOptions::DoReset() {
  RichEditControlOptionsBase::DoReset();
  vertical_scrollbar_->Reset();
  horizontal_scrollbar_->Reset();
}

}  // namespace qw
