// The event a document raises before one of its exporters writes it. The arguments carry the
// exporter's options, which only the format layer defines: here they are known by name alone.
#pragma once

#include "model/core/document_format.h"
#include "model/core/events.h"

namespace qw {

class IExporterOptions;

class BeforeExportEventArgs : public EventArgs {
 public:
  BeforeExportEventArgs(RichEditDocumentFormat format, IExporterOptions& options)
      : format_(format), options_(&options) {}
  RichEditDocumentFormat Format() const { return format_; }
  IExporterOptions& Options() const { return *options_; }

 private:
  RichEditDocumentFormat format_;
  IExporterOptions* options_;  // not owned
};

template <typename Sender>
using BeforeExportEvent = MulticastEvent<Sender* /*sender*/, const BeforeExportEventArgs&>;

}  // namespace qw
