// Calculating fields and putting their results in place: the registry and the calculator
// service, the formatting switches, the simple field types, the update of one field and the
// updater's order over nested fields.
#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <memory>
#include <string>

#include "base/exception.h"
#include "base/utf.h"
#include "field_story.h"
#include "model/core/selection_ranges.h"
#include "model/core/utils_types.h"
#include "model/document/document_model.h"
#include "model/document/document_options.h"
#include "model/document/document_stories.h"
#include "model/document/field_document_variables.h"
#include "model/document/layout_dependent_runs.h"
#include "model/document/piece_table.h"
#include "model/document/section.h"
#include "model/document/section_collection.h"
#include "model/drawing/floating_object_anchor_run.h"
#include "model/editing/field_hyperlink_operations.h"
#include "model/fields/field_calculator_service.h"
#include "model/fields/field_controller.h"
#include "model/fields/field_result_formatting.h"
#include "model/fields/field_updater.h"
#include "model/fields/simple_calculated_fields.h"
#include "model/fields/update_field_operation.h"
#include "model/formatting/character_properties.h"
#include "model/formatting/document_settings.h"
#include "model/formatting/paragraph_formatting_info.h"
#include "model/marks/piece_table_marks.h"
#include "model/story/field_hyperlink_info.h"
#include "model/story/simple_paragraph.h"
#include "model/story/text_runs.h"
#include "model/story_fields/piece_table_fields.h"

namespace qw {
namespace {

using UT = UpdateFieldOperationType;

// 5 March 2024, 12:07 in local time, whatever the machine's time zone.
class FixedDateTime final : public IDateTimeService {
 public:
  std::chrono::system_clock::time_point Now() const override {
    std::tm local{};
    // std::tm counts years from 1900 and months from 0, so 2 below is March.
    local.tm_year = 2024 - 1900;
    local.tm_mon = 2;
    local.tm_mday = 5;
    local.tm_hour = 12;
    local.tm_min = 7;
    // -1 leaves it to mktime to find out whether daylight saving applies on that day. A set value
    // of 0 or 1 could move the hour by one in some time zones, and the expected 12:07 would no
    // longer hold.
    local.tm_isdst = -1;
    return std::chrono::system_clock::from_time_t(std::mktime(&local));
  }
};

// Puts every position on page 3, so that PAGE and PAGEREF have a page to show although nothing is
// laid out.
class PageThree final : public IDocumentLayoutService {
 public:
  void CreateService(DocumentModel&) override {}
  void RemoveService(DocumentModel&) override {}
  void ResetLayout() override {}
  int32_t GetPageOrdinal(const PieceTable&, int32_t) override { return 3; }
};

// Tests build a field with Append, then either call Calculate to look at the computed result alone
// or Update to have it put into the story and read back with ResultText. The services are added to
// the model that exists at SetUp; a test that replaces model_ has to add them again.
class FieldCalculationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    AddFieldServices(*model_);
    model_->Services()->AddService<IDateTimeService>(std::make_shared<FixedDateTime>());
  }

  PieceTable& Story() { return *model_->MainPieceTable(); }

  // A new field at the story's end with this code and this result.
  Field& Append(std::u16string_view code, std::u16string_view result = u"") {
    // Code and result go in as one stretch of text, and creating the field then sets three marks
    // around and between them. In an empty story "DATE" with "old" is first 0..3 and 4..6;
    // afterwards the opening mark is at 0, the code at 1..4, the separator at 5, the result at
    // 6..8 and the end mark at 9.
    const int32_t start = Story().DocumentEndLogPosition();
    Story().InsertText(start, std::u16string(code) + std::u16string(result));
    const auto code_length = static_cast<int32_t>(code.size());
    return *Story().CreateFieldWithResult(start, start + code_length,
                                          static_cast<int32_t>(result.size()));
  }
  // The position just after the separator. For an empty result that is the position of the end
  // mark, so it is also where new result text begins.
  int32_t ResultStart(const Field& field) {
    return Story().GetRunLogPosition(field.Result().Start());
  }
  std::u16string ResultText(const Field& field) {
    return Story().GetPlainText(ResultStart(field), field.GetResultLength(Story()));
  }
  // Updates this one field only: nested fields are not updated first, and the preparation that
  // FieldUpdater does, which PAGEREF depends on, is left out.
  UpdateFieldOperationResult Update(Field& field, UT update_type = UT::Normal) {
    UpdateFieldOperation operation(Story(), MailMergeDataMode::None);
    return operation.Execute(field, update_type);
  }
  // Gives the calculator's answer without putting it into the story. Null means that the field is
  // not to be updated for this kind of update, which is different from a result holding the null
  // value.
  std::unique_ptr<CalculateFieldResult> Calculate(Field& field, UT update_type = UT::Normal) {
    return FieldCalculatorService().CalculateField(Story(), field, MailMergeDataMode::None,
                                                   update_type);
  }
  const TextRunBase& RunAt(int32_t log_position) {
    return *Story().Run(DocumentModelPosition::FromLogPosition(&Story(), log_position).RunIndex());
  }

  std::unique_ptr<DocumentModel> model_ = DocumentModel::Create();
};

TEST_F(FieldCalculationTest, TheFirstWordPicksTheTypeAndFormulasAreNotCalculated) {
  const std::vector<std::pair<std::u16string, std::u16string>> cases = {
      {u"page", u"PAGE"},
      {u" Date \\@ \"d\"", u"DATE"},
      {u"SYMBOL 65", u"SYMBOL"},
      {u"= 1 + 2", u""},
      {u"EQ \\f(1,2)", u""},
      {u"REF bm", u""},
      {u"AUTHOR", u""},
      {u"FOO bar", u""},
      {u"", u""}};
  for (const auto& [code, type] : cases) {
    Field& field = Append(code);
    std::unique_ptr<CalculatedFieldBase> parsed =
        FieldCalculatorService::ParseField(Story(), field);
    // An empty type in the table stands for a null parse result. The type name comes out in
    // capitals whatever the code's case, and leading spaces are skipped: " Date" gives DATE.
    EXPECT_EQ(parsed ? parsed->GetFieldTypeName() : u"", type) << Utf16ToUtf8(code);
  }
  // A formula or EQ field answers the null value, for explicit updates only.
  for (const std::u16string code : {u"= 1 + 2", u"EQ \\f(1,2)"}) {
    Field& field = Append(code);
    std::unique_ptr<CalculateFieldResult> result = Calculate(field);
    // These codes parse to no type, just as REF does, and still get a result object. Its null
    // value empties the field when it is put in, whereas the null pointer that REF gets below
    // leaves "old" standing.
    ASSERT_NE(result, nullptr);
    EXPECT_TRUE(result->Value().IsNull());
    EXPECT_EQ(result->UpdateType(), UpdateFieldOperationTypes{UT::Normal});
  }
  // Names without a calculated type are never updated.
  for (const std::u16string code : {u"REF bm", u"AUTHOR"}) {
    Field& field = Append(code, u"old");
    for (UT type : {UT::Load, UT::Copy, UT::Normal, UT::PasteFromIE, UT::CreateModelForExport})
      EXPECT_EQ(Calculate(field, type), nullptr);
    EXPECT_EQ(Update(field).update_field_result, UpdateFieldResult::FieldNotUpdated);
    EXPECT_EQ(ResultText(field), u"old");
  }
}

