#include "model/document/selection_history_items.h"

#include <gtest/gtest.h>

#include <memory>

#include "model/document/document_model.h"
#include "model/document/text_manipulator_helper.h"

namespace qw {
namespace {

// A selection that only keeps its two ends, enough to see what undo and redo put back.
class KeptSelection : public SimpleSelection {
 public:
  using SimpleSelection::SimpleSelection;
  int32_t Start() const override { return start_; }
  int32_t End() const override { return end_; }
  void SetStart(int32_t value) override { start_ = value; }
  void SetEnd(int32_t value) override { end_ = value; }

 private:
  int32_t start_ = 0;
  int32_t end_ = 0;
};

class KeptSelectionModel : public DocumentModel {
 public:
  KeptSelectionModel() { SwitchToSelectionCore(std::make_unique<KeptSelection>(MainPart())); }
  void Select(int32_t start, int32_t end) {
    Selection().SetStart(start);
    Selection().SetEnd(end);
  }
};

TEST(RichEditCompositeHistoryItem, UndoAndRedoRestoreTheSelectionAroundTheChange) {
  KeptSelectionModel model;
  SetDocumentPlainText(model, u"one\r\ntwo", DocumentModelChangeType::LoadNewDocument);
  PieceTable& main = *model.GetMainPieceTable();
  model.Select(1, 6);
  main.DeleteContent(1, 5, false);  // several items in one transaction
  model.Select(1, 1);
  model.Undo();
  EXPECT_EQ(model.Selection().Start(), 1);
  EXPECT_EQ(model.Selection().End(), 6);
  // The first redo captures the selection it leaves; later redos put that one back.
  model.Redo();
  model.Select(2, 3);
  model.Undo();
  model.Select(0, 0);
  model.Redo();
  EXPECT_EQ(model.Selection().Start(), 1);
  EXPECT_EQ(model.Selection().End(), 6);
}

}  // namespace
}  // namespace qw
