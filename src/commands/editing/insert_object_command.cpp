/*
 * Runs an insertion that replaces the selection as two child commands, and works out how far a
 * picture must shrink to fit at the caret. The delete child is added first and the insert child
 * second; the state, texts and image name are read from that second slot, so the order of the list
 * matters. The insert child changes the model inside an update scope, and the view formats its
 * visible area once the scope has closed. For pictures, the column at the caret and the picture's
 * size are brought to model units, and the smaller ratio gives the percentage.
 */
#include "commands/editing/insert_object_command.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "commands/editing/delete_commands.h"
#include "layout/boxes/box.h"
#include "layout/boxes/document_layout.h"
#include "layout/position/document_layout_position.h"
#include "model/core/custom_document_model.h"
#include "model/core/unit_converters.h"
#include "model/document/model_tiers.h"
#include "model/document/piece_table.h"
#include "model/images/office_image.h"
#include "model/story/simple_document_model.h"
#include "view/core/caret_position.h"
#include "view/core/page_view_info_generator.h"
#include "view/core/rich_edit_view.h"

namespace qw {

// The core ---------------------------------------------------------------------------------------

bool InsertObjectCommandBase::CanChangePosition(const DocumentModelPosition& /*current*/) const {
  return IsControlEditable() && CanEditSelection();
}

void InsertObjectCommandBase::PerformModifyModel() {
  {
    // The inner block closes the update scope before the view is asked to format; moving that call
    // inside would run it while the model update is still open.
    DocumentModelUpdateScope update(GetSimpleDocumentModel());
    ModifyModelAtCaret();
  }
  if (RichEditView* view = GetActiveView()) view->EnforceFormattingCompleteForVisibleArea();
}

// The transacted pair ----------------------------------------------------------------------------

void TransactedInsertObjectCommand::CreateCommands() {
  // GetInsertCommand finds the insert child by index 1, so the delete child has to come first and
  // stay a single command.
  AddCommand(CreateDeleteCommand());
  AddInsertCommand();
}

void TransactedInsertObjectCommand::AddInsertCommand() { AddCommand(CreateInsertChildCommand()); }

std::unique_ptr<Command> TransactedInsertObjectCommand::CreateDeleteCommand() {
  // Held by the delete command's type and not as a plain Command, because
  // SetRestoreInputPositionFormatting is called below on whichever kind was made.
  std::unique_ptr<DeleteNonEmptySelectionCommand> command;
  if (ShouldKeepLastParagraph())
    command = std::make_unique<DeleteSelectionKeepLastParagraphCommand>(RichEditControl());
  else
    command = std::make_unique<DeleteNonEmptySelectionCommand>(RichEditControl());
  command->SetRestoreInputPositionFormatting(true);
  return command;
}

Command* TransactedInsertObjectCommand::GetInsertCommand() const {
  // While the list is being built it may hold no child or only the delete child; null then sends
  // the callers to their fallbacks instead of reading past the end.
  return Commands().size() < 2 ? nullptr : Commands()[1].get();
}

void TransactedInsertObjectCommand::UpdateUIState(ICommandUIState& state) {
  Command* insert = GetInsertCommand();
  if (insert == nullptr) {
    TransactedMultiCommand::UpdateUIState(state);
    return;
  }
  // The insert child fills a state it created itself, so it gets the kind it expects. Only enabled
  // and visible are copied back; a value or check mark set by the child stays behind.
  const std::unique_ptr<ICommandUIState> insert_state = insert->CreateDefaultCommandUIState();
  insert->UpdateUIState(*insert_state);
  state.SetEnabled(insert_state->Enabled());
  state.SetVisible(insert_state->Visible());
}

std::u16string TransactedInsertObjectCommand::GetObjectDescription() const {
  const Command* insert = GetInsertCommand();
  return insert != nullptr ? insert->GetObjectDescription() : GetDescription();
}

std::u16string TransactedInsertObjectCommand::GetObjectMenuCaption() const {
  const Command* insert = GetInsertCommand();
  return insert != nullptr ? insert->GetObjectMenuCaption() : GetMenuCaption();
}

std::u16string TransactedInsertObjectCommand::GetDescription() const {
  const Command* insert = GetInsertCommand();
  return insert != nullptr ? insert->GetDescription() : std::u16string();
}

std::u16string TransactedInsertObjectCommand::GetMenuCaption() const {
  const Command* insert = GetInsertCommand();
  return insert != nullptr ? insert->GetMenuCaption() : std::u16string();
}

std::u16string TransactedInsertObjectCommand::GetImageName() const {
  // Every insert child of these commands is a control command.
  const auto* insert = static_cast<const ControlCommand*>(GetInsertCommand());
  return insert != nullptr ? insert->GetImageName() : std::u16string();
}

// Picture scales ---------------------------------------------------------------------------------

int32_t CalculateScaleToFit(int64_t width, int64_t height, int64_t bounds_width,
                            int64_t bounds_height) {
  // Division rounds down, so the result errs on the small side. A 2000 x 1000 picture in bounds of
  // 1500 x 3000 gives 75 and 300, hence 75; one 20000 wide in 150 gives 0, raised to 1. A zero
  // side counts as 1 to avoid dividing by zero, and 64 bits keep the product with 100 from
  // overflowing for 32-bit sizes.
  const int64_t by_width = bounds_width * 100 / std::max<int64_t>(1, width);
  const int64_t by_height = bounds_height * 100 / std::max<int64_t>(1, height);
  return static_cast<int32_t>(std::max<int64_t>(1, std::min({by_width, by_height, int64_t{100}})));
}

int32_t InsertObjectCommandBase::ImageScaleAtCaret(const OfficeImageReference& image) const {
  if (GetActiveViewType() == RichEditViewType::Simple) return 100;
  CaretPosition* caret = GetCaretPosition();
  if (caret == nullptr) return 100;
  // The result of Update can be ignored here: CalculateImageScale checks for itself whether the
  // position reaches a column and answers 100 if it does not.
  caret->Update(DocumentLayoutDetailsLevel::Column);
  return CalculateImageScale(image, caret->LayoutPosition());
}

Rect GetColumnBoundsAtCaret(CaretPosition* caret) {
  constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
  // The order of the tests matters: the caret is laid out down to its column before the column is
  // read.
  if (caret == nullptr || !caret->Update(DocumentLayoutDetailsLevel::Column) ||
      caret->LayoutPosition().GetColumn() == nullptr)
    return Rect{0, 0, kMax, kMax};
  return caret->LayoutPosition().GetColumn()->Bounds();
}

int32_t CalculateImageScale(const OfficeImageReference& image,
                            const DocumentLayoutPosition& position) {
  if (!position.IsValid(DocumentLayoutDetailsLevel::Column) || position.GetColumn() == nullptr)
    return 100;
  const Rect& column = position.GetColumn()->Bounds();
  int64_t height = column.Height();
  const CustomPieceTable* story = position.PieceTable();
  // The larger of the two heights counts: a column 200 high on a page whose client area is 900
  // high allows 300, while a column 400 high keeps its 400.
  if (story != nullptr && !story->IsMain() && position.GetPageValue() != nullptr)
    height = std::max<int64_t>(height, position.GetPageValue()->ClientBounds().Height() / 3);
  const CustomDocumentModel& model = *story->DocumentModel();
  const DocumentModelUnitToLayoutUnitConverter& to_layout = model.ToDocumentLayoutUnitConverter();
  // The column is measured in layout units and the picture in twips. Both are turned into model
  // units first, since a ratio of unlike units would say nothing about the fit.
  const int64_t width_in_model = to_layout.ToModelUnits(column.Width());
  const int64_t height_in_model = to_layout.ToModelUnits(static_cast<int32_t>(height));
  const Size twips = image.SizeInTwips();
  const Size size = model.UnitConverter().TwipsToModelUnits(twips);
  return CalculateScaleToFit(size.cx, size.cy, width_in_model, height_in_model);
}

}  // namespace qw
