// A drawing-object owner for tests: hands out the main story, records index changes with the
// ordinary undo item, and counts its change notifications.
#pragma once
#include <gtest/gtest.h>

#include <memory>

#include "model/formatting/formatting_properties.h"
#include "section_test_model.h"

namespace qw::testing_support {

template <typename TProperties>
class DrawingTestOwner : public IPropertiesOwner<TProperties> {
 public:
  explicit DrawingTestOwner(CustomPieceTable* piece_table) : piece_table_(piece_table) {}

  int ChangedCount() const { return changed_count_; }

  CustomPieceTable* GetPieceTable() const override { return piece_table_; }
  std::unique_ptr<IndexChangedHistoryItemCore> CreatePropertiesChangedHistoryItem(
      TProperties& properties, const IndexChange& change) override {
    return std::make_unique<IndexChangedHistoryItem>(piece_table_, properties.Handle(), change);
  }
  void OnPropertiesChanged(TProperties& /*properties*/) override { ++changed_count_; }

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
