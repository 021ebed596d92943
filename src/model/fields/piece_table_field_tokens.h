// A story's fields read through the scanner: the first token of a field's code (its field name
// for most fields) and the tables of contents among them. They live here, beside the scanner,
// rather than on the story: the story's library sits below the field layer.
#pragma once

#include "model/core/field_tokens.h"
#include "model/story/field.h"

namespace qw {

class PieceTable;

// Scanned with the document's field settings and the story's common-string-format switch.
TokenPtr GetFieldToken(PieceTable& piece_table, const Field& field);
// True when the first token is exactly "TOC" (case counts).
bool IsTocField(PieceTable& piece_table, const Field& field);
// The story's tables of contents, in collection order.
FieldList GetTocFields(PieceTable& piece_table);

}  // namespace qw