// Both sides are compared as numbers when they are numbers, so 2.5 equals 2.50; otherwise as
// texts, with '*' an ordinary character and no wildcard. An unknown operator such as '~' counts as
// false and picks the second text. A chosen text that the code does not give is empty, so "IF 1 =
// 1" clears "old" although it is true.
TEST_F(FieldCalculationTest, IfComparesNumbersAsNumbersAndTextsExactly) {
  const std::vector<std::pair<std::u16string, std::u16string>> cases = {
      {u"IF 10 > 9 \"yes\" \"no\"", u"yes"},  // as texts, "10" would sort before "9"
      {u"IF 2.5 = 2.50 \"yes\" \"no\"", u"yes"},
      {u"IF abc < abd \"yes\" \"no\"", u"yes"},
      {u"IF abc = a*c \"yes\" \"no\"", u"no"},
      {u"IF abc <> a*c \"yes\" \"no\"", u"yes"},
      {u"IF a*c = a*c \"yes\" \"no\"", u"yes"},
      {u"IF 1 ~ 1 \"yes\" \"no\"", u"no"},
      {u"IF 1 ~ 1 \"yes\"", u""},
      {u"IF 1 = 1", u""},
  };
  for (const auto& [code, expected] : cases) {
    Field& field = Append(code, u"old");
    Update(field);
    EXPECT_EQ(ResultText(field), expected) << Utf16ToUtf8(code);
  }
  Story().CheckInvariants();
}

// The text an IF shows may hold fields: they come into the result whole, code and result, and
// keep the look of their text.
TEST_F(FieldCalculationTest, IfBringsTheFieldsNestedInItsTextIntoItsResult) {
  constexpr AlphaColor kRed = 0xFFFF0000;
  model_->Variables().Add(u"v", std::u16string(u"new"));
  Story().InsertText(0, u"IF 1 = 1 \"a DOCVARIABLE vx b\" \"no\"old");
  // "DOCVARIABLE v" at 12..24 shows "x"; three marks later the outer code ends at 37.
  Field& inner = *Story().CreateFieldWithResult(12, 25, 1);
  // Code().Start() is the run of the opening mark, so the code's text is in the run after it.
  // Colouring that run gives the copied field a look by which it can be recognised below.
  Story().Run(inner.Code().Start() + 1)->CharacterProperties().SetForeColor(kRed);
  Field& outer = *Story().CreateFieldWithResult(0, 37, 3);
  ASSERT_EQ(inner.Parent(), &outer);
  Update(outer);
  // Result().End() is the run of the end mark and the last argument is inclusive, hence the minus
  // one.
  const std::u16string shown =
      testing_support::MarkedText(Story(), outer.Result().Start(), outer.Result().End() - 1);
  // Only the two ends are compared: 17 characters up to the copied field's separator, and the last
  // three. What the copied field shows as its own result is left open.
  EXPECT_EQ(shown.substr(0, 17), u"a {DOCVARIABLE v|");
  EXPECT_EQ(shown.substr(shown.size() - 3), u"} b");
  // The original nested field, its copy and the outer field. A nested field is listed before its
  // parent, so the copy sits at index 1, between the original in the code and the outer field.
  ASSERT_EQ(Story().Fields().Count(), 3);
  const Field& copied = *Story().Fields().GetItem(1);
  EXPECT_EQ(copied.Parent(), &outer);
  EXPECT_GT(copied.FirstRunIndex(), outer.Result().Start());
  EXPECT_EQ(Story().Run(copied.Code().Start() + 1)->ForeColor(), kRed);
  Story().CheckInvariants();
}

// A variable whose value is a document shows that document, its look included; an object that
// is no document shows nothing.
TEST_F(FieldCalculationTest, ADocVariableShowsTheDocumentItsValueIs) {
  constexpr AlphaColor kRed = 0xFFFF0000;
  std::shared_ptr<DocumentModel> document = DocumentModel::Create();
  document->MainPieceTable()->InsertText(0, u"ab");
  document->MainPieceTable()->Run(0)->CharacterProperties().SetForeColor(kRed);
  model_->Variables().Add(u"doc", MakeDocumentModelValue(document));
  model_->Variables().Add(u"object", InterfaceValue(std::make_shared<int>(1)));
  // The variable leads back to the very same model, not to a copy of it.
  EXPECT_EQ(DocVariableField::TryToGetValueDocumentModel(model_->Variables().GetItem(u"doc")),
            document.get());

  Field& field = Append(u"DOCVARIABLE doc", u"old");
  std::unique_ptr<CalculateFieldResult> calculated = Calculate(field);
  ASSERT_NE(calculated, nullptr);
  ASSERT_TRUE(calculated->Value().IsDocumentModelValue());
  // ContainsAll lets the result carry further options as well. The first of these two is why the
  // red of the inserted document survives, where a plain text result would take the look of the
  // field's code.
  EXPECT_TRUE(calculated->Value().Options().ContainsAll(
      {FieldResultOption::DoNotApplyFieldCodeFormatting,
       FieldResultOption::SuppressMergeUseFirstParagraphStyle}));
  Update(field);
  EXPECT_EQ(ResultText(field), u"ab");
  EXPECT_EQ(RunAt(ResultStart(field)).ForeColor(), kRed);

  Field& object = Append(u"DOCVARIABLE object", u"old");
  // The lookup answers null for an object that is no document. The update then still goes ahead
  // and clears "old" rather than keeping it.
  EXPECT_EQ(DocVariableField::TryToGetValueDocumentModel(model_->Variables().GetItem(u"object")),
            nullptr);
  Update(object);
  EXPECT_EQ(ResultText(object), u"");
  Story().CheckInvariants();
}

// A bound data source with one filled column and one blank one. An unlisted column gives the null
// value, which the fields below show just like the blank one, as nothing.
class MergeData final : public IFieldDataService {
 public:
  bool BoundMode() const override { return true; }
  Value GetFieldValue(const std::u16string& name, bool, MailMergeDataMode) override {
    if (name == u"Name") return std::u16string(u"Ann");
    if (name == u"Blank") return std::u16string();
    return {};  // a column the source lacks
  }
};

