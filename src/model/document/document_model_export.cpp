// The independent copy of a document that printing and export work on.
#include <memory>
#include <utility>

#include "base/finally.h"
#include "model/core/control_event_args.h"
#include "model/core/display_options.h"
#include "model/core/rich_edit_options.h"
#include "model/document/document_events.h"
#include "model/document/document_model.h"
#include "model/document/document_model_flags.h"
#include "model/document/document_options.h"
#include "model/document/piece_table.h"
#include "model/document/section.h"
#include "model/document/section_collection.h"
#include "model/document/section_headers_footers.h"
#include "model/document/text_manipulator_helper.h"
#include "model/formatting/document_settings.h"
#include "model/story/copy_manager.h"
#include "model/story/simple_paragraph.h"
#include "model/story/text_runs.h"

namespace qw {

void CopyParagraphRuns(const PieceTable& source, const SimpleParagraph& paragraph,
                       SimpleDocumentModelCopyManager& manager) {
  for (int32_t i = paragraph.FirstRunIndex(); i < paragraph.LastRunIndex(); ++i) {
    const TextRunBase& run = *source.Run(i);
    manager.OnTargetRunInserted(run, *run.Copy(manager));
  }
}

namespace {

// The main story's text, paragraphs, section breaks and formatting, and the sections' settings.
// A run that cannot be copied raises, and the caller drops the half-made copy.
void CopyMainStory(const PieceTable& source, DocumentModel& target_model) {
  PieceTable& target = *target_model.MainPieceTable();
  SimpleDocumentModelCopyManager manager(const_cast<PieceTable*>(&source), &target,
                                         ParagraphNumerationCopyOptions::CopyAlways,
                                         FormattingCopyOptions::KeepSourceFormatting);
  DocumentModelPosition& position = manager.TargetPosition();
  const int32_t count = source.Paragraphs().Count();
  for (int32_t p = 0; p < count; ++p) {
    const Paragraph& paragraph = *source.Paragraphs()[p];
    const TextRunBase& mark = *source.Run(paragraph.LastRunIndex());
    position.SetParagraphIndex(p);
    CopyParagraphRuns(source, paragraph, manager);
    // The target's last paragraph mark is there already; the others are inserted.
    if (p + 1 < count) {
      if (RunAs<SectionRun>(&mark)) {
        target.InsertSectionParagraphCore(p, position.LogPosition(), false);
      } else {
        target.InsertParagraphCore(p, position.LogPosition(), false);
      }
    }
    SimpleParagraph& copied = *target.Paragraphs()[p];
    manager.OnTargetParagraphInserted(paragraph, copied, mark, *target.Run(copied.LastRunIndex()));
  }
  const SectionCollection& from = source.DocumentModel()->Sections();
  const SectionCollection& to = target_model.Sections();
  for (int32_t i = 0; i < from.Count() && i < to.Count(); ++i) {
    Section& target = *to.GetItem(i);
    const Section& section = *from.GetItem(i);
    target.CopyFrom(section);
    // The indexes copied name the source document's headers and footers: the copy gets stories
    // of its own with their text, linked where the source's are.
    for (const RichEditHeaderFooterType type :
         {RichEditHeaderFooterType::First, RichEditHeaderFooterType::Odd,
          RichEditHeaderFooterType::Even}) {
      target.Headers().SetObjectIndexCore(type, SectionHeadersFootersBase::InvalidIndex());
      target.Footers().SetObjectIndexCore(type, SectionHeadersFootersBase::InvalidIndex());
    }
    target.Headers().CopyFrom(section);
    target.Footers().CopyFrom(section);
  }
}

// A field of the export copy asks for a document variable: the handlers that answer are the
// user's, on the model the copy was made from.
void RaiseCalculateDocumentVariableForExport(DocumentModel& source,
                                             CalculateDocumentVariableEventArgs& args) {
  source.Events().RaiseCalculateDocumentVariable(args);
}

// The copy is being written: handlers of the document hear it, with the copy's options.
void RaiseBeforeExportFromExportModel(DocumentModel& source, const BeforeExportEventArgs& args) {
  source.Events().BeforeExport().Invoke(&source, args);
}

void RaiseAfterExportFromExportModel(DocumentModel& source) {
  source.Events().AfterExport().Invoke(&source, EventArgs::Empty());
}

}  // namespace

std::unique_ptr<DocumentModel> DocumentModel::CreateDocumentModelForExport(
    const ExportModelInitializer& initializer) {
  std::unique_ptr<DocumentModel> result = CreateNew();
  result->Flags().SetDisableCheckDocumentModelIntegrity(
      flags_->DisableCheckDocumentModelIntegrity());
  result->SetLayoutUnit(DocumentLayoutUnit::Document);
  if (initializer) initializer(*result);
  // The forwarders stay attached for the copy's life, which ends before this model's.
  result->Events().CalculateDocumentVariable().Add(
      [this](DocumentModel*, CalculateDocumentVariableEventArgs& args) {
        RaiseCalculateDocumentVariableForExport(*this, args);
      });
  result->Events().BeforeExport().Add([this](DocumentModel*, const BeforeExportEventArgs& args) {
    RaiseBeforeExportFromExportModel(*this, args);
  });
  result->Events().AfterExport().Add(
      [this](DocumentModel*, const EventArgs&) { RaiseAfterExportFromExportModel(*this); });
  result->Options().LayoutOptions().PrintLayoutView().SetAllowTablesToExtendIntoMargins(
      options_->LayoutOptions().PrintLayoutView().AllowTablesToExtendIntoMargins());
  result->BookmarkOptions().SetAllowNameResolution(BookmarkOptions().AllowNameResolution());
  result->Options().FieldOptions().Assign(options_->FieldOptions());
  result->Options().PrintingOptions().SetUpdateDocVariablesBeforePrint(
      options_->PrintingOptions().UpdateDocVariablesBeforePrint());
  BeginSetContentForExport(*result);
  {
    // Setting content is ended also on failure, so that the copy is freed as a whole document.
    Finally end(
        [&result] { EndSetContentForExport(*result, DocumentModelChangeType::LoadNewDocument); });
    result->ExtendedDocumentProperties() = extended_document_properties_;
    CopyMainStory(*MainPieceTable(), *result);
    result->UpdateTableOfContents();
    result->MainPieceTable()->FixLastParagraph();
    result->DocumentSettings().CopyFrom(DocumentSettings().Info());
  }
  result->Options().PrintingOptions().SetEnablePageBackgroundOnPrint(
      options_->PrintingOptions().EnablePageBackgroundOnPrint());
  return result;
}

}  // namespace qw
