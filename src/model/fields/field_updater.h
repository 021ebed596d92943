// Updates the fields of one story: the fields nested in a field's code first, so that its code is
// complete when it is read, then the field, then the fields of its new result. Fields that must
// see the whole document prepare before any field is calculated.
#pragma once

#include <cstdint>
#include <optional>

#include "model/fields/update_field_operation.h"
#include "model/story/field.h"
#include "model/story/field_hyperlink_info.h"
#include "model/story_fields/field_calculator_service_interface.h"

namespace qw {

class PieceTable;

class FieldUpdater : public IFieldUpdater {
 public:
  // Fields nested deeper than this (possible only in a document's data, never by editing) are
  // left as they are rather than followed down the call stack.
  static constexpr int32_t kMaxNestingDepth = 64;

  explicit FieldUpdater(PieceTable& piece_table) : piece_table_(piece_table) {}

  // Every top-level field of the story.
  void UpdateFields(UpdateFieldOperationType update_type) override;
  // The fields of the list whose parent is `parent`.
  void UpdateFields(const FieldList& fields, const Field* parent,
                    UpdateFieldOperationType update_type) override;
  // Exactly the given fields: all prepare, then each is updated with its nested fields.
  void UpdateFields(const FieldList& fields_to_update, UpdateFieldOperationType update_type);
  // The two halves of that, for a caller that prepares fields long before it updates them.
  void PrepareFieldsCore(const FieldList& fields_to_update, UpdateFieldOperationType update_type);
  void UpdateFieldsCore(const FieldList& fields_to_update, UpdateFieldOperationType update_type);
  // No field is updated off the user interface's thread: this does nothing.
  void UpdateFieldsAsync(const FieldList&, UpdateFieldOperationType) {}
  // One field with everything nested in it, as an explicit update.
  void UpdateFieldAndNestedFields(Field& field);
  UpdateFieldOperationResult UpdateField(
      Field& field, MailMergeDataMode mail_merge_data_mode,
      UpdateFieldOperationType update_type = UpdateFieldOperationType::Normal);

  FieldList GetFieldsToUpdate(const FieldList& fields, const Field* parent) const;
  FieldList GetFieldsToUpdate(const FieldCollectionBase& fields, const Field* parent) const;
  virtual FieldList GetInnerCodeFields(const FieldList& fields, const Field& parent_field) const;
  FieldList GetInnerResultFields(const FieldList& fields, const Field& parent_field) const;

 protected:
  virtual MailMergeDataMode GetMailMergeDataMode(const Field& field,
                                                 UpdateFieldOperationType update_type) const;
  virtual void PrepareFieldUpdate(Field& field, UpdateFieldOperationType update_type);

 private:
  void PrepareFieldAndNestedFields(Field& field, UpdateFieldOperationType update_type);
  void PrepareNestedFieldsUpdate(Field& field, UpdateFieldOperationType update_type);
  void UpdateFieldRecursive(Field& field, UpdateFieldOperationType update_type, int32_t depth);
  // A HYPERLINK field whose result is frozen still links: it gets its information, once, and
  // its result stays as it is.
  void LinkFrozenHyperlink(Field& field);
  // The fields strictly inside `field`, inner ones first, found by binary search.
  FieldList NestedFields(const Field& field) const;

  PieceTable& piece_table_;
};

// The mail merge's updater: every field is calculated for the final merge.
class MailMergeFieldUpdater : public FieldUpdater {
 public:
  using FieldUpdater::FieldUpdater;

 protected:
  MailMergeDataMode GetMailMergeDataMode(const Field&, UpdateFieldOperationType) const override {
    return MailMergeDataMode::FinalMerging;
  }
};

// The link a HYPERLINK field's code names, where the document allows links and the field has no
// link yet; nothing for any other field. A frozen link and a link read from a file without its
// own link records get their information from it.
std::optional<HyperlinkInfo> UnlinkedHyperlinkOf(PieceTable& piece_table, Field& field);

}  // namespace qw