TEST_F(FieldCalculationTest, MergeFieldsShowTheirColumnOrAPlaceholder) {
  Field& unbound = Append(u"MERGEFIELD Name \\* Upper \\* MERGEFORMAT");
  std::unique_ptr<CalculateFieldResult> placeholder = Calculate(unbound);
  ASSERT_NE(placeholder, nullptr);
  // Without bound data the placeholder stands as it is: "\* Upper" has nothing to act on, yet
  // MERGEFORMAT is still read from the code.
  EXPECT_EQ(placeholder->Value().Text(), u"<<MERGEFIELD>>");
  EXPECT_TRUE(placeholder->MergeFormat());
  // The service registered by SetUp is taken out first, so that MergeData is the one that answers
  // from here on.
  model_->Services()->RemoveService<IFieldDataService>();
  model_->Services()->AddService<IFieldDataService>(std::make_shared<MergeData>());
  const std::vector<std::pair<std::u16string, std::u16string>> cases = {
      {u"MERGEFIELD Name", u"Ann"},
      {u"MERGEFIELD Name \\* Upper", u"ANN"},
      {u"MERGEFIELD Name \\b \"Dear \" \\f \"!\"", u"Dear Ann!"},
      {u"MERGEFIELD Blank \\b \"Dear \" \\f \"!\"", u""},
      {u"MERGEFIELD Unknown \\b \"Dear \"", u""},
  };
  // The texts of \b and \f go around the value only when there is one: "Dear " + "Ann" + "!" for
  // Name, but nothing at all for Blank, not "Dear !".
  for (const auto& [code, expected] : cases) {
    Field& field = Append(code, u"old");
    Update(field);
    EXPECT_EQ(ResultText(field), expected) << Utf16ToUtf8(code);
  }
  // In the final merge the field gives way to its value.
  Field& merged = Append(u"MERGEFIELD Name", u"old");
  // Counted after the append, so that the loss of exactly one field can be seen below. The update
  // deletes the field itself, and for this reason the checks after it read the story and no longer
  // use merged.
  const int32_t fields = Story().Fields().Count();
  UpdateFieldOperation operation(Story(), MailMergeDataMode::FinalMerging);
  EXPECT_EQ(operation.Execute(merged, UT::Normal).update_field_result,
            UpdateFieldResult::FieldUpdatedAndCodeDeleted);
  EXPECT_EQ(Story().Fields().Count(), fields - 1);
  const std::u16string text = Story().GetPlainText(0, Story().DocumentEndLogPosition());
  EXPECT_EQ(text.substr(text.size() - 3), u"Ann");
  Story().CheckInvariants();
}

TEST_F(FieldCalculationTest, AHyperlinkFieldKeepsItsInfoAndShowsItsAddressWhenEmpty) {
  Field& field = Append(u"HYPERLINK \"http://example.com\" \\o \"tip\"");
  EXPECT_EQ(Update(field).update_field_result, UpdateFieldResult::FieldUpdated);
  EXPECT_EQ(ResultText(field), u"http://example.com");
  EXPECT_EQ(Story().GetHyperlinkInfo(field).tool_tip, u"tip");
  // By now the result is no longer empty. The next update therefore takes the new address into the
  // hyperlink's info but leaves the shown text alone, so text and target differ from here on.
  FieldHyperlinkOperations(Story()).ModifyFieldCode(field, u"HYPERLINK \"http://other.org\"");
  Update(field);
  EXPECT_EQ(ResultText(field), u"http://example.com");
  EXPECT_EQ(Story().GetHyperlinkInfo(field).navigate_uri, u"http://other.org");
  Story().CheckInvariants();
}

TEST_F(FieldCalculationTest, ALockedFieldKeepsItsResult) {
  Field& field = Append(u"DATE", u"old");
  field.SetLocked(true);
  std::unique_ptr<CalculateFieldResult> result = Calculate(field);
  ASSERT_NE(result, nullptr);
  // A locked field does get a result object, one that says to keep what is there. Update then
  // reports FieldNotUpdated, the same outcome as for a null result.
  EXPECT_TRUE(result->KeepOldResult());
  EXPECT_EQ(Update(field).update_field_result, UpdateFieldResult::FieldNotUpdated);
  EXPECT_EQ(ResultText(field), u"old");
  // A locked SHAPE is still calculated (and keeps its result by its own choice).
  Field& shape = Append(u"SHAPE", u"old");
  shape.SetLocked(true);
  std::unique_ptr<CalculateFieldResult> shape_result = Calculate(shape, UT::Load);
  ASSERT_NE(shape_result, nullptr);
  EXPECT_EQ(shape_result->UpdateType(), UpdateFieldOperationTypes{UT::Load});
}

// One row: the document's setting, the kind of update, the two options that concern copying, and
// whether the field is calculated at all.
struct DocVariableCase {
  UpdateDocVariablesBeforePrint setting;
  UT update_type;
  bool update_fields_on_paste;
  bool update_doc_variables_before_copy;
  bool calculated;
};

// Never blocks every kind tried. Auto lets Normal and Load through but not copies or exports.
// Always adds the export, and it adds the copy only when both copy options are on, which is why
// that kind has three rows with one or both flags set.
TEST_F(FieldCalculationTest, DocumentSettingsDecideWhenDocVariablesUpdate) {
  using S = UpdateDocVariablesBeforePrint;
  const std::vector<DocVariableCase> cases = {
      {S::Auto, UT::Normal, false, false, true},
      {S::Auto, UT::Load, false, false, true},
      {S::Auto, UT::PasteFromIE, false, false, false},  // not among the field's types
      {S::Auto, UT::Copy, true, true, false},
      {S::Auto, UT::CreateModelForExport, false, false, false},
      {S::Never, UT::Normal, false, false, false},
      {S::Never, UT::Load, false, false, false},
      {S::Always, UT::Normal, false, false, true},
      {S::Always, UT::CreateModelForExport, false, false, true},
      {S::Always, UT::Copy, false, true, false},
      {S::Always, UT::Copy, true, false, false},
      {S::Always, UT::Copy, true, true, true},
  };
  model_->Variables().Add(u"v", std::u16string(u"x"));
  // Both print options start switched off, so the rows for Auto show the setting by itself. The
  // end of the test turns them on and looks at Auto again.
  model_->Options().FieldOptions().SetUpdateDocVariablesBeforePrint(false);
  model_->Options().PrintingOptions().SetUpdateDocVariablesBeforePrint(false);
  Field& field = Append(u"DOCVARIABLE v");
  for (const DocVariableCase& c : cases) {
    // One field serves all rows: the settings are read at each calculation, so changing them
    // between two calls is enough.
    model_->DocumentSettings().SetUpdateDocVariablesBeforePrint(c.setting);
    model_->Options().FieldOptions().SetUpdateFieldsOnPaste(c.update_fields_on_paste);
    model_->Options().FieldOptions().SetUpdateDocVariablesBeforeCopy(
        c.update_doc_variables_before_copy);
    std::unique_ptr<CalculateFieldResult> result = Calculate(field, c.update_type);
    EXPECT_EQ(result != nullptr, c.calculated)
        << static_cast<int>(c.setting) << " " << static_cast<int>(c.update_type);
    if (result) {
      EXPECT_EQ(result->Value().Text(), u"x");
    }
  }
  // Asked to update variables for printing, Auto updates them for copies and exports too.
  model_->Options().FieldOptions().SetUpdateDocVariablesBeforePrint(true);
  model_->Options().PrintingOptions().SetUpdateDocVariablesBeforePrint(true);
  model_->DocumentSettings().SetUpdateDocVariablesBeforePrint(S::Auto);
  model_->Options().FieldOptions().SetUpdateFieldsOnPaste(true);
  model_->Options().FieldOptions().SetUpdateDocVariablesBeforeCopy(true);
  EXPECT_NE(Calculate(field, UT::Copy), nullptr);
  EXPECT_NE(Calculate(field, UT::CreateModelForExport), nullptr);
  model_->Options().PrintingOptions().SetUpdateDocVariablesBeforePrint(false);
  // Switching off the printing option alone stops the export under Auto, although the field option
  // of the same name is still on.
  EXPECT_EQ(Calculate(field, UT::CreateModelForExport), nullptr);
}

