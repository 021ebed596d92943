/*
 * Splits a story's text into groups by looking at the character at the starting position and
 * moving on while the following ones are of the same kind. MoveNext guards the end of the story,
 * MoveNextCore does the walking, and CharacterAt supplies the characters from a one-run cache that
 * both depend on for speed.
 */
#include "model/fields/characters_group_iterator.h"

#include "base/character_classes.h"

#include "model/fields/field_scanner.h"
#include "model/story/piece_table_iterators.h"
#include "model/story/simple_piece_table.h"

namespace qw {

SimpleDocumentModel* CharactersGroupIterator::DocumentModel() const {
  return piece_table_.DocumentModel();
}

bool CharactersGroupIterator::IsWordCharacter(char16_t ch) {
  return IsLetterOrDecimalDigit(ch) || ch == u'\'' || ch == u'+' || ch == u',' || ch == u'-';
}

DocumentModelPosition CharactersGroupIterator::MoveNext(const DocumentModelPosition& position) {
  // MoveNextCore reads the character at the position at once, so the end must be caught here.
  if (position.LogPosition() >= piece_table_.DocumentEndLogPosition()) return position;
  return MoveNextCore(position);
}

DocumentModelPosition CharactersGroupIterator::MoveNextCore(DocumentModelPosition result) {
  const int32_t end = piece_table_.DocumentEndLogPosition();
  CharactersDocumentModelIterator characters(&piece_table_);
  auto skip_while = [&](auto in_group) {
    while (result.LogPosition() < end && in_group(CharacterAt(result)))
      result = characters.MoveForward(result);
  };
  const char16_t first = CharacterAt(result);
  if (IsWordCharacter(first)) {
    skip_while(IsWordCharacter);
  } else if (FieldScanner::IsWhiteSpace(first)) {
    skip_while(FieldScanner::IsWhiteSpace);
  } else {
    // Other characters stand alone: "ab, (c" splits into "ab,", " ", "(" and "c".
    result = characters.MoveForward(result);
  }
  return result;
}

char16_t CharactersGroupIterator::CharacterAt(const DocumentModelPosition& position) {
  // The cache is keyed by run index alone, so run texts must not change while the iterator is in
  // use.
  if (position.RunIndex() != cached_run_index_) {
    cached_run_index_ = position.RunIndex();
    cached_run_text_ = piece_table_.GetRunNonEmptyText(cached_run_index_);
  }
  const auto offset = static_cast<size_t>(position.GetRunOffset());
  return offset < cached_run_text_.size() ? cached_run_text_[offset] : 0;
}

}  // namespace qw
