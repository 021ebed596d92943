#include "control/dialogs/rich_edit_dialog_requests.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "commands/formatting/numbering_list_commands.h"
#include "commands/formatting/page_setup_commands.h"
#include "commands/structure/bookmark_commands.h"
#include "commands/structure/field_commands.h"
#include "commands/structure/hyperlink_form_commands.h"
#include "commands/structure/object_layout_commands.h"
#include "commands/structure/protection_commands.h"
#include "commands/structure/show_form_commands.h"
#include "commands/structure/style_dialog_commands.h"
#include "commands/tables/table_dialog_commands.h"
#include "commands/tables/table_insert_commands.h"
#include "control/window/merge_records_command.h"
#include "fake_control.h"
#include "model/document/document_model.h"
#include "model/document/piece_table.h"
#include "model/fields/toc_field.h"
#include "model/tables/piece_table_tables.h"
#include "model/tables/selected_table_cells.h"
#include "model/tables/table_styles.h"

namespace qw {
namespace {

using testing::FakeControl;

// ---- One value per record that the form and a handler change, and what a callback reports.
// The form writes 1, a handler 2; a record the request never lets change reports "-".

void Edit(ColumnsSetupFormControllerParameters& p, int v) { p.ColumnsInfo().SetColumnCount(v); }
std::string Show(const ColumnsInfoUI& v) { return std::to_string(v.ColumnCount().Value()); }
void Edit(InsertTableFormControllerParameters& p, int v) { p.Parameters().row_count = v; }
std::string Show(const CreateTableParameters& v) { return std::to_string(v.row_count); }
void Edit(TableCellsFormControllerParameters& p, int v) {
  p.CellsParameters().cell_operation = static_cast<TableCellOperation>(v);
}
std::string Show(const TableCellsParameters& v) {
  return std::to_string(static_cast<int>(v.cell_operation));
}
void Edit(SplitTableCellsFormControllerParameters& p, int v) { p.Parameters().columns_count = v; }
std::string Show(const SplitTableCellsParameters& v) { return std::to_string(v.columns_count); }
void Edit(PasswordFormControllerParameters& p, int v) {
  p.Password() = std::u16string(1, u'0' + v);
}
std::string Show(const std::u16string& v) { return std::string(v.begin(), v.end()); }
void Edit(HyperlinkFormControllerParameters& p, int v) {
  p.GetHyperlinkInfo().navigate_uri = std::u16string(1, u'0' + v);
}
void Edit(RichEditInsertSymbolControllerParameters& p, int v) {
  p.GetSymbolProperties().unicode_char = static_cast<char16_t>(u'0' + v);
}
std::string Show(const SymbolProperties& v) {
  return std::string(1, static_cast<char>(v.unicode_char));
}
void Edit(NumberingListFormControllerParameters& /*p*/, int /*v*/) {}
std::string Show(const ParagraphList& /*v*/) { return "-"; }
void Edit(ParagraphFormControllerParameters& p, int v) {
  ParagraphFormattingInfo info = p.ParagraphProperties().Info();
  info.left_indent = v;
  p.ParagraphProperties() = MergedParagraphProperties(info, p.ParagraphProperties().Options());
}
std::string Show(const MergedParagraphProperties& v) {
  return std::to_string(v.Info().left_indent);
}
void Edit(FontFormControllerParameters& p, int v) {
  CharacterFormattingInfo info = p.SourceCharacterProperties().Info();
  info.double_font_size = v;
  p.SourceCharacterProperties() =
      MergedCharacterProperties(info, p.SourceCharacterProperties().Options());
}
std::string Show(const MergedCharacterProperties& v) {
  return std::to_string(v.Info().double_font_size);
}
void Edit(TabsFormControllerParameters& p, int v) { p.SetDefaultTabWidth(v); }
void Edit(TableStyleFormControllerParameters& /*p*/, int /*v*/) {}
void Edit(FloatingInlineObjectLayoutOptionsFormControllerParameters& p, int v) {
  p.Values().offset_x = v;
}
std::string Show(const FloatingInlineObjectLayoutOptionsFormControllerParameters& v) {
  return std::to_string(v.Values().offset_x);
}
void Edit(LineNumberingFormControllerParameters& p, int v) { p.GetLineNumberingInfo().step = v; }
std::string Show(const LineNumberingInfo& v) { return std::to_string(v.step); }
void Edit(PageSetupFormControllerParameters& p, int v) { p.GetPageSetupInfo().left_margin = v; }
std::string Show(const PageSetupInfo& v) { return std::to_string(v.left_margin.Value()); }
void Edit(MergeOptionsFormControllerParameters& p, int v) {
  p.Parameters().merge_records = static_cast<RichEditMergeRecords>(v);
}
std::string Show(const MergeRecordsParameters& v) {
  return std::to_string(static_cast<int>(v.merge_records));
}
// Records without a callback: the form may change nothing the test reads.
void Edit(FormControllerParameters& /*p*/, int /*v*/) {}

// The control's forms, answering Ok after writing 1 into the record, or Cancel.
class FakeForms : public IDialogForms {
 public:
  class Form : public IModelessForm {
   public:
    Form(FakeForms& owner, FormCloseHandler on_close)
        : owner_(owner), on_close_(std::move(on_close)) {}
    ~Form() override { owner_.log += "free "; }
    void ShowModeless() override { owner_.log += "show "; }
    void SetActivePage(SearchFormActivePage page) override {
      owner_.log += page == SearchFormActivePage::Find ? "find " : "replace ";
    }
    void Close(CloseAction action) {
      on_close_(*this, action);
      // Nothing of this form may be touched now: the handler may have freed it.
    }

