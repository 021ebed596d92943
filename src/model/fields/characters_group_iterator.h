// Walks a story one character group at a time: a run of word characters, a run of white space,
// or one other character. Updating a field that keeps its old formatting walks the old and the
// new result in step, group by group.
#pragma once
#include <cstdint>
#include <string>

#include "model/core/document_model_position.h"

namespace qw {

class SimplePieceTable;
class SimpleDocumentModel;

class CharactersGroupIterator {
 public:
  explicit CharactersGroupIterator(SimplePieceTable& piece_table) : piece_table_(piece_table) {}

  SimpleDocumentModel* DocumentModel() const;
  // The position after the group that starts at `position`; the story's end stays where it is.
  DocumentModelPosition MoveNext(const DocumentModelPosition& position);

  // Letters, decimal digits, the apostrophe, '+', ',' and '-'.
  static bool IsWordCharacter(char16_t ch);

 private:
  // `position` is before the story's end.
  DocumentModelPosition MoveNextCore(DocumentModelPosition position);
  char16_t CharacterAt(const DocumentModelPosition& position);

  SimplePieceTable& piece_table_;
  int32_t cached_run_index_ = -1;
  std::u16string cached_run_text_;
};

}  // namespace qw
