/*
 * Calculates conditional, hyperlink, merge and shape fields. IfField and MergefieldField supply a
 * core value and leave placeholders and formatting to the base class's Update. HyperlinkField and
 * ShapeField replace Update itself: they change the source document directly and return an empty
 * value whose options say what becomes of the field's result. Each Initialize calls the base
 * version first, because the switches it then reads are stored there.
 */
#include "model/fields/conditional_fields.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "base/culture.h"
#include "model/copy/document_model_copy_command.h"
#include "model/document/model_tiers.h"
#include "model/drawing/floating_object_anchor_run.h"
#include "model/editing/copy_fields_operation.h"
#include "model/editing/field_hyperlink_operations.h"
#include "model/fields/field_calculator_service.h"
#include "model/story/field_hyperlink_info.h"
#include "model/story/inline_picture_run.h"
#include "model/story/text_runs.h"

namespace qw {

namespace {

// A text as the current culture writes numbers, read in single precision; NaN when it is none.
double ReadSingle(std::u16string_view text) {
  const std::optional<double> number = ParseCultureNumber(text);
  // Rounding to single precision makes close numbers equal: 16777217 and 16777216 both read as
  // 16777216.
  return number ? static_cast<float>(*number) : std::numeric_limits<double>::quiet_NaN();
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// IF

FieldResultOptions IfField::GetResultOptions() const {
  const FieldResultOptions options = CalculatedFieldBase::GetResultOptions();
  // Applies where neither MERGEFORMAT, MERGEFORMATINET nor CHARFORMAT is given; one of those
  // keywords replaces this option instead of adding to it.
  if (options.Empty()) return {FieldResultOption::DoNotApplyFieldCodeFormatting};
  return options;
}

void IfField::Initialize(PieceTable& piece_table, InstructionCollection switches) {
  CalculatedFieldBase::Initialize(piece_table, std::move(switches));
  // The arguments are positional: left side, operator, right side, result if true, result if
  // false. The two results are kept as intervals of the source story, not as text, so that they
  // can be copied as document content.
  expression1_ = Switches().GetArgumentAsString(0);
  cmp_operator_ = Switches().GetArgumentAsString(1);
  expression2_ = Switches().GetArgumentAsString(2);
  true_result_ = Switches().GetArgumentAsDocumentInterval(3);
  // The last argument may be left out. The null interval then makes CopyResultInterval copy
  // nothing, and a false condition gives an empty result.
  false_result_ = Switches().Arguments().Count() >= 5 ? Switches().GetArgumentAsDocumentInterval(4)
                                                      : DocumentLogInterval::Null();
}

// Two numbers are compared by value, so 10 is greater than 9. If either side is not a number, both
// are compared as text by code units, where "10" comes before "9a" and letter case counts.
bool IfField::EvaluateCondition() const {
  const double left = ReadSingle(expression1_);
  const double right = ReadSingle(expression2_);
  double difference = 0;
  if (!std::isnan(left) && !std::isnan(right)) {
    difference = static_cast<float>(left - right);
  } else if (expression2_.find_first_of(u"*?") != std::u16string::npos &&
             (cmp_operator_ == u"=" || cmp_operator_ == u"<>")) {
    return (expression1_ == expression2_) == (cmp_operator_ == u"=");
  } else {
    // The sign of the text comparison takes the place of the numeric difference, so the operators
    // below serve both cases.
    difference = expression1_.compare(expression2_);
  }
  if (cmp_operator_ == u"=") return difference == 0;
  if (cmp_operator_ == u"<>") return difference != 0;
  if (cmp_operator_ == u">=") return difference >= 0;
  if (cmp_operator_ == u">") return difference > 0;
  if (cmp_operator_ == u"<") return difference < 0;
  if (cmp_operator_ == u"<=") return difference <= 0;
  // An operator not listed above counts as false, which selects the false result.
  return false;
}

void IfField::CopyResultInterval(PieceTable& source, DocumentModel& target_model,
                                 DocumentLogInterval interval) {
  if (!interval.IsValid() || interval.length <= 0) return;
  // Cuts the interval at the story's end: start 10 and length 20 in a story ending at 25 copy 15
  // positions. A start at or beyond the end gives zero or less and is dropped by the next check.
  const int32_t length =
      std::min(interval.length, source.DocumentEndLogPosition() - interval.start);
  if (length <= 0) return;
  DocumentModelCopyOptions options(interval.start, length);
  options.SetCopyDocumentVariables(true);
  std::unique_ptr<DocumentModelCopyCommand> command =
      CreateDocumentModelCopyCommand(source, target_model, options);
  command->Execute();
}

CoreValue IfField::GetCalculatedValueCore(PieceTable& source_piece_table, MailMergeDataMode,
                                          Field&) {
  // A result model is returned whatever the condition gives, even with nothing copied into it, so
  // this type's core value is neither null nor invalid.
  std::unique_ptr<CustomDocumentModel> result = CreateResultModel(source_piece_table);
  // The copy runs inside one update of the result model, which must be closed before the model is
  // moved into the value.
  result->BeginUpdate();
  CopyResultInterval(source_piece_table, AsDocumentModel(*result),
                     EvaluateCondition() ? true_result_ : false_result_);
  result->EndUpdate();
  return CalculatedFieldValue(std::move(result));
}

// ---------------------------------------------------------------------------------------------
// HYPERLINK

const std::vector<std::u16string>& HyperlinkField::GetSwitchesWithArgument() const {
  // "\l", "\o" and "\t" take an argument; "\m" and "\n" are read below as plain flags.
  static const std::vector<std::u16string> kSwitches = CreateSwitchesWithArgument(u"lot");
  return kSwitches;
}

UpdateFieldOperationTypes HyperlinkField::GetAllowedUpdateFieldTypes(
    const FieldUpdateOnLoadOptions*) const {
  return {UpdateFieldOperationType::Load, UpdateFieldOperationType::Copy,
          UpdateFieldOperationType::Normal, UpdateFieldOperationType::PasteFromIE,
          UpdateFieldOperationType::CreateModelForExport};
}

void HyperlinkField::Initialize(PieceTable& piece_table, InstructionCollection switches) {
  CalculatedFieldBase::Initialize(piece_table, std::move(switches));
  // The code writes every backslash of the address twice.
  location_.clear();
  const std::u16string address = Switches().GetArgumentAsString(0);
  // Turns each pair of backslashes into one: four become two, and a single one stays. The bound on
  // i + 1 keeps a backslash at the very end from reading past the text.
  for (size_t i = 0; i < address.size(); ++i) {
    location_ += address[i];
    if (address[i] == u'\\' && i + 1 < address.size() && address[i + 1] == u'\\') ++i;
  }
  // An absent switch is stored as an empty text, so the link data needs no separate mark for it.
  location_in_file_ = Switches().GetString(u"l").value_or(u"");
  append_coordinates_ = Switches().GetBool(u"m");
  open_in_new_window_ = Switches().GetBool(u"n");
  screen_tip_ = Switches().GetString(u"o").value_or(u"");
  target_ = Switches().GetString(u"t").value_or(u"");
}

HyperlinkInfo HyperlinkField::CreateHyperlinkInfo() const {
  HyperlinkInfo info;
  info.navigate_uri = location_;
  info.anchor = location_in_file_;
  info.target = target_;
  info.tool_tip = screen_tip_;
  info.visited = false;
  return info;
}

// Records the link in the story under the field's index; the returned value carries no text.
// Skipping the base Update means that pictures, general keywords and placeholders play no part
// here.
CalculatedFieldValue HyperlinkField::Update(SimplePieceTable& source_piece_table, MailMergeDataMode,
                                            Field& document_field) {
  auto& story = AsPieceTable(source_piece_table);
  // Where links are not allowed, this returns before the story is touched, and the old result
  // stays.
  if (!source_piece_table.DocumentModel()->DocumentCapabilities().HyperlinksAllowed())
    return CalculatedFieldValue(CalculatedFieldValue::RawValue(),
                                {FieldResultOption::KeepOldResult});
  const HyperlinkInfo info = CreateHyperlinkInfo();
  if (FindHyperlinkInfo(story, document_field)) {
    // For a field already known as a link just the link data is replaced; its shown text is left
    // as it is.
    story.ReplaceHyperlinkInfo(document_field.Index(), info);
  } else {
    story.InsertHyperlinkInfo(document_field.Index(), info);
    // A new link with an empty result shows its address, or the place in the file if there is no
    // address. A result that already has content is kept.
    const std::u16string& shown = location_.empty() ? location_in_file_ : location_;
    if (document_field.GetResultLength(story) == 0 && !shown.empty())
      FieldHyperlinkOperations(story).ModifyHyperlinkResult(document_field, shown);
  }
  return CalculatedFieldValue(CalculatedFieldValue::RawValue(),
                              {FieldResultOption::HyperlinkField});
}

HyperlinkInfo* HyperlinkField::FindHyperlinkInfo(PieceTable& piece_table,
                                                 const Field& field) const {
  // Update takes a null pointer as the sign that the field has no link recorded yet.
  return piece_table.HyperlinkInfos().TryGetHyperlinkInfo(field.Index());
}

// ---------------------------------------------------------------------------------------------
// MERGEFIELD

const std::vector<std::u16string>& MergefieldField::GetSwitchesWithArgument() const {
  static const std::vector<std::u16string> kSwitches = CreateSwitchesWithArgument(u"bf");
  return kSwitches;
}

void MergefieldField::Initialize(PieceTable& piece_table, InstructionCollection switches) {
  CalculatedFieldBase::Initialize(piece_table, std::move(switches));
  data_field_name_ = Switches().GetArgumentAsString(0);
  text_before_ = Switches().GetString(u"b").value_or(u"");
  text_after_ = Switches().GetString(u"f").value_or(u"");
  mapped_field_ = Switches().GetBool(u"m");
  vertical_formatting_ = Switches().GetBool(u"v");
}

CoreValue MergefieldField::GetCalculatedValueCore(PieceTable& source_piece_table,
                                                  MailMergeDataMode mail_merge_data_mode, Field&) {
  std::shared_ptr<IFieldDataService> data = DocumentService<IFieldDataService>(source_piece_table);
  // An invalid value makes the base Update show the placeholder.
  if (!data) return CoreValue::Invalid();
  const Value value = data->GetFieldValue(data_field_name_, mapped_field_, mail_merge_data_mode);
  const auto* text = std::get_if<std::u16string>(&value);
  // A column the source lacks and an empty text are treated alike. Returning here also keeps the
  // texts before and after from being added to a blank value.
  const bool blank = std::holds_alternative<std::monostate>(value) || (text && text->empty());
  if (blank) return CreateBlankValue();
  CalculatedFieldValue result;
  if (text) {
    result.SetRawValue(*text);
  } else if (const auto* number = std::get_if<double>(&value)) {
    result.SetRawValue(*number);
  } else if (const auto* number = std::get_if<int32_t>(&value)) {
    // Integers are widened to double, the one numeric type a raw value holds, so numeric pictures
    // apply to them too.
    result.SetRawValue(static_cast<double>(*number));
  } else if (const auto* date = std::get_if<DateTimeValue>(&value)) {
    result.SetRawValue(CalculatedFieldValue::DateTimeValue{date->days});
  }
  // Without surrounding texts the value keeps its type, and the field's pictures can still format
  // it. Adding them makes it a text: "No. " before a 5 gives "No. 5", which no longer reads as a
  // number, so a "\#" picture leaves it alone.
  if (text_before_.empty() && text_after_.empty()) return result;
  return CalculatedFieldValue(text_before_ + RawValueText(result.GetRawValue()) + text_after_);
}

// ---------------------------------------------------------------------------------------------
// SHAPE

namespace {

const FloatingObjectAnchorRun* AsFloatingObjectAnchorRun(const TextRunBase& run) {
  // The kind is checked before the unchecked downcast; other runs give null.
  return run.Kind() == RunKind::FloatingObjectAnchor
             ? static_cast<const FloatingObjectAnchorRun*>(&run)
             : nullptr;
}

const InlinePictureRun* AsInlinePictureRun(const TextRunBase& run) {
  return run.Kind() == RunKind::InlinePicture ? static_cast<const InlinePictureRun*>(&run)
                                              : nullptr;
}

}  // namespace

// Handles a result that holds the same shape twice, as a floating anchor run followed by an inline
// picture run: the picture is removed and the anchor stays.
CalculatedFieldValue ShapeField::Update(SimplePieceTable& source_piece_table, MailMergeDataMode,
                                        Field& document_field) {
  const int32_t first = document_field.Result().Start();
  // The end is exclusive, so a difference of 2 means exactly the runs first and first + 1.
  // Checking it first also ensures that both runs read below belong to the result.
  if (document_field.Result().End() - first == 2) {
    const FloatingObjectAnchorRun* shape =
        AsFloatingObjectAnchorRun(*source_piece_table.Run(first));
    const InlinePictureRun* picture = AsInlinePictureRun(*source_piece_table.Run(first + 1));
    // Both runs must be marked pseudo-inline; an ordinary anchor next to an ordinary picture is
    // left untouched.
    if (shape && picture && shape->FloatingObjectProperties().PseudoInline() &&
        picture->PictureProperties().PseudoInline()) {
      SimpleDocumentModel& model = *source_piece_table.DocumentModel();
      DocumentModelUpdateScope update(model);
      model.UnsafeEditor().DeleteRuns(source_piece_table, first + 1, 1);
    }
  }
  // Whether or not a run was removed, what now stands in the result is kept and nothing new is
  // inserted.
  return CalculatedFieldValue(CalculatedFieldValue::RawValue(), {FieldResultOption::KeepOldResult});
}

}  // namespace qw
