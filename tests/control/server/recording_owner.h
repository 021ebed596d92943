// The owner a document server is tested with: it records what the server asked of it, keeps the
// posted deferred sets in a queue the test pumps (the interface thread's), and gives the server
// options and the server strategy.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "control/server/inner_rich_edit_document_server.h"
#include "control/server/measurement_and_drawing_strategy.h"
#include "model/tables/table_column_width_calculators.h"
#include "view/options/rich_edit_control_options_base.h"

namespace qw::testing {

class RecordingOwner : public IInnerRichEditDocumentServerOwner {
 public:
  IRichEditControl* GetControl() override { return nullptr; }
  std::unique_ptr<MeasurementAndDrawingStrategy> CreateMeasurementAndDrawingStrategy(
      DocumentModel& document_model) override {
    log += "strategy ";
    auto strategy = std::make_unique<ServerGdiMeasurementAndDrawingStrategy>(document_model);
    last_strategy = strategy.get();
    return strategy;
  }
  std::unique_ptr<RichEditControlOptionsBase> CreateOptions(
      IRichEditDocumentServer& document_server) override {
    log += "options ";
    return std::make_unique<RichEditControlOptionsBase>(&document_server);
  }
  void RaiseDeferredEvents(DocumentModelChangeActions change_actions) override {
    posted.push_back(change_actions);
  }
  std::unique_ptr<CustomTableColumnWidthCalculator> CreateTableColumnWidthCalculator(
      Table&) override {
    return nullptr;
  }
  // Runs the posted sets on the server, as the interface thread would.
  void Pump(InnerRichEditDocumentServer& server) {
    std::vector<DocumentModelChangeActions> sets;
    sets.swap(posted);
    for (DocumentModelChangeActions set : sets) server.RaiseDeferredEventsCore(set);
  }

  std::string log;
  std::vector<DocumentModelChangeActions> posted;
  // The strategy made last (the server frees it).
  const MeasurementAndDrawingStrategy* last_strategy = nullptr;
};

}  // namespace qw::testing
