// How the document's commands get their helpers, and what a story's numbering asks of the root.
#include <memory>

#include "model/document/document_model.h"
#include "model/document/model_tiers.h"
#include "model/numbering/numbering_counters.h"

namespace qw {

RichEditCommandsCreationStrategy& DocumentModel::CommandsCreationStrategy() {
  if (!commands_creation_strategy_) commands_creation_strategy_ = CreateCommandCreationStrategy();
  return *commands_creation_strategy_;
}

std::unique_ptr<RichEditCommandsCreationStrategy> DocumentModel::CreateCommandCreationStrategy()
    const {
  return std::make_unique<RichEditCommandsCreationStrategy>();
}

void DocumentModel::CopyCharacterPropertiesToParagraphMark(SimplePieceTable& piece_table,
                                                           int32_t source_paragraph_index,
                                                           int32_t target_paragraph_index) {
  qw::PieceTable& story = AsPieceTable(piece_table);
  story.Formatting().CopyCharacterPropertiesToParagraphMark(
      *story.Paragraphs()[source_paragraph_index], *story.Paragraphs()[target_paragraph_index]);
}

}  // namespace qw
