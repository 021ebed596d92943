#include "control/server/measurement_and_drawing_strategy.h"

#include "model/document/document_model.h"

namespace qw {

std::unique_ptr<BoxMeasurer> ServerMeasurementAndDrawingStrategy::CreateBoxMeasurer() {
  return std::make_unique<BoxMeasurer>(&GetDocumentModel());
}

}  // namespace qw
