// A mail merge from a template into a target document: records as paragraphs, sections or joined
// tables, mapped merge fields, what an unbound document does, the events and their cancelling.
#include "model/fields/mail_merge_helper.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "model/core/control_event_args.h"
#include "model/core/display_options.h"
#include "model/core/hyphenation_service.h"
#include "model/document/document_mail_merge.h"
#include "model/document/document_model.h"
#include "model/document/document_options.h"
#include "model/document/piece_table.h"
#include "model/document/section.h"
#include "model/document/section_collection.h"
#include "model/document/section_headers_footers.h"
#include "model/fields/field_calculator_service.h"
#include "model/fields/field_updater.h"
#include "model/fields/mail_merge_data_service.h"
#include "model/tables/piece_table_tables.h"
#include "model/tables/story_tables.h"

namespace qw {
namespace {

using Rows = std::vector<std::vector<std::u16string>>;

class MailMergeHelperTest : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    // The same records, given in memory or read from delimited text.
    if (GetParam())
      source_ = InMemoryMailMergeDataSource::FromCsv(u"Name,City\nAnn,Oslo\nBob,Rome\nCy,Bonn\n");
    else
      source_ = std::make_shared<InMemoryMailMergeDataSource>(
          std::vector<std::u16string>{u"Name", u"City"},
          Rows{{u"Ann", u"Oslo"}, {u"Bob", u"Rome"}, {u"Cy", u"Bonn"}});
    AddFieldServices(*template_);
    AddFieldServices(*target_);
    // The options get a bare pointer and source_ keeps the object alive. It is declared before the
    // models and the options, so it is destroyed after them.
    options_.SetDataSource(source_.get());
  }

  PieceTable& Template() { return *template_->MainPieceTable(); }
  PieceTable& Target() { return *target_->MainPieceTable(); }
  // "Dear " and a MERGEFIELD of the code.
  void Letter(std::u16string_view code = u"MERGEFIELD Name") {
    Template().InsertText(0, u"Dear ");
    // "Dear " fills positions 0 to 4, so the code starts at 5. CreateField then turns that stretch
    // of plain text into a field, which is why the text has to be inserted first.
    Template().InsertText(5, code);
    Template().CreateField(5, static_cast<int32_t>(code.size()));
  }
  // The helper is built for one merge and writes into whatever target_ points to at that moment,
  // so a test can swap in a new target and merge again.
  void Merge() { MailMergeHelper(nullptr, *template_, options_).ExecuteMailMerge(*target_); }
  std::u16string TargetText() {
    // The range stops before the mark of the last paragraph, so the text of three records has two
    // line breaks and none at the end.
    return Target().GetPlainText(0, Target().DocumentEndLogPosition());
  }

  std::shared_ptr<IMailMergeDataSource> source_;
  std::unique_ptr<DocumentModel> template_ = DocumentModel::Create();
  std::unique_ptr<DocumentModel> target_ = DocumentModel::Create();
  MailMergeOptions options_;
};

TEST_P(MailMergeHelperTest, EachRecordIsANewParagraphWithItsValues) {
  Letter();
  Merge();
  EXPECT_EQ(TargetText(), u"Dear Ann\r\nDear Bob\r\nDear Cy");
  // No merge mode has been set, and by default the records share one section.
  EXPECT_EQ(target_->Sections().Count(), 1);
  EXPECT_EQ(Target().Fields().Count(), 0);  // the final merge leaves the values only
  Target().CheckInvariants();
}

TEST_P(MailMergeHelperTest, EachRecordIsANewSectionOnANewPageWithTheTemplatesHeaders) {
  Letter();
  // The header belongs to the template's first section and is a story of its own, so its text is
  // inserted there and not in the main story.
  Section& section = *template_->Sections().GetItem(0);
  section.Headers().Add(RichEditHeaderFooterType::Odd);
  PieceTable& header =
      DocumentModel::PieceTableOf(*section.Headers().GetObjectCore(RichEditHeaderFooterType::Odd));
  header.InsertText(0, u"Head");
  options_.SetMergeMode(RichEditMergeMode::NewSection);
  for (bool linked : {false, true}) {
    SCOPED_TRACE(linked);
    // Each pass needs an empty target, or its sections would be counted together with those of the
    // pass before. A new model also starts without the field services, so they are added again.
    target_ = DocumentModel::Create();
    AddFieldServices(*target_);
    options_.SetHeaderFooterLinkToPrevious(linked);
    Merge();
    ASSERT_EQ(target_->Sections().Count(), 3);
    // The loop starts at 1 because the new page is expected of the sections that follow another;
    // the first section's start type is not checked.
    for (int32_t i = 1; i < 3; ++i)
      EXPECT_EQ(target_->Sections().GetItem(i)->GeneralSettings().StartType(),
                RichEditSectionStartType::NextPage);
    const SectionHeaderFooterBase* copied =
        target_->Sections().GetItem(2)->Headers().GetObjectCore(RichEditHeaderFooterType::Odd);
    // The linked pass is checked for its sections only. The unlinked pass goes on to require that
    // the third section has a header of its own with the template's text.
    if (linked) continue;
    ASSERT_NE(copied, nullptr);
    PieceTable& copied_story = DocumentModel::PieceTableOf(*copied);
    EXPECT_EQ(copied_story.GetPlainText(0, copied_story.DocumentEndLogPosition()), u"Head");
    Target().CheckInvariants();
  }
}

