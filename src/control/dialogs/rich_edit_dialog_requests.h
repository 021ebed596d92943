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
#include <typeindex>
#include <typeinfo>
#include <unordered_map>

#include "base/multicast_event.h"
#include "commands/formatting/page_setup_commands.h"
#include "commands/tables/table_dialog_commands.h"
#include "commands/tables/table_insert_commands.h"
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

  // ---- The form-showing events, raised with the control as sender: one per type of event
  // arguments (that is, of parameters record), made on first use.
  template <typename Args>
  ShowingEvent<Args>& Showing() {
    std::unique_ptr<AnyShowingEvent>& slot = showing_[std::type_index(typeid(Args))];
    if (!slot) slot = std::make_unique<TypedShowingEvent<Args>>();
    return static_cast<TypedShowingEvent<Args>&>(*slot).event;
  }
  // The events by the names the control publishes; a new request needs none of its own.
  auto& OnTabsFormShowing() { return Showing<TabsFormShowingEventArgs>(); }
  auto& OnColumnsSetupFormShowing() { return Showing<ColumnsSetupFormShowingEventArgs>(); }
  auto& OnParagraphFormShowing() { return Showing<ParagraphFormShowingEventArgs>(); }
  auto& OnSplitTableCellsFormShowing() { return Showing<SplitTableCellsFormShowingEventArgs>(); }
  auto& OnFontFormShowing() { return Showing<FontFormShowingEventArgs>(); }
  auto& OnDeleteTableCellsFormShowing() { return Showing<DeleteTableCellsFormShowingEventArgs>(); }
  auto& OnEditStyleFormShowing() { return Showing<EditStyleFormShowingEventArgs>(); }
  auto& OnInsertTableCellsFormShowing() { return Showing<InsertTableCellsFormShowingEventArgs>(); }
  auto& OnTablePropertiesFormShowing() { return Showing<TablePropertiesFormShowingEventArgs>(); }
  auto& OnHyperlinkFormShowing() { return Showing<HyperlinkFormShowingEventArgs>(); }
  auto& OnTableOptionsFormShowing() { return Showing<TableOptionsFormShowingEventArgs>(); }
  auto& OnInsertTableFormShowing() { return Showing<InsertTableFormShowingEventArgs>(); }
  auto& OnSymbolFormShowing() { return Showing<SymbolFormShowingEventArgs>(); }
  auto& OnNumberingListFormShowing() { return Showing<NumberingListFormShowingEventArgs>(); }
  auto& OnFloatingInlineObjectLayoutOptionsFormShowing() {
    return Showing<FloatingInlineObjectLayoutOptionsFormShowingEventArgs>();
  }
  auto& OnSearchFormShowing() { return Showing<SearchFormShowingEventArgs>(); }
  auto& OnLineNumberingFormShowing() { return Showing<LineNumberingFormShowingEventArgs>(); }
  auto& OnPageSetupFormShowing() { return Showing<PageSetupFormShowingEventArgs>(); }
  auto& OnInsertMergeFieldFormShowing() { return Showing<InsertMergeFieldFormShowingEventArgs>(); }
  auto& OnBookmarkFormShowing() { return Showing<BookmarkFormShowingEventArgs>(); }
  auto& OnMergeDatabaseRecordsFormShowing() {
    return Showing<MergeDatabaseRecordsFormShowingEventArgs>();
  }
  auto& OnTableStyleFormShowing() { return Showing<TableStyleFormShowingEventArgs>(); }
  auto& OnDocumentProtectionQuerySetPasswordFormShowing() {
    return Showing<DocumentProtectionQuerySetPasswordFormShowingEventArgs>();
  }
  auto& OnDocumentProtectionQueryGetPasswordFormShowing() {
    return Showing<DocumentProtectionQueryGetPasswordFormShowingEventArgs>();
  }
  auto& OnRangeEditingPermissionsFormShowing() {
    return Showing<RangeEditingPermissionsFormShowingEventArgs>();
  }
  auto& OnDocumentEncryptQueryNewPasswordFormShowing() {
    return Showing<DocumentEncryptQueryNewPasswordFormShowingEventArgs>();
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
  bool Run(Parameters& parameters);
  void ShowSearchFormPage(SearchFormActivePage page);
  void ShowInsertMergeFieldForm();
  // The password reaches the callback; every copy is wiped afterwards, accepted or not.
  template <typename Parameters, typename Request>
  void RunPasswordForm(Request& request);
  std::vector<MergeFieldName> DataSourceFieldNames() const;
  // Copies the accepted style into the document's style of its name, else adds it; then writes
  // the edits into that style.
  void StoreTableStyle(std::unique_ptr<TableStyle> style, const TableStyleEdits& edits);
  void OnModelessFormClose(std::unique_ptr<IModelessForm>& kept, IModelessForm& form,
                           CloseAction& action);

  struct AnyShowingEvent {
    virtual ~AnyShowingEvent() = default;
  };
  template <typename Args>
  struct TypedShowingEvent final : AnyShowingEvent {
    ShowingEvent<Args> event;
  };

  IRichEditControl& control_;
  IDialogForms& forms_;
  std::unordered_map<std::type_index, std::unique_ptr<AnyShowingEvent>> showing_;
  std::unique_ptr<IModelessForm> search_form_;
  std::unique_ptr<IModelessForm> insert_merge_field_form_;
};

}  // namespace qw
