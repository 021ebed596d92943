/*
 * Gives a document model its content as plain text, RTF, HTML, OpenXml and Doc, and takes new
 * content in the same formats, either as whole values or through streams. Getters fill a cache on
 * first use, and the model's change and end-of-update events empty it. Loads go through
 * LoadContent, which announces the import, finds a parser and recovers from failed reads, while
 * stream saves go through SaveContent, which raises events around the writer. Position anchors and
 * listeners hear about structural edits here too. Two flags tie these paths together: one marks a
 * property setter at work, the other marks anchors already cleared for the coming content.
 */
#include "formats/core/internal_api.h"

#include <algorithm>
#include <memory>
#include <optional>

#include "base/code_page.h"
#include "base/stream.h"
#include "formats/core/document_model_importer.h"
#include "formats/core/file_formats.h"
#include "formats/core/importer_options.h"
#include "formats/core/plain_text_content.h"
#include "formats/core/plain_text_exporter.h"
#include "model/core/chunked_string_builder.h"
#include "model/core/display_options.h"
#include "model/document/arriving_pictures.h"
#include "model/document/document_events.h"
#include "model/document/document_model.h"
#include "model/document/document_model_deferred_changes.h"
#include "model/document/document_model_flags.h"
#include "model/document/document_options.h"
#include "model/document/piece_table.h"
#include "model/document/text_manipulator_helper.h"
#include "model/intervals/document_intervals.h"

namespace qw {
namespace {

// Options for a format whose reader brings none of its own.
class FormatImporterOptions final : public DocumentImporterOptions {
 public:
  explicit FormatImporterOptions(RichEditDocumentFormat format) : format_(format) {}
  RichEditDocumentFormat Format() const override { return format_; }

 private:
  RichEditDocumentFormat format_;
};

// The saving counterpart: it reports its format and otherwise keeps the defaults of its base
// class.
class FormatExporterOptions final : public DocumentExporterOptions {
 public:
  explicit FormatExporterOptions(RichEditDocumentFormat format) : format_(format) {}
  RichEditDocumentFormat Format() const override { return format_; }