   private:
    FakeForms& owner_;
    FormCloseHandler on_close_;
  };

  DialogResult answer = DialogResult::Ok;
  std::string log;
  std::u16string last_title;
  PasswordFormKind last_password_kind = PasswordFormKind::ProtectionQuery;
  Form* search = nullptr;
  Form* merge_field = nullptr;

  // Each record type's form logs its word; the password forms note their kind, the hyperlink
  // form its caption.
  FakeForms() {
    Answer<ColumnsSetupFormControllerParameters>("columns");
    Answer<EditStyleFormControllerParameters>("edit-style");
    Answer<TableStyleFormControllerParameters>("table-style");
    Answer<InsertTableFormControllerParameters>("insert-table");
    Answer<InsertTableCellsFormControllerParameters>("insert-cells");
    Answer<DeleteTableCellsFormControllerParameters>("delete-cells");
    Answer<SplitTableCellsFormControllerParameters>("split-cells");
    Answer<RangeEditingPermissionsFormControllerParameters>("permissions");
    AnswerPassword<DocumentEncryptQueryPasswordFormControllerParameters>(
        PasswordFormKind::EncryptNewPassword);
    AnswerPassword<DocumentProtectionSetPasswordFormControllerParameters>(
        PasswordFormKind::ProtectionNewPassword);
    AnswerPassword<DocumentProtectionGetPasswordFormControllerParameters>(
        PasswordFormKind::ProtectionQuery);
    Answer<BookmarkFormControllerParameters>("bookmark");
    forms.Register<HyperlinkFormControllerParameters>([this](HyperlinkFormControllerParameters& p) {
      last_title = p.Title();
      return Answer("hyperlink", p);
    });
    Answer<RichEditInsertSymbolControllerParameters>("symbol");
    Answer<NumberingListFormControllerParameters>("numbering");
    Answer<ParagraphFormControllerParameters>("paragraph");
    Answer<FontFormControllerParameters>("font");
    Answer<TabsFormControllerParameters>("tabs");
    Answer<TablePropertiesFormControllerParameters>("table-properties");
    Answer<FloatingInlineObjectLayoutOptionsFormControllerParameters>("layout");
    Answer<TableOptionsFormControllerParameters>("table-options");
    Answer<LineNumberingFormControllerParameters>("line-numbers");
    Answer<PageSetupFormControllerParameters>("page-setup");
    Answer<MergeOptionsFormControllerParameters>("merge-options");
    Answer<TOCFormControllerParameters>("toc");
  }

  template <typename P>
  DialogResult Answer(const char* name, P& parameters) {
    log += std::string(name) + " ";
    if (answer == DialogResult::Ok) Edit(parameters, 1);
    return answer;
  }
  template <typename P>
  void Answer(const char* name) {
    forms.Register<P>([this, name](P& p) { return Answer(name, p); });
  }
  template <typename P>
  void AnswerPassword(PasswordFormKind kind) {
    forms.Register<P>([this, kind](P& p) {
      last_password_kind = kind;
      return Answer("password", p);
    });
  }

