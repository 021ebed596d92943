/*
 * Feeds rich text from the paste source to a reader that fills the model it is given.
 * GetClipboardContent takes the text out, and ImportContent turns it into bytes and runs the
 * reader over them. The reader's options come from the services of the target document, not from
 * the model being filled. Picture sizes travel beside the text as a separate string.
 */
#include "formats/core/paste_rtf_text_command.h"

#include "base/code_page.h"
#include "base/exception.h"
#include "base/stream.h"
#include "formats/core/document_model_importer.h"
#include "formats/core/file_formats.h"
#include "formats/core/import_manager_service.h"
#include "model/document/document_model.h"
#include "model/document/document_options.h"
#include "model/document/piece_table.h"
#include "model/numbering/document_numbering.h"

namespace qw {
namespace {

constexpr std::u16string_view kRtfFormat = u"Rich Text Format";
constexpr std::u16string_view kStoredImageSizesFormat = u"SuppressStoreImageSize";
constexpr std::u16string_view kSourceUrlFormat = u"msSourceUrl";

// The options the registered RTF reader loads with; none when no reader is registered.
std::shared_ptr<IImporterOptions> RtfImporterOptions(qw::DocumentModel& target_model) {
  // Either the services or the import manager may be null; each null is passed down the chain, so
  // the result is null options rather than a failure here.
  ServiceManager* services = target_model.Services();
  auto importers = services ? services->GetService<IDocumentImportManagerService>() : nullptr;
  std::shared_ptr<IDocumentImporter> importer =
      importers ? importers->GetImporter(RichEditDocumentFormat::Rtf) : nullptr;
  return importer ? std::shared_ptr<IImporterOptions>(importer->SetupLoading()) : nullptr;
}

}  // namespace

bool PieceTablePasteRtfTextCommand::IsDataAvailable() const {
  return PasteSource().ContainsData(kRtfFormat, false);
}

std::u16string PieceTablePasteRtfTextCommand::GetStoredImageSizes() const {
  return PasteSource().GetDataAsText(kStoredImageSizesFormat, false);
}

std::unique_ptr<ClipboardStringContent> PieceTablePasteRtfTextCommand::GetClipboardContent() {
  return std::make_unique<ClipboardStringContent>(PasteSource().GetDataAsText(kRtfFormat, false));
}

void PieceTablePasteRtfTextCommand::ImportContent(qw::DocumentModel& model,
                                                  const ClipboardStringContent& content,
                                                  std::u16string_view sizes) {
  // Done before the import, so it acts on the lists the model starts with, not on those the reader
  // adds.
  model.Numbering().DeleteDefaultNumberingList(model.Numbering().NumberingLists());
  // Only the presence of the format counts; its text is not read.
  SetPasteFromIE(PasteSource().ContainsData(kSourceUrlFormat, false));
  std::unique_ptr<DocumentModelImporter> importer = ImportFileFormats::GetImporter(
      RichEditDocumentFormat::Rtf, model, RtfImporterOptions(*TargetPieceTable()->DocumentModel()));
  if (!importer) ThrowFileFormatNotSupportedException();
  // The setting is read from the model being filled, not from the target document.
  importer->SetUpdateFields(model.Options().FieldOptions().UpdateFieldsOnPaste());
  // Rich text is 7-bit: characters beyond it are written as escapes.
  EncodedBytes bytes = EncodeCodePage(SystemAnsiCodePage(), content.StringContent());
  if (!bytes.supported) ThrowFileFormatNotSupportedException();
  MemoryStream stream(std::move(bytes.bytes));
  importer->Import(&stream);
  // Comes last because the pictures the sizes belong to are in the model only after the import.
  ApplyStoredImageSizes(model, sizes);
}

}  // namespace qw
