/*
 * Turns a command identifier into a command object and carries out its edit on floating objects.
 * Constant tables map identifiers to texts, wrap types, grid cells, stacking moves and shape
 * values, and CreateFloatingObjectCommand picks the class by looking the identifier up in them.
 * Commands on an existing object share one path: the base class finds the anchor run, sets the UI
 * state from it and hands the run to ApplyToRun, which mostly works through run modifiers.
 * Insertion commands instead pair a caret move with a core command that adds an anchor run, fills
 * it with content and sets its place and z-order. The order of the table rows matters where a
 * row's index is cast to an enum.
 */
#include "commands/structure/floating_object_commands.h"

#include <algorithm>
#include <array>
#include <exception>
#include <limits>
#include <type_traits>

#include "base/exception.h"
#include "base/messages.h"
#include "base/stream.h"
#include "base/ui_dispatcher.h"
#include "commands/core/command_captions.h"
#include "commands/core/view_commands.h"
#include "commands/navigation/select_commands.h"
#include "formats/core/picture_importers.h"
#include "model/core/custom_document_model.h"
#include "model/core/document_capabilities_options.h"
#include "model/core/unit_converters.h"
#include "model/core/z_order_manager.h"
#include "model/document/document_selections.h"
#include "model/document/piece_table.h"
#include "model/drawing/floating_object_anchor_run.h"
#include "model/drawing/floating_object_property_modifiers.h"
#include "model/formatting/shape_properties.h"
#include "model/story/selection.h"
#include "model/story/simple_document_model.h"
#include "model/story/simple_paragraph.h"
#include "view/core/caret_position.h"
#include "view/core/rich_edit_control.h"
#include "view/core/rich_edit_view.h"
#include "view/options/rich_edit_control_options_base.h"

