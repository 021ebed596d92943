// The model's format-neutral content interface as the model sees it: the loaders and savers of
// every format, to which the document importers and exporters hand their stream and options, and
// the registered position anchors, which hear the story's structure notifications. The format
// layer builds it (it needs the format registries) and gives it to the model, which owns it.
#pragma once

#include "model/core/structure_changed_listener.h"

namespace qw {

class Stream;
class IImporterOptions;
class IExporterOptions;
class PlainTextDocumentImporterOptions;
class PlainTextDocumentExporterOptions;

class CustomInternalAPI : public IDocumentModelStructureChangedListener {
 public:
  virtual ~CustomInternalAPI() = default;

  // Setting new content forgets every anchor: the positions they held are gone.
  virtual void ClearAnchors() = 0;
  // An empty document in place of the current one, with no file name or format to save to.
  virtual void CreateNewDocument() = 0;

  virtual void LoadDocumentPlainTextContent(Stream& stream,
                                            PlainTextDocumentImporterOptions& options) = 0;
  virtual void LoadDocumentRtfContent(Stream& stream, IImporterOptions& options) = 0;
  virtual void LoadDocumentHtmlContent(Stream& stream, IImporterOptions& options) = 0;
  virtual void LoadDocumentOpenXmlContent(Stream& stream, IImporterOptions& options) = 0;
  virtual void LoadDocumentDocContent(Stream& stream, IImporterOptions& options) = 0;

  virtual void SaveDocumentPlainTextContent(Stream& stream,
                                            PlainTextDocumentExporterOptions& options) = 0;
  virtual void SaveDocumentRtfContent(Stream& stream, IExporterOptions& options) = 0;
  virtual void SaveDocumentHtmlContent(Stream& stream, IExporterOptions& options) = 0;
  virtual void SaveDocumentOpenXmlContent(Stream& stream, IExporterOptions& options) = 0;
  virtual void SaveDocumentDocContent(Stream& stream, IExporterOptions& options) = 0;
};

}  // namespace qw