// The variable's value goes in as text, also where a numeric switch formats it. The expected
// options are compared for equality, so an option too many fails the case just as an absent one
// does.
struct SwitchCase {
  std::u16string code;
  std::u16string variable;
  std::u16string text;
  FieldResultOptions options;
};

// Of two look switches the later one wins, so MERGEFORMAT followed by CHARFORMAT leaves only
// CharFormat. A numeric picture applies when the text reads as a number: "12.5" becomes "12.50"
// and "abc" passes unchanged. A date picture is not followed by the numeric one, so the year is
// "2024" and not "2024.00".
TEST_F(FieldCalculationTest, FormattingSwitchesWriteTheValueAndSetTheResultOptions) {
  using O = FieldResultOption;
  // DOCVARIABLE answers merge data too: its results carry MailMergeField.
  const std::vector<SwitchCase> cases = {
      {u"DOCVARIABLE v \\* Upper \\* MERGEFORMAT",
       u"abc",
       u"ABC",
       {O::MergeFormat, O::MailMergeField}},
      {u"DOCVARIABLE v \\* MERGEFORMAT \\* CHARFORMAT",
       u"abc",
       u"abc",
       {O::CharFormat, O::MailMergeField}},
      {u"DOCVARIABLE v \\* mergeformatinet", u"abc", u"abc", {O::MergeFormat, O::MailMergeField}},
      {u"DOCVARIABLE v \\# 0.00", u"12.5", u"12.50", {O::MailMergeField}},
      {u"DOCVARIABLE v \\# 0.00", u"abc", u"abc", {O::MailMergeField}},
      {u"DOCVARIABLE v \\* roman", u"14", u"xiv", {O::MailMergeField}},
      {u"DATE \\@ \"yyyy\" \\# 0.00", u"", u"2024", {}},
      {u"DATE \\@ \"dd.MM.yyyy h:mm\"", u"", u"05.03.2024 12:07", {}},
  };
  for (const SwitchCase& c : cases) {
    // Adding under the same name replaces the value of the case before.
    model_->Variables().Add(u"v", c.variable);
    Field& field = Append(c.code);
    std::unique_ptr<CalculateFieldResult> result = Calculate(field);
    ASSERT_NE(result, nullptr) << Utf16ToUtf8(c.code);
    EXPECT_EQ(result->Value().Text(), c.text) << Utf16ToUtf8(c.code);
    EXPECT_EQ(result->Options(), c.options) << Utf16ToUtf8(c.code);
  }
}

TEST_F(FieldCalculationTest, SimpleFieldTypesReplaceTheirResult) {
  // NUMPAGES in the main story reads this stored count, while PAGE asks the layout service, so the
  // two use different numbers here to show which source was read.
  model_->ExtendedDocumentProperties().pages = 7;
  model_->Services()->AddService<IDocumentLayoutService>(std::make_shared<PageThree>());
  const std::vector<std::pair<std::u16string, std::u16string>> cases = {
      {u"SYMBOL 0x41", u"A"},
      {u"SYMBOL 65", u"A"},
      {u"SYMBOL 128", u"\u20AC"},  // the euro sign of code page 1252
      {u"SYMBOL 300 \\u", u"\u012C"},
      // A code that gives no character empties the result, as a formula's update does.
      {u"SYMBOL 300", u""},
      {u"SYMBOL 70000 \\u", u""},
      {u"SYMBOL x41", u""},
      {u"= 1 + 2", u""},
      {u"TC \"Entry\" \\l 2", u""},
      {u"TIME", u"12:07 PM"},
      {u"TIME \\@ \"HH:mm\"", u"12:07"},
      {u"DATE \\@ \"dd.MM.yyyy\"", u"05.03.2024"},
      {u"NUMPAGES", u"7"},
      {u"NUMPAGES \\* ROMAN", u"VII"},
      // PAGE writes plain digits: its switches are for the layout's page numbers.
      {u"PAGE \\* roman", u"3"},
      // No creation date is kept: the saved result stays rather than a made-up date.
      {u"CREATEDATE", u"old"},
      // A calculation that fails leaves the old result.
      {u"SYMBOL 65 \\s abc", u"old"},
      {u"DATE \\@ \"'abc dd\"", u"old"},
  };
  for (const auto& [code, expected] : cases) {
    Field& field = Append(code, u"old");
    Update(field);
    EXPECT_EQ(ResultText(field), expected) << Utf16ToUtf8(code);
  }
  Story().CheckInvariants();
}

TEST_F(FieldCalculationTest, SymbolRunCarriesItsFontAndSize) {
  Field& field = Append(u"SYMBOL 65 \\f \"Symbol\" \\s 12");
  Update(field);
  ASSERT_EQ(ResultText(field), u"A");
  const TextRunBase& run = RunAt(ResultStart(field));
  EXPECT_EQ(run.FontName(), u"Symbol");
  // The switch gives points and the run keeps half points: 12 becomes 24.
  EXPECT_EQ(run.DoubleFontSize(), 24);
}

TEST_F(FieldCalculationTest, TableOfContentsEntriesReadTheirLevel) {
  const std::vector<std::pair<std::u16string, int32_t>> cases = {
      {u"TC \"Entry\"", 1}, {u"TC \"Entry\" \\l 3", 3}, {u"TC \"Entry\" \\l x", 0}};
  for (const auto& [code, level] : cases) {
    Field& field = Append(code);
    std::unique_ptr<CalculatedFieldBase> parsed =
        FieldCalculatorService::ParseField(Story(), field);
    ASSERT_NE(parsed, nullptr);
    // The cast is unchecked, so every code in the table has to be a TC field. The level is 1 when
    // \l is absent and 0 when its argument is no number.
    const auto& entry = static_cast<const TocEntryField&>(*parsed);
    EXPECT_EQ(entry.Text(), u"Entry");
    EXPECT_EQ(entry.Level(), level) << Utf16ToUtf8(code);
  }
}

