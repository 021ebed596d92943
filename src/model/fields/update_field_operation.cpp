#include "model/fields/update_field_operation.h"

#include <algorithm>
#include <vector>

#include "base/exception.h"
#include "model/core/document_model_position.h"
#include "model/core/history.h"
#include "model/core/selection_ranges.h"
#include "model/document/layout_dependent_runs.h"
#include "model/document/piece_table.h"
#include "model/document/run_inserters.h"
#include "model/fields/characters_group_iterator.h"
#include "model/fields/field_calculator_service.h"
#include "model/fields/field_scanner.h"
#include "model/formatting/styles.h"
#include "model/story/inline_picture_run.h"
#include "model/story/simple_paragraph.h"
#include "model/story/text_runs.h"
#include "model/story_fields/piece_table_fields.h"

namespace qw {

namespace {

// Values of field results are made in result models, which are simple document models.
const SimplePieceTable& MainStoryOf(const CustomDocumentModel& model) {
  return *static_cast<const SimpleDocumentModel&>(model).MainPieceTable();
}

// A paragraph of a result model lends its style (copied into this document), its own
// formatting and its own tab stops to the paragraph made for it.
void CopyParagraphFormatting(const SimpleParagraph& source, Paragraph& target,
                             CustomDocumentModel& target_model) {
  CustomDocumentModel& source_model = *source.PieceTable()->DocumentModel();
  if (ParagraphStyle* style = source_model.ParagraphStyles().GetItem(source.ParagraphStyleIndex()))
    target.SetParagraphStyleIndex(style->Copy(target_model));
  target.ParagraphProperties().CopyFrom(source.ParagraphPropertiesInfo());
  target.SetOwnTabs(*source.GetOwnTabs());
}

// Takes back every change recorded in the open transaction after `first_item`, newest first.
void RollBackTransaction(DocumentHistory& history, int32_t first_item) {
  CompositeHistoryItem* transaction = history.Transaction();
  if (!transaction) return;
  for (int32_t i = transaction->Count() - 1; i >= first_item; --i)
    transaction->ExtractItem(i)->Undo();
}

}  // namespace

DocumentModel& UpdateFieldOperation::DocumentModel() const { return *piece_table_.DocumentModel(); }

UpdateFieldOperationResult UpdateFieldOperation::Execute(Field& field,
                                                         UpdateFieldOperationType update_type) {
  try {
    std::unique_ptr<CalculateFieldResult> result =
        piece_table_.FieldOperations().CalculateFieldResult(field, mail_merge_data_mode_,
                                                            update_type);
    return InsertResult(field, result.get(), update_type);
  } catch (const Exception&) {
    return {};
  }
}

UpdateFieldOperationResult UpdateFieldOperation::InsertResult(
    Field& field, CalculateFieldResult* result, UpdateFieldOperationType update_type) {
  if (!result || !result->UpdateType().Contains(update_type) || result->KeepOldResult()) return {};
  const bool suppress_inner =
      result->Options().Contains(FieldResultOption::SuppressUpdateInnerCodeFields);
  if (result->Options().Contains(FieldResultOption::HyperlinkField)) {
    if (field.IsCodeView()) piece_table_.ToggleFieldCodes(field);
    return {qw::UpdateFieldResult::FieldUpdated, suppress_inner};
  }
  DocumentModelUpdateScope update(piece_table_.SimpleModel());
  HistoryTransaction transaction(&piece_table_.SimpleModel().History());
  if (piece_table_.IsHyperlinkField(field)) piece_table_.RemoveHyperlinkInfo(field.Index());
  BeginFieldUpdate(field);
  UpdateFieldOperationResult outcome;
  try {
    outcome = UpdateFieldResult(*result, update_type);
  } catch (const Exception&) {
    RollBackTransaction(piece_table_.SimpleModel().History(), transaction_start_);
    EndFieldUpdate();
    throw;
  }
  EndFieldUpdate();
  // The new result is the update's, not typing: text typed on at its end starts a step of its
  // own, or undoing the typing would take the update with it.
  piece_table_.SimpleModel().ResetMerging();
  if (outcome.update_field_result != qw::UpdateFieldResult::FieldUpdatedAndCodeDeleted &&
      field.IsCodeView())
    piece_table_.ToggleFieldCodes(field);
  return outcome;
}

void UpdateFieldOperation::BeginFieldUpdate(Field& field) {
  field_ = &field;
  start_result_log_pos_ = piece_table_.GetRunLogPosition(field.Result().Start());
  end_result_log_pos_ = start_result_log_pos_ + field.GetResultLength(piece_table_) - 1;
  piece_table_.SimpleModel().History().BeginTransaction();
  const CompositeHistoryItem* open = piece_table_.SimpleModel().History().Transaction();
  transaction_start_ = open ? open->Count() : 0;
}

void UpdateFieldOperation::EndFieldUpdate() {
  field_ = nullptr;
  start_result_log_pos_ = -1;
  end_result_log_pos_ = -1;
  piece_table_.SimpleModel().History().EndTransaction();
}

UpdateFieldOperationResult UpdateFieldOperation::UpdateFieldResult(
    CalculateFieldResult& result, UpdateFieldOperationType update_type) {
  const CalculatedFieldValue& value = result.Value();
  const bool suppress_inner =
      result.Options().Contains(FieldResultOption::SuppressUpdateInnerCodeFields);
  const bool final_merge =
      mail_merge_data_mode_ == MailMergeDataMode::FinalMerging && result.MailMergeField();
  const int32_t code_run = GetFieldCodeFormattingRun();
  const std::optional<Size> saved_size = GetResultPictureSize();
  const int32_t start = GetStartPosition(final_merge);
  const int32_t end = GetEndPosition(final_merge);
  if (final_merge) {
    // The field gives way to its result: the value goes after the field, then the field goes.
    const int32_t after_field = end + 1;
    const int32_t length = InsertValue(value, after_field);
    if (!value.IsDocumentModelValue() && !result.MergeFormat() &&
        result.ApplyFieldCodeFormatting() && code_run >= 0)
      ApplyFieldCodeFormattingToRange(code_run, after_field, length);
    piece_table_.RemoveField(*field_);
    DeleteResultContent(start, after_field - start);
    KeepResultPictureSize(update_type, saved_size, start, length);
    return {qw::UpdateFieldResult::FieldUpdatedAndCodeDeleted, suppress_inner};
  }
  const int32_t old_length = end - start + 1;
  const SimpleSelection& selection = piece_table_.SimpleModel().Selection();
  const bool selection_covered = selection.PieceTable() == &piece_table_ &&
                                 selection.Length() > 0 && selection.NormalizedStart() <= start &&
                                 selection.NormalizedEnd() >= end + 1;
  // The new content goes in front of the old result, so that the old runs are still there to
  // lend their look; then the old result goes.
  const int32_t length = InsertValue(value, start);
  if (result.MergeFormat()) {
    CopyCharacterFormatting(start, length, start + length, start + length + old_length - 1);
  } else if (result.ApplyFieldCodeFormatting()) {
    if (value.IsDocumentModelValue())
      ApplyFieldCodeFormattingToModel(start, start + length);
    else
      ApplyFieldCodeFormattingToRange(code_run, start, length);
  }
  DeleteResultContent(start + length, old_length);
  if (selection_covered &&
      (selection.NormalizedStart() > start || selection.NormalizedEnd() < start + length)) {
    const int32_t new_start = std::min(selection.NormalizedStart(), start);
    const int32_t new_end = std::max(selection.NormalizedEnd(), start + length);
    SimpleSelection& changeable = piece_table_.SimpleModel().Selection();
    changeable.SetStart(new_start);
    changeable.SetEnd(new_end);
  }
  KeepResultPictureSize(update_type, saved_size, start, length);
  if (result.MergeFormat() && value.DocumentModel())
    ApplyLastParagraphFormatting(*value.DocumentModel(), start);
  return {qw::UpdateFieldResult::FieldUpdated, suppress_inner};
}

std::optional<Size> UpdateFieldOperation::GetResultPictureSize() const {
  const Field& field = *field_;
  if (field.Result().End() - field.Result().Start() != 1) return std::nullopt;
  const TextRunBase& run = *piece_table_.Run(field.Result().Start());
  if (run.Kind() != RunKind::InlinePicture) return std::nullopt;
  return static_cast<const InlinePictureRun&>(run).ActualSize();
}

void UpdateFieldOperation::KeepResultPictureSize(UpdateFieldOperationType update_type,
                                                 const std::optional<Size>& saved_size,
                                                 int32_t start, int32_t length) {
  if (!saved_size || length != 1) return;
  if (update_type != UpdateFieldOperationType::Load &&
      update_type != UpdateFieldOperationType::Copy &&
      update_type != UpdateFieldOperationType::CreateModelForExport)
    return;
  const DocumentModelPosition at = DocumentModelPosition::FromLogPosition(&piece_table_, start);
  TextRunBase& run = *piece_table_.Run(at.RunIndex());
  if (run.Kind() != RunKind::InlinePicture) return;
  static_cast<InlinePictureRun&>(run).SetActualSize(*saved_size);
}

void UpdateFieldOperation::ApplyLastParagraphFormatting(const CustomDocumentModel& model,
                                                        int32_t start) {
  const SimplePieceTable& source = MainStoryOf(model);
  const int32_t count = source.Paragraphs().Count();
  if (count <= 1) return;
  const int32_t first =
      DocumentModelPosition::FromLogPosition(&piece_table_, start).ParagraphIndex();
  CopyParagraphFormatting(*source.Paragraphs().GetItem(count - 1),
                          *piece_table_.Paragraphs().GetItem(first + count - 1),
                          piece_table_.SimpleModel());
}

int32_t UpdateFieldOperation::GetStartPosition(bool final_merge) const {
  if (final_merge) return piece_table_.GetRunLogPosition(field_->FirstRunIndex());
  return start_result_log_pos_;
}

int32_t UpdateFieldOperation::GetEndPosition(bool final_merge) const {
  if (final_merge) return piece_table_.GetRunLogPosition(field_->LastRunIndex());
  return end_result_log_pos_;
}

void UpdateFieldOperation::ApplyFieldCodeFormattingToModel(int32_t position, int32_t end) {
  ApplyFieldCodeFormattingToRange(GetFieldCodeFormattingRun(), position, end - position);
}

void UpdateFieldOperation::SplitRunAt(int32_t log_position) {
  const DocumentModelPosition at =
      DocumentModelPosition::FromLogPosition(&piece_table_, log_position);
  if (at.GetRunOffset() == 0) return;
  // Only text runs are longer than one character, so a run entered in the middle is text.
  piece_table_.SplitTextRun(at.ParagraphIndex(), at.RunIndex(), at.GetRunOffset());
}

int32_t UpdateFieldOperation::GetFieldCodeFormattingRun() const {
  const Field& field = *field_;
  for (int32_t run = field.Code().Start() + 1; run < field.Code().End(); ++run) {
    const std::u16string text = piece_table_.GetRunNonEmptyText(run);
    if (std::any_of(text.begin(), text.end(),
                    [](char16_t c) { return !FieldScanner::IsWhiteSpace(c); }))
      return run;
  }
  return -1;
}

void UpdateFieldOperation::ApplyRunFormatting(const TextRunBase& source, int32_t start,
                                              int32_t length) {
  if (length <= 0) return;
  const RunInfo runs = piece_table_.ObtainAffectedRunInfo(start, length);
  for (int32_t i = runs.Start().RunIndex(); i <= runs.End().RunIndex(); ++i) {
    TextRunBase& target = *piece_table_.Run(i);
    if (&target != &source) target.CopyCharacterPropertiesFrom(source);
  }
}

void UpdateFieldOperation::ApplyFieldCodeFormattingToRange(int32_t code_run, int32_t start,
                                                           int32_t length) {
  if (code_run < 0 || length <= 0) return;
  // The code comes before the result: splitting runs in the result leaves its index as it is.
  ApplyRunFormatting(*piece_table_.Run(code_run), start, length);
}

void UpdateFieldOperation::CopyCharacterFormatting(int32_t start, int32_t length, int32_t old_start,
                                                   int32_t old_end) {
  if (length <= 0) return;
  // No run holds both new and old characters: every run lends its look to one side only.
  SplitRunAt(start);
  SplitRunAt(start + length);
  // A fresh iterator for each group: splitting runs changes the run its cache is keyed by.
  auto next_group = [this](int32_t at) {
    return CharactersGroupIterator(piece_table_)
        .MoveNext(DocumentModelPosition::FromLogPosition(&piece_table_, at))
        .LogPosition();
  };
  const int32_t end = start + length;
  int32_t position = start;
  int32_t old_position = old_start;
  while (position < end) {
    if (old_position > old_end) {
      ApplyFieldCodeFormattingToModel(position, end);
      return;
    }
    const int32_t group_end = std::min(end, next_group(position));
    const DocumentModelPosition old_group =
        DocumentModelPosition::FromLogPosition(&piece_table_, old_position);
    ApplyRunFormatting(*piece_table_.Run(old_group.RunIndex()), position, group_end - position);
    // Splitting the new runs moved the old ones along; their log positions stay.
    old_position = next_group(old_position);
    position = group_end;
  }
}

void UpdateFieldOperation::DeleteResultContent(int32_t start, int32_t length) {
  if (length <= 0) return;
  const RunInfo runs = piece_table_.FindRunInfo(start, length);
  const FieldList inside = piece_table_.FieldOperations().GetEntireFieldsFromInterval(
      runs.Start().RunIndex(), runs.End().RunIndex());
  // Outer fields come after their inner ones: removing from the back keeps the rest valid.
  for (auto it = inside.rbegin(); it != inside.rend(); ++it) piece_table_.RemoveField(**it);
  piece_table_.DeleteContent(start, length, {.suppress_field_delete = true});
}

int32_t UpdateFieldOperation::InsertValue(const CalculatedFieldValue& value, int32_t position) {
  if (const CustomDocumentModel* model = value.DocumentModel())
    return InsertDocumentModelContent(*model, position);
  if (value.Text().empty()) return 0;
  piece_table_.InsertText(position, value.Text());
  return static_cast<int32_t>(value.Text().size());
}

int32_t UpdateFieldOperation::InsertDocumentModelContent(const CustomDocumentModel& model,
                                                         int32_t position) {
  const SimplePieceTable& source = MainStoryOf(model);
  const FieldCollection& source_fields = source.Fields();
  // The characters go first, with their look; the marks of the fields come after, made anew.
  std::vector<bool> is_mark(static_cast<size_t>(source.Runs().Count()), false);
  for (int32_t i = 0; i < source_fields.Count(); ++i) {
    const Field& field = *source_fields.GetItem(i);
    for (int32_t run : {field.Code().Start(), field.Code().End(), field.Result().End()})
      is_mark[static_cast<size_t>(run)] = true;
  }
  std::vector<int32_t> run_offset(static_cast<size_t>(source.Runs().Count()), 0);
  int32_t inserted = 0;
  const int32_t paragraph_count = source.Paragraphs().Count();
  for (int32_t p = 0; p < paragraph_count; ++p) {
    const SimpleParagraph& paragraph = *source.Paragraphs().GetItem(p);
    // The last run of a paragraph is its mark; the story's last mark is not part of a result.
    for (int32_t run = paragraph.FirstRunIndex(); run <= paragraph.LastRunIndex(); ++run) {
      run_offset[static_cast<size_t>(run)] = inserted;
      if (run == paragraph.LastRunIndex() || is_mark[static_cast<size_t>(run)]) continue;
      if (source.Run(run)->Kind() == RunKind::InlinePicture) {
        // Pictures keep their image, shared with this document's cache, and their scale.
        const auto& picture = static_cast<const InlinePictureRun&>(*source.Run(run));
        InsertInlinePicture(piece_table_, position + inserted, picture.Image().SharedImage(),
                            picture.ScaleX(), picture.ScaleY());
        ++inserted;
        continue;
      }
      if (source.Run(run)->Kind() == RunKind::LayoutDependentText) {
        // A number the layout writes stays a run the layout writes, with its look.
        const auto& dependent = static_cast<const LayoutDependentTextRun&>(*source.Run(run));
        const int32_t at = position + inserted;
        const int32_t paragraph_index =
            DocumentModelPosition::FromLogPosition(&piece_table_, at).ParagraphIndex();
        LayoutDependentTextRun* copy = InsertLayoutDependentTextRun(
            piece_table_, paragraph_index, at, *dependent.FieldResultFormatting());
        dependent.CopyFormattingCore(*copy);
        ++inserted;
        continue;
      }
      const std::u16string text = source.GetRunNonEmptyText(run);
      if (text.empty()) continue;
      piece_table_.InsertText(position + inserted, text);
      const auto length = static_cast<int32_t>(text.size());
      const RunInfo runs = piece_table_.ObtainAffectedRunInfo(position + inserted, length);
      for (int32_t i = runs.Start().RunIndex(); i <= runs.End().RunIndex(); ++i)
        source.Run(run)->CopyFormattingCore(*piece_table_.Run(i));
      inserted += length;
    }
    if (p + 1 < paragraph_count) {
      piece_table_.InsertParagraph(position + inserted);
      CopyParagraphFormatting(paragraph, *piece_table_.FindParagraph(position + inserted),
                              piece_table_.SimpleModel());
      ++inserted;
    }
  }
  // Inner fields come first in the collection: each field made moves what follows its marks by
  // three characters. The collection is ordered by last run, so the fields made that end before
  // a run are found by binary search.
  std::vector<int32_t> made_last_runs;
  auto target_offset = [&](int32_t run) {
    const auto ended_before = std::lower_bound(made_last_runs.begin(), made_last_runs.end(), run) -
                              made_last_runs.begin();
    return run_offset[static_cast<size_t>(run)] + 3 * static_cast<int32_t>(ended_before);
  };
  for (int32_t i = 0; i < source_fields.Count(); ++i) {
    const Field& field = *source_fields.GetItem(i);
    const int32_t start = target_offset(field.Code().Start());
    const int32_t code_end = target_offset(field.Code().End());
    const int32_t result_end = target_offset(field.Result().End());
    Field* copy = piece_table_.CreateFieldWithResult(position + start, position + code_end,
                                                     result_end - code_end);
    if (source.IsHyperlinkField(field))
      piece_table_.InsertHyperlinkInfo(copy->Index(), source.GetHyperlinkInfo(field));
    made_last_runs.push_back(field.LastRunIndex());
  }
  return inserted + 3 * source_fields.Count();
}

}  // namespace qw
