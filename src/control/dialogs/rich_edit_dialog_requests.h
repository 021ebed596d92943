// The control's answer to the commands' dialog requests: one handler per request type, all
// registered here. Every request builds its parameters
// record and raises its form-showing event, so the application can answer with its own dialog or
// its own values; left unhandled, the control's form runs. A result reaches the callback only
// when the form closed with Ok, or when a handler set Handled with DialogResult Ok (then with the
// values the handler left in the record). The table-of-contents request raises no event.
//
// Find and replace and insert merge field are modeless: the form is made on the first request,
// kept while open (a second request reuses it, the search form switching to the page asked for)
// and forgotten when the user closes it with Hide or Free.
#pragma once

#include <memory>

#include "base/multicast_event.h"
#include "control/dialogs/dialog_forms.h"
#include "view/options/dialog_requests.h"

namespace qw {

class BorderBase;
class BordersBase;

// The border on one side of a table, a table style's region or a cell (cells have the first four).
const BorderBase& BorderOnSide(const BordersBase& borders, TableStyleBorderSide side);
BorderBase& BorderOnSide(BordersBase& borders, TableStyleBorderSide side);

class RichEditDialogRequests : public DialogRequestHandlers {
 public:
  template <typename Args>
  using ShowingEvent = MulticastEvent<IRichEditControl*, Args&>;

  // Both are borrowed and outlive the requests.
  RichEditDialogRequests(IRichEditControl& control, IDialogForms& forms);
  ~RichEditDialogRequests() override;
  RichEditDialogRequests(const RichEditDialogRequests&) = delete;
  RichEditDialogRequests& operator=(const RichEditDialogRequests&) = delete;

  // ---- The form-showing events, raised with the control as sender
  ShowingEvent<TabsFormShowingEventArgs>& OnTabsFormShowing() { return tabs_; }
  ShowingEvent<ColumnsSetupFormShowingEventArgs>& OnColumnsSetupFormShowing() { return columns_; }
  ShowingEvent<ParagraphFormShowingEventArgs>& OnParagraphFormShowing() { return paragraph_; }
  ShowingEvent<SplitTableCellsFormShowingEventArgs>& OnSplitTableCellsFormShowing() {
    return split_cells_;
  }
  ShowingEvent<FontFormShowingEventArgs>& OnFontFormShowing() { return font_; }
  ShowingEvent<DeleteTableCellsFormShowingEventArgs>& OnDeleteTableCellsFormShowing() {
    return delete_cells_;
  }
  ShowingEvent<EditStyleFormShowingEventArgs>& OnEditStyleFormShowing() { return edit_style_; }
  ShowingEvent<InsertTableCellsFormShowingEventArgs>& OnInsertTableCellsFormShowing() {
    return insert_cells_;
  }
  ShowingEvent<TablePropertiesFormShowingEventArgs>& OnTablePropertiesFormShowing() {
    return table_properties_;
  }
  ShowingEvent<HyperlinkFormShowingEventArgs>& OnHyperlinkFormShowing() { return hyperlink_; }
  ShowingEvent<TableOptionsFormShowingEventArgs>& OnTableOptionsFormShowing() {
    return table_options_;
  }
  ShowingEvent<InsertTableFormShowingEventArgs>& OnInsertTableFormShowing() {
    return insert_table_;
  }
  ShowingEvent<SymbolFormShowingEventArgs>& OnSymbolFormShowing() { return symbol_; }
  ShowingEvent<NumberingListFormShowingEventArgs>& OnNumberingListFormShowing() {
    return numbering_list_;
  }
  ShowingEvent<FloatingInlineObjectLayoutOptionsFormShowingEventArgs>&
  OnFloatingInlineObjectLayoutOptionsFormShowing() {
    return layout_options_;
  }
  ShowingEvent<SearchFormShowingEventArgs>& OnSearchFormShowing() { return search_; }
  ShowingEvent<LineNumberingFormShowingEventArgs>& OnLineNumberingFormShowing() {
    return line_numbering_;
  }
  ShowingEvent<PageSetupFormShowingEventArgs>& OnPageSetupFormShowing() { return page_setup_; }
  ShowingEvent<InsertMergeFieldFormShowingEventArgs>& OnInsertMergeFieldFormShowing() {
    return insert_merge_field_;
  }
  ShowingEvent<BookmarkFormShowingEventArgs>& OnBookmarkFormShowing() { return bookmark_; }
  ShowingEvent<MergeDatabaseRecordsFormShowingEventArgs>& OnMergeDatabaseRecordsFormShowing() {
    return merge_records_;
  }
  ShowingEvent<TableStyleFormShowingEventArgs>& OnTableStyleFormShowing() { return table_style_; }
  ShowingEvent<DocumentProtectionQuerySetPasswordFormShowingEventArgs>&
  OnDocumentProtectionQuerySetPasswordFormShowing() {
    return protection_set_password_;
  }
  ShowingEvent<DocumentProtectionQueryGetPasswordFormShowingEventArgs>&
  OnDocumentProtectionQueryGetPasswordFormShowing() {
    return protection_get_password_;
  }
  ShowingEvent<RangeEditingPermissionsFormShowingEventArgs>&
  OnRangeEditingPermissionsFormShowing() {
    return range_permissions_;
  }
  ShowingEvent<DocumentEncryptQueryNewPasswordFormShowingEventArgs>&
  OnDocumentEncryptQueryNewPasswordFormShowing() {
    return encrypt_new_password_;
  }