TEST_F(FieldCalculationTest, AnEmptyResultGetsTheTextBeforeItsEndMarkInOneUndoStep) {
  model_->Variables().Add(u"v", std::u16string(u"new"));
  Field& field = Append(u"DOCVARIABLE v");
  // Switched on beforehand so that the check below can show the update turning the field back to
  // its result.
  field.SetIsCodeView(true);
  const std::u16string before = Story().GetPlainText(0, Story().DocumentEndLogPosition());
  EXPECT_EQ(Update(field).update_field_result, UpdateFieldResult::FieldUpdated);
  EXPECT_EQ(ResultText(field), u"new");
  // The end mark has moved three positions on. Had "new" been put after the mark, the field would
  // still measure as empty.
  EXPECT_EQ(Story().GetRunLogPosition(field.Result().End()), ResultStart(field) + 3);
  EXPECT_FALSE(field.IsCodeView());
  Story().CheckInvariants();
  // One step has to take back everything the update did to the text, down to a result of length 0.
  model_->Undo();
  EXPECT_EQ(Story().GetPlainText(0, Story().DocumentEndLogPosition()), before);
  EXPECT_EQ(Story().Fields().GetItem(0)->GetResultLength(Story()), 0);
  Story().CheckInvariants();
}

// A result the update put in is not typing: text typed on at its end is a step of its own, and
// its undo leaves the updated field as it was.
TEST_F(FieldCalculationTest, TypingAtTheEndOfAnUpdatedResultIsAStepOfItsOwn) {
  model_->Variables().Add(u"v", std::u16string(u"new"));
  Field& field = Append(u"DOCVARIABLE v");
  model_->History().Clear();
  Update(field);
  ASSERT_EQ(ResultText(field), u"new");
  // Read after the update, so the update's own steps are already in the number and the typing must
  // add exactly one more.
  const int32_t steps = model_->History().Count();
  // This is the position of the end mark, directly behind "new", where typed text could otherwise
  // be joined to the text before it.
  Story().InsertText(ResultStart(field) + 3, u"x");
  EXPECT_EQ(model_->History().Count(), steps + 1);
  model_->Undo();
  ASSERT_EQ(Story().Fields().Count(), 1);
  EXPECT_EQ(ResultText(*Story().Fields().GetItem(0)), u"new");
  Story().CheckInvariants();
}

TEST_F(FieldCalculationTest, MergeFormatKeepsTheOldLookGroupByGroup) {
  model_->Variables().Add(u"v", std::u16string(u"new words here"));
  Field& field = Append(u"DOCVARIABLE v \\* MERGEFORMAT", u"old text");
  const int32_t start = ResultStart(field);
  // Splits the result's run after "old". All of "old text" is one run at first, and making that
  // run bold would make "text" bold too, so that "words" would also come out bold.
  Story().ObtainAffectedRunInfo(start, 3);
  Story()
      .Run(DocumentModelPosition::FromLogPosition(&Story(), start).RunIndex())
      ->CharacterProperties()
      .SetFontBold(true);
  Update(field);
  ASSERT_EQ(ResultText(field), u"new words here");
  // "new" takes "old", " " takes " ", "words" takes "text"; " here" outlives the old result
  // and takes the code's look.
  std::u16string bold;
  // Writes one letter per character of the 14: three 'b' for "new", then dots for the space,
  // "words", the second space and "here".
  for (int32_t i = 0; i < 14; ++i) bold += RunAt(start + i).FontBold() ? u'b' : u'.';
  EXPECT_EQ(bold, u"bbb...........");
  Story().CheckInvariants();
}

TEST_F(FieldCalculationTest, WithoutMergeFormatTheResultTakesTheCodesLook) {
  constexpr AlphaColor kRed = 0xFFFF0000;
  model_->Variables().Add(u"v", std::u16string(u"new"));
  Field& field = Append(u"DOCVARIABLE v", u"old");
  // Colours the code's text only. "old" has its own run without the colour, so red in the new
  // result can come from the code alone.
  Story().Run(field.Code().Start() + 1)->CharacterProperties().SetForeColor(kRed);
  Update(field);
  ASSERT_EQ(ResultText(field), u"new");
  for (int32_t i = 0; i < 3; ++i) EXPECT_EQ(RunAt(ResultStart(field) + i).ForeColor(), kRed);
}

// Content of several paragraphs ends in the paragraph that closed the old result. With
// MERGEFORMAT that paragraph takes the look of the content's last paragraph; without, it keeps
// its own.
TEST_F(FieldCalculationTest, MergeFormatGivesTheClosingParagraphTheContentsLastParagraphLook) {
  // Both rounds work in the same story, the second field starting in the paragraph that closed the
  // first result. The round without MERGEFORMAT has to come first because it leaves that paragraph
  // left aligned, as the second round expects of its first paragraph.
  for (const bool merge_format : {false, true}) {
    SCOPED_TRACE(merge_format);
    Field& field = Append(u"IF 1 = 1 x", u"old");
    std::unique_ptr<DocumentModel> content = model_->GetFieldResultModel();
    PieceTable& content_story = *content->MainPieceTable();
    content_story.InsertText(0, u"ab");
    // Splits "ab" into the paragraphs "a" and "b"; only the second one is centred.
    content_story.InsertParagraph(1);
    content_story.Paragraphs().GetItem(1)->ParagraphProperties().SetAlignment(
        ParagraphAlignment::Center);
    const FieldResultOptions options =
        merge_format ? FieldResultOptions{FieldResultOption::MergeFormat} : FieldResultOptions{};
    // The result takes over the content model here. After the move, content is null.
    CalculateFieldResult result(
        CalculatedFieldValue(std::unique_ptr<CustomDocumentModel>(std::move(content)), options),
        UpdateFieldOperationTypes{UT::Normal});
    const int32_t first =
        DocumentModelPosition::FromLogPosition(&Story(), ResultStart(field)).ParagraphIndex();
    // Puts the prepared result in directly. The IF code is never calculated, so the text it would
    // give plays no part.
    UpdateFieldOperation(Story(), MailMergeDataMode::None).InsertResult(field, &result, UT::Normal);
    EXPECT_EQ(ResultText(field), u"a\r\nb");
    EXPECT_EQ(Story().Paragraphs().GetItem(first)->ParagraphProperties().Alignment(),
              ParagraphAlignment::Left);
    EXPECT_EQ(Story().Paragraphs().GetItem(first + 1)->ParagraphProperties().Alignment(),
              merge_format ? ParagraphAlignment::Center : ParagraphAlignment::Left);
    Story().CheckInvariants();
  }
}

TEST_F(FieldCalculationTest, AWholeSelectedResultStaysSelected) {
  model_->Variables().Add(u"v", std::u16string(u"longer result"));
  Field& field = Append(u"DOCVARIABLE v", u"old");
  const int32_t start = ResultStart(field);
  // Covers exactly the three characters of "old", without the marks. Afterwards the selection has
  // to cover the 13 characters of "longer result" from the same start.
  model_->Selection().SetStart(start);
  model_->Selection().SetEnd(start + 3);
  Update(field);
  EXPECT_EQ(model_->Selection().NormalizedStart(), start);
  EXPECT_EQ(model_->Selection().NormalizedEnd(), start + 13);
}

