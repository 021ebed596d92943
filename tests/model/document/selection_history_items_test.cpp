#include "model/story/selection_history_items.h"

#include <gtest/gtest.h>

#include <memory>

#include "model/document/document_model.h"
#include "model/document/piece_table.h"
#include "model/document/text_manipulator_helper.h"
#include "model/formatting/index_based_object.h"

namespace qw {
namespace {

class SelectingModel : public DocumentModel {
 public:
  using DocumentModel::DocumentModel;
  void Select(int32_t start, int32_t end) {
    Selection().SetStart(start);
    Selection().SetEnd(end);
  }
};

TEST(RichEditCompositeHistoryItem, UndoAndRedoRestoreTheSelectionAroundTheChange) {
  auto model = DocumentModel::Create<SelectingModel>();
  SetDocumentPlainText(*model, u"one\r\ntwo", DocumentModelChangeType::LoadNewDocument);
  PieceTable& main = *model->MainPieceTable();
  model->Select(1, 6);
  main.DeleteContent(1, 5);  // several items in one transaction
  model->Select(1, 1);
  model->Undo();
  EXPECT_EQ(model->Selection().Start(), 1);
  EXPECT_EQ(model->Selection().End(), 6);
  // The first redo captures the selection it leaves (the caret where the text was); later redos
  // put that one back.
  model->Redo();
  EXPECT_EQ(model->Selection().Start(), 1);
  EXPECT_EQ(model->Selection().End(), 1);
  model->Select(2, 3);
  model->Undo();
  EXPECT_EQ(model->Selection().End(), 6);
  model->Select(0, 0);
  model->Redo();
  EXPECT_EQ(model->Selection().Start(), 1);
  EXPECT_EQ(model->Selection().End(), 1);
}

}  // namespace
}  // namespace qw
