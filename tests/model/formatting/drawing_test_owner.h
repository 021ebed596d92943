// A drawing-object owner for tests: hands out the main story, records index changes with the
// ordinary undo item, and counts its change notifications.
#pragma once
#include <gtest/gtest.h>

#include <memory>

#include "model/formatting/index_based_object.h"
#include "section_test_model.h"

namespace qw::testing_support {

class DrawingTestOwner {
 public:
  explicit DrawingTestOwner(CustomPieceTable* piece_table) : piece_table_(piece_table) {}

  int ChangedCount() const { return changed_count_; }

 protected:
  CustomPieceTable* PieceTableOrNull() const { return piece_table_; }
  std::unique_ptr<IndexChangedHistoryItemCore> CreateItem(const IndexBasedObjectHandle& object,
                                                          const IndexChange& change) {
    return std::make_unique<IndexChangedHistoryItem>(piece_table_, object, change);
  }
  void CountChange() { ++changed_count_; }

 private:
  CustomPieceTable* piece_table_;
  int changed_count_ = 0;
};

// The model the drawing-object tests write into, with what they read of its history.
class DrawingPropertiesTest : public ::testing::Test {
 protected:
  int32_t HistoryCount() const { return model_->History().Count(); }
  DocumentModelChangeActions LastChangeActions() const {
    const auto& history = model_->History();
    return dynamic_cast<IndexChangedHistoryItemCore&>(*history.Item(history.Count() - 1))
        .ChangeActions();
  }

  std::unique_ptr<SectionTestModel> model_ = SectionTestModel::Create();
};

}  // namespace qw::testing_support