TEST_F(FieldCalculationTest, NestedFieldsAreUpdatedBeforeTheFieldThatReadsThem) {
  // DOCVARIABLE {DOCVARIABLE inner}: the inner field names the variable the outer one shows.
  model_->Variables().Add(u"inner", std::u16string(u"outer"));
  model_->Variables().Add(u"outer", std::u16string(u"shown"));
  Story().InsertText(0, u"DOCVARIABLE DOCVARIABLE inner");
  // CreateField takes a start and a length, unlike CreateFieldWithResult, which takes a start and
  // an end. "DOCVARIABLE " fills 0..11, and the inner code has 17 characters.
  Field& inner = *Story().CreateField(12, 17);
  // The inner field has added three marks to the text by now, so the outer code is 12 + 17 + 3 =
  // 32 characters long. The inner field has to exist first for this sum to be right.
  Field& outer = *Story().CreateField(0, 12 + 17 + 3);
  ASSERT_EQ(inner.Parent(), &outer);
  // The inner field first becomes "outer", which makes the outer code read as DOCVARIABLE outer
  // and gives "shown". In the opposite order the outer field would look for a variable before its
  // name is there.
  FieldUpdater(Story()).UpdateFields(UT::Normal);
  EXPECT_EQ(ResultText(inner), u"outer");
  EXPECT_EQ(ResultText(outer), u"shown");
  Story().CheckInvariants();
}

// The document's own update reaches every story through the updater the field layer gives it.
TEST_F(FieldCalculationTest, TheDocumentUpdatesTheFieldsOfItsStories) {
  Field& first = Append(u"SEQ a", u"old");
  Field& second = Append(u"SEQ a");
  model_->Stories().UpdateFields(UT::Normal);
  EXPECT_EQ(ResultText(first), u"1");
  EXPECT_EQ(ResultText(second), u"2");
  EXPECT_NE(Story().FieldOperations().FieldUpdater(), nullptr);
  // Without the field layer the document has nothing to update with.
  auto plain = DocumentModel::Create();
  plain->MainPieceTable()->InsertText(0, u"SEQ a");
  Field& loose = *plain->MainPieceTable()->CreateField(0, 5);
  // This model never got AddFieldServices, so the call has to pass quietly and leave the result
  // empty.
  plain->Stories().UpdateFields(UT::Normal);
  EXPECT_EQ(loose.GetResultLength(*plain->MainPieceTable()), 0);
}

TEST_F(FieldCalculationTest, AFieldWithDisableUpdateAndItsChildrenStayUntouched) {
  model_->Variables().Add(u"inner", std::u16string(u"outer"));
  model_->Variables().Add(u"outer", std::u16string(u"shown"));
  Story().InsertText(0, u"DOCVARIABLE DOCVARIABLE inner");
  Field& inner = *Story().CreateField(12, 17);
  Field& outer = *Story().CreateField(0, 12 + 17 + 3);
  // Only the outer field is marked. The inner one has a variable to show and would become "outer"
  // if the updater went into the children of a field it skips.
  outer.SetDisableUpdate(true);
  FieldUpdater updater(Story());
  updater.UpdateFields(UT::Normal);
  EXPECT_EQ(ResultText(inner), u"");
  EXPECT_EQ(ResultText(outer), u"");
  const UpdateFieldOperationResult not_updated{UpdateFieldResult::FieldNotUpdated, true};
  EXPECT_EQ(updater.UpdateField(outer, MailMergeDataMode::None), not_updated);
}

// A link whose result is frozen is a link all the same: on load and on every update it gets its
// target, and its result and code stay as they are.
TEST_F(FieldCalculationTest, AHyperlinkWithDisableUpdateIsALinkWithItsResultKept) {
  for (const UT type : {UT::Load, UT::Normal}) {
    SCOPED_TRACE(static_cast<int>(type));
    Field& field = Append(u"HYPERLINK \"http://example.com\" \\l \"part\"", u"shown");
    field.SetDisableUpdate(true);
    FieldUpdater(Story()).UpdateFields(type);
    // Looked up by the field's current index; the second round has two such fields in the story,
    // so a constant index would not do.
    const HyperlinkInfo* info = Story().HyperlinkInfos().TryGetHyperlinkInfo(field.Index());
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->navigate_uri, u"http://example.com");
    EXPECT_EQ(info->anchor, u"part");
    EXPECT_EQ(ResultText(field), u"shown");
    EXPECT_TRUE(field.DisableUpdate());
    Story().CheckInvariants();
  }
}

TEST_F(FieldCalculationTest, PageReferencesShowTheBookmarksPageOnceFieldsArePrepared) {
  model_->Services()->AddService<IDocumentLayoutService>(std::make_shared<PageThree>());
  Story().InsertText(0, u"target ");
  Story().Marks().CreateBookmark(0, 6, u"bm");
  Field& plain = Append(u"PAGEREF bm", u"old");
  Field& roman = Append(u"PAGEREF bm \\* ROMAN", u"old");
  Field& unknown = Append(u"PAGEREF nothing", u"old");
  // Calculated alone, without the preparation that finds the page, it shows nothing.
  Field& unprepared = Append(u"PAGEREF bm", u"old");
  Update(unprepared);
  EXPECT_EQ(ResultText(unprepared), u"");
  // The list leaves out the field updated alone above. For these three the updater finds the
  // bookmark's page before calculating: 3 from the layout service, written as III under \* ROMAN.
  // An unknown bookmark has no page, and its "old" is cleared.
  FieldUpdater(Story()).UpdateFields(FieldList{&plain, &roman, &unknown}, UT::Normal);
  EXPECT_EQ(ResultText(plain), u"3");
  EXPECT_EQ(ResultText(roman), u"III");
  EXPECT_EQ(ResultText(unknown), u"");
  Story().CheckInvariants();
}

TEST_F(FieldCalculationTest, APageReferenceWithHLinksToTheBookmark) {
  model_->Services()->AddService<IDocumentLayoutService>(std::make_shared<PageThree>());
  Story().InsertText(0, u"target ");
  Story().Marks().CreateBookmark(0, 6, u"bm");
  Field& field = Append(u"PAGEREF bm \\h \\* ROMAN", u"old");
  FieldUpdater(Story()).UpdateFieldAndNestedFields(field);
  // With \h the result is itself a hyperlink field placed inside the PAGEREF, hence two fields.
  // The nested link is listed before its parent and so has index 0.
  ASSERT_EQ(Story().Fields().Count(), 2);
  const Field& link = *Story().Fields().GetItem(0);
  EXPECT_EQ(link.Parent(), &field);
  EXPECT_EQ(ResultText(link), u"3");  // the switches of PAGEREF do not write the link's text
  EXPECT_EQ(Story().GetHyperlinkInfo(link).anchor, u"bm");
  Story().CheckInvariants();
}

struct SequenceCase {
  std::vector<std::u16string> codes;
  std::vector<std::u16string> results;
};

