// The model's content interface as the model sees it: what the model itself calls on it (a new
// empty document, forgetting the anchors) and the story's structure notifications, which the
// registered position anchors hear. The format layer builds it (it loads and saves the formats)
// and gives it to the model, which owns it; loading and saving stay in that layer, and the
// content getters the model's other users need (a copy of the selection) are reached through it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "model/core/structure_changed_listener.h"

namespace qw {

class IExporterOptions;
class PlainTextDocumentExporterOptions;

// How the RTF of the document is written and which export events are raised for it.
struct RtfContentOptions {
  bool last_paragraph_run_not_selected = false;
  bool keep_field_code_view_state = false;
  // Raise the export events even when the caller passed its own exporter options.
  bool force_raise_before_export = false;
  bool force_raise_after_export = false;
  // Without options of the caller's: the writer's plain options with the final paragraph mark
  // written only when it is selected (a copy of the selection), the export events raised only
  // as forced above.
  bool selection_copy = false;
};

class CustomInternalAPI : public IDocumentModelStructureChangedListener {
 public:
  virtual ~CustomInternalAPI() = default;

  // Setting new content forgets every anchor: the positions they held are gone.
  virtual void ClearAnchors() = 0;
  // An empty document in place of the current one, with no file name or format to save to.
  virtual void CreateNewDocument() = 0;

  // The document's content as the registered writers make it. Without options the getters make
  // the format's options and raise the export events themselves; with options the caller does.
  virtual std::u16string GetDocumentPlainTextContent(PlainTextDocumentExporterOptions* options) = 0;
  virtual std::u16string GetDocumentRtfContent(IExporterOptions* options,
                                               const RtfContentOptions& rtf) = 0;
  virtual std::vector<uint8_t> GetDocumentOpenXmlContent(IExporterOptions* options) = 0;
};

}  // namespace qw
