// The model's content interface: the whole document as plain text, RTF, HTML, DOCX or DOC, each
// produced once and cached until the document changes; the one load and the one save every
// format goes through (Import and Export, with the parser or writer of the importer or exporter
// the load or save picked; the loaders and savers by format take them from the format
// registries); the position anchors that outside code registers; and the model's structure
// events in the shape the document API uses.
//
// A load that fails in a reader reports the failure through InvalidFormatException and leaves a
// new empty document; when nobody listens to that event the failure reaches the caller as well. A
// format whose reader or writer is not registered fails in the same way, with "File format is not
// supported".
//
// The import events live here rather than on the model: their arguments carry the formats'
// options, which the model's layer does not know. The export events are the model's own (the copy
// made for export passes them on to its document); this interface reaches them.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/multicast_event.h"
#include "formats/core/import_export_services.h"
#include "formats/core/plain_text_content.h"
#include "model/core/custom_internal_api.h"
#include "model/core/events.h"
#include "model/core/exceptions.h"
#include "model/core/unit_converters.h"
#include "model/document/section.h"
#include "model/document/structure_event_args.h"

namespace qw {

class CustomDocumentModel;
class CustomDocumentModelExporter;
class DocumentModel;
class DocumentModelImporter;
class DocumentModelPositionAnchor;
class DocumentUpdateCompleteEventArgs;
class FormatDocumentExporter;
class FormatDocumentImporter;

// Raised by the reader of an encrypted package when it cannot decrypt it (no password, a wrong
// one): a load passes it on to its caller, which may ask for the password again, instead of
// replacing the document with an empty one.
class OLECryptoContainerError : public RichEditException {
 public:
  using RichEditException::RichEditException;
};

// Raised to end a load on purpose (the user cancelled it): an OpenXML load then ends quietly.
class OperationAborted : public Exception {
 public:
  using Exception::Exception;
};

// Where the content interface takes the reader and the writer of a format from. The interface
// itself answers from the format registries; a caller may put another factory in its place.
class IDocumentImporterFactory {
 public:
  virtual ~IDocumentImporterFactory() = default;
  // A new reader of the format for the model; null when there is none.
  virtual std::unique_ptr<DocumentModelImporter> CreateImporter(
      RichEditDocumentFormat format, CustomDocumentModel& document_model,
      std::shared_ptr<IImporterOptions> options) = 0;
};

class IDocumentExporterFactory {
 public:
  virtual ~IDocumentExporterFactory() = default;
  virtual std::unique_ptr<CustomDocumentModelExporter> CreateExporter(
      RichEditDocumentFormat format, DocumentModel& document_model,
      std::shared_ptr<IExporterOptions> options) = 0;
};

class InternalAPI final : public CustomInternalAPI,
                          public IDocumentImporterFactory,
                          public IDocumentExporterFactory {
 public:
  explicit InternalAPI(DocumentModel& document_model);
  ~InternalAPI() override;
  InternalAPI(const InternalAPI&) = delete;
  InternalAPI& operator=(const InternalAPI&) = delete;

  DocumentModel& GetDocumentModel() const { return *document_model_; }

  // The content, produced on first read after a change. Writing a value that equals the cached
  // one does nothing; an empty RTF, HTML or byte value leaves one empty paragraph.
  const std::u16string& Text();
  void SetText(std::u16string_view value);
  const std::u16string& RtfText();
  void SetRtfText(std::u16string_view value);
  const std::u16string& HtmlText();
  void SetHtmlText(std::u16string_view value);
  const std::vector<uint8_t>& OpenXmlBytes();
  void SetOpenXmlBytes(const std::vector<uint8_t>& value);
  const std::vector<uint8_t>& DocBytes();
  void SetDocBytes(const std::vector<uint8_t>& value);
  bool Modified() const;
  void SetModified(bool value);

  // The factory set from outside, or this interface itself (the format registries).
  IDocumentImporterFactory& ImporterFactory();
  IDocumentExporterFactory& ExporterFactory();
  void SetImporterFactory(std::shared_ptr<IDocumentImporterFactory> factory);
  void SetExporterFactory(std::shared_ptr<IDocumentExporterFactory> factory);
  std::unique_ptr<DocumentModelImporter> CreateImporter(
      RichEditDocumentFormat format, CustomDocumentModel& document_model,
      std::shared_ptr<IImporterOptions> options) override;
  std::unique_ptr<CustomDocumentModelExporter> CreateExporter(
      RichEditDocumentFormat format, DocumentModel& document_model,
      std::shared_ptr<IExporterOptions> options) override;

  // Converts lengths in the unit to the model's units and back.
  const UnitConverter& GetConverter(RichEditDocumentUnit unit);

  // Anchors are not owned; each hears the story's structure notifications until unregistered or
  // cleared. Setting content clears them when it begins, so those registered after it, also
  // inside an update still open, stand on the new content and outlive the replacement's
  // announcement at the update's end.
  void RegisterAnchor(DocumentModelPositionAnchor* anchor);
  void UnregisterAnchor(DocumentModelPositionAnchor* anchor);
  void ClearAnchors() override;

  void CreateNewDocument() override;
  void ResetCachedContent();

  // Without options the getters make the format's options and raise BeforeExport and
  // AfterExport themselves; with options the caller raises them. A format without a registered
  // writer gives an empty result (HTML, DOCX, DOC) or fails (plain text, RTF).
  std::u16string GetDocumentPlainTextContent(
      PlainTextDocumentExporterOptions* options = nullptr) override;
  std::u16string GetDocumentRtfContent(IExporterOptions* options = nullptr,
                                       const RtfContentOptions& rtf = {}) override;
  std::u16string GetDocumentHtmlContent(IExporterOptions* options = nullptr);
  std::vector<uint8_t> GetDocumentOpenXmlContent(IExporterOptions* options = nullptr) override;
  std::vector<uint8_t> GetDocumentDocContent(IExporterOptions* options = nullptr);

  // Replace the document; without options the format's default options are used.
  void SetDocumentPlainTextContent(std::u16string_view text);
  void SetDocumentRtfContent(std::u16string_view text, IImporterOptions* options = nullptr);
  void SetDocumentHtmlContent(std::u16string_view text, IImporterOptions* options = nullptr);
  void SetDocumentOpenXmlContent(const std::vector<uint8_t>& bytes,
                                 IImporterOptions* options = nullptr);
  void SetDocumentDocContent(const std::vector<uint8_t>& bytes,
                             IImporterOptions* options = nullptr);

  // Replaces the document with the stream as the importer's format reads it: raises
  // BeforeImport, then runs the importer's parser (a factory set from outside takes its place) in
  // the format's update and recovery bracket. The options are of the class the format reads.
  void Import(const FormatDocumentImporter& importer, Stream& stream, IImporterOptions& options);
  // Writes the document with the exporter's writer between BeforeExport and AfterExport.
  void Export(const FormatDocumentExporter& exporter, Stream& stream, IExporterOptions& options);

  // The same by format, with the reader or writer the format registries have.
  // Bytes that are no text in their encoding leave the document as it was. A loaded text notes
  // how its file was written; saving as plain text repeats it (a new document: UTF-8 with LF),
  // an encoding set in the saver's options overriding the file's.
  void LoadDocumentPlainTextContent(Stream& stream, PlainTextDocumentImporterOptions& options);
  void LoadDocumentRtfContent(Stream& stream, IImporterOptions& options);
  void LoadDocumentHtmlContent(Stream& stream, IImporterOptions& options);
  void LoadDocumentOpenXmlContent(Stream& stream, IImporterOptions& options);
  void LoadDocumentDocContent(Stream& stream, IImporterOptions& options);
  // A format without a registered writer fails before anything is written.
  void SaveDocumentPlainTextContent(Stream& stream, PlainTextDocumentExporterOptions& options);
  void SaveDocumentRtfContent(Stream& stream, IExporterOptions& options);
  void SaveDocumentHtmlContent(Stream& stream, IExporterOptions& options);
  void SaveDocumentOpenXmlContent(Stream& stream, IExporterOptions& options);
  void SaveDocumentDocContent(Stream& stream, IExporterOptions& options);

  BeforeImportEvent& BeforeImport() { return before_import_; }
  BeforeExportEvent<DocumentModel>& BeforeExport();
  Event<DocumentModel>& AfterExport();
  RichEditInvalidFormatExceptionEvent<InternalAPI>& InvalidFormatException() {
    return invalid_format_exception_;
  }
  // Each raise makes its arguments only when somebody listens.
  void RaiseBeforeImport(RichEditDocumentFormat format, IImporterOptions& options);
  // The caller's options, or the format's defaults kept in `own`; raises the event with them.
  IImporterOptions& BeforeImport(RichEditDocumentFormat format, IImporterOptions* options,
                                 std::unique_ptr<IImporterOptions>& own);
  void RaiseBeforeExport(RichEditDocumentFormat format, IExporterOptions& options);
  void RaiseAfterExport();
  // False when nobody listens: the caller then passes the failure on itself.
  [[nodiscard]] bool RaiseInvalidFormatException(const std::exception& exception);

  Event<InternalAPI>& DocumentReplaced() { return document_replaced_; }
  ParagraphEvent<InternalAPI>& ParagraphInserted() { return paragraph_inserted_; }
  ParagraphEvent<InternalAPI>& ParagraphRemoved() { return paragraph_removed_; }
  ParagraphEvent<InternalAPI>& ParagraphMerged() { return paragraph_merged_; }
  MulticastEvent<InternalAPI*, const SectionEventArgs&>& SectionInserted() {
    return section_inserted_;
  }
  MulticastEvent<InternalAPI*, const SectionEventArgs&>& SectionRemoved() {
    return section_removed_;
  }
  FieldEvent<InternalAPI>& FieldInserted() { return field_inserted_; }
  FieldEvent<InternalAPI>& FieldRemoved() { return field_removed_; }

  // Structure notifications: the anchors hear them, the last registered first; paragraphs and
  // fields are then raised as events.
  void OnParagraphInserted(const qw::ParagraphInserted& n) override;
  void OnParagraphRemoved(const qw::ParagraphRemoved& n) override;
  void OnParagraphMerged(const qw::ParagraphMerged& n) override;
  void OnRunInserted(const RunInserted& n) override;
  void OnRunRemoved(const RunRemoved& n) override;
  void OnRunSplit(const RunSplit& n) override;
  void OnRunJoined(const RunJoined& n) override;
  void OnRunMerged(const RunMerged& n) override;
  void OnRunUnmerged(const RunUnmerged& n) override;
  void OnFieldInserted(const qw::FieldInserted& n) override;
  void OnFieldRemoved(const qw::FieldRemoved& n) override;

 private:
  void SubscribeDocumentModelEvents();
  void UnsubscribeDocumentModelEvents();
  void OnDocumentModelContentChanged();
  // The end of an update, heard twice (before and after its last end): content changes drop the
  // caches, a new document is announced once (forgetting the anchors unless setting the content
  // forgot them already).
  void OnEndDocumentUpdate(const DocumentUpdateCompleteEventArgs& args, bool after_end);
  // The same while content is set through a property: the caches stay as the setter left them.
  void OnEndDocumentUpdateSetContentMode(const DocumentUpdateCompleteEventArgs& args,
                                         bool after_end);
  void OnDocumentReplaced();
  void RaiseDocumentReplaced();
  void OnSectionInserted(const SectionEventArgs& args);
  void OnSectionRemoved(const SectionEventArgs& args);
  void RaiseSectionRemoved(const SectionEventArgs& args);
  // Reads the stream as text in the options' encoding and replaces the document with it.
  void LoadDocumentPlainTextContentCore(Stream& stream, PlainTextDocumentImporterOptions& options);
  // Sets content through a property: the caches are dropped first and the content-changed
  // notifications of the load itself do not drop them again.
  template <typename Set>
  void SetContentThroughProperty(Set&& set);
  // A formatted content through `set`; nothing when it equals the cached one, and an empty one
  // leaves one empty paragraph.
  template <typename Cached, typename Value, typename Set>
  void SetFormattedContent(const std::optional<Cached>& cached, const Value& value, Set&& set);
  template <typename N>
  void NotifyAnchors(const N& notification);
  // The format's parser or writer: a factory's set from outside, else the picked importer's or
  // exporter's own, else the registry's (no importer or exporter picked).
  std::unique_ptr<DocumentModelImporter> CreateParser(RichEditDocumentFormat format,
                                                      IImporterOptions& options,
                                                      const FormatDocumentImporter* picked);
  std::unique_ptr<CustomDocumentModelExporter> CreateWriter(RichEditDocumentFormat format,
                                                            IExporterOptions& options,
                                                            const FormatDocumentExporter* picked);
  // The one load and the one save of every format.
  void LoadContent(RichEditDocumentFormat format, Stream& stream, IImporterOptions& options,
                   const FormatDocumentImporter* picked);
  void SaveContent(RichEditDocumentFormat format, Stream& stream, IExporterOptions& options,
                   const FormatDocumentExporter* picked);
  // Exports with the format's writer; false when there is none. Both place the pictures that
  // arrived after the load first (PlaceArrivingPictures) and write inside a writing scope.
  bool ExportToStream(RichEditDocumentFormat format, IExporterOptions& options, Stream& stream,
                      const FormatDocumentExporter* picked = nullptr);
  std::u16string ExportToText(RichEditDocumentFormat format, IExporterOptions& options,
                              const RtfContentOptions& rtf = {},
                              const FormatDocumentExporter* picked = nullptr);
  std::vector<uint8_t> GetBinaryContent(RichEditDocumentFormat format, IExporterOptions* options);
  // Reads with the format's parser; a failure leaves a new empty document.
  // An encryption error of a package (OpenXML, DOC) reaches the caller instead; an abort ends an
  // OpenXML load quietly.
  void ImportRecovering(RichEditDocumentFormat format, Stream& stream, IImporterOptions& options,
                        const FormatDocumentImporter* picked);

  DocumentModel* document_model_;
  std::vector<DocumentModelPositionAnchor*> anchors_;  // not owned
  // Set when the anchors were cleared for new content that has not been announced yet: the
  // announcement then leaves the anchors registered since.
  bool anchors_cleared_for_content_ = false;
  std::optional<std::u16string> cached_plain_text_content_;
  std::optional<std::u16string> cached_rtf_content_;
  std::optional<std::u16string> cached_html_content_;
  std::optional<std::vector<uint8_t>> cached_open_xml_content_;
  std::optional<std::vector<uint8_t>> cached_doc_content_;
  bool setting_content_ = false;
  std::shared_ptr<IDocumentImporterFactory> importer_factory_;
  std::shared_ptr<IDocumentExporterFactory> exporter_factory_;
  // Made for the model's unit converter that `unit_converters_owner_` was; made again when the
  // model replaced it.
  std::array<std::unique_ptr<UnitConverter>, kRichEditDocumentUnitCount> unit_converters_;
  const DocumentModelUnitConverter* unit_converters_owner_ = nullptr;
  PlainTextFileForm plain_text_form_;

  BeforeImportEvent before_import_;
  RichEditInvalidFormatExceptionEvent<InternalAPI> invalid_format_exception_;
  Event<InternalAPI> document_replaced_;
  ParagraphEvent<InternalAPI> paragraph_inserted_;
  ParagraphEvent<InternalAPI> paragraph_removed_;
  ParagraphEvent<InternalAPI> paragraph_merged_;
  MulticastEvent<InternalAPI*, const SectionEventArgs&> section_inserted_;
  MulticastEvent<InternalAPI*, const SectionEventArgs&> section_removed_;
  FieldEvent<InternalAPI> field_inserted_;
  FieldEvent<InternalAPI> field_removed_;

  EventToken inner_content_changed_token_ = kNoEventToken;
  EventToken before_end_update_token_ = kNoEventToken;
  EventToken after_end_update_token_ = kNoEventToken;
  EventToken section_inserted_token_ = kNoEventToken;
  EventToken section_removed_token_ = kNoEventToken;
};

// The content interface that AddDocumentFormatServices gave the model; throws "An internal error
// occurred" when the model has none.
InternalAPI& InternalAPIOf(DocumentModel& document_model);

}  // namespace qw
