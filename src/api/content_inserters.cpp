#include "api/content_inserters.h"

#include "api/native_sub_document.h"
#include "base/exception.h"
#include "base/finally.h"
#include "formats/core/document_content.h"
#include "formats/core/import_export_helpers.h"
#include "formats/core/internal_api.h"
#include "formats/core/paste_rtf_text_command.h"
#include "model/copy/copy_selection_manager.h"
#include "model/copy/insert_converted_content.h"
#include "model/core/selection_ranges.h"
#include "model/document/document_model.h"
#include "model/document/document_model_flags.h"
#include "model/document/document_service_registry.h"
#include "model/document/piece_table.h"
#include "model/fields/uri_stream_service.h"
#include "model/story/simple_paragraph.h"
#include "model/story/text_run_collection.h"
#include "model/story/text_runs.h"

namespace qw {

bool DocumentContentInserter::InsertContent(PieceTable& piece_table, int32_t log_position) {
  if (!CanInsertContent()) return false;
  DocumentModel& model = *piece_table.DocumentModel();
  model.BeginUpdate();
  const Finally end_update([&] { model.EndUpdate(); });
  if (!append_) {
    if (reset_merging_) model.ResetMerging();
    return InsertContentCore(piece_table, log_position);
  }
  piece_table.InsertParagraph(piece_table.DocumentEndLogPosition());
  const bool inserted = InsertContentCore(piece_table, log_position + 1);
  CopyFormatting(piece_table);
  const SimpleParagraph& last = *piece_table.Paragraphs().Last();
  piece_table.DeleteContent(last.LogPosition() - 1, 1);
  return inserted;
}

void DocumentContentInserter::CopyFormatting(PieceTable& piece_table) const {
  TextRunCollection& runs = piece_table.Runs();
  const int32_t run_count = runs.Count();
  if (run_count >= 2) {
    TextRunBase& last = *runs[run_count - 1];
    const TextRunBase& before = *runs[run_count - 2];
    last.CharacterProperties().CopyFrom(before.CharacterProperties());
    last.SetCharacterStyleIndex(before.CharacterStyleIndex());
  }
  const auto& paragraphs = piece_table.Paragraphs();
  const int32_t paragraph_count = paragraphs.Count();
  if (paragraph_count >= 2) {
    SimpleParagraph& last = *paragraphs[paragraph_count - 1];
    const SimpleParagraph& before = *paragraphs[paragraph_count - 2];
    last.ParagraphProperties().CopyFrom(before.ParagraphProperties());
    last.SetParagraphStyleIndex(before.ParagraphStyleIndex());
  }
}

bool DocumentTextContentInserter::InsertContentCore(PieceTable& piece_table, int32_t log_position) {
  piece_table.InsertPlainText(log_position, text_);
  return true;
}

bool DocumentSingleLineTextContentInserter::InsertContentCore(PieceTable& piece_table,
                                                              int32_t log_position) {
  piece_table.InsertText(log_position, text_);
  return true;
}

bool FormattedDocumentContentInserter::InsertContentCore(PieceTable& piece_table,
                                                         int32_t log_position) {
  DocumentModel& model = *piece_table.DocumentModel();
  model.BeginUpdate();
  const Finally end_update([&] { model.EndUpdate(); });
  const std::unique_ptr<PieceTablePasteTextContentConvertedToDocumentModelCommandBase> command =
      CreatePasteCommand(piece_table, insert_options_);
  const ClipboardStringContent content(text_);
  command->InsertContent(content, log_position, {});
  return true;
}

std::unique_ptr<PieceTablePasteTextContentConvertedToDocumentModelCommandBase>
DocumentRtfTextContentInserter::CreatePasteCommand(PieceTable& piece_table,
                                                   RichEditInsertOptions insert_options) const {
  return std::make_unique<PieceTablePasteRtfTextCommand>(piece_table, insert_options);
}

bool DocumentModelContentInserter::InsertContentCore(PieceTable& piece_table,
                                                     int32_t log_position) {
  std::unique_ptr<DocumentModel> source = CreateSourceModel(*piece_table.DocumentModel());
  if (!source) return false;
  source->Flags().SetIntermediateModel(true);
  PieceTableInsertContentConvertedToDocumentModelCommand command(piece_table, *source, log_position,
                                                                 insert_options_,
                                                                 /*force_visible=*/false);
  command.SetCopyLastParagraph(CopyLastParagraph());
  command.Execute();
  return true;
}

std::unique_ptr<DocumentModel> DocumentStreamContentInserter::CreateSourceModel(
    DocumentModel& target) {
  std::unique_ptr<DocumentModel> source = target.CreateNew();
  source->Flags().SetIntermediateModel(true);
  // The readers load through the format layer's content interface.
  AddDocumentFormatServices(*source);
  ServiceManager& services = *source->Services();
  if (auto uri_service = target.Services()->GetService<IUriStreamService>()) {
    services.RemoveService<IUriStreamService>();
    services.AddService<IUriStreamService>(uri_service);
  }
  // Listeners of the target hear that content is read for it.
  InternalAPI& source_api = InternalAPIOf(*source);
  InternalAPI& target_api = InternalAPIOf(target);
  const EventToken router =
      source_api.BeforeImport().Add([&target_api](InternalAPI*, const BeforeImportEventArgs& args) {
        target_api.RaiseBeforeImport(args.DocumentFormat(), args.Options());
      });
  const Finally unsubscribe([&] {
    source_api.BeforeImport().Remove(router);
    services.RemoveService<IUriStreamService>();
  });
  const std::shared_ptr<IDocumentImportManagerService> importers =
      target.ServiceRegistry().GetImportManagerService();
  if (!importers) ThrowInternalException();
  DocumentImportHelper helper(*source);
  helper.Import(stream_, format_, source_uri_, importers.get());
  return source;
}

std::unique_ptr<DocumentModel> DocumentRangeContentInserter::CreateSourceModel(DocumentModel&) {
  const auto& start = NativeSubDocument::AsNativePosition(*source_range_->Start());
  NativeSubDocument& source = *start.Document();
  const std::unique_ptr<SelectionRangeCollection> ranges =
      source.CreateSelectionRanges(*source_range_);
  if (!ranges) return nullptr;
  CopySelectionManager manager;
  const FormattingCopyOptions formatting =
      InsertOptions() == RichEditInsertOptions::KeepSourceFormatting
          ? FormattingCopyOptions::KeepSourceFormatting
          : FormattingCopyOptions::UseDestinationStyles;
  return manager.CreateSelectionDocumentModel(ParagraphNumerationCopyOptions::CopyIfWholeSelected,
                                              formatting, source.PieceTable(), *ranges,
                                              /*suppress_fields_update=*/false, nullptr);
}

}  // namespace qw