TEST_P(MailMergeHelperTest, JoinTablesMakesOneTableOfTheRecordsTables) {
  // A one-cell table holding the field, then the story's empty last paragraph.
  InsertTable(Template(), 0, 1, 1);
  // Position 0 lies in the table's only cell, so the text lands there, and its 15 characters
  // become the field.
  Template().InsertText(0, u"MERGEFIELD City");
  Template().CreateField(0, 15);
  options_.SetMergeMode(RichEditMergeMode::JoinTables);
  Merge();
  const StoryTables* tables = FindStoryTables(Target());
  ASSERT_NE(tables, nullptr);
  // Three records give three copies of a one-row table. Joined, they must count as one table with
  // three rows and not as three tables.
  ASSERT_EQ(tables->Tables().Count(), 1);
  EXPECT_EQ(tables->Tables().GetTable(0)->Rows().Count(), 3);
  EXPECT_EQ(TargetText(), u"Oslo\r\nRome\r\nBonn");
  Target().CheckInvariants();
}

TEST_P(MailMergeHelperTest, AMappedNameTakesItsColumnAndOthersTheColumnOfTheirName) {
  auto map = std::make_shared<FieldMapData>();
  // Column 1 is City, so a field that asks for "Town" with mapping on reads Oslo, Rome and Bonn.
  map->SetColumnIndex(1);
  map->SetMappedName(u"Town");
  map->SetColumnName(u"City");
  MailMergeProperties properties;
  properties.DataSourceObjectProperties().RegisterMapData(map);
  // The setter is called on the concrete class, hence the downcast. The properties go to the
  // template's own service, and the expected text shows that the merge applies them too.
  std::static_pointer_cast<MailMergeDataService>(
      template_->Services()->GetService<IMailMergeDataService>())
      ->SetMailMergeProperties(&properties);
  // The "\m" switch asks for the mapped name. The second field has no such switch and reads the
  // column called Name.
  Letter(u"MERGEFIELD Town \\m");
  Template().InsertText(Template().DocumentEndLogPosition(), u" of MERGEFIELD Name");
  const int32_t end = Template().DocumentEndLogPosition();
  // The start is counted back from the end: the code is the last 15 characters of the story.
  // Counting from the front would have to allow for the marks the first field added.
  Template().CreateField(end - 15, 15);
  Merge();
  EXPECT_EQ(TargetText(), u"Dear Oslo of Ann\r\nDear Rome of Bob\r\nDear Bonn of Cy");
}

TEST_P(MailMergeHelperTest, WithoutADataSourceNothingIsMergedAndNoEventRaised) {
  Letter();
  int32_t events = 0;
  // The generic parameters let one lambda serve both events, whose argument types differ.
  auto count = [&events](auto*, auto&) { ++events; };
  template_->MailMerge().MailMergeStarted().Add(count);
  template_->MailMerge().MailMergeFinished().Add(count);
  // This undoes the source that SetUp put into the options, leaving the merge nothing to read.
  options_.SetDataSource(nullptr);
  Merge();
  EXPECT_EQ(events, 0);
  EXPECT_EQ(TargetText(), u"");
  // The unbound template's field shows its placeholder.
  FieldUpdater(Template()).UpdateFields(UpdateFieldOperationType::Normal);
  const Field& field = *Template().Fields().GetItem(0);
  // Comparing the first two characters is enough to tell the placeholder from a value, as it opens
  // with them.
  EXPECT_EQ(Template().GetPlainText(Template().GetRunLogPosition(field.Result().Start()), 2),
            u"<<");
}

