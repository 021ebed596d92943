/*
 * Checks how a control-level options object relays changes made in its option groups, copies
 * itself from another and behaves with no server behind it. A fixture ties one such object to a
 * document model through a stub server and records the action set of each change raised; tests
 * alter a group and then read that record. Some groups live in the document model and others in
 * the options object itself, so certain results are read back from the model as well. The record
 * keeps growing until a test clears it, so indexes into it count from the last clear.
 */
#include "view/options/rich_edit_control_options_base.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "model/core/display_options.h"
#include "model/core/document_capabilities_options.h"
#include "model/core/formatting_mark_visibility_options.h"
#include "model/core/rich_edit_options.h"
#include "model/document/document_model.h"
#include "model/document/document_options.h"
#include "view/options/rich_edit_document_server.h"

namespace qw {
namespace {

// Stub server that owns its model. The getter is const yet returns a mutable reference, which
// compiles because a unique_ptr does not pass its own constness on to the object it points to.
class ModelServer : public IRichEditDocumentServer {
 public:
  DocumentModel& GetDocumentModel() const override { return *model_; }

 private:
  std::unique_ptr<DocumentModel> model_ = DocumentModel::Create();
};

class ControlOptionsTest : public ::testing::Test {
 protected:
  ControlOptionsTest() {
    // The handler is added in the constructor body, when raised_ already exists. It captures this
    // and checks that the sender is the outer options object, not the group in which the change
    // began.
    options_.Changed().Add([this](RichEditNotificationOptions* sender,
                                  const RichEditNotificationOptionsChangedArgs& a) {
      EXPECT_EQ(sender, &options_);
      raised_.push_back(a.Actions());
    });
  }

