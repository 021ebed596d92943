// How the commands get their helpers: the numbering commands ask it for the calculator that
// decides which list new list paragraphs join. A program hands out other calculators by
// registering its own strategy under this type in the document model's ServiceManager; without
// one the commands use this standard strategy (RichEditCommand::CommandsCreationStrategy).
#pragma once

#include <memory>

#include "model/numbering/numbering_counters.h"

namespace qw {

class RichEditCommandsCreationStrategy {
 public:
  virtual ~RichEditCommandsCreationStrategy() = default;
  // A new calculator for lists of the kind; the caller owns it.
  virtual std::unique_ptr<NumberingListIndexCalculator> CreateNumberingListIndexCalculator(
      DocumentNumbering& numbering, NumberingType numbering_list_type) {
    return std::make_unique<NumberingListIndexCalculator>(numbering, numbering_list_type);
  }
};

}  // namespace qw
