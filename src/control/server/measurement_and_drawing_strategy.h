// Which box measurer the layout of one document model uses. The document server asks its owner
// for a strategy, initializes it, and tells it when the model's layout unit changed.
#pragma once

#include <memory>

#include "layout/boxes/box_measurer.h"

namespace qw {

class DocumentModel;

class MeasurementAndDrawingStrategy {
 public:
  explicit MeasurementAndDrawingStrategy(DocumentModel& document_model)
      : document_model_(&document_model) {}
  virtual ~MeasurementAndDrawingStrategy() = default;
  MeasurementAndDrawingStrategy(const MeasurementAndDrawingStrategy&) = delete;
  MeasurementAndDrawingStrategy& operator=(const MeasurementAndDrawingStrategy&) = delete;

  virtual void Initialize() { measurer_ = CreateBoxMeasurer(); }
  virtual void OnLayoutUnitChanged() {}
  DocumentModel& GetDocumentModel() const { return *document_model_; }
  BoxMeasurer* Measurer() const { return measurer_.get(); }

 protected:
  virtual std::unique_ptr<BoxMeasurer> CreateBoxMeasurer() = 0;

 private:
  DocumentModel* document_model_;
  std::unique_ptr<BoxMeasurer> measurer_;
};

// The strategy of a server without a window: the plain measurer, and it paints nothing.
class ServerMeasurementAndDrawingStrategy final : public MeasurementAndDrawingStrategy {
 public:
  using MeasurementAndDrawingStrategy::MeasurementAndDrawingStrategy;

 protected:
  std::unique_ptr<BoxMeasurer> CreateBoxMeasurer() override;
};

}  // namespace qw
