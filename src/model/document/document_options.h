// The document's settings: one object per document model holding its option objects, made
// with the model and living as long as it (a reinitialisation keeps them).
//
// Every option class the model keeps lives in the model's core library (rich_edit_options.h,
// display_options.h); this object only holds them, so it forward-declares them all and a caller
// includes the option class it reads. Two other groups of options are not the document's and
// are not held here: the import and export options, which the format layer (formats/core) makes
// anew for every load and save, and the control's options (view/options), which are a view of
// these objects reached through the document server plus the rulers and hyperlinks the control
// keeps itself. Neither needs a type above the model here. The formatting-mark visibility and
// the document capabilities are made by the lower tiers and stay theirs.
//
// Tables that may reach into the margins, indents that may follow the text edge and grid lines
// change where every table lies or how it shows, so this object lays the main story out again
// when the layout or table options change them.
#pragma once

#include <memory>

namespace qw {

class AuthenticationOptions;
class AutoCorrectOptions;
class BookmarkOptions;
class CopyPasteOptions;
class DataFormatOptions;
class DocumentModel;
class DocumentSaveOptions;
class DocumentSearchOptions;
class FieldOptions;
class PrintingOptions;
class RangePermissionOptions;
class RichEditBehaviorOptions;
class RichEditEditingOptions;
class RichEditLayoutOptions;
class RichEditMailMergeOptions;
class RichEditNotificationOptionsChangedArgs;
class SpellCheckerOptions;
class TableOptions;

class DocumentOptions {
 public:
  explicit DocumentOptions(DocumentModel& document_model);
  ~DocumentOptions();
  DocumentOptions(const DocumentOptions&) = delete;
  DocumentOptions& operator=(const DocumentOptions&) = delete;

  qw::RichEditEditingOptions& EditingOptions() const { return *editing_options_; }
  qw::CopyPasteOptions& CopyPasteOptions() const { return *copy_paste_options_; }
  qw::FieldOptions& FieldOptions() const { return *field_options_; }
  RichEditMailMergeOptions& MailMergeOptions() const { return *mail_merge_options_; }
  qw::DocumentSaveOptions& DocumentSaveOptions() const { return *document_save_options_; }
  RichEditLayoutOptions& LayoutOptions() const { return *layout_options_; }
  qw::BookmarkOptions& BookmarkOptions() const { return *bookmark_options_; }
  qw::RangePermissionOptions& RangePermissionOptions() const { return *range_permission_options_; }
  DocumentSearchOptions& SearchOptions() const { return *search_options_; }
  qw::AuthenticationOptions& AuthenticationOptions() const { return *authentication_options_; }
  qw::TableOptions& TableOptions() const { return *table_options_; }
  qw::AutoCorrectOptions& AutoCorrectOptions() const { return *auto_correct_options_; }
  RichEditBehaviorOptions& BehaviorOptions() const { return *behavior_options_; }
  qw::PrintingOptions& PrintingOptions() const { return *printing_options_; }
  qw::SpellCheckerOptions& SpellCheckerOptions() const { return *spell_checker_options_; }

  // Each lays the whole main story out again.
  void OnLayoutTablesToExtendIntoMarginsOptionsChanged() { ResetLayoutForOptions(); }
  void OnMatchHorizontalTableIndentsToTextEdgeOptionsChanged() { ResetLayoutForOptions(); }
  void OnGridLinesOptionsChanged() { ResetLayoutForOptions(); }

 private:
  void OnLayoutOptionsChanged(const RichEditNotificationOptionsChangedArgs& args);
  void OnTableOptionsChanged(const RichEditNotificationOptionsChangedArgs& args);
  void ResetLayoutForOptions();

  DocumentModel* document_model_;  // not owned: the model owns this object
  std::unique_ptr<qw::RichEditEditingOptions> editing_options_;
  std::unique_ptr<qw::CopyPasteOptions> copy_paste_options_;
  std::unique_ptr<DataFormatOptions> clipboard_format_options_;
  std::unique_ptr<qw::FieldOptions> field_options_;
  std::unique_ptr<RichEditMailMergeOptions> mail_merge_options_;
  std::unique_ptr<qw::DocumentSaveOptions> document_save_options_;
  std::unique_ptr<RichEditLayoutOptions> layout_options_;
  std::unique_ptr<qw::BookmarkOptions> bookmark_options_;
  std::unique_ptr<qw::RangePermissionOptions> range_permission_options_;
  std::unique_ptr<DocumentSearchOptions> search_options_;
  std::unique_ptr<qw::AuthenticationOptions> authentication_options_;
  std::unique_ptr<qw::TableOptions> table_options_;
  std::unique_ptr<qw::AutoCorrectOptions> auto_correct_options_;
  std::unique_ptr<RichEditBehaviorOptions> behavior_options_;
  std::unique_ptr<qw::PrintingOptions> printing_options_;
  std::unique_ptr<qw::SpellCheckerOptions> spell_checker_options_;
};

}  // namespace qw