  // The kept modeless forms; null while closed.
  IModelessForm* SearchForm() const { return search_form_.get(); }
  IModelessForm* InsertMergeFieldForm() const { return insert_merge_field_form_.get(); }

 private:
  // One handler per request type, each over its form.
  void RegisterHandlers();
  // Raises the event and, unhandled, runs the form of the record's type; true when the values
  // were accepted.
  template <typename Parameters>
  bool Run(ShowingEvent<FormShowingEventArgs<Parameters>>& event, Parameters& parameters);
  void ShowSearchFormPage(SearchFormActivePage page);
  void ShowInsertMergeFieldForm();
  // The password reaches the callback; every copy is wiped afterwards, accepted or not.
  template <typename Parameters, typename Request>
  void RunPasswordForm(ShowingEvent<FormShowingEventArgs<Parameters>>& event, Request& request);
  std::vector<MergeFieldName> DataSourceFieldNames() const;
  // Copies the accepted style into the document's style of its name, else adds it; then writes
  // the edits into that style.
  void StoreTableStyle(std::unique_ptr<TableStyle> style, const TableStyleEdits& edits);
  void OnModelessFormClose(std::unique_ptr<IModelessForm>& kept, IModelessForm& form,
                           CloseAction& action);

  IRichEditControl& control_;
  IDialogForms& forms_;
  ShowingEvent<TabsFormShowingEventArgs> tabs_;
  ShowingEvent<ColumnsSetupFormShowingEventArgs> columns_;
  ShowingEvent<ParagraphFormShowingEventArgs> paragraph_;
  ShowingEvent<SplitTableCellsFormShowingEventArgs> split_cells_;
  ShowingEvent<FontFormShowingEventArgs> font_;
  ShowingEvent<DeleteTableCellsFormShowingEventArgs> delete_cells_;
  ShowingEvent<EditStyleFormShowingEventArgs> edit_style_;
  ShowingEvent<InsertTableCellsFormShowingEventArgs> insert_cells_;
  ShowingEvent<TablePropertiesFormShowingEventArgs> table_properties_;
  ShowingEvent<HyperlinkFormShowingEventArgs> hyperlink_;
  ShowingEvent<TableOptionsFormShowingEventArgs> table_options_;
  ShowingEvent<InsertTableFormShowingEventArgs> insert_table_;
  ShowingEvent<SymbolFormShowingEventArgs> symbol_;
  ShowingEvent<NumberingListFormShowingEventArgs> numbering_list_;
  ShowingEvent<FloatingInlineObjectLayoutOptionsFormShowingEventArgs> layout_options_;
  ShowingEvent<SearchFormShowingEventArgs> search_;
  ShowingEvent<LineNumberingFormShowingEventArgs> line_numbering_;
  ShowingEvent<PageSetupFormShowingEventArgs> page_setup_;
  ShowingEvent<InsertMergeFieldFormShowingEventArgs> insert_merge_field_;
  ShowingEvent<BookmarkFormShowingEventArgs> bookmark_;
  ShowingEvent<MergeDatabaseRecordsFormShowingEventArgs> merge_records_;
  ShowingEvent<TableStyleFormShowingEventArgs> table_style_;
  ShowingEvent<DocumentProtectionQuerySetPasswordFormShowingEventArgs> protection_set_password_;
  ShowingEvent<DocumentProtectionQueryGetPasswordFormShowingEventArgs> protection_get_password_;
  ShowingEvent<RangeEditingPermissionsFormShowingEventArgs> range_permissions_;
  ShowingEvent<DocumentEncryptQueryNewPasswordFormShowingEventArgs> encrypt_new_password_;
  std::unique_ptr<IModelessForm> search_form_;
  std::unique_ptr<IModelessForm> insert_merge_field_form_;
};

}  // namespace qw