namespace qw {

namespace {

using Id = RichEditCommandId;
using S = CommandStringId;
using Wrap = DrawingObjectTextWrapType;
using H = RichEditShapeHorizontalAlignment;
using V = RichEditShapeVerticalAlignment;

// What each identifier shows: its caption, description and picture.
struct Texts {
  // The search key. Lookups stop at the first match, so an identifier needs just one row.
  Id id;
  S caption;
  S description;
  const char16_t* image;
};

// clang-format off
constexpr std::array kTexts = std::to_array<Texts>({
    {Id::SetFloatingObjectSquareTextWrapType, S::RichEditCommandSetFloatingObjectSquareTextWrapTypeMenuCaption, S::RichEditCommandSetFloatingObjectSquareTextWrapTypeDescription, u"Arrange\\Square.png"},
    {Id::SetFloatingObjectTightTextWrapType, S::RichEditCommandSetFloatingObjectTightTextWrapTypeMenuCaption, S::RichEditCommandSetFloatingObjectTightTextWrapTypeDescription, u"Arrange\\Tight.png"},
    {Id::SetFloatingObjectThroughTextWrapType, S::RichEditCommandSetFloatingObjectThroughTextWrapTypeMenuCaption, S::RichEditCommandSetFloatingObjectThroughTextWrapTypeDescription, u"Arrange\\Through.png"},
    {Id::SetFloatingObjectTopAndBottomTextWrapType, S::RichEditCommandSetFloatingObjectTopAndBottomTextWrapTypeMenuCaption, S::RichEditCommandSetFloatingObjectTopAndBottomTextWrapTypeDescription, u"Arrange\\TopAndBottom.png"},
    {Id::SetFloatingObjectBehindTextWrapType, S::RichEditCommandSetFloatingObjectBehindTextWrapTypeMenuCaption, S::RichEditCommandSetFloatingObjectBehindTextWrapTypeDescription, u"Arrange\\BehindText.png"},
    {Id::SetFloatingObjectInFrontOfTextWrapType, S::RichEditCommandSetFloatingObjectInFrontOfTextWrapTypeMenuCaption, S::RichEditCommandSetFloatingObjectInFrontOfTextWrapTypeDescription, u"Arrange\\InFrontOfText.png"},
    {Id::FloatingObjectBringInFrontOfText, S::RichEditCommandFloatingObjectBringInFrontOfTextMenuCaption, S::RichEditCommandFloatingObjectBringInFrontOfTextDescription, u"Arrange\\BringToFrontOfText.png"},
    {Id::FloatingObjectSendBehindText, S::RichEditCommandFloatingObjectSendBehindTextMenuCaption, S::RichEditCommandFloatingObjectSendBehindTextDescription, u"Arrange\\SendBehindText.png"},
    {Id::SetFloatingObjectTopLeftAlignment, S::RichEditCommandSetFloatingObjectTopLeftAlignmentMenuCaption, S::RichEditCommandSetFloatingObjectTopLeftAlignmentDescription, u"Arrange\\WithTextWrapping_TopLeft.png"},
    {Id::SetFloatingObjectTopCenterAlignment, S::RichEditCommandSetFloatingObjectTopCenterAlignmentMenuCaption, S::RichEditCommandSetFloatingObjectTopCenterAlignmentDescription, u"Arrange\\WithTextWrapping_TopCenter.png"},
    {Id::SetFloatingObjectTopRightAlignment, S::RichEditCommandSetFloatingObjectTopRightAlignmentMenuCaption, S::RichEditCommandSetFloatingObjectTopRightAlignmentDescription, u"Arrange\\WithTextWrapping_TopRight.png"},
    {Id::SetFloatingObjectMiddleLeftAlignment, S::RichEditCommandSetFloatingObjectMiddleLeftAlignmentMenuCaption, S::RichEditCommandSetFloatingObjectMiddleLeftAlignmentDescription, u"Arrange\\WithTextWrapping_CenterLeft.png"},
    {Id::SetFloatingObjectMiddleCenterAlignment, S::RichEditCommandSetFloatingObjectMiddleCenterAlignmentMenuCaption, S::RichEditCommandSetFloatingObjectMiddleCenterAlignmentDescription, u"Arrange\\WithTextWrapping_CenterCenter.png"},
    {Id::SetFloatingObjectMiddleRightAlignment, S::RichEditCommandSetFloatingObjectMiddleRightAlignmentMenuCaption, S::RichEditCommandSetFloatingObjectMiddleRightAlignmentDescription, u"Arrange\\WithTextWrapping_CenterRight.png"},
    {Id::SetFloatingObjectBottomLeftAlignment, S::RichEditCommandSetFloatingObjectBottomLeftAlignmentMenuCaption, S::RichEditCommandSetFloatingObjectBottomLeftAlignmentDescription, u"Arrange\\WithTextWrapping_BottomLeft.png"},
    {Id::SetFloatingObjectBottomCenterAlignment, S::RichEditCommandSetFloatingObjectBottomCenterAlignmentMenuCaption, S::RichEditCommandSetFloatingObjectBottomCenterAlignmentDescription, u"Arrange\\WithTextWrapping_BottomCenter.png"},
    {Id::SetFloatingObjectBottomRightAlignment, S::RichEditCommandSetFloatingObjectBottomRightAlignmentMenuCaption, S::RichEditCommandSetFloatingObjectBottomRightAlignmentDescription, u"Arrange\\WithTextWrapping_BottomRight.png"},
    {Id::FloatingObjectBringForward, S::RichEditCommandFloatingObjectBringForwardMenuCaption, S::RichEditCommandFloatingObjectBringForwardDescription, u"Arrange\\BringForward.png"},
    {Id::FloatingObjectBringToFront, S::RichEditCommandFloatingObjectBringToFrontMenuCaption, S::RichEditCommandFloatingObjectBringToFrontDescription, u"Arrange\\BringToFront.png"},
    {Id::FloatingObjectSendBackward, S::RichEditCommandFloatingObjectSendBackwardMenuCaption, S::RichEditCommandFloatingObjectSendBackwardDescription, u"Arrange\\SendBackward.png"},
    {Id::FloatingObjectSendToBack, S::RichEditCommandFloatingObjectSendToBackMenuCaption, S::RichEditCommandFloatingObjectSendToBackDescription, u"Arrange\\SendToBack.png"},
    {Id::ChangeFloatingObjectFillColor, S::RichEditCommandChangeFloatingObjectFillColorMenuCaption, S::RichEditCommandChangeFloatingObjectFillColorDescription, u"RichEdit\\FloatingObjectFillColor.png"},
    {Id::ChangeFloatingObjectOutlineColor, S::RichEditCommandChangeFloatingObjectOutlineColorMenuCaption, S::RichEditCommandChangeFloatingObjectOutlineColorDescription, u"RichEdit\\FloatingObjectOutlineColor.png"},
    {Id::ChangeFloatingObjectOutlineWeight, S::RichEditCommandChangeFloatingObjectOutlineWidthMenuCaption, S::RichEditCommandChangeFloatingObjectOutlineWidthDescription, u""},
    {Id::ChangeFloatingObjectAlignment, S::RichEditCommandChangeFloatingObjectAlignmentMenuCaption, S::RichEditCommandChangeFloatingObjectAlignmentDescription, u""},
    {Id::ChangeFloatingObjectTextWrapType, S::RichEditCommandChangeFloatingObjectTextWrapTypeMenuCaption, S::RichEditCommandChangeFloatingObjectTextWrapTypeDescription, u""},
    {Id::FloatingObjectBringForwardPlaceholder, S::RichEditCommandFloatingObjectBringForwardPlaceholderMenuCaption, S::RichEditCommandFloatingObjectBringForwardPlaceholderDescription, u""},
    {Id::FloatingObjectSendBackwardPlaceholder, S::RichEditCommandFloatingObjectSendBackwardPlaceholderMenuCaption, S::RichEditCommandFloatingObjectSendBackwardPlaceholderDescription, u""},
    {Id::InsertTextBox, S::RichEditCommandInsertTextBoxMenuCaption, S::RichEditCommandInsertTextBoxDescription, u"RichEdit\\InsertTextBox.png"},
    {Id::InsertFloatingPicture, S::RichEditCommandInsertFloatingObjectPictureMenuCaption, S::RichEditCommandInsertFloatingObjectPictureDescription, u"Content\\Image.png"},
});
// clang-format on

const Texts& TextsOf(Id id) {
  // Linear search over a constant table. The returned reference points into static storage, so
  // callers may keep it.
  const auto* found =
      std::find_if(kTexts.begin(), kTexts.end(), [id](const Texts& row) { return row.id == id; });
  // An identifier without a row is a programming error here and throws, whereas RowOf answers null
  // so that its callers can test membership.
  if (found == kTexts.end())
    throw RichEditException(Str(StringId::RichEditExceptionThrowInternalException));
  return *found;
}

// Pairs an identifier with the wrap type it sets. The row also decides which class the factory
// makes, so adding one here is enough to get a new wrap command, provided kTexts has its texts
// too.
struct WrapRow {
  Id id;
  Wrap type;
};
// The behind-text and in-front-of-text identifiers are left out on purpose of the lookup: they
// need a flag besides the wrap type and go to SetFloatingObjectBehindDocCommand.
constexpr std::array kWraps = std::to_array<WrapRow>({
    {Id::SetFloatingObjectSquareTextWrapType, Wrap::Square},
    {Id::SetFloatingObjectTightTextWrapType, Wrap::Tight},
    {Id::SetFloatingObjectThroughTextWrapType, Wrap::Through},
    {Id::SetFloatingObjectTopAndBottomTextWrapType, Wrap::TopAndBottom},
});

// One cell of the position grid as a pair of alignments. FloatingObjectBottomCenter style
// identifiers read vertical first, while the fields hold horizontal first.
struct AlignmentRow {
  Id id;
  H horizontal;
  V vertical;
};
// Membership here is what makes the factory create a SetFloatingObjectAlignmentCommand, and
// ApplyToRun later reads the same row again.
constexpr std::array kAlignments = std::to_array<AlignmentRow>({
    {Id::SetFloatingObjectTopLeftAlignment, H::Left, V::Top},
    {Id::SetFloatingObjectTopCenterAlignment, H::Center, V::Top},
    {Id::SetFloatingObjectTopRightAlignment, H::Right, V::Top},
    {Id::SetFloatingObjectMiddleLeftAlignment, H::Left, V::Center},
    {Id::SetFloatingObjectMiddleCenterAlignment, H::Center, V::Center},
    {Id::SetFloatingObjectMiddleRightAlignment, H::Right, V::Center},
    {Id::SetFloatingObjectBottomLeftAlignment, H::Left, V::Bottom},
    {Id::SetFloatingObjectBottomCenterAlignment, H::Center, V::Bottom},
    {Id::SetFloatingObjectBottomRightAlignment, H::Right, V::Bottom},
});

// Must stay in the order of ZOrderMove, because positions are cast both ways.
// FloatingObjectSendBackward is at index 2, and ZOrderMove::SendBackward has the value 2.
constexpr std::array kZOrderIds = {Id::FloatingObjectBringForward, Id::FloatingObjectBringToFront,
                                   Id::FloatingObjectSendBackward, Id::FloatingObjectSendToBack};
// Must stay in the order of ShapeValue for the same reason: index 0 is FillColor, 1 is
// OutlineColor and 2 is OutlineWidth.
constexpr std::array kShapeIds = {Id::ChangeFloatingObjectFillColor,
                                  Id::ChangeFloatingObjectOutlineColor,
                                  Id::ChangeFloatingObjectOutlineWeight};

// Finds an identifier in any of the tables and returns a pointer to its element, or null when
// there is none. Since the pointer goes into the table itself, subtracting data() from it gives
// the index.
template <class Rows>
const auto* RowOf(const Rows& rows, Id id) {
  const auto* found = std::find_if(rows.begin(), rows.end(), [id](const auto& row) {
    // kZOrderIds and kShapeIds hold bare identifiers, the other tables hold rows with an id field.
    // The type has to be decayed first, since row is a const reference and would never compare
    // equal to Id.
    if constexpr (std::is_same_v<std::decay_t<decltype(row)>, Id>) {
      return row == id;
    } else {
      return row.id == id;
    }
  });
  return found != rows.end() ? found : nullptr;
}

// Tells the two behind-text identifiers from their in-front counterparts. Any other identifier
// gives false too, so the answer means "in front" just for the four identifiers the factory routes
// to SetFloatingObjectBehindDocCommand.
bool IsBehindDocId(Id id) {
  return id == Id::SetFloatingObjectBehindTextWrapType || id == Id::FloatingObjectSendBehindText;
}

}  // namespace

// ---- Base

std::u16string FloatingObjectCommandBase::GetDescription() const {
  // Inside a member function Id() calls the virtual method, which hides the file's alias of the
  // same name. The texts therefore follow the identifier of the concrete command, and an
  // identifier without a row throws.
  return Str(TextsOf(Id()).description);
}
std::u16string FloatingObjectCommandBase::GetMenuCaption() const {
  return Str(TextsOf(Id()).caption);
}
std::u16string FloatingObjectCommandBase::GetImageName() const { return TextsOf(Id()).image; }

// Maps the lower end of the selection to its run and casts it. The result is null for a run of
// another kind, so callers must test it. It does not look at the selection's length, which is the
// task of IsFloatingObjectSelected.
FloatingObjectAnchorRun* FloatingObjectCommandBase::AnchorAtSelectionStart() const {
  const PieceTable& story = GetActivePieceTable();
  const int32_t start = GetSelections().Full()->NormalizedStart();
  // A caret at the very end of the story has no character behind it to look up, so this test has
  // to come before FindRunInfo.
  if (start >= story.DocumentEndLogPosition()) return nullptr;
  const int32_t run = story.FindRunInfo(start, 1).Start().RunIndex();
  return dynamic_cast<FloatingObjectAnchorRun*>(story.Runs()[run]);
}

bool FloatingObjectCommandBase::IsFloatingObjectSelected() const {
  // The length test matters: a selection of ten characters that begins with an anchor is ordinary
  // text to these commands and leaves them disabled.
  return GetSelections().Full()->Length() == 1 && AnchorAtSelectionStart() != nullptr;
}

// Overrides call this first and then read state.Enabled(), so it has to settle the enabled flag
// completely. The command stays visible when disabled.
void FloatingObjectCommandBase::UpdateUIStateCore(ICommandUIState& state) {
  state.SetEnabled(IsControlEditable() && IsFloatingObjectSelected());
  state.SetVisible(true);
  // Comes last because it works on the enabled flag set above.
  ApplyCharacterProtectionToUIState(state);
}

// Filters the range and passes the anchor run on to the subclass. Empty change actions are
// returned on every path, whether or not something was applied.
DocumentModelChangeActions FloatingObjectCommandBase::ModifyDocumentModel(
    const DocumentModelPosition& start, const DocumentModelPosition& end, ICommandUIState& state) {
  // Log positions count characters, so a range from 12 to 13 passes and a range from 12 to 14 or
  // an empty one is ignored.
  if (end.LogPosition() - start.LogPosition() != 1) return {};
  auto* run =
      dynamic_cast<FloatingObjectAnchorRun*>(GetActivePieceTable().Runs()[start.RunIndex()]);
  // The start's run index goes along with the run because the modifiers need both, and they must
  // describe the same run.
  if (run != nullptr) ApplyToRun(*run, start.RunIndex(), state);
  return {};
}

// ---- Wrapping

SetFloatingObjectTextWrapTypeCommand::SetFloatingObjectTextWrapTypeCommand(
    IRichEditControl& control, RichEditCommandId id)
    : FloatingObjectIdCommand(control, id), type_(RowOf(kWraps, id)->type) {}

// The check mark depends on the enabled flag, so the base update has to run first. An object
// wrapped Tight checks just the Tight command, and a longer selection that begins with the same
// object checks none.
void SetFloatingObjectTextWrapTypeCommand::UpdateUIStateCore(ICommandUIState& state) {
  FloatingObjectCommandBase::UpdateUIStateCore(state);
  const FloatingObjectAnchorRun* run = AnchorAtSelectionStart();
  state.SetChecked(state.Enabled() && run != nullptr &&
                   run->FloatingObjectProperties().TextWrapType() == type_);
}

// Changes the wrap type alone. The position and the behind-text flag are not passed to the
// modifier.
void SetFloatingObjectTextWrapTypeCommand::ApplyToRun(FloatingObjectAnchorRun& run,
                                                      int32_t run_index,
                                                      ICommandUIState& /*state*/) {
  CreateFloatingObjectRunTextWrapTypeModifier(type_)->ModifyFloatingObjectRun(run, run_index);
}

SetFloatingObjectBehindDocCommand::SetFloatingObjectBehindDocCommand(IRichEditControl& control,
                                                                     RichEditCommandId id)
    : FloatingObjectIdCommand(control, id),
      behind_(IsBehindDocId(id)),
      checks_(id == Id::SetFloatingObjectBehindTextWrapType ||
              id == Id::SetFloatingObjectInFrontOfTextWrapType) {}

// Leaves the checked flag untouched for the two ordering identifiers, for which checks_ is false.
void SetFloatingObjectBehindDocCommand::UpdateUIStateCore(ICommandUIState& state) {
  FloatingObjectCommandBase::UpdateUIStateCore(state);
  if (!checks_) return;
  const FloatingObjectAnchorRun* run = AnchorAtSelectionStart();
  // Both properties have to match. An object with Square wrapping may also have IsBehindDoc false,
  // and without the test for None it would show "in front of text" as checked along with Square.
  state.SetChecked(state.Enabled() && run != nullptr &&
                   run->FloatingObjectProperties().IsBehindDoc() == behind_ &&
                   run->FloatingObjectProperties().TextWrapType() == Wrap::None);
}

// One modifier sets the flag and the wrap type None together, which is the pair the check mark
// above tests for.
void SetFloatingObjectBehindDocCommand::ApplyToRun(FloatingObjectAnchorRun& run, int32_t run_index,
                                                   ICommandUIState& /*state*/) {
  CreateFloatingObjectRunIsBehindDocTextWrapTypeNoneModifier(behind_)->ModifyFloatingObjectRun(
      run, run_index);
}

// ---- The position grid

// "Position in Top Left with Square Text Wrapping": the grid cell's caption in the sentence.
std::u16string SetFloatingObjectAlignmentCommand::GetDescription() const {
  return u"Position in " + GetMenuCaption() + u" with Square Text Wrapping";
}

// Applies five modifiers in a row to the same run: two alignments, two origins and the wrap type.
// For SetFloatingObjectBottomCenterAlignment that gives Center and Bottom, both measured from the
// margins, with Square wrapping.
void SetFloatingObjectAlignmentCommand::ApplyToRun(FloatingObjectAnchorRun& run, int32_t run_index,
                                                   ICommandUIState& /*state*/) {
  // The lookup is dereferenced without a test, so this class may be made just for identifiers in
  // kAlignments. The factory checks that before it creates one.
  const AlignmentRow& row = *RowOf(kAlignments, Id());
  CreateFloatingObjectRunHorizontalPositionAlignmentModifier(row.horizontal)
      ->ModifyFloatingObjectRun(run, run_index);
  CreateFloatingObjectRunVerticalPositionAlignmentModifier(row.vertical)
      ->ModifyFloatingObjectRun(run, run_index);
  // An alignment means nothing without its origin. If the object was placed relative to a column
  // or paragraph before, leaving that in place would put the same cell somewhere else on the page.
  CreateFloatingObjectRunHorizontalPositionTypeModifier(
      RichEditShapeRelativeHorizontalPosition::Margin)
      ->ModifyFloatingObjectRun(run, run_index);
  CreateFloatingObjectRunVerticalPositionTypeModifier(RichEditShapeRelativeVerticalPosition::Margin)
      ->ModifyFloatingObjectRun(run, run_index);
  // The grid's description promises square wrapping, so any earlier wrap type is replaced.
  CreateFloatingObjectRunTextWrapTypeModifier(Wrap::Square)
      ->ModifyFloatingObjectRun(run, run_index);
}

// ---- Stacking order

FloatingObjectZOrderCommand::FloatingObjectZOrderCommand(IRichEditControl& control, ZOrderMove move)
    : FloatingObjectCommandBase(control), move_(move) {
  // A control asked only for the command's texts may have no document yet.
  if (control.InnerControl() == nullptr) return;
  // The target is fixed at construction, as a pointer this command does not own. With no anchor
  // selected at that moment it stays null and executing the command moves nothing.
  if (FloatingObjectAnchorRun* run = AnchorAtSelectionStart())
    properties_ = &run->FloatingObjectProperties();
}

RichEditCommandId FloatingObjectZOrderCommand::Id() const {
  // Reverse of the cast in the factory: the move's numeric value is the index of its identifier.
  return kZOrderIds[static_cast<size_t>(move_)];
}

// Ignores the run it is given and moves the object remembered by the constructor. The new order
// comes from ZOrderManager working on the story's whole list, as a move affects an object's
// standing among its neighbours.
void FloatingObjectZOrderCommand::ApplyToRun(FloatingObjectAnchorRun& /*run*/,
                                             int32_t /*run_index*/, ICommandUIState& /*state*/) {
  if (properties_ == nullptr) return;
  const ZOrderedObjectList list = GetActivePieceTable().GetFloatingObjectList();
  // Objects are matched by address and not by z-order value, so two objects with equal z-orders
  // are still told apart.
  const auto found = std::find(list.begin(), list.end(), &properties_->ZOrdered());
  // An object that is not in the active story's list cannot be moved within it, so nothing is
  // changed.
  if (found == list.end()) return;
  // The manager takes the position in this list and not the z-order value.
  const auto index = static_cast<int32_t>(found - list.begin());
  ZOrderManager manager;
  switch (move_) {
    case ZOrderMove::BringForward:
      manager.BringForward(list, index);
      break;
    case ZOrderMove::BringToFront:
      manager.BringToFront(list, index);
      break;
    case ZOrderMove::SendBackward:
      manager.SendBackward(list, index);
      break;
    case ZOrderMove::SendToBack:
      manager.SendToBack(list, index);
      break;
  }
}

// ---- Fill and outline

RichEditCommandId ChangeFloatingObjectShapeCommand::Id() const {
  // The value's number is the index of its identifier, so FillColor, with the value 0, gives
  // ChangeFloatingObjectFillColor.
  return kShapeIds[static_cast<size_t>(value_)];
}

// Creates the state type that UpdateUIStateCore and ApplyToRun ask for: int32_t for a width,
// AlphaColor for both colours. The three methods must agree, since ApplyToRun throws on a state of
// the other type.
std::unique_ptr<ICommandUIState> ChangeFloatingObjectShapeCommand::CreateDefaultCommandUIState() {
  if (value_ == ShapeValue::OutlineWidth)
    return std::make_unique<ValueBasedCommandUIState<int32_t>>();
  return std::make_unique<ValueBasedCommandUIState<AlphaColor>>();
}

// Writes the current value of the object into the state, so that a control bound to it can show
// it. Without an anchor at the selection's start the value becomes 0. A state of another type is
// skipped without error, unlike in ApplyToRun.
void ChangeFloatingObjectShapeCommand::UpdateUIStateCore(ICommandUIState& state) {
  FloatingObjectCommandBase::UpdateUIStateCore(state);
  const FloatingObjectAnchorRun* run = AnchorAtSelectionStart();
  if (value_ == ShapeValue::OutlineWidth) {
    if (auto* width = AsValueBasedState<int32_t>(state))
      width->SetValue(run != nullptr ? run->Shape().OutlineWidth() : 0);
    // Stops here so that a width command never goes on to the colour branch.
    return;
  }
  if (auto* color = AsValueBasedState<AlphaColor>(state)) {
    AlphaColor value = 0;
    if (run != nullptr)
      value =
          value_ == ShapeValue::FillColor ? run->Shape().FillColor() : run->Shape().OutlineColor();
    color->SetValue(value);
  }
}

void ChangeFloatingObjectShapeCommand::ApplyToRun(FloatingObjectAnchorRun& run, int32_t run_index,
                                                  ICommandUIState& state) {
  // Builds the exception and leaves throwing to the caller, which keeps both throw statements in
  // the branches where the state is missing.
  const auto internal_error = [] {
    return RichEditException(Str(StringId::RichEditExceptionThrowInternalException));
  };
  if (value_ == ShapeValue::OutlineWidth) {
    auto* width = AsValueBasedState<int32_t>(state);
    // Without a value there is nothing to apply. Throwing before the modifier is created leaves
    // the run unchanged.
    if (width == nullptr) throw internal_error();
    // The width is passed on as it is, in model units, so the caller has to convert it beforehand.
    CreateFloatingObjectRunOutlineWidthAndColorModifier(width->Value())
        ->ModifyFloatingObjectRun(run, run_index);
    return;
  }
  auto* color = AsValueBasedState<AlphaColor>(state);
  if (color == nullptr) throw internal_error();
  // The width case has returned already, so whatever is not FillColor here is OutlineColor.
  if (value_ == ShapeValue::FillColor) {
    CreateFloatingObjectRunFillColorModifier(color->Value())
        ->ModifyFloatingObjectRun(run, run_index);
  } else {
    CreateFloatingObjectRunOutlineColorModifier(color->Value())
        ->ModifyFloatingObjectRun(run, run_index);
  }
}

// ---- Inserting a text box

namespace {

// The first object of a story, and the distance of each new one above the highest.
constexpr int64_t kFirstZOrder = 0xF000000;
// The gap leaves room for numbers between neighbours. The second object of a story whose first has
// 251658240 gets 251659264.
constexpr int64_t kZOrderStep = 1024;
// A text box of 2 x 1 inch (in documents, 1/300 inch) with an outline of 10 twips.
constexpr int32_t kTextBoxWidthInDocuments = 600;
// 300 units of 1/300 inch make one inch, and the width of 600 makes two.
constexpr int32_t kTextBoxHeightInDocuments = 300;
// A twip is 1/20 point, so the outline is half a point wide.
constexpr int32_t kTextBoxOutlineInTwips = 10;

// Returns 64-bit so that the caller can add the step and then compare with the 32-bit limit
// without overflow. An empty list would give the smallest 32-bit value, which is why the caller
// deals with that case first.
int64_t HighestZOrder(const ZOrderedObjectList& list) {
  int64_t highest = std::numeric_limits<int32_t>::min();
  for (const IZOrderedObject* object : list) highest = std::max<int64_t>(highest, object->ZOrder());
  return highest;
}

}  // namespace

// Works in 64 bits and narrows at the end. With a highest value of 5000 the result is 6024. The
// call can renumber existing objects, so it is more than a query.
int32_t NextFloatingObjectZOrder(PieceTable& story) {
  ZOrderedObjectList list = story.GetFloatingObjectList();
  if (list.empty()) return static_cast<int32_t>(kFirstZOrder);
  int64_t next = HighestZOrder(list) + kZOrderStep;
  // True once the highest value is above 2147482623, because adding 1024 would then pass
  // 2147483647.
  if (next > std::numeric_limits<int32_t>::max()) {
    ZOrderManager().Normalize(list);
    // The list holds pointers to the objects, so reading it again after Normalize sees the new
    // numbers. The value computed before is out of date.
    next = HighestZOrder(list) + kZOrderStep;
  }
  return static_cast<int32_t>(next);
}

// Collapses the selection by setting both ends to the same position. If it runs from 40 back to 25
// and the paragraph holding 40 starts at 30, both ends become 30.
void MoveSelectionToBeginOfParagraph::ChangeSelection(Selection& selection) {
  const PieceTable& story = GetActivePieceTable();
  // Start may lie after End when the selection was made backwards, so the higher one is worked out
  // here.
  const int32_t end = std::max(selection.Start(), selection.End());
  const int32_t paragraph = story.FindParagraphIndex(end, false);
  const int32_t start = story.Paragraphs()[paragraph]->LogPosition();
  // Reduces a selection of several ranges to one before its two ends are set.
  selection.ClearMultiSelection();
  selection.SetStart(start);
  selection.SetEnd(start);
}

// Narrows the enabled flag in steps: the base rules, then the text box test, then the capability
// and finally the protection. Each step builds on the flag left by the one before, so the order
// counts.
void InsertFloatingObjectCoreCommand::UpdateUIStateCore(ICommandUIState& state) {
  InsertObjectCommandBase::UpdateUIStateCore(state);
  const ContentTypeBase* kind = GetActivePieceTable().ContentType();
  // The content type may be null, and such a story is not treated as a text box.
  if (kind != nullptr && kind->IsTextBox()) state.SetEnabled(false);
  // The present enabled flag is passed as the condition, so that the refusal inside a text box is
  // taken into account by the capability step.
  ApplyEditableCapabilityWithCondition(state, Capability(DocumentCapabilityOption::FloatingObjects),
                                       state.Enabled());
  ApplyCharacterProtectionToUIState(state);
}

// Shared first step of both insertions. It returns the run and hands the z-order back separately,
// because the caller sets it after the content and size are in place.
FloatingObjectAnchorRun* InsertFloatingObjectCoreCommand::InsertAnchorAtCaretParagraph(
    int32_t& z_order) {
  PieceTable& story = GetActivePieceTable();
  const int32_t end = GetSelections().Full()->NormalizedEnd();
  const int32_t paragraph = story.FindParagraphIndex(end, false);
  // Has to be asked for before the anchor goes in. Afterwards the new object could be in the
  // story's list itself and its own z-order would count towards the highest.
  z_order = NextFloatingObjectZOrder(story);
  return InsertFloatingObjectAnchor(story, story.Paragraphs()[paragraph]->LogPosition());
}

// Horizontally it sets an origin and an alignment, vertically just the origin. No vertical
// alignment or offset is set here.
void InsertFloatingObjectCoreCommand::PlaceCentredInColumn(FloatingObjectProperties& properties) {
  properties.SetHorizontalPositionType(RichEditShapeRelativeHorizontalPosition::Column);
  properties.SetHorizontalPositionAlignment(RichEditShapeHorizontalAlignment::Center);
  properties.SetVerticalPositionType(RichEditShapeRelativeVerticalPosition::Paragraph);
}

// Inserts the anchor, gives it a text box as content and then sets look, size, place and z-order.
// text_box_ is set last, so it stays null when no anchor could be inserted, and
// InsertTextBoxCommand relies on that.
void InsertTextBoxCoreCommand::ModifyModelAtCaret() {
  SimpleDocumentModel& model = GetSimpleDocumentModel();
  int32_t z_order = 0;
  FloatingObjectAnchorRun* run = InsertAnchorAtCaretParagraph(z_order);
  if (run == nullptr) return;
  TextBoxContentType* box = TextBoxContentType::Create(GetDocumentModel());
  // The content is tied to this run and is then moved into it, so the run owns it from SetContent
  // on. The local box pointer is still needed below to reach the piece table.
  auto content = std::make_unique<TextBoxFloatingObjectContent>(*run, box);
  content->TextBoxProperties().SetResizeShapeToFitText(true);
  run->SetContent(std::move(content));
  const DocumentModelUnitConverter& units = model.UnitConverter();
  Shape& shape = run->Shape();
  // The top byte is the alpha: FF makes both the white fill and the black outline opaque.
  shape.SetFillColor(0xFFFFFFFF);
  shape.SetOutlineColor(0xFF000000);
  // Shape widths are kept in model units, so the constant is converted first. The same holds for
  // the size below, which starts from a different unit.
  shape.SetOutlineWidth(units.TwipsToModelUnits(kTextBoxOutlineInTwips));
  FloatingObjectProperties& properties = run->FloatingObjectProperties();
  properties.SetActualSize(Size{units.DocumentsToModelUnits(kTextBoxWidthInDocuments),
                                units.DocumentsToModelUnits(kTextBoxHeightInDocuments)});
  PlaceCentredInColumn(properties);
  properties.SetZOrder(z_order);
  text_box_ = &box->PieceTable();
}

InsertTextBoxCommand::InsertTextBoxCommand(IRichEditControl& control)
    : TransactedInsertObjectCommand(control) {
  // Called here and not left to the base constructor, since virtual calls made while a base is
  // being constructed do not reach this class's overrides. The class name in the call makes plain
  // that no later override is meant.
  InsertTextBoxCommand::CreateCommands();
}

// Fills the place of the delete step with a caret move, so the selected text is kept and the
// insertion goes to the start of the paragraph.
std::unique_ptr<Command> InsertTextBoxCommand::CreateDeleteCommand() {
  return std::make_unique<MoveSelectionToBeginOfParagraph>(RichEditControl());
}

// ForceExecute casts the insert command back to this type to find the new text box. With another
// type the cast gives null and the caret stays where it is.
std::unique_ptr<Command> InsertTextBoxCommand::CreateInsertChildCommand() {
  return std::make_unique<InsertTextBoxCoreCommand>(RichEditControl());
}

// Runs the whole insertion first and then moves the caret into the new text box, outside the base
// class's step.
void InsertTextBoxCommand::ForceExecute(ICommandUIState& state) {
  TransactedInsertObjectCommand::ForceExecute(state);
  // After the step: typing goes into the new text box.
  const auto* core = dynamic_cast<const InsertTextBoxCoreCommand*>(GetInsertCommand());
  // The text box is null when the insertion did not take place, and then the active story is left
  // alone.
  if (core == nullptr || core->InsertedTextBox() == nullptr) return;
  // Queued, so that the layout has placed the new text box when the caret goes there.
  IRichEditControl& control = RichEditControl();
  // Copied to a local so that the queued function holds the control and the piece table but not
  // this command, which may be gone by the time it runs. The control and the piece table have to
  // exist until then.
  PieceTable* text_box = core->InsertedTextBox();
  auto activate = [&control, text_box] {
    ChangeActivePieceTableCommand(control, text_box, nullptr, -1).Execute();
  };
  if (IUiDispatcher* dispatcher = control.BackgroundThreadUIUpdater()) {
    dispatcher->Post(activate);
  } else {
    // Without a dispatcher there is no queue to wait in, so the switch happens at once.
    activate();
  }
}

InsertFloatingObjectPictureCoreCommand::~InsertFloatingObjectPictureCoreCommand() = default;

// Loads the picture, measures, inserts the anchor and then fills it. The two results that can
// fail, the picture and the anchor, are tested before they are used.
void InsertFloatingObjectPictureCoreCommand::ModifyModelAtCaret() {
  // Comes before any change to the document, so a picture that cannot be loaded leaves the story
  // as it was.
  if (!picture_.Load(GetSimpleDocumentModel())) return;
  // Taken before the anchor is inserted, while the caret's layout is still the one the scale
  // refers to. RequiredDetailsLevel asks for layout down to the column for this step.
  const int32_t scale = ImageScaleAtCaret(picture_.Image());
  SimpleDocumentModel& model = GetSimpleDocumentModel();
  int32_t z_order = 0;
  FloatingObjectAnchorRun* run = InsertAnchorAtCaretParagraph(z_order);
  if (run == nullptr) return;
  auto content = std::make_unique<FloatingObjectPictureContent>(*run, picture_.Image());
  // The picture reports its size in twips, while content and properties are set in model units.
  const Size original = model.UnitConverter().TwipsToModelUnits(picture_.Image().SizeInTwips());
  content->SetOriginalSize(original);
  run->SetContent(std::move(content));
  FloatingObjectProperties& properties = run->FloatingObjectProperties();
  // Starts from the unscaled size. The same scale is then given to both directions, which keeps
  // the picture's proportions.
  properties.SetActualSize(original);
  run->SetScaleX(static_cast<float>(scale));
  run->SetScaleY(static_cast<float>(scale));
  PlaceCentredInColumn(properties);
  properties.SetLockAspectRatio(true);
  // The number obtained before the insertion, which puts the picture above the objects already in
  // the story.
  properties.SetZOrder(z_order);
}

InsertFloatingObjectPictureCommand::InsertFloatingObjectPictureCommand(IRichEditControl& control)
    : InsertPictureFileCommand(control) {
  // Same reason as in the text box command: the child commands come from this class's overrides,
  // which can be reached from this constructor on.
  InsertFloatingObjectPictureCommand::CreateCommands();
}

InsertFloatingObjectPictureCommand::~InsertFloatingObjectPictureCommand() = default;

// As for a text box, the selection is collapsed and not deleted.
std::unique_ptr<Command> InsertFloatingObjectPictureCommand::CreateDeleteCommand() {
  return std::make_unique<MoveSelectionToBeginOfParagraph>(RichEditControl());
}

// Must return exactly this type, because InsertChildPicture uses a static_cast on the insert
// command and would not notice another one.
std::unique_ptr<Command> InsertFloatingObjectPictureCommand::CreateInsertChildCommand() {
  return std::make_unique<InsertFloatingObjectPictureCoreCommand>(RichEditControl());
}

// Takes kTexts as the full list of identifiers. A row added there therefore also needs a branch in
// CreateFloatingObjectCommand, or this would say true while the factory returns null.
bool IsFloatingObjectCommand(RichEditCommandId id) { return RowOf(kTexts, id) != nullptr; }

// Tries the tables and single identifiers in turn. They do not overlap, so the order of the tests
// does not affect the result.
std::unique_ptr<RichEditCommand> CreateFloatingObjectCommand(IRichEditControl& control,
                                                             RichEditCommandId id) {
  // This test is also the precondition of the constructor, which dereferences the same lookup
  // without checking it.
  if (RowOf(kWraps, id) != nullptr)
    return std::make_unique<SetFloatingObjectTextWrapTypeCommand>(control, id);
  if (id == Id::SetFloatingObjectBehindTextWrapType ||
      id == Id::SetFloatingObjectInFrontOfTextWrapType || id == Id::FloatingObjectSendBehindText ||
      id == Id::FloatingObjectBringInFrontOfText) {
    // All four share one class, which works out from the identifier whether the object goes behind
    // the text and whether the command shows a check mark.
    return std::make_unique<SetFloatingObjectBehindDocCommand>(control, id);
  }
  if (RowOf(kAlignments, id) != nullptr)
    return std::make_unique<SetFloatingObjectAlignmentCommand>(control, id);
  // The pointer's distance from the start of the table becomes the enum value. For
  // FloatingObjectSendToBack it is 3, which is ZOrderMove::SendToBack.
  if (const auto* z = RowOf(kZOrderIds, id)) {
    return std::make_unique<FloatingObjectZOrderCommand>(
        control, static_cast<ZOrderMove>(z - kZOrderIds.data()));
  }
  // Same cast for the shape values: ChangeFloatingObjectOutlineWeight is at index 2 and gives
  // ShapeValue::OutlineWidth.
  if (const auto* shape = RowOf(kShapeIds, id)) {
    return std::make_unique<ChangeFloatingObjectShapeCommand>(
        control, static_cast<ShapeValue>(shape - kShapeIds.data()));
  }
  if (id == Id::InsertTextBox) return std::make_unique<InsertTextBoxCommand>(control);
  if (id == Id::InsertFloatingPicture)
    return std::make_unique<InsertFloatingObjectPictureCommand>(control);
  // These identifiers stand for drop-downs. They get a command so that they have texts and an
  // enabled state, though its ApplyToRun is empty.
  if (id == Id::ChangeFloatingObjectAlignment || id == Id::ChangeFloatingObjectTextWrapType ||
      id == Id::FloatingObjectBringForwardPlaceholder ||
      id == Id::FloatingObjectSendBackwardPlaceholder) {
    return std::make_unique<FloatingObjectPlaceholderCommand>(control, id);
  }
  // Not an error: a caller can use null to go on to other command factories.
  return nullptr;
}

}  // namespace qw
