/*
 * Subscribes a recorder to a new model's update and clear events and checks the order in which
 * they arrive. The events run from the outermost BeginUpdate to its matching EndUpdate, with the
 * clearing of the document in between. A stub autocorrect service, registered with the model, then
 * shows that a correction is requested for an update only if that action was recorded in it.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "model/core/service_manager.h"
#include "model/document/auto_correct_service.h"
#include "model/document/document_events.h"
#include "model/document/document_model.h"
#include "model/document/piece_table.h"
#include "model/document/text_manipulator_helper.h"

namespace qw {
namespace {

// Records the model's update and clear events in the order they come.
class UpdateCycleEventsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto log = [this](const char* name) {
      // The generic parameter pack accepts whatever arguments an event passes, so one recorder
      // serves events with different signatures.
      return [this, name](auto&&...) { events_.push_back(name); };
    };
    tokens_ = {model_.Events().BeginDocumentUpdate().Add(log("begin")),
               model_.Events().BeforeEndDocumentUpdate().Add(log("before-end")),
               model_.Events().EndDocumentUpdate().Add(log("end")),
               model_.Events().AfterEndDocumentUpdate().Add(log("after-end")),
               model_.Events().InnerDocumentCleared().Add(log("inner-cleared")),
               model_.Events().DocumentCleared().Add(log("cleared"))};
  }

  std::unique_ptr<DocumentModel> owned_model_ = DocumentModel::Create();
  DocumentModel& model_ = *owned_model_;
  std::vector<std::string> events_;
  // Declared last and so destroyed first: the tokens go while the event log and the model still
  // exist.
  std::vector<EventToken> tokens_;
};

// The inner EndUpdate raises nothing, so the log still holds only "begin" after it. The outer one
// raises the three closing events, and the deferred changes are gone afterwards.
TEST_F(UpdateCycleEventsTest, NestedUpdatesRaiseEachUpdateEventOnceInOrder) {
  model_.BeginUpdate();
  model_.BeginUpdate();
  model_.EndUpdate();
  EXPECT_EQ(events_, std::vector<std::string>{"begin"});
  model_.EndUpdate();
  EXPECT_EQ(events_, (std::vector<std::string>{"begin", "before-end", "end", "after-end"}));
  EXPECT_EQ(model_.DeferredChanges(), nullptr);
}

TEST_F(UpdateCycleEventsTest, SettingContentClearsTheDocumentInsideItsUpdate) {
  SetDocumentPlainText(model_, u"abc", DocumentModelChangeType::LoadNewDocument);
  EXPECT_EQ(events_, (std::vector<std::string>{"begin", "inner-cleared", "cleared", "before-end",
                                               "end", "after-end"}));
}

// Corrects by putting "!" before the story's text, once.
class ExclaimingService : public IAutoCorrectService {
 public:
  explicit ExclaimingService(DocumentModel& model) : model_(&model) {}
  std::unique_ptr<AutoCorrectInfo> CalculateAutoCorrectInfo() override {
    ++asked;
    // Only the first request gets a correction. Applying it inserts text, and the null given to
    // later requests keeps a correction from leading to another.
    return asked == 1 ? std::make_unique<AutoCorrectInfo>() : nullptr;
  }
  void ApplyAutoCorrectInfo(const AutoCorrectInfo&) override {
    model_->MainPieceTable()->InsertText(0, u"!");
  }
  int32_t asked = 0;

 private:
  DocumentModel* model_;
};

TEST_F(UpdateCycleEventsTest, AnUpdateAsksForAutocorrectOnlyWhenItRecordedIt) {
  SetDocumentPlainText(model_, u"ab", DocumentModelChangeType::LoadNewDocument);
  auto service = std::make_shared<ExclaimingService>(model_);
  model_.Services()->AddService<IAutoCorrectService>(service);
  PieceTable& main = *model_.MainPieceTable();
  main.InsertText(2, u"c");
  EXPECT_EQ(service->asked, 0);
  model_.BeginUpdate();
  main.InsertText(3, u"d");
  // Typing alone left the count at 0. Recording the action by hand inside the update is what makes
  // its end ask the service.
  model_.ApplyChangesCore(main, {DocumentModelChangeAction::ApplyAutoCorrect}, 0, 0);
  model_.EndUpdate();
  // The correction runs after the typing's undo step is closed: it is a step of its own.
  EXPECT_EQ(main.GetPlainText(0, 5), u"!abcd");
  EXPECT_EQ(service->asked, 1);
  model_.Undo();
  EXPECT_EQ(main.GetPlainText(0, 4), u"abcd");
}

}  // namespace
}  // namespace qw
