#include "model/copy/copy_selection_manager.h"

#include <algorithm>
#include <charconv>
#include <optional>

#include "base/code_page.h"
#include "base/finally.h"
#include "base/ui_dispatcher.h"
#include "model/copy/document_model_copy_command.h"
#include "model/core/custom_internal_api.h"
#include "model/core/rich_edit_options.h"
#include "model/core/selection_ranges.h"
#include "model/core/service_manager.h"
#include "model/document/document_events.h"
#include "model/document/document_model.h"
#include "model/document/document_options.h"
#include "model/document/document_service_registry.h"
#include "model/document/field_document_variables.h"
#include "model/document/piece_table.h"
#include "model/editing/copy_fields_operation.h"
#include "model/images/office_image.h"
#include "model/numbering/piece_table_numbering.h"
#include "model/story/field.h"
#include "model/story/inline_picture_run.h"
#include "model/story/simple_paragraph.h"
#include "platform/input/clipboard.h"
#include "platform/input/data_object.h"

namespace qw {

namespace {

// While a temporary model is exported, its export events reach the document the selection came
// from, and its variable questions are answered from that document.
class ExportEventsForwarder {
 public:
  ExportEventsForwarder(DocumentModel& temporary, DocumentModel& source)
      : temporary_(temporary), variables_(source, temporary) {
    before_ = temporary_.Events().BeforeExport().Add(
        [&source](DocumentModel*, const BeforeExportEventArgs& e) {
          source.Events().RaiseBeforeExport(e.Format(), e.Options());
        });
    after_ = temporary_.Events().AfterExport().Add(
        [&source](DocumentModel*, const EventArgs&) { source.Events().RaiseAfterExport(); });
  }
  ~ExportEventsForwarder() {
    temporary_.Events().BeforeExport().Remove(before_);
    temporary_.Events().AfterExport().Remove(after_);
  }
  ExportEventsForwarder(const ExportEventsForwarder&) = delete;
  ExportEventsForwarder& operator=(const ExportEventsForwarder&) = delete;

 private:
  DocumentModel& temporary_;
  DocumentVariablesEventRouter variables_;
  EventToken before_ = kNoEventToken;
  EventToken after_ = kNoEventToken;
};

CustomInternalAPI& ContentOf(DocumentModel& model) {
  CustomInternalAPI* api = model.InternalAPI();
  if (api == nullptr) ThrowInternalException();
  return *api;
}

int32_t RunLogPosition(const PieceTable& piece_table, int32_t run_index) {
  return piece_table.GetRunLogPosition(run_index);
}

// A field the range cuts: neither only its code, nor only its result, nor the whole of it.
bool IsFieldCut(const Field* field, int32_t first_run, int32_t last_run) {
  if (field == nullptr) return false;
  const bool in_code = field->Code().Contains(first_run) && field->Code().Contains(last_run);
  const bool in_result = field->Result().Contains(first_run) && field->Result().Contains(last_run);
  const bool whole = first_run <= field->FirstRunIndex() && last_run >= field->LastRunIndex();
  return !in_code && !in_result && !whole;
}

// "%g" in the form files use: a full stop whatever the locale.
std::u16string FormatScale(float value) {
  char buffer[32];
  const auto [end, ec] =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 6);
  return std::u16string(buffer, end);
}

}  // namespace

SelectionRangeCollection CopySelectionManager::TrimRangesToFields(
    const PieceTable& piece_table, const SelectionRangeCollection& ranges) {
  SelectionRangeCollection result;
  auto add = [&result](int64_t from, int64_t to) {
    if (from < to) result.Add({static_cast<int32_t>(from), static_cast<int32_t>(to - from)});
  };
  for (int32_t i = 0; i < ranges.Count(); ++i) {
    const SelectionRange& range = ranges.GetItem(i);
    const int64_t end = range.End();
    if (range.length <= 0) {
      result.Add(range);
      continue;
    }
    const RunInfo run_info = piece_table.FindRunInfo(range.from, range.length);
    const int32_t first_run = run_info.Start().RunIndex();
    const int32_t last_run = run_info.End().RunIndex();
    int64_t from = range.from;
    const Field* start_field = piece_table.FindFieldByRunIndex(first_run);
    if (IsFieldCut(start_field, first_run, last_run)) {
      from = std::max<int64_t>(from, RunLogPosition(piece_table, start_field->Result().Start()));
      const int64_t to =
          std::min<int64_t>(end, RunLogPosition(piece_table, start_field->Result().End()));
      add(from, to);
      from = to + 1;
    }
    const Field* end_field = piece_table.FindFieldByRunIndex(last_run);
    if (IsFieldCut(end_field, first_run, last_run)) {
      const int64_t code_start = RunLogPosition(piece_table, end_field->Code().Start());
      if (from < code_start) {
        add(from, code_start);
        add(RunLogPosition(piece_table, end_field->Result().Start()), end);
      }
    } else {
      add(from, end);
    }
  }
  return result;
}

