// The driver's field, bookmark and permission steps: fields made over any range or with codes the
// calculator knows (SEQ, IF, DOCVARIABLE, nested), updated, removed, toggled and unwrapped;
// bookmarks added and deleted; permissions given and taken.
#include <array>
#include <string_view>

#include "base/exception.h"
#include "base/utf.h"
#include "model/document/piece_table.h"
#include "model/editing/field_hyperlink_operations.h"
#include "model/fields/field_updater.h"
#include "model/formatting/range_permission_properties.h"
#include "model/marks/piece_table_marks.h"
#include "model/story/field.h"
#include "model/story/field_hyperlink_info.h"
#include "random_editing_impl.h"

namespace qw::random_editing {

using StepKind = RandomEditingDriver::Impl::StepKind;

StepKind RandomEditingDriver::Impl::InsertField() {
  const int32_t position = AnyPosition();
  const int32_t length = Pick(std::min(Story().DocumentEndLogPosition() - position, 6) + 1);
  const uint32_t how = Below(3);
  last_step_ = "field " + Number(how) + " over " + Number(length) + " at " + Number(position);
  try {
    if (how == 0) {
      Story().CreateField(position, length);
    } else if (how == 1) {
      Story().CreateFieldWithResult(position, position + length / 2, length - length / 2);
    } else {
      HyperlinkInfo info;
      info.navigate_uri = u"http://example.com/" + Utf8ToUtf16(Number(position));
      FieldHyperlinkOperations(Story()).CreateHyperlink(position, length, info);
    }
  } catch (const RichEditException&) {
    // The range would cut a field partly: refused before anything changed, and checked as an
    // edit that changed nothing, so typing before it may go on.
    return StepKind::Edit;
  }
  return StepKind::Edit;
}

StepKind RandomEditingDriver::Impl::RemoveField() {
  if (Story().Fields().Count() == 0) return Enter();
  const int32_t index = Pick(Story().Fields().Count());
  last_step_ = "remove field " + Number(index);
  Story().RemoveField(*Story().Fields().GetItem(index));
  return StepKind::Edit;
}

StepKind RandomEditingDriver::Impl::ToggleField() {
  if (Story().Fields().Count() == 0) return InsertField();
  const int32_t index = Pick(Story().Fields().Count());
  const uint32_t what = Below(3);
  last_step_ = "toggle field " + Number(index) + " way " + Number(what);
  expected_text_ = Text();
  // Showing codes alone does not modify the document; with the update flag it does, as one step.
  return EditInOneStep([this, index, what] {
    Field& field = *Story().Fields().GetItem(index);
    field.SetDisableUpdate(!field.DisableUpdate());
    if (what == 0) Story().ToggleFieldCodes(field);
    if (what == 1) Story().ToggleFieldLocked(field);
    if (what == 2) Story().ToggleAllFieldCodes(!field.IsCodeView());
  });
}

StepKind RandomEditingDriver::Impl::DeleteFieldKeepingResult() {
  if (Story().Fields().Count() == 0) return InsertField();
  const int32_t index = Pick(Story().Fields().Count());
  last_step_ = "delete field " + Number(index) + " keeping its result";
  Field& field = *Story().Fields().GetItem(index);
  try {
    if (Story().IsHyperlinkField(field))
      FieldHyperlinkOperations(Story()).DeleteHyperlink(field);
    else
      Story().DeleteFieldWithoutResult(field);
  } catch (const RichEditException& e) {
    // A code that holds a paragraph mark cannot go without its paragraph. Checked as an edit
    // that changed nothing, so typing before it may go on.
    last_step_ += std::string(" refused: ") + e.what();
    return StepKind::Edit;
  }
  return StepKind::Edit;
}

std::optional<std::pair<int32_t, int32_t>> RandomEditingDriver::Impl::AnyFieldRange() {
  const FieldCollection& fields = Story().Fields();
  if (fields.Count() == 0) return std::nullopt;
  const Field& field = *fields.GetItem(Pick(fields.Count()));
  const int32_t first = Story().GetRunLogPosition(field.FirstRunIndex());
  const int32_t end = Story().GetRunLogPosition(field.LastRunIndex()) + 1;
  const int32_t result = Story().GetRunLogPosition(field.Result().Start());
  const int32_t result_end = Story().GetRunLogPosition(field.Result().End());
  switch (Below(4)) {
    case 0:  // the field whole, and a little around it
      return std::pair{first - Pick(2), end + Pick(2)};
    case 1:  // exactly its result
      return std::pair{result, result_end};
    case 2:  // from before it into its result
      return std::pair{first - Pick(3), result + Pick(result_end - result + 1)};
    default:  // from inside it to after it
      return std::pair{first + 1 + Pick(end - first), end + Pick(3)};
  }
}

StepKind RandomEditingDriver::Impl::AddBookmark() {
  const int32_t position = AnyPosition();
  const int32_t length = Pick(Story().DocumentEndLogPosition() - position + 1);
  // Few names, so that name resolution gives taken ones a suffix.
  const std::u16string name = Below(2) ? u"mark" : u"Mark";
  last_step_ =
      "bookmark " + Utf16ToUtf8(name) + " over " + Number(length) + " at " + Number(position);
  expected_text_ = Text();
  Story().Marks().CreateBookmark(position, length, name);
  return StepKind::Edit;
}

StepKind RandomEditingDriver::Impl::DeleteBookmark() {
  const int32_t count = Story().Marks().Bookmarks().Count();
  last_step_ = "delete a bookmark of " + Number(count);
  if (count == 0) return StepKind::Unchanged;
  const int32_t index = Pick(count);
  last_step_ += ": " + Number(index);
  expected_text_ = Text();
  Story().Marks().DeleteBookmark(index);
  return StepKind::Edit;
}

RangePermissionInfo RandomEditingDriver::Impl::AnyPermissionInfo() {
  RangePermissionInfo info;
  if (Below(2)) {
    info.SetUserName(u"anna");
  } else {
    info.SetGroup(u"Everyone");
  }
  return info;
}

StepKind RandomEditingDriver::Impl::ApplyPermission() {
  const int32_t start = AnyPosition();
  const int32_t end = start + Pick(Story().DocumentEndLogPosition() - start + 1);
  const RangePermissionInfo info = AnyPermissionInfo();
  last_step_ = "permit " + Utf16ToUtf8(info.UserName() + info.Group()) + " " + Number(start) + "-" +
               Number(end);
  expected_text_ = Text();
  Story().Marks().ApplyDocumentPermission(start, end, info);
  return StepKind::Edit;
}

StepKind RandomEditingDriver::Impl::RemovePermission() {
  const int32_t start = AnyPosition();
  const int32_t end = start + Pick(Story().DocumentEndLogPosition() - start + 1);
  const RangePermissionInfo info = AnyPermissionInfo();
  last_step_ = "forbid " + Utf16ToUtf8(info.UserName() + info.Group()) + " " + Number(start) + "-" +
               Number(end);
  expected_text_ = Text();
  Story().Marks().RemoveDocumentPermission(start, end, info);
  return StepKind::Edit;
}

StepKind RandomEditingDriver::Impl::ToggleProtection() {
  expected_text_ = Text();
  if (model_.Protection().IsDocumentProtectionEnabled()) {
    last_step_ = "protection lifted";
    model_.Protection().ForceRemoveDocumentProtection();
  } else {
    last_step_ = "protection enforced";
    model_.Protection().EnforceDocumentProtection(u"");
  }
  return StepKind::Edit;
}

// A code typed at a position and a field made around it, at times one nested in another's code,
// at times updated in the same step.
StepKind RandomEditingDriver::Impl::InsertCodeField() {
  static constexpr std::array<std::u16string_view, 6> kCodes = {
      u"SEQ fig",          u"SEQ fig \\r 3",      u"SEQ tab \\c", u"IF 1 = 1 \"yes\" \"no\"",
      u"DOCVARIABLE name", u"DOCVARIABLE missing"};
  const int32_t position = AnyPosition();
  const std::u16string_view code = kCodes[Below(kCodes.size())];
  const bool nested = Below(3) == 0;
  const bool update = Below(2) == 0;
  last_step_ = std::string(nested ? "nested " : "") + "field \"" + Utf16ToUtf8(code) + "\" at " +
               Number(position) + (update ? ", updated" : "");
  return EditInOneStep([&] {
    const auto length = static_cast<int32_t>(code.size());
    Field* field = nullptr;
    if (nested) {
      // IF <code> = <code> "same" "other": the code's field inside the IF's code.
      const std::u16string outer = u"IF  = x \"same\" \"other\"";
      Story().InsertText(position, outer);
      Story().InsertText(position + 3, code);
      Story().CreateField(position + 3, length);
      field = Story().CreateField(position, static_cast<int32_t>(outer.size()) + length + 3);
    } else {
      Story().InsertText(position, code);
      field = Story().CreateField(position, length);
    }
    if (update) FieldUpdater(Story()).UpdateFieldAndNestedFields(*field);
  });
}

// Every field of the story, as the user's update of the whole document does.
StepKind RandomEditingDriver::Impl::UpdateFields() {
  last_step_ = "update " + Number(Story().Fields().Count()) + " fields";
  return EditInOneStep(
      [this] { FieldUpdater(Story()).UpdateFields(UpdateFieldOperationType::Normal); });
}

}  // namespace qw::random_editing