 private:
  RichEditDocumentFormat format_;
};

// Readers and writers take shared options; these only lend the caller's for one call.
template <typename T>
std::shared_ptr<T> Lend(T& options) {
  // The aliasing constructor with an empty owner gives a non-null pointer that holds no reference
  // count and deletes nothing. The options must therefore outlive the reader or writer that
  // receives the pointer, which holds here because the callers keep both within one call.
  return std::shared_ptr<T>(std::shared_ptr<void>(), &options);
}

// Asks the model's import manager for the reader of this format and lets that reader prepare its
// options. With no service manager, no import manager or no reader for the format, the bare
// options above are returned, so the result always carries at least the format.
std::unique_ptr<IImporterOptions> NewImporterOptions(DocumentModel& document_model,
                                                     RichEditDocumentFormat format) {
  ServiceManager* services = document_model.Services();
  auto importers = services ? services->GetService<IDocumentImportManagerService>() : nullptr;
  if (auto importer = importers ? importers->GetImporter(format) : nullptr)
    return importer->SetupLoading();
  return std::make_unique<FormatImporterOptions>(format);
}

// Mirrors NewImporterOptions for writers: each missing link in the chain of services leads to the
// fallback, not to a null result.
std::unique_ptr<IExporterOptions> NewExporterOptions(DocumentModel& document_model,
                                                     RichEditDocumentFormat format) {
  ServiceManager* services = document_model.Services();
  auto exporters = services ? services->GetService<IDocumentExportManagerService>() : nullptr;
  if (auto exporter = exporters ? exporters->GetExporter(format) : nullptr)
    return exporter->SetupSaving();
  return std::make_unique<FormatExporterOptions>(format);
}

// The general options interface is cast down to reach the encoding. Options of a type outside
// DocumentImporterOptions fall back to the system ANSI code page.
int32_t ActualEncodingOf(const IImporterOptions& options) {
  const auto* document_options = dynamic_cast<const DocumentImporterOptions*>(&options);
  return document_options ? document_options->ActualEncoding() : SystemAnsiCodePage();
}

// Throws when the code page is not supported, so callers never go on with bytes that were not
// really encoded.
std::vector<uint8_t> Encode(int32_t code_page, std::u16string_view text) {
  EncodedBytes encoded = EncodeCodePage(code_page, text);
  if (!encoded.supported) ThrowFileFormatNotSupportedException();
  // The explicit move matters: a member of a local object is not moved implicitly on return, so
  // without it the bytes would be copied.
  return std::move(encoded.bytes);
}

}  // namespace

// The handlers subscribed here capture this, and the model is held by plain pointer. The model
// must outlive this object, because the destructor still reaches into it to unsubscribe.
InternalAPI::InternalAPI(DocumentModel& document_model) : document_model_(&document_model) {
  SubscribeDocumentModelEvents();
}

InternalAPI::~InternalAPI() { UnsubscribeDocumentModelEvents(); }

void InternalAPI::SubscribeDocumentModelEvents() {
  DocumentModel& model = *document_model_;
  // While content is set through a property, the set-content-mode handler takes the place of the
  // normal one.
  inner_content_changed_token_ =
      model.Events().InnerContentChanged().Add([this](DocumentModel*, const EventArgs&) {
        if (!setting_content_) OnDocumentModelContentChanged();
      });
  // Makes one handler for each end of an update. The inner lambda holds its own copies of this and
  // after_end, so it stays valid after on_end goes out of scope. The flag setting_content_ is read
  // when the event fires, not when the handler is added.
  auto on_end = [this](bool after_end) {
    return [this, after_end](DocumentModel*, const DocumentUpdateCompleteEventArgs& args) {
      if (setting_content_)
        OnEndDocumentUpdateSetContentMode(args, after_end);
      else
        OnEndDocumentUpdate(args, after_end);
    };
  };
  before_end_update_token_ = model.Events().BeforeEndDocumentUpdate().Add(on_end(false));
  after_end_update_token_ = model.Events().AfterEndDocumentUpdate().Add(on_end(true));
  section_inserted_token_ = model.Events().SectionInserted().Add(
      [this](DocumentModel*, const SectionEventArgs& args) { OnSectionInserted(args); });
  section_removed_token_ = model.Events().SectionRemoved().Add(
      [this](DocumentModel*, const SectionEventArgs& args) { OnSectionRemoved(args); });
}

// Must remove every token that SubscribeDocumentModelEvents stored; a handler left behind would
// call into a destroyed object.
void InternalAPI::UnsubscribeDocumentModelEvents() {
  DocumentModel& model = *document_model_;
  model.Events().InnerContentChanged().Remove(inner_content_changed_token_);
  model.Events().BeforeEndDocumentUpdate().Remove(before_end_update_token_);
  model.Events().AfterEndDocumentUpdate().Remove(after_end_update_token_);
  model.Events().SectionInserted().Remove(section_inserted_token_);
  model.Events().SectionRemoved().Remove(section_removed_token_);
}

namespace {

// What one finished update means for this class: whether the whole document was replaced, and
// whether cached content is out of date.
struct ReplacementActions {
  bool replaced = false;
  bool content_changed = false;
};

ReplacementActions ActionsOf(const DocumentUpdateCompleteEventArgs& args) {
  // The full model's updates carry its deferred changes; a null one reports nothing.
  const auto* deferred = static_cast<DocumentModelDeferredChanges*>(args.DeferredChanges());
  if (!deferred) return {};
  const DocumentModelChangeActions actions = deferred->ChangeActions();
  // An empty document created and a document loaded both count as a replacement. A replacement
  // also implies changed content, so {true, false} never comes out; a plain edit with
  // RaiseContentChanged gives {false, true}.
  const bool replaced = actions.Contains(DocumentModelChangeAction::RaiseEmptyDocumentCreated) ||
                        actions.Contains(DocumentModelChangeAction::RaiseDocumentLoaded);
  return {replaced, replaced || actions.Contains(DocumentModelChangeAction::RaiseContentChanged)};
}

}  // namespace

void InternalAPI::OnDocumentModelContentChanged() { ResetCachedContent(); }

void InternalAPI::OnEndDocumentUpdate(const DocumentUpdateCompleteEventArgs& args, bool after_end) {
  const ReplacementActions actions = ActionsOf(args);
  if (actions.content_changed) ResetCachedContent();
  // Both ends of the update reset the caches, but a replacement is announced once.
  if (actions.replaced && after_end) OnDocumentReplaced();
}

// Leaves the caches alone, since SetContentThroughProperty emptied them before the set began. The
// replacement still has to be announced, and only at the after end, so that it is heard once.
void InternalAPI::OnEndDocumentUpdateSetContentMode(const DocumentUpdateCompleteEventArgs& args,
                                                    bool after_end) {
  if (ActionsOf(args).replaced && after_end) OnDocumentReplaced();
}

void InternalAPI::OnSectionInserted(const SectionEventArgs& args) {
  section_inserted_.Invoke(this, args);
}

void InternalAPI::OnSectionRemoved(const SectionEventArgs& args) { RaiseSectionRemoved(args); }

void InternalAPI::RaiseSectionRemoved(const SectionEventArgs& args) {
  section_removed_.Invoke(this, args);
}

// Returns the options to import with. If the caller passed none, new ones are made and stored in
// own, so own must live as long as the returned reference is used. Handlers may alter the options
// before anything is read with them.
IImporterOptions& InternalAPI::BeforeImport(RichEditDocumentFormat format,
                                            IImporterOptions* options,
                                            std::unique_ptr<IImporterOptions>& own) {
  if (!options) {
    own = NewImporterOptions(*document_model_, format);
    options = own.get();
  }
  RaiseBeforeImport(format, *options);
  return *options;
}

void InternalAPI::RaiseBeforeImport(RichEditDocumentFormat format, IImporterOptions& options) {
  // The check saves building the event arguments when nobody listens.
  if (!before_import_.IsEmpty())
    before_import_.Invoke(this, BeforeImportEventArgs(format, options));
}

BeforeExportEvent<DocumentModel>& InternalAPI::BeforeExport() {
  // Export events live on the model, so everyone who shares the model shares these listeners. The
  // import event, by contrast, belongs to this object.
  return document_model_->Events().BeforeExport();
}

Event<DocumentModel>& InternalAPI::AfterExport() { return document_model_->Events().AfterExport(); }

void InternalAPI::RaiseBeforeExport(RichEditDocumentFormat format, IExporterOptions& options) {
  document_model_->Events().RaiseBeforeExport(format, options);
}

void InternalAPI::RaiseAfterExport() { document_model_->Events().RaiseAfterExport(); }

// The result tells the caller whether a listener heard of the error. The loaders use it to choose
// between swallowing the exception and rethrowing it.
bool InternalAPI::RaiseInvalidFormatException(const std::exception& exception) {
  if (invalid_format_exception_.IsEmpty()) return false;
  invalid_format_exception_.Invoke(this, RichEditInvalidFormatExceptionEventArgs(exception));
  return true;
}

void InternalAPI::OnDocumentReplaced() {
  // The content setter forgot the older anchors when it began; the ones registered since (the
  // replacement may lie deep inside an update still open then) stand on the new content.
  if (!anchors_cleared_for_content_) anchors_.clear();
  // The flag covers one replacement only. Say ClearAnchors runs, anchor A is registered and the
  // document is replaced: A stays and the flag drops. A second replacement without another
  // ClearAnchors then removes A.
  anchors_cleared_for_content_ = false;
  RaiseDocumentReplaced();
}

void InternalAPI::RaiseDocumentReplaced() { document_replaced_.Invoke(this, EventArgs::Empty()); }

// ---------------------------------------------------------------------------------------------
// Factories and unit converters

IDocumentImporterFactory& InternalAPI::ImporterFactory() {
  // This object is itself the default factory, so there is always one to ask. A factory that was
  // set takes its place completely, with no return to the default for formats it does not handle.
  if (importer_factory_) return *importer_factory_;
  return *this;
}

IDocumentExporterFactory& InternalAPI::ExporterFactory() {
  if (exporter_factory_) return *exporter_factory_;
  return *this;
}

void InternalAPI::SetImporterFactory(std::shared_ptr<IDocumentImporterFactory> factory) {
  // Passing null brings back the default factory.
  importer_factory_ = std::move(factory);
}

void InternalAPI::SetExporterFactory(std::shared_ptr<IDocumentExporterFactory> factory) {
  exporter_factory_ = std::move(factory);
}

std::unique_ptr<DocumentModelImporter> InternalAPI::CreateImporter(
    RichEditDocumentFormat format, CustomDocumentModel& document_model,
    std::shared_ptr<IImporterOptions> options) {
  return ImportFileFormats::GetImporter(format, document_model, std::move(options));
}

std::unique_ptr<CustomDocumentModelExporter> InternalAPI::CreateExporter(
    RichEditDocumentFormat format, DocumentModel& document_model,
    std::shared_ptr<IExporterOptions> options) {
  return ExportFileFormats::GetExporter(format, document_model, std::move(options));
}

// A reader picked by the caller is used only while no factory has been set; a set factory wins
// even over an explicit pick. The result can be null, which ImportRecovering checks for.
std::unique_ptr<DocumentModelImporter> InternalAPI::CreateParser(
    RichEditDocumentFormat format, IImporterOptions& options,
    const FormatDocumentImporter* picked) {
  if (picked && !importer_factory_) return picked->CreateParser(*document_model_, Lend(options));
  return ImporterFactory().CreateImporter(format, *document_model_, Lend(options));
}

// Follows the same precedence as CreateParser: set factory first, then the picked writer, then the
// default factory. Callers must check for null.
std::unique_ptr<CustomDocumentModelExporter> InternalAPI::CreateWriter(
    RichEditDocumentFormat format, IExporterOptions& options,
    const FormatDocumentExporter* picked) {
  if (picked && !exporter_factory_) return picked->CreateWriter(*document_model_, Lend(options));
  return ExporterFactory().CreateExporter(format, *document_model_, Lend(options));
}

const UnitConverter& InternalAPI::GetConverter(RichEditDocumentUnit unit) {
  const DocumentModelUnitConverter& model_converter = document_model_->UnitConverter();
  // The converters are built on top of the model's own converter and are known by its address.
  // When the model switches to another one, all of them are rebuilt, and references returned
  // earlier no longer hold.
  if (unit_converters_owner_ != &model_converter) {
    for (size_t unit = 0; unit < unit_converters_.size(); ++unit) {
      // The slot index is the numeric value of the unit, so the enum values must run from 0
      // without gaps to match the lookup below.
      unit_converters_[unit] =
          std::make_unique<UnitConverter>(model_converter, static_cast<RichEditDocumentUnit>(unit));
    }
    unit_converters_owner_ = &model_converter;
  }
  // The bounds-checked at() throws std::out_of_range for a unit that has no slot.
  return *unit_converters_.at(static_cast<size_t>(unit));
}

// An empty optional means "not computed yet", which differs from a cached empty string. All
// formats are dropped together because they describe the same document.
void InternalAPI::ResetCachedContent() {
  cached_plain_text_content_.reset();
  cached_rtf_content_.reset();
  cached_html_content_.reset();
  cached_open_xml_content_.reset();
  cached_doc_content_.reset();
}

// Runs a setter with the event handlers in set-content mode. The caches go first, since the
// handlers of that mode do not reset them. The flag must drop on an exception as well; if it
// stayed up, later ordinary edits would no longer empty the caches.
template <typename Set>
void InternalAPI::SetContentThroughProperty(Set&& set) {
  ResetCachedContent();
  setting_content_ = true;
  try {
    set();
  } catch (...) {
    setting_content_ = false;
    throw;
  }
  setting_content_ = false;
}

// Setting the value that is already cached does nothing, which also makes it harmless to pass back
// the reference a getter returned: the method leaves before the cache behind it is freed. An empty
// value is not given to a parser, as it is no valid document in these formats; it becomes empty
// plain text instead.
template <typename Cached, typename Value, typename Set>
void InternalAPI::SetFormattedContent(const std::optional<Cached>& cached, const Value& value,
                                      Set&& set) {
  if (cached && *cached == value) return;
  SetContentThroughProperty([&] {
    if (value.empty())
      SetDocumentPlainTextContent(u"");
    else
      set();
  });
}

// ---------------------------------------------------------------------------------------------
// Cached content

const std::u16string& InternalAPI::Text() {
  // Exported once and kept until the next reset. The returned reference points into the cache, so
  // it ends with the next content change.
  if (!cached_plain_text_content_) cached_plain_text_content_ = GetDocumentPlainTextContent();
  return *cached_plain_text_content_;
}

void InternalAPI::SetText(std::u16string_view value) {
  // An equal cached text is enough to skip the work unless it is empty. A document can yield empty
  // text and still not be empty to the model, so with "" cached and IsEmpty() false the set goes
  // ahead and clears what is left.
  if (cached_plain_text_content_ && *cached_plain_text_content_ == value &&
      (!value.empty() || document_model_->IsEmpty()))
    return;
  SetContentThroughProperty([&] { SetDocumentPlainTextContent(value); });
}

const std::u16string& InternalAPI::RtfText() {
  if (!cached_rtf_content_) cached_rtf_content_ = GetDocumentRtfContent();
  return *cached_rtf_content_;
}

void InternalAPI::SetRtfText(std::u16string_view value) {
  SetFormattedContent(cached_rtf_content_, value, [&] { SetDocumentRtfContent(value); });
}

const std::u16string& InternalAPI::HtmlText() {
  if (!cached_html_content_) cached_html_content_ = GetDocumentHtmlContent();
  return *cached_html_content_;
}

void InternalAPI::SetHtmlText(std::u16string_view value) {
  SetFormattedContent(cached_html_content_, value, [&] { SetDocumentHtmlContent(value); });
}

const std::vector<uint8_t>& InternalAPI::OpenXmlBytes() {
  if (!cached_open_xml_content_) cached_open_xml_content_ = GetDocumentOpenXmlContent();
  return *cached_open_xml_content_;
}

void InternalAPI::SetOpenXmlBytes(const std::vector<uint8_t>& value) {
  SetFormattedContent(cached_open_xml_content_, value, [&] { SetDocumentOpenXmlContent(value); });
}

const std::vector<uint8_t>& InternalAPI::DocBytes() {
  if (!cached_doc_content_) cached_doc_content_ = GetDocumentDocContent();
  return *cached_doc_content_;
}

void InternalAPI::SetDocBytes(const std::vector<uint8_t>& value) {
  SetFormattedContent(cached_doc_content_, value, [&] { SetDocumentDocContent(value); });
}

bool InternalAPI::Modified() const { return document_model_->Modified(); }

void InternalAPI::SetModified(bool value) { document_model_->SetModified(value); }

// ---------------------------------------------------------------------------------------------
// Anchors and structure notifications

void InternalAPI::RegisterAnchor(DocumentModelPositionAnchor* anchor) {
  // Null is ignored. The pointers are not owned, and the same anchor may be registered more than
  // once; each registration needs its own unregistration.
  if (anchor) anchors_.push_back(anchor);
}

void InternalAPI::UnregisterAnchor(DocumentModelPositionAnchor* anchor) {
  // Searches from the back, so the latest registration goes first; an unknown anchor is ignored. A
  // reverse iterator's base lies one element further on, hence next(). With [a, b, a] and a to
  // remove, found is index 2, next(found).base() is index 2 as well, and [a, b] remains.
  auto found = std::find(anchors_.rbegin(), anchors_.rend(), anchor);
  if (found != anchors_.rend()) anchors_.erase(std::next(found).base());
}

// Besides dropping the anchors, this tells OnDocumentReplaced not to clear again, so anchors
// registered between this call and the replacement survive it.
void InternalAPI::ClearAnchors() {
  anchors_.clear();
  anchors_cleared_for_content_ = true;
}

template <typename N>
void InternalAPI::NotifyAnchors(const N& notification) {
  // A copy: an anchor's owner may unregister anchors while it hears the notification.
  const std::vector<DocumentModelPositionAnchor*> anchors = anchors_;
  // Goes from the newest anchor to the oldest. An anchor unregistered during the loop is still in
  // the copy and still hears this notification, so it must stay alive until the loop ends.
  for (auto it = anchors.rbegin(); it != anchors.rend(); ++it) Notify(**it, notification);
}

void InternalAPI::OnParagraphInserted(const qw::ParagraphInserted& n) {
  // Anchors are notified before the event is raised, so listeners that read an anchor's position
  // find it already told of the change. Removal and merging keep the same order.
  NotifyAnchors(n);
  if (!paragraph_inserted_.IsEmpty())
    paragraph_inserted_.Invoke(
        this, ParagraphEventArgs(n.piece_table, n.section_index, n.paragraph_index));
}

void InternalAPI::OnParagraphRemoved(const qw::ParagraphRemoved& n) {
  NotifyAnchors(n);
  if (!paragraph_removed_.IsEmpty())
    paragraph_removed_.Invoke(
        this, ParagraphEventArgs(n.piece_table, n.section_index, n.paragraph_index));
}

void InternalAPI::OnParagraphMerged(const qw::ParagraphMerged& n) {
  NotifyAnchors(n);
  if (!paragraph_merged_.IsEmpty())
    paragraph_merged_.Invoke(this,
                             ParagraphEventArgs(n.piece_table, n.section_index, n.paragraph_index));
}

// Changes to runs go to the anchors alone; no event of this class reports them.
void InternalAPI::OnRunInserted(const RunInserted& n) { NotifyAnchors(n); }
void InternalAPI::OnRunRemoved(const RunRemoved& n) { NotifyAnchors(n); }
void InternalAPI::OnRunSplit(const RunSplit& n) { NotifyAnchors(n); }
void InternalAPI::OnRunJoined(const RunJoined& n) { NotifyAnchors(n); }
void InternalAPI::OnRunMerged(const RunMerged& n) { NotifyAnchors(n); }
void InternalAPI::OnRunUnmerged(const RunUnmerged& n) { NotifyAnchors(n); }

void InternalAPI::OnFieldInserted(const qw::FieldInserted& n) {
  // Fields are the reverse case of runs: listeners are told, anchors are not.
  if (!field_inserted_.IsEmpty())
    field_inserted_.Invoke(this, FieldEventArgs(n.piece_table, n.field_index));
}

void InternalAPI::OnFieldRemoved(const qw::FieldRemoved& n) {
  if (!field_removed_.IsEmpty())
    field_removed_.Invoke(this, FieldEventArgs(n.piece_table, n.field_index));
}

// ---------------------------------------------------------------------------------------------
// A new document

void InternalAPI::CreateNewDocument() {
  // Groups all the steps below into one update, so the handlers for the end of an update run when
  // the outermost scope closes and not after each step.
  DocumentModelUpdateScope update(*document_model_);
  document_model_->Flags().SetDocumentFileName(u"");
  document_model_->SetDocumentFormat(RichEditDocumentFormat::Rtf);
  document_model_->Options().DocumentSaveOptions().ResetCurrentFileName();
  document_model_->Options().DocumentSaveOptions().ResetCurrentFormat();
  SetDocumentPlainText(*document_model_, u"", DocumentModelChangeType::CreateEmptyDocument);
  document_model_->SetActivePieceTable(document_model_->MainPieceTable());
  // Forgets the form of the text file read earlier; otherwise the next plain text save would write
  // the new document in the old file's form.
  plain_text_form_ = {};
}

// ---------------------------------------------------------------------------------------------
// Getters

bool InternalAPI::ExportToStream(RichEditDocumentFormat format, IExporterOptions& options,
                                 Stream& stream, const FormatDocumentExporter* picked) {
  // Has to come before the export, so that pictures still on their way are in the document when
  // the writer walks it.
  PlaceArrivingPictures(*document_model_);
  auto exporter = CreateWriter(format, options, picked);
  // False means that no writer exists and the stream was not touched. SaveContent turns this into
  // an exception.
  if (!exporter) return false;
  // The scope needs a name to last until the export returns; an unnamed temporary would end on
  // this very line.
  const DocumentWritingScope writing;
  exporter->Export(stream);
  return true;
}

std::u16string InternalAPI::ExportToText(RichEditDocumentFormat format, IExporterOptions& options,
                                         const RtfContentOptions& rtf,
                                         const FormatDocumentExporter* picked) {
  // Plain text holds no pictures to wait for.
  if (format != RichEditDocumentFormat::PlainText) PlaceArrivingPictures(*document_model_);
  auto exporter = CreateWriter(format, options, picked);
  // Unlike ExportToStream this throws when there is no writer, because an empty string could pass
  // for the text of an empty document.
  if (!exporter) ThrowFileFormatNotSupportedException();
  exporter->SetLastParagraphRunNotSelected(rtf.last_paragraph_run_not_selected);
  exporter->SetKeepFieldCodeViewState(rtf.keep_field_code_view_state);
  const DocumentWritingScope writing;
  return exporter->ExportSaveMemory()->ToString();
}

std::u16string InternalAPI::GetDocumentPlainTextContent(PlainTextDocumentExporterOptions* options) {
  // A caller that brings options gets the bare export without events. Only the path with options
  // made here raises the events on both sides.
  if (options) return ExportToText(RichEditDocumentFormat::PlainText, *options);
  PlainTextDocumentExporterOptions own;
  RaiseBeforeExport(RichEditDocumentFormat::PlainText, own);
  std::u16string text = ExportToText(RichEditDocumentFormat::PlainText, own);
  RaiseAfterExport();
  return text;
}

std::u16string InternalAPI::GetDocumentRtfContent(IExporterOptions* options,
                                                  const RtfContentOptions& rtf) {
  std::unique_ptr<IExporterOptions> own;
  bool raise = false;
  // Three cases: given options are used as they are; a selection copy gets options that write the
  // final paragraph mark only if it is selected; otherwise the format's usual options are made.
  // Only the last case raises the export events by itself, and the two force flags can add either
  // event to the others.
  if (!options && rtf.selection_copy) {
    auto copy = std::make_unique<RtfDocumentExporterOptions>();
    copy->SetExportFinalParagraphMark(ExportFinalParagraphMark::SelectedOnly);
    own = std::move(copy);
    options = own.get();
  } else if (!options) {
    own = NewExporterOptions(*document_model_, RichEditDocumentFormat::Rtf);
    options = own.get();
    raise = true;
  }
  if (raise || rtf.force_raise_before_export)
    RaiseBeforeExport(RichEditDocumentFormat::Rtf, *options);
  std::u16string text = ExportToText(RichEditDocumentFormat::Rtf, *options, rtf);
  // Reached only when the export did not throw, so a failed export has a before event without an
  // after event.
  if (raise || rtf.force_raise_after_export) RaiseAfterExport();
  return text;
}

std::vector<uint8_t> InternalAPI::GetBinaryContent(RichEditDocumentFormat format,
                                                   IExporterOptions* options) {
  std::unique_ptr<IExporterOptions> own;
  if (!options) {
    own = NewExporterOptions(*document_model_, format);
    options = own.get();
    RaiseBeforeExport(format, *options);
  }
  MemoryStream stream;
  ExportToStream(format, *options, stream);
  // own is set just when the options were made here, so it also records that the before event was
  // raised and needs its counterpart.
  if (own) RaiseAfterExport();
  return stream.TakeData();
}

std::u16string InternalAPI::GetDocumentHtmlContent(IExporterOptions* options) {
  const std::vector<uint8_t> bytes = GetBinaryContent(RichEditDocumentFormat::Html, options);
  return DecodeCodePage(SystemAnsiCodePage(), bytes).text;
}

std::vector<uint8_t> InternalAPI::GetDocumentOpenXmlContent(IExporterOptions* options) {
  return GetBinaryContent(RichEditDocumentFormat::OpenXml, options);
}

std::vector<uint8_t> InternalAPI::GetDocumentDocContent(IExporterOptions* options) {
  return GetBinaryContent(RichEditDocumentFormat::Doc, options);
}

// ---------------------------------------------------------------------------------------------
// Setters

void InternalAPI::SetDocumentPlainTextContent(std::u16string_view text) {
  // The options exist only so that the event has something to hand to its listeners. The text is
  // already UTF-16 and goes to the model without passing through an encoding.
  PlainTextDocumentImporterOptions options;
  RaiseBeforeImport(RichEditDocumentFormat::PlainText, options);
  SetDocumentPlainText(*document_model_, text, DocumentModelChangeType::LoadNewDocument);
}

void InternalAPI::SetDocumentRtfContent(std::u16string_view text, IImporterOptions* options) {
  // Declared before the reference that may point into it, and kept until loading has finished. The
  // other setters rely on the same arrangement.
  std::unique_ptr<IImporterOptions> own;
  IImporterOptions& used = BeforeImport(RichEditDocumentFormat::Rtf, options, own);
  // The reader works on bytes, so the text is first turned into the system's ANSI code page.
  MemoryStream stream(Encode(SystemAnsiCodePage(), text));
  LoadDocumentRtfContent(stream, used);
}

void InternalAPI::SetDocumentHtmlContent(std::u16string_view text, IImporterOptions* options) {
  std::unique_ptr<IImporterOptions> own;
  IImporterOptions& used = BeforeImport(RichEditDocumentFormat::Html, options, own);
  // The encoding is read after the event was raised, so one chosen by a listener takes effect.
  // Text and reader must agree on it, since the same options go on to the loader.
  MemoryStream stream(Encode(ActualEncodingOf(used), text));
  LoadDocumentHtmlContent(stream, used);
}

void InternalAPI::SetDocumentOpenXmlContent(const std::vector<uint8_t>& bytes,
                                            IImporterOptions* options) {
  std::unique_ptr<IImporterOptions> own;
  IImporterOptions& used = BeforeImport(RichEditDocumentFormat::OpenXml, options, own);
  MemoryStream stream(bytes);
  LoadDocumentOpenXmlContent(stream, used);
}

void InternalAPI::SetDocumentDocContent(const std::vector<uint8_t>& bytes,
                                        IImporterOptions* options) {
  std::unique_ptr<IImporterOptions> own;
  IImporterOptions& used = BeforeImport(RichEditDocumentFormat::Doc, options, own);
  MemoryStream stream(bytes);
  LoadDocumentDocContent(stream, used);
}

// ---------------------------------------------------------------------------------------------
// Loaders

void InternalAPI::ImportRecovering(RichEditDocumentFormat format, Stream& stream,
                                   IImporterOptions& options,
                                   const FormatDocumentImporter* picked) {
  // These two formats can be encrypted containers, whose errors are treated apart from damaged
  // content below.
  const bool is_package =
      format == RichEditDocumentFormat::OpenXml || format == RichEditDocumentFormat::Doc;
  try {
    auto importer = CreateParser(format, options, picked);
    if (!importer) ThrowFileFormatNotSupportedException();
    importer->Import(&stream);
  } catch (const std::exception& e) {
    // An error from the encrypted container goes straight to the caller: no event is raised and
    // the document is not replaced by an empty one, so the caller can react, for instance to a
    // password problem.
    if (is_package && dynamic_cast<const OLECryptoContainerError*>(&e)) throw;
    // An aborted OpenXml import ends quietly, without an event and without a new document.
    if (format == RichEditDocumentFormat::OpenXml && dynamic_cast<const OperationAborted*>(&e))
      return;
    // Listeners are told first, while the model is still as the failed read left it. Then the
    // partly read content gives way to an empty document, whether or not anyone listened. The
    // exception goes on only if nobody did.
    const bool reported = RaiseInvalidFormatException(e);
    CreateNewDocument();
    if (!reported) throw;
  }
}

void InternalAPI::Import(const FormatDocumentImporter& importer, Stream& stream,
                         IImporterOptions& options) {
  // Passing the reader along lets CreateParser use it directly instead of looking one up by
  // format.
  LoadContent(importer.Format(), stream, options, &importer);
}

void InternalAPI::LoadContent(RichEditDocumentFormat format, Stream& stream,
                              IImporterOptions& options, const FormatDocumentImporter* picked) {
  if (format == RichEditDocumentFormat::PlainText) {
    // The text has no parser object: it is read here, in the options' encoding.
    auto* text_options = dynamic_cast<PlainTextDocumentImporterOptions*>(&options);
    // Plain text needs its own options type for the encoding; any other type is a caller's mistake
    // and not a bad file, so it bypasses the invalid format event.
    if (!text_options) ThrowInternalException();
    LoadDocumentPlainTextContent(stream, *text_options);
    // Returns before the event below, because the plain text loader has raised its own; going on
    // would announce the import twice.
    return;
  }
  RaiseBeforeImport(format, options);
  // RTF is read in one update of the model; the packages and HTML in the updates their readers
  // make.
  std::optional<DocumentModelUpdateScope> update;
  // The optional lets the scope open for RTF alone and still last to the end of the method. A
  // failed RTF read and the empty document that replaces it therefore fall into the same update.
  if (format == RichEditDocumentFormat::Rtf) update.emplace(*document_model_);
  ImportRecovering(format, stream, options, picked);
}

void InternalAPI::LoadDocumentPlainTextContent(Stream& stream,
                                               PlainTextDocumentImporterOptions& options) {
  RaiseBeforeImport(RichEditDocumentFormat::PlainText, options);
  LoadDocumentPlainTextContentCore(stream, options);
}

void InternalAPI::LoadDocumentPlainTextContentCore(Stream& stream,
                                                   PlainTextDocumentImporterOptions& options) {
  try {
    // The whole stream is read before the model is touched, so a failed read leaves the current
    // document in place. This is why the handler below makes no new document, unlike
    // ImportRecovering.
    PlainTextFile file = ReadPlainTextContent(stream, options);
    SetDocumentPlainText(*document_model_, file.text, DocumentModelChangeType::LoadNewDocument,
                         NoBreakSpaces::Keep);
    // Stored only once the text is in the model. SaveContent later uses the form to write the file
    // back the way it was read.
    plain_text_form_ = std::move(file.form);
  } catch (const std::exception& e) {
    if (!RaiseInvalidFormatException(e)) throw;
  }
}

void InternalAPI::LoadDocumentRtfContent(Stream& stream, IImporterOptions& options) {
  LoadContent(RichEditDocumentFormat::Rtf, stream, options, nullptr);
}

void InternalAPI::LoadDocumentHtmlContent(Stream& stream, IImporterOptions& options) {
  LoadContent(RichEditDocumentFormat::Html, stream, options, nullptr);
}

void InternalAPI::LoadDocumentOpenXmlContent(Stream& stream, IImporterOptions& options) {
  LoadContent(RichEditDocumentFormat::OpenXml, stream, options, nullptr);
}

void InternalAPI::LoadDocumentDocContent(Stream& stream, IImporterOptions& options) {
  LoadContent(RichEditDocumentFormat::Doc, stream, options, nullptr);
}

// ---------------------------------------------------------------------------------------------
// Savers

void InternalAPI::Export(const FormatDocumentExporter& exporter, Stream& stream,
                         IExporterOptions& options) {
  SaveContent(exporter.Format(), stream, options, &exporter);
}

void InternalAPI::SaveContent(RichEditDocumentFormat format, Stream& stream,
                              IExporterOptions& options, const FormatDocumentExporter* picked) {
  // Raised before the options are examined, so changes made by listeners count for every format.
  RaiseBeforeExport(format, options);
  if (format == RichEditDocumentFormat::PlainText) {
    auto* text_options = dynamic_cast<PlainTextDocumentExporterOptions*>(&options);
    if (!text_options) ThrowInternalException();
    auto exporter = CreateWriter(format, options, picked);
    if (!exporter) ThrowFileFormatNotSupportedException();
    auto* plain_text = dynamic_cast<PlainTextExporter*>(exporter.get());
    // Vertical tabs are kept only if the file that was read had them, and only the built-in
    // exporter knows this setting; a writer from a custom factory is left as it is.
    if (plain_text && plain_text_form_.vertical_tabs) plain_text->KeepVerticalTabs();
    const DocumentWritingScope writing;
    WritePlainTextFile(stream, exporter->ExportSaveMemory()->ToString(), plain_text_form_,
                       *text_options);
  } else if (format == RichEditDocumentFormat::Rtf) {
    // The text is exported and encoded completely before the first write, so a missing writer or
    // an unsupported code page throws while the stream is still untouched.
    const std::u16string text = ExportToText(format, options, {}, picked);
    stream.Write(Encode(options.ActualEncoding(), text));
  } else if (!ExportToStream(format, options, stream, picked)) {
    // Saving without a writer would leave an empty file where the user expects the document.
    ThrowFileFormatNotSupportedException();
  }
  // Every failure above leaves by an exception, so this event stands for a completed save.
  RaiseAfterExport();
}

void InternalAPI::SaveDocumentPlainTextContent(Stream& stream,
                                               PlainTextDocumentExporterOptions& options) {
  SaveContent(RichEditDocumentFormat::PlainText, stream, options, nullptr);
}

void InternalAPI::SaveDocumentRtfContent(Stream& stream, IExporterOptions& options) {
  SaveContent(RichEditDocumentFormat::Rtf, stream, options, nullptr);
}

void InternalAPI::SaveDocumentHtmlContent(Stream& stream, IExporterOptions& options) {
  SaveContent(RichEditDocumentFormat::Html, stream, options, nullptr);
}

void InternalAPI::SaveDocumentOpenXmlContent(Stream& stream, IExporterOptions& options) {
  SaveContent(RichEditDocumentFormat::OpenXml, stream, options, nullptr);
}

void InternalAPI::SaveDocumentDocContent(Stream& stream, IExporterOptions& options) {
  SaveContent(RichEditDocumentFormat::Doc, stream, options, nullptr);
}

InternalAPI& InternalAPIOf(DocumentModel& document_model) {
  // The cast yields null both when the model has no such object and when it has one of another
  // type. Both cases throw, so callers can use the reference without a check.
  auto* internal_api = dynamic_cast<InternalAPI*>(document_model.InternalAPI());
  if (!internal_api) ThrowInternalException();
  return *internal_api;
}

}  // namespace qw