// \c repeats the last number, so 1, 2 is followed by 2 again, and \r 10 sets the number from which
// the next field goes on to 11. Identifiers differ by case: FIGURE counts apart from Figure. \h
// hides the number but still counts it, and a number format in the code makes it visible again,
// which gives "", "ii", "III".
TEST_F(FieldCalculationTest, SequenceFieldsCountTheirIdentifierInFieldOrder) {
  const std::vector<SequenceCase> cases = {
      {{u"SEQ Figure", u"SEQ Figure", u"SEQ Figure"}, {u"1", u"2", u"3"}},
      {{u"SEQ Figure", u"SEQ Figure", u"SEQ Figure \\c"}, {u"1", u"2", u"2"}},
      {{u"SEQ Figure", u"SEQ Figure \\r 10", u"SEQ Figure"}, {u"1", u"10", u"11"}},
      {{u"SEQ Figure", u"SEQ Table", u"SEQ FIGURE", u"SEQ Figure"}, {u"1", u"1", u"1", u"2"}},
      {{u"SEQ Figure \\h", u"SEQ Figure \\h \\* roman", u"SEQ Figure \\* ROMAN"},
       {u"", u"ii", u"III"}},
      // No identifier, no sequence: nothing is shown, and the others count on.
      {{u"SEQ", u"SEQ \\c", u"SEQ a"}, {u"", u"", u"1"}},
  };
  for (const SequenceCase& c : cases) {
    // A fresh model for each case, so that counting starts at 1 again. The services from SetUp
    // went with the old model and have to be added to this one.
    model_ = DocumentModel::Create();
    AddFieldServices(*model_);
    std::vector<Field*> fields;
    for (const std::u16string& code : c.codes) {
      fields.push_back(&Append(code, u"old"));
      Story().InsertText(Story().DocumentEndLogPosition(), u" ");
    }
    FieldUpdater(Story()).UpdateFields(UT::Normal);
    std::vector<std::u16string> results;
    // Read only after the whole update, since all fields are numbered in one pass.
    for (Field* field : fields) results.push_back(ResultText(*field));
    EXPECT_EQ(results, c.results) << Utf16ToUtf8(c.codes.back());
  }
}

// The numbers counted before a field that comes or goes are kept; those from it on are counted
// again, also when a later field is updated alone.
TEST_F(FieldCalculationTest, SequenceNumbersFollowAFieldAddedOrRemovedBeforeThem) {
  Field& first = Append(u"SEQ Figure", u"old");
  Append(u"SEQ Figure", u"old");
  Field& last = Append(u"SEQ Figure", u"old");
  FieldUpdater(Story()).UpdateFields(UT::Normal);
  ASSERT_EQ(ResultText(last), u"3");
  // The position right behind the first field's end mark, so the new field lands between the first
  // and the second.
  const int32_t second_start = Story().GetRunLogPosition(first.LastRunIndex()) + 1;
  Story().InsertText(second_start, u"SEQ Figure");
  Story().CreateField(second_start, 10);
  // Only the last field is updated. The new field still shows nothing and the second still shows
  // its old number, so 4 has to come from counting the codes and not from the numbers on show.
  // With the first field removed the same count gives 3.
  Update(last);
  EXPECT_EQ(ResultText(last), u"4");
  Story().RemoveField(first);
  Update(last);
  EXPECT_EQ(ResultText(last), u"3");
  Story().CheckInvariants();
}

// Typing on in a code grows its last run rather than adding one: the numbers from that field
// on are counted again all the same.
TEST_F(FieldCalculationTest, SequenceNumbersFollowACodeTypedOn) {
  Append(u"SEQ A", u"old");
  Field& second = Append(u"SEQ A", u"old");
  Field& last = Append(u"SEQ A", u"old");
  // The position of the separator: text inserted here goes to the end of the code.
  const int32_t code_end = Story().GetRunLogPosition(second.Code().End());
  Story().InsertText(code_end, u" ");
  // Uses Calculate, so the story is left unchanged and the run counts compared below are those of
  // the typing alone.
  const auto number = [&](Field& field) {
    std::unique_ptr<CalculateFieldResult> result = Calculate(field);
    return result ? result->Value().Text() : std::u16string(u"none");
  };
  // Has the sequence counted once before the code changes, so the next call must notice the change
  // instead of giving the numbers already counted.
  ASSERT_EQ(number(last), u"3");
  const int32_t runs = Story().Runs().Count();
  Story().InsertText(code_end + 1, u"\\c");
  ASSERT_EQ(Story().Runs().Count(), runs);  // typed on in the run just made
  // With \c the second field repeats 1, and the last one goes on to 2.
  EXPECT_EQ(number(last), u"2");
}

// The two numbers index by_number in the test. A start behind the end stands for a selection made
// backwards.
struct LookupCase {
  int32_t start;
  int32_t end;
  int by_selection;  // 0: none, 1: the first field, 2: the second, 3: the outer field
  int topmost;
};

TEST_F(FieldCalculationTest, FieldsAreFoundUnderTheCaretAndTheSelection) {
  // "{a|b}{c|d}x {o {i|j} |r}": two neighbours, then an outer field with a field in its code.
  // Log positions: 0 '{', 1 a, 2 '|', 3 b, 4 end; 5 '{', 6 c, 7 '|', 8 d, 9 end; 10 x, 11 ' ';
  // 12 '{', 13 o, 14 ' ', 15 '{', 16 i, 17 '|', 18 j, 19 end, 20 ' ', 21 '|', 22 r, 23 end.
  Story().InsertText(0, u"abcdx o ij r");
  // Positions given here already include the marks of the fields made before. "c" is at 2 in the
  // plain text and at 5 once the first field exists, and the nested field has to be made before
  // the outer one, whose code end at 20 counts the inner marks.
  Field* first = Story().CreateFieldWithResult(0, 1, 1);
  Field* second = Story().CreateFieldWithResult(5, 6, 1);
  Field* inner = Story().CreateFieldWithResult(14, 15, 1);
  Field* outer = Story().CreateFieldWithResult(12, 20, 1);
  ASSERT_EQ(Story().GetRunLogPosition(outer->Result().Start()), 22);
  ASSERT_EQ(inner->Parent(), outer);
  Field* by_number[] = {nullptr, first, second, outer};
  const std::vector<LookupCase> cases = {
      {3, 3, 1, 1},    // a caret in a result
      {10, 10, 0, 0},  // a caret outside every field
      {1, 5, 1, 1},    // from the code to just after the result's end
      {3, 8, 0, 0},    // across two neighbouring fields
      {8, 3, 0, 0},    // the same, selected backwards
      {13, 18, 0, 3},  // from the outer code into the nested field
      {13, 22, 3, 3},  // within the outer field
  };
  // Row 13..18 sets the two lookups apart: the selection starts in the outer code and ends inside
  // the nested field, so the first lookup finds none while the topmost one finds the outer field.
  // Two neighbours share no field, in either direction of the selection.
  for (const LookupCase& c : cases) {
    model_->Selection().SetStart(c.start);
    model_->Selection().SetEnd(c.end);
    EXPECT_EQ(FieldController::FindFieldBySelection(model_->Selection()), by_number[c.by_selection])
        << c.start << ".." << c.end;
    EXPECT_EQ(FieldController::FindTopmostFieldBySelection(model_->Selection()),
              by_number[c.topmost])
        << c.start << ".." << c.end;
  }
  const int32_t run_in_result = first->Result().Start();
  // The same run is given twice. With true the field around it is found; with false the run is
  // disregarded and the answer is null.
  EXPECT_EQ(FieldController::FindFieldByHitTestResult({&Story(), true, run_in_result}), first);
  EXPECT_EQ(FieldController::FindFieldByHitTestResult({&Story(), false, run_in_result}), nullptr);
}

