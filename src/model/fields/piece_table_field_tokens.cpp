#include "model/fields/piece_table_field_tokens.h"

#include "model/document/piece_table.h"
#include "model/fields/document_field_iterator.h"
#include "model/fields/field_scanner.h"
#include "model/story/simple_document_model.h"
#include "model/story_fields/piece_table_fields.h"

namespace qw {

TokenPtr GetFieldToken(PieceTable& piece_table, const Field& field) {
  DocumentFieldIterator iterator(piece_table, field.Code().Start(), field.Code().End());
  const SimpleDocumentModel& model = piece_table.SimpleModel();
  FieldScanner scanner(iterator, {.max_field_switch_length = model.MaxFieldSwitchLength(),
                                  .enable_field_names = model.EnableFieldNames(),
                                  .support_field_common_string_format =
                                      piece_table.SupportFieldCommonStringFormat()});
  return scanner.Scan();
}

bool IsTocField(PieceTable& piece_table, const Field& field) {
  const TokenPtr token = GetFieldToken(piece_table, field);
  return token && PieceTableFields::IsTocFieldName(token->Value());
}

FieldList GetTocFields(PieceTable& piece_table) {
  FieldList result;
  const FieldCollection& fields = piece_table.Fields();
  for (int32_t i = 0; i < fields.Count(); ++i)
    if (IsTocField(piece_table, *fields[i])) result.push_back(fields[i]);
  return result;
}

}  // namespace qw