  // The record types the double has a form for; a type without one logs "no-form".
  FormsByRecordType<DialogResult> forms;

  DialogResult ShowForm(std::type_index type, FormControllerParameters& p) override {
    const auto* form = forms.Find(type);
    if (form == nullptr) {
      log += "no-form ";
      return DialogResult::None;
    }
    return (*form)(p);
  }
  std::unique_ptr<IModelessForm> CreateSearchForm(const SearchFormControllerParameters& /*p*/,
                                                  FormCloseHandler on_close) override {
    log += "new-search ";
    auto form = std::make_unique<Form>(*this, std::move(on_close));
    search = form.get();
    return form;
  }
  std::unique_ptr<IModelessForm> CreateInsertMergeFieldForm(
      const InsertMergeFieldFormControllerParameters& /*p*/, FormCloseHandler on_close) override {
    log += "new-merge-field ";
    auto form = std::make_unique<Form>(*this, std::move(on_close));
    merge_field = form.get();
    return form;
  }
};

// What a handler of the form-showing event does.
enum class Handler : uint8_t { None, Watch, HandledCancel, HandledOk };

class DialogRequestsTest : public ::testing::Test {
 protected:
  DialogRequestsTest() : requests_(control_, forms_) {}

  // Adds the handler to the event: it logs, and in the handled cases writes 2 into the record.
  template <typename Args>
  void Subscribe(RichEditDialogRequests::ShowingEvent<Args>& event, Handler handler) {
    if (handler == Handler::None) return;
    event.Add([this, handler](IRichEditControl* sender, Args& args) {
      forms_.log += sender == &control_ ? "event " : "event-from-elsewhere ";
      EXPECT_FALSE(args.Handled());
      if (handler == Handler::Watch) return;
      args.SetHandled(true);
      Edit(args.ControllerParameters(), 2);
      args.SetDialogResult(handler == Handler::HandledOk ? DialogResult::Ok : DialogResult::Cancel);
    });
  }
  template <typename T>
  auto Report() {
    return [this](const T& value) { forms_.log += "callback:" + Show(value) + " "; };
  }