// In a header or footer, and in a text box that stands in one, the page count is a run that the
// layout writes with the field's switches; in the main story it is the count the last layout
// reported. PAGE without a layout to ask is such a run too.
TEST_F(FieldCalculationTest, APageCountInAHeaderIsARunTheLayoutWrites) {
  model_->ExtendedDocumentProperties().pages = 12;
  Section& section = *model_->Sections().GetItem(0);
  section.Headers().Add(RichEditHeaderFooterType::Odd);
  PieceTable& header = DocumentModel::PieceTableOf(*section.InnerOddPageHeader());
  FloatingObjectAnchorRun* anchor = InsertFloatingObjectAnchor(header, 0);
  TextBoxContentType* box = TextBoxContentType::Create(*model_);
  // Ties the box to the anchor in the header. Only through this link can the lookup below get from
  // the box's text to the header.
  anchor->SetContent(std::make_unique<TextBoxFloatingObjectContent>(*anchor, box));
  EXPECT_EQ(&NumPagesField::GetTopLevelPieceTable(box->PieceTable()), &header);
  EXPECT_EQ(&NumPagesField::GetTopLevelPieceTable(Story()), &Story());

  // What a row expects: whether the result is a run written by the layout instead of plain text,
  // and whether that run asks to be worked out again on secondary formatting.
  struct Case {
    std::u16string code;
    PieceTable* story;
    bool layout_dependent;
    bool recalculated;
  };
  const std::vector<Case> cases = {
      {u"NUMPAGES \\* roman", &Story(), false, false},
      {u"NUMPAGES \\* roman", &header, true, true},
      {u"NUMPAGES \\* roman", &box->PieceTable(), true, true},
      {u"PAGE \\* roman", &Story(), true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Utf16ToUtf8(c.code));
    PieceTable& story = *c.story;
    // Depends on the story alone and not on the field, so the PAGE row in the main story expects
    // false here although its result is a layout run all the same.
    EXPECT_EQ(NumPagesField::ShouldInsertLayoutDependentRun(story), c.story != &Story());
    const int32_t start = story.DocumentEndLogPosition();
    story.InsertText(start, c.code + u"old");
    const auto code_length = static_cast<int32_t>(c.code.size());
    Field& field = *story.CreateFieldWithResult(start, start + code_length, 3);
    UpdateFieldOperation(story, MailMergeDataMode::None).Execute(field, UT::Normal);
    story.CheckInvariants();
    // The three characters of "old" have to give way to a single run, be it text or a layout run.
    // The checks after this look at that one run.
    ASSERT_EQ(field.Result().End() - field.Result().Start(), 1);
    const TextRunBase& run = *story.Run(field.Result().Start());
    if (!c.layout_dependent) {
      EXPECT_EQ(story.GetRunText(field.Result().Start()), u"xii");
      continue;
    }
    ASSERT_EQ(run.Kind(), RunKind::LayoutDependentText);
    // The cast relies on the run kind asserted just before.
    const FieldResultFormatting& formatting =
        *static_cast<const LayoutDependentTextRun&>(run).FieldResultFormatting();
    EXPECT_EQ(formatting.RecalculateOnSecondaryFormatting(), c.recalculated);
    // No layout is passed, so the stored count of 12 is written with the field's switch as "xii".
    // The PAGE row expects this number too, having no page to ask for.
    EXPECT_EQ(formatting.GetValue(nullptr, *model_), u"xii");
  }
}

// Lays out a footer for page 3 of a section numbered in lower-case roman.
class ThirdPageInRoman final : public ILayoutDependentTextFormatter {
 public:
  explicit ThirdPageInRoman(DocumentModel& model) : model_(model) {
    // Changes the model handed in, not just this object: from here on the section numbers its
    // pages in roman.
    model.Sections().GetItem(0)->PageNumbering().SetNumberingFormat(NumberingFormat::LowerRoman);
  }
  // The return type needs its namespace because inside the class the name PieceTable means this
  // method.
  qw::PieceTable& PieceTable() const override { return *model_.MainPieceTable(); }
  int32_t CurrentLogPosition() const override { return 0; }
  int32_t IncrementCounter(std::u16string_view, int32_t) override { return 0; }
  const Section* CurrentSection() const override { return model_.Sections().GetItem(0); }
  int32_t PageNumberSourceOrdinal() const override { return 3; }

 private:
  DocumentModel& model_;
};

// An empty numeric picture means that the field has no such switch, which is not the same as a
// switch with an empty picture.
struct LayoutNumberCase {
  std::optional<std::u16string> numeric;
  std::vector<std::u16string> general;
  std::u16string page;
  std::u16string page_count;
};

// The page numbers the layout writes: the section's format only where no switch writes the
// number, and plain digits where a switch cannot, since this runs while laying out.
TEST_F(FieldCalculationTest, LayoutNumbersFollowTheSwitchesOrTheSectionsFormat) {
  model_->ExtendedDocumentProperties().pages = 12;
  // With exceptions off, a switch that cannot write the number falls back to plain digits. "Bogus"
  // therefore gives "3" and not the section's "iii", which is kept for fields whose switches do
  // not concern the number, such as MERGEFORMAT. ALPHABETIC writes 3 as C and 12 as L.
  model_->Options().FieldOptions().SetThrowExceptionOnInvalidFormatSwitch(false);
  ThirdPageInRoman page_three(*model_);
  const std::vector<LayoutNumberCase> cases = {
      {std::nullopt, {}, u"iii", u"12"},
      {std::nullopt, {u"MERGEFORMAT"}, u"iii", u"12"},
      {u"00", {}, u"03", u"12"},
      {std::nullopt, {u"ALPHABETIC"}, u"C", u"L"},
      {std::nullopt, {u"Bogus"}, u"3", u"12"},
      {u"0 'unclosed", {}, u"3", u"12"},
  };
  for (const LayoutNumberCase& c : cases) {
    const PageFieldResultFormatting page(c.numeric, c.general);
    const NumPagesFieldResultFormatting count(c.numeric, c.general);
    EXPECT_EQ(page.GetValue(&page_three, *model_), c.page);
    // Goes through a clone to show that the copy carries the switches along. The count needs no
    // layout formatter, so null is passed.
    EXPECT_EQ(count.Clone()->GetValue(nullptr, *model_), c.page_count);
  }
  // The same "Bogus" switch that gave plain digits above now has to throw, so the option is read
  // when the value is written.
  model_->Options().FieldOptions().SetThrowExceptionOnInvalidFormatSwitch(true);
  EXPECT_THROW(PageFieldResultFormatting(std::nullopt, {u"Bogus"}).GetValue(&page_three, *model_),
               Exception);
}

}  // namespace
}  // namespace qw