TEST_P(MailMergeHelperTest, EventsRunInOrderAndACancelledRecordEndsTheMerge) {
  Letter();
  std::vector<std::u16string> seen;
  template_->MailMerge().MailMergeStarted().Add(
      [&](DocumentModel*, MailMergeStartedEventArgs&) { seen.push_back(u"started"); });
  template_->MailMerge().MailMergeRecordStarted().Add(
      [&](DocumentModel*, MailMergeRecordStartedEventArgs& args) {
        seen.push_back(u"record");
        // For the first record the list holds "started" and "record", so its size is 2. For the
        // second it is "started", "record", "done", "record", so its size is 4 and the merge is
        // cancelled.
        if (seen.size() > 3) args.SetCancel(true);  // the second record
      });
  template_->MailMerge().MailMergeRecordFinished().Add(
      [&](DocumentModel*, MailMergeRecordFinishedEventArgs&) { seen.push_back(u"done"); });
  template_->MailMerge().MailMergeFinished().Add(
      [&](DocumentModel*, MailMergeFinishedEventArgs&) { seen.push_back(u"finished"); });
  Merge();
  // A cancelled record raises no "done", but the merge as a whole still reports that it finished.
  EXPECT_EQ(seen,
            (std::vector<std::u16string>{u"started", u"record", u"done", u"record", u"finished"}));
  // The second record was cancelled before it was written, so not even an empty paragraph follows
  // the first.
  EXPECT_EQ(TargetText(), u"Dear Ann");

  // A cancelled start merges nothing and raises nothing more.
  target_ = DocumentModel::Create();
  // The template keeps its handlers from the first part, so the list must be emptied before they
  // add to it again.
  seen.clear();
  // This handler joins the earlier one and does not replace it. The earlier one still records
  // "started", and the cancel then keeps the record and finish events from being raised.
  template_->MailMerge().MailMergeStarted().Add(
      [](DocumentModel*, MailMergeStartedEventArgs& args) { args.SetCancel(true); });
  Merge();
  EXPECT_EQ(seen, std::vector<std::u16string>{u"started"});
  EXPECT_EQ(TargetText(), u"");
}

// Each test above runs once per kind of source, and the lambda makes the kind part of the test's
// name.
INSTANTIATE_TEST_SUITE_P(Sources, MailMergeHelperTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return info.param ? "Csv" : "InMemory";
                         });

TEST(DocumentMailMergeEvents, RaisersAnswerTrueWithoutHandlersAndFalseWhenOneCancels) {
  auto model = DocumentModel::Create();
  MailMergeStartedEventArgs started(nullptr, model.get());
  EXPECT_TRUE(model->MailMerge().RaiseMailMergeStarted(started));
  // A handler that leaves the cancel flag alone does not change the answer; the result depends on
  // the flag and not on whether somebody listens.
  model->MailMerge().MailMergeStarted().Add([](DocumentModel*, MailMergeStartedEventArgs&) {});
  EXPECT_TRUE(model->MailMerge().RaiseMailMergeStarted(started));
  model->MailMerge().MailMergeStarted().Add(
      [](DocumentModel*, MailMergeStartedEventArgs& args) { args.SetCancel(true); });
  // The same argument object is raised for the third time, now with a handler that sets its flag,
  // so the answer turns to false.
  EXPECT_FALSE(model->MailMerge().RaiseMailMergeStarted(started));
  MailMergeRecordFinishedEventArgs finished(nullptr, model.get(), model.get());
  EXPECT_TRUE(model->MailMerge().RaiseMailMergeRecordFinished(finished));
  EXPECT_TRUE(GetDatabaseFieldNames(model->MailMerge()).empty());
}

TEST(DocumentServices, TheDocumentFindsItsServicesAndItsMergeColumns) {
  auto model = DocumentModel::Create();
  AddFieldServices(*model);
  EXPECT_EQ(
      static_cast<IFieldDataService*>(model->Services()->GetService<IMailMergeDataService>().get()),
      model->Services()->GetService<IFieldDataService>().get());
  std::shared_ptr<IHyphenationService> hyphenation =
      model->Services()->GetService<IHyphenationService>();
  ASSERT_NE(hyphenation, nullptr);
  // The service is registered and can be called, but it offers no break positions for this word.
  EXPECT_TRUE(hyphenation->Hyphenate(u"hyphenation").empty());
  EXPECT_TRUE(GetDatabaseFieldNames(model->MailMerge()).empty());
  const auto source = InMemoryMailMergeDataSource::FromCsv(u"Name,City\nAnn,Oslo\n");
  // The column names are read through the options' data source, so the list that was empty a
  // moment ago fills once a source is set.
  model->Options().MailMergeOptions().SetDataSource(source.get());
  const std::vector<MergeFieldName> names = GetDatabaseFieldNames(model->MailMerge());
  ASSERT_EQ(names.size(), 2u);
  // The names keep the order of the header, so index 1 is the second column.
  EXPECT_EQ(names[1].Name(), u"City");
}

}  // namespace
}  // namespace qw
