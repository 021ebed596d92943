// A story for tests whose files include the boxes' headers, which cannot meet the model's in one
// file.
#include <memory>

#include "model/document/document_model.h"
#include "model/document/piece_table.h"

namespace qw {

CustomPieceTable& AnyStory() {
  static const std::unique_ptr<DocumentModel> kModel = DocumentModel::Create();
  return *kModel->MainPieceTable();
}

}  // namespace qw
