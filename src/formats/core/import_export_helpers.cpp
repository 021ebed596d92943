/*
 * Runs single loads and saves: finds an importer or exporter by format, file name or dialog
 * answer, prepares its options and hands it the document model and a stream. The dialog paths
 * build filter strings, show the dialog and turn the chosen name and one-based filter index back
 * into an importer or exporter; they return that choice, and loading or saving is a separate call.
 * Import, Export and the dialog paths raise the unsupported-format exception when nothing fits,
 * while the Choose and Autodetect methods return null and ImportFromFileAutodetectFormat returns a
 * default result.
 */
#include "formats/core/import_export_helpers.h"

#include <algorithm>

#include "base/exception.h"
#include "base/format.h"
#include "base/messages.h"
#include "base/stream.h"
#include "base/utf.h"
#include "formats/core/document_content.h"
#include "model/core/display_options.h"
#include "model/document/document_model.h"
#include "model/document/document_options.h"
#include "model/document/model_tiers.h"
#include "model/document/piece_table.h"
#include "model/story_fields/piece_table_fields.h"

namespace qw {

namespace {

// The open dialog's entries before the importers' own.
constexpr int32_t kAllFilesEntries = 2;

std::filesystem::path PathOf(const std::u16string& file_name) {
  return std::filesystem::path(Utf16ToUtf8(file_name));
}

// The name's extension without its dot; empty for none.
std::u16string ExtensionOf(const std::u16string& file_name) {
  // Only the last extension counts, so "a.tar.gz" gives "gz". A name ending in a dot yields just
  // ".", and ".profile" has no extension by the std::filesystem rules; both come out empty.
  const std::string extension = PathOf(file_name).extension().string();
  return extension.size() > 1 ? Utf8ToUtf16(extension.substr(1)) : std::u16string();
}

// Extensions compare without regard to case.
bool ListsExtension(const FileDialogFilter& filter, const std::u16string& extension) {
  // An extension "*" is compared literally here and does not match everything.
  return std::ranges::any_of(filter.Extensions(), [&](const std::u16string& candidate) {
    return EqualsIgnoringAsciiCase(candidate, extension);
  });
}

}  // namespace

const FileDialogFilter& FileDialogFilter::AllFiles() {
  // Built on the first call and kept, so the description stays the one Str returned then.
  static const FileDialogFilter kFilter(Str(StringId::RichEditFileFilterDescription_AllFiles),
                                        {u"*"});
  return kFilter;
}

const FileDialogFilter& FileDialogFilter::Empty() {
  static const FileDialogFilter kFilter;
  return kFilter;
}

void FileDialogFilter::AppendExtensions(std::u16string& text) const {
  for (size_t i = 0; i < extensions_.size(); ++i) {
    if (i > 0) text += u"; ";
    AppendExtension(text, extensions_[i]);
  }
}

void FileDialogFilter::AppendExtension(std::u16string& text, std::u16string_view extension) const {
  text += u"*.";
  text += extension;
}

// The text shown to the user, a bar, then the pattern. "Text" with txt and log gives "Text (*.txt;
// *.log)|*.txt; *.log".
std::u16string FileDialogFilter::FormatFilter() const {
  std::u16string text = description_ + u" (";
  AppendExtensions(text);
  text += u")|";
  AppendExtensions(text);
  return text;
}

// Without extensions the filter's own description is dropped too, and the whole "All Files" text
// stands in. AllFiles has the extension "*" and is formatted directly, so this cannot recurse.
std::u16string FileDialogFilter::ToString() const {
  return extensions_.empty() ? AllFiles().FormatFilter() : FormatFilter();
}

// Each filter brings one bar of its own and another one joins it to the next, so two filters make
// four parts: description, pattern, description, pattern.
std::u16string CreateFilterString(const std::vector<FileDialogFilter>& filters) {
  std::u16string text;
  for (size_t i = 0; i < filters.size(); ++i) {
    if (i > 0) text += u"|";
    text += filters[i].ToString();
  }
  return text;
}

// An override must throw as well: callers use the importer, exporter or manager right after their
// null check.
void ImportExportHelper::ThrowUnsupportedFormatException() const {
  ThrowFileFormatNotSupportedException();
}

template <typename TFormat, typename TResult>
std::unique_ptr<Stream> ImportSource<TFormat, TResult>::GetStream() const {
  return std::make_unique<MemoryStream>(ReadDocumentFile(PathOf(file_name)));
}

template <typename TFormat, typename TResult>
TResult ImportHelper<TFormat, TResult>::Import(Stream& stream, TFormat format,
                                               const std::u16string& source_uri,
                                               const Manager* manager,
                                               std::optional<int32_t> encoding) {
  // The shared pointer keeps the importer alive until the load is over.
  const std::shared_ptr<Importer> importer = manager ? manager->GetImporter(format) : nullptr;
  if (!importer) ThrowUnsupportedFormatException();
  const std::unique_ptr<IImporterOptions> options = importer->SetupLoading();
  // The stored options are copied first, so that the copy cannot replace the source and encoding
  // given for this call.
  if (const IImporterOptions* predefined = GetPredefinedOptions(format))
    options->CopyFrom(*predefined);
  options->SetSourceUri(source_uri);
  if (encoding) ApplyEncoding(*options, *encoding);
  return importer->LoadDocument(GetDocumentModel(), stream, *options);
}

template <typename TFormat, typename TResult>
auto ImportHelper<TFormat, TResult>::ChooseImporter(
    const std::u16string& file_name, int32_t filter_position,
    const std::vector<std::shared_ptr<Importer>>& importers, bool use_fallback) const
    -> std::shared_ptr<Importer> {
  // The extension wins over the dialog's filter: a name ending in ".rtf" gets the importer that
  // lists rtf whatever entry was selected. When several importers list the extension, the first in
  // the list is taken.
  const std::u16string extension = ExtensionOf(file_name);
  if (!extension.empty())
    for (const std::shared_ptr<Importer>& importer : importers)
      if (ListsExtension(importer->Filter(), extension)) return importer;
  // Negative positions are valid input and mean that no importer's own entry was selected.
  if (filter_position >= 0 && filter_position < static_cast<int32_t>(importers.size()))
    return importers[static_cast<size_t>(filter_position)];
  // The undefined format ends the search with null. The image helper's fallback is itself the
  // undefined format, so pictures never get an importer this way, while documents fall back to
  // plain text if the list has an importer for it.
  const TFormat format = use_fallback ? GetFallbackFormat() : GetUndefinedFormat();
  if (IsFormatEqual(format, GetUndefinedFormat())) return nullptr;
  for (const std::shared_ptr<Importer>& importer : importers)
    if (IsFormatEqual(importer->Format(), format)) return importer;
  return nullptr;
}

template <typename TFormat, typename TResult>
auto ImportHelper<TFormat, TResult>::AutodetectImporter(const std::u16string& file_name,
                                                        const Manager& manager,
                                                        bool use_fallback) const
    -> std::shared_ptr<Importer> {
  const std::vector<std::shared_ptr<Importer>> importers = manager.GetImporters();
  if (importers.empty()) return nullptr;
  // Position -1 skips the choice by filter, leaving the extension and then the fallback.
  return ChooseImporter(file_name, -1, importers, use_fallback);
}

template <typename TFormat, typename TResult>
TResult ImportHelper<TFormat, TResult>::ImportFromFileAutodetectFormat(
    const std::u16string& file_name, const Manager& manager) {
  const std::shared_ptr<Importer> importer = AutodetectImporter(file_name, manager, true);
  if (!importer) return TResult{};
  const Source source{file_name, importer};
  const std::unique_ptr<Stream> stream = source.GetStream();
  // The file name doubles as the source URI, and no encoding is passed, so the one in the
  // importer's options stands.
  return Import(*stream, importer->Format(), file_name, &manager);
}

template <typename TFormat, typename TResult>
std::vector<const FileDialogFilter*> ImportHelper<TFormat, TResult>::GetImporterFilters(
    const Manager& manager) const {
  std::vector<const FileDialogFilter*> filters;
  // The pointers borrow the importers' own filters, so they are good only while the importers
  // live. CreateImportFilters copies the filters it keeps.
  for (const std::shared_ptr<Importer>& importer : manager.GetImporters())
    filters.push_back(&importer->Filter());
  return filters;
}

template <typename TFormat, typename TResult>
std::vector<FileDialogFilter> ImportHelper<TFormat, TResult>::CreateImportFilters(
    const std::vector<const FileDialogFilter*>& importer_filters) const {
  std::vector<FileDialogFilter> result{
      FileDialogFilter::AllFiles(),
      FileDialogFilter(FileDialogFilter::AllFiles().Description(), {})};
  for (const FileDialogFilter* filter : importer_filters)
    if (!filter->Extensions().empty()) result.push_back(*filter);
  // Taken only after the last push_back, since a reallocation would leave the reference dangling.
  // For importers with txt and with docx, docm the second entry lists txt, docx, docm; an
  // extension listed twice stays twice. With nothing to collect it stays empty and ToString shows
  // it as "All Files".
  std::vector<std::u16string>& supported = result[1].Extensions();
  for (size_t i = 2; i < result.size(); ++i)
    supported.insert(supported.end(), result[i].Extensions().begin(), result[i].Extensions().end());
  return result;
}

template <typename TFormat, typename TResult>
OpenFileDialogSettings ImportHelper<TFormat, TResult>::CreateOpenFileDialog(
    const std::vector<FileDialogFilter>& filters) const {
  return {GetDialogFilterString(filters), 2};
}

template <typename TFormat, typename TResult>
auto ImportHelper<TFormat, TResult>::InvokeImportDialog(IFileDialogs& dialogs,
                                                        const Manager* manager)
    -> std::unique_ptr<Source> {
  // A null manager or an empty importer list raises before any dialog is shown.
  if (manager == nullptr) ThrowUnsupportedFormatException();
  const std::vector<std::shared_ptr<Importer>> importers = manager->GetImporters();
  if (importers.empty()) ThrowUnsupportedFormatException();
  const std::vector<FileDialogFilter> filters = CreateImportFilters(GetImporterFilters(*manager));
  const std::optional<FileDialogChoice> choice =
      dialogs.ShowOpenFileDialog(CreateOpenFileDialog(filters));
  if (!choice) return nullptr;
  // The two "All Files" entries stand before the importers' own: either of them leaves the
  // choice to the extension and then the fallback.
  std::shared_ptr<Importer> importer = ChooseImporter(
      choice->file_name, choice->filter_index - 1 - kAllFilesEntries, importers, true);
  if (!importer) ThrowUnsupportedFormatException();
  return std::make_unique<Source>(Source{choice->file_name, std::move(importer)});
}

// The member templates are defined in this source file, so other sources can link only against the
// pairs instantiated here. A new format and result pair needs its own lines, placed after the
// definitions.
template struct ImportSource<RichEditDocumentFormat, bool>;
template struct ImportSource<OfficeImageFormat, PictureImporterResult>;
template class ImportHelper<RichEditDocumentFormat, bool>;
template class ImportHelper<OfficeImageFormat, PictureImporterResult>;

void DocumentImportHelper::ApplyEncoding(IImporterOptions& options, int32_t encoding) const {
  // Only the document importers' options carry an encoding.
  if (auto* document_options = dynamic_cast<DocumentImporterOptions*>(&options))
    document_options->SetActualEncoding(encoding);
}

bool ExportHelper::Export(Stream& stream, RichEditDocumentFormat format,
                          const std::u16string& target_uri, const IExportManagerService* manager,
                          IFileDialogs* dialogs, std::optional<int32_t> encoding) {
  const std::shared_ptr<IExporter> exporter = manager ? manager->GetExporter(format) : nullptr;
  if (!exporter) ThrowUnsupportedFormatException();
  // The checks run left to right, so the question appears only for an encrypted document and an
  // exporter without encryption. With no dialogs the save goes on unasked.
  if (dialogs != nullptr && GetDocumentModel().EncryptionProperties().IsEncrypted() &&
      !exporter->SupportsEncryption() &&
      !dialogs->ConfirmWarning(Str(StringId::RichEditConfirmSaveDocumentWithPasswordProtection)))
    return false;
  const std::unique_ptr<IExporterOptions> options = exporter->SetupSaving();
  if (const IExporterOptions* predefined = GetPredefinedOptions(format))
    options->CopyFrom(*predefined);
  options->SetTargetUri(target_uri);
  if (encoding) ApplyEncoding(*options, *encoding);
  // Runs after the question, so a declined save leaves the model untouched, and before
  // SaveDocument, which must see the processed fields.
  PreprocessContentBeforeExport(format);
  return exporter->SaveDocument(GetDocumentModel(), stream, *options);
}

void DocumentExportHelper::PreprocessContentBeforeExport(RichEditDocumentFormat) {
  // This works on the model the helper refers to, not on a copy.
  DocumentModel& model = GetDocumentModel();
  if (model.DocumentCapabilities().FieldsAllowed()) return;
  for (CustomPieceTable* story : model.GetPieceTables(false))
    AsPieceTable(story)->FieldOperations().ProcessFieldsRecursive(
        nullptr, [](const Field&) { return false; });
}

int32_t ExportHelper::GetDefaultFilterIndex(
    const std::vector<std::shared_ptr<IExporter>>& exporters) const {
  const RichEditDocumentFormat format = GetDefaultFormat();
  for (size_t i = 0; i < exporters.size(); ++i)
    if (exporters[i]->FormatEquals(format)) return static_cast<int32_t>(i);
  return 0;
}

// Unlike the import list, this one gets no "All Files" entries in front, which is why
// InvokeExportDialog subtracts only 1 from the chosen index.
std::vector<FileDialogFilter> ExportHelper::CreateExportFilters(
    const std::vector<std::shared_ptr<IExporter>>& exporters) const {
  std::vector<FileDialogFilter> filters;
  for (const std::shared_ptr<IExporter>& exporter : exporters)
    if (!exporter->Filter().Extensions().empty()) filters.push_back(exporter->Filter());
  return filters;
}

SaveFileDialogSettings ExportHelper::CreateSaveFileDialog(
    const std::vector<FileDialogFilter>& filters, int32_t filter_position) const {
  SaveFileDialogSettings settings;
  settings.filter = GetDialogFilterString(filters);
  // The position counts from zero and the dialog's index from one. With filters for txt and for
  // docx, docm, position 1 gives index 2 and default extension docx. A position out of range
  // leaves both at the defaults of the settings.
  if (!filters.empty() && filter_position >= 0 &&
      filter_position < static_cast<int32_t>(filters.size())) {
    settings.filter_index = filter_position + 1;
    const auto& extensions = filters[static_cast<size_t>(filter_position)].Extensions();
    if (!extensions.empty()) settings.default_extension = extensions.front();
  }
  // One name feeds both fields: "reports/annual.docx" proposes "annual" and opens in the absolute
  // path of "reports".
  const std::u16string file_name = GetDefaultFileName();
  settings.file_name = GetFileNameWithoutExtension(file_name);
  settings.initial_directory = GetInitialDirectory(file_name);
  return settings;
}

std::shared_ptr<IExporter> ExportHelper::ChooseExporter(
    const std::u16string& file_name, int32_t filter_position,
    const std::vector<std::shared_ptr<IExporter>>& exporters) const {
  // A typed extension that some exporter lists overrides the selected filter. An unlisted one, as
  // in "notes.v2", leaves the choice to the filter; there is no fallback format, so a position out
  // of range gives null.
  const std::u16string extension = ExtensionOf(file_name);
  if (!extension.empty())
    for (const std::shared_ptr<IExporter>& exporter : exporters)
      if (ListsExtension(exporter->Filter(), extension)) return exporter;
  if (filter_position >= 0 && filter_position < static_cast<int32_t>(exporters.size()))
    return exporters[static_cast<size_t>(filter_position)];
  return nullptr;
}

std::unique_ptr<ExportTarget> ExportHelper::InvokeExportDialog(
    IFileDialogs& dialogs, const IExportManagerService* manager,
    const ExportersCalculator& calculator) {
  if (manager == nullptr) ThrowUnsupportedFormatException();
  const std::vector<std::shared_ptr<IExporter>> exporters =
      calculator ? calculator(*manager) : manager->GetExporters();
  if (exporters.empty()) ThrowUnsupportedFormatException();
  const std::vector<FileDialogFilter> filters = CreateExportFilters(exporters);
  const std::optional<FileDialogChoice> choice =
      dialogs.ShowSaveFileDialog(CreateSaveFileDialog(filters, GetDefaultFilterIndex(exporters)));
  if (!choice) return nullptr;
  std::shared_ptr<IExporter> exporter =
      ChooseExporter(choice->file_name, choice->filter_index - 1, exporters);
  if (!exporter) ThrowUnsupportedFormatException();
  // The name is passed on as the dialog gave it; no extension is added here.
  return std::make_unique<ExportTarget>(ExportTarget{choice->file_name, std::move(exporter)});
}

std::u16string ExportHelper::GetInitialDirectory(const std::u16string& file_name) {
  if (file_name.empty()) return {};
  const std::filesystem::path directory = PathOf(file_name).parent_path();
  // A bare file name has no directory part and gives an empty result, not the current directory. A
  // relative directory is resolved against the process's current one.
  if (directory.empty()) return {};
  return Utf8ToUtf16(std::filesystem::absolute(directory).string());
}

std::u16string ExportHelper::GetFileNameWithoutExtension(const std::u16string& file_name) {
  // Only the last extension goes: "report.final.docx" becomes "report.final".
  return Utf8ToUtf16(PathOf(file_name).stem().string());
}

void DocumentExportHelper::ApplyEncoding(IExporterOptions& options, int32_t encoding) const {
  options.SetActualEncoding(encoding);
}

RichEditDocumentFormat DocumentExportHelper::GetDefaultFormat() const {
  const DocumentSaveOptions& save = GetDocumentModel().Options().DocumentSaveOptions();
  return save.CurrentFormat() != RichEditDocumentFormat::Undefined ? save.CurrentFormat()
                                                                   : save.DefaultFormat();
}

// A current name may carry a path, and CreateSaveFileDialog then takes the initial directory from
// it too.
std::u16string DocumentExportHelper::GetDefaultFileName() const {
  const DocumentSaveOptions& save = GetDocumentModel().Options().DocumentSaveOptions();
  if (save.CanSaveToCurrentFileName() && !save.CurrentFileName().empty())
    return save.CurrentFileName();
  return save.DefaultFileName();
}

// The helper keeps a reference to the model, so the model must outlive it.
std::unique_ptr<DocumentImportHelper> CreateDocumentImportHelper(DocumentModel& document_model) {
  return std::make_unique<DocumentImportHelper>(document_model);
}

std::unique_ptr<DocumentExportHelper> CreateDocumentExportHelper(DocumentModel& document_model,
                                                                 RichEditDocumentFormat) {
  return std::make_unique<DocumentExportHelper>(document_model);
}

}  // namespace qw
