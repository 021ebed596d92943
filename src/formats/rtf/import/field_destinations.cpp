#include "formats/rtf/import/field_destinations.h"

#include <algorithm>

#include "formats/rtf/import/importer.h"
#include "model/core/history.h"
#include "model/core/rich_edit_options.h"
#include "model/document/document_options.h"
#include "model/document/piece_table.h"
#include "model/story/field.h"
#include "model/story/field_history_items.h"
#include "model/story/simple_document_model.h"
#include "model/story/text_runs.h"

namespace qw::rtf {
namespace {

RtfFieldInfo* TopField(Importer& importer) {
  std::vector<RtfFieldInfo>& fields = importer.GetPieceTableInfo().Fields();
  return fields.empty() ? nullptr : &fields.back();
}

void MovePosition(Importer& importer, int32_t delta) {
  InputPosition& position = importer.Position();
  position.SetLogPosition(position.LogPosition() + delta);
}

bool MentionsHyperlink(std::u16string_view text) {
  std::u16string upper(text);
  for (char16_t& ch : upper)
    if (ch >= u'a' && ch <= u'z') ch = static_cast<char16_t>(ch - u'a' + u'A');
  return upper.find(u"HYPERLINK") != std::u16string::npos;
}

bool HyperlinksAllowed(Importer& importer) {
  return importer.SimpleModel().DocumentCapabilities().HyperlinksAllowed();
}

std::unique_ptr<FieldSubDestination> NewCodeDestination(Importer& importer) {
  if (HyperlinksAllowed(importer)) return std::make_unique<CodeFieldDestination>(importer);
  return std::make_unique<CodeFieldHyperlinksDisabledDestination>(importer);
}

// The instruction and result words must open a group of their own inside the field group.
void CheckOwnGroup(Importer& importer) {
  auto* field = dynamic_cast<FieldSubDestination*>(&importer.Destination());
  if (!field || field->NestedGroupLevel() <= 1) Importer::ThrowInvalidRtfFile();
}

void InstructionHandler(Importer& importer, int32_t, bool) {
  CheckOwnGroup(importer);
  RtfFieldInfo* info = TopField(importer);
  // A second instruction group goes on with the code, before the code end mark.
  if (info && info->field) MovePosition(importer, -1);
  importer.SetDestination(NewCodeDestination(importer));
}

void ResultHandler(Importer& importer, int32_t, bool) {
  CheckOwnGroup(importer);
  RtfFieldInfo* info = TopField(importer);
  const bool result = info && (info->field || (!HyperlinksAllowed(importer) && info->is_hyperlink));
  // A result before any instruction becomes the field's code.
  if (result)
    importer.SetDestination(std::make_unique<ResultFieldDestination>(importer));
  else
    importer.SetDestination(NewCodeDestination(importer));
}

void LockHandler(Importer& importer, int32_t, bool) {
  if (RtfFieldInfo* info = TopField(importer)) info->is_lock = true;
}

void CodeViewHandler(Importer& importer, int32_t, bool) {
  if (importer.DocumentOptions().FieldOptions().UpdateFieldsOnPaste()) return;
  if (RtfFieldInfo* info = TopField(importer)) info->is_code_view = true;
}

void IgnoredHandler(Importer&, int32_t, bool) {}

}  // namespace

void StartFieldHandler(Importer& importer, int32_t, bool) {
  importer.GetPieceTableInfo().Fields().push_back(RtfFieldInfo{});
  importer.SetDestination(std::make_unique<FieldDestination>(importer));
}

FieldSubDestination::FieldSubDestination(Importer& importer)
    : DefaultDestination(importer, importer.PieceTable()) {}

std::unique_ptr<DestinationBase> FieldSubDestination::CreateClone() {
  std::unique_ptr<FieldSubDestination> clone = CreateInstance();
  clone->nested_group_level_ = nested_group_level_;
  return clone;
}

void FieldSubDestination::IncreaseGroupLevel() {
  DefaultDestination::IncreaseGroupLevel();
  ++nested_group_level_;
}

void FieldSubDestination::BeforePopRtfState() {
  DefaultDestination::BeforePopRtfState();
  if (--nested_group_level_ == 0) FinishFieldPart();
}

void FieldSubDestination::EnsureField(RtfFieldInfo& info) {
  if (info.field) return;
  Importer& importer = GetImporter();
  qw::PieceTable& piece_table = *GetPieceTable();
  InputPosition& position = importer.Position();
  const int32_t start = position.LogPosition();
  // The three marks, each with the position's formatting, one after another.
  auto insert_mark = [&](int32_t (SimplePieceTable::*insert)(int32_t, int32_t, bool)) {
    const int32_t run_index =
        (piece_table.*insert)(position.ParagraphIndex(), position.LogPosition(), false);
    static_cast<TextRunBase*>(piece_table.Runs()[run_index])->ApplyFormatting(position, false);
    MovePosition(importer, 1);
    return run_index;
  };
  const int32_t code_start = insert_mark(&SimplePieceTable::InsertFieldCodeStartRunCore);
  const int32_t code_end = insert_mark(&SimplePieceTable::InsertFieldCodeEndRunCore);
  const int32_t result_end = insert_mark(&SimplePieceTable::InsertFieldResultEndRunCore);
  auto item = std::make_unique<AddFieldHistoryItem>(&piece_table);
  item->SetCodeStartRunIndex(code_start);
  item->SetCodeEndRunIndex(code_end);
  item->SetResultEndRunIndex(result_end);
  HistoryItem* added = importer.SimpleModel().History().Add(std::move(item));
  added->Execute();
  info.field =
      piece_table.Fields().GetItem(static_cast<AddFieldHistoryItem*>(added)->InsertedFieldIndex());
  position.SetLogPosition(start + 1);
}

// ---------------------------------------------------------------------------------------------

const KeywordTranslatorTable& FieldDestination::CreateFieldKeywords() {
  static const KeywordTranslatorTable kTable({
      {"fldinst", InstructionHandler},
      {"fldrslt", ResultHandler},
      {"fldlock", LockHandler},
      {"fldedit", IgnoredHandler},
      {"flddirty", IgnoredHandler},
      {"fldpriv", IgnoredHandler},
      {"dxfldcodeview", CodeViewHandler},
  });
  return kTable;
}

void FieldDestination::FinishFieldPart() {
  Importer& importer = GetImporter();
  std::vector<RtfFieldInfo>& fields = importer.GetPieceTableInfo().Fields();
  if (fields.empty()) return;
  RtfFieldInfo& info = fields.back();
  if (info.field) {
    MovePosition(importer, 1);
  } else if (!info.is_hyperlink) {
    EnsureField(info);
    MovePosition(importer, 2);
  }
  if (info.field) {
    info.field->SetLocked(info.is_lock);
    info.field->SetIsCodeView(info.is_code_view);
  }
  fields.pop_back();
}

void CodeFieldDestination::ProcessCharCore(char16_t ch) {
  if (RtfFieldInfo* info = TopField(GetImporter())) EnsureField(*info);
  FieldSubDestination::ProcessCharCore(ch);
}

void CodeFieldDestination::ProcessTextCore(std::u16string_view text) {
  if (RtfFieldInfo* info = TopField(GetImporter())) {
    EnsureField(*info);
    NoteCodeWord(*info, text);
  }
  FieldSubDestination::ProcessTextCore(text);
}

void CodeFieldDestination::NoteCodeWord(RtfFieldInfo& info, std::u16string_view text) {
  if (info.code_word_read) return;
  const size_t start = text.find_first_not_of(u' ');
  if (start == std::u16string_view::npos) return;
  info.code_word_read = true;
  const std::u16string_view word = text.substr(start, text.find(u' ', start) - start);
  constexpr std::u16string_view kShape = u"SHAPE";
  info.is_shape = word.size() == kShape.size() &&
                  std::equal(word.begin(), word.end(), kShape.begin(),
                             [](char16_t a, char16_t b) { return (a & ~0x20) == b; });
}

void CodeFieldDestination::FinishFieldPart() {
  RtfFieldInfo* info = TopField(GetImporter());
  if (!info) return;
  EnsureField(*info);
  MovePosition(GetImporter(), 1);
}

void CodeFieldHyperlinksDisabledDestination::ProcessCharCore(char16_t ch) {
  RtfFieldInfo* info = TopField(GetImporter());
  if (info && info->is_hyperlink) return;
  CodeFieldDestination::ProcessCharCore(ch);
}

void CodeFieldHyperlinksDisabledDestination::ProcessTextCore(std::u16string_view text) {
  RtfFieldInfo* info = TopField(GetImporter());
  if (info && info->is_hyperlink) return;
  if (info && MentionsHyperlink(text)) {
    info->is_hyperlink = true;
    return;
  }
  CodeFieldDestination::ProcessTextCore(text);
}

void CodeFieldHyperlinksDisabledDestination::FinishFieldPart() {
  RtfFieldInfo* info = TopField(GetImporter());
  if (info && info->is_hyperlink) return;
  CodeFieldDestination::FinishFieldPart();
}

}  // namespace qw::rtf
