// How the document's commands get their numbering helpers.
#include <memory>

#include "model/document/document_model.h"
#include "model/numbering/numbering_counters.h"

namespace qw {

// Made on the first call and kept, so later calls return the same object.
RichEditCommandsCreationStrategy& DocumentModel::CommandsCreationStrategy() {
  if (!commands_creation_strategy_) commands_creation_strategy_ = CreateCommandCreationStrategy();
  return *commands_creation_strategy_;
}

// Makes a new object at each call; the accessor above keeps the one it asks for.
std::unique_ptr<RichEditCommandsCreationStrategy> DocumentModel::CreateCommandCreationStrategy()
    const {
  return std::make_unique<RichEditCommandsCreationStrategy>();
}

}  // namespace qw