bool CopySelectionManager::SelectionEndsAtParagraphBoundary(
    const PieceTable& piece_table, const SelectionRangeCollection& ranges) {
  for (int32_t i = ranges.Count() - 1; i >= 0; --i) {
    const SelectionRange& range = ranges.GetItem(i);
    if (range.length == 0) continue;
    const int64_t position = std::max<int64_t>(range.from, range.End());
    const auto& paragraphs = piece_table.Paragraphs();
    if (paragraphs.Count() == 0 || position < 0) return false;
    if (position > paragraphs.Last()->EndLogPosition()) return true;
    const int32_t index = piece_table.FindParagraphIndex(static_cast<int32_t>(position));
    if (index < 0) return false;
    const ParagraphBase& paragraph = *paragraphs.GetItemBase(index);
    return paragraph.LogPosition() == position || paragraph.EndLogPosition() + 1 == position;
  }
  return false;
}

std::unique_ptr<DocumentModel> CopySelectionManager::CreateSelectionDocumentModel(
    ParagraphNumerationCopyOptions paragraph_numeration, FormattingCopyOptions formatting,
    PieceTable& source, const SelectionRangeCollection& ranges, bool suppress_fields_update,
    const RichEditTextFragmentOptions* text_options) {
  const RichEditTextFragmentOptions options =
      text_options ? *text_options : RichEditTextFragmentOptions{};
  DocumentModel& source_model = *source.DocumentModel();
  std::unique_ptr<DocumentModel> target = source_model.CreateNew();
  if (options.preserve_original_numbering) {
    target->MainPieceTable()->Numbering().SetPreCalculatedNumberingListTexts(
        std::make_unique<PreCalculatedNumberingListTextMap>());
  }
  std::optional<SelectionRangeCollection> trimmed;
  bool allow_copy_whole_field_result = allow_copy_whole_field_result_;
  if (!options.allow_extending_document_range) {
    trimmed = TrimRangesToFields(source, ranges);
    allow_copy_whole_field_result = false;
  }
  // The readers and writers the source has, and its rule for fields on paste.
  target->ServiceRegistry().AddServiceFactories(source_model.ServiceRegistry().ServiceFactories());
  target->Options().FieldOptions().SetUpdateFieldsOnPaste(
      source_model.Options().FieldOptions().UpdateFieldsOnPaste());
  // A copied picture still on its way arrives through the source's queue, which the copy's
  // writers then run before they write.
  ServiceManager* source_services = source_model.Services();
  ServiceManager* target_services = target->Services();
  if (source_services != nullptr && target_services != nullptr &&
      !target_services->ServiceExists<IUiDispatcher>()) {
    if (std::shared_ptr<IUiDispatcher> queue = source_services->GetService<IUiDispatcher>())
      target_services->AddService<IUiDispatcher>(std::move(queue));
  }
  const DocumentVariablesEventRouter variables(source_model, *target);

  target->BeginUpdate();
  Finally end([&target] { target->EndUpdate(); });
  DocumentModelCopyOptions copy_options(trimmed ? *trimmed : ranges);
  copy_options.SetParagraphNumerationCopyOptions(paragraph_numeration);
  copy_options.SetFormattingCopyOptions(formatting);
  copy_options.SetDefaultPropertiesCopyOptions(default_properties_copy_options_);
  std::unique_ptr<DocumentModelCopyCommand> command =
      CreateDocumentModelCopyCommand(source, *target, copy_options);
  command->SetFixLastParagraph(fix_last_paragraph_);
  command->SetSuppressFieldsUpdate(suppress_fields_update);
  command->SetAllowCopyWholeFieldResult(allow_copy_whole_field_result);
  command->Execute();
  return target;
}

std::u16string CopySelectionManager::GetRtfText(PieceTable& piece_table,
                                                const SelectionRangeCollection& ranges,
                                                IExporterOptions* options,
                                                bool force_raise_before_export,
                                                bool force_raise_after_export,
                                                const RichEditTextFragmentOptions* text_options) {
  try {
    std::unique_ptr<DocumentModel> model = CreateSelectionDocumentModel(
        ParagraphNumerationCopyOptions::CopyIfWholeSelected,
        FormattingCopyOptions::UseDestinationStyles, piece_table, ranges, true, text_options);
    const ExportEventsForwarder forwarder(*model, *piece_table.DocumentModel());
    const RtfContentOptions rtf{
        .last_paragraph_run_not_selected = !SelectionEndsAtParagraphBoundary(piece_table, ranges),
        .keep_field_code_view_state = keep_field_code_view_state_,
        .force_raise_before_export = force_raise_before_export,
        .force_raise_after_export = force_raise_after_export,
        .selection_copy = selection_copy_ && options == nullptr};
    return ContentOf(*model).GetDocumentRtfContent(options, rtf);
  } catch (...) {
    // A copy that cannot be written as RTF offers the other formats.
    return {};
  }
}

