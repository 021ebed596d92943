// The story's operations on field texts and hyperlinks, over the field commands of the simple
// tier and the character styles of this one.
#include "model/editing/field_hyperlink_operations.h"

#include "model/core/history.h"
#include "model/document/piece_table.h"
#include "model/formatting/styles.h"
#include "model/story/field.h"
#include "model/story/field_commands.h"
#include "model/story/field_hyperlink.h"
#include "model/story/field_hyperlink_info.h"
#include "model/story/text_runs.h"
#include "model/story_fields/piece_table_fields.h"
#include "model/story_formatting/run_character_style_modifiers.h"

namespace qw {

namespace {

// Shows the code (or the result) while its text is replaced, and restores the view after.
class CodeViewScope {
 public:
  CodeViewScope(Field& field, bool code_view) : field_(field), saved_(field.IsCodeView()) {
    field_.SetIsCodeView(code_view);
  }
  ~CodeViewScope() { field_.SetIsCodeView(saved_); }
  CodeViewScope(const CodeViewScope&) = delete;
  CodeViewScope& operator=(const CodeViewScope&) = delete;

 private:
  Field& field_;
  const bool saved_;
};

// The text between two marks of a field: its code or its result, as whole runs.
struct FieldPart {
  bool code = false;
  int32_t first_run = 0;
  int32_t last_run = -1;
};

void ReplaceFieldPart(PieceTable& piece_table, Field& field, const FieldPart& part,
                      std::u16string_view text) {
  CodeViewScope scope(field, part.code);
  DocumentModelUpdateScope update(piece_table.SimpleModel());
  HistoryTransaction transaction(&piece_table.SimpleModel().History());
  // The fields nested in the text leave the collection first, the innermost and last first:
  // the deletion below takes their marks with the text, and a mark deleted under a field that
  // is still registered would leave the collection pointing at runs that are gone.
  if (part.first_run <= part.last_run) {
    const FieldList nested =
        piece_table.FieldOperations().GetEntireFieldsFromInterval(part.first_run, part.last_run);
    for (auto it = nested.rbegin(); it != nested.rend(); ++it) piece_table.RemoveField(**it);
  }
  const int32_t start = piece_table.GetRunLogPosition(part.first_run);
  const int32_t end = piece_table.GetRunLogPosition(part.last_run + 1);
  piece_table.ReplaceText(start, end - start, text, {.suppress_field_delete = true});
}

}  // namespace

void FieldHyperlinkOperations::ModifyFieldCode(Field& field, std::u16string_view text) {
  ReplaceFieldPart(
      piece_table_, field,
      {.code = true, .first_run = field.Code().Start() + 1, .last_run = field.Code().End() - 1},
      text);
}

void FieldHyperlinkOperations::ModifyFieldResult(Field& field, std::u16string_view text) {
  ReplaceFieldPart(
      piece_table_, field,
      {.code = false, .first_run = field.Result().Start(), .last_run = field.Result().End() - 1},
      text);
}

Field* FieldHyperlinkOperations::CreateHyperlinkField(int32_t start, int32_t length,
                                                      const HyperlinkInfo& info,
                                                      bool force_visible) {
  // Made (not run) to refuse a range that would cut another field before the instruction goes
  // in: the marks land where they would without it.
  PieceTableCreateFieldWithResultCommand check(piece_table_, start, start, length, force_visible);
  DocumentModelUpdateScope update(piece_table_.SimpleModel());
  HistoryTransaction transaction(&piece_table_.SimpleModel().History());
  const std::u16string instruction = HyperlinkInstructionBuilder(info).GetFieldInstruction();
  piece_table_.InsertText(start, instruction, force_visible);
  const auto code_length = static_cast<int32_t>(instruction.size());
  Field* field =
      piece_table_.CreateFieldWithResult(start, start + code_length, length, force_visible);
  piece_table_.InsertHyperlinkInfo(field->Index(), info);
  return field;
}

void FieldHyperlinkOperations::CreateHyperlink(int32_t position, int32_t length,
                                               const HyperlinkInfo& info, bool force_visible) {
  DocumentModelUpdateScope update(piece_table_.SimpleModel());
  Field* field = CreateHyperlinkField(position, length, info, force_visible);
  ApplyHyperlinkStyle(*field, true);
  piece_table_.ToggleFieldCodes(*field);
}

void FieldHyperlinkOperations::ApplyHyperlinkStyle(const RunInfo& run_info,
                                                   bool apply_default_hyperlink_style) {
  if (run_info.NormalizedEnd().LogPosition() < run_info.NormalizedStart().LogPosition())
    ThrowArgumentException(u"runInfo", u"RunInfo");
  const int32_t style_index = piece_table_.SimpleModel().CharacterStyles().GetStyleIndexByName(
      CharacterStyleCollection::kHyperlinkStyleName);
  if (style_index < 0) return;
  std::unique_ptr<RunCharacterStyleModifier> modifier =
      RunCharacterStyleModifier::CreateRunCharacterStyleKeepOldStyleProperties(
          style_index, apply_default_hyperlink_style, CharacterFormattingOptions());
  piece_table_.ModifyRunsInParagraphs(run_info, *modifier);
}

void FieldHyperlinkOperations::ApplyHyperlinkStyle(const Field& hyperlink,
                                                   bool apply_default_hyperlink_style) {
  if (hyperlink.Result().Start() == hyperlink.Result().End()) return;
  ApplyHyperlinkStyle(piece_table_.GetFieldResultRunInfo(hyperlink), apply_default_hyperlink_style);
}

void FieldHyperlinkOperations::ApplyEmptyStyle(const MergedCharacterProperties& source,
                                               const RunInfo& run_info) {
  const int32_t style_index = piece_table_.SimpleModel().CharacterStyles().GetStyleIndexByName(
      CharacterStyleCollection::kHyperlinkStyleName);
  if (style_index < 0 || run_info.Start().RunIndex() < 0 ||
      run_info.End().RunIndex() < run_info.Start().RunIndex())
    return;
  HistoryTransaction transaction(&piece_table_.SimpleModel().History());
  std::unique_ptr<RunCharacterStyleModifier> modifier =
      RunCharacterStyleModifier::CreateReplaceRunCharacterStyleProperties(style_index, source);
  piece_table_.ModifyRunsInParagraphs(run_info, *modifier);
  piece_table_.JoinRunsInParagraphs(run_info);
}

void FieldHyperlinkOperations::DeleteHyperlink(Field& field) {
  if (!piece_table_.IsHyperlinkField(field)) ThrowArgumentException(u"field", u"Field");
  // Made first, so that a field it refuses keeps its look as well.
  PieceTableDeleteFieldWithoutResultCommand command(piece_table_, field);
  DocumentModelUpdateScope update(piece_table_.SimpleModel());
  const MergedCharacterProperties properties =
      piece_table_.Run(field.Code().Start())->GetMergedCharacterProperties();
  ApplyEmptyStyle(properties, piece_table_.GetFieldResultRunInfo(field));
  command.Execute();
}

void FieldHyperlinkOperations::UpdateHyperlinkFieldCode(Field& field) {
  ModifyFieldCode(
      field,
      HyperlinkInstructionBuilder(piece_table_.GetHyperlinkInfo(field)).GetFieldInstruction());
}

void FieldHyperlinkOperations::ModifyHyperlinkCode(Field& field, const HyperlinkInfo& info) {
  DocumentModelUpdateScope update(piece_table_.SimpleModel());
  HistoryTransaction transaction(&piece_table_.SimpleModel().History());
  piece_table_.ReplaceHyperlinkInfo(field.Index(), info);
  UpdateHyperlinkFieldCode(field);
}

void FieldHyperlinkOperations::ModifyHyperlinkResult(Field& field, std::u16string_view result) {
  DocumentModelUpdateScope update(piece_table_.SimpleModel());
  HistoryTransaction transaction(&piece_table_.SimpleModel().History());
  ModifyFieldResult(field, result);
  if (result.empty()) return;
  const int32_t start = piece_table_.GetRunLogPosition(field.Result().Start());
  ApplyHyperlinkStyle(piece_table_.FindRunInfo(start, static_cast<int32_t>(result.size())), true);
}

}  // namespace qw