  FakeControl control_{DocumentModel::Create()};
  FakeForms forms_;
  RichEditDialogRequests requests_;
};

struct RequestRow {
  const char* name;
  // Subscribes the handler to the request's event and issues the request.
  std::function<void(DialogRequestsTest&, RichEditDialogRequests&, Handler)> run;
  // The form's log word; what the callback reports after the form's Ok ("" for no callback).
  const char* form;
  bool has_callback;
};

class DialogRequestFlowTest : public DialogRequestsTest,
                              public ::testing::WithParamInterface<RequestRow> {
 public:
  using DialogRequestsTest::Report;
  using DialogRequestsTest::Subscribe;
  FakeControl& Control() { return control_; }
  void Log(const std::string& text) { forms_.log += text; }
};

// The requests with their events and a callback that reports the accepted value.
std::vector<RequestRow> Rows() {
  using T = DialogRequestFlowTest;
  using R = RichEditDialogRequests;
  return {
      {"ColumnsSetup",
       [](auto& t, R& r, Handler h) {
         static_cast<T&>(t).Subscribe(r.OnColumnsSetupFormShowing(), h);
         ColumnsInfoUI info;
         info.SetColumnCount(7);
         r.Send(ColumnsSetupRequest{info, static_cast<T&>(t).template Report<ColumnsInfoUI>()});
       },
       "columns", true},
      {"EditParagraphStyle",
       [](auto& t, R& r, Handler h) {
         static_cast<T&>(t).Subscribe(r.OnEditStyleFormShowing(), h);
         r.Send(EditParagraphStyleRequest{
             *static_cast<T&>(t).Control().GetDocumentModel().ParagraphStyles().GetItem(0), 0});
       },
       "edit-style", false},
      {"EditCharacterStyle",
       [](auto& t, R& r, Handler h) {
         static_cast<T&>(t).Subscribe(r.OnEditStyleFormShowing(), h);
         r.Send(EditCharacterStyleRequest{
             *static_cast<T&>(t).Control().GetDocumentModel().CharacterStyles().GetItem(0), 0});
       },
       "edit-style", false},
      {"InsertTable",
       [](auto& t, R& r, Handler h) {
         static_cast<T&>(t).Subscribe(r.OnInsertTableFormShowing(), h);
         r.Send(InsertTableRequest{{7, 7},
                                   static_cast<T&>(t).template Report<CreateTableParameters>()});
       },
       "insert-table", true},
      {"InsertTableCells",
       [](auto& t, R& r, Handler h) {
         static_cast<T&>(t).Subscribe(r.OnInsertTableCellsFormShowing(), h);
         r.Send(InsertTableCellsRequest{
             {}, static_cast<T&>(t).template Report<TableCellsParameters>()});
       },
       "insert-cells", true},
      {"DeleteTableCells",
       [](auto& t, R& r, Handler h) {
         static_cast<T&>(t).Subscribe(r.OnDeleteTableCellsFormShowing(), h);
         r.Send(DeleteTableCellsRequest{
             {}, static_cast<T&>(t).template Report<TableCellsParameters>()});
       },
       "delete-cells", true},
      {"SplitTableCells",
       [](auto& t, R& r, Handler h) {
         static_cast<T&>(t).Subscribe(r.OnSplitTableCellsFormShowing(), h);
         r.Send(SplitTableCellsRequest{
             {}, static_cast<T&>(t).template Report<SplitTableCellsParameters>()});
       },
       "split-cells", true},
      {"TableProperties",
       [](auto& t, R& r, Handler h) {
         static_cast<T&>(t).Subscribe(r.OnTablePropertiesFormShowing(), h);
         const SelectedCellsCollection cells;
         r.Send(TablePropertiesRequest{cells});
       },
       "table-properties", false},
      {"TableOptions",
       [](auto& t, R& r, Handler h) {
         static_cast<T&>(t).Subscribe(r.OnTableOptionsFormShowing(), h);
         PieceTable& story = *static_cast<T&>(t).Control().GetDocumentModel().MainPieceTable();
         r.Send(TableOptionsRequest{*InsertTable(story, 0, 1, 1)});
       },
       "table-options", false},
      {"RangeEditingPermissions",
       [](auto& t, R& r, Handler h) {
         static_cast<T&>(t).Subscribe(r.OnRangeEditingPermissionsFormShowing(), h);
         r.Send(RangeEditingPermissionsRequest{});
       },
       "permissions", false},
      {"EncryptNewPassword",
       [](auto& t, R& r, Handler h) {
         static_cast<T&>(t).Subscribe(r.OnDocumentEncryptQueryNewPasswordFormShowing(), h);
         r.Send(DocumentEncryptQueryNewPasswordRequest{
             u"7", static_cast<T&>(t).template Report<std::u16string>()});
       },
       "password", true},
      {"ProtectionNewPassword",
       [](auto& t, R& r, Handler h) {
         static_cast<T&>(t).Subscribe(r.OnDocumentProtectionQuerySetPasswordFormShowing(), h);
         r.Send(DocumentProtectionQueryNewPasswordRequest{
             u"", static_cast<T&>(t).template Report<std::u16string>()});
       },
       "password", true},
      {"ProtectionQueryPassword",
       [](auto& t, R& r, Handler h) {
         static_cast<T&>(t).Subscribe(r.OnDocumentProtectionQueryGetPasswordFormShowing(), h);
         r.Send(DocumentProtectionQueryPasswordRequest{
             u"", static_cast<T&>(t).template Report<std::u16string>()});
       },
       "password", true},
      {"Bookmark",
       [](auto& t, R& r, Handler h) {
         static_cast<T&>(t).Subscribe(r.OnBookmarkFormShowing(), h);
         r.Send(BookmarkRequest{});
       },
       "bookmark", false},
      {"Hyperlink",
       [](auto& t, R& r, Handler h) {
         auto& test = static_cast<T&>(t);
         test.Subscribe(r.OnHyperlinkFormShowing(), h);
         RunInfo run_info(test.Control().GetDocumentModel().MainPieceTable());
         r.Send(HyperlinkRequest{{},
                                 run_info,
                                 u"Edit Hyperlink",
                                 [&test](const HyperlinkInfo& info, TextToDisplaySource,
                                         const RunInfo&, const std::u16string&) {
                                   test.Log("callback:" + Show(info.navigate_uri) + " ");
                                 }});
       },
       "hyperlink", true},
      {"Symbol",
       [](auto& t, R& r, Handler h) {
         static_cast<T&>(t).Subscribe(r.OnSymbolFormShowing(), h);
         r.Send(SymbolRequest{{u'7', u"Symbol"},
                              static_cast<T&>(t).template Report<SymbolProperties>()});
       },
       "symbol", true},
      {"NumberingList",
       [](auto& t, R& r, Handler h) {
         static_cast<T&>(t).Subscribe(r.OnNumberingListFormShowing(), h);
         r.Send(NumberingListRequest{{}, static_cast<T&>(t).template Report<ParagraphList>()});
       },
       "numbering", true},
      {"Paragraph",
       [](auto& t, R& r, Handler h) {
         static_cast<T&>(t).Subscribe(r.OnParagraphFormShowing(), h);
         r.Send(ParagraphFormRequest{
             {}, static_cast<T&>(t).template Report<MergedParagraphProperties>()});
       },
       "paragraph", true},
      {"Font",
       [](auto& t, R& r, Handler h) {
         static_cast<T&>(t).Subscribe(r.OnFontFormShowing(), h);
         r.Send(
             FontFormRequest{{}, static_cast<T&>(t).template Report<MergedCharacterProperties>()});
       },
       "font", true},
      {"Tabs",
       [](auto& t, R& r, Handler h) {
         auto& test = static_cast<T&>(t);
         test.Subscribe(r.OnTabsFormShowing(), h);
         r.Send(TabsFormRequest{{}, 7, [&test](const TabFormattingInfo&, int32_t width) {
                                  test.Log("callback:" + std::to_string(width) + " ");
                                }});
       },
       "tabs", true},
      {"FloatingInlineObjectLayoutOptions",
       [](auto& t, R& r, Handler h) {
         static_cast<T&>(t).Subscribe(r.OnFloatingInlineObjectLayoutOptionsFormShowing(), h);
         r.Send(FloatingObjectLayoutOptionsRequest{
             {},
             {},
             static_cast<T&>(t)
                 .template Report<FloatingInlineObjectLayoutOptionsFormControllerParameters>()});
       },
       "layout", true},
      {"LineNumbering",
       [](auto& t, R& r, Handler h) {
         static_cast<T&>(t).Subscribe(r.OnLineNumberingFormShowing(), h);
         r.Send(LineNumberingRequest{{}, static_cast<T&>(t).template Report<LineNumberingInfo>()});
       },
       "line-numbers", true},
      {"PageSetup",
       [](auto& t, R& r, Handler h) {
         static_cast<T&>(t).Subscribe(r.OnPageSetupFormShowing(), h);
         PageSetupInfo info;
         info.left_margin = 7;
         r.Send(PageSetupRequest{info, static_cast<T&>(t).template Report<PageSetupInfo>(),
                                 PageSetupFormInitialTabPage::Paper});
       },
       "page-setup", true},
      {"MergeDatabaseRecords",
       [](auto& t, R& r, Handler h) {
         static_cast<T&>(t).Subscribe(r.OnMergeDatabaseRecordsFormShowing(), h);
         r.Send(
             MergeRecordsRequest{{}, static_cast<T&>(t).template Report<MergeRecordsParameters>()});
       },
       "merge-options", true},
  };
}

// The values each path hands the callback: the form writes 1, a handler 2; numbering lists
// hand back the paragraphs given, which nobody changes.
std::string Accepted(const RequestRow& row, int value) {
  if (std::string(row.form) == "numbering") return "callback:- ";
  return "callback:" + std::to_string(value) + " ";
}

TEST_P(DialogRequestFlowTest, UnhandledOkRunsTheFormAndCallsBackWithItsValues) {
  const RequestRow& row = GetParam();
  row.run(*this, requests_, Handler::Watch);
  EXPECT_EQ(forms_.log,
            std::string("event ") + row.form + " " + (row.has_callback ? Accepted(row, 1) : ""));
}

TEST_P(DialogRequestFlowTest, CancelledFormGivesNoCallback) {
  forms_.answer = DialogResult::Cancel;
  const RequestRow& row = GetParam();
  row.run(*this, requests_, Handler::None);
  EXPECT_EQ(forms_.log, std::string(row.form) + " ");
}

TEST_P(DialogRequestFlowTest, HandledWithoutOkPreventsFormAndChange) {
  const RequestRow& row = GetParam();
  row.run(*this, requests_, Handler::HandledCancel);
  EXPECT_EQ(forms_.log, "event ");
}

TEST_P(DialogRequestFlowTest, HandledOkCallsBackWithTheHandlersValues) {
  const RequestRow& row = GetParam();
  row.run(*this, requests_, Handler::HandledOk);
  EXPECT_EQ(forms_.log, std::string("event ") + (row.has_callback ? Accepted(row, 2) : ""));
}

INSTANTIATE_TEST_SUITE_P(Requests, DialogRequestFlowTest, ::testing::ValuesIn(Rows()),
                         [](const auto& info) { return std::string(info.param.name); });

// A request without a callback still shows its form, and nothing is called back.
TEST_F(DialogRequestsTest, RequestWithoutCallbackShowsTheFormOnly) {
  requests_.Send(FontFormRequest{{}, nullptr});
  requests_.Send(InsertTableRequest{{}, nullptr});
  EXPECT_EQ(forms_.log, "font insert-table ");
}

// The form is the one registered for the record's own type: a replaced form answers from then
// on, and a form for a base record does not answer the records derived from it.
TEST_F(DialogRequestsTest, FormIsFoundByTheRecordsOwnType) {
  forms_.forms.Register<FontFormControllerParameters>([this](FontFormControllerParameters& p) {
    forms_.log += "other-font ";
    Edit(p, 3);
    return DialogResult::Ok;
  });
  forms_.forms.Register<PasswordFormControllerParameters>(
      [this](PasswordFormControllerParameters&) {
        forms_.log += "any-password ";
        return DialogResult::Ok;
      });
  requests_.Send(FontFormRequest{{}, Report<MergedCharacterProperties>()});
  requests_.Send(DocumentProtectionQueryPasswordRequest{u"", Report<std::u16string>()});
  EXPECT_EQ(forms_.log, "other-font callback:3 password callback:1 ");
}

// A record type no form takes is answered as cancelled: no callback, no change.
TEST_F(DialogRequestsTest, RecordWithoutAFormGivesNoCallback) {
  forms_.forms = FormsByRecordType<DialogResult>();
  requests_.Send(FontFormRequest{{}, Report<MergedCharacterProperties>()});
  requests_.Send(DocumentEncryptQueryNewPasswordRequest{u"pre", Report<std::u16string>()});
  TocField field;
  requests_.Send(TocRequest{field});
  EXPECT_EQ(forms_.log, "no-form no-form no-form ");
}

// The named events are the typed ones, one per record type: the two new-password and the query
// forms share a base record but not their events.
TEST_F(DialogRequestsTest, NamedEventsAreTheTypedOnesOnePerRecordType) {
  EXPECT_EQ(&requests_.OnColumnsSetupFormShowing(),
            &requests_.Showing<ColumnsSetupFormShowingEventArgs>());
  Subscribe(requests_.Showing<DocumentProtectionQueryGetPasswordFormShowingEventArgs>(),
            Handler::HandledCancel);
  requests_.Send(DocumentProtectionQueryNewPasswordRequest{u"", nullptr});
  requests_.Send(DocumentEncryptQueryNewPasswordRequest{u"", nullptr});
  requests_.Send(DocumentProtectionQueryPasswordRequest{u"", nullptr});
  EXPECT_EQ(forms_.log, "password password event ");
}

// The table of contents has no form-showing event: its form opens at once.
TEST_F(DialogRequestsTest, TableOfContentsShowsItsFormAtOnce) {
  TocField field;
  requests_.Send(TocRequest{field});
  EXPECT_EQ(forms_.log, "toc ");
}

TEST_F(DialogRequestsTest, PasswordFormsUseTheirModeAndTheHyperlinkFormItsTitle) {
  const std::vector<std::pair<std::function<void()>, PasswordFormKind>> kRows = {
      {[this] {
         requests_.Send(DocumentEncryptQueryNewPasswordRequest{u"pre", nullptr});
       },
       PasswordFormKind::EncryptNewPassword},
      {[this] {
         requests_.Send(DocumentProtectionQueryNewPasswordRequest{u"", nullptr});
       },
       PasswordFormKind::ProtectionNewPassword},
      {[this] {
         requests_.Send(DocumentProtectionQueryPasswordRequest{u"", nullptr});
       },
       PasswordFormKind::ProtectionQuery},
  };
  for (const auto& [request, kind] : kRows) {
    forms_.last_password_kind = kind == PasswordFormKind::ProtectionQuery
                                    ? PasswordFormKind::EncryptNewPassword
                                    : PasswordFormKind::ProtectionQuery;
    request();
    EXPECT_EQ(forms_.last_password_kind, kind);
  }
  RunInfo run_info(control_.GetDocumentModel().MainPieceTable());
  requests_.Send(HyperlinkRequest{{}, run_info, u"Edit Hyperlink", nullptr});
  EXPECT_EQ(forms_.last_title, u"Edit Hyperlink");
}

// The encryption password given arrives in the form; what the user accepted reaches the callback.
TEST_F(DialogRequestsTest, EncryptPasswordIsPrefilledAndAccepted) {
  std::u16string seen;
  requests_.OnDocumentEncryptQueryNewPasswordFormShowing().Add(
      [&seen](IRichEditControl*, DocumentEncryptQueryNewPasswordFormShowingEventArgs& args) {
        seen = args.ControllerParameters().Password();
      });
  std::u16string accepted;
  requests_.Send(DocumentEncryptQueryNewPasswordRequest{
      u"given", [&accepted](const std::u16string& password) { accepted = password; }});
  EXPECT_EQ(seen, u"given");
  EXPECT_EQ(accepted, u"1");
}

TEST_F(DialogRequestsTest, ReplaceWhileFindIsOpenSwitchesTheSameForm) {
  requests_.Send(SearchRequest{});
  IModelessForm* first = requests_.SearchForm();
  requests_.Send(ReplaceRequest{});
  EXPECT_EQ(requests_.SearchForm(), first);
  EXPECT_EQ(forms_.log, "new-search find show replace show ");
}

TEST_F(DialogRequestsTest, ClosingTheSearchFormForgetsItByAction) {
  struct Row {
    CloseAction action;
    bool kept;
  };
  const Row kRows[] = {{CloseAction::Hide, false},
                       {CloseAction::Free, false},
                       {CloseAction::None, true},
                       {CloseAction::Minimize, true}};
  for (const Row& row : kRows) {
    requests_.Send(SearchRequest{});
    forms_.log.clear();
    forms_.search->Close(row.action);
    EXPECT_EQ(requests_.SearchForm() != nullptr, row.kept) << static_cast<int>(row.action);
    requests_.Send(SearchRequest{});
    EXPECT_EQ(forms_.log, row.kept ? "find show " : "free new-search find show ");
    forms_.search->Close(CloseAction::Free);
  }
}

TEST_F(DialogRequestsTest, HandledSearchRequestMakesNoForm) {
  requests_.OnSearchFormShowing().Add(
      [](IRichEditControl*, SearchFormShowingEventArgs& args) { args.SetHandled(true); });
  requests_.Send(ReplaceRequest{});
  EXPECT_EQ(requests_.SearchForm(), nullptr);
  EXPECT_EQ(forms_.log, "");
}

TEST_F(DialogRequestsTest, SecondMergeFieldRequestShowsTheOpenFormWithoutEvent) {
  int events = 0;
  requests_.OnInsertMergeFieldFormShowing().Add(
      [&events](IRichEditControl*, InsertMergeFieldFormShowingEventArgs&) { ++events; });
  requests_.Send(InsertMergeFieldRequest{});
  requests_.Send(InsertMergeFieldRequest{});
  EXPECT_EQ(events, 1);
  EXPECT_EQ(forms_.log, "new-merge-field show show ");
  forms_.merge_field->Close(CloseAction::Hide);
  EXPECT_EQ(requests_.InsertMergeFieldForm(), nullptr);
  requests_.Send(InsertMergeFieldRequest{});
  EXPECT_EQ(events, 2);
}

// An accepted table style replaces the values of the style of its name, or joins the styles.
TEST_F(DialogRequestsTest, AcceptedTableStyleIsCopiedByNameOrAdded) {
  DocumentModel& model = control_.GetDocumentModel();
  TableStyleCollection& styles = TableStylesOf(model);
  const int32_t count = styles.Count();
  const std::u16string existing_name = styles.GetItem(0)->StyleName();

  auto fresh = std::make_unique<TableStyle>(&model, nullptr, u"Fresh Style");
  requests_.Send(TableStyleRequest{std::move(fresh)});
  EXPECT_EQ(styles.Count(), count + 1);
  EXPECT_EQ(styles.GetStyleIndexByName(u"Fresh Style"), count);

  auto same_name = std::make_unique<TableStyle>(&model, nullptr, existing_name);
  requests_.Send(TableStyleRequest{std::move(same_name)});
  EXPECT_EQ(styles.Count(), count + 1);

  forms_.answer = DialogResult::Cancel;
  auto cancelled = std::make_unique<TableStyle>(&model, nullptr, u"Cancelled Style");
  requests_.Send(TableStyleRequest{std::move(cancelled)});
  EXPECT_EQ(styles.GetStyleIndexByName(u"Cancelled Style"), -1);
}

// The edits a handler (or the form) gives reach the document's style, never the request's copy:
// copied by name or added, each acceptance is one undo step, and undo restores the style exactly.
// A parent that would close a cycle is not taken.
TEST_F(DialogRequestsTest, AcceptedTableStyleEditsReachTheStoredStyleAsOneUndoStep) {
  DocumentModel& model = control_.GetDocumentModel();
  TableStyleCollection& styles = TableStylesOf(model);
  styles.AddNewStyle(std::make_unique<TableStyle>(&model, nullptr, u"Grid Base"));
  TableStyle& base = *styles.GetItem(styles.GetStyleIndexByName(u"Grid Base"));
  styles.AddNewStyle(std::make_unique<TableStyle>(&model, &base, u"Grid Child"));
  TableStyle* child = styles.GetItem(styles.GetStyleIndexByName(u"Grid Child"));
  TableStyleEdits edits;
  requests_.OnTableStyleFormShowing().Add(
      [&edits](IRichEditControl*, TableStyleFormShowingEventArgs& args) {
        args.ControllerParameters().Edits() = edits;
        args.SetHandled(true);
        args.SetDialogResult(DialogResult::Ok);
      });
  const auto size_of = [](TableStyle& style) {
    return style
        .GetMergedWithDefaultCharacterProperties(ConditionalRowType::Normal,
                                                 ConditionalColumnType::Normal)
        .Info()
        .double_font_size;
  };
  const int32_t size_before = size_of(base);

  edits.regions = {{.character = {.double_font_size = 37, .font_bold = true}}};
  edits.parent = child;  // Grid Child is based on Grid Base: refused
  std::unique_ptr<TableStyle> copy = base.CopyTo(model);
  int32_t steps = model.History().Count();
  requests_.Send(TableStyleRequest{std::move(copy)});
  EXPECT_EQ(model.History().Count(), steps + 1);
  EXPECT_EQ(size_of(base), 37);
  EXPECT_TRUE(base.CharacterProperties().FontBold());
  EXPECT_EQ(base.Parent(), nullptr);
  model.History().Undo();
  EXPECT_EQ(size_of(base), size_before);
  EXPECT_FALSE(base.CharacterProperties().FontBold());
  model.History().Redo();
  EXPECT_EQ(size_of(base), 37);

  const int32_t count = styles.Count();
  edits = {};
  edits.name = u"Grid Renamed";
  edits.parent = child;
  edits.regions = {{.character = {.font_italic = true}}};
  copy = base.CopyTo(model);
  steps = model.History().Count();
  requests_.Send(TableStyleRequest{std::move(copy)});
  EXPECT_EQ(model.History().Count(), steps + 1);
  ASSERT_EQ(styles.Count(), count + 1);
  TableStyle& added = *styles.GetItem(count);
  EXPECT_EQ(added.StyleName(), u"Grid Renamed");
  EXPECT_EQ(added.Parent(), child);
  EXPECT_TRUE(added.CharacterProperties().FontItalic());
  EXPECT_EQ(base.StyleName(), u"Grid Base");
  EXPECT_FALSE(base.CharacterProperties().FontItalic());
  model.History().Undo();
  EXPECT_EQ(styles.GetStyleIndexByName(u"Grid Renamed"), -1);
  model.History().Redo();
  EXPECT_EQ(styles.GetStyleIndexByName(u"Grid Renamed"), count);
}

TEST_F(DialogRequestsTest, SupportsDialogs) { EXPECT_TRUE(requests_.SupportsDialogs()); }

}  // namespace
}  // namespace qw