std::u16string CopySelectionManager::GetPlainText(PieceTable& piece_table,
                                                  const SelectionRangeCollection& ranges,
                                                  PlainTextDocumentExporterOptions* options,
                                                  const RichEditTextFragmentOptions* text_options) {
  try {
    std::unique_ptr<DocumentModel> model = CreateSelectionDocumentModel(
        ParagraphNumerationCopyOptions::CopyAlways, FormattingCopyOptions::UseDestinationStyles,
        piece_table, ranges, true, text_options);
    const ExportEventsForwarder forwarder(*model, *piece_table.DocumentModel());
    return ContentOf(*model).GetDocumentPlainTextContent(options);
  } catch (...) {
    return {};
  }
}

std::vector<uint8_t> CopySelectionManager::GetOpenXmlBytes(PieceTable& piece_table,
                                                           const SelectionRangeCollection& ranges,
                                                           IExporterOptions* options) {
  std::unique_ptr<DocumentModel> model = CreateSelectionDocumentModel(
      ParagraphNumerationCopyOptions::CopyAlways, FormattingCopyOptions::UseDestinationStyles,
      piece_table, ranges, false, nullptr);
  const ExportEventsForwarder forwarder(*model, *piece_table.DocumentModel());
  return ContentOf(*model).GetDocumentOpenXmlContent(options);
}

std::u16string CopySelectionManager::GetSuppressStoreImageSizeCollection(
    PieceTable& piece_table, const SelectionRangeCollection& ranges) {
  std::unique_ptr<DocumentModel> model = CreateSelectionDocumentModel(
      ParagraphNumerationCopyOptions::CopyIfWholeSelected,
      FormattingCopyOptions::UseDestinationStyles, piece_table, ranges, false, nullptr);
  const RunCollection& runs = model->ActivePieceTable()->Runs();
  std::u16string result;
  for (int32_t i = 0; i < runs.Count(); ++i) {
    const auto* picture = RunAs<InlinePictureRun>(runs[i]);
    if (picture == nullptr || !picture->Image().Image().SuppressStore()) continue;
    // One pair per picture, ";" between them, as the paste side splits them.
    if (!result.empty()) result += u';';
    result += FormatScale(picture->ScaleX()) + u',' + FormatScale(picture->ScaleY());
  }
  return result;
}

void CopySelectionManager::CopyDocumentRange(PieceTable& piece_table,
                                             const SelectionRangeCollection& ranges,
                                             IDataObject& data_object) {
  if (ranges.Count() == 0 || ranges.First()->length <= 0) return;
  const qw::DefaultPropertiesCopyOptions saved = default_properties_copy_options_;
  Finally restore([this, saved] { default_properties_copy_options_ = saved; });
  data_object.Open();
  Finally close([&data_object] { data_object.Close(); });
  default_properties_copy_options_ = qw::DefaultPropertiesCopyOptions::Always;

  selection_copy_ = true;
  Finally plain_rtf([this] { selection_copy_ = false; });
  const std::u16string rtf = GetRtfText(piece_table, ranges, nullptr, true, true);
  if (!rtf.empty()) {
    std::vector<uint8_t> bytes = EncodeCodePage(SystemAnsiCodePage(), rtf).bytes;
    data_object.SetData(u"Rich Text Format", bytes);
    data_object.SetData(u"Rich Text Format Without Objects", std::move(bytes));
  }
  const std::u16string text = GetPlainText(piece_table, ranges, nullptr);
  if (!text.empty()) data_object.SetData(u"UnicodeText", text);
  const std::u16string sizes = GetSuppressStoreImageSizeCollection(piece_table, ranges);
  if (!sizes.empty())
    data_object.SetData(u"SuppressStoreImageSize",
                        EncodeCodePage(SystemAnsiCodePage(), sizes).bytes);
}

bool CopySelectionManager::CopyToClipboard(PieceTable& piece_table,
                                           const SelectionRangeCollection& ranges) {
  ServiceManager* services = piece_table.DocumentModel()->Services();
  const std::shared_ptr<IClipboard> clipboard =
      services != nullptr ? services->GetService<IClipboard>() : nullptr;
  // The clipboard's answer would be the one of its last write.
  if (clipboard == nullptr || ranges.Count() == 0 || ranges.First()->length <= 0) return false;
  DataObject data_object(*clipboard);
  CopyDocumentRange(piece_table, ranges, data_object);
  return clipboard->LastWriteDelivered();
}

}  // namespace qw
