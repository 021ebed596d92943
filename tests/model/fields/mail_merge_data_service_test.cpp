/*
 * The tests follow a record from a data source through a mail merge data service into the fields
 * of a document. A source built in memory or from delimited text is bound to a data controller,
 * the service answers values by column name for the controller's current record, and updated
 * fields show them. A merge run gets a service and controller of its own, so walking its records
 * leaves the document's service alone. The last tests cover how the field services are registered
 * with a document model, both on request and from the factories registered at start-up.
 */
#include "model/fields/mail_merge_data_service.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/exception.h"
#include "model/core/control_event_args.h"
#include "model/core/display_options.h"
#include "model/core/service_manager.h"
#include "model/document/document_events.h"
#include "model/document/document_mail_merge.h"
#include "model/document/document_model.h"
#include "model/document/document_options.h"
#include "model/document/document_service_factories.h"
#include "model/document/document_service_registry.h"
#include "model/document/piece_table.h"
#include "model/fields/field_calculator_service.h"
#include "model/fields/update_field_operation.h"

namespace qw {
namespace {

using Rows = std::vector<std::vector<std::u16string>>;

// The column count comes from the header and not from the row, so a row with fewer cells than the
// header still yields a full row here.
Rows AllRows(const InMemoryMailMergeDataSource& source) {
  Rows rows;
  for (int32_t r = 0; r < source.RecordCount(); ++r) {
    rows.emplace_back();
    for (int32_t c = 0; c < static_cast<int32_t>(source.ColumnNames().size()); ++c)
      rows.back().push_back(source.GetValue(r, c));
  }
  return rows;
}

TEST(MailMergeDataSource, CsvCellsMayQuoteDelimitersQuotesAndLineBreaks) {
  // The text mixes both line endings, a quoted delimiter, doubled quotes that stand for one quote,
  // and a line break inside quotes. The empty line between the second and third records yields no
  // record, and "short" lacks its second cell, so three records of two cells are expected.
  auto source = InMemoryMailMergeDataSource::FromCsv(
      u"Name,City\r\n\"Smith, J\",\"Say \"\"hi\"\"\"\n\"two\nlines\",\n\nshort\n");
  EXPECT_EQ(source->ColumnNames(), (std::vector<std::u16string>{u"Name", u"City"}));
  EXPECT_EQ(AllRows(*source),
            (Rows{{u"Smith, J", u"Say \"hi\""}, {u"two\nlines", u""}, {u"short", u""}}));
  // The delimiter can be chosen, and a last line without a line break still counts as a record.
  EXPECT_EQ(InMemoryMailMergeDataSource::FromCsv(u"a;b\n1;2", u';')->GetValue(0, 1), u"2");
  EXPECT_EQ(InMemoryMailMergeDataSource::FromCsv(u"")->RecordCount(), 0);
  // A quote still open at the end of the text is an error; the rest is not taken as a cell.
  EXPECT_THROW(InMemoryMailMergeDataSource::FromCsv(u"a\n\"open"), Exception);
}

class MailMergeDataServiceTest : public ::testing::TestWithParam<bool> {
 protected:
  // The same records, given in memory or read from delimited text.
  std::shared_ptr<IMailMergeDataSource> Source() const {
    // The parameter picks the reader; the values must match those below cell for cell, as the
    // tests expect the same results from either.
    if (GetParam()) return InMemoryMailMergeDataSource::FromCsv(u"Name,City\nAnn,Oslo\nBob,Rome\n");
    return std::make_shared<InMemoryMailMergeDataSource>(
        std::vector<std::u16string>{u"Name", u"City"}, Rows{{u"Ann", u"Oslo"}, {u"Bob", u"Rome"}});
  }
};

TEST_P(MailMergeDataServiceTest, TheDocumentsServiceAnswersValuesOfTheCurrentRecord) {
  std::shared_ptr<IMailMergeDataSource> source = Source();
  auto model = DocumentModel::Create();
  // The options receive a bare pointer, so the test keeps ownership. The source is declared before
  // the model and is therefore destroyed after it.
  model->Options().MailMergeOptions().SetDataSource(source.get());
  AddFieldServices(*model);
  std::shared_ptr<IMailMergeDataService> merge =
      model->Services()->GetService<IMailMergeDataService>();
  std::shared_ptr<IFieldDataService> fields = model->Services()->GetService<IFieldDataService>();
  ASSERT_NE(merge, nullptr);
  // The cast converts to the base interface so that addresses can be compared: one object has to
  // answer both lookups.
  EXPECT_EQ(static_cast<IFieldDataService*>(merge.get()), fields.get());

  EXPECT_TRUE(fields->BoundMode());
  const auto view = MailMergeDataMode::ViewMergedData;
  // Without merged data the service answers a placeholder made of the column name. The mode is
  // passed per call, so the next request gets the real value from the same record.
  EXPECT_EQ(fields->GetFieldValue(u"City", false, MailMergeDataMode::None),
            Value(std::u16string(u"<<City>>")));
  EXPECT_EQ(fields->GetFieldValue(u"City", false, view), Value(std::u16string(u"Oslo")));
  // An unknown column reads blank, never a cell at index -1.
  EXPECT_EQ(fields->GetFieldValue(u"Zip", false, view), Value(std::u16string(u"")));
  // The service starts at record 0, so one step reaches Bob at 1. The next step fails because
  // there are two records, and it leaves the position at 1, which is why the field below shows
  // Bob.
  EXPECT_TRUE(merge->MoveNextRecord());
  EXPECT_EQ(merge->GetActiveRecord(), 1);
  EXPECT_EQ(fields->GetFieldValue(u"Name", false, view), Value(std::u16string(u"Bob")));
  EXPECT_FALSE(merge->MoveNextRecord());
  EXPECT_EQ(merge->GetRecordCount(), 2);

  // A MERGEFIELD shows the column of the current record.
  PieceTable& story = *model->MainPieceTable();
  story.InsertText(0, u"MERGEFIELD Name");
  // 15 is the length of "MERGEFIELD Name": ten letters, a space and four letters.
  Field& field = *story.CreateField(0, 15);
  UpdateFieldOperation(story, view).Execute(field, UpdateFieldOperationType::Normal);
  // The result's start is a run index, so it is converted to a log position before the text is
  // read.
  EXPECT_EQ(story.GetPlainText(story.GetRunLogPosition(field.Result().Start()),
                               field.GetResultLength(story)),
            u"Bob");
}

TEST_P(MailMergeDataServiceTest, AMergeRunWalksItsOwnControllerFromTheFirstRecord) {
  std::shared_ptr<IMailMergeDataSource> source = Source();
  MailMergeDataService document_service(MailMergeDataService::CreateDataController());
  // This controller has no data source, so the service is unbound, and asking it for a value
  // throws instead of giving a placeholder.
  EXPECT_FALSE(document_service.BoundMode());
  EXPECT_THROW(document_service.GetFieldValue(u"Name", false, MailMergeDataMode::None), Exception);
  MailMergeOptions options;
  EXPECT_EQ(document_service.StartMailMerge(options), nullptr);  // no data source anywhere

  options.SetDataSource(source.get());
  // The run takes its source from the options passed in, not from the service that starts it,
  // which stays unbound.
  std::shared_ptr<IMailMergeDataService> run = document_service.StartMailMerge(options);
  ASSERT_NE(run, nullptr);
  EXPECT_EQ(run->GetActiveRecord(), 0);
  EXPECT_TRUE(run->MoveNextRecord());
  EXPECT_FALSE(document_service.BoundMode());  // the document's own controller is untouched
  // Ending the run unbinds its service, though the test still holds a pointer to it.
  document_service.EndMailMerge(*run);
  EXPECT_FALSE(run->BoundMode());

  // The text has a header but no data line, so the source has a column and zero records. That is
  // refused in the same way as having no source.
  const auto empty = InMemoryMailMergeDataSource::FromCsv(u"Name\n");
  options.SetDataSource(empty.get());
  EXPECT_EQ(document_service.StartMailMerge(options), nullptr);  // no record to merge
}

TEST_P(MailMergeDataServiceTest, MappedNamesTakeTheirColumnAndOthersTheColumnOfTheirName) {
  std::shared_ptr<IMailMergeDataSource> source = Source();
  auto controller = MailMergeDataService::CreateDataController();
  controller->SetDataSource(source.get());
  MailMergeDataService service(controller);
  MailMergeProperties properties;
  auto map = std::make_shared<FieldMapData>();
  // Index 1 is the City column, counted from 0, so "Town" becomes a second name for it.
  map->SetColumnIndex(1);
  map->SetMappedName(u"Town");
  map->SetColumnName(u"City");
  properties.DataSourceObjectProperties().RegisterMapData(map);
  service.SetMailMergeProperties(&properties);
  const auto view = MailMergeDataMode::ViewMergedData;
  // The second argument turns the mapping on. With it "Town" leads to column 1 and gives Oslo;
  // without it a column called "Town" is looked for and none exists. "Name" has no mapping, so it
  // falls back to the column of that name even with the mapping on.
  EXPECT_EQ(service.GetFieldValue(u"Town", true, view), Value(std::u16string(u"Oslo")));
  EXPECT_EQ(service.GetFieldValue(u"Town", false, view), Value(std::u16string(u"")));
  EXPECT_EQ(service.GetFieldValue(u"Name", true, view), Value(std::u16string(u"Ann")));
  EXPECT_EQ(service.GetMappedColumnIndex(u"City", false), 1);
}

TEST_P(MailMergeDataServiceTest, SwitchingMergedDataUpdatesEveryFieldOnce) {
  std::shared_ptr<IMailMergeDataSource> source = Source();
  auto model = DocumentModel::Create();
  AddFieldServices(*model);
  model->Options().MailMergeOptions().SetDataSource(source.get());
  PieceTable& story = *model->MainPieceTable();
  story.InsertText(0, u"MERGEFIELD Name DOCVARIABLE v");
  Field& merge = *story.CreateField(0, 15);
  story.CreateField(18, 13);
  // The counter measures update passes: the handler runs when the variable field is calculated, so
  // a second pass over the fields would show up as an extra count.
  int32_t asked = 0;
  model->Events().CalculateDocumentVariable().Add(
      [&asked](DocumentModel*, CalculateDocumentVariableEventArgs& args) {
        ++asked;
        args.SetValue(std::u16string(u"x"));
        args.SetHandled(true);
      });
  // The position and length are looked up afresh on each call because an update replaces the
  // result, for example the three characters of "Ann" with the eight of "<<Name>>".
  auto shown = [&] {
    return story.GetPlainText(story.GetRunLogPosition(merge.Result().Start()),
                              merge.GetResultLength(story));
  };
  // Setting the option is enough to refresh the fields; the test makes no update call of its own.
  model->Options().MailMergeOptions().SetViewMergedData(true);
  EXPECT_EQ(shown(), u"Ann");
  EXPECT_EQ(asked, 1);
  model->Options().MailMergeOptions().SetViewMergedData(false);
  EXPECT_EQ(shown(), u"<<Name>>");
  EXPECT_EQ(asked, 2);
}

// The document registers the fields' services through their factories, each once however often
// they are offered: one data service, over the document's own data controller, answers the mail
// merge and the fields, and a second offer neither replaces a service nor updates fields twice.
TEST(DocumentServices, TheFieldServicesAreRegisteredOnceOverTheDocumentsController) {
  auto model = DocumentModel::Create();
  ServiceManager& services = *model->Services();
  // A new model has no calculator yet, so the one found later must come from AddFieldServices.
  EXPECT_EQ(services.GetService<IFieldCalculatorService>(), nullptr);
  AddFieldServices(*model);
  const std::shared_ptr<IFieldCalculatorService> calculator =
      services.GetService<IFieldCalculatorService>();
  const std::shared_ptr<IMailMergeDataService> merge = services.GetService<IMailMergeDataService>();
  ASSERT_NE(calculator, nullptr);
  ASSERT_NE(merge, nullptr);
  EXPECT_EQ(static_cast<IFieldDataService*>(merge.get()),
            services.GetService<IFieldDataService>().get());
  // The addresses are compared because an equal but separate controller would not share the
  // document's current record.
  EXPECT_EQ(&static_cast<MailMergeDataService&>(*merge).GetDataController(),
            model->MailMerge().MailMergeDataController().get());
  // The format layer is not part of this program: no managers.
  EXPECT_EQ(model->ServiceRegistry().GetImportManagerService(), nullptr);
  EXPECT_EQ(model->ServiceRegistry().GetExportManagerService(), nullptr);

  AddFieldServices(*model);
  // The pointers taken before the second offer must still be the registered ones; a service of the
  // same type but newly made would fail here.
  EXPECT_EQ(services.GetService<IFieldCalculatorService>(), calculator);
  EXPECT_EQ(services.GetService<IMailMergeDataService>(), merge);
  PieceTable& story = *model->MainPieceTable();
  story.InsertText(0, u"DOCVARIABLE v");
  story.CreateField(0, 13);
  int32_t asked = 0;
  model->Events().CalculateDocumentVariable().Add(
      [&asked](DocumentModel*, CalculateDocumentVariableEventArgs& args) {
        ++asked;
        args.SetValue(std::u16string(u"x"));
        args.SetHandled(true);
      });
  // One switch of the option must cause one update pass. A second subscription left by the
  // repeated offer would calculate the variable twice and make the count 2.
  model->Options().MailMergeOptions().SetViewMergedData(true);
  EXPECT_EQ(asked, 1);
}

// What the program registers at start-up every new model registers when it is made, and keeps
// over a reinitialisation.
TEST(DocumentServices, ANewModelRegistersTheFactoriesRegisteredAtStartUp) {
  // This is a reference to the shared registry, while the next line takes a copy of it. Without
  // the reference the Include below would change a local object and the new model would not see
  // it.
  DocumentServiceFactories& registered = RegisteredDocumentServiceFactories();
  const DocumentServiceFactories saved = registered;
  registered.Include(FieldServiceFactories());
  auto model = DocumentModel::Create();
  // The registry is restored as soon as the model exists, so later tests are unaffected. The model
  // keeps the services it was given, and the model created at the end has none.
  registered = saved;
  const std::shared_ptr<IFieldCalculatorService> calculator =
      model->Services()->GetService<IFieldCalculatorService>();
  EXPECT_NE(calculator, nullptr);
  EXPECT_NE(model->Services()->GetService<IFieldDataService>(), nullptr);
  model->Reinitialize();
  EXPECT_EQ(model->Services()->GetService<IFieldCalculatorService>(), calculator);
  EXPECT_EQ(DocumentModel::Create()->Services()->GetService<IFieldCalculatorService>(), nullptr);
}

// Bool() runs each parameterised test twice, with false for the source in memory and true for the
// delimited text, and the lambda names the runs.
INSTANTIATE_TEST_SUITE_P(Sources, MailMergeDataServiceTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return info.param ? "Csv" : "InMemory";
                         });

}  // namespace
}  // namespace qw
