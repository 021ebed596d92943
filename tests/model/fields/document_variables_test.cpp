// The document's variables: exact names, replacing, refusing to set a missing one, and the
// program's handler computing values on demand.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "base/exception.h"
#include "model/core/control_event_args.h"
#include "model/document/document_events.h"
#include "model/document/document_model.h"
#include "model/document/field_document_variables.h"

namespace qw {
namespace {

// gtest builds the fixture anew for each test, so no test sees variables left by another.
class DocumentVariablesTest : public ::testing::Test {
 protected:
  DocumentVariableCollection& Variables() { return model_->Variables(); }
  std::unique_ptr<DocumentModel> model_ = DocumentModel::Create();
};

TEST_F(DocumentVariablesTest, NamesAreExactAndAddingTwiceReplaces) {
  Variables().Add(u"Name", std::u16string(u"first"));
  Variables().Add(u"name", 7);
  // Replaces the value under "Name": the count stays 2 and "Name" is still listed before "name".
  Variables().Add(u"Name", std::u16string(u"second"));
  EXPECT_EQ(Variables().Count(), 2);
  EXPECT_EQ(Variables().GetItem(u"Name"), Value(std::u16string(u"second")));
  EXPECT_EQ(Variables().GetItem(u"name"), Value(7));
  // Reading an unknown name is no error; it gives the null value.
  EXPECT_EQ(Variables().GetItem(u"NAME"), Value());
  EXPECT_EQ(Variables().GetVariableNames(), (std::vector<std::u16string>{u"Name", u"name"}));
}

TEST_F(DocumentVariablesTest, SettingAMissingVariableRaisesAndAddsNothing) {
  Variables().Add(u"a", 1);
  try {
    // Only "a" exists, so "A" is not found and the call must throw before it adds anything, which
    // the count below confirms.
    Variables().SetItem(u"A", 2);
    FAIL() << "no error";
  } catch (const InvalidOperation& e) {
    EXPECT_STREQ(e.what(),
                 "Error: document variable is either missing or deleted (from Variables "
                 "collection)");
  }
  EXPECT_EQ(Variables().Count(), 1);
  Variables().SetItem(u"a", 3);
  EXPECT_EQ(Variables().GetItem(u"a"), Value(3));
}

TEST_F(DocumentVariablesTest, AHandlingProgramOverridesTheStoredValueEvenWithNothing) {
  Variables().Add(u"v", std::u16string(u"stored"));
  EXPECT_EQ(Variables().GetVariableValue(u"v"), Value(std::u16string(u"stored")));
  bool handle = true;
  EventToken token = model_->Events().CalculateDocumentVariable().Add(
      [&handle](DocumentModel*, CalculateDocumentVariableEventArgs& args) {
        // The handler claims the variable but sets no value, so the null value wins over "stored".
        // It captures the flag by reference, which lets the test switch it without registering
        // again.
        args.SetHandled(handle);
      });
  EXPECT_EQ(Variables().GetVariableValue(u"v"), Value());
  handle = false;
  EXPECT_EQ(Variables().GetVariableValue(u"v"), Value(std::u16string(u"stored")));
  // The handler refers to the local flag, which dies before model_ does, so it is taken off here.
  model_->Events().CalculateDocumentVariable().Remove(token);
}

TEST_F(DocumentVariablesTest, ClearingTheDocumentClearsItsVariables) {
  Variables().Add(u"v", 1);
  model_->ClearDocument();
  EXPECT_EQ(Variables().Count(), 0);
}

}  // namespace
}  // namespace qw
