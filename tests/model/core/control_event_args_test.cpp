#include "model/core/control_event_args.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "model/core/control_options.h"
#include "model/core/mail_merge.h"

namespace qw {

namespace {

// The API document is only passed through, never looked into: a stand-in of the test's own goes
// through as one (its pointer converted there and back).
struct StandInDocument {
  const DocumentModel* model;
};

std::shared_ptr<IRichEditDocument> AsApiDocument(const std::shared_ptr<StandInDocument>& stand_in) {
  return {stand_in, reinterpret_cast<IRichEditDocument*>(stand_in.get())};
}

const StandInDocument& StandIn(const std::shared_ptr<IRichEditDocument>& document) {
  return *reinterpret_cast<const StandInDocument*>(document.get());
}

static_assert(static_cast<int>(RichEditScrollbarVisibility::Hidden) == 2);
static_assert(static_cast<int>(PageBreakInsertMode::CurrentLine) == 1);

class FakeContainer final : public IRichEditDocumentContainer {
 public:
  explicit FakeContainer(const DocumentModel* model)
      : document_(AsApiDocument(std::make_shared<StandInDocument>(StandInDocument{model}))) {}
  std::shared_ptr<IRichEditDocument> Document() override { return document_; }
  bool IsUpdateLocked() const override { return false; }
  BatchUpdateHelper& GetBatchUpdateHelper() override { return helper_; }
  void BeginUpdate() override {}
  void EndUpdate() override {}
  void CancelUpdate() override {}

 private:
  std::shared_ptr<IRichEditDocument> document_;
  BatchUpdateHelper helper_{nullptr};
};

class CountingServer final : public IInnerRichEditDocumentContainerOwner {
 public:
  std::shared_ptr<IRichEditDocumentContainer> CreateDocumentContainer(
      DocumentModel& document_model) override {
    auto container = std::make_shared<FakeContainer>(&document_model);
    made.push_back(container);
    return container;
  }
  std::vector<std::weak_ptr<IRichEditDocumentContainer>> made;
};

// Only the address of a model matters to the arguments; they never look inside.
DocumentModel* ModelAt(std::byte& storage) { return reinterpret_cast<DocumentModel*>(&storage); }

TEST(RichEditHyperlinkClickEventArgs, ModifierBitsGiveTheKeys) {
  struct Case {
    ShortCut modifiers;
    bool control;
    bool shift;
    bool alt;
  };
  const Case cases[] = {
      {kShortCutCtrl | kShortCutShift, true, true, false},
      {kShortCutAlt, false, false, true},
      {0, false, false, false},
  };
  for (const Case& c : cases) {
    const RichEditHyperlinkClickEventArgs args(nullptr, c.modifiers);
    EXPECT_EQ(args.Control(), c.control) << c.modifiers;
    EXPECT_EQ(args.Shift(), c.shift) << c.modifiers;
    EXPECT_EQ(args.Alt(), c.alt) << c.modifiers;
    EXPECT_FALSE(args.Handled());
  }
}

TEST(RichEditShortCutEventArgs, StartsAllowedAndUnhandled) {
  const RichEditShortCutEventArgs args(static_cast<RichEditCommandId>(7), 'B', true,
                                       {ShiftStateItem::Ctrl});
  EXPECT_TRUE(args.Allow());
  EXPECT_FALSE(args.Handled());
  EXPECT_TRUE(args.AltGr());
  EXPECT_EQ(args.KeyData(), 'B');
  EXPECT_EQ(args.Command(), static_cast<RichEditCommandId>(7));
  EXPECT_EQ(args.Shift(), ShiftState{ShiftStateItem::Ctrl});
}

TEST(MailMergeCustomEventArgs, CreatesOneContainerOnFirstReadAndReleasesItOnClear) {
  CountingServer server;
  std::byte model_storage{};
  MailMergeStartedEventArgs args(&server, ModelAt(model_storage));
  EXPECT_TRUE(server.made.empty());  // nothing before a handler asks
  EXPECT_FALSE(args.Cancel());
  const std::shared_ptr<IRichEditDocument> first = args.Document();
  const std::shared_ptr<IRichEditDocument> second = args.Document();
  ASSERT_EQ(server.made.size(), 1u);
  EXPECT_EQ(first, second);
  EXPECT_EQ(StandIn(first).model, ModelAt(model_storage));
  args.Clear();
  EXPECT_TRUE(server.made[0].expired());
}

TEST(MailMergeCustomEventArgs, WithoutAModelThereIsNoDocument) {
  CountingServer server;
  MailMergeFinishedEventArgs args(&server, nullptr);
  EXPECT_EQ(args.Document(), nullptr);
  EXPECT_TRUE(server.made.empty());
  MailMergeRecordStartedEventArgs record(&server, nullptr, nullptr);
  EXPECT_EQ(record.Document(), nullptr);
  EXPECT_EQ(record.RecordDocument(), nullptr);
  EXPECT_TRUE(server.made.empty());
}

TEST(MailMergeRecordCustomEventArgs, KeepsSeparateContainersForTargetAndRecord) {
  CountingServer server;
  std::byte storage[2]{};
  MailMergeRecordFinishedEventArgs args(&server, ModelAt(storage[0]), ModelAt(storage[1]));
  const auto record = args.RecordDocument();
  const auto target = args.Document();
  EXPECT_EQ(args.Document(), target);
  EXPECT_EQ(args.RecordDocument(), record);
  ASSERT_EQ(server.made.size(), 2u);
  EXPECT_EQ(StandIn(target).model, ModelAt(storage[0]));
  EXPECT_EQ(StandIn(record).model, ModelAt(storage[1]));
}

TEST(CustomizeMergeFieldsEventArgs, HandlerMayReplaceTheList) {
  CustomizeMergeFieldsEventArgs args({std::make_shared<MergeFieldName>(u"City")});
  CustomizeMergeFieldsEvent event;
  event.Add([](IRichEditControl*, CustomizeMergeFieldsEventArgs& e) {
    e.SetMergeFieldsNames({std::make_shared<MergeFieldName>(u"Zip", u"Postal code"),
                           std::make_shared<MergeFieldName>(u"Name")});
  });
  event.Invoke(nullptr, args);
  ASSERT_EQ(args.MergeFieldsNames().size(), 2u);
  EXPECT_EQ(args.MergeFieldsNames()[0]->DisplayName(), u"Postal code");
}

TEST(CalculateDocumentVariableEventArgs, StartsEmptyAndTakesTheHandlersValue) {
  CalculateDocumentVariableEventArgs args(u"Client", {});
  EXPECT_TRUE(std::holds_alternative<std::monostate>(args.Value()));
  EXPECT_FALSE(args.Handled());
  EXPECT_FALSE(args.KeepLastParagraph());
  CalculateDocumentVariableEvent event;
  event.Add([](IRichEditControl*, CalculateDocumentVariableEventArgs& e) {
    if (e.VariableName() != u"Client") return;
    e.SetValue(std::u16string(u"Acme"));
    e.SetHandled(true);
  });
  event.Invoke(nullptr, args);
  EXPECT_TRUE(args.Handled());
  EXPECT_EQ(std::get<std::u16string>(args.Value()), u"Acme");
}

}  // namespace
}  // namespace qw