  // Must stay declared before options_, which stores its address: members are destroyed in reverse
  // order, so the options go away while the server and its model are still alive.
  ModelServer server_;
  RichEditControlOptionsBase options_{&server_};
  std::vector<RichEditOptionsActions> raised_;
};

TEST_F(ControlOptionsTest, SubscribedGroupsRaiseTheControlsEventAndTheOthersDoNot) {
  // Negating the current value makes this a real change whatever the default is; setting a fixed
  // value might equal the default and raise nothing.
  options_.Behavior()->SetOvertypeAllowed(!options_.Behavior()->OvertypeAllowed());
  ASSERT_EQ(raised_.size(), 1u);
  EXPECT_TRUE(raised_[0].Contains(RichEditOptionsAction::OvertypeAllowed));

  raised_.clear();
  // The four setters below belong to groups whose changes are not passed on. One emptiness check
  // covers them all, so a failure does not tell which group raised the event.
  options_.CopyPaste()->SetMaintainDocumentSectionSettings(true);
  options_.TableOptions()->SetGridLines(RichEditTableGridLinesVisibility::Visible);
  options_.AutoCorrect()->SetDetectUrls(!options_.AutoCorrect()->DetectUrls());
  options_.DocumentSaveOptions()->SetDefaultFileName(u"a.rtf");
  EXPECT_TRUE(raised_.empty());

  // Groups with an event of their own kind come through with the action of the same name.
  options_.DocumentCapabilities()->Set(DocumentCapabilityOption::Tables,
                                       DocumentCapability::Hidden);
  options_.FormattingMarkVisibility()->SetSpace(RichEditFormattingMarkVisibility::Visible);
  options_.HorizontalRuler().SetShowTabs(false);
  options_.Hyperlinks().SetShowToolTip(false);
  // Events arrive synchronously and in call order, so indexes 0 to 3 match the four setters above
  // one by one.
  ASSERT_EQ(raised_.size(), 4u);
  EXPECT_TRUE(raised_[0].Contains(RichEditOptionsAction::Tables));
  EXPECT_TRUE(raised_[1].Contains(RichEditOptionsAction::Space));
  EXPECT_TRUE(raised_[2].Contains(RichEditOptionsAction::ShowTabs));
  EXPECT_TRUE(raised_[3].Contains(RichEditOptionsAction::ShowToolTip));
}

// Every capability and every formatting mark comes through as the action of its own name.
TEST_F(ControlOptionsTest, EachCapabilityAndMarkOptionRaisesTheActionOfItsName) {
  using A = RichEditOptionsAction;
  using C = DocumentCapabilityOption;
  using M = FormattingMarkVisibilityOption;
  // The two enums are separate types, so each pair is spelled out. A capability added later is
  // covered only once it has a row here.
  const std::pair<C, A> capabilities[] = {{C::Undo, A::Undo},
                                          {C::CharacterFormatting, A::CharacterFormatting},
                                          {C::CharacterStyle, A::CharacterStyle},
                                          {C::ParagraphFormatting, A::ParagraphFormatting},
                                          {C::ParagraphStyle, A::ParagraphStyle},
                                          {C::InlinePictures, A::InlinePictures},
                                          {C::Paragraphs, A::Paragraphs},
                                          {C::Fields, A::Fields},
                                          {C::Hyperlinks, A::Hyperlinks},
                                          {C::Bulleted, A::Bulleted},
                                          {C::Simple, A::Simple},
                                          {C::MultiLevel, A::MultiLevel},
                                          {C::FloatingObjects, A::FloatingObjects},
                                          {C::Sections, A::Sections},
                                          {C::HeadersFooters, A::HeadersFooters},
                                          {C::Tables, A::Tables},
                                          {C::Bookmarks, A::Bookmarks},
                                          {C::TabSymbol, A::TabSymbol}};
  for (const auto& [option, action] : capabilities) {
    // Clearing per pass keeps index 0 the event just raised. Each option is set once, so every
    // call changes a value that is not yet Disabled.
    raised_.clear();
    options_.DocumentCapabilities()->Set(option, DocumentCapability::Disabled);
    ASSERT_EQ(raised_.size(), 1u);
    EXPECT_TRUE(raised_[0].Contains(action)) << static_cast<int>(option);
  }
  const std::pair<M, A> marks[] = {
      {M::ParagraphMark, A::ParagraphMark}, {M::Space, A::Space},
      {M::HiddenText, A::HiddenText},       {M::ShowHiddenText, A::ShowHiddenText},
      {M::TabCharacter, A::TabCharacter},   {M::Separator, A::Separator}};
  for (const auto& [option, action] : marks) {
    raised_.clear();
    // Invokes the group's own event directly instead of calling a setter. No stored value changes,
    // so the check covers only the mapping from mark to action and does not depend on defaults.
    options_.FormattingMarkVisibility()->Changed().Invoke(option);
    ASSERT_EQ(raised_.size(), 1u);
    EXPECT_TRUE(raised_[0].Contains(action)) << static_cast<int>(option);
  }
}

TEST_F(ControlOptionsTest, ShowHiddenTextRaisesOnceAndOnlyForANewValue) {
  // The default is false, so this assignment changes nothing and must stay silent.
  options_.SetShowHiddenText(false);
  EXPECT_TRUE(raised_.empty());
  options_.SetShowHiddenText(true);
  ASSERT_EQ(raised_.size(), 1u);
  EXPECT_TRUE(raised_[0].Contains(RichEditOptionsAction::ShowHiddenText));
  // Read from the model itself, which shows that the setter writes through to the document and
  // does not keep a private copy.
  EXPECT_TRUE(server_.GetDocumentModel().FormattingMarkVisibilityOptions().ShowHiddenText());
  EXPECT_TRUE(options_.ShowHiddenText());
}

TEST_F(ControlOptionsTest, AssignCopiesEveryGroupAsOneChange) {
  // The source needs a server of its own. Groups such as Behavior are the model's objects, so two
  // options objects on one server would share them and the copy would prove nothing.
  ModelServer other_server;
  RichEditControlOptionsBase other(&other_server);
  other.SetShowHiddenText(true);
  other.Behavior()->SetMaxZoomFactor(2);
  other.CopyPaste()->SetMaintainDocumentSectionSettings(true);
  other.VerticalRuler().SetVisibility(RichEditRulerVisibility::Hidden);
  other.Hyperlinks().SetModifierKeys(0x2000);
  other.Layout()->PrintLayoutView().SetAllowTablesToExtendIntoMargins(true);

  options_.Assign(other);
  // Six values differ between the two objects, yet one event is expected, not six: the changes of
  // all groups are gathered until the copy is complete.
  ASSERT_EQ(raised_.size(), 1u);
  EXPECT_TRUE(options_.ShowHiddenText());
  EXPECT_EQ(options_.Behavior()->MaxZoomFactor(), 2);
  EXPECT_TRUE(options_.CopyPaste()->MaintainDocumentSectionSettings());
  EXPECT_EQ(options_.VerticalRuler().Visibility(), RichEditRulerVisibility::Hidden);
  EXPECT_EQ(options_.Hyperlinks().ModifierKeys(), 0x2000);
  EXPECT_TRUE(options_.Layout()->PrintLayoutView().AllowTablesToExtendIntoMargins());
  // The groups are copied into, never replaced.
  EXPECT_EQ(options_.Behavior(), &server_.GetDocumentModel().Options().BehaviorOptions());
}

TEST(ControlOptionsWithoutServerTest, ModelGroupsAreNullAndTheOwnGroupsStay) {
  // Groups that live in the model come back as null pointers here, so callers must test them. The
  // rulers and the hyperlinks are returned by reference and exist with or without a server.
  RichEditControlOptionsBase options(nullptr);
  EXPECT_EQ(options.Authentication(), nullptr);
  EXPECT_EQ(options.Behavior(), nullptr);
  EXPECT_EQ(options.DocumentCapabilities(), nullptr);
  EXPECT_EQ(options.FormattingMarkVisibility(), nullptr);
  EXPECT_EQ(options.Layout(), nullptr);
  EXPECT_EQ(options.SpellChecker(), nullptr);
  EXPECT_EQ(options.TableOptions(), nullptr);
  EXPECT_FALSE(options.ShowHiddenText());
  // No model is there to take these two values. Nothing is asserted about them; the calls only
  // have to return normally.
  options.SetShowHiddenText(true);
  options.SetBehavior(RichEditBehaviorOptions());
  EXPECT_TRUE(options.HorizontalRuler().ShowLeftIndent());
  EXPECT_EQ(options.Hyperlinks().ModifierKeys(), HyperlinkOptions::kCtrlKey);

  int raised = 0;
  options.Changed().Add([&](RichEditNotificationOptions*,
                            const RichEditNotificationOptionsChangedArgs&) { ++raised; });
  // The relay from the object's own groups works without a server. The event also shows that
  // Visible is not the ruler's initial value.
  options.VerticalRuler().SetVisibility(RichEditRulerVisibility::Visible);
  EXPECT_EQ(raised, 1);
}

TEST(ControlOptionsLifetimeTest, OptionsGoneBeforeTheModelLeaveNoHandlerBehind) {
  ModelServer server;
  {
    // The inner scope destroys the options while the server and its model live on, the reverse of
    // the usual fixture order.
    RichEditControlOptionsBase options(&server);
    options.Changed().Add(
        [](RichEditNotificationOptions*, const RichEditNotificationOptionsChangedArgs&) {});
  }
  // A change after the options are gone reaches no freed object (ASan would say so).
  server.GetDocumentModel().Options().BehaviorOptions().SetMaxZoomFactor(3);
  // Checks directly that the destructor removed its subscription from the model's group, so the
  // test can fail even in a build without ASan.
  EXPECT_TRUE(server.GetDocumentModel().Options().BehaviorOptions().Changed().IsEmpty());
}

TEST(HyperlinkOptionsTest, ResetGivesTheCtrlKeyAndTheModifierResetGivesTheCtrlFlag) {
  HyperlinkOptions options;
  options.SetModifierKeys(0x8000);
  EXPECT_TRUE(options.ShouldStoreModifierKeys());
  options.ResetModifierKeys();
  // The two resets leave different constants: this one gives the value that need not be stored,
  // while the full Reset below gives kCtrlKey.
  EXPECT_EQ(options.ModifierKeys(), HyperlinkOptions::kCtrlFlag);
  EXPECT_FALSE(options.ShouldStoreModifierKeys());
  options.Reset();
  EXPECT_EQ(options.ModifierKeys(), HyperlinkOptions::kCtrlKey);
  EXPECT_TRUE(options.ShowToolTip());
}

}  // namespace
}  // namespace qw
